// The Tip of the Day of the real program: at start-up and from the help
// menu, walking through tips.txt, remembering its place in the profile.
#include <gtest/gtest.h>

#include "ProgramDriver.h"
#include "TestSupport.h"
#include "resource.h"

using namespace testsupport;

namespace {

// The tip file mixes the line kinds the reader has to pass over (a ';' line, blank lines, lines
// led by a space or a tab) with three tips. The tests expect only the three tips to be shown, each
// with its own newline. "; between" starts at offset 63: 20 for the first line, plus 1 for the
// blank line, 19 for the space-indented line, 13 for the tab line and 10 for "First tip\n".
const char kTips[] =
    "; Tips for the test\n"
    "\n"
    "  an indented line\n"
    "\tanother one\n"
    "First tip\n"
    "; between\n"
    "Second tip\n"
    "\n"
    "Third tip\n"
    "; the end\n";

// Every test starts from a removed profile, so the program acts on a first run. The helpers find
// the dialog's controls by their resource IDs on whichever tip window WaitForTip found.
class TipOfTheDay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.Folder().Ready());
        driver.Profile().Remove();  // a first run
    }
    void WriteTips(const std::string& text) {
        // The tips file goes into the program's own folder. An ASSERT in a helper ends only the
        // helper, not the test that called it.
        ASSERT_TRUE(WriteWholeFile(driver.Folder().File("tips.txt"), text));
    }
    HWND WaitForTip() { return driver.WaitForWindowWithText("Tip of the Day"); }
    std::string TipText(HWND tip) { return driver.Text(GetDlgItem(tip, IDC_STATIC_TIP_TEXT)); }
    // Only BST_CHECKED counts as checked, so an indeterminate box reads as unchecked.
    bool Checked(HWND tip) { return SendMessageA(GetDlgItem(tip, IDC_CHECK_STARTUP), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // SendMessage returns only after the button's handler has run, so the next read of the tip
    // text already sees the new tip.
    void Press(HWND tip, int id) { SendMessageA(GetDlgItem(tip, id), BM_CLICK, 0, 0); }
    // All values live in the profile's "Tip" section. The tests read an empty result as the key
    // not being there.
    std::string Profile(const char* key) { return driver.Profile().Read("Tip", key); }

    ProgramDriver driver;
};

// No profile and a full tips file: the first tip shows, "show at start-up" is ticked, Next is
// enabled, and three presses of Next come back round to the first tip.
TEST_F(TipOfTheDay, FirstRunShowsFirstTipBeforeTheMainWindowAndWraps) {
    WriteTips(kTips);
    ASSERT_TRUE(driver.Launch());
    HWND tip = WaitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipText(tip), "First tip\n");
    EXPECT_TRUE(Checked(tip));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tip, IDC_BUTTON_NEXT_TIP)));
    // The file's time stamp is already stored while the first tip is on screen, before the dialog
    // closes.
    EXPECT_NE(Profile("TimeStamp"), "");
    EXPECT_TRUE(driver.WaitUntilPainted());
    EXPECT_TRUE(TakeScreenshot("tip.png"));

    Press(tip, IDC_BUTTON_NEXT_TIP);
    EXPECT_EQ(TipText(tip), "Second tip\n");
    Press(tip, IDC_BUTTON_NEXT_TIP);
    EXPECT_EQ(TipText(tip), "Third tip\n");
    Press(tip, IDC_BUTTON_NEXT_TIP);
    EXPECT_EQ(TipText(tip), "First tip\n") << "wraps after the last tip";
    // The presses went through the tip's own loop: the program is well past
    // the point where it could have shown the main window beside it.
    EXPECT_FALSE(driver.MainShown()) << "the main window comes after the tip";

    // Starting from ticked, one press unticks the box. After OK, StartUp is stored as "1", which
    // the second test reads as "no tip at start-up".
    Press(tip, IDC_CHECK_STARTUP);  // no tips at start-up from now on
    // The click is posted, so this call returns at once. The closing of the dialog and the main
    // window that follows are observed through WaitForMain.
    PostMessageA(GetDlgItem(tip, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(driver.WaitForMain());
    EXPECT_EQ(Profile("StartUp"), "1");
    // After wrapping, "First tip" is the last line read, so the stored position is the start of
    // the next line: offset 63, where "; between" begins.
    EXPECT_EQ(Profile("FilePos"), std::to_string(std::string(kTips).find("; between")));
    EXPECT_EQ(driver.Close(), 0u);
}

// With start-up tips off, a start shows no tip but still moves one tip on. The help menu then
// shows the tip after that: "Third tip", not "Second tip".
TEST_F(TipOfTheDay, StartUpOffStillMovesOnAndTheMenuShowsTheNextTip) {
    WriteTips(kTips);
    ASSERT_TRUE(driver.Launch());
    HWND tip = WaitForTip();
    ASSERT_NE(tip, nullptr);
    Press(tip, IDC_CHECK_STARTUP);
    PostMessageA(GetDlgItem(tip, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(driver.WaitForMain());
    ASSERT_EQ(driver.Close(), 0u);

    // The second start reads "Second tip" without showing it.
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.CatchUp());
    // StartUp is "1" from the first run, so no tip window may show up once the program has caught
    // up.
    EXPECT_EQ(driver.WindowWithText("Tip of the Day"), nullptr);
    driver.Command(ID_HELP_TIP_OF_THE_DAY);
    tip = WaitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipText(tip), "Third tip\n");
    // The box shows the stored choice: unticked, because StartUp is "1".
    EXPECT_FALSE(Checked(tip));

    // Closing with Escape leaves the start-up choice as it was.
    Press(tip, IDC_CHECK_STARTUP);
    // IDCANCEL sent to the dialog itself is what Escape does. The box press just before it must
    // not reach the profile.
    PostMessageA(tip, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(tip); }));
    EXPECT_EQ(Profile("StartUp"), "1");
    EXPECT_EQ(driver.Close(), 0u);
}

// A stored time stamp that does not match the file makes the stored position worthless. The reader
// starts over at the first tip even though FilePos points at "Third tip", and it stores a new
// stamp.
TEST_F(TipOfTheDay, ChangedFileRestartsAtItsFirstTip) {
    WriteTips(kTips);
    driver.Profile().Write("Tip", "TimeStamp", "Mon Jan  1 00:00:00 2001");
    driver.Profile().WriteNumber("Tip", "FilePos", std::string(kTips).find("Third tip"));
    ASSERT_TRUE(driver.Launch());
    HWND tip = WaitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipText(tip), "First tip\n");
    EXPECT_NE(Profile("TimeStamp"), "Mon Jan  1 00:00:00 2001");
    EXPECT_NE(Profile("TimeStamp"), "");
    PostMessageA(GetDlgItem(tip, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(driver.WaitForMain());
    // The box was left ticked, so StartUp is stored as "0": tips stay on at start-up.
    EXPECT_EQ(Profile("StartUp"), "0");
    EXPECT_EQ(driver.Close(), 0u);
}

// SetUp writes no tips file here, so tips.txt is missing. The message appears in the tip's place,
// and Next cannot be used.
TEST_F(TipOfTheDay, MissingFileSaysSoWithNextTipDisabled) {
    ASSERT_TRUE(driver.Launch());
    HWND tip = WaitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipText(tip), "Tips file does not exist in the prescribed directory");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tip, IDC_BUTTON_NEXT_TIP)));
    PostMessageA(GetDlgItem(tip, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(driver.WaitForMain());
    EXPECT_EQ(Profile("FilePos"), "") << "no position without a file";
    EXPECT_EQ(driver.Close(), 0u);
}

// A file of nothing but ';' lines, blank lines and indented lines holds no tip. Both the first
// read and Next leave the text empty, and the dialog still closes normally.
TEST_F(TipOfTheDay, FileWithoutTipsOpensWithAnEmptyTip) {
    WriteTips("; nothing\n\n  but comments\n");
    ASSERT_TRUE(driver.Launch());
    HWND tip = WaitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipText(tip), "");
    Press(tip, IDC_BUTTON_NEXT_TIP);
    EXPECT_EQ(TipText(tip), "");
    PostMessageA(GetDlgItem(tip, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(driver.WaitForMain());
    EXPECT_EQ(driver.Close(), 0u);
}

TEST_F(TipOfTheDay, EmbeddingSwitchSkipsTheStartupTip) {
    WriteTips(kTips);
    // Started with /Embedding, the program reads no tip at all. No window appears and no FilePos
    // is written.
    ASSERT_TRUE(driver.Start("/Embedding"));
    ASSERT_TRUE(driver.CatchUp());
    EXPECT_EQ(driver.WindowWithText("Tip of the Day"), nullptr);
    EXPECT_EQ(Profile("FilePos"), "") << "no tip was read";
    EXPECT_EQ(driver.Close(), 0u);
}

}  // namespace
