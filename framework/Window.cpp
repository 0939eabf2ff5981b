/*
 * Binds a window handle to a CWindow object in two ways. A window property holds the object's
 * address, so FromHandle can find the object from any handle. A comctl32 subclass carries the same
 * address as its reference data, so SubclassProc can route each message into the virtual
 * OnMessage, and Default passes it on to the control's own procedure. SubclassDlgItem registers
 * first, then subclasses, then calls PreSubclassWindow. The bond is undone either at WM_NCDESTROY
 * or in the destructor, whichever comes first.
 */
#include "Window.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// The property under which Register stores the object's address; FromHandle and Unregister read
// the same name.
const char kObjectProperty[] = "TarvelWindowObject";
// The same id must be given to SetWindowSubclass and RemoveWindowSubclass, or the removal finds no
// subclass.
const UINT_PTR kSubclassId = 1;

}  // namespace

// When the object dies before its window, the subclass is removed here so that no later message
// reaches SubclassProc with this object's address.
CWindow::~CWindow() {
    if (m_hWnd && m_subclassed) RemoveWindowSubclass(m_hWnd, SubclassProc, kSubclassId);
    Unregister();
}

CWindow* CWindow::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<CWindow*>(GetPropA(hwnd, kObjectProperty)) : nullptr;
}

void CWindow::Register(HWND hwnd) {
    m_hWnd = hwnd;
    SetPropA(hwnd, kObjectProperty, this);
}

// The property is removed only while it still names this object, so another object registered on
// the same handle afterwards keeps its binding.
void CWindow::Unregister() {
    if (m_hWnd && FromHandle(m_hWnd) == this) RemovePropA(m_hWnd, kObjectProperty);
    m_hWnd = nullptr;
}

// An object already holding a handle returns true at once, even when it was only registered and
// never subclassed.
bool CWindow::SubclassDlgItem(int id, HWND parent) {
    if (m_hWnd) return true;
    HWND control = GetDlgItem(parent, id);
    if (!control) return false;
    Register(control);
    m_subclassed = SetWindowSubclass(control, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)) != 0;
    if (m_subclassed) PreSubclassWindow();
    return m_subclassed;
}

bool CWindow::PreTranslateMessage(MSG&) { return false; }

bool CWindow::OnReflect(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool CWindow::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT CWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(m_hWnd, message, wParam, lParam);
}

std::string CWindow::GetText() const {
    const int length = GetWindowTextLengthA(m_hWnd);
    // One extra character for the terminator that GetWindowTextA writes.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(m_hWnd, &text[0], length + 1);
    // Trimmed to what was really copied, which may be fewer than the reported length; for "Abc"
    // the buffer holds 4 characters, 3 are copied and the string ends at 3.
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

// Centres on the owner first, then the parent, else on the work area; for an outer rectangle 0 to
// 1000 wide and a window 400 wide, x is 300.
void CWindow::CenterOnParent() const {
    HWND parent = GetWindow(m_hWnd, GW_OWNER);
    if (!parent) parent = GetParent(m_hWnd);
    RECT outer, own;
    if (parent)
        GetWindowRect(parent, &outer);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &outer, 0);
    GetWindowRect(m_hWnd, &own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    int x = outer.left + (outer.right - outer.left - w) / 2, y = outer.top + (outer.bottom - outer.top - h) / 2;
    // Whole on the parent's monitor, as a dialog opens.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // If the window is wider than the work area, max wins and its left edge sits at work.left.
        x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - w));
        y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - h));
    }
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CWindow::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) {
    CWindow* self = reinterpret_cast<CWindow*>(data);
    // WM_NCDESTROY is the window's last message, so the subclass and the property are dropped
    // here, before the handle becomes invalid.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        self->m_subclassed = false;
        self->Unregister();
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->OnMessage(message, wParam, lParam, result)) return result;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

UINT CWindow::Dpi() const {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once per process at run time, because the function is missing on older Windows;
    // without it, or when it returns 0, the screen's LOGPIXELSY is used, and 96 if that is not
    // positive.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && m_hWnd) {
        const UINT dpi = getDpiForWindow(m_hWnd);
        if (dpi > 0) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}
