// The image button's icons, settings, tooltip and the states the mouse,
// the keyboard and the parent give it.
#include "ImageButton.h"

#include <string>

#include "App.h"

// No window exists yet, so the system colors are filled in without a repaint.
CImageButton::CImageButton() { ResetColors(false); }

CImageButton::~CImageButton() {
    DropBackgroundCache();
    DestroyIcons();
    if (m_toolTip) DestroyWindow(m_toolTip);
}

// Icons come from the application's instance when there is one, and otherwise from the program's
// module. A size of 0 takes the resource's own size, and an outId of 0 leaves the out slot empty.
int CImageButton::LoadIcons(int inId, int inWidth, int inHeight, int outId, int outWidth, int outHeight) {
    HINSTANCE instance = GetApp() ? GetApp()->m_instance : GetModuleHandleA(nullptr);
    const auto load = [instance](int id, int w, int h) {
        return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, w, h, LR_DEFAULTCOLOR));
    };
    HICON in = load(inId, inWidth, inHeight);
    HICON out = outId ? load(outId, outWidth, outHeight) : nullptr;
    return SetIcons(in, out);
}

// Takes ownership of the handles, which are destroyed on the next SetIcons or with the button. The
// size is read from the hotspot, which for an icon sits at its center: a 32 by 32 icon has hotspot
// 16, doubled to 32. The bitmap copies made by GetIconInfo are deleted at once.
int CImageButton::SetIcons(HICON in, HICON out) {
    DestroyIcons();
    const HICON given[] = {in, out};
    for (int slot = kIn; slot <= kOut; ++slot) {
        if (!given[slot]) continue;
        ICONINFO info;
        if (!GetIconInfo(given[slot], &info)) {
            DestroyIcons();
            for (HICON icon : given)
                if (icon) DestroyIcon(icon);
            return BadIcon;
        }
        m_icons[slot] = {given[slot], static_cast<int>(info.xHotspot * 2), static_cast<int>(info.yHotspot * 2)};
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    Repaint(false);
    return Ok;
}

void CImageButton::DestroyIcons() {
    for (IconSlot& slot : m_icons) {
        if (slot.icon) DestroyIcon(slot.icon);
        slot = IconSlot{};
    }
}

// Values 0 to 3 are accepted. PlaceImage lays out 0 to 2, and for 3 it leaves the image rectangle
// equal to the item.
int CImageButton::SetImageAlignment(int alignment, bool repaint) {
    if (alignment < 0 || alignment > 3) return BadAlignment;
    m_alignment = alignment;
    if (repaint) Repaint(false);
    return Ok;
}

// Style 0 moves a pressed image and caption one pixel right and one down, and style 1 moves them
// two pixels down. Any other style keeps the current shift.
int CImageButton::SetPressedShift(int style, bool repaint) {
    if (style == 0)
        m_pressedShift = {1, 1};
    else if (style == 1)
        m_pressedShift = {0, 2};
    else
        return BadShiftStyle;
    if (repaint) Repaint(false);
    return Ok;
}

TOOLINFOA CImageButton::TipTool() {
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    // The tip window knows the tool by this window and the id 1, which SetToolTip reuses to update
    // the text.
    tool.uId = 1;
    tool.lpszText = const_cast<char*>(m_tipText.c_str());
    return tool;
}

// The tip window is made once, and only after the window exists and a text has been given. The
// tool covers the client area as it is sized at this moment.
void CImageButton::EnsureToolTip() {
    if (m_toolTip || !m_hWnd || m_tipText.empty()) return;
    m_toolTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, m_hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!m_toolTip) return;
    SendMessageA(m_toolTip, TTM_SETMAXTIPWIDTH, 0, 400);
    TOOLINFOA tool = TipTool();
    GetClientRect(m_hWnd, &tool.rect);
    SendMessageA(m_toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageA(m_toolTip, TTM_ACTIVATE, m_tipActive ? TRUE : FALSE, 0);
}

void CImageButton::SetName(const char* name) {
    m_captionDrawn = false;
    SetText(name);
    Repaint(true);
}

// Before the tip window exists, the text and activation are only stored for EnsureToolTip to use.
void CImageButton::SetToolTip(const char* text, bool activate) {
    if (!text) return;
    m_tipText = text;
    m_tipActive = activate;
    if (!m_toolTip) return;
    TOOLINFOA tool = TipTool();
    SendMessageA(m_toolTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageA(m_toolTip, TTM_ACTIVATE, activate ? TRUE : FALSE, 0);
}

void CImageButton::UseParentBackground(bool repaint) {
    m_transparent = true;
    DropBackgroundCache();
    if (repaint) Repaint(false);
}

void CImageButton::ResetColors(bool repaint) {
    for (auto& pair : m_colors) {
        pair[0] = GetSysColor(COLOR_BTNFACE);
        pair[1] = GetSysColor(COLOR_BTNTEXT);
    }
    if (repaint) Repaint(false);
}

// Ignored unless the button works as a check box. Any nonzero state counts as checked.
void CImageButton::SetCheckState(int state, bool repaint) {
    if (!m_checkBoxMode) return;
    m_checkState = state != 0;
    if (repaint) Repaint(false);
}

void CImageButton::Repaint(bool erase) const {
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE);
}

// Every message goes to the tip window, which is created at the first mouse message. Returning
// false lets the message be dispatched as usual.
bool CImageButton::PreTranslateMessage(MSG& msg) {
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) EnsureToolTip();
    if (m_toolTip) SendMessageA(m_toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    // A fast second click must act as a click, not as a double click.
    if (msg.message == WM_LBUTTONDBLCLK) msg.message = WM_LBUTTONDOWN;
    return false;
}

bool CImageButton::OnReflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_DRAWITEM:
        Paint(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    // A hollow brush lets what lies behind the button show through.
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        result = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
        return true;
    case WM_COMMAND:
        // A click takes the focus and flips the state of a check box.
        if (HIWORD(wParam) == BN_CLICKED) {
            SetFocus(m_hWnd);
            if (m_checkBoxMode) {
                m_checkState = !m_checkState;
                Repaint(false);
            }
        }
        return false;  // the parent gets the click as well
    default:
        return false;
    }
}

bool CImageButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_MOUSEMOVE:
        result = Default(message, wParam, lParam);
        OnMouseMove(lParam);
        return true;
    case WM_MOUSELEAVE:
        CancelHover();
        result = 0;
        return true;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        result = Default(message, wParam, lParam);
        CancelHover();
        return true;
    case WM_ACTIVATE:
        result = Default(message, wParam, lParam);
        if (LOWORD(wParam) == WA_INACTIVE) CancelHover();
        return true;
    case WM_ENABLE:
        result = Default(message, wParam, lParam);
        // Disabling hands the focus to the next tab stop, or to the parent when there is none, so
        // the focus does not stay on a disabled button.
        if (!wParam) {
            HWND parent = GetParent(m_hWnd);
            HWND next = parent ? GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
            SetFocus(next && next != m_hWnd ? next : parent);
            CancelHover();
        }
        return true;
    case WM_SYSCOLORCHANGE:
        result = Default(message, wParam, lParam);
        // New system colors invalidate both the cached background and the colors, which go back to
        // the system defaults.
        DropBackgroundCache();
        ResetColors(true);
        return true;
    case WM_GETDLGCODE:
        result = Default(message, wParam, lParam) | (m_isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return true;
    case BM_SETSTYLE: {
        // The low five bits hold the button type. Bits 0x14 are cleared and BS_OWNERDRAW is set so
        // the control stays owner-drawn: BS_DEFPUSHBUTTON (1) is passed on as 0xB.
        const UINT type = static_cast<UINT>(wParam) & 0x1F;
        if (type == BS_DEFPUSHBUTTON) m_isDefault = true;
        if (type == BS_PUSHBUTTON) m_isDefault = false;
        result = Default(message, (wParam & ~static_cast<WPARAM>(0x14)) | BS_OWNERDRAW, lParam);
        return true;
    }
    case BM_SETCHECK:
        // An indeterminate state counts as checked.
        SetCheckState(wParam == BST_CHECKED || wParam == BST_INDETERMINATE, true);
        result = 0;
        return true;
    case BM_GETCHECK:
        result = m_checkState ? BST_CHECKED : BST_UNCHECKED;
        return true;
    case WM_ERASEBKGND:
        // Nothing is erased here, and Paint covers the whole item.
        result = TRUE;
        return true;
    default:
        return false;
    }
}

void CImageButton::OnMouseMove(LPARAM lParam) {
    // Client coordinates are read as signed shorts because they can be negative.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(m_hWnd, &point);
    HWND under = WindowFromPoint(point);
    // A move with the left button held over a button that is not already hovered, as when a drag
    // comes in from elsewhere, changes nothing.
    if ((GetKeyState(VK_LBUTTON) & 0x8000) && !m_hovering) return;
    PostMessageA(GetParent(m_hWnd), WM_USER + 1, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // Only flat buttons track hovering. GetActiveWindow gives null when no window of this thread
    // is active, and that blocks hovering unless m_trackWhenInactive is set.
    if (!m_flat) return;
    const bool trackingAllowed = m_trackWhenInactive || GetActiveWindow() != nullptr;
    if (under == m_hWnd && trackingAllowed) {
        if (m_hovering) return;
        m_hovering = true;
        Repaint(true);
        // TME_LEAVE is requested once per hover so that a WM_MOUSELEAVE arrives to end it.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        _TrackMouseEvent(&track);
        return;
    }
    CancelHover();
}

void CImageButton::CancelHover() {
    if (m_flat && m_hovering) {
        m_hovering = false;
        Repaint(true);
    }
}
