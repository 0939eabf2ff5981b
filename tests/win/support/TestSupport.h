// Helpers for the Windows tests that run under Wine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// A host path (/work/x) as Wine's Z: drive shows it (Z:\work\x).
std::string HostToWindowsPath(const std::string& hostPath);

// The program folder laid out by the build, as a Windows path ending in "\".
std::string DistFolder();

// A fresh, empty folder under the temporary folder, removed with its
// content when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }  // ends in "\"
    std::string File(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

bool CopyInto(const std::string& from, const std::string& folder);
// UTF-8 text as UTF-16, whatever the code page of the test program.
std::wstring Wide(const std::string& utf8);
std::string ReadWholeFile(const std::string& path);
// The names of the files (not folders) in a folder ending in "\\", in UTF-8, sorted.
std::vector<std::string> FileNamesIn(const std::string& folder);
bool WriteWholeFile(const std::string& path, const std::string& text);

// Takes a picture of the whole virtual display into the build's
// test-output folder (host's import); false when no picture appeared.
bool TakeScreenshot(const std::string& fileName);

// An environment variable set for the object's life, for this program and
// what it starts.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    bool m_existed;
    std::string m_saved;
};

// How long a wait for something that is sure to come may take before the
// test calls it a hang: long, because it is reached only when a test fails,
// and a busy machine may take many times the usual.
constexpr DWORD kHang = 60000;

// Polls the condition until it holds or the time is up.
template <class Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = kHang) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(30);
    }
}

// The program's application profile in the current user's registry, under
// kProfileKey: found as it is and put back as it was when the object goes.
class AppProfile {
public:
    static constexpr const char* kProfileKey = "Software\\Tarvel\\Tarvel Video Converter";

    AppProfile();
    ~AppProfile();
    AppProfile(const AppProfile&) = delete;
    AppProfile& operator=(const AppProfile&) = delete;

    // A number in decimal, a text as it is; "" when the value is missing.
    std::string Read(const char* section, const char* key) const;
    void Write(const char* section, const char* key, const std::string& text) const;
    void WriteNumber(const char* section, const char* key, unsigned long number) const;
    void Remove() const;

private:
    struct Value {
        std::string section, name;
        unsigned long type;
        std::string data;
    };
    std::vector<Value> m_saved;
};

// Polls for a top-level window of the given process and caption.
HWND WaitForWindow(DWORD processId, const char* caption, DWORD timeoutMs);

}  // namespace testsupport
