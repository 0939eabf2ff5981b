#include "RunnerSupport.h"

namespace tarvelenc {

namespace {

using WineDosFileName = WCHAR*(CDECL*)(const char*);

template <class Function>
Function WineFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

}  // namespace

WineUnixFileName WineNameFunction() { return WineFunction<WineUnixFileName>("wine_get_unix_file_name"); }

bool HostFileExists(const char* hostPath) {
    const auto dosName = WineFunction<WineDosFileName>("wine_get_dos_file_name");
    WCHAR* path = dosName ? dosName(hostPath) : nullptr;
    if (!path) return false;
    const DWORD attributes = GetFileAttributesW(path);
    HeapFree(GetProcessHeap(), 0, path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace tarvelenc
