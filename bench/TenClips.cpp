// Converts the clips given through the converter's own windows with the
// real bridge, as a user would: Add, the default AVI settings, Convert,
// until the final message. Prints the seconds from the Convert click to
// that message, and those the Add took. bench/ten_clips.sh runs it and the
// same FFmpeg commands bare.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "resource.h"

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
    if (!program.AddFiles(clips)) return 1;
    while (program.RowCount() < static_cast<int>(clips.size()) && GetTickCount() - start < 120000) Sleep(10);
    const DWORD added = GetTickCount() - start;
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
    std::printf("add: %.3f s\nconvert: %.3f s\n", added / 1000.0, converted / 1000.0);
    program.Close();
    return 0;
}
