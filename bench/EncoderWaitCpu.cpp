// Converts one file through the converter's own encoder wait (RunEncoder) and
// the real bridge, and prints the wall time, this process's CPU time and the
// number of position reports. bench/encoder_cpu.sh adds the bridge's and the
// Wine server's CPU, which only the host can see.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "ArgumentText.h"
#include "EncoderProcess.h"
#include "JobListStore.h"

namespace {

int g_reports = 0;

LRESULT CALLBACK Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ENCODER_NOTIFY) return DefWindowProcA(hwnd, message, wParam, lParam);
    ++g_reports;
    return 0;
}

double Seconds(const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s program-folder input output width height fps\n", argv[0]);
        return 2;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = Receive;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarvelBenchReceiver";
    RegisterClassA(&wc);
    HWND window = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);

    MediaInfo source;
    source.width = std::atoi(argv[4]);
    source.height = std::atoi(argv[5]);
    source.frameRate = std::atof(argv[6]);
    const SettingsRecord settings;
    EncodeTargets targets;
    const std::string text = ArgumentTextForRun(settings, source, argv[2], argv[3], ModeConvert,
                                                static_cast<int32_t>(reinterpret_cast<intptr_t>(window)), targets);
    const DWORD start = GetTickCount();
    const EncoderRun run = RunEncoder(argv[1], text);
    const DWORD wall = GetTickCount() - start;

    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    std::printf("exit status: %ld\nwall: %.3f s\nconverter cpu (whole process): %.3f s\nreports: %d\n",
                run.started ? static_cast<long>(run.exitStatus) : -1L, wall / 1000.0,
                Seconds(kernel) + Seconds(user), g_reports);
    return run.started && run.exitStatus == 0 ? 0 : 1;
}
