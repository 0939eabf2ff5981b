/*
 * Windows file operations for the converter. Folders are created by full path. The temporary files
 * under way are listed in a working list shared by every converter of one program folder, so a
 * later run can find the files of processes that ended. Each working-file call opens the list
 * alone, with retries, reads it, edits it and writes it back only when it changed.
 * HoldForThisProcess claims a name for the process's lifetime through a named mutex. New text is
 * written only to files that did not exist and is flushed; reads take the whole file or nothing.
 */
#include "FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "PathText.h"
#include "ProgramFolder.h"
#include "WorkingFiles.h"

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Recursive: a missing folder first has its parent made, the text before the separator ahead of
// its last name, down to one that exists. A trailing slash is dropped first.
bool CreateFolderPath(std::string path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    if (path.empty()) return false;
    // "D:" alone would be the drive's current directory, not its root.
    if (IsFolder(path.size() == 2 && path[1] == ':' ? path + "\\" : path)) return true;
    // Made by full path, never by entering it: the program's current
    // directory must not be a folder the user may remove.
    const size_t start = FileNameStart(path);
    // A start of 0 or 1 leaves no parent to make, so the path fails.
    if (start <= 1 || !CreateFolderPath(path.substr(0, start - 1))) return false;
    // Another process may create the folder in between; CreateDirectoryA then fails, but the
    // folder exists and IsFolder accepts it.
    return CreateDirectoryA(path.c_str(), nullptr) || IsFolder(path);
}

bool WindowsFileSystem::Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<uint64_t> WindowsFileSystem::FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // Joined from two 32-bit halves: a high part of 1 and a low part of 0 give 4294967296 bytes.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool WindowsFileSystem::Delete(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

namespace {

// Distinct for every name this process asks for, and unlike any other's.
uint32_t RandomPart() {
    static uint64_t counter = 0;
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    uint64_t x = static_cast<uint64_t>(now.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
                 (++counter * 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(x ^ (x >> 31));
}

bool HasEnded(DWORD id) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    // Refused access is someone's running process.
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

}  // namespace

// The hash lower-cases only A to Z, so "C:\X" and "c:\x" share a hold. A second call for the same
// name, even from this process, finds the mutex already there and returns false.
bool HoldForThisProcess(const std::string& name) {
    // A named mutex, as Windows ends every hold of a process that ends:
    // one per path, named by a hash of its lower case.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        hash *= 1099511628211ull;
    }
    char mutexName[64];
    // The hash fills exactly 16 hex digits, with leading zeros.
    snprintf(mutexName, sizeof mutexName, "TarvelVideoConverter held %016llx", static_cast<unsigned long long>(hash));
    const HANDLE held = CreateMutexA(nullptr, FALSE, mutexName);
    if (!held) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(held);
        return false;
    }
    // Never closed: the hold lasts as long as the process.
    return true;
}

std::string ProgramWorkingList() {
    char folder[kPathBufferSize];
    // Empty when the program folder cannot be found, which turns the working list off in
    // EditWorkingList.
    return GetProgramFolder(folder) ? JoinPath(folder, kWorkingListName) : std::string();
}

WindowsFileSystem::WindowsFileSystem(std::string workingList) : m_workingList(std::move(workingList)) {}

void WindowsFileSystem::EditWorkingList(const std::function<void(std::vector<std::string>&)>& edit) {
    // Unkept, a working file is still written and renamed; only a crash would leave it.
    if (m_workingList.empty()) return;
    // Converters started from one folder share the list: each holds it alone
    // for the moment of an edit.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 200; ++tries) {
        // Share mode 0 opens the list for this process alone. Only a sharing violation is retried,
        // 200 times 10 ms or about 2 seconds; any other error gives up at once.
        file = CreateFileA(m_workingList.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
        Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE) return;
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    std::vector<std::string> paths = WorkingListPaths(text);
    const std::vector<std::string> before = paths;
    edit(paths);
    // Rewritten only when the edit changed something. SetEndOfFile after the write cuts off the
    // tail a longer old list would leave; if the write falls short, the file is not cut.
    if (paths != before) {
        const std::string written = WorkingListText(paths);
        DWORD put = 0;
        if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
            WriteFile(file, written.data(), static_cast<DWORD>(written.size()), &put, nullptr) &&
            put == written.size())
            SetEndOfFile(file);
    }
    CloseHandle(file);
}

std::string WindowsFileSystem::WorkingName(const std::string& path) {
    // Listed before it is returned, so the file can be found later even if the process dies while
    // writing it.
    const std::string name = WorkingFileName(path, GetCurrentProcessId(), RandomPart());
    EditWorkingList([&](std::vector<std::string>& paths) { paths.push_back(name); });
    return name;
}

void WindowsFileSystem::ForgetWorkingFile(const std::string& working) {
    EditWorkingList([&](std::vector<std::string>& paths) {
        paths.erase(std::remove(paths.begin(), paths.end(), working), paths.end());
    });
}

// Lines naming no working file are dropped from the list. Files of other processes that have ended
// are reported and stay listed until ForgetWorkingFile.
std::vector<std::string> WindowsFileSystem::LeftWorkingFiles() {
    std::vector<std::string> left;
    EditWorkingList([&](std::vector<std::string>& paths) {
        std::vector<std::string> kept;
        for (const std::string& path : paths) {
            const std::optional<uint32_t> owner = WorkingFileOwner(path);
            // A line that names no working file is nobody's to delete.
            if (!owner) continue;
            kept.push_back(path);
            if (*owner != GetCurrentProcessId() && HasEnded(*owner)) left.push_back(path);
        }
        paths = kept;
    });
    return left;
}

// True when any listed file belongs to another process still running. The list is not changed, so
// nothing is written back.
bool WindowsFileSystem::OthersConverting() {
    bool converting = false;
    EditWorkingList([&](std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            const std::optional<uint32_t> owner = WorkingFileOwner(path);
            converting = converting || (owner && *owner != GetCurrentProcessId() && !HasEnded(*owner));
        }
    });
    return converting;
}

bool WindowsFileSystem::WriteNewText(const std::string& path, const std::string& text) {
    // CREATE_NEW fails when the file already exists. After a failed or short write, the partial
    // file is deleted.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (!ok) DeleteFileA(path.c_str());
    return ok;
}

bool WindowsFileSystem::MoveNoReplace(const std::string& from, const std::string& to) {
    // With no flags the move fails when the target exists, and it does not copy across volumes.
    return MoveFileExA(from.c_str(), to.c_str(), 0) != 0;
}

std::optional<std::string> WindowsFileSystem::ReadText(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text;
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != 0) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return text;
}

bool WindowsFileSystem::ReplaceWith(const std::string& from, const std::string& to) {
    // MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::vector<std::string> WindowsFileSystem::FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // Folders, "." and ".." among them, are skipped; only plain file names are returned.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// GetTickCount wraps to 0 after about 49.7 days.
uint32_t TickClock::NowMs() { return GetTickCount(); }
