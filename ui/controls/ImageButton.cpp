#include "ImageButton.h"

#include <string>

#include "App.h"

namespace {

const int kIn = 0;
const int kOut = 1;

void Draw3dRect(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const auto fill = [dc](int x, int y, int cx, int cy, COLORREF color) {
        SetBkColor(dc, color);
        const RECT line = {x, y, x + cx, y + cy};
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    };
    fill(r.left, r.top, w - 1, 1, topLeft);
    fill(r.left, r.top, 1, h - 1, topLeft);
    fill(r.left + w - 1, r.top, 1, h, bottomRight);
    fill(r.left, r.top + h - 1, w, 1, bottomRight);
}

void Polyline3(HDC dc, int sysColor, POINT a, POINT b, POINT c) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColor));
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT points[] = {a, b, c};
    Polyline(dc, points, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

CImageButton::CImageButton() { ResetColors(false); }

CImageButton::~CImageButton() {
    DropBackgroundCache();
    DestroyIcons();
    if (m_toolTip) DestroyWindow(m_toolTip);
}

int CImageButton::LoadIcons(int inId, int inWidth, int inHeight, int outId, int outWidth, int outHeight) {
    HINSTANCE instance = GetApp() ? GetApp()->m_instance : GetModuleHandleA(nullptr);
    const auto load = [instance](int id, int w, int h) {
        return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, w, h, LR_DEFAULTCOLOR));
    };
    HICON in = load(inId, inWidth, inHeight);
    HICON out = outId ? load(outId, outWidth, outHeight) : nullptr;
    return SetIcons(in, out);
}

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

int CImageButton::SetImageAlignment(int alignment, bool repaint) {
    if (alignment < 0 || alignment > 3) return BadAlignment;
    m_alignment = alignment;
    if (repaint) Repaint(false);
    return Ok;
}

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
    tool.uId = 1;
    tool.lpszText = const_cast<char*>(m_tipText.c_str());
    return tool;
}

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

void CImageButton::DropBackgroundCache() {
    if (!m_cacheDc) return;
    SelectObject(m_cacheDc, m_cacheOldBitmap);
    DeleteObject(m_cacheBitmap);
    DeleteDC(m_cacheDc);
    m_cacheDc = nullptr;
    m_cacheBitmap = nullptr;
    m_cacheOldBitmap = nullptr;
}

void CImageButton::ResetColors(bool repaint) {
    for (auto& pair : m_colors) {
        pair[0] = GetSysColor(COLOR_BTNFACE);
        pair[1] = GetSysColor(COLOR_BTNTEXT);
    }
    if (repaint) Repaint(false);
}

void CImageButton::SetCheckState(int state, bool repaint) {
    if (!m_checkBoxMode) return;
    m_checkState = state != 0;
    if (repaint) Repaint(false);
}

void CImageButton::Repaint(bool erase) const {
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE);
}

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
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        result = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
        return true;
    case WM_COMMAND:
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
        if (!wParam) {
            HWND parent = GetParent(m_hWnd);
            HWND next = parent ? GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
            SetFocus(next && next != m_hWnd ? next : parent);
            CancelHover();
        }
        return true;
    case WM_SYSCOLORCHANGE:
        result = Default(message, wParam, lParam);
        DropBackgroundCache();
        ResetColors(true);
        return true;
    case WM_GETDLGCODE:
        result = Default(message, wParam, lParam) | (m_isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return true;
    case BM_SETSTYLE: {
        const UINT type = static_cast<UINT>(wParam) & 0x1F;
        if (type == BS_DEFPUSHBUTTON) m_isDefault = true;
        if (type == BS_PUSHBUTTON) m_isDefault = false;
        result = Default(message, (wParam & ~static_cast<WPARAM>(0x14)) | BS_OWNERDRAW, lParam);
        return true;
    }
    case BM_SETCHECK:
        SetCheckState(wParam == BST_CHECKED || wParam == BST_INDETERMINATE, true);
        result = 0;
        return true;
    case BM_GETCHECK:
        result = m_checkState ? BST_CHECKED : BST_UNCHECKED;
        return true;
    case WM_ERASEBKGND:
        result = TRUE;
        return true;
    default:
        return false;
    }
}

void CImageButton::OnMouseMove(LPARAM lParam) {
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(m_hWnd, &point);
    HWND under = WindowFromPoint(point);
    if ((GetKeyState(VK_LBUTTON) & 0x8000) && !m_hovering) return;
    PostMessageA(GetParent(m_hWnd), WM_USER + 1, reinterpret_cast<WPARAM>(m_hWnd), 0);
    if (!m_flat) return;
    const bool trackingAllowed = m_trackWhenInactive || GetActiveWindow() != nullptr;
    if (under == m_hWnd && trackingAllowed) {
        if (m_hovering) return;
        m_hovering = true;
        Repaint(true);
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

COLORREF CImageButton::BackColor() const {
    if (m_hovering || m_pressed) return m_colors[ColorIn][0];
    return m_focused ? m_colors[ColorFocus][0] : m_colors[ColorOut][0];
}

COLORREF CImageButton::TextColor() const {
    if (m_hovering || m_pressed) return m_colors[ColorIn][1];
    return m_focused ? m_colors[ColorFocus][1] : m_colors[ColorOut][1];
}

void CImageButton::Paint(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    m_pressed = m_checkBoxMode ? (selected || m_checkState) : selected;
    m_focused = (item.itemState & ODS_FOCUS) != 0;
    m_disabled = (item.itemState & ODS_DISABLED) != 0;

    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    SetBkMode(dc, TRANSPARENT);
    if (m_transparent)
        PaintParentBackground(dc);
    else
        DrawBackground(dc, rect);
    DrawBorder(dc, rect);

    const std::string text = GetText();
    RECT caption = item.rcItem;
    if (m_icons[kIn].icon) DrawIcon(dc, !text.empty(), item.rcItem, caption);
    if (!text.empty()) DrawCaption(dc, caption, text.c_str());

    if ((!m_flat || m_drawFlatFocus) && m_focused) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

void CImageButton::PaintParentBackground(HDC dc) {
    RECT client;
    GetClientRect(m_hWnd, &client);
    if (!m_cacheDc) {
        HWND parent = GetParent(m_hWnd);
        RECT place;
        GetWindowRect(m_hWnd, &place);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        HDC parentDc = GetDC(parent);
        m_cacheDc = CreateCompatibleDC(parentDc);
        m_cacheBitmap = CreateCompatibleBitmap(parentDc, client.right, client.bottom);
        m_cacheOldBitmap = static_cast<HBITMAP>(SelectObject(m_cacheDc, m_cacheBitmap));
        BitBlt(m_cacheDc, 0, 0, client.right, client.bottom, parentDc, place.left, place.top, SRCCOPY);
        ReleaseDC(parent, parentDc);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, m_cacheDc, 0, 0, SRCCOPY);
}

void CImageButton::DrawBackground(HDC dc, RECT& rect) {
    if (!m_flat && (m_focused || m_isDefault)) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(dc, &rect, black);
        InflateRect(&rect, -1, -1);
    }
    HBRUSH face = CreateSolidBrush(BackColor());
    FillRect(dc, &rect, face);
    DeleteObject(face);
}

void CImageButton::DrawBorder(HDC dc, const RECT& r) {
    if (m_pressed) {
        if (!m_flat) {
            HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
            FrameRect(dc, &r, shadow);
            DeleteObject(shadow);
        } else if (m_drawBorder) {
            Draw3dRect(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
        }
        return;
    }
    if (!m_flat) {
        Polyline3(dc, COLOR_BTNHILIGHT, {r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top});
        Polyline3(dc, COLOR_3DLIGHT, {r.left + 1, r.bottom - 1}, {r.left + 1, r.top + 1}, {r.right, r.top + 1});
        Polyline3(dc, COLOR_3DDKSHADOW, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1});
        Polyline3(dc, COLOR_BTNSHADOW, {r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top});
    } else if (m_hovering && m_drawBorder) {
        Draw3dRect(dc, r, GetSysColor(COLOR_BTNHILIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}

RECT CImageButton::PlaceImage(bool hasCaption, const RECT& item, RECT& caption, bool pressed, int w, int h) const {
    RECT image = item;
    const int W = item.right - item.left, H = item.bottom - item.top;
    switch (m_alignment) {
    case 0:
        if (hasCaption) {
            image.left += m_imageOrigin.x;
            caption.left += w + m_imageOrigin.x;
        } else {
            image.left += (W - w) / 2;
        }
        image.top += (H - h) / 2;
        break;
    case 1:
        image.left += (W - w) / 2;
        if (hasCaption) {
            image.top = m_imageOrigin.y;
            caption.top += h;
        } else {
            image.top += (H - h) / 2;
        }
        break;
    case 2:
        if (hasCaption) {
            RECT client = item;
            if (m_hWnd) GetClientRect(m_hWnd, &client);
            caption.right -= caption.left + m_imageOrigin.x + w;
            caption.left = m_imageOrigin.x;
            image.left = client.right - m_imageOrigin.x - w;
            image.top += (H - h) / 2;
        } else {
            image.left += (W - w) / 2;
        }
        break;
    default:
        break;
    }
    if (pressed && !m_checkBoxMode) OffsetRect(&image, m_pressedShift.x, m_pressedShift.y);
    return image;
}

void CImageButton::DrawIcon(HDC dc, bool hasCaption, const RECT& item, RECT& caption) {
    const bool useOut = m_icons[kOut].icon && !m_pressed && (m_checkBoxMode || !m_hovering);
    const IconSlot& slot = m_icons[useOut ? kOut : kIn];
    const RECT image = PlaceImage(hasCaption, item, caption, m_pressed, slot.width, slot.height);
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(slot.icon), 0, image.left, image.top,
               image.right - image.left, image.bottom - image.top,
               DST_ICON | (m_disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CImageButton::DrawCaption(HDC dc, const RECT& area, const char* text) {
    RECT box = area;
    if (m_pressed && !m_checkBoxMode) OffsetRect(&box, m_pressedShift.x, m_pressedShift.y);
    const RECT place = box;
    DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    OffsetRect(&box, ((place.right - place.left) - (box.right - box.left)) / 2,
               ((place.bottom - place.top) - (box.bottom - box.top)) / 2);
    SetBkMode(dc, TRANSPARENT);
    if (m_disabled) {
        OffsetRect(&box, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_CENTER);
        OffsetRect(&box, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
        DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_CENTER);
    } else {
        SetTextColor(dc, TextColor());
        SetBkColor(dc, BackColor());
        DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_CENTER);
    }
}
