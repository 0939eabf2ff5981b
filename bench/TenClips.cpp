// Converts the clips given through the converter's own windows with the
// real bridge, as a user would: dropped on the list, the default AVI
// settings, Convert,
// until the final message. Prints the seconds from the Convert click to
// that message, those the drop (the probes) took, and the converter's working set after
// each (MiB). bench/ten_clips.sh and bench/table.sh run it and the same
// FFmpeg commands bare.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s program-folder output-folder clip...\n", argv[0]);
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
    start = GetTickCount();
    program.Click(IDC_BUTTON_CONVERT);
    HWND box = program.WaitForWindowWithText("Mission accomplished! Total Time:", 600000);
    const DWORD converted = GetTickCount() - start;
    if (!box) {
        std::fprintf(stderr, "no final message; boxes: %zu\n", program.OpenBoxTexts().size());
        return 1;
    }
    program.Answer("Mission accomplished! Total Time:", IDNO);
    std::printf("add: %.3f s\nconvert: %.3f s\nmemory after add: %.1f MiB\nmemory after convert: %.1f MiB\n",
                added / 1000.0, converted / 1000.0, memoryAdded, WorkingSetMiB(program.ProcessId()));
    program.Close();
    return 0;
}
