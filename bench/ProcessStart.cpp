// How long a program takes to start and end under this Windows (or Wine),
// started as the converter starts its encoder: ShellExecuteEx, hidden, then
// a wait. Prints the median of the runs in ms.
//   process_start RUNS PROGRAM [ARGUMENTS]
// With the argument "--empty" it is itself the program measured: it
// returns at once, importing nothing more than any program does; with
// "--message" it first sends a window message to no window, which loads
// the window system as the encoder's reports do.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A function of a library loaded now, so that the program imports nothing
// more than any program does until it is asked to.
template <typename Function>
Function Load(const char* library, const char* name) {
    HMODULE module = LoadLibraryA(library);
    FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--empty") return 0;
    if (argc == 2 && std::string(argv[1]) == "--message") {
        using Send = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);
        const auto send = Load<Send>("user32.dll", "SendMessageTimeoutA");
        if (send) send(nullptr, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10, nullptr);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s runs program [arguments]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string parameters = argc > 3 ? argv[3] : "";
    using Execute = BOOL(WINAPI*)(SHELLEXECUTEINFOA*);
    const auto execute = Load<Execute>("shell32.dll", "ShellExecuteExA");
    if (!execute) return 1;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        SHELLEXECUTEINFOA request{};
        request.cbSize = sizeof request;
        request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        request.lpFile = argv[2];
        request.lpParameters = parameters.c_str();
        request.nShow = SW_HIDE;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!execute(&request) || !request.hProcess) {
            std::fprintf(stderr, "cannot start %s\n", argv[2]);
            return 1;
        }
        WaitForSingleObject(request.hProcess, INFINITE);
        QueryPerformanceCounter(&end);
        CloseHandle(request.hProcess);
        ms.push_back((end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.1f\n", ms[ms.size() / 2]);
    return 0;
}
