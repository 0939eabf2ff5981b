// The image button in a real dialog of this process.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "App.h"
#include "Dialog.h"
#include "ImageButton.h"
#include "resource.h"

namespace {

// The one application object; SetUpTestSuite points its instance at this executable, so the dialog
// template loads from this test program's resources.
CApp g_app;

// The main window's template with two of its buttons bound, and nothing else.
class ButtonHost : public CDialog {
public:
    // IDD_MAIN is the template CDialog creates the controls from; DoDataExchange then attaches the
    // two wrappers.
    ButtonHost() : CDialog(IDD_MAIN) {}
    CImageButton m_add;     // owner-drawn, caption "Add"
    CImageButton m_change;  // a plain push button in the template

protected:
    // Binds each wrapper to the template's control by its ID, so the Add and Change controls run
    // through CImageButton.
    void DoDataExchange(DataExchange& dx) override {
        dx.Control(IDC_BUTTON_ADD, m_add);
        dx.Control(IDC_BUTTON_CHANGE, m_change);
    }
};

class ImageButtonInDialog : public ::testing::Test {
protected:
    // Runs once per suite: ICC_WIN95_CLASSES registers the common controls the template needs
    // before any CreateModeless.
    static void SetUpTestSuite() {
        g_app.m_instance = GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }
    // Each test builds its own dialog, shows it and handles its pending messages before the test
    // body sends anything.
    void SetUp() override {
        ASSERT_TRUE(host.CreateModeless(nullptr));
        ShowWindow(host.m_hWnd, SW_SHOW);
        Pump();
    }
    // Drains the thread's queue without TranslateMessage; tests call it after changes that post
    // messages or invalidate.
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    ButtonHost host;
};

// Input and expected result for PlaceImage with a 48 by 48 image in an 80 by 66 item.
struct PlaceCase {
    int alignment;
    bool caption;
    bool pressed;
    int shiftStyle;
    RECT image;    // expected left and top; right and bottom stay the item's
    RECT caption_;  // expected caption rectangle
};

TEST(ImageButtonGeometry, PlaceImage) {
    const RECT item = {0, 0, 80, 66};
    // Worked numbers: centring across gives (80 - 48) / 2 = 16 and down gives (66 - 48) / 2 = 9;
    // the left image starts at 3 and its caption at 3 + 48 = 51; the right image starts at 80 - 3
    // - 48 = 29, leaving the caption 3 to 29; pressed with shift style 0 moves all four sides by
    // 1, style 1 moves it down by 2.
    const PlaceCase cases[] = {
        // above the caption: centred across, at y = 3, the caption below it
        {1, true, false, 0, {16, 3, 80, 66}, {0, 48, 80, 66}},
        {1, false, false, 0, {16, 9, 80, 66}, {0, 0, 80, 66}},
        {1, true, true, 0, {17, 4, 81, 67}, {0, 48, 80, 66}},
        {1, true, true, 1, {16, 5, 80, 68}, {0, 48, 80, 66}},
        // left of the caption
        {0, true, false, 0, {3, 9, 80, 66}, {51, 0, 80, 66}},
        {0, false, false, 0, {16, 9, 80, 66}, {0, 0, 80, 66}},
        // right of the caption; without one, no vertical centring
        {2, true, false, 0, {29, 9, 80, 66}, {3, 0, 29, 66}},
        {2, false, false, 0, {16, 0, 80, 66}, {0, 0, 80, 66}},
        // at the corner, placed by nobody
        {3, true, false, 0, {0, 0, 80, 66}, {0, 0, 80, 66}},
    };
    for (const PlaceCase& c : cases) {
        CImageButton button;
        ASSERT_EQ(button.SetImageAlignment(c.alignment, false), CImageButton::Ok);
        ASSERT_EQ(button.SetPressedShift(c.shiftStyle, false), CImageButton::Ok);
        RECT caption = item;
        // PlaceImage returns the image rectangle and narrows `caption` in place, so each case
        // starts `caption` from the whole item.
        const RECT image = button.PlaceImage(c.caption, item, caption, c.pressed, 48, 48);
        EXPECT_TRUE(EqualRect(&image, &c.image)) << c.alignment << c.caption << c.pressed << ": " << image.left
                                                 << "," << image.top << "," << image.right << "," << image.bottom;
        EXPECT_TRUE(EqualRect(&caption, &c.caption_)) << c.alignment << c.caption << ": " << caption.left << ","
                                                      << caption.top << "," << caption.right << "," << caption.bottom;
    }
}

// Buttons side by side with icons of 48 and 32 pixels in a 48-pixel slot:
// the captions start at one height, the smaller icon centred in its slot.
TEST(ImageButtonGeometry, ASlotLinesCaptionsUp) {
    const RECT item = {0, 0, 80, 90};
    CImageButton button;
    // Alignment 1 puts the image above the caption; the slot of 48 reserves that height whatever
    // the icon's size.
    ASSERT_EQ(button.SetImageAlignment(1, false), CImageButton::Ok);
    button.SetImageSlot(48);
    RECT big = item, small = item;
    const RECT bigImage = button.PlaceImage(true, item, big, false, 48, 48);
    const RECT smallImage = button.PlaceImage(true, item, small, false, 32, 32);
    EXPECT_EQ(small.top, big.top);
    EXPECT_EQ(big.top, 48);
    // The 32-pixel icon sits (48 - 32) / 2 = 8 lower than the 48-pixel one and (80 - 32) / 2 = 24
    // from the left.
    EXPECT_EQ(smallImage.top, bigImage.top + 8);
    EXPECT_EQ(smallImage.left, (80 - 32) / 2);
}

TEST(ImageButtonSetters, RefuseWhatIsOutOfRange) {
    CImageButton button;
    EXPECT_EQ(button.SetImageAlignment(1, false), CImageButton::Ok);
    // 4 is refused and the earlier alignment, 1, is kept.
    EXPECT_EQ(button.SetImageAlignment(4, false), CImageButton::BadAlignment);
    EXPECT_EQ(button.Alignment(), 1);
    EXPECT_EQ(button.SetPressedShift(2, false), CImageButton::BadShiftStyle);
    // A value that is no icon handle is refused with BadIcon.
    EXPECT_EQ(button.SetIcons(reinterpret_cast<HICON>(static_cast<intptr_t>(0x7777)), nullptr), CImageButton::BadIcon);
    EXPECT_EQ(button.LoadIcons(9999, 0), CImageButton::Ok);  // no such icon: caption only
}

TEST_F(ImageButtonInDialog, IsNeverChecked) {
    EXPECT_EQ(SendMessageA(host.m_add.m_hWnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // BM_SETCHECK is accepted but has no effect: the state read back stays unchecked.
    SendMessageA(host.m_add.m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(host.m_add.m_hWnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ImageButtonInDialog, APlainPushButtonBecomesOwnerDrawnAndKnowsWhetherItIsTheDefault) {
    HWND change = host.m_change.m_hWnd;
    // Bound from a BS_PUSHBUTTON in the template; its type is still plain before any BM_SETSTYLE.
    ASSERT_EQ(GetWindowLongA(change, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // The dialog manager moves the default with BM_SETSTYLE; the button keeps BS_OWNERDRAW as its
    // type and reports the default through WM_GETDLGCODE instead.
    SendMessageA(change, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongA(change, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_TRUE(SendMessageA(change, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    SendMessageA(change, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_TRUE(SendMessageA(change, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(change, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(ImageButtonInDialog, DisablingMovesTheFocusOn) {
    for (bool hadFocus : {true, false}) {
        // Re-enabled first, so each pass starts from a usable button.
        EnableWindow(host.m_add.m_hWnd, TRUE);
        SetFocus(hadFocus ? host.m_add.m_hWnd : host.Item(IDC_EDIT_FOLDER));
        EnableWindow(host.m_add.m_hWnd, FALSE);
        // Whether the focus was on Add or on the folder field, it is expected on Convert
        // afterwards.
        EXPECT_EQ(GetFocus(), host.Item(IDC_BUTTON_CONVERT)) << hadFocus;
    }
}

TEST_F(ImageButtonInDialog, HoverComesAndGoes) {
    host.m_add.LoadIcons(IDI_ADD, 48, 48, 0, 0, 0);
    RECT rect;
    GetWindowRect(host.m_add.m_hWnd, &rect);
    // The cursor is put over the button's centre, so the button finds the mouse inside it when the
    // move arrives.
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageA(host.m_add.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(host.m_add.IsHovering());
    SendMessageA(host.m_add.m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(host.m_add.IsHovering());

    SendMessageA(host.m_add.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(host.m_add.IsHovering());
    // Losing the focus ends the hover, just as WM_MOUSELEAVE does.
    SendMessageA(host.m_add.m_hWnd, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(host.m_add.IsHovering());
}

TEST_F(ImageButtonInDialog, ADoubleClickCountsAsASecondClick) {
    MSG msg = {host.m_add.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
    // PreTranslateMessage rewrites the double-click in place as WM_LBUTTONDOWN and returns false,
    // so the message is still dispatched as an ordinary press.
    EXPECT_FALSE(host.m_add.PreTranslateMessage(msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

struct ToolTipSearch {
    HWND owner;
    HWND found;
};

// EnumThreadWindows callback: it records a tooltip window owned by search->owner and goes on, so
// the last match wins.
BOOL CALLBACK FindToolTip(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<ToolTipSearch*>(param);
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 && GetWindow(hwnd, GW_OWNER) == search->owner) search->found = hwnd;
    return TRUE;
}

// The tip's window comes with the mouse, not with the button.
TEST_F(ImageButtonInDialog, CarriesItsOwnToolTip) {
    // Setting the text twice must replace it, not add a second tool.
    host.m_add.SetToolTip("Add video files", true);
    host.m_add.SetToolTip("Add video files to the list", true);
    host.m_add.SetToolTip(nullptr, true);  // ignored
    // A popup's owner is always a top-level window: here the dialog.
    ToolTipSearch search{host.m_hWnd, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindToolTip, reinterpret_cast<LPARAM>(&search));
    EXPECT_EQ(search.found, nullptr) << "no window before the mouse comes";
    MSG paint = {host.m_add.m_hWnd, WM_PAINT, 0, 0, 0, {0, 0}};
    // A paint passed through PreTranslateMessage must not create the tooltip window.
    host.m_add.PreTranslateMessage(paint);
    EnumThreadWindows(GetCurrentThreadId(), FindToolTip, reinterpret_cast<LPARAM>(&search));
    EXPECT_EQ(search.found, nullptr) << "nor with a paint";
    MSG move = {host.m_add.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    host.m_add.PreTranslateMessage(move);
    EnumThreadWindows(GetCurrentThreadId(), FindToolTip, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.found, nullptr);
    // One tool only, after three SetToolTip calls.
    EXPECT_EQ(SendMessageA(search.found, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[128] = "";
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = host.m_add.m_hWnd;
    // The tool is looked up by the button's window and ID 1.
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageA(search.found, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "Add video files to the list");
}

// The platform tells only top-level windows of a colour change; the dialog
// passes it on, so the button paints its face in the new colour.
TEST_F(ImageButtonInDialog, AColourChangeReachesTheButton) {
    const int element = COLOR_BTNFACE;
    const COLORREF before = GetSysColor(COLOR_BTNFACE);
    // A colour sure to differ from the current face, so the check can tell the old colour from the
    // new.
    const COLORREF after = before == RGB(200, 40, 0) ? RGB(0, 160, 40) : RGB(200, 40, 0);
    const auto faceAt = [&](HWND button) {
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        HDC dc = GetDC(button);
        // The pixel at (2, 2), inside the button, is read as its face colour.
        const COLORREF pixel = GetPixel(dc, 2, 2);
        ReleaseDC(button, dc);
        return pixel;
    };
    ASSERT_EQ(faceAt(host.m_add.m_hWnd), before);
    ASSERT_TRUE(SetSysColors(1, &element, &after));
    // Sent to the dialog only; the button hears of it through the dialog.
    SendMessageA(host.m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
    Pump();
    const COLORREF face = faceAt(host.m_add.m_hWnd);
    // The old colour is restored before the check, so a failure does not leave the system colour
    // changed.
    SetSysColors(1, &element, &before);
    EXPECT_EQ(face, after);
}

}  // namespace
