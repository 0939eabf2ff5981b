// The About box of the real program, from the help menu and the system menu.
#include <gtest/gtest.h>

#include "ProgramDriver.h"
#include "TestSupport.h"
#include "resource.h"

using namespace testsupport;

namespace {

TEST(AboutBox, ProductLineShowsTheVersionOfVersionIni) {
    const struct {
        const char* versionIni;  // null: no version.ini
        const char* product;
    } cases[] = {
        {"[General]\r\nVersion=2.34\r\n", "Tarvel Video Converter 2.34"},
        {nullptr, "Tarvel Video Converter 1.00"},
    };
    for (const auto& c : cases) {
        ProgramDriver driver;
        ASSERT_TRUE(driver.Folder().Ready());
        const std::string ini = driver.Folder().File("version.ini");
        if (c.versionIni)
            ASSERT_TRUE(WriteWholeFile(ini, c.versionIni));
        else
            DeleteFileA(ini.c_str());
        ASSERT_TRUE(driver.Start());

        driver.Command(ID_HELP_ABOUT);
        HWND about = driver.WaitForWindowWithText("About Tarvel Video Converter");
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(driver.Text(GetDlgItem(about, IDC_STATIC_PRODUCT)), c.product);
        EXPECT_EQ(driver.Text(GetDlgItem(about, IDC_STATIC_HOME_PAGE)), "Home page");
        EXPECT_EQ(driver.Text(GetDlgItem(about, IDC_STATIC_SUPPORT)), "Technical support");
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(about, IDC_STATIC_HOME_PAGE), GWL_STYLE) & SS_NOTIFY);
        // The licence it has, not a threat.
        const std::string licence = driver.Text(GetDlgItem(about, IDC_STATIC_LICENCE));
        EXPECT_NE(licence.find("free software"), std::string::npos) << licence;
        EXPECT_NE(licence.find("GNU General Public License, version 2 or (at your option) any later version"),
                  std::string::npos)
            << licence;
        if (!c.versionIni) {
            EXPECT_TRUE(driver.WaitUntilPainted());
            EXPECT_TRUE(TakeScreenshot("about.png"));
        }
        PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
        EXPECT_EQ(driver.Close(), 0u);
    }
}

// The system menu, opened from the keyboard as Alt+Space does: its last
// item opens the About box.
TEST(AboutBox, SystemMenuItemOpensIt) {
    ProgramDriver driver;
    ASSERT_TRUE(driver.Start());
    PostMessageA(driver.Main(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    HWND menu = driver.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    PostMessageA(menu, WM_KEYDOWN, VK_END, 0);
    PostMessageA(menu, WM_CHAR, '\r', 0);
    HWND about = driver.WaitForWindowWithText("About Tarvel Video Converter");
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(IsWindowEnabled(driver.Main())) << "the About box is modal";
    PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_EQ(driver.Close(), 0u);
}

// HTML Help may hold the thread that opens it for seconds (up to ten in a
// new Wine prefix, while COM waits for a service still starting), and its
// viewer lives on that thread.
TEST(HelpContents, TheMainWindowCarriesOnWhileItOpens) {
    ProgramDriver driver;
    ASSERT_TRUE(CopyInto(DistFolder() + "help.chm", driver.Folder().Path()));
    ASSERT_TRUE(driver.Start());
    driver.Command(ID_HELP_CONTENT);
    // Found by its caption, which asks nothing of its thread.
    HWND viewer = WaitForWindow(driver.ProcessId(), "Tarvel Video Converter Help", 20000);
    ASSERT_NE(viewer, nullptr);
    EXPECT_NE(GetWindowThreadProcessId(viewer, nullptr), GetWindowThreadProcessId(driver.Main(), nullptr))
        << "the viewer opens on the main window's thread, which waits for it";

    // The About box shows only once the window has gone past the second help
    // command, given while the first may still be opening.
    driver.Command(ID_HELP_CONTENT);
    driver.Command(ID_HELP_ABOUT);
    HWND about = driver.WaitForWindowWithText("About Tarvel Video Converter");
    ASSERT_NE(about, nullptr);
    PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_EQ(driver.Close(), 0u);
}

}  // namespace

namespace {

TEST(HelpContents, AMissingHelpFileIsNamed) {
    ProgramDriver driver;
    ASSERT_TRUE(driver.Start());
    driver.Command(ID_HELP_CONTENT);
    EXPECT_FALSE(driver.Answer("The help file " + driver.Folder().File("help.chm") + " is missing.", IDOK).empty());
    EXPECT_EQ(driver.Close(), 0u);
}

}  // namespace
