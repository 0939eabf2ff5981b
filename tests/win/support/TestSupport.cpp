#include "TestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace testsupport {

std::string HostToWindowsPath(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string DistFolder() { return HostToWindowsPath(TARVEL_DIST_DIR_HOST) + "\\"; }

namespace {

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

bool CopyInto(const std::string& from, const std::string& folder) {
    const size_t slash = from.find_last_of('\\');
    const std::string name = slash == std::string::npos ? from : from.substr(slash + 1);
    return CopyFileA(from.c_str(), (folder + name).c_str(), FALSE) != 0;
}

std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
    wide.pop_back();
    return wide;
}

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
    return WaitUntil([&] {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(picture.c_str(), GetFileExInfoStandard, &data)) return false;
        const bool settled = data.nFileSizeLow > 0 && data.nFileSizeLow == lastSize;
        lastSize = data.nFileSizeLow;
        return settled;
    }, 15000);
}

AppProfile::AppProfile() {
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    m_path = std::string(windows) + "\\TarvelVideoConverter.ini";
    m_existed = GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (m_existed) m_saved = ReadWholeFile(m_path);
}

AppProfile::~AppProfile() {
    // The profile functions cache the file; flush before putting it back.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
    if (m_existed)
        WriteWholeFile(m_path, m_saved);
    else
        DeleteFileA(m_path.c_str());
}

std::string AppProfile::Read(const char* section, const char* key) const {
    // Straight from the file: what the program wrote, not this process's cache.
    std::istringstream lines(ReadWholeFile(m_path));
    const std::string header = std::string("[") + section + "]";
    const std::string prefix = std::string(key) + "=";
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[')
            inSection = lstrcmpiA(line.c_str(), header.c_str()) == 0;
        else if (inSection && line.size() >= prefix.size() &&
                 lstrcmpiA(line.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0)
            return line.substr(prefix.size());
    }
    return "";
}

void AppProfile::Write(const char* section, const char* key, const std::string& value) const {
    WritePrivateProfileStringA(section, key, value.c_str(), m_path.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
}

void AppProfile::Remove() const {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
    DeleteFileA(m_path.c_str());
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* caption;
    HWND found;
};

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
    const DWORD start = GetTickCount();
    do {
        WindowSearch search{processId, caption, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

}  // namespace testsupport
