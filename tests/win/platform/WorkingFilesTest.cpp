// The output's working files on a real file system: their names, their
// list, the rename that never replaces, and which leftovers belong to
// converters that ended.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSystem.h"
#include "TestSupport.h"
#include "WorkingFiles.h"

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
        WaitForSingleObject(ended.hProcess, testsupport::kHang);
        // Held before its first instruction, it lives until the test ends it.
        char held[] = "cmd.exe";
        CreateProcessA(nullptr, held, nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr,
                       &si, &running);
    }
    ~Processes() {
        TerminateProcess(running.hProcess, 0);
        for (const PROCESS_INFORMATION& p : {ended, running}) {
            CloseHandle(p.hProcess);
            CloseHandle(p.hThread);
        }
    }
};

std::vector<std::string> Listed(const std::string& list) { return WorkingListPaths(ReadWholeFile(list)); }

TEST(WorkingFiles, AreNamedAndListedByTheirConverterAndTakeTheirNameWithoutReplacing) {
    TempFolder folder;
    const std::string list = folder.File("working.txt");
    WindowsFileSystem files(list);
    const std::string final = folder.File("holiday.avi"), working = files.WorkingName(final);
    EXPECT_EQ(working.rfind(final + ".tarvel-" + std::to_string(GetCurrentProcessId()) + "-", 0), 0u) << working;
    EXPECT_EQ(WorkingFileOwner(working), GetCurrentProcessId());
    const std::string again = files.WorkingName(final);
    EXPECT_NE(again, working) << "each name has its own random part";
    EXPECT_EQ(Listed(list), (std::vector<std::string>{working, again}));

    ASSERT_TRUE(WriteWholeFile(working, "whole"));
    ASSERT_TRUE(WriteWholeFile(final, "someone else's"));
    EXPECT_FALSE(files.MoveNoReplace(working, final));
    EXPECT_EQ(ReadWholeFile(final), "someone else's");
    EXPECT_TRUE(files.MoveNoReplace(working, folder.File("holiday_mov.avi")));
    EXPECT_EQ(ReadWholeFile(folder.File("holiday_mov.avi")), "whole");
    EXPECT_FALSE(files.Exists(working));
    files.ForgetWorkingFile(working);
    EXPECT_EQ(Listed(list), std::vector<std::string>{again});
}

// Only what the list names as a working file of a converter that ended is
// left over; lines of anything else come off the list, their files untouched.
TEST(WorkingFiles, OnlyListedOnesOfEndedConvertersAreLeftovers) {
    Processes processes;
    ASSERT_NE(processes.running.hProcess, nullptr);
    TempFolder folder;
    const std::string list = folder.File("working.txt");
    const std::string ended = WorkingFileName(folder.File("a.avi"), processes.ended.dwProcessId, 1),
                      running = WorkingFileName(folder.File("b.avi"), processes.running.dwProcessId, 2),
                      own = WorkingFileName(folder.File("c.avi"), GetCurrentProcessId(), 3),
                      unlisted = WorkingFileName(folder.File("d.avi"), processes.ended.dwProcessId, 4);
    const std::vector<std::string> users = {folder.File("Lecture.1.part"), folder.File("notes.2024.part"),
                                            folder.File("rec.avi." + std::to_string(processes.ended.dwProcessId) +
                                                        ".part")};
    for (const std::string& path : users) ASSERT_TRUE(WriteWholeFile(path, "the user's"));
    ASSERT_TRUE(WriteWholeFile(unlisted, "named as a working file, but nobody listed it"));
    ASSERT_TRUE(WriteWholeFile(list, WorkingListText({users[0], ended, running, users[2], own, users[1]})));
    WindowsFileSystem files(list);
    EXPECT_EQ(files.LeftWorkingFiles(), std::vector<std::string>{ended});
    EXPECT_EQ(Listed(list), (std::vector<std::string>{ended, running, own}));
    for (const std::string& path : users) EXPECT_EQ(ReadWholeFile(path), "the user's") << path;
}

// Converters started from one folder share its list: nothing one adds is
// lost to the other's edit.
TEST(WorkingFiles, TwoConvertersShareOneList) {
    TempFolder folder;
    const std::string list = folder.File("working.txt");
    WindowsFileSystem one(list), two(list);
    std::vector<std::string> made;
    for (int i = 0; i < 20; ++i) made.push_back((i % 2 ? one : two).WorkingName(folder.File(std::to_string(i))));
    EXPECT_EQ(Listed(list), made);
    for (int i = 0; i < 20; i += 2) one.ForgetWorkingFile(made[i]);
    std::vector<std::string> left;
    for (int i = 1; i < 20; i += 2) left.push_back(made[i]);
    EXPECT_EQ(Listed(list), left);
}

// Another converter converts while one of its working files is listed and
// it runs; this converter's own, and those of ended ones, do not count.
TEST(WorkingFiles, OthersConvertingAreThoseStillRunning) {
    Processes processes;
    ASSERT_NE(processes.running.hProcess, nullptr);
    TempFolder folder;
    const std::string list = folder.File("working.txt");
    WindowsFileSystem files(list);
    const struct {
        const char* name;
        std::vector<std::string> listed;
        bool converting;
    } cases[] = {
        {"nothing listed", {}, false},
        {"only its own", {WorkingFileName(folder.File("a.avi"), GetCurrentProcessId(), 1)}, false},
        {"one that ended", {WorkingFileName(folder.File("b.avi"), processes.ended.dwProcessId, 2)}, false},
        {"not a working file", {folder.File("notes.txt")}, false},
        {"one still running",
         {WorkingFileName(folder.File("a.avi"), GetCurrentProcessId(), 1),
          WorkingFileName(folder.File("c.avi"), processes.running.dwProcessId, 3)},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(list, WorkingListText(c.listed)));
        EXPECT_EQ(files.OthersConverting(), c.converting);
    }
}

// A hold lasts for the process and is one per path, whatever its case.
TEST(HoldForThisProcess, IsOnePerPathUntilTheProcessEnds) {
    TempFolder folder;
    const std::string path = folder.File("job list.txt");
    EXPECT_TRUE(HoldForThisProcess(path));
    EXPECT_FALSE(HoldForThisProcess(path));
    std::string upper = path;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_FALSE(HoldForThisProcess(upper));
    EXPECT_TRUE(HoldForThisProcess(folder.File("job list 2.txt")));
}

// Without a list (a program folder too long to hold one) names still come.
TEST(WorkingFiles, WorkWithoutAList) {
    TempFolder folder;
    WindowsFileSystem files{std::string()};
    const std::string working = files.WorkingName(folder.File("a.avi"));
    EXPECT_EQ(WorkingFileOwner(working), GetCurrentProcessId());
    EXPECT_TRUE(files.LeftWorkingFiles().empty());
}

// The output folder is made by its full path: the program's current folder
// stays where it was, so the user can remove the output folder at any time.
TEST(OutputFolder, IsMadeWithItsParentsWithoutBeingEntered) {
    TempFolder folder;
    char before[MAX_PATH] = "", after[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof before, before);
    const std::string deep = folder.File("a\\b c\\出力\\");
    EXPECT_TRUE(CreateFolderPath(deep));
    EXPECT_TRUE(IsFolder(deep));
    EXPECT_TRUE(CreateFolderPath(deep)) << "one that is there already";
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(after, before);
    ASSERT_TRUE(WriteWholeFile(folder.File("file"), "the user's"));
    EXPECT_FALSE(CreateFolderPath(folder.File("file\\sub"))) << "a file in the way";
    EXPECT_EQ(ReadWholeFile(folder.File("file")), "the user's");
    for (const char* made : {"a\\b c\\出力", "a\\b c", "a"}) RemoveDirectoryA(folder.File(made).c_str());
}

}  // namespace
