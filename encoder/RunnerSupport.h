// What both tool runners share: handles that close themselves and Wine's
// own functions (wide text comes from the platform's WideText).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ToolRunner.h"
#include "WideText.h"

namespace tarvelenc {

using WineUnixFileName = char*(CDECL*)(const WCHAR*);

// Wine's wine_get_unix_file_name; null on Windows.
WineUnixFileName WineNameFunction();

// A path of the host (Linux) names a file there.
bool HostFileExists(const char* hostPath);
// The text of a host file; "" when it cannot be read.
std::string HostFileText(const std::string& hostPath);

constexpr const char* kHostFfmpeg = "/usr/bin/ffmpeg";
constexpr const char* kHostFfprobe = "/usr/bin/ffprobe";

class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : m_handle(h) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE h = nullptr) {
        if (Valid()) CloseHandle(m_handle);
        m_handle = h;
    }

private:
    HANDLE m_handle;
};

std::unique_ptr<ToolRunner> MakeWineHostRunner(WineUnixFileName unixName);

}  // namespace tarvelenc
