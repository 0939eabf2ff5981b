#include "FileSystem.h"

#include <windows.h>

#include "PathText.h"

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

bool Enter(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

}  // namespace

bool CreateFolderPath(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    // "D:" alone would be the drive's current directory, not its root.
    const std::string place = path.size() == 2 && path[1] == ':' ? path + "\\" : path;
    if (path.empty()) return false;
    if (IsFolder(place) && Enter(place)) return true;
    if (Enter(place)) return true;

    const size_t start = FileNameStart(path);
    if (start <= 1) return false;
    const std::string parent = path.substr(0, start - 1), name = path.substr(start);
    if (parent.back() == ':') {
        // A drive and one folder, as in C:\name.
        return CreateDirectoryA(path.c_str(), nullptr) && Enter(path);
    }
    if (!CreateFolderPath(parent)) return false;
    return CreateDirectoryA(name.c_str(), nullptr) && Enter(name);
}

bool WindowsFileSystem::Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<uint64_t> WindowsFileSystem::FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool WindowsFileSystem::Delete(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

std::string WindowsFileSystem::WorkingName(const std::string& path) {
    // The process id keeps two converters on one folder apart.
    return path + "." + std::to_string(GetCurrentProcessId()) + ".part";
}

bool WindowsFileSystem::LeftByEndedRun(const std::string& path) {
    // name.ext.<process id>.part, as WorkingName makes it.
    const std::string suffix = ".part";
    if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const size_t end = path.size() - suffix.size(), dot = path.rfind('.', end - 1);
    if (dot == std::string::npos || dot + 1 == end || end - dot > 11) return false;
    DWORD id = 0;
    for (size_t i = dot + 1; i < end; ++i) {
        if (path[i] < '0' || path[i] > '9') return false;
        id = id * 10 + static_cast<DWORD>(path[i] - '0');
    }
    if (id == GetCurrentProcessId()) return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

bool WindowsFileSystem::WriteNewText(const std::string& path, const std::string& text) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(file);
    if (!ok) DeleteFileA(path.c_str());
    return ok;
}

bool WindowsFileSystem::MoveNoReplace(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), 0) != 0;
}

std::vector<std::string> WindowsFileSystem::FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

uint32_t TickClock::NowMs() { return GetTickCount(); }
