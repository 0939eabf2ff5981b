/*
 * Lets the Windows tests, run under Wine, reach host paths through the Z: drive, handle files and
 * leave the machine as they found it. Each scoped type records state when built and undoes its
 * change when destroyed: TempFolder deletes its tree, ScopedEnvironment restores or clears one
 * variable, and AppProfile rewrites the registry profile after wiping it. TakeScreenshot and
 * WaitForWindow poll through WaitUntil until their check holds or the time runs out.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace testsupport {

// Only a drive is prefixed, so the host path must start with '/': "/work/x" gives "Z:\work\x".
std::string HostToWindowsPath(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string DistFolder() { return HostToWindowsPath(TARVEL_DIST_DIR_HOST) + "\\"; }

namespace {

// The folder must end in a backslash. Contents go first, and subfolders by recursion, because
// RemoveDirectoryA removes only an empty folder.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\");
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

// The static counter is shared by every TempFolder in the process. A name that CreateDirectoryA
// refuses moves on to the next number, so each object gets a folder it made itself.
TempFolder::TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
        char name[MAX_PATH];
        std::snprintf(name, sizeof name, "%starvel-%lu-%u\\", base, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(name, nullptr)) {
            m_path = name;
            return;
        }
    }
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

// Keeps the part after the last backslash, e.g. "C:\a\b.exe" gives "b.exe". The folder must end in
// a backslash, and an existing target is overwritten.
bool CopyInto(const std::string& from, const std::string& folder) {
    const size_t slash = from.find_last_of('\\');
    const std::string name = slash == std::string::npos ? from : from.substr(slash + 1);
    return CopyFileA(from.c_str(), (folder + name).c_str(), FALSE) != 0;
}

// With a length of -1 the count includes the null: "ab" gives n = 3, and pop_back drops the null.
// On failure n is 0 and the result is empty.
std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
    wide.pop_back();
    return wide;
}

// A buffer that is too small makes the call return the needed size, so only a value that fit is
// saved. An unset or empty variable is removed again by the destructor.
ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : m_name(std::move(name)) {
    char saved[32768];
    const DWORD n = GetEnvironmentVariableA(m_name.c_str(), saved, sizeof saved);
    m_existed = n > 0 && n < sizeof saved;
    if (m_existed) m_saved = saved;
    SetEnvironmentVariableA(m_name.c_str(), value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    SetEnvironmentVariableA(m_name.c_str(), m_existed ? m_saved.c_str() : nullptr);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool TakeScreenshot(const std::string& fileName) {
    const std::string folder = TARVEL_TEST_OUTPUT_HOST;
    CreateDirectoryA(HostToWindowsPath(folder).c_str(), nullptr);
    const std::string picture = HostToWindowsPath(folder + "/" + fileName);
    // Deleting the old picture first keeps a file from an earlier run from passing as the new one.
    DeleteFileA(picture.c_str());
    // A host program started from here gives no waitable handle: watch for its file.
    std::string commandLine = "/usr/bin/import -window root \"" + folder + "/" + fileName + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    DWORD lastSize = 0;
    // The picture is done when two polls in a row see the same nonzero size: starting from
    // lastSize 0, reads of 4096, 9000 and 9000 succeed on the third.
    return WaitUntil([&] {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(picture.c_str(), GetFileExInfoStandard, &data)) return false;
        const bool settled = data.nFileSizeLow > 0 && data.nFileSizeLow == lastSize;
        lastSize = data.nFileSizeLow;
        return settled;
    });
}

namespace {

std::string SectionKey(const char* section) { return std::string(AppProfile::kProfileKey) + "\\" + section; }

// On failure the test is marked failed but goes on, and the value is skipped.
void SetRegistryValue(const std::string& keyName, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot write " << keyName;
        return;
    }
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

}  // namespace

// Records each value of each direct subkey with its type and raw bytes, so the destructor can
// write it back unchanged. A missing profile records nothing.
AppProfile::AppProfile() {
    HKEY profile = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, KEY_READ, &profile) != ERROR_SUCCESS) return;
    char section[256];
    for (DWORD i = 0; RegEnumKeyA(profile, i, section, sizeof section) == ERROR_SUCCESS; ++i) {
        HKEY sectionKey = nullptr;
        if (RegOpenKeyExA(profile, section, 0, KEY_READ, &sectionKey) != ERROR_SUCCESS) continue;
        char name[256];
        BYTE data[1024];
        for (DWORD j = 0;; ++j) {
            DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
            if (RegEnumValueA(sectionKey, j, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
            m_saved.push_back({section, name, type, std::string(reinterpret_cast<char*>(data), dataSize)});
        }
        RegCloseKey(sectionKey);
    }
    RegCloseKey(profile);
}

// Wiping first makes any values a test added disappear before the recorded ones return.
AppProfile::~AppProfile() {
    Remove();
    for (const Value& v : m_saved)
        SetRegistryValue(SectionKey(v.section.c_str()), v.name.c_str(), v.type, v.data.data(),
                         static_cast<DWORD>(v.data.size()));
}

std::string AppProfile::Read(const char* section, const char* key) const {
    HKEY sectionKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_QUERY_VALUE, &sectionKey) !=
        ERROR_SUCCESS)
        return "";
    BYTE data[1024] = {};
    // One byte less than the zeroed buffer is offered, so text that fills it still ends in a null.
    DWORD type = 0, size = sizeof data - 1;
    const LONG read = RegQueryValueExA(sectionKey, key, nullptr, &type, data, &size);
    RegCloseKey(sectionKey);
    if (read != ERROR_SUCCESS) return "";
    // A REG_DWORD of 30 becomes "30". Other types are read as text up to the first null.
    if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(data));
    return std::string(reinterpret_cast<char*>(data));
}

void AppProfile::Write(const char* section, const char* key, const std::string& text) const {
    // The size counts the terminating null.
    SetRegistryValue(SectionKey(section), key, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

void AppProfile::WriteNumber(const char* section, const char* key, unsigned long number) const {
    const DWORD value = static_cast<DWORD>(number);
    SetRegistryValue(SectionKey(section), key, REG_DWORD, &value, sizeof value);
}

void AppProfile::Remove() const { RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey); }

namespace {

struct WindowSearch {
    DWORD processId;
    const char* caption;
    HWND found;
};

// Matches only a visible window of the process whose caption is exactly equal, compared on up to
// 255 characters. Returning FALSE stops EnumWindows at the first match.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    if (pid == search->processId && IsWindowVisible(hwnd) && lstrcmpA(text, search->caption) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND WaitForWindow(DWORD processId, const char* caption, DWORD timeoutMs) {
    WindowSearch search{processId, caption, nullptr};
    WaitUntil([&] {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    }, timeoutMs);
    return search.found;
}

// The wide API keeps names from outside the ANSI code page, and four bytes per UTF-16 unit hold
// any UTF-8 result. Folders, "." and ".." included, are skipped. Sorting is by bytes, so "B" comes
// before "a".
std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(Wide(folder + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        char name[MAX_PATH * 4];
        WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, name, sizeof name, nullptr, nullptr);
        names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
