/*
 * Looks up Wine's path conversion exports in kernel32 at run time, so the same program also runs
 * where they are absent. Host paths are turned into Windows names through them, which lets a host
 * file be tested for or read.
 */
#include "RunnerSupport.h"

namespace tarvelenc {

namespace {

using WineDosFileName = WCHAR*(CDECL*)(const char*);

template <class Function>
Function WineFunction(const char* name) {
    // GetProcAddress gives null for a missing export, which becomes a null function pointer.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

// The Windows name Wine gives a host path; "" outside Wine.
std::wstring DosName(const char* hostPath) {
    // The static looks the function up once per process.
    static const auto dosName = WineFunction<WineDosFileName>("wine_get_dos_file_name");
    WCHAR* path = dosName ? dosName(hostPath) : nullptr;
    if (!path) return std::wstring();
    std::wstring name = path;
    // The name is copied, then freed on the process heap.
    HeapFree(GetProcessHeap(), 0, path);
    return name;
}

}  // namespace

WineUnixFileName WineNameFunction() { return WineFunction<WineUnixFileName>("wine_get_unix_file_name"); }

bool HostFileExists(const char* hostPath) {
    const std::wstring path = DosName(hostPath);
    // An empty name, outside Wine or for a path that cannot be converted, counts as no file; a
    // directory also gives false.
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string HostFileText(const std::string& hostPath) {
    const std::wstring path = DosName(hostPath.c_str());
    std::string text;
    if (path.empty()) return text;
    // Files under /proc tell no size: read until they end.
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    char buffer[4096];
    DWORD got = 0;
    // A missing file gives ""; the text is capped near 1 MiB.
    while (file.Valid() && text.size() < (1u << 20) && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) &&
           got > 0)
        text.append(buffer, got);
    return text;
}

}  // namespace tarvelenc
