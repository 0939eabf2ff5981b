// The base of every window object: a window handle, the object found again
// from its handle, and subclassing for our own control classes.
#pragma once

#include <windows.h>

#include <string>

class CWindow {
public:
    CWindow() = default;
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    HWND m_hWnd = nullptr;

    static CWindow* FromHandle(HWND hwnd);

    // Binds this object to a control of a dialog; its messages come to
    // OnMessage from then on. Binding an already bound object does nothing.
    bool SubclassDlgItem(int id, HWND parent);
    // Called once a control is bound, for its own set-up.
    virtual void PreSubclassWindow() {}

    // Called for every message the modal loop retrieves for this window or
    // one of its children, before it is dispatched; true swallows it.
    virtual bool PreTranslateMessage(MSG& msg);

    // A notification the parent sent back to its control (drawing, colours,
    // clicks). True: handled, the parent does nothing more with it.
    virtual bool OnReflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    std::string GetText() const;
    void SetText(const char* text) const { SetWindowTextA(m_hWnd, text); }
    HWND Item(int id) const { return GetDlgItem(m_hWnd, id); }
    void CenterOnParent() const;
    // The dots per inch of the display the window is on (96 at 100 %); the
    // system's when Windows is older than 10 version 1607.
    UINT Dpi() const;
    // A length in pixels at 96 dpi, scaled to the window's display.
    int Scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(Dpi()), 96); }

protected:
    // True when the message was handled, with its result in `result`.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The control's own processing, from inside OnMessage.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    void Register(HWND hwnd);
    void Unregister();

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    bool m_subclassed = false;
};
