/*
 * Turns a subclassed static control into a clickable link. PreSubclassWindow sets everything up
 * once: the notify style that makes the control report clicks, a plain and an underlined copy of
 * its font, a hand cursor, and a tooltip showing the target. The parent reflects colour and click
 * messages to OnReflect, which picks the colour from the hovered and visited flags and opens the
 * target on a click. The first mouse move sets the hovered flag and starts a 100 ms timer, which
 * clears the flag once the cursor is seen outside the client area.
 */
#include "LinkStatic.h"

#include <commctrl.h>

#include "App.h"
#include "HelpLaunch.h"
#include "LinkText.h"

namespace {

// The one tool id, used both to add the tip and to update its text.
const UINT_PTR kToolId = 1;
// How often the hover timer checks whether the cursor has left the control.
const UINT kHoverPeriodMs = 100;
const WORD kOldHandCursorId = 106;

// Describes a single tool covering the control's whole client area; lpszText points into the
// caller's string, so that string must still exist when the structure is sent.
TOOLINFOA ToolFor(HWND control, const std::string& text) {
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = control;
    tool.uId = kToolId;
    tool.lpszText = const_cast<char*>(text.c_str());
    GetClientRect(control, &tool.rect);
    return tool;
}

}  // namespace

// The timer is killed here as well as on WM_DESTROY; both fonts and the cursor copy belong to the
// control.
CLinkStatic::~CLinkStatic() {
    if (m_hWnd) KillTimer(m_hWnd, HoverTimerId);
    if (m_plainFont) DeleteObject(m_plainFont);
    if (m_underlinedFont) DeleteObject(m_underlinedFont);
    if (m_handCursor) DestroyCursor(m_handCursor);
}

void CLinkStatic::PreSubclassWindow() {
    // Statics send STN_CLICKED, which OnReflect turns into a click, only when they have SS_NOTIFY.
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetWindowLongPtrA(m_hWnd, GWL_STYLE) | SS_NOTIFY);

    const std::string text = GetText();
    // The target defaults to the caption, and an empty caption shows the target, so setting either
    // one in the resource is enough.
    if (m_target.empty()) m_target = text;
    if (text.empty()) SetText(m_target.c_str());

    // WM_GETFONT gives null for a control that uses the system font, and the stock fonts stand in
    // then; the two fonts made below come from one description and differ only in lfUnderline.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!font) font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    LOGFONTA description = {};
    GetObjectA(font, sizeof description, &description);
    m_plainFont = CreateFontIndirectA(&description);
    description.lfUnderline = TRUE;
    m_underlinedFont = CreateFontIndirectA(&description);

    FitToText();
    LoadHandCursor();
    // Flipping the flag first keeps SetAlwaysUnderlined from returning early, so the font for the
    // wanted state is always sent to the control.
    const bool underlined = m_alwaysUnderlined;
    m_alwaysUnderlined = !underlined;
    SetAlwaysUnderlined(underlined);

    // TTS_ALWAYSTIP shows the tip even while the window is inactive; if creation fails, the link
    // still works without a tip.
    m_tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, m_hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (m_tip) {
        TOOLINFOA tool = ToolFor(m_hWnd, m_target);
        SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void CLinkStatic::SetTarget(const char* target) {
    m_target = target ? target : "";
    // Before the window exists only the string is kept; PreSubclassWindow picks it up later.
    if (!m_hWnd) return;
    FitToText();
    if (m_tip) {
        TOOLINFOA tool = ToolFor(m_hWnd, m_target);
        SendMessageA(m_tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void CLinkStatic::SetAlwaysUnderlined(bool underlined) {
    if (underlined == m_alwaysUnderlined) return;
    if (m_hWnd) {
        // Swapping the control's font is what shows or hides the underline; the flag is stored
        // last, so the early return above compares against the state already applied.
        SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(underlined ? m_underlinedFont : m_plainFont), TRUE);
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    m_alwaysUnderlined = underlined;
}

void CLinkStatic::MarkVisited(bool visited) {
    m_visited = visited;
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

COLORREF CLinkStatic::TextColor() const {
    // Hover wins over visited, and visited wins over the plain link colour.
    return m_hovered ? m_hoverColor : m_visited ? m_visitedColor : m_linkColor;
}

void CLinkStatic::FitToText() {
    // The control is sized to its caption, not to the target.
    if (!m_fitToText || !m_hWnd) return;
    const std::string text = GetText();
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, m_underlinedFont);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);

    RECT window, client;
    GetWindowRect(m_hWnd, &window);
    GetClientRect(m_hWnd, &client);
    // A little room beyond the measured text: drawn to its exact width, the
    // last letter's overhang is cut off.
    const int width = extent.cx + 2 + (window.right - window.left) - client.right;
    // Adding the window size minus the client size keeps the borders out of the measured space:
    // text 80 wide, in a window 104 wide with a client 100 wide, gives 80 + 2 + 4 = 86.
    const int height = extent.cy + (window.bottom - window.top) - client.bottom;
    HWND parent = GetParent(m_hWnd);
    // Both corners go from screen to parent coordinates, as SetWindowPos expects.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);

    const LONG_PTR style = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
    // The new size keeps the side the style aligns to: with SS_CENTER, a 120-wide window shrinking
    // to 86 moves right by (120 - 86) / 2 = 17; SS_RIGHT keeps the right edge; other styles keep
    // the left edge.
    const LONG_PTR kind = style & SS_TYPEMASK;
    int left = window.left;
    if (kind == SS_CENTER)
        left += ((window.right - window.left) - width) / 2;
    else if (kind == SS_RIGHT)
        left = window.right - width;
    int top = window.top;
    // SS_CENTERIMAGE centres the new height within the old one in the same way.
    if (style & SS_CENTERIMAGE) top += ((window.bottom - window.top) - height) / 2;
    SetWindowPos(m_hWnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLinkStatic::LoadHandCursor() {
    if (m_handCursor) return;
    char path[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    // sizeof counts the terminator, so passing this check means the appended name fits in
    // MAX_PATH.
    if (length > 0 && length + sizeof "\\winhlp32.exe" <= MAX_PATH) {
        lstrcatA(path, "\\winhlp32.exe");
        // The file is loaded as data only, to read one cursor resource; copying the cursor lets it
        // outlive FreeLibrary and be destroyed in the destructor.
        if (HMODULE help = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
            if (HCURSOR old = LoadCursorA(help, MAKEINTRESOURCEA(kOldHandCursorId)))
                m_handCursor = CopyCursor(old);
            FreeLibrary(help);
        }
    }
    // Newer systems have no hand in winhlp32.exe but one of their own.
    if (!m_handCursor) m_handCursor = CopyCursor(LoadCursorA(nullptr, IDC_HAND));
}

bool CLinkStatic::PreTranslateMessage(MSG& msg) {
    // The tooltip needs the control's mouse messages to know when to show; returning false lets
    // each message go on to normal dispatch.
    if (m_tip) SendMessageA(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    return false;
}

bool CLinkStatic::OnReflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    // Transparent text over the null brush lets the parent show through; OnMessage skips
    // WM_ERASEBKGND to match.
    if (message == WM_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, TextColor());
        SetBkMode(dc, TRANSPARENT);
        result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
        OnClicked();
        result = 0;
        return true;
    }
    return false;
}

bool CLinkStatic::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_SETCURSOR:
        if (!m_handCursor) return false;
        SetCursor(m_handCursor);
        result = TRUE;
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove();
        // The default handling still runs after the hover state is noted.
        result = Default(message, wParam, lParam);
        return true;
    case WM_TIMER:
        if (wParam == HoverTimerId) OnHoverTimer();
        result = Default(message, wParam, lParam);
        return true;
    case WM_ERASEBKGND:
        result = TRUE;
        return true;
    case WM_DESTROY:
        KillTimer(m_hWnd, HoverTimerId);
        return false;
    default:
        return false;
    }
}

void CLinkStatic::OnMouseMove() {
    // Only the first move of a hover repaints and starts the timer.
    if (m_hovered) return;
    m_hovered = true;
    InvalidateRect(m_hWnd, nullptr, TRUE);
    SetTimer(m_hWnd, HoverTimerId, kHoverPeriodMs, nullptr);
}

void CLinkStatic::OnHoverTimer() {
    const DWORD position = GetMessagePos();
    // Casting to short keeps negative coordinates negative on monitors left of or above the
    // primary one.
    POINT at = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ScreenToClient(m_hWnd, &at);
    RECT client;
    GetClientRect(m_hWnd, &client);
    // While the cursor is still inside, the timer keeps polling.
    if (PtInRect(&client, at)) return;
    m_hovered = false;
    KillTimer(m_hWnd, HoverTimerId);
    // The repainted rectangle reaches 10 pixels below the client area.
    client.bottom += 10;
    InvalidateRect(m_hWnd, &client, TRUE);
}

void CLinkStatic::OnClicked() {
    m_hovered = false;
    const INT_PTR result = OpenTarget(m_target.c_str(), SW_SHOW);
    // Values above 32 count as success and mark the link visited, which also repaints it; anything
    // else is shown through LinkErrorText and leaves the link unvisited.
    m_visited = result > 32;
    if (m_visited) {
        MarkVisited(true);
    } else {
        MessageBeep(MB_ICONEXCLAMATION);
        AppMessageBox(LinkErrorText(static_cast<int>(result)).c_str(), MB_ICONEXCLAMATION | MB_OK);
    }
}
