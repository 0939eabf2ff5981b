// The main window's owner-drawn button: an icon with its caption, flat until
// the mouse passes over it, sinking when pressed, drawn over a copy of the
// parent's background, with its own tooltip.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "Window.h"

class CImageButton : public CWindow {
public:
    enum ButtonColorState { ColorIn = 0, ColorOut = 1, ColorFocus = 2 };
    enum Result { Ok = 0, BadIcon = 1, BadAlignment = 4, BadShiftStyle = 6 };

    CImageButton();
    ~CImageButton() override;

    int LoadIcons(int inId, int inWidth, int inHeight, int outId, int outWidth, int outHeight);
    int LoadIcons(int inId, int outId) { return LoadIcons(inId, 0, 0, outId, 0, 0); }
    int SetIcons(HICON in, HICON out);
    int SetImageAlignment(int alignment, bool repaint);
    int SetPressedShift(int style, bool repaint);
    // The tip window is made when the mouse first reaches the button: a
    // window of its own per button costs the program's start.
    void SetToolTip(const char* text, bool activate);
    // For an image without a caption: the name a screen reader says, which
    // is not drawn.
    void SetName(const char* name);
    // Above its caption the image is laid out in a slot of at least this
    // height, so that captions of buttons side by side line up whatever
    // their icons' sizes.
    void SetImageSlot(int height) { m_imageSlot = height; }
    void UseParentBackground(bool repaint);
    void ResetColors(bool repaint);
    void SetCheckState(int state, bool repaint);
    int GetCheckState() const { return m_checkState ? 1 : 0; }

    bool PreTranslateMessage(MSG& msg) override;
    bool OnReflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The image's place for an item rectangle; the caption rectangle is
    // narrowed to what the image leaves. Pure geometry, no window needed.
    RECT PlaceImage(bool hasCaption, const RECT& item, RECT& caption, bool pressed, int w, int h) const;

    bool IsHovering() const { return m_hovering; }
    int Alignment() const { return m_alignment; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual void DrawBackground(HDC dc, RECT& rect);
    virtual void DrawBorder(HDC dc, const RECT& rect);
    virtual void DrawIcon(HDC dc, bool hasCaption, const RECT& item, RECT& caption);
    virtual void DrawCaption(HDC dc, const RECT& caption, const char* text);

private:
    static constexpr int kIn = 0;
    static constexpr int kOut = 1;
    struct IconSlot {
        HICON icon = nullptr;
        int width = 0;
        int height = 0;
    };

    void Paint(const DRAWITEMSTRUCT& item);
    void PaintParentBackground(HDC dc);
    void DropBackgroundCache();
    void DestroyIcons();
    void CancelHover();
    void OnMouseMove(LPARAM lParam);
    void EnsureToolTip();
    // The button's one tool of its tip window, with the tip's text.
    TOOLINFOA TipTool();
    void Repaint(bool erase) const;
    COLORREF BackColor() const;
    COLORREF TextColor() const;

    bool m_flat = true;
    bool m_captionDrawn = true;  // false when the text is only its name
    int m_imageSlot = 0;
    bool m_hovering = false;
    bool m_pressed = false;
    bool m_focused = false;
    bool m_disabled = false;
    bool m_isDefault = false;
    bool m_drawBorder = true;
    bool m_drawFlatFocus = false;
    bool m_trackWhenInactive = true;
    int m_alignment = 0;
    POINT m_imageOrigin = {3, 3};
    POINT m_pressedShift = {1, 1};
    bool m_checkBoxMode = false;
    bool m_checkState = false;
    bool m_transparent = false;
    COLORREF m_colors[3][2] = {};  // (background, text) per ButtonColorState
    IconSlot m_icons[2];           // In, Out
    HWND m_toolTip = nullptr;
    std::string m_tipText;
    bool m_tipActive = false;
    HDC m_cacheDc = nullptr;
    HBITMAP m_cacheBitmap = nullptr;
    HBITMAP m_cacheOldBitmap = nullptr;
};
