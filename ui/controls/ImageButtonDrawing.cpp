// How the image button paints itself: its background, border, icon and
// caption in each state.
#include "ImageButton.h"

#include <algorithm>
#include <string>

namespace {

// Paints four one-pixel lines as opaque ExtTextOutA fills in the background color, which stays
// changed afterwards. The top and left lines stop one pixel short, so the top-right and
// bottom-left corners take bottomRight: in a 10 by 5 rectangle at 0,0 the top line spans x 0 to 8
// and the right column is x 9, y 0 to 4.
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

// The old object is selected back before the pen is deleted, so the pen is no longer selected when
// it is deleted.
void Polyline3(HDC dc, int sysColor, POINT a, POINT b, POINT c) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColor));
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT points[] = {a, b, c};
    Polyline(dc, points, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

// Hovering or pressed wins over focus. Index 0 of each pair is the background and index 1 the
// text.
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
    // The order matters: background, then border, then the icon, which narrows the caption
    // rectangle before the caption is drawn into it. The focus rectangle comes last so it lies on
    // top.
    if (m_transparent)
        PaintParentBackground(dc);
    else
        DrawBackground(dc, rect);
    DrawBorder(dc, rect);

    const std::string text = m_captionDrawn ? GetText() : std::string();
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
    // The parent's pixels under the button are copied once, with the button's screen rectangle
    // mapped into the parent's client coordinates. The copy is reused until DropBackgroundCache
    // clears it.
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
    // The rect is shrunk in place, so DrawBorder draws inside the black frame of a focused or
    // default raised button.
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
    // When pressed, a raised button gets a shadow frame. A flat one gets a sunken edge with the
    // shadow at top left, and only when m_drawBorder is set.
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
    // When not pressed, a raised button gets the four lines of a raised edge. A flat one gets a
    // thin raised edge only while it is hovered.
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
            // Image at the left: with an item from 0 to 100, w of 32 and an origin of 3, the image
            // starts at 3 and the caption at 35.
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
            // Image above the caption, in a slot at least m_imageSlot high and placed from the
            // origin rather than from item.top. With h of 32, a slot of 40 and an origin of 3, the
            // top is 7 and the caption starts 40 lower.
            const int slot = std::max(h, m_imageSlot);
            image.top = m_imageOrigin.y + (slot - h) / 2;
            caption.top += slot;
        } else {
            image.top += (H - h) / 2;
        }
        break;
    case 2:
        if (hasCaption) {
            RECT client = item;
            if (m_hWnd) GetClientRect(m_hWnd, &client);
            // Image at the right of the client area: with a caption from 0 to 100, w of 32 and an
            // origin of 3, the caption becomes 3 to 65 and the image starts at 65.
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
    // A check box shows pressing through its border, so its image is not shifted.
    if (pressed && !m_checkBoxMode) OffsetRect(&image, m_pressedShift.x, m_pressedShift.y);
    return image;
}

void CImageButton::DrawIcon(HDC dc, bool hasCaption, const RECT& item, RECT& caption) {
    // The out icon shows while the button is neither pressed nor, outside check box mode, hovered.
    // Otherwise the in icon is used.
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
    // DT_CALCRECT measures the wrapped text within the area's width, and the box is then centered
    // both ways: text of 60 by 16 in a 100 by 40 area moves by 20 and 12.
    DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    OffsetRect(&box, ((place.right - place.left) - (box.right - box.left)) / 2,
               ((place.bottom - place.top) - (box.bottom - box.top)) / 2);
    SetBkMode(dc, TRANSPARENT);
    // Disabled text is etched: a highlight copy is drawn one pixel down and right, then the shadow
    // copy on top.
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

void CImageButton::DropBackgroundCache() {
    if (!m_cacheDc) return;
    // The old bitmap goes back in first so the cache bitmap is no longer selected when it is
    // deleted. The null fields make the next PaintParentBackground rebuild the cache.
    SelectObject(m_cacheDc, m_cacheOldBitmap);
    DeleteObject(m_cacheBitmap);
    DeleteDC(m_cacheDc);
    m_cacheDc = nullptr;
    m_cacheBitmap = nullptr;
    m_cacheOldBitmap = nullptr;
}
