// The windows at 100 % and 150 % (the prefix's LogPixels): the program
// scales with the display. Screenshots of the main window, Output Settings
// and the Tip of the Day at both, for a person to look at, are left in
// build/win/test-output/ as *-96dpi.png and *-144dpi.png.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "ProgramDriver.h"
#include "resource.h"

using namespace testsupport;

namespace {

// Wine takes a process's display scale from these when the process starts;
// the prefix's default, 96, comes back at the end.
class LogPixels {
public:
    explicit LogPixels(DWORD dpi) { Set(dpi); }
    ~LogPixels() { Set(96); }

private:
    static void Set(DWORD dpi) {
        const struct {
            HKEY root;
            const char* key;
        } places[] = {{HKEY_CURRENT_USER, "Control Panel\\Desktop"}, {HKEY_CURRENT_CONFIG, "Software\\Fonts"}};
        for (const auto& place : places) {
            HKEY key;
            if (RegCreateKeyExA(place.root, place.key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
                ERROR_SUCCESS)
                continue;
            RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
            RegCloseKey(key);
        }
    }
};

int Width(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

struct Widths {
    int addButton = 0;
    int pathColumn = 0;
};

// Shows the three windows at `dpi`, saves their pictures, and gives the
// widths of the main window's Add button and of the list's path column.
Widths ShowWindowsAt(DWORD dpi) {
    const LogPixels scale(dpi);
    const std::string suffix = "-" + std::to_string(dpi) + "dpi.png";
    ProgramDriver program;
    EXPECT_TRUE(program.Folder().Ready());
    WriteWholeFile(program.Folder().File("tips.txt"), "Drop video files or a folder on the list to add them.\n");
    if (!program.Start()) return {};
    SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Sleep(500);
    EXPECT_TRUE(TakeScreenshot("main-window" + suffix));
    Widths widths;
    widths.addButton = Width(program.Item(IDC_BUTTON_ADD));
    widths.pathColumn = static_cast<int>(SendMessageA(program.Item(IDC_LIST_JOBS), LVM_GETCOLUMNWIDTH, 1, 0));

    // Each dialog at the top left, pictured, then closed.
    const auto picture = [&](HWND dialog, const char* name) {
        EXPECT_NE(dialog, nullptr) << name;
        if (!dialog) return;
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        Sleep(500);
        EXPECT_TRUE(TakeScreenshot(name + suffix));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    };
    program.Click(IDC_BUTTON_SETTINGS);
    picture(program.WaitForWindowWithText("Output Settings"), "output-settings");
    program.Command(ID_HELP_TIP_OF_THE_DAY);
    picture(program.WaitForWindowWithText("Tip of the Day"), "tip-of-the-day");
    EXPECT_EQ(program.Close(), 0u);
    return widths;
}

TEST(DisplayScale, TheWindowsGrowWithTheDisplaysScale) {
    const Widths at96 = ShowWindowsAt(96);
    const Widths at144 = ShowWindowsAt(144);
    ASSERT_GT(at96.addButton, 0);
    // Dialog units follow the font, which follows the scale, within rounding.
    EXPECT_NEAR(at144.addButton * 2.0 / 3.0, at96.addButton, 3.0) << at96.addButton << " " << at144.addButton;
    // The list's columns are set in pixels and must be scaled by hand.
    EXPECT_NEAR(at144.pathColumn * 2.0 / 3.0, at96.pathColumn, 2.0) << at96.pathColumn << " " << at144.pathColumn;
}

}  // namespace
