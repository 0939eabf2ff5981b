// Converts the clips given through the converter's own windows with the
// real bridge, as a user would: dropped on the list, the default settings
// of the format (AVI unless --format N, the list's index), Convert, until
// the final message. Prints the seconds from the Convert click to that
// message, those the drop (the probes) took, the converter's working set
// after each (MiB), and the share of the machine's cores busy while it
// converted (every process's, from the system's own counters).
// bench/ten_clips.sh and bench/table.sh run it and the same FFmpeg commands
// bare; TARVEL_FILES_AT_ONCE in the environment sets how many files the
// converter converts at once.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "resource.h"

namespace {

double WorkingSetMiB(DWORD process) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, process);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    const bool read = handle && GetProcessMemoryInfo(handle, &counters, sizeof counters);
    if (handle) CloseHandle(handle);
    return read ? counters.WorkingSetSize / 1048576.0 : -1;
}

// Busy and all processor time of every core so far, in 100 ns units.
struct CoreTimes {
    unsigned long long busy = 0, all = 0;
};

CoreTimes ReadCoreTimes() {
    FILETIME idle, kernel, user;
    if (!GetSystemTimes(&idle, &kernel, &user)) return {};
    const auto value = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // Kernel time counts the idle time too.
    return {value(kernel) - value(idle) + value(user), value(kernel) + value(user)};
}

}  // namespace

int main(int argc, char** argv) {
    int format = -1;
    if (argc > 2 && std::string(argv[1]) == "--format") {
        format = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s [--format N] program-folder output-folder clip...\n", argv[0]);
        return 2;
    }
    const std::string dist = argv[1];
    ProgramDriver program;
    for (const char* file : {"tarvelenc.exe", "ffmpeg.exe", "ffprobe.exe"})
        if (!CopyFileA((dist + "\\" + file).c_str(), program.Folder().File(file).c_str(), FALSE)) {
            std::fprintf(stderr, "cannot copy %s\n", file);
            return 1;
        }
    const std::vector<std::string> clips(argv + 3, argv + argc);
    if (!program.Start()) return 1;

    DWORD start = GetTickCount();
    program.DropFiles(clips);
    while (program.RowCount() < static_cast<int>(clips.size()) && GetTickCount() - start < 120000) Sleep(10);
    const DWORD added = GetTickCount() - start;
    const double memoryAdded = WorkingSetMiB(program.ProcessId());
    if (program.RowCount() != static_cast<int>(clips.size())) {
        std::fprintf(stderr, "listed %d of %zu clips\n", program.RowCount(), clips.size());
        return 1;
    }

    const std::string out = argv[2];
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    if (format >= 0) program.SelectCombo(IDC_COMBO_FORMAT, format);
    const CoreTimes before = ReadCoreTimes();
    start = GetTickCount();
    program.Click(IDC_BUTTON_CONVERT);
    HWND box = program.WaitForWindowWithText("Mission accomplished! Total Time:", 600000);
    const DWORD converted = GetTickCount() - start;
    const CoreTimes after = ReadCoreTimes();
    if (!box) {
        std::fprintf(stderr, "no final message; boxes: %zu\n", program.OpenBoxTexts().size());
        return 1;
    }
    program.Answer("Mission accomplished! Total Time:", IDNO);
    std::printf("add: %.3f s\nconvert: %.3f s\nmemory after add: %.1f MiB\nmemory after convert: %.1f MiB\n",
                added / 1000.0, converted / 1000.0, memoryAdded, WorkingSetMiB(program.ProcessId()));
    const unsigned long long all = after.all - before.all;
    std::printf("cores busy: %.3f\n", all ? static_cast<double>(after.busy - before.busy) / all : 0.0);
    program.Close();
    return 0;
}
