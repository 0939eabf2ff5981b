// The windows at 100 %, 125 % and 150 % (the prefix's LogPixels): the
// program scales with the display, and no text is cut. Screenshots of the
// main window (with the aspect list open), Output Settings, the Tip of the
// Day, the About box and the progress window at each, for a person to look
// at, are left in build/win/test-output/ as *-96dpi.png, *-120dpi.png and
// *-144dpi.png.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "OutputFormats.h"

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

// A dialog's font, as its template names it.
struct DialogFont {
    const char* face;
    int points;
};

// The texts of a window's labels, buttons and drop-down lists that do not
// fit their controls at `dpi`, measured with the window's font in this
// process: "<control text> (needs W x H, has W x H)".
class TextFit {
public:
    TextFit(DialogFont font, DWORD dpi) : m_dpi(dpi), m_dc(CreateCompatibleDC(nullptr)) {
        m_font = CreateFontA(-MulDiv(font.points, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, font.face);
        m_old = SelectObject(m_dc, m_font);
    }
    ~TextFit() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    // Texts cut by their own control, and texts whose controls overlap
    // (the later one paints over the earlier).
    std::vector<std::string> Clipped(HWND window) {
        m_clipped.clear();
        m_texts.clear();
        EnumChildWindows(window, [](HWND child, LPARAM self) {
            reinterpret_cast<TextFit*>(self)->Check(child);
            return TRUE;
        }, reinterpret_cast<LPARAM>(this));
        for (size_t i = 0; i < m_texts.size(); ++i)
            for (size_t j = i + 1; j < m_texts.size(); ++j) {
                RECT both;
                if (IntersectRect(&both, &m_texts[i].second, &m_texts[j].second))
                    m_clipped.push_back(m_texts[i].first + " overlaps " + m_texts[j].first);
            }
        return m_clipped;
    }

private:
    int Scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(m_dpi), 96); }

    SIZE Measure(const std::string& text, UINT format, int width) {
        RECT r = {0, 0, width, 0};
        DrawTextA(m_dc, text.c_str(), -1, &r, format | DT_CALCRECT);
        return {r.right, r.bottom};
    }

    void Report(const std::string& text, SIZE needs, SIZE has) {
        if (needs.cx <= has.cx && needs.cy <= has.cy) return;
        m_clipped.push_back(text + " (needs " + std::to_string(needs.cx) + " x " + std::to_string(needs.cy) + ", has " +
                            std::to_string(has.cx) + " x " + std::to_string(has.cy) + ")");
    }

    void Check(HWND child) {
        if (!IsWindowVisible(child)) return;
        char className[32] = "", text[512] = "";
        GetClassNameA(child, className, sizeof className);
        GetWindowTextA(child, text, sizeof text);
        RECT client;
        GetClientRect(child, &client);
        const SIZE has = {client.right, client.bottom};
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if (lstrcmpiA(className, "Static") == 0 && text[0]) {
            const LONG type = style & SS_TYPEMASK;
            if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) return;
            RECT place;
            GetWindowRect(child, &place);
            m_texts.emplace_back(text, place);
            const UINT noPrefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            Report(text, Measure(text, (type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK) | noPrefix, has.cx),
                   has);
        } else if (lstrcmpiA(className, "Button") == 0 && text[0]) {
            const LONG type = style & BS_TYPEMASK;
            SIZE needs = Measure(text, DT_SINGLELINE, 0);
            if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
                needs.cx += Scaled(13) + Scaled(3);  // the box and the gap after it
            } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
                needs.cx += Scaled(4);
            } else {
                return;
            }
            Report(text, needs, has);
        } else if (lstrcmpiA(className, "ComboBox") == 0) {
            // The field shows an entry beside the arrow button.
            const SIZE field = {has.cx - Scaled(17) - Scaled(3), has.cy};
            for (const std::string& item : ProgramDriver::ComboItems(child))
                Report(item, {Measure(item, DT_SINGLELINE | DT_NOPREFIX, 0).cx, 0}, field);
        }
    }

    DWORD m_dpi;
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
    std::vector<std::string> m_clipped;
    std::vector<std::pair<std::string, RECT>> m_texts;  // the labels and where they are on the screen
};

const DialogFont kMainFont = {"MS Sans Serif", 8};
const DialogFont kArial9 = {"Arial", 9};

struct Widths {
    int addButton = 0;
    int pathColumn = 0;
};

// Shows the windows at `dpi`, saves their pictures, checks that every text
// fits, and gives the widths of the main window's Add button and of the
// list's path column.
Widths ShowWindowsAt(DWORD dpi) {
    const LogPixels scale(dpi);
    const std::string suffix = "-" + std::to_string(dpi) + "dpi.png";
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    ProgramDriver program;
    EXPECT_TRUE(program.Folder().Ready());
    WriteWholeFile(program.Folder().File("tips.txt"), "Drop video files or a folder on the list to add them.\n");
    program.Folder().SetScript("report 1 754\nreport 2 640\nreport 3 480\nreport 4 250000000\n");
    if (!program.Start()) return {};
    SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const std::string input = program.Folder().File("holiday.avi");
    WriteWholeFile(input, "input");
    EXPECT_TRUE(program.AddFiles({input}));
    EXPECT_TRUE(WaitUntil([&] { return program.RowCount() == 1; }));
    program.SelectCombo(IDC_COMBO_FORMAT, FormatDvd);
    EXPECT_TRUE(program.WaitUntilPainted());
    EXPECT_EQ(TextFit(kMainFont, dpi).Clipped(program.Main()), std::vector<std::string>{}) << "main window";
    EXPECT_TRUE(TakeScreenshot("main-window" + suffix));
    SendMessageA(program.Item(IDC_COMBO_ASPECT), CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(program.WaitUntilPainted());
    EXPECT_TRUE(TakeScreenshot("aspect-list" + suffix));
    SendMessageA(program.Item(IDC_COMBO_ASPECT), CB_SHOWDROPDOWN, FALSE, 0);
    RECT listArea;
    GetClientRect(program.Item(IDC_LIST_JOBS), &listArea);
    int columns = 0;
    for (int i = ColumnNumber; i <= ColumnStatus; ++i)
        columns += static_cast<int>(SendMessageA(program.Item(IDC_LIST_JOBS), LVM_GETCOLUMNWIDTH, i, 0));
    EXPECT_GE(columns, listArea.right) << "the columns fill the list: no empty one after Status";
    Widths widths;
    widths.addButton = Width(program.Item(IDC_BUTTON_ADD));
    widths.pathColumn = static_cast<int>(SendMessageA(program.Item(IDC_LIST_JOBS), LVM_GETCOLUMNWIDTH, ColumnPath, 0));

    // Each dialog at the top left, checked, pictured, then closed.
    const auto picture = [&](HWND dialog, const char* name, DialogFont font) {
        EXPECT_NE(dialog, nullptr) << name;
        if (!dialog) return;
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        EXPECT_TRUE(program.WaitUntilPainted()) << name;
        EXPECT_EQ(TextFit(font, dpi).Clipped(dialog), std::vector<std::string>{}) << name;
        EXPECT_TRUE(TakeScreenshot(name + suffix));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    };
    program.Click(IDC_BUTTON_SETTINGS);
    picture(program.WaitForWindowWithText("Output Settings"), "output-settings", kArial9);
    program.Command(ID_HELP_TIP_OF_THE_DAY);
    picture(program.WaitForWindowWithText("Tip of the Day"), "tip-of-the-day", kArial9);
    program.Command(ID_HELP_ABOUT);
    picture(program.WaitForWindowWithText("About Tarvel Video Converter"), "about-box", kArial9);

    // The progress window while a slow file converts.
    std::string slow = "delay 300\n";
    for (int i = 1; i <= 30; ++i) slow += "report 6 " + std::to_string(i) + "\n";
    program.Folder().SetScript(slow);
    SendMessageA(program.Item(IDC_EDIT_FOLDER), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(program.Folder().File("out\\").c_str()));
    program.Click(IDC_BUTTON_CONVERT);
    HWND progress = program.WaitForWindowWithText("1 of 1: holiday.avi - Tarvel Video Converter");
    EXPECT_NE(progress, nullptr);
    if (progress) {
        SetWindowPos(progress, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        // Its status line tells the progress from the first report on.
        EXPECT_EQ(program.WaitForWindowWithChildText("Finished"), progress);
        EXPECT_TRUE(program.WaitUntilPainted());
        EXPECT_EQ(TextFit(kMainFont, dpi).Clipped(progress), std::vector<std::string>{}) << "progress window";
        EXPECT_TRUE(TakeScreenshot("progress-window" + suffix));
    }
    EXPECT_FALSE(program.Answer("Mission accomplished!", IDNO).empty());
    EXPECT_EQ(program.Close(), 0u);
    return widths;
}

TEST(DisplayScale, TheWindowsGrowWithTheDisplaysScale) {
    const Widths at96 = ShowWindowsAt(96);
    ShowWindowsAt(120);
    const Widths at144 = ShowWindowsAt(144);
    ASSERT_GT(at96.addButton, 0);
    // Dialog units follow the font, which follows the scale, within rounding.
    EXPECT_NEAR(at144.addButton * 2.0 / 3.0, at96.addButton, 3.0) << at96.addButton << " " << at144.addButton;
    // The list's columns are set in pixels and must be scaled by hand.
    EXPECT_NEAR(at144.pathColumn * 2.0 / 3.0, at96.pathColumn, 2.0) << at96.pathColumn << " " << at144.pathColumn;
}

}  // namespace
