/*
 * Lists the direct, visible children of a window: control ID, class name, window text, and the
 * name and keyboard shortcut that the control's client accessible object reports.
 * `EnumChildWindows` hands every visible descendant to `Collect`, and the loop then keeps only
 * those whose parent is the window itself. Text is read with a time-limited message, so a hung
 * target stalls the call at most 5 seconds per control.
 */
#include "Accessibility.h"

#include <oleacc.h>

namespace {

// Takes ownership of the BSTR and frees it. With -1 as the length the count includes the
// terminator, which the resize drops; if conversion fails, the one-character buffer shrinks to an
// empty string.
std::string Utf8(BSTR text) {
    if (!text) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], n, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    SysFreeString(text);
    return utf8;
}

// `EnumChildWindows` visits grandchildren too, so filtering by parent is left to the caller;
// returning TRUE keeps the enumeration going.
BOOL CALLBACK Collect(HWND child, LPARAM param) {
    auto* controls = reinterpret_cast<std::vector<HWND>*>(param);
    if (IsWindowVisible(child)) controls->push_back(child);
    return TRUE;
}

}  // namespace

std::vector<AccessibleControl> AccessibleControls(HWND window) {
    CoInitialize(nullptr);
    std::vector<HWND> children;
    EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&children));
    std::vector<AccessibleControl> controls;
    for (HWND child : children) {
        // Drops descendants deeper than one level, such as the edit inside a combo box.
        if (GetParent(child) != window) continue;
        AccessibleControl control{GetDlgCtrlID(child), "", "", "", ""};
        char text[512] = "";
        GetClassNameA(child, text, sizeof text);
        control.className = text;
        text[0] = '\0';
        DWORD_PTR copied = 0;
        // `SMTO_ABORTIFHUNG` and the 5000 ms limit keep a hung window from blocking; on failure
        // `text` stays empty.
        SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                            &copied);
        control.text = text;
        IAccessible* accessible = nullptr;
        // Not IID_IAccessible: the import library takes it for oleacc.dll's
        // data, whose address is not the GUID.
        HRESULT hr = AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&accessible));
        if (SUCCEEDED(hr)) {
            VARIANT self;
            VariantInit(&self);
            self.vt = VT_I4;
            // `CHILDID_SELF` asks about the control itself rather than one of its child elements.
            self.lVal = CHILDID_SELF;
            BSTR name = nullptr, shortcut = nullptr;
            // Only `S_OK` is taken, so a control without a name or shortcut keeps an empty field.
            if (accessible->get_accName(self, &name) == S_OK) control.name = Utf8(name);
            if (accessible->get_accKeyboardShortcut(self, &shortcut) == S_OK) control.shortcut = Utf8(shortcut);
            accessible->Release();
        }
        controls.push_back(control);
    }
    return controls;
}
