// The main window driven through its controls, with the scripted fake encoder.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "OutputFormats.h"
#include "ArgumentText.h"
#include "BatchReport.h"
#include "EncoderProtocol.h"
#include "JobListStore.h"
#include "Accessibility.h"
#include "ProgramDriver.h"
#include "WhenDone.h"
#include "resource.h"

using namespace testsupport;

namespace {

// The two labels the aspect list offers for DVD and at first start; the runs of spaces are part of
// each label and must match exactly.
const char* const kDiscAspects[] = {"4:3    (Standard TV)", "16:9   (Wide screen TV)"};

// Turns a brace list of C strings into the vector of strings that ComboItems returns, so EXPECT_EQ
// compares like types.
std::vector<std::string> Labels(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

// Each test gets a fresh program driver; m_sources records every input the test wrote, so TearDown
// can prove that no conversion touched a source.
class MainWindow : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body runs if the driver's program folder could
    // not be prepared.
    void SetUp() override { ASSERT_TRUE(program.Folder().Ready()); }

    // Whatever a test did, every source it made is still there, byte for byte.
    void TearDown() override {
        // Passing nullptr deletes each variable from this process's environment, so a program
        // started by a later test runs without the file count or request file that this test set.
        SetEnvironmentVariableA("TARVEL_FILES_AT_ONCE", nullptr);
        SetEnvironmentVariableA("TARVEL_POWER_REQUESTS", nullptr);
        // Existence is checked before content, so a removed source is reported as gone and not
        // only as a content mismatch.
        for (const auto& [path, content] : m_sources) {
            EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path << " is gone";
            EXPECT_EQ(ReadWholeFile(path), content) << path << " changed";
        }
    }

    // How many files the programs started next convert at once; by default
    // as many as this machine's cores allow.
    static void FilesAtOnce(int count) {
        // Only this process's environment changes, so it must come before the program starts; the
        // tests call it before AddThree, which starts the program.
        SetEnvironmentVariableA("TARVEL_FILES_AT_ONCE", std::to_string(count).c_str());
    }

    // The conversion run of `input` among `runs`, each working file's
    // random part shown as WorkingSuffix() shows it.
    static std::string RunOf(const std::vector<std::string>& runs, const std::string& input) {
        // The run is copied by value, so the masking below edits a copy and leaves the driver's
        // record alone. The first run that names the input in quotes is taken; if none does, the
        // empty string is returned and any later find in it fails.
        for (std::string run : runs) {
            if (run.find("\"" + input + "\"") == std::string::npos) continue;
            for (size_t at = run.find(".tarvel-"); at != std::string::npos; at = run.find(".tarvel-", at + 1)) {
                // Adding 8 skips the eight characters of ".tarvel-", so the dash found here is the
                // one after the process id and not the one that begins the marker.
                const size_t dash = run.find('-', at + 8);
                // dash + 9 <= size makes sure all eight characters after the dash exist. The
                // replacement has the same length, so later positions in the string stay valid for
                // the next search.
                if (dash != std::string::npos && dash + 9 <= run.size()) run.replace(dash + 1, 8, "????????");
            }
            return run;
        }
        return std::string();
    }

    // Every file directly in a folder, with its content.
    static std::map<std::string, std::string> FilesIn(const std::string& folder) {
        // The folder must end in a backslash, because "*" and each found name are appended to it
        // directly. A folder that does not exist gives an empty map.
        std::map<std::string, std::string> files;
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return files;
        do {
            // Directory entries, "." and ".." among them, are skipped, so only plain files and
            // their contents are kept.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files[folder + found.cFileName] = ReadWholeFile(folder + found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return files;
    }

    // Whether a file matches `pattern` (? stands for any one character).
    static bool AnyFileLike(const std::string& pattern) {
        WIN32_FIND_DATAA found;
        // The pattern goes to FindFirstFileA as a wildcard, so the ?s of WorkingSuffix() stand for
        // the random part. Only whether a match exists counts, so the search handle is closed
        // right away.
        const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return false;
        FindClose(search);
        return true;
    }

    // A source the test itself deletes.
    void ForgetSource(const std::string& path) { m_sources.erase(path); }

    // A failed ASSERT here ends only this helper, as gtest does for any helper; the failure is
    // still recorded for the test.
    void StartProgram() { ASSERT_TRUE(program.Start()); }

    // Empty files to pick in the open-file dialog; the fake encoder decides
    // what a probe of each reports.
    std::vector<std::string> MakeInputs(const std::string& folder, std::initializer_list<const char*> names) {
        // The result is ignored, so several calls with the same folder work. Each file's content,
        // "input " plus its name, differs from file to file, so TearDown can tell if one was
        // swapped or rewritten.
        CreateDirectoryA(folder.c_str(), nullptr);
        std::vector<std::string> paths;
        for (const char* name : names) {
            paths.push_back(folder + name);
            // The path and its content are recorded before the file is written, so TearDown also
            // checks a file whose write went wrong.
            m_sources[paths.back()] = std::string("input ") + name;
            WriteWholeFile(paths.back(), m_sources[paths.back()]);
        }
        return paths;
    }

    // Probe reports for an input: duration, size, frame rate x 10^7.
    static std::string Probe(const char* name, int seconds, int w = 640, int h = 480, long rate = 250000000) {
        // Makes a "[name]" section of the fake encoder's script with reports 1 to 4. For example,
        // Probe("a.avi", 5399) reports 5399 seconds, which the list shows as 01:29:59 (3600 +
        // 29·60 + 59). The default rate of 250000000 is 25 frames a second at the 10^7 scale.
        return std::string("[") + name + "]\nreport 1 " + std::to_string(seconds) + "\nreport 2 " + std::to_string(w) +
               "\nreport 3 " + std::to_string(h) + "\nreport 4 " + std::to_string(rate) + "\n";
    }

    void SetFolderText(const std::string& text) {
        // The system copies the text of a WM_SETTEXT across processes, so this process's string
        // pointer works for the program's edit box. SendMessageA returns only once the box has
        // taken the text.
        SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    bool WaitForRows(int rows) {
        // Waits for the row count to equal rows exactly, so waiting for 2 while 3 rows show does
        // not pass.
        return WaitUntil([&] { return program.RowCount() == rows; });
    }

    // What the program adds to an output's name while it is written, its
    // random part as ?s.
    std::string WorkingSuffix() const { return ".tarvel-" + std::to_string(program.ProcessId()) + "-????????.part"; }

    // The driver of the program under test, started by the tests themselves and not by SetUp.
    ProgramDriver program;
    // Every source path this test made, mapped to the content it was given, checked again in
    // TearDown.
    std::map<std::string, std::string> m_sources;
};

// A final message's total time: a clock reading, and no longer than the
// test saw the batch take from its Convert to the message.
void ExpectTotalTime(const std::string& text, DWORD convertedAtTick) {
    // Unsigned subtraction of tick counts gives the right span even when GetTickCount wraps
    // around.
    const DWORD seen = GetTickCount() - convertedAtTick;
    const size_t at = text.find("Total Time:");
    ASSERT_NE(at, std::string::npos) << text;
    // The 11 characters of "Total Time:" are skipped, so the clock starts right after them. substr
    // gives fewer than 8 characters if the text ends early, and the size check catches that.
    const std::string clock = text.substr(at + 11, 8);
    ASSERT_EQ(clock.size(), 8u) << text;
    for (size_t i = 0; i < clock.size(); ++i)
        ASSERT_TRUE(i % 3 == 2 ? clock[i] == ':' : std::isdigit(static_cast<unsigned char>(clock[i]))) << text;
    const int hours = std::stoi(clock.substr(0, 2)), minutes = std::stoi(clock.substr(3, 2)),
              seconds = std::stoi(clock.substr(6, 2));
    EXPECT_LT(minutes, 60) << text;
    EXPECT_LT(seconds, 60) << text;
    // The clock turned into milliseconds may run at most 1000 ms past what the test measured, as
    // it shows whole seconds. For example, "00:01:05" gives 65000 ms and needs at least 64000 ms
    // seen.
    EXPECT_LE((hours * 3600u + minutes * 60u + seconds) * 1000u, seen + 1000u) << text;
}

// The mode is the next-to-last word of the argument text.
bool IsConvertRun(const std::string& run) {
    // The argument text ends with the mode word and then the window handle, so the mode is the
    // word between the last two spaces. A run whose mode word is "0" counts as a conversion; a
    // probe run has another word there.
    const size_t last = run.rfind(' ');
    const size_t before = run.rfind(' ', last - 1);
    return last != std::string::npos && before != std::string::npos && run.substr(before + 1, last - before - 1) == "0";
}

// Keeps, in order, the runs whose kind matches `convert`: true keeps conversions, false keeps
// probes.
std::vector<std::string> Filter(const std::vector<std::string>& runs, bool convert) {
    std::vector<std::string> chosen;
    for (const std::string& run : runs)
        if (IsConvertRun(run) == convert) chosen.push_back(run);
    return chosen;
}

// A fresh program shows every output format in table order with the first one chosen. The TV mode
// and aspect lists stay disabled for that format, and a file named on the command line adds no
// row. Close returns the exit code, expected to be 0.
TEST_F(MainWindow, FirstStartShowsTheDefaults) {
    ASSERT_TRUE(program.Start("\"C:\\videos\\clip.avi\""));  // a file named on the command line is not added
    std::vector<std::string> formats;
    for (const OutputFormatInfo& f : OutputFormats) formats.push_back(f.label);
    EXPECT_EQ(program.ComboItems(IDC_COMBO_FORMAT), formats);
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_FORMAT), 0);
    EXPECT_EQ(program.ComboItems(IDC_COMBO_TV_MODE), Labels({"NTSC", "PAL"}));
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_TV_MODE), 0);
    EXPECT_FALSE(program.Enabled(IDC_COMBO_TV_MODE));
    EXPECT_EQ(program.ComboItems(IDC_COMBO_ASPECT), Labels({kDiscAspects[0], kDiscAspects[1]}));
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 1);
    EXPECT_FALSE(program.Enabled(IDC_COMBO_ASPECT));
    EXPECT_EQ(program.Text(program.Item(IDC_EDIT_FOLDER)), "C:\\output video\\");
    EXPECT_EQ(program.RowCount(), 0);
    EXPECT_EQ(program.Text(program.Main()), "Tarvel Video Converter");
    EXPECT_EQ(program.Close(), 0u);
}

// For a person to look at: build/win/test-output/main-window.png.
TEST_F(MainWindow, Screenshot) {
    // Two probed files give the picture real rows; the second row is selected so the selection
    // shows in it.
    program.Folder().SetScript(Probe("holiday.avi", 754) + Probe("party.mov", 3725, 720, 400));
    StartProgram();
    ASSERT_TRUE(program.AddFiles(MakeInputs(program.Folder().File("in\\"), {"holiday.avi", "party.mov"})));
    ASSERT_TRUE(WaitForRows(2));
    program.SelectRow(1);
    // Moving the window to the screen's corner, with its size kept, puts all of it on screen for
    // the picture. The wait for painting keeps a half-drawn window out of it.
    SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(program.WaitUntilPainted());
    EXPECT_TRUE(TakeScreenshot("main-window.png"));
    EXPECT_EQ(program.Close(), 0u);
}

// The aspect list holds four ratios for the MPEG formats and two for DVD, each with its own kept
// choice. Formats that use neither list disable it and keep its selection, and at exit the choices
// are written to option.ini.
TEST_F(MainWindow, QuickListsFollowTheFormatAndAreSavedAtExit) {
    StartProgram();
    program.SelectCombo(IDC_COMBO_FORMAT, FormatMpeg1);
    EXPECT_EQ(program.ComboItems(IDC_COMBO_ASPECT),
              Labels({"1:1    (PC VAG)", "4:3    (Standard TV)", "16:9   (Wide screen TV)", "2.21:1 (CinemaScope movie)"}));
    // MPEG-1 starts with entry 2, "16:9", chosen.
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 2);
    EXPECT_TRUE(program.Enabled(IDC_COMBO_ASPECT));
    EXPECT_FALSE(program.Enabled(IDC_COMBO_TV_MODE));
    program.SelectCombo(IDC_COMBO_ASPECT, 3);

    program.SelectCombo(IDC_COMBO_FORMAT, FormatMpeg2);
    // MPEG-2 shows the choice made under MPEG-1, so the two MPEG formats share one kept aspect
    // value.
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 3);

    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);
    EXPECT_EQ(program.ComboItems(IDC_COMBO_ASPECT), Labels({kDiscAspects[0], kDiscAspects[1]}));
    // DVD has its own kept value, by default 1 (16:9), not the MPEG choice of 3.
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 1);
    EXPECT_TRUE(program.Enabled(IDC_COMBO_ASPECT));
    EXPECT_TRUE(program.Enabled(IDC_COMBO_TV_MODE));
    program.SelectCombo(IDC_COMBO_TV_MODE, 1);
    program.SelectCombo(IDC_COMBO_ASPECT, 0);

    program.SelectCombo(IDC_COMBO_FORMAT, FormatAvi);
    // With AVI chosen the aspect box shows the last choice, 0, but is disabled.
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_ASPECT), 0);
    EXPECT_FALSE(program.Enabled(IDC_COMBO_ASPECT));
    EXPECT_FALSE(program.Enabled(IDC_COMBO_TV_MODE));
    EXPECT_EQ(program.ComboSelection(IDC_COMBO_TV_MODE), 1);  // keeps its selection

    program.SelectCombo(IDC_COMBO_FORMAT, FormatSvcd);
    ASSERT_EQ(program.Close(), 0u);

    const std::string ini = program.Folder().File("option.ini");
    // A default of -1 makes a missing key fail the checks below, since every expected value is 0
    // or more.
    const auto value = [&](const char* key) {
        return GetPrivateProfileIntA("Destinate", key, -1, ini.c_str());
    };
    EXPECT_EQ(value("Output format"), FormatSvcd);
    EXPECT_EQ(value("TV mode"), 1);
    // The MPEG and DVD ratios are saved under keys of their own: 3 is the MPEG-1 choice and 0 the
    // DVD choice.
    EXPECT_EQ(value("MPEG aspect ratio"), 3);
    EXPECT_EQ(value("DVD aspect ratio"), 0);
    char folder[256] = "";
    GetPrivateProfileStringA("Destinate", "Temporary folder", "", folder, sizeof folder, ini.c_str());
    EXPECT_STREQ(folder, "C:\\output video\\");
}

TEST_F(MainWindow, AddingProbesEachFileAndRefusesTheFailedOne) {
    // The bad.avi section reports a width of 0 and nothing further, which the program refuses as a
    // failed load.
    program.Folder().SetScript(Probe("a.avi", 5399) + "[bad.avi]\nreport 1 60\nreport 2 0\n" +
                               Probe("c.mov", 360000, 320, 240));
    StartProgram();
    const auto inputs = MakeInputs(program.Folder().File("in\\"), {"a.avi", "bad.avi", "c.mov"});
    ASSERT_TRUE(program.AddFiles(inputs));

    // The refusal box is answered before the rows are checked, as the test cannot go on while it
    // is open. Its caption has no spaces, unlike the main window's title.
    const std::string caption = program.Answer("Load file " + inputs[1] + " failed.", IDOK);
    EXPECT_EQ(caption, "TarvelVideoConverter");
    ASSERT_TRUE(WaitForRows(2));
    // The number column's text starts with ten spaces before the row number. Rows are numbered
    // without the refused file, so c.mov is number 2.
    EXPECT_EQ(program.Cell(0, ColumnNumber), "          1");
    EXPECT_EQ(program.Cell(0, ColumnPath), inputs[0]);
    EXPECT_EQ(program.Cell(0, ColumnDuration), "01:29:59");
    EXPECT_EQ(program.Cell(1, ColumnNumber), "          2");
    EXPECT_EQ(program.Cell(1, ColumnPath), inputs[2]);
    // 360000 seconds is exactly 100 hours; the hours field grows past two digits and is not cut.
    EXPECT_EQ(program.Cell(1, ColumnDuration), "100:00:00");
    EXPECT_EQ(program.SelectedRow(), -1);

    // Two files are probed at once: their runs start in either order.
    const auto probes = Filter(program.Folder().Runs(), false);
    // All three files were probed, the refused one among them, so a failed probe still counts as a
    // run.
    ASSERT_EQ(probes.size(), 3u);
    const auto bad = std::find_if(probes.begin(), probes.end(), [&](const std::string& run) {
        return run.find("\"" + inputs[1] + "\"") != std::string::npos;
    });
    ASSERT_NE(bad, probes.end());
    // Even a probe run carries an output path: the default folder plus the input's name.
    EXPECT_NE(bad->find("\"" + inputs[1] + "\" -o \"C:\\output video\\bad.avi\""), std::string::npos) << *bad;
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(MainWindow, RemoveAndReorder) {
    program.Folder().SetScript(Probe("a.avi", 1) + Probe("b.avi", 2) + Probe("c.avi", 3) + Probe("d.avi", 4));
    StartProgram();
    const auto inputs = MakeInputs(program.Folder().File("in\\"), {"a.avi", "b.avi", "c.avi", "d.avi"});
    ASSERT_TRUE(program.AddFiles(inputs));
    ASSERT_TRUE(WaitForRows(4));

    // Without a selection: removing does nothing, moving asks for one (and
    // shows that the removal before it was handled).
    program.Click(IDC_BUTTON_REMOVE);
    // Remove with no selection does nothing and shows no box.
    program.Click(IDC_BUTTON_MOVE_UP);
    EXPECT_EQ(program.Answer("No item was selected!", IDOK), "Warning");
    // Still four rows: the earlier Remove with nothing selected removed nothing.
    EXPECT_EQ(program.RowCount(), 4);
    program.Command(ID_EDIT_MOVE_DOWN);
    EXPECT_EQ(program.Answer("No item was selected!", IDOK), "Warning");

    program.SelectRow(1);
    program.Click(IDC_BUTTON_REMOVE);
    // Removing row 1 (b.avi) moves c.avi and d.avi up one place and numbers the rows again from 1.
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_EQ(program.Cell(1, ColumnPath), inputs[2]);
    EXPECT_EQ(program.Cell(1, ColumnNumber), "          2");
    EXPECT_EQ(program.Cell(2, ColumnNumber), "          3");
    EXPECT_EQ(program.Cell(2, ColumnDuration), "00:00:04");
    // The selection stays at index 1, which is now c.avi.
    EXPECT_EQ(program.SelectedRow(), 1);

    program.Click(IDC_BUTTON_MOVE_UP);  // c moves above a
    // The moved row takes the selection with it, from 1 to 0.
    ASSERT_TRUE(WaitUntil([&] { return program.Cell(0, ColumnPath) == inputs[2]; }));
    EXPECT_EQ(program.Cell(0, ColumnDuration), "00:00:03");
    EXPECT_EQ(program.Cell(1, ColumnPath), inputs[0]);
    EXPECT_EQ(program.Cell(0, ColumnNumber), "          1");
    EXPECT_EQ(program.SelectedRow(), 0);

    program.Click(IDC_BUTTON_MOVE_UP);  // already first: nothing moves
    program.SelectRow(2);
    program.Command(ID_EDIT_MOVE_DOWN);  // already last
    // CatchUp lets the program handle the two moves at the edges before the checks, so "nothing
    // moved" is not seen too early.
    ASSERT_TRUE(program.CatchUp());
    EXPECT_EQ(program.Cell(0, ColumnPath), inputs[2]);
    EXPECT_EQ(program.Cell(2, ColumnPath), inputs[3]);
    // Moving past either end does nothing and, unlike moving with no selection, shows no box.
    EXPECT_TRUE(program.OpenBoxTexts().empty());

    // The selected last row, d.avi, is removed, and no row below it can take the selection.
    program.Command(ID_EDIT_REMOVE);  // the last row: nothing is selected after it
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(program.SelectedRow(), -1);
    EXPECT_EQ(program.Close(), 0u);
}

// The first Down press highlights the first item, so position + 1 presses reach the item at
// `position`. For example, position 2 sends three presses and then Enter; in the list's menu 0 is
// add, 1 remove and 2 move up.
void ChooseMenuItem(HWND menu, int position) {
    for (int i = 0; i <= position; ++i) PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_CHAR, '\r', 0);
}

// The list's right-click menu runs the same commands as the buttons: add from empty space, and
// move or remove on a row.
TEST_F(MainWindow, ContextMenuOffersTheListCommands) {
    program.Folder().SetScript(Probe("a.avi", 1) + Probe("b.avi", 2));
    StartProgram();
    const auto inputs = MakeInputs(program.Folder().File("in\\"), {"a.avi", "b.avi"});
    ASSERT_TRUE(program.AddFiles(inputs));
    ASSERT_TRUE(WaitForRows(2));

    // On empty space below the rows: "Add video files to list".
    program.RightClickList({100, 200});
    // The point (100, 200) lies below both rows, in the list's empty space.
    HWND menu = program.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    ChooseMenuItem(menu, 0);
    HWND open = program.WaitForWindowWithText("Import video files");
    ASSERT_NE(open, nullptr);
    // Cancelling the open-file dialog adds nothing; the test waits until the dialog is gone before
    // the next right click.
    PostMessageA(open, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(open); }));

    // On the second row, which the click selects: "Move up", then "Remove".
    program.RightClickList(program.RowPoint(1));
    menu = program.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    ChooseMenuItem(menu, 2);
    // Move up on row 1 puts b.avi first; the selection follows it to row 0.
    ASSERT_TRUE(WaitUntil([&] { return program.Cell(0, ColumnPath) == inputs[1]; }));
    EXPECT_EQ(program.SelectedRow(), 0);

    program.RightClickList(program.RowPoint(0));
    menu = program.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    // Item 1 is Remove, so the b.avi row at the top goes and a.avi is left, numbered 1 again.
    ChooseMenuItem(menu, 1);
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(program.Cell(0, ColumnPath), inputs[0]);
    EXPECT_EQ(program.Cell(0, ColumnNumber), "          1");
    EXPECT_EQ(program.Close(), 0u);
}

// The folder browser: cancelling changes nothing; a chosen folder comes back
// with a backslash at its end.
TEST_F(MainWindow, ChangeTakesTheChosenFolder) {
    // Cancelling the folder browser must leave the default folder text as it was.
    StartProgram();
    program.Click(IDC_BUTTON_CHANGE);
    // The browser is found by a child's text, the prompt shown inside it, and not by its caption.
    HWND browser = program.WaitForWindowWithChildText("Select a temporary folder");
    ASSERT_NE(browser, nullptr);
    PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
    EXPECT_EQ(program.Text(program.Item(IDC_EDIT_FOLDER)), "C:\\output video\\");

    program.Click(IDC_BUTTON_CHANGE);
    browser = program.WaitForWindowWithChildText("Select a temporary folder");
    ASSERT_NE(browser, nullptr);
    HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    ASSERT_NE(tree, nullptr);
    // The top of the tree is the desktop, a folder of the file system.
    const LPARAM root = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    // Selecting the tree's root as the caret item makes it the folder that OK returns.
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, root);
    PostMessageA(browser, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
    const std::string folder = program.Text(program.Item(IDC_EDIT_FOLDER));
    EXPECT_NE(folder, "C:\\output video\\");
    EXPECT_EQ(folder.back(), '\\') << folder;
    // The returned folder ends in a backslash and exists as a directory.
    EXPECT_EQ(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_EQ(program.Close(), 0u);
    char saved[256] = "";
    GetPrivateProfileStringA("Destinate", "Temporary folder", "", saved, sizeof saved,
                             program.Folder().File("option.ini").c_str());
    // The chosen folder is written to option.ini at close.
    EXPECT_EQ(folder, saved);
}

TEST_F(MainWindow, ConvertRefusesAnEmptyListAndAnUnusableFolder) {
    // With no rows, Convert shows a box at once and starts nothing.
    StartProgram();
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_EQ(program.Answer("No file in the list", IDOK), "TarvelVideoConverter");

    program.Folder().SetScript(Probe("a.avi", 1));
    ASSERT_TRUE(program.AddFiles(MakeInputs(program.Folder().File("in\\"), {"a.avi"})));
    ASSERT_TRUE(WaitForRows(1));
    // The typed text cannot be made into a folder, so the check is made before any conversion
    // starts.
    SetFolderText("no folder here");
    // Quick Convert goes through the same folder check as Convert.
    program.Click(IDC_BUTTON_QUICK_CONVERT);
    EXPECT_EQ(program.Answer("Fail to create tmp folder no folder here", IDOK), "TarvelVideoConverter");
    // No conversion run was started, and the main window is enabled again.
    EXPECT_TRUE(Filter(program.Folder().Runs(), true).empty());
    EXPECT_TRUE(IsWindowEnabled(program.Main()));
    EXPECT_EQ(program.Close(), 0u);
}

// Adds one.avi, two.mov and three.mpg, probed at 10, 20 and 30 seconds, and then changes the
// script for the conversions that follow.
struct BatchFixture : MainWindow {
    // Three files; each conversion then reports ten positions quickly, and
    // `progressOfSecond` adds to what the second one reports.
    void AddThree(const std::string& progressOfSecond) {
        // The probe script is set before the program starts, so every probe reads it.
        program.Folder().SetScript(Probe("one.avi", 10) + Probe("two.mov", 20, 720, 400) + Probe("three.mpg", 30));
        StartProgram();
        inputs = MakeInputs(program.Folder().File("in\\"), {"one.avi", "two.mov", "three.mpg"});
        ASSERT_TRUE(program.AddFiles(inputs));
        ASSERT_TRUE(WaitForRows(3));
        // The conversion script is set only after all three rows show, so no probe reads it. Text
        // before any "[name]" section is shared by all files: a delay of 20, then progress reports
        // 1 to 10.
        std::string script = "delay 20\n";
        for (int x = 1; x <= 10; ++x) script += "report 6 " + std::to_string(x) + "\n";
        program.Folder().SetScript(script + progressOfSecond);
    }

    // The second file's twelve seconds of reports, for a test that acts while it converts.
    static std::string SlowSecondFile() {
        // 40 reports with a delay of 300 each come to 12 seconds, the time the comment above
        // states. The values i % 20 run 1 to 19, then 0, then again.
        std::string slow = "[two.mov]\ndelay 300\n";
        for (int i = 1; i <= 40; ++i) slow += "report 6 " + std::to_string(i % 20) + "\n";
        return slow;
    }

    // The three input paths, in list order.
    std::vector<std::string> inputs;
};

// The output folder is two levels that do not exist yet, so the program must make both.
TEST_F(BatchFixture, ConvertsEveryRowIntoANewTwoLevelFolder) {
    AddThree("");
    const std::string out = program.Folder().File("out\\deeper\\");
    SetFolderText(out);
    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);
    // TV mode 1 is PAL, the second entry of the list.
    program.SelectCombo(IDC_COMBO_TV_MODE, 1);
    const DWORD convertedAt = GetTickCount();
    program.Click(IDC_BUTTON_CONVERT);
    // The wait for the final box comes before OpenBoxTexts, so exactly one box, the final one, is
    // expected.
    ASSERT_NE(program.WaitForWindowWithText("Mission accomplished! Total Time:"), nullptr);
    const auto texts = program.OpenBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    ExpectTotalTime(texts.front(), convertedAt);
    // No declines the final box's offer to open the folder.
    const std::string caption = program.Answer("Mission accomplished! Total Time:", IDNO);
    EXPECT_EQ(caption, "TarvelVideoConverter");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));

    const auto converts = Filter(program.Folder().Runs(), true);
    ASSERT_EQ(converts.size(), 3u);
    SettingsRecord s;
    s.outputFormat = FormatDvd;
    s.tvMode = 1;
    // Each file's probed size, used to build the argument text the program should have given its
    // run.
    const int sizes[3][2] = {{640, 480}, {720, 400}, {640, 480}};
    const char* outputs[] = {"one.vob", "two.vob", "three.vob"};
    for (int i = 0; i < 3; ++i) {
        MediaInfo source;
        source.width = sizes[i][0];
        source.height = sizes[i][1];
        source.frameRate = 25.0;
        EncodeTargets t;
        // The expected text is built by the same ArgumentTextForRun the program uses, with the
        // working-file name and a window handle of 0. RunOf masks the random part of each real run
        // the same way, so the two can be compared.
        const std::string expected =
            ArgumentTextForRun(s, source, inputs[i], out + outputs[i] + WorkingSuffix(), ModeConvert, 0, t);
        // Each file's reports go to a window of its own, whose handle ends the text.
        const std::string head = expected.substr(0, expected.size() - 1);
        // The expected text without its last character, the 0 handle, must appear in the run; the
        // number that follows it must be a real handle above 0.
        const std::string run = RunOf(converts, inputs[i]);
        const size_t at = run.find(head);
        ASSERT_NE(at, std::string::npos) << run << "\n" << head;
        EXPECT_GT(std::atoll(run.c_str() + at + head.size()), 0) << run;
        // Each output ends with the .vob extension under its final name, the working-file suffix
        // gone.
        EXPECT_EQ(ReadWholeFile(out + outputs[i]), "fake output\n") << outputs[i];
    }
    EXPECT_EQ(program.Close(), 0u);
}

// Tests of what happens between one file and the next convert one file at
// a time, as on a one-core machine; TwoAtOnce below has two side by side.

// Cancel during the second file asks first: Yes stops there and removes the
// unfinished output; No goes on to the end.
struct CancelCase {
    // Shown as the test's name and in gtest's output.
    const char* name;
    // The button pressed in the stop question.
    int answer;
    // Whether that answer stops the batch at the second file.
    bool stops;
};

// Lets gtest print the parameter by its name instead of as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

struct CancelDuringTheSecondFile : BatchFixture, ::testing::WithParamInterface<CancelCase> {};

// With one file at a time, a second conversion run means the first file is done and the second is
// converting.
TEST_P(CancelDuringTheSecondFile, AsksAndFollowsTheAnswer) {
    const CancelCase& c = GetParam();
    FilesAtOnce(1);
    AddThree("[two.mov]\ndelay 200\nreport 6 1\nreport 6 2\nreport 6 3\nreport 6 4\nreport 6 5\nreport 6 6\n");
    const std::string out = program.Folder().File("out\\");
    SetFolderText(out);
    program.Click(IDC_BUTTON_CONVERT);
    ASSERT_TRUE(WaitUntil([&] { return Filter(program.Folder().Runs(), true).size() == 2; }));
    EXPECT_FALSE(IsWindowEnabled(program.Main()));
    // The progress window is found by its title, which is the program's own name.
    HWND progress = program.WaitForWindowWithText("Tarvel Video Converter");
    ASSERT_NE(progress, nullptr);
    PostMessageA(GetDlgItem(progress, IDC_BUTTON_CANCEL_PROCESSING), BM_CLICK, 0, 0);
    // The answer is given in the stop question; a non-empty result means the box was there and was
    // answered.
    EXPECT_FALSE(program.Answer("Do you really want to stop?", c.answer).empty());

    if (c.stops) {
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
        EXPECT_FALSE(IsWindowVisible(progress));
        // The first file, finished before the stop, is kept.
        EXPECT_EQ(ReadWholeFile(out + "one.avi"), "fake output\n");
        // The second file's output does not exist under its final name.
        EXPECT_EQ(GetFileAttributesA((out + "two.avi").c_str()), INVALID_FILE_ATTRIBUTES);
        ASSERT_TRUE(program.CatchUp());
        // The third file is never started after a stop.
        EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 2u);
        EXPECT_TRUE(program.OpenBoxTexts().empty());
        const auto replies = program.Folder().Replies();
        // The encoder's replies hold "stopped", so the program answered the running encoder with a
        // stop.
        EXPECT_NE(std::find(replies.begin(), replies.end(), "stopped"), replies.end());
    } else {
        // Answering No lets the batch run to the end; the longer wait allows for all three files.
        EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 60000).empty());
        for (const char* name : {"one.avi", "two.avi", "three.avi"})
            EXPECT_EQ(ReadWholeFile(out + name), "fake output\n") << name;
    }
    EXPECT_EQ(program.Close(), 0u);
}

// The name generator gives test names ending in "/Yes" and "/No".
INSTANTIATE_TEST_SUITE_P(Answers, CancelDuringTheSecondFile,
                         ::testing::Values(CancelCase{"Yes", IDYES, true}, CancelCase{"No", IDNO, false}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// Cancel pressed after a file's last report, while its encoder finishes:
// the question comes when the file is whole, and Yes keeps and names it.
TEST_F(BatchFixture, CancelAtAFilesEndKeepsTheFinishedFile) {
    // After its last report, two.mov's encoder waits 1500 before it ends, so the Cancel lands
    // while that file is being finished.
    FilesAtOnce(1);
    AddThree("[two.mov]\nwait 1500\n");
    const std::string out = program.Folder().File("out\\");
    SetFolderText(out);
    program.Click(IDC_BUTTON_CONVERT);
    // The fake encoder writes "waiting" to its replies when it reaches the wait, so Cancel is
    // pressed only after the second file's last report.
    const auto waiting = [&] {
        const auto lines = program.Folder().Replies();
        return std::find(lines.begin(), lines.end(), "waiting") != lines.end();
    };
    ASSERT_TRUE(WaitUntil(waiting));
    HWND progress = program.WaitForWindowWithText("Tarvel Video Converter");
    ASSERT_NE(progress, nullptr);
    PostMessageA(GetDlgItem(progress, IDC_BUTTON_CANCEL_PROCESSING), BM_CLICK, 0, 0);
    EXPECT_FALSE(program.Answer("Do you really want to stop?", IDYES).empty());
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    EXPECT_EQ(ReadWholeFile(out + "one.avi"), "fake output\n");
    // The question comes only once the second file is whole, and Yes keeps it under its final
    // name.
    EXPECT_EQ(ReadWholeFile(out + "two.avi"), "fake output\n") << "whole before the stop";
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 2u) << "the stop comes before the next file";
    EXPECT_EQ(GetFileAttributesA((out + "three.avi").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(program.Close(), 0u);
}

// The bridge's own causes, told once in words: a missing engine and a
// folder that cannot be written end the batch; a source read in part keeps
// its part under a name that says so, and the batch goes on.
struct CauseCase {
    // The case's name, which also chooses the message the test expects.
    const char* name;
    // The script section for two.mov, in which the encoder exits with the cause's code.
    std::string scriptOfSecond;
    // Whether the cause ends the batch (engine, folder) or lets it go on (partial).
    bool endsBatch;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

struct TheTrueCause : BatchFixture, ::testing::WithParamInterface<CauseCase> {};

// A cause is told in one box, in words. Missing engine and unwritable folder end the batch at the
// second file, while a part-read source is kept as a partial file and the batch goes on.
TEST_P(TheTrueCause, IsToldOnce) {
    const CauseCase& c = GetParam();
    FilesAtOnce(1);
    AddThree(c.scriptOfSecond);
    const std::string out = program.Folder().File("out\\");
    SetFolderText(out);
    const DWORD convertedAt = GetTickCount();
    program.Click(IDC_BUTTON_CONVERT);
    // File("") is the program folder with a trailing backslash; the engine message names it
    // without that backslash.
    const std::string folder = program.Folder().File("");
    const std::string expected =
        std::string(c.name) == "engine"
            ? "The conversion engine is missing or cannot start: ffmpeg.exe and ffprobe.exe must be in " +
                  folder.substr(0, folder.size() - 1) + "."
        : std::string(c.name) == "folder"
            ? "The output folder " + out + " cannot be written to: it was removed, is read-only or is full. "
                                           "The conversion stopped."
            : "Converted 2 of 3 files. Total Time:";
    HWND box = program.WaitForWindowWithText(expected);
    ASSERT_NE(box, nullptr) << expected;
    const auto texts = program.OpenBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    if (!c.endsBatch) {
        // Only the summary of a batch that went on carries a total time and a line for the
        // part-read file.
        ExpectTotalTime(texts.front(), convertedAt);
        EXPECT_NE(texts.front().find(inputs[1] + ": only 00:00:10 of 00:00:20 could be read; the part made is kept"),
                  std::string::npos)
            << texts.front();
    }
    // OK closes an ending box; No declines the summary's offer to open the folder.
    EXPECT_FALSE(program.Answer(expected, c.endsBatch ? IDOK : IDNO).empty());
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    ASSERT_TRUE(program.CatchUp());
    // After the box is answered and the program has caught up, no second box about the same cause
    // opens.
    EXPECT_TRUE(program.OpenBoxTexts().empty()) << "told once";

    EXPECT_EQ(ReadWholeFile(out + "one.avi"), "fake output\n");
    EXPECT_EQ(GetFileAttributesA((out + "two.avi").c_str()), INVALID_FILE_ATTRIBUTES);
    // No working file of the second output is left behind, whatever the cause.
    EXPECT_FALSE(AnyFileLike(out + "two.avi" + WorkingSuffix()));
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), c.endsBatch ? 2u : 3u);
    if (c.endsBatch) {
        EXPECT_EQ(GetFileAttributesA((out + "three.avi").c_str()), INVALID_FILE_ATTRIBUTES);
    } else {
        // The part made is kept under the name with "_partial" added before the extension, not
        // under the final name.
        EXPECT_EQ(ReadWholeFile(out + "two_partial.avi"), "fake output\n");
        EXPECT_EQ(ReadWholeFile(out + "three.avi"), "fake output\n");
    }
    EXPECT_EQ(program.Close(), 0u);
}

// ExitLine makes the script line that has the fake encoder exit with the code of the given cause.
INSTANTIATE_TEST_SUITE_P(Causes, TheTrueCause,
                         ::testing::Values(CauseCase{"engine", "[two.mov]\n" + ExitLine(ExitEngineMissing), true},
                                           CauseCase{"folder", "[two.mov]\n" + ExitLine(ExitCannotWrite), true},
                                           CauseCase{"partial", "[two.mov]\n" + ExitLine(ExitPartial), false}),
                         [](const ::testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.name); });

// Each row shows what became of it; a second Convert converts only what is
// not done, and what changed choices make old; the last message names the
// folder the files went to.
TEST_F(BatchFixture, RowStatesLeadTheNextConvert) {
    // The second input is deleted before the first Convert and written back later with the same
    // content, so TearDown still finds it as made.
    AddThree("");
    const std::string out = program.Folder().File("out\\");
    SetFolderText(out);
    ASSERT_TRUE(DeleteFileA(inputs[1].c_str()));
    // Clicks Convert, waits up to 60 s for a box holding `message`, keeps its text, answers No and
    // waits for the main window. It returns an empty string if no box was open.
    const auto convert = [&](const std::string& message) {
        program.Click(IDC_BUTTON_CONVERT);
        HWND box = program.WaitForWindowWithText(message, 60000);
        EXPECT_NE(box, nullptr) << message;
        const auto texts = program.OpenBoxTexts();
        EXPECT_FALSE(program.Answer(message, IDNO).empty());
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
        return texts.empty() ? std::string() : texts.front();
    };
    const auto statuses = [&] {
        return std::vector<std::string>{program.Cell(0, ColumnStatus), program.Cell(1, ColumnStatus),
                                        program.Cell(2, ColumnStatus)};
    };
    const std::string first = convert("Converted 2 of 3 files.");
    // The final message names the output folder and asks whether to open it.
    EXPECT_NE(first.find("\n\nThe files are in " + out + "\nOpen this folder?"), std::string::npos) << first;
    // Each row's status column shows its result; a missing source fails with that reason.
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Done", "Failed: the file no longer exists", "Done"}));

    WriteWholeFile(inputs[1], m_sources[inputs[1]]);
    convert("Mission accomplished! Total Time:");
    // Only the failed row is run again: two runs from the first Convert and one more.
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 3u) << "only the failed row again";
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Done", "Done", "Done"}));
    EXPECT_EQ(ReadWholeFile(out + "two.avi"), "fake output\n");

    program.Click(IDC_BUTTON_CONVERT);
    // With every row done, Convert asks first, and No starts nothing, so the run count stays at 3.
    EXPECT_FALSE(program.Answer("Every file in the list is converted already. Convert them all again?", IDNO).empty());
    ASSERT_TRUE(program.CatchUp());
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 3u);

    program.SelectCombo(IDC_COMBO_FORMAT, FormatMpeg1);
    convert("Mission accomplished! Total Time:");
    // Another format makes every row's output old, so all three run again: 3 + 3 = 6.
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 6u) << "another format makes every row again";
    for (const char* name : {"one.mpeg", "two.mpeg", "three.mpeg"})
        EXPECT_EQ(ReadWholeFile(out + name), "fake output\n") << name;
    // None of the clashing-name forms (such as "_avi" added) appears, so no output was made twice
    // or under another name.
    for (const char* name : {"one_avi.avi", "one_mov.avi", "one_mpeg.mpeg"})
        EXPECT_EQ(GetFileAttributesA((out + name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_EQ(program.Close(), 0u);
}

// The progress window's minimise box takes the program down to the taskbar,
// and the progress window comes back with it.
TEST_F(BatchFixture, MinimisedDuringABatchAndBack) {
    // 20 reports with a delay of 300 keep the second file converting for about 6 seconds, long
    // enough to minimise and restore.
    std::string slow = "[two.mov]\ndelay 300\n";
    for (int i = 1; i <= 20; ++i) slow += "report 6 " + std::to_string(i) + "\n";
    AddThree(slow);
    SetFolderText(program.Folder().File("out\\"));
    program.Click(IDC_BUTTON_CONVERT);
    // Two conversion runs mean the second file is converting, and the progress window is showing.
    ASSERT_TRUE(WaitUntil([&] { return Filter(program.Folder().Runs(), true).size() == 2; }));
    HWND progress = program.WaitForWindowWithText("Tarvel Video Converter");
    ASSERT_NE(progress, nullptr);
    PostMessageA(progress, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Minimising from the progress window minimises the main window and hides the progress window.
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(program.Main()) && !IsWindowVisible(progress); }));
    // As the taskbar button does.
    ShowWindow(program.Main(), SW_RESTORE);
    // The progress window shows again only after the main window is restored.
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(program.Main()); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(progress) != 0; }));
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 60000).empty());
    EXPECT_EQ(program.Close(), 0u);
}

// Windows asks before its session ends: outside a batch the settings are
// saved and the answer is yes; during one the shutdown is held, and when the
// session ends anyway the encoder goes and nothing half-made stays.
TEST_F(BatchFixture, AShutdownIsHeldDuringABatchAndLeavesNoHalfFile) {
    // One file at a time and a slow second file, so the end of the session comes while two.avi is
    // being written.
    FilesAtOnce(1);
    AddThree(SlowSecondFile());
    const std::string options = program.Folder().File("option.ini");
    // option.ini is deleted first, so finding it again proves that WM_QUERYENDSESSION saved the
    // settings.
    DeleteFileA(options.c_str());
    DWORD_PTR answer = 0;
    // A non-zero answer to WM_QUERYENDSESSION lets the session end. kHang bounds the wait, and
    // SMTO_ABORTIFHUNG gives up on a program that is not answering.
    ASSERT_NE(SendMessageTimeoutA(program.Main(), WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, kHang, &answer), 0);
    EXPECT_EQ(answer, 1u) << "nothing to hold";
    EXPECT_NE(ReadWholeFile(options).find("[Destinate]"), std::string::npos) << "saved at once";

    const std::string out = program.Folder().File("out\\");
    SetFolderText(out);
    program.Click(IDC_BUTTON_CONVERT);
    const std::string working = out + "two.avi" + WorkingSuffix();
    ASSERT_TRUE(WaitUntil([&] { return AnyFileLike(working); }));
    // The answer is set to 1 first, so a 0 proves the program itself wrote "no".
    answer = 1;
    ASSERT_NE(SendMessageTimeoutA(program.Main(), WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, kHang, &answer), 0);
    EXPECT_EQ(answer, 0u) << "held while converting";
    // Deleted again, so its presence after WM_ENDSESSION shows it was saved at the end too.
    DeleteFileA(options.c_str());
    // WM_ENDSESSION with TRUE says the session does end; by the time the call returns, the working
    // file must be gone.
    ASSERT_NE(SendMessageTimeoutA(program.Main(), WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, kHang, &answer), 0);
    EXPECT_FALSE(AnyFileLike(working));
    // working.txt in the program folder is left empty, so no file is left marked as in progress.
    EXPECT_EQ(ReadWholeFile(program.Folder().File("working.txt")), "") << "nothing is left in progress";
    EXPECT_EQ(GetFileAttributesA((out + "two.avi").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadWholeFile(out + "one.avi"), "fake output\n") << "a finished file stays";
    EXPECT_NE(ReadWholeFile(options).find("[Destinate]"), std::string::npos) << "saved before the end";
    for (const std::string& input : inputs) EXPECT_NE(GetFileAttributesA(input.c_str()), INVALID_FILE_ATTRIBUTES);

    // Windows ends the process once its session has ended; the next start
    // brings the list back as it was left.
    ASSERT_TRUE(program.Kill(0));
    // The restart restores the list: one done, the second interrupted, the third never started.
    ASSERT_TRUE(program.Start());
    EXPECT_FALSE(program.Answer("The list of last time is back: 2 files are not done", IDOK).empty());
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_EQ(program.Cell(0, ColumnStatus), "Done");
    EXPECT_EQ(program.Cell(1, ColumnStatus), "Interrupted");
    EXPECT_EQ(program.Cell(2, ColumnStatus), "");
    EXPECT_EQ(program.Close(), 0u);
}

// A converter killed mid-file leaves no file under a final name, only its
// working file, which the next batch of the program started again clears;
// files of the user's named like working files, one of them a listed
// source, stay as they are.
TEST_F(BatchFixture, AKilledConvertersWorkingFileIsClearedAndNothingOfTheUsers) {
    // One file at a time, so two.avi is the file in progress when the program is killed.
    FilesAtOnce(1);
    AddThree(SlowSecondFile());
    const std::string out = program.Folder().File("out\\");
    CreateDirectoryA(out.c_str(), nullptr);
    // These names end in .part like working files but lack the ".tarvel-<pid>-" marker; the last
    // one is added to the list later as a source.
    const std::string listedLookAlike = out + "rec.avi.4242.part";
    for (const std::string& path : {out + "Lecture.1.part", out + "notes.2024.part", listedLookAlike})
        WriteWholeFile(path, "the user's " + path);
    // A snapshot of the user's files taken before any conversion, to compare at the end.
    const std::map<std::string, std::string> users = FilesIn(out);
    SetFolderText(out);
    program.Click(IDC_BUTTON_CONVERT);
    const std::string working = out + "two.avi" + WorkingSuffix();
    ASSERT_TRUE(WaitUntil([&] { return AnyFileLike(working); }));
    // Killing the program ends its conversion mid-file with no chance to clean up.
    ASSERT_TRUE(program.Kill());
    EXPECT_EQ(GetFileAttributesA((out + "two.avi").c_str()), INVALID_FILE_ATTRIBUTES) << "no half file under a final name";
    EXPECT_EQ(ReadWholeFile(out + "one.avi"), "fake output\n");
    // Only the killed run's working file stays.
    EXPECT_TRUE(AnyFileLike(working));

    // The look-alike is probed at 10 seconds when it is added after the restart.
    program.Folder().SetScript(Probe("rec.avi.4242.part", 10));
    ASSERT_TRUE(program.Start());
    // The list comes back as it was left, and Convert goes on with what is not done.
    EXPECT_FALSE(program.Answer("The list of last time is back: 2 files are not done; Convert goes on with them.",
                                IDOK).empty());
    // The three rows come back with their states; the look-alike is then added as a fourth row.
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_EQ(program.Cell(0, ColumnStatus), "Done");
    EXPECT_EQ(program.Cell(1, ColumnStatus), "Interrupted");
    EXPECT_EQ(program.Cell(2, ColumnStatus), "");
    ASSERT_TRUE(program.AddFiles({listedLookAlike}));
    ASSERT_TRUE(WaitForRows(4));
    // One progress report for every file in the next batch.
    program.Folder().SetScript("report 6 1\n");
    SetFolderText(out);
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished!", IDNO, 60000).empty());
    // The new batch removes the killed run's working file, which still bears the old process id.
    EXPECT_FALSE(AnyFileLike(working)) << "the killed run's working file went";
    // The output name replaces only the last extension: rec.avi.4242.part becomes
    // rec.avi.4242.avi.
    EXPECT_EQ(ReadWholeFile(out + "rec.avi.4242.avi"), "fake output\n");
    for (const char* made : {"two.avi", "three.avi"}) EXPECT_EQ(ReadWholeFile(out + made), "fake output\n") << made;
    // The row that was done is skipped, so one.avi is not made again under a clashing name.
    EXPECT_EQ(GetFileAttributesA((out + "one_avi.avi").c_str()), INVALID_FILE_ATTRIBUTES) << "the done file not made twice";
    // Every file of the user's, the listed look-alike among them, is byte for byte as before.
    for (const auto& [path, content] : users) EXPECT_EQ(ReadWholeFile(path), content) << path;
    EXPECT_EQ(program.Close(), 0u);
}

// Two converters on one list and one output folder at once: every output
// whole under a name of its own, nothing replaced, no working file left.
TEST_F(BatchFixture, TwoConvertersOnOneFolderKeepEveryOutputWhole) {
    // Both programs list the same three inputs and write into one folder at the same time.
    AddThree("");
    ProgramDriver second;
    // The second driver has a program folder of its own, with its own script, runs and settings.
    ASSERT_TRUE(second.Folder().Ready());
    second.Folder().SetScript(Probe("one.avi", 10) + Probe("two.mov", 20, 720, 400) + Probe("three.mpg", 30));
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.AddFiles(inputs));
    ASSERT_TRUE(WaitUntil([&] { return second.RowCount() == 3; }));
    // A delay of 40 before each report, so the two batches overlap in time.
    std::string slow = "delay 40\n";
    for (int x = 1; x <= 10; ++x) slow += "report 6 " + std::to_string(x) + "\n";
    program.Folder().SetScript(slow);
    second.Folder().SetScript(slow);
    const std::string out = program.Folder().File("shared out\\");
    for (ProgramDriver* p : {&program, &second})
        SendMessageA(p->Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    second.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished!", IDNO, 60000).empty());
    EXPECT_FALSE(second.Answer("Mission accomplished!", IDNO, 60000).empty());

    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((out + "*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        names.push_back(found.cFileName);
        EXPECT_EQ(ReadWholeFile(out + found.cFileName), "fake output\n") << found.cFileName;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    // Each converter made three outputs; six distinct names means no output replaced another.
    EXPECT_EQ(names.size(), 6u) << "three outputs from each converter";
    // No name holds ".part", so no working file is left.
    for (const std::string& name : names) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    EXPECT_EQ(second.Close(), 0u);
}

// What follows a batch, as the progress window's "When done" list asks:
// Windows is asked to sleep or shut down (the requests written to a file
// here, in place of Windows) after a minute the user can cut short or
// cancel, and the choice is kept for the next time.
struct WhenDoneCase {
    // Shown as the test's name.
    const char* name;
    // The index chosen in the "When done" list.
    int32_t choice;
    int button;            // pressed in the countdown window
    const char* countdown; // its line at first
    const char* requests;  // what Windows was asked
};

void PrintTo(const WhenDoneCase& c, std::ostream* os) { *os << c.name; }

// Every program started by these tests writes its power requests to a file in its folder, which
// the test reads.
struct WhenDoneFollows : BatchFixture, ::testing::WithParamInterface<WhenDoneCase> {
    // The variable is set before any program starts, as the program reads it when it starts;
    // TearDown removes it.
    void SetUp() override {
        BatchFixture::SetUp();
        requests = program.Folder().File("power requests.txt");
        SetEnvironmentVariableA("TARVEL_POWER_REQUESTS", requests.c_str());
    }
    // The progress window, once it shows during the batch.
    HWND Progress() { return program.WaitForWindowWithChildText("When &done:"); }
    // The choice kept at close; -1 if option.ini holds none.
    int KeptChoice() {
        return static_cast<int>(
            GetPrivateProfileIntA("Destinate", "When done", -1, program.Folder().File("option.ini").c_str()));
    }
    // The path of the file that takes the power requests.
    std::string requests;
};

// The choice is made while the slow second file converts; the batch then ends in a countdown
// window and not in a message box.
TEST_P(WhenDoneFollows, TheCountdownAsksWindowsOrNot) {
    const WhenDoneCase& c = GetParam();
    FilesAtOnce(1);
    AddThree(SlowSecondFile());
    SetFolderText(program.Folder().File("out\\"));
    program.Click(IDC_BUTTON_CONVERT);
    HWND progress = Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(ProgramDriver::ComboItems(GetDlgItem(progress, IDC_COMBO_WHEN_DONE)),
              Labels({"Do nothing", "Close the program", "Sleep", "Shut down"}));
    // The list starts at "Do nothing", the kept default.
    EXPECT_EQ(ProgramDriver::ComboSelection(GetDlgItem(progress, IDC_COMBO_WHEN_DONE)), WhenDoneNothing);
    ProgramDriver::SelectCombo(progress, IDC_COMBO_WHEN_DONE, c.choice);

    // No box waits for an answer: the countdown shows the last message.
    HWND countdown = program.WaitForWindowWithChildText(c.countdown, 60000);
    ASSERT_NE(countdown, nullptr);
    // The countdown window repeats the final message, which begins with "Mission accomplished!".
    EXPECT_EQ(program.Text(GetDlgItem(countdown, IDC_STATIC_LAST_MESSAGE)).rfind("Mission accomplished!", 0), 0u);
    EXPECT_TRUE(program.OpenBoxTexts().empty());
    EXPECT_FALSE(IsWindowVisible(progress));
    // No request file exists yet: the request waits for the minute or for OK.
    EXPECT_EQ(GetFileAttributesA(requests.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing before the minute is up";
    // OK cuts the minute short and sends the request now; Cancel ends the countdown with no
    // request.
    PostMessageA(GetDlgItem(countdown, c.button), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(countdown); }));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    ASSERT_TRUE(program.CatchUp());
    EXPECT_EQ(ReadWholeFile(requests), c.requests);
    // The last row is done whatever the countdown's outcome.
    EXPECT_EQ(program.Cell(2, ColumnStatus), "Done");
    ASSERT_EQ(program.Close(), 0u);
    // The choice from the progress window is kept in option.ini for the next batch.
    EXPECT_EQ(KeptChoice(), c.choice);
}

// No name generator here, so gtest numbers the cases 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Choices, WhenDoneFollows,
    ::testing::Values(WhenDoneCase{"sleep now", WhenDoneSleep, IDOK, "The computer goes to sleep in", "sleep\n"},
                      WhenDoneCase{"shut down now", WhenDoneShutDown, IDOK, "The computer shuts down in", "shut down\n"},
                      WhenDoneCase{"shut down cancelled", WhenDoneShutDown, IDCANCEL, "The computer shuts down in", ""}));

// "Close the program" ends the program after the batch, with no countdown and no power request.
TEST_F(WhenDoneFollows, CloseTheProgramClosesItAsTheCloseBoxDoes) {
    AddThree(SlowSecondFile());
    SetFolderText(program.Folder().File("out\\"));
    program.Click(IDC_BUTTON_CONVERT);
    HWND progress = Progress();
    ASSERT_NE(progress, nullptr);
    ProgramDriver::SelectCombo(progress, IDC_COMBO_WHEN_DONE, WhenDoneClose);
    // The program exits without the test closing it, within 60 s.
    ASSERT_TRUE(WaitUntil([&] { return !program.Running(); }, 60000)) << "the program closes by itself";
    EXPECT_EQ(ReadWholeFile(requests), "");
    EXPECT_EQ(KeptChoice(), WhenDoneClose);

    // Close returns the exit code of the program that has already ended.
    EXPECT_EQ(program.Close(), 0u) << "its exit code";

    // Every file was done: the next start has an empty list and says nothing.
    StartProgram();
    // Every row was done, so the restart restores no list and shows no box.
    ASSERT_TRUE(program.CatchUp());
    EXPECT_TRUE(program.OpenBoxTexts().empty());
    EXPECT_EQ(program.RowCount(), 0);
    ASSERT_EQ(program.Close(), 0u);
}

// Two converters started from one folder: the one done first waits while
// the other converts, and counts its minute only after.
TEST_F(WhenDoneFollows, SleepWaitsForAnotherConverterConverting) {
    // go.txt, created later, lets slow.avi's encoder go on.
    const std::string go = program.Folder().File("go.txt");
    program.Folder().SetScript(Probe("quick.avi", 1) + Probe("slow.avi", 1));
    // 2 is "Sleep", the third entry of the When-done list, kept for both programs, since they
    // share one program folder.
    WritePrivateProfileStringA("Destinate", "When done", "2", program.Folder().File("option.ini").c_str());
    StartProgram();
    const auto sources = MakeInputs(program.Folder().File("in\\"), {"quick.avi", "slow.avi"});
    ASSERT_TRUE(program.AddFiles({sources[0]}));
    ProgramDriver second;
    // The second program uses this program's folder, so the two share the script, the run record,
    // option.ini and the request file.
    second.UseProgramFolderOf(program);
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.AddFiles({sources[1]}));
    ASSERT_TRUE(WaitForRows(1));
    ASSERT_TRUE(WaitUntil([&] { return second.RowCount() == 1; }));
    // slow.avi's encoder holds until go.txt exists; every other file reports once.
    program.Folder().SetScript("[slow.avi]\nhold go.txt\nreport 6 1\n[*]\nreport 6 1\n");
    const std::string out = program.Folder().File("out\\");
    for (ProgramDriver* p : {&program, &second})
        SendMessageA(p->Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    second.Click(IDC_BUTTON_CONVERT);
    // The second program starts first, and its slow.avi run is recorded before the first program's
    // batch begins.
    ASSERT_TRUE(WaitUntil([&] { return Filter(program.Folder().Runs(), true).size() == 1; }));
    program.Click(IDC_BUTTON_CONVERT);

    HWND countdown = program.WaitForWindowWithChildText("Another converter is still converting", 60000);
    ASSERT_NE(countdown, nullptr);
    // While the other converter converts, OK is disabled, so the computer cannot be put to sleep
    // from here.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(countdown, IDOK))) << "no sleeping now either";
    WriteWholeFile(go, "go");
    // Once slow.avi is released and done, this countdown begins its own minute, and OK is enabled
    // again.
    ASSERT_NE(program.WaitForWindowWithChildText("The computer goes to sleep in", 60000), nullptr);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(countdown, IDOK)));
    EXPECT_EQ(GetFileAttributesA(requests.c_str()), INVALID_FILE_ATTRIBUTES);
    // The other converter's own minute, cancelled by its user.
    HWND other = second.WaitForWindowWithChildText("The computer goes to sleep in", 60000);
    // The second program ends its batch in a countdown of its own, which its user cancels.
    ASSERT_NE(other, nullptr);
    PostMessageA(GetDlgItem(other, IDCANCEL), BM_CLICK, 0, 0);
    PostMessageA(GetDlgItem(countdown, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(requests) == "sleep\n"; }));
    ASSERT_TRUE(second.CatchUp());
    EXPECT_EQ(second.Close(), 0u);
    EXPECT_EQ(program.Close(), 0u);
    // Exactly one "sleep" line is in the shared file, the one from the program whose countdown was
    // not cancelled.
    EXPECT_EQ(ReadWholeFile(requests), "sleep\n") << "one request, from the converter not cancelled";
}

// A second converter started from the folder of a running one starts with
// a list of its own, not the first one's; after both were killed, each
// list comes back, one to each start.
TEST_F(MainWindow, TwoConvertersFromOneFolderKeepTheirOwnLists) {
    // One probe script in the shared folder serves both programs.
    program.Folder().SetScript(Probe("first.avi", 1) + Probe("second.avi", 2));
    const auto sources = MakeInputs(program.Folder().File("in\\"), {"first.avi", "second.avi"});
    StartProgram();
    ASSERT_TRUE(program.AddFiles({sources[0]}));
    ASSERT_TRUE(WaitForRows(1));
    ProgramDriver second;
    second.UseProgramFolderOf(program);
    ASSERT_TRUE(second.Start());
    // The second program has caught up, so any box about a restored list would be open by now.
    ASSERT_TRUE(second.CatchUp());
    EXPECT_TRUE(second.OpenBoxTexts().empty()) << "nothing of the first one's list comes back";
    EXPECT_EQ(second.RowCount(), 0);
    ASSERT_TRUE(second.AddFiles({sources[1]}));
    ASSERT_TRUE(WaitUntil([&] { return second.RowCount() == 1; }));
    // Killing both leaves two lists to restore, one for each program.
    ASSERT_TRUE(program.Kill());
    ASSERT_TRUE(second.Kill());

    std::vector<std::string> cameBack;
    for (ProgramDriver* p : {&program, &second}) {
        ASSERT_TRUE(p->Start());
        EXPECT_FALSE(p->Answer("The list of last time is back: 1 file", IDOK).empty());
        ASSERT_EQ(p->RowCount(), 1);
        cameBack.push_back(p->Cell(0, ColumnPath));
    }
    // Which start gets which list is not fixed, so the paths are sorted; sources is already in
    // name order.
    std::sort(cameBack.begin(), cameBack.end());
    EXPECT_EQ(cameBack, sources);
    EXPECT_EQ(second.Close(), 0u);
    EXPECT_EQ(program.Close(), 0u);
}

// Two files side by side, as on every machine of two cores or more: the
// title names both, one stop question stops both, a cause of every file
// stops the one beside it, and a shutdown leaves neither half-made.
struct TwoAtOnce : BatchFixture {
    // Every file reports slowly for twelve seconds; `second` replaces what
    // the second one does.
    void AddThreeSlow(const std::string& second = std::string()) {
        // Two files at a time for the program that AddThree starts.
        FilesAtOnce(2);
        // The "[*]" section applies to every file: 40 reports with a delay of 300, about 12
        // seconds. A non-empty `second` adds a two.mov section after it.
        std::string slow = "[*]\ndelay 300\n";
        for (int i = 1; i <= 40; ++i) slow += "report 6 " + std::to_string(i % 10) + "\n";
        AddThree(slow + (second.empty() ? std::string() : "[two.mov]\n" + second));
        out = program.Folder().File("out\\");
        SetFolderText(out);
        program.Click(IDC_BUTTON_CONVERT);
    }
    // AnyFileLike is used, so a name holding ?s (as WorkingSuffix() has) matches the working
    // file's random part.
    bool Exists(const std::string& name) const { return AnyFileLike(out + name); }
    // The three rows' status column, in list order.
    std::vector<std::string> Statuses() {
        return {program.Cell(0, ColumnStatus), program.Cell(1, ColumnStatus), program.Cell(2, ColumnStatus)};
    }
    // The output folder the helper sets and converts into.
    std::string out;
};

// The progress title names both files converting and the batch's size.
TEST_F(TwoAtOnce, OneStopQuestionStopsBoth) {
    AddThreeSlow();
    HWND progress = program.WaitForWindowWithText("1 and 2 of 3: one.avi, two.mov - Tarvel Video Converter");
    ASSERT_NE(progress, nullptr);
    // Cancel is pressed only after both working files exist, so both encoders are mid-file.
    ASSERT_TRUE(WaitUntil([&] { return Exists("one.avi" + WorkingSuffix()) && Exists("two.avi" + WorkingSuffix()); }));
    PostMessageA(GetDlgItem(progress, IDC_BUTTON_CANCEL_PROCESSING), BM_CLICK, 0, 0);
    EXPECT_FALSE(program.Answer("Do you really want to stop?", IDYES).empty());
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    ASSERT_TRUE(program.CatchUp());
    EXPECT_TRUE(program.OpenBoxTexts().empty()) << "asked once, and a stop says nothing more";
    // The third row, never started, keeps an empty status.
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Stopped", "Stopped", ""}));
    const auto replies = program.Folder().Replies();
    // Each of the two encoders was answered with a stop, so "stopped" appears twice.
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "stopped"), 2);
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 2u) << "the third file is not started";
    for (const char* name : {"one.avi", "two.avi", "three.avi"}) {
        EXPECT_FALSE(Exists(name)) << name;
        EXPECT_FALSE(Exists(name + WorkingSuffix())) << name;
    }
    EXPECT_EQ(program.Close(), 0u);
}

// Only two.mov's encoder exits with the missing-engine cause; one.avi, beside it, is stopped
// because of it.
TEST_F(TwoAtOnce, AMissingEngineStopsTheFileBesideIt) {
    AddThreeSlow(ExitLine(ExitEngineMissing));
    const std::string folder = program.Folder().File("");
    const std::string told = "The conversion engine is missing or cannot start: ffmpeg.exe and ffprobe.exe must be in " +
                             folder.substr(0, folder.size() - 1) + ".";
    EXPECT_FALSE(program.Answer(told, IDOK, 60000).empty());
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    ASSERT_TRUE(program.CatchUp());
    EXPECT_TRUE(program.OpenBoxTexts().empty()) << "told once";
    // The stopped first file keeps an empty status and waits for the next Convert; only the file
    // with the cause is marked failed.
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", "Failed: the conversion engine is missing", ""}));
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 2u);
    for (const char* name : {"one.avi", "two.avi"}) {
        EXPECT_FALSE(Exists(name)) << name;
        EXPECT_FALSE(Exists(name + WorkingSuffix())) << name;
    }
    EXPECT_EQ(program.Close(), 0u);
}

// The output folder removed while two files convert: both rows tell the
// folder, each file stopped mid-way, and the folder is not made again.
TEST_F(TwoAtOnce, AFolderRemovedMidFileFailsBothForItAtOnce) {
    // Both working files must exist before the folder is emptied and removed.
    AddThreeSlow();
    ASSERT_TRUE(WaitUntil([&] { return Exists("one.avi" + WorkingSuffix()) && Exists("two.avi" + WorkingSuffix()); }));
    for (const auto& [path, content] : FilesIn(out)) ASSERT_TRUE(DeleteFileA(path.c_str())) << path;
    ASSERT_TRUE(RemoveDirectoryA(out.c_str())) << "the converter holds nothing in it, nor is it its current folder";
    const std::string told = "The output folder " + out +
                             " cannot be written to: it was removed, is read-only or is full. The conversion stopped.";
    EXPECT_FALSE(program.Answer(told, IDOK).empty());
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    // Each file would have reported for seconds more; both were answered "stop" on the way.
    const auto replies = program.Folder().Replies();
    // Each file would have reported for seconds more; the program answered both with a stop.
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "stopped"), 2);
    const std::string failed = "Failed: the output folder cannot be written to";
    EXPECT_EQ(Statuses(), (std::vector<std::string>{failed, failed, ""}));
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 2u);
    // The program does not make the removed folder again.
    EXPECT_EQ(GetFileAttributesA(out.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(program.Close(), 0u);
}

// Two encoders are running when the session ends; afterwards neither file is left, final or
// half-made.
TEST_F(TwoAtOnce, AShutdownLeavesNeitherHalfMade) {
    AddThreeSlow();
    ASSERT_TRUE(WaitUntil([&] { return Exists("one.avi" + WorkingSuffix()) && Exists("two.avi" + WorkingSuffix()); }));
    DWORD_PTR answer = 1;
    ASSERT_NE(SendMessageTimeoutA(program.Main(), WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, kHang, &answer), 0);
    EXPECT_EQ(answer, 0u) << "held while converting";
    ASSERT_NE(SendMessageTimeoutA(program.Main(), WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, kHang, &answer), 0);
    for (const char* name : {"one.avi", "two.avi"}) {
        EXPECT_FALSE(Exists(name)) << name;
        EXPECT_FALSE(Exists(name + WorkingSuffix())) << name;
    }
    for (const std::string& input : inputs) EXPECT_NE(GetFileAttributesA(input.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Converting into the inputs' own folder must never touch an input, even
// one named like another input's output.
TEST_F(MainWindow, ConvertingIntoTheInputFolderKeepsEveryInput) {
    // The second input is named as the first one's output would be named if its first name were
    // taken.
    program.Folder().SetScript(Probe("clip.avi", 1) + Probe("clip_avi.avi", 2));
    StartProgram();
    const std::string folder = program.Folder().File("in\\");
    const auto inputs = MakeInputs(folder, {"clip.avi", "clip_avi.avi"});
    ASSERT_TRUE(program.AddFiles(inputs));
    ASSERT_TRUE(WaitForRows(2));
    // Outputs go into the inputs' own folder.
    SetFolderText(folder);
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished!", IDNO, 60000).empty());
    EXPECT_EQ(ReadWholeFile(inputs[0]), "input clip.avi");
    EXPECT_EQ(ReadWholeFile(inputs[1]), "input clip_avi.avi");
    // clip.avi cannot become clip.avi (its own input), and clip_avi.avi is the other input, so it
    // becomes clip_avi_2.avi.
    EXPECT_EQ(ReadWholeFile(folder + "clip_avi_2.avi"), "fake output\n");
    // clip_avi.avi's own name is its input, so "_avi" is added: clip_avi_avi.avi.
    EXPECT_EQ(ReadWholeFile(folder + "clip_avi_avi.avi"), "fake output\n");
    EXPECT_EQ(program.Close(), 0u);
}

// Three inputs of one name from three folders, into a folder that already
// holds files of the names they would get: every output gets a name of its
// own, and no file the batch did not make is touched.
TEST_F(MainWindow, OutputsNeverReplaceAFileOrEachOther) {
    // The same probe serves all three inputs, since they share one name.
    program.Folder().SetScript(Probe("MVI_0001.avi", 1));
    StartProgram();
    const std::string in = program.Folder().File("in\\");
    CreateDirectoryA(in.c_str(), nullptr);
    std::vector<std::string> inputs;
    for (const char* folder : {"x\\", "y\\", "z\\"}) {
        inputs.push_back(MakeInputs(in + folder, {"MVI_0001.avi"}).front());
        ASSERT_TRUE(program.AddFiles({inputs.back()}));
        // Each input is added and waited for before the next, so the rows keep the x, y, z order.
        ASSERT_TRUE(WaitForRows(static_cast<int>(inputs.size())));
    }
    const std::string out = program.Folder().File("out\\");
    CreateDirectoryA(out.c_str(), nullptr);
    // On a file system that ignores case, this file takes the name MVI_0001.avi.
    WriteWholeFile(out + "mvi_0001.AVI", "unrelated 1");  // the file system ignores case
    WriteWholeFile(out + "MVI_0001_avi.avi", "unrelated 2");
    // An empty script: each conversion writes its output with no progress reports.
    program.Folder().SetScript("");
    SetFolderText(out);
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_FALSE(program.Answer("Mission accomplished! Total Time:", IDNO, 60000).empty());

    EXPECT_EQ(ReadWholeFile(out + "MVI_0001.avi"), "unrelated 1");
    EXPECT_EQ(ReadWholeFile(out + "MVI_0001_avi.avi"), "unrelated 2");
    const auto converts = Filter(program.Folder().Runs(), true);
    ASSERT_EQ(converts.size(), 3u);
    // MVI_0001.avi is taken by the file written above and MVI_0001_avi.avi by the other, so the
    // three outputs get numbers 2, 3 and 4 in list order.
    const char* names[] = {"MVI_0001_avi_2.avi", "MVI_0001_avi_3.avi", "MVI_0001_avi_4.avi"};
    for (int i = 0; i < 3; ++i) {
        const std::string run = RunOf(converts, inputs[i]);
        // Each run writes to its working file under the final name it was given.
        EXPECT_NE(run.find("\"" + inputs[i] + "\" -o \"" + out + names[i] + WorkingSuffix() + "\""),
                  std::string::npos)
            << run;
        EXPECT_EQ(ReadWholeFile(out + names[i]), "fake output\n") << names[i];
    }
    for (const std::string& input : inputs) EXPECT_EQ(ReadWholeFile(input), "input MVI_0001.avi");
    EXPECT_EQ(program.Close(), 0u);
}

// Files that fail are named with a reason, leave no output, and the batch
// goes on with the next file.
TEST_F(MainWindow, TheFinalMessageNamesEachFailedFile) {
    program.Folder().SetScript(Probe("ok.avi", 1) + Probe("bad.mov", 1) + Probe("gone.avi", 1) + Probe("crash.avi", 1) +
                               Probe("last.avi", 1));
    StartProgram();
    const auto inputs =
        MakeInputs(program.Folder().File("in\\"), {"ok.avi", "bad.mov", "gone.avi", "crash.avi", "last.avi"});
    ASSERT_TRUE(program.AddFiles(inputs));
    ASSERT_TRUE(WaitForRows(5));
    // the encoder writes its output before it fails
    program.Folder().SetScript("[bad.mov]\n" + ExitLine(ExitUnreadable) + "[crash.avi]\nexit 9\n[*]\n");
    // gone.avi is deleted after it was listed, and ForgetSource keeps TearDown from reporting it.
    ASSERT_TRUE(DeleteFileA(inputs[2].c_str()));
    ForgetSource(inputs[2]);
    const std::string out = program.Folder().File("out\\");
    SetFolderText(out);
    const DWORD convertedAt = GetTickCount();
    // bad.mov fails as unreadable, gone.avi is missing, crash.avi's encoder exits with a plain
    // code, and ok.avi and last.avi convert: 2 of 5.
    program.Click(IDC_BUTTON_CONVERT);

    HWND box = program.WaitForWindowWithText("Converted 2 of 5 files. Total Time:");
    ASSERT_NE(box, nullptr);
    const auto texts = program.OpenBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string& text = texts.front();
    ExpectTotalTime(text, convertedAt);
    // After the first line comes a blank line, then one line per failed file in list order with
    // its reason, then the offer to open the folder.
    EXPECT_EQ(text.substr(text.find('\n')),
              "\n\n" + inputs[1] + ": the file could not be read or converted\n" + inputs[2] +
                  ": the file no longer exists\n" + inputs[3] + ": the conversion was ended from outside" +
                  OutputFolderOffer(out))
        << text;
    EXPECT_EQ(program.Answer("Converted 2 of 5 files.", IDNO), "TarvelVideoConverter");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    EXPECT_EQ(program.Cell(1, ColumnStatus), "Failed: the file could not be read or converted");
    // A file whose encoder ended from outside is not marked failed and is tried again on the next
    // Convert.
    EXPECT_EQ(program.Cell(3, ColumnStatus), "")
        << "a file whose encoder was ended from outside waits for the next Convert";

    // gone.avi is never started, so four conversion runs.
    EXPECT_EQ(Filter(program.Folder().Runs(), true).size(), 4u);  // the missing file is not started
    EXPECT_EQ(ReadWholeFile(out + "ok.avi"), "fake output\n");
    EXPECT_EQ(ReadWholeFile(out + "last.avi"), "fake output\n");
    for (const char* name : {"bad.avi", "gone.avi", "crash.avi"})
        EXPECT_EQ(GetFileAttributesA((out + name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(MainWindow, AnEncoderThatCannotStartEndsTheBatchWithOneMessage) {
    program.Folder().SetScript(Probe("a.avi", 1) + Probe("b.avi", 1));
    StartProgram();
    ASSERT_TRUE(program.AddFiles(MakeInputs(program.Folder().File("in\\"), {"a.avi", "b.avi"})));
    ASSERT_TRUE(WaitForRows(2));
    // The encoder is deleted only after both probes, so adding works and only Convert fails.
    ASSERT_TRUE(DeleteFileA(program.Folder().File("tarvelenc.exe").c_str()));
    SetFolderText(program.Folder().File("out\\"));
    program.Click(IDC_BUTTON_CONVERT);
    EXPECT_EQ(program.Answer("Cannot start the encoder " + program.Folder().File("tarvelenc.exe"), IDOK),
              "TarvelVideoConverter");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.Main()) != 0; }));
    // A batch that could not start its encoder ends with that one box and no summary.
    ASSERT_TRUE(program.CatchUp());
    EXPECT_TRUE(program.OpenBoxTexts().empty());
    EXPECT_EQ(program.Close(), 0u);
}

// Settings that cannot be kept are not lost in silence: the file is named.
// (A folder in the file's place: Wine run as root writes read-only files.)
TEST_F(MainWindow, ASettingsFileThatCannotBeWrittenIsNamed) {
    // A directory where option.ini would be makes writing the settings fail.
    const std::string options = program.Folder().File("option.ini");
    ASSERT_TRUE(CreateDirectoryA(options.c_str(), nullptr));
    StartProgram();
    // WM_CLOSE closes the program as the close box does, which saves the settings and shows the
    // box.
    PostMessageA(program.Main(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(program.Answer("The settings could not be saved in " + options + ":", IDOK).empty());
    EXPECT_EQ(program.Close(), 0u);
    // The directory is removed after the test.
    RemoveDirectoryA(options.c_str());
}

// Enter presses the focused button; anywhere else it does nothing, and the
// window with its list and folder text stays.
TEST_F(MainWindow, EnterNeverClosesTheWindow) {
    // One row, so the list has content for Enter to act on.
    program.Folder().SetScript(Probe("a.avi", 1));
    StartProgram();
    ASSERT_TRUE(program.AddFiles(MakeInputs(program.Folder().File("in\\"), {"a.avi"})));
    ASSERT_TRUE(WaitForRows(1));
    // WM_NEXTDLGCTL with lParam TRUE moves the focus to the control whose handle is in wParam;
    // Enter is then posted as down and up.
    const auto pressEnterIn = [&](int id) {
        PostMessageA(program.Main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(program.Item(id)), TRUE);
        PostMessageA(program.Item(id), WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(program.Item(id), WM_KEYUP, VK_RETURN, 0);
    };
    for (int id : {IDC_EDIT_FOLDER, IDC_LIST_JOBS, IDC_COMBO_FORMAT}) {
        pressEnterIn(id);
        // After each Enter the program must still run with its window visible.
        EXPECT_TRUE(program.CatchUp()) << id;
        ASSERT_TRUE(program.Running()) << id;
        EXPECT_TRUE(IsWindowVisible(program.Main())) << id;
    }
    EXPECT_EQ(program.RowCount(), 1);
    EXPECT_TRUE(program.OpenBoxTexts().empty());

    // Enter on a focused button presses it, here opening the open-file dialog.
    pressEnterIn(IDC_BUTTON_ADD_SMALL);  // one of the image buttons
    HWND open = program.WaitForWindowWithText("Import video files");
    ASSERT_NE(open, nullptr);
    PostMessageA(open, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(open); }));
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(MainWindow, NinetyNineLongNamesFitAndTheHundredthIsRefused) {
    // A script with no section, so every file probes as 1 second, 8 by 8, at 25 frames a second.
    program.Folder().SetScript("report 1 1\nreport 2 8\nreport 3 8\nreport 4 250000000\n");
    StartProgram();
    const std::string folder = program.Folder().File("many\\");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::vector<std::string> inputs;
    for (int i = 0; i < 100; ++i) {
        // Long names: together far beyond a result buffer of a few kilobytes.
        char name[64];
        // Each name is 42 bytes (35 of words and dashes, 3 digits, ".avi"), within the 64-byte
        // buffer.
        std::snprintf(name, sizeof name, "holiday-video-from-the-summer-trip-%03d.avi", i);
        inputs.push_back(folder + name);
        WriteWholeFile(inputs.back(), "x");
    }
    ASSERT_TRUE(program.AddFiles(inputs));
    // The 100th file is refused in one box. The wait is 120 s, since all 99 probes come first.
    EXPECT_EQ(program.Answer("The list holds at most 99 files; 1 more could not be added.", IDOK, 120000),
              "TarvelVideoConverter");
    EXPECT_EQ(program.RowCount(), 99);
    // The last row holds the 99th input, numbered 99.
    EXPECT_EQ(program.Cell(98, ColumnNumber), "          99");
    EXPECT_EQ(program.Cell(98, ColumnPath), inputs[98]);
    EXPECT_TRUE(program.OpenBoxTexts().empty());
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(MainWindow, AMissingEncoderRefusesTheFilesWithoutHanging) {
    // The encoder is deleted before the start, so every probe fails.
    DeleteFileA(program.Folder().File("tarvelenc.exe").c_str());
    StartProgram();
    const auto inputs = MakeInputs(program.Folder().File("in\\"), {"a.avi", "b.avi"});
    ASSERT_TRUE(program.AddFiles(inputs));
    // A first box names the missing encoder; then one "Load file ... failed." box follows for each
    // file, in order.
    EXPECT_FALSE(program.Answer(program.Folder().File("tarvelenc.exe"), IDOK).empty());
    EXPECT_FALSE(program.Answer("Load file " + inputs[0] + " failed.", IDOK).empty());
    EXPECT_FALSE(program.Answer("Load file " + inputs[1] + " failed.", IDOK).empty());
    EXPECT_EQ(program.RowCount(), 0);
    EXPECT_EQ(program.Close(), 0u);
}

// Dropped files join the list as chosen ones do; a dropped folder gives the
// videos directly inside it, in name order, and nothing from its subfolders.
TEST_F(MainWindow, DroppedFilesAndFoldersAreAddedLikeChosenFiles) {
    // bad.mpg reports a duration of 0 and nothing more, so its load fails.
    program.Folder().SetScript(Probe("one.avi", 1) + "[bad.mpg]\nreport 1 0\n" + Probe("A.avi", 3) +
                               Probe("b.mov", 4) + Probe("inner.avi", 5));
    StartProgram();
    const auto files = MakeInputs(program.Folder().File("in\\"), {"one.avi", "bad.mpg"});
    const std::string folder = program.Folder().File("dropped");
    // notes.txt is not a video and is never probed; the subfolder's inner.avi is not added either.
    MakeInputs(folder + "\\", {"b.mov", "notes.txt", "A.avi"});
    MakeInputs(folder + "\\sub\\", {"inner.avi"});

    program.DropFiles({files[0], files[1], folder});
    EXPECT_EQ(program.Answer("Load file " + files[1] + " failed.", IDOK), "TarvelVideoConverter");
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_EQ(program.Cell(0, ColumnPath), files[0]);
    // The folder's videos follow the dropped files, A.avi before b.mov.
    EXPECT_EQ(program.Cell(1, ColumnPath), folder + "\\A.avi");
    EXPECT_EQ(program.Cell(1, ColumnDuration), "00:00:03");
    EXPECT_EQ(program.Cell(2, ColumnPath), folder + "\\b.mov");
    EXPECT_EQ(program.Cell(2, ColumnNumber), "          3");
    // Four probes: one.avi, bad.mpg, A.avi and b.mov.
    EXPECT_EQ(Filter(program.Folder().Runs(), false).size(), 4u);  // no probe of notes.txt or the subfolder
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(MainWindow, ADropDuringAProbeIsIgnored) {
    // The first probe reports only once the test has seen the second drop handled.
    program.Folder().SetScript("[slow.avi]\nhold go\nreport 1 1\nreport 2 640\nreport 3 480\nreport 4 250000000\n" +
                               Probe("late.avi", 2));
    // slow.avi holds until the file "go" exists in the program folder; the test writes it later.
    StartProgram();
    const auto inputs = MakeInputs(program.Folder().File("in\\"), {"slow.avi", "late.avi"});
    program.DropFiles({inputs[0]});
    // One run means slow.avi's probe has started and is held.
    ASSERT_TRUE(WaitUntil([&] { return program.Folder().Runs().size() == 1; }));
    program.DropFiles({inputs[1]});
    ASSERT_TRUE(program.CatchUp());
    // The second drop came while the first probe was still held.
    ASSERT_EQ(program.RowCount(), 0) << "the first probe must still run when the second drop comes";
    ASSERT_TRUE(WriteWholeFile(program.Folder().File("go"), ""));
    ASSERT_TRUE(WaitForRows(1));
    ASSERT_TRUE(program.CatchUp());
    EXPECT_EQ(program.RowCount(), 1);
    EXPECT_EQ(program.Cell(0, ColumnPath), inputs[0]);
    // Still one run: late.avi was never probed, so the second drop was ignored.
    EXPECT_EQ(program.Folder().Runs().size(), 1u);
    EXPECT_EQ(program.Close(), 0u);
}

// Delete removes the selected row; the menu key and Shift+F10 open the
// list's menu under the selected row.
TEST_F(MainWindow, TheListAnswersTheKeyboard) {
    // Each input reports 1, 2 or 3 seconds.
    program.Folder().SetScript(Probe("a.avi", 1) + Probe("b.avi", 2) + Probe("c.avi", 3));
    StartProgram();
    const auto inputs = MakeInputs(program.Folder().File("in\\"), {"a.avi", "b.avi", "c.avi"});
    program.DropFiles(inputs);
    ASSERT_TRUE(WaitForRows(3));
    HWND list = program.Item(IDC_LIST_JOBS);

    // PostKey sends Delete to the list; with nothing selected, no row goes.
    program.PostKey(list, VK_DELETE);  // nothing selected: nothing removed
    ASSERT_TRUE(program.CatchUp());
    EXPECT_EQ(program.RowCount(), 3);
    program.SelectRow(0);
    program.PostKey(list, VK_DELETE);
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(program.Cell(0, ColumnPath), inputs[1]);
    EXPECT_EQ(program.Cell(0, ColumnNumber), "          1");
    // The selection stays at index 0, now b.avi.
    EXPECT_EQ(program.SelectedRow(), 0);

    program.SelectRow(1);
    program.PostKey(list, VK_APPS);
    HWND menu = program.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    RECT place;
    GetWindowRect(menu, &place);
    const POINT inRow = program.RowPoint(1);
    POINT rowOnScreen = inRow;
    // The row point is in list coordinates, so it is turned into screen coordinates to compare
    // with the menu's position.
    ClientToScreen(list, &rowOnScreen);
    EXPECT_GT(place.top, rowOnScreen.y) << "below the row";
    // The menu's top must be below the row, by less than 40 pixels.
    EXPECT_LT(place.top, rowOnScreen.y + 40);
    ChooseMenuItem(menu, 2);  // "Move up"
    // c.avi moves above b.avi, so the order is c, b.
    ASSERT_TRUE(WaitUntil([&] { return program.Cell(0, ColumnPath) == inputs[2]; }));

    // Real keys go to the focused window: give it the list.
    program.SelectRow(1);
    // Real key input goes to the foreground window's focus, so the main window is brought to the
    // front first.
    SetForegroundWindow(program.Main());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == program.Main(); }));
    const DWORD thread = GetWindowThreadProcessId(program.Main(), nullptr);
    // SetFocus works only for windows of a thread attached to this one's input, so the threads are
    // joined for the call and then parted.
    AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    SetFocus(list);
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    // Shift+F10 is sent as real input to the focused list, not posted.
    ProgramDriver::TypeShifted(VK_F10);
    menu = program.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    ChooseMenuItem(menu, 1);  // "Remove video file from list"
    ASSERT_TRUE(WaitForRows(1));
    // b.avi, selected at row 1, was removed, leaving c.avi.
    EXPECT_EQ(program.Cell(0, ColumnPath), inputs[2]);
    EXPECT_EQ(program.Close(), 0u);
}

// Tab follows the layout: the toolbar, the list and its buttons, then the
// rows at the bottom from left to right; Shift+Tab goes back the same way.
// Each box at the bottom follows its label, which names it to screen readers.
TEST_F(MainWindow, TabFollowsTheLayoutAndLabelsPrecedeTheirBoxes) {
    StartProgram();
    // DVD enables the TV mode and aspect lists, so the tab order includes them, as disabled
    // controls are skipped.
    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);  // every list at the bottom in use
    const std::vector<int> order = {
        IDC_BUTTON_ADD,       IDC_BUTTON_CONVERT,        IDC_BUTTON_SETTINGS,      IDC_BUTTON_HELP,
        IDC_LIST_JOBS,        IDC_BUTTON_ADD_SMALL,      IDC_BUTTON_REMOVE,        IDC_BUTTON_MOVE_UP,
        IDC_BUTTON_MOVE_DOWN, IDC_EDIT_FOLDER,           IDC_BUTTON_CHANGE,        IDC_COMBO_FORMAT,
        IDC_BUTTON_QUICK_SETTINGS, IDC_COMBO_TV_MODE,    IDC_COMBO_ASPECT,         IDC_BUTTON_QUICK_CONVERT,
    };
    std::vector<int> forward, backward;
    HWND at = program.Item(order.front());
    // Each step records the current control's id and then moves on; after all of them, `at` has
    // come back round to the first.
    for (size_t i = 0; i < order.size(); ++i, at = GetNextDlgTabItem(program.Main(), at, FALSE))
        forward.push_back(GetDlgCtrlID(at));
    EXPECT_EQ(forward, order);
    EXPECT_EQ(at, program.Item(order.front())) << "Tab wraps round to the first";
    for (size_t i = 0; i < order.size(); ++i) {
        at = GetNextDlgTabItem(program.Main(), at, TRUE);
        // Each backward step is inserted at the front, so the backward walk rebuilds the forward
        // order.
        backward.insert(backward.begin(), GetDlgCtrlID(at));
    }
    EXPECT_EQ(backward, order);

    const struct {
        int box;
        const char* label;
    } labels[] = {{IDC_LIST_JOBS, "Fi&les to convert"},
                  {IDC_EDIT_FOLDER, "Output fol&der"},
                  {IDC_COMBO_FORMAT, "Output &format"},
                  {IDC_COMBO_TV_MODE, "&TV mode"},
                  {IDC_COMBO_ASPECT, "Aspect &ratio"}};
    for (const auto& c : labels)
        EXPECT_EQ(program.Text(GetWindow(program.Item(c.box), GW_HWNDPREV)), c.label) << c.label;
    EXPECT_EQ(program.Close(), 0u);
}

// What a screen reader and the keyboard get of each window: every control
// is named, every label and button has an access key of its own in its
// window, and a label's key takes the focus to its box.
TEST_F(MainWindow, EveryControlIsNamedAndEveryLabelHasAKeyOfItsOwn) {
    // Checks a window's controls: every control but a label has a name, labels and buttons not in
    // `keyless` have an "Alt+" key, and keys, compared without case, are not used twice.
    const auto check = [&](HWND window, const char* which, std::set<int> keyless) {
        SCOPED_TRACE(which);
        std::set<std::string> keys;
        for (const AccessibleControl& c : AccessibleControls(window)) {
            const bool isStatic = c.className == "Static";
            const std::string what = c.className + " " + std::to_string(c.id) + " \"" + c.text + "\"";
            if (!isStatic) {
                EXPECT_FALSE(c.name.empty()) << what;
            }
            // A label is a static control with IDC_STATIC or 0xFFFF as its id and some text.
            const bool label = isStatic && (c.id == IDC_STATIC || c.id == 0xFFFF) && !c.text.empty();
            const bool button = c.className == "Button";
            if ((label || button) && !keyless.count(c.id)) {
                EXPECT_EQ(c.shortcut.rfind("Alt+", 0), 0u) << what;
            }
            // A box says its label's key: the label counts it.
            if (c.shortcut.empty() || !(label || button)) continue;
            // Keys are compared in lower case, so "Alt+D" and "Alt+d" count as the same key.
            std::string key = c.shortcut;
            for (char& k : key) k = static_cast<char>(std::tolower(static_cast<unsigned char>(k)));
            EXPECT_TRUE(keys.insert(key).second) << c.shortcut << " twice, again for " << what;
        }
    };
    // Alt and the key as the window gets them; whether the focus then moves to `box`.
    const auto keyTakesFocusTo = [&](HWND window, char key, int box) {
        // Finds the focused window of the window's thread, so the key goes where a real Alt key
        // press would go.
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        GetGUIThreadInfo(thread, &info);
        // Bit 29 of lParam marks the character as typed with Alt held; WM_SYSCHAR is how a window
        // receives Alt with a key.
        PostMessageA(info.hwndFocus ? info.hwndFocus : window, WM_SYSCHAR, static_cast<WPARAM>(key), 1 << 29);
        // The focus must reach `box` within 5 s.
        return WaitUntil([&] { return GetGUIThreadInfo(thread, &info) && GetDlgCtrlID(info.hwndFocus) == box; },
                         5000);
    };
    program.Folder().SetScript(Probe("a.avi", 30));
    StartProgram();
    // The four image buttons have no text and so no access key.
    check(program.Main(), "main window",
          {IDC_BUTTON_ADD_SMALL, IDC_BUTTON_REMOVE, IDC_BUTTON_MOVE_UP, IDC_BUTTON_MOVE_DOWN});
    const struct {
        int id;
        const char* name;
    } named[] = {{IDC_BUTTON_ADD_SMALL, "Add files"},
                 {IDC_BUTTON_REMOVE, "Remove"},
                 {IDC_BUTTON_MOVE_UP, "Move up"},
                 {IDC_BUTTON_MOVE_DOWN, "Move down"},
                 {IDC_LIST_JOBS, "Files to convert"},
                 {IDC_BUTTON_CONVERT, "Convert"}};
    // The image buttons have names for screen readers even without text.
    const auto controls = AccessibleControls(program.Main());
    for (const auto& n : named) {
        const auto at = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.id == n.id; });
        ASSERT_NE(at, controls.end()) << n.name;
        EXPECT_EQ(at->name, n.name);
    }
    // DVD enables the aspect list, so Alt+r can move the focus to it.
    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);  // the aspect list in use
    SetForegroundWindow(program.Main());
    EXPECT_TRUE(keyTakesFocusTo(program.Main(), 'd', IDC_EDIT_FOLDER)) << "Alt+d";
    EXPECT_TRUE(keyTakesFocusTo(program.Main(), 'l', IDC_LIST_JOBS)) << "Alt+l";
    EXPECT_TRUE(keyTakesFocusTo(program.Main(), 'r', IDC_COMBO_ASPECT)) << "Alt+r";

    program.Click(IDC_BUTTON_SETTINGS);
    HWND settings = program.WaitForWindowWithText("Output Settings");
    ASSERT_NE(settings, nullptr);
    // Cancel in the settings dialog may be without a key of its own.
    check(settings, "Output Settings", {IDCANCEL});
    SetForegroundWindow(settings);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == settings; }));
    EXPECT_TRUE(keyTakesFocusTo(settings, 'q', IDC_COMBO_QUALITY)) << "Alt+q";
    PostMessageA(settings, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(settings); }));

    program.Command(ID_HELP_TIP_OF_THE_DAY);
    HWND tip = program.WaitForWindowWithText("Tip of the Day");
    ASSERT_NE(tip, nullptr);
    check(tip, "Tip of the Day", {});
    PostMessageA(tip, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(tip); }));

    const auto inputs = MakeInputs(program.Folder().File("in\\"), {"a.avi"});
    ASSERT_TRUE(program.AddFiles(inputs));
    ASSERT_TRUE(WaitForRows(1));
    // The conversion holds until go.txt exists, so the progress window stays open for its check.
    program.Folder().SetScript("hold go.txt\nreport 6 1\n");
    SetFolderText(program.Folder().File("out\\"));
    program.Click(IDC_BUTTON_CONVERT);
    HWND progress = program.WaitForWindowWithChildText("When &done:");
    ASSERT_NE(progress, nullptr);
    check(progress, "progress window", {});
    SetForegroundWindow(progress);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == progress; }));
    // The progress window's Alt+d goes to its own When-done list, apart from the main window's
    // Alt+d.
    EXPECT_TRUE(keyTakesFocusTo(progress, 'd', IDC_COMBO_WHEN_DONE)) << "Alt+d";
    WriteWholeFile(program.Folder().File("go.txt"), "go");
    EXPECT_FALSE(program.Answer("Mission accomplished!", IDNO, 60000).empty());
    EXPECT_EQ(program.Close(), 0u);
}

// Names in four scripts, with two-, three- and four-byte characters, from
// the open-file dialog to the batch's outputs and messages.
TEST_F(MainWindow, NamesInAnyScriptAreListedConvertedAndNamed) {
    // "[*]" gives every file a 2-second probe, while the broken file's section reports a duration
    // of 0 and fails.
    program.Folder().SetScript(Probe("*", 2) + "[壊れた.avi]\nreport 1 0\n");
    StartProgram();
    const auto inputs = MakeInputs(program.Folder().File("入力 Ввод\\"),
                                   {"日本語の動画.avi", "Видео Ёлка.mov", "壊れた.avi", "Café crème.mpg", "🎬 clip 😀.avi"});
    ASSERT_TRUE(program.AddFiles(inputs));
    EXPECT_EQ(program.Answer("Load file " + inputs[2] + " failed.", IDOK), "TarvelVideoConverter");
    ASSERT_TRUE(WaitForRows(4));
    // The rows in list order, without the refused file.
    const std::vector<std::string> listed = {inputs[0], inputs[1], inputs[3], inputs[4]};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(program.Cell(row, ColumnPath), listed[row]);

    const std::string out = program.Folder().File("出力 façade 📁\\");
    CreateDirectoryA(out.c_str(), nullptr);
    // An earlier file under the first input's output name, which the batch must not replace.
    WriteWholeFile(out + "日本語の動画.avi", "earlier");
    // Café crème.mpg fails as unreadable; all the others convert.
    program.Folder().SetScript("[Café crème.mpg]\n" + ExitLine(ExitUnreadable) + "[*]\n");
    SetFolderText(out);
    program.Click(IDC_BUTTON_CONVERT);
    HWND box = program.WaitForWindowWithText("Converted 3 of 4 files.", 60000);
    ASSERT_NE(box, nullptr);
    const auto texts = program.OpenBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts.front().find("\n" + inputs[3] + ": the file could not be read or converted"), std::string::npos)
        << texts.front();
    program.Answer("Converted 3 of 4 files.", IDNO);

    const auto converts = Filter(program.Folder().Runs(), true);
    ASSERT_EQ(converts.size(), 4u);
    // The first output gets "_avi" added because its plain name is taken; each output keeps its
    // name's script.
    const char* outputs[] = {"日本語の動画_avi.avi", "Видео Ёлка.avi", "Café crème.avi", "🎬 clip 😀.avi"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(outputs[i]);
        const std::string run = RunOf(converts, listed[i]);
        EXPECT_NE(run.find("\"" + listed[i] + "\" -o \"" + out + outputs[i] + WorkingSuffix() + "\""),
                  std::string::npos)
            << run;
        // Index 2 is the failed file, which leaves no output.
        if (i != 2) {
            EXPECT_EQ(ReadWholeFile(out + outputs[i]), "fake output\n");
        }
    }
    EXPECT_EQ(GetFileAttributesA((out + outputs[2]).c_str()), INVALID_FILE_ATTRIBUTES) << "a failed file leaves none";
    EXPECT_EQ(ReadWholeFile(out + "日本語の動画.avi"), "earlier");

    EXPECT_EQ(program.Close(), 0u);
    ASSERT_TRUE(program.Start());
    // The failed file is not done, so the list comes back at restart, and the folder text does
    // too.
    EXPECT_FALSE(program.Answer("The list of last time is back: 1 file is not done", IDOK).empty()) << "the failed one";
    EXPECT_EQ(program.Text(program.Item(IDC_EDIT_FOLDER)), out) << "the output folder survives a restart";
    EXPECT_EQ(program.Close(), 0u);
}

// The 255-character limit counts the bytes of UTF-8: a name of 85
// three-byte characters reaches it sooner than the characters suggest.
TEST_F(MainWindow, ThePathLimitCountsBytesAndNeverCutsACharacter) {
    // "[*]" makes every file probe at 1 second.
    program.Folder().SetScript(Probe("*", 1));
    StartProgram();
    const std::string folder = program.Folder().File("長い\\");
    CreateDirectoryA(folder.c_str(), nullptr);
    // Paths of exactly 255 and 256 bytes, ending in three-byte characters.
    std::vector<std::string> paths;
    // Each path is made exactly `bytes` long. Four bytes are ".avi", and the rest after the folder
    // is `fill`: fill % 3 x's and then fill / 3 three-byte characters. For example, a 100-byte
    // folder and 255 bytes give a fill of 151: one x and 50 characters.
    for (size_t bytes : {255u, 256u}) {
        const size_t fill = bytes - folder.size() - 4;
        std::string name(fill % 3, 'x');
        for (size_t i = 0; i < fill / 3; ++i) name += "日";
        paths.push_back(folder + name + ".avi");
        ASSERT_EQ(paths.back().size(), bytes);
        ASSERT_TRUE(WriteWholeFile(paths.back(), "x"));
    }
    program.DropFiles(paths);
    // The 256-byte path is refused by name and never probed; the 255-byte one is listed.
    EXPECT_EQ(program.Answer("The path " + paths[1] + " is longer than 255 characters; the file was not added.", IDOK),
              "TarvelVideoConverter");
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(program.Cell(0, ColumnPath), paths[0]);
    EXPECT_EQ(Filter(program.Folder().Runs(), false).size(), 1u) << "the long one is never probed";

    // An output folder typed too long is cut at 255 bytes between two
    // characters; the output path in it is then refused by name.
    const std::string base = program.Folder().File("出");
    // Three-byte characters are added while the folder stays within 255 bytes, so cut is the
    // longest whole-character form. The typed text goes two characters and a backslash past it.
    std::string cut = base, typed;
    while (cut.size() + 3 <= 255) cut += "力";
    typed = cut + "力力\\";
    SetFolderText(typed);
    program.Click(IDC_BUTTON_CONVERT);
    // The folder is cut to 255 bytes, and the output path inside it would go past the limit, so
    // the one file is refused.
    ASSERT_NE(program.WaitForWindowWithText("Converted 0 of 1 files.", 60000), nullptr);
    EXPECT_NE(program.OpenBoxTexts().front().find(paths[0] + ": the output path would be longer than 255 characters"),
              std::string::npos);
    program.Answer("Converted 0 of 1 files.", IDOK);
    // The folder made is the cut text, which ends between two whole characters.
    EXPECT_NE(GetFileAttributesA(cut.c_str()), INVALID_FILE_ATTRIBUTES) << "the folder made is the cut one";
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
