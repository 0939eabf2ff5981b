// The output's working files on a real file system: their names, the rename
// that never replaces, and which leftovers belong to converters that ended.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "FileSystem.h"
#include "TestSupport.h"

namespace {

using testsupport::ReadWholeFile;
using testsupport::TempFolder;
using testsupport::WriteWholeFile;

// A process that has ended, and one that still runs, for their ids.
struct Processes {
    PROCESS_INFORMATION ended{}, running{};
    Processes() {
        char line[] = "cmd.exe /c exit 0";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &ended);
        WaitForSingleObject(ended.hProcess, 10000);
        char wait[] = "cmd.exe /c ping -n 30 127.0.0.1 >nul";
        CreateProcessA(nullptr, wait, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &running);
    }
    ~Processes() {
        TerminateProcess(running.hProcess, 0);
        for (const PROCESS_INFORMATION& p : {ended, running}) {
            CloseHandle(p.hProcess);
            CloseHandle(p.hThread);
        }
    }
};

TEST(WorkingFiles, AreNamedByTheirConverterAndTakeTheirNameWithoutReplacing) {
    TempFolder folder;
    WindowsFileSystem files;
    const std::string final = folder.File("holiday.avi"), working = files.WorkingName(final);
    EXPECT_EQ(working, final + "." + std::to_string(GetCurrentProcessId()) + ".part");
    ASSERT_TRUE(WriteWholeFile(working, "whole"));
    ASSERT_TRUE(WriteWholeFile(final, "someone else's"));
    EXPECT_FALSE(files.MoveNoReplace(working, final));
    EXPECT_EQ(ReadWholeFile(final), "someone else's");
    EXPECT_TRUE(files.MoveNoReplace(working, folder.File("holiday_mov.avi")));
    EXPECT_EQ(ReadWholeFile(folder.File("holiday_mov.avi")), "whole");
    EXPECT_FALSE(files.Exists(working));
}

TEST(WorkingFiles, OnlyThoseOfEndedConvertersAreLeftovers) {
    Processes processes;
    ASSERT_NE(processes.running.hProcess, nullptr);
    TempFolder folder;
    WindowsFileSystem files;
    const struct {
        std::string name;
        bool leftover;
    } cases[] = {
        {"a.avi." + std::to_string(processes.ended.dwProcessId) + ".part", true},
        {"a.avi." + std::to_string(processes.running.dwProcessId) + ".part", false},
        {"a.avi." + std::to_string(GetCurrentProcessId()) + ".part", false},
        {"a.avi.part", false},          // no converter's
        {"a.avi.12ab.part", false},
        {"a.avi.99999999999.part", false},
        {"a.avi", false},
        {"notes.part", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.LeftByEndedRun(folder.File(c.name)), c.leftover);
    }
}

}  // namespace
