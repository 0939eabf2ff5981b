// Starts each program given in turn, the given number of times, and prints
// for each the median milliseconds from its start to its first visible
// window; each is closed before the next starts. The converter's Tip of the
// Day is turned off first, as it would stand before the main window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD process;
    HWND found;
};

HWND VisibleWindowOf(DWORD process) {
    Search search = {process, nullptr};
    EnumWindows([](HWND window, LPARAM p) {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s->process || !IsWindowVisible(window)) return TRUE;
        s->found = window;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Milliseconds to the first visible window, or -1.
double TimeToWindow(const std::string& program) {
    std::string line = "\"" + program + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    HWND window = nullptr;
    for (int i = 0; i < 30000 && !window; ++i) {
        window = VisibleWindowOf(pi.dwProcessId);
        if (!window) Sleep(1);
    }
    QueryPerformanceCounter(&now);
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return window ? static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s runs program...\n", argv[0]);
        return 2;
    }
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tarvel\\Tarvel Video Converter\\Tip", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        const DWORD off = 1;
        RegSetValueExA(key, "StartUp", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
        RegCloseKey(key);
    }
    const int runs = std::atoi(argv[1]);
    std::vector<std::vector<double>> times(argc - 2);
    for (size_t p = 0; p < times.size(); ++p) TimeToWindow(argv[p + 2]);  // the libraries loaded once
    for (int r = 0; r < runs; ++r)
        for (size_t p = 0; p < times.size(); ++p) times[p].push_back(TimeToWindow(argv[p + 2]));
    for (size_t p = 0; p < times.size(); ++p) {
        std::vector<double>& t = times[p];
        std::sort(t.begin(), t.end());
        std::printf("%s %.1f\n", argv[p + 2], t.empty() ? -1.0 : t[t.size() / 2]);
    }
    return 0;
}
