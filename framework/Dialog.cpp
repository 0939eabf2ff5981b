/*
 * Runs dialogs from resource templates. DoModal creates the window modelessly, disables the owner
 * and runs its own loop until EndDialog sets the end flag, so each message passes
 * PreTranslateChain before IsDialogMessageA. DialogProc binds the object to its window at
 * WM_INITDIALOG, unbinds it at WM_NCDESTROY, and otherwise hands messages to HandleDialogMessage,
 * which reflects control notifications to control objects, then tries the class's OnMessage, then
 * falls back to OnOK and OnCancel. DataExchange moves check states and texts between controls and
 * members in the direction UpdateData gives.
 */
#include "Dialog.h"

#include "App.h"

#include <algorithm>
#include <cctype>
#include <cstring>

void DataExchange::Control(int id, CWindow& member) { member.SubclassDlgItem(id, m_dialog.m_hWnd); }

void DataExchange::Check(int id, bool& value) {
    HWND box = GetDlgItem(m_dialog.m_hWnd, id);
    if (m_saveAndValidate)
        value = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    else
        SendMessageA(box, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DataExchange::Text(int id, std::string& value) {
    HWND control = GetDlgItem(m_dialog.m_hWnd, id);
    if (!m_saveAndValidate) {
        SetWindowTextA(control, value.c_str());
        return;
    }
    const int length = GetWindowTextLengthA(control);
    // The buffer has room for the terminator; resizing to the count actually copied drops it and
    // any shortfall, and a negative count gives an empty string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextA(control, &text[0], length + 1), 0)));
    value = text;
}

CDialog::CDialog(UINT templateId, CWindow* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() { DestroyWindow(); }

void CDialog::DestroyWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
    HWND owner = m_parent ? m_parent->m_hWnd : nullptr;
    // Without a parent the main window owns the dialog, unless the dialog is the main window
    // itself.
    if (!owner && GetApp() && GetApp()->m_mainWindow && GetApp()->m_mainWindow != this)
        owner = GetApp()->m_mainWindow->m_hWnd;
    // Recorded before disabling, so an owner that was already disabled is not enabled afterwards.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);

    m_modal = true;
    m_endModal = false;
    // Cancel is the result when the loop ends without EndDialog, as when the process quits.
    m_modalResult = IDCANCEL;
    if (!CreateDialogParamA(GetApp()->m_instance, MAKEINTRESOURCEA(m_templateId), owner, DialogProc,
                            reinterpret_cast<LPARAM>(this))) {
        m_modal = false;
        return -1;
    }
    // EndDialog may already have run during OnInitDialog; then the dialog is never shown and no
    // loop runs.
    if (!m_endModal) {
        // Templates place a dialog at their owner's corner; users expect it in the middle.
        CenterOnParent();
        if (ownerWasEnabled) EnableWindow(owner, FALSE);
        ShowWindow(m_hWnd, SW_SHOW);
        RunModalLoop();
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
    }
    // Activation returns to the owner before the dialog is destroyed, so the just re-enabled owner
    // is left active.
    if (owner && GetActiveWindow() == m_hWnd) SetActiveWindow(owner);
    DestroyWindow();
    m_modal = false;
    return m_modalResult;
}

void CDialog::RunModalLoop() {
    MSG msg;
    while (!m_endModal) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {  // the process is quitting: end here, let the outer loop see it
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A GetMessageA error also ends the loop, leaving the result as it stands.
        if (got < 0) break;
        // Window objects from the message's target up to the dialog get the first chance to
        // consume it.
        if (PreTranslateChain(msg)) continue;
        if (IsDialogMessageA(m_hWnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool CDialog::PreTranslateMessage(MSG& msg) {
    // A label kept out of sight, there to name the control after it to a
    // screen reader, still gives that control its access key.
    if (msg.message != WM_SYSCHAR || msg.wParam > 0x7F) return false;
    const int key = std::tolower(static_cast<int>(msg.wParam));
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = "", text[128] = "";
        if (IsWindowVisible(child) || !GetClassNameA(child, className, sizeof className) ||
            lstrcmpiA(className, "Static") != 0 || !GetWindowTextA(child, text, sizeof text))
            continue;
        const char* mark = std::strchr(text, '&');
        // Only the first ampersand counts: a label "&Name" matches Alt+N because the lowered
        // letter after the mark equals key 'n'.
        if (!mark || std::tolower(static_cast<unsigned char>(mark[1])) != key) continue;
        // The target is the label's next sibling in z-order; a hidden or disabled one consumes
        // nothing, so default handling proceeds.
        const HWND target = GetWindow(child, GW_HWNDNEXT);
        if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target)) return false;
        // A TRUE lParam makes WM_NEXTDLGCTL focus exactly this control rather than the next or
        // previous one.
        SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
        return true;
    }
    return false;
}

bool CDialog::PreTranslateChain(MSG& msg) {
    for (HWND h = msg.hwnd; h; h = GetParent(h)) {
        CWindow* window = FromHandle(h);
        if (window && window->PreTranslateMessage(msg)) return true;
        // The walk stops at the dialog, so windows above it never see the dialog's messages.
        if (h == m_hWnd) break;
    }
    return false;
}

bool CDialog::CreateModeless(CWindow* parent) {
    m_parent = parent;
    m_modal = false;
    return CreateDialogParamA(GetApp()->m_instance, MAKEINTRESOURCEA(m_templateId),
                              parent ? parent->m_hWnd : nullptr, DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
    m_modalResult = result;
    if (m_modal) {
        m_endModal = true;
        // GetMessageA in the modal loop may be blocked; the posted message makes it return and see
        // the flag.
        PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wake the loop
    } else {
        // A modeless dialog has no loop to end, so its window goes at once.
        DestroyWindow();
    }
}

bool CDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    // Always true, so OnOK always ends the dialog after saving.
    return true;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(false);
    // TRUE lets the dialog manager give focus to the first tab-stop control.
    return TRUE;
}

void CDialog::DoDataExchange(DataExchange&) {}

void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND control = nullptr;
    switch (message) {
    // Each message carries the sending control's handle in a different place; for the colour
    // messages it is the lParam.
    case WM_DRAWITEM: control = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem; break;
    case WM_NOTIFY: control = reinterpret_cast<NMHDR*>(lParam)->hwndFrom; break;
    case WM_COMMAND: control = reinterpret_cast<HWND>(lParam); break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: control = reinterpret_cast<HWND>(lParam); break;
    default: return false;
    }
    // A handle without a window object, or the dialog's own, reflects nothing.
    CWindow* object = control && control != m_hWnd ? FromHandle(control) : nullptr;
    return object && object->OnReflect(message, wParam, lParam, result);
}

namespace {

// Messages whose result a dialog procedure returns itself instead of
// through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORBTN: case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORMSGBOX:
    case WM_COMPAREITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// Controls are not top-level windows, so the platform tells only the dialog
// about colour and setting changes; they must hear of them too.
void ForwardToChildren(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, message, wParam, lParam);
}

}  // namespace

INT_PTR CDialog::HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE) ForwardToChildren(m_hWnd, message, wParam, lParam);
    bool handled = ReflectToControl(message, wParam, lParam, result);
    if (!handled) handled = OnMessage(message, wParam, lParam, result);
    // HIWORD 0 marks a button click or menu command; unhandled OK and Cancel, including Enter and
    // Escape, end the dialog through the overridable handlers.
    if (!handled && message == WM_COMMAND && HIWORD(wParam) == 0) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    // FALSE lets the dialog manager apply its default processing.
    if (!handled) return FALSE;
    // A handled colour message returns its brush here; every other handled message stores its
    // value in DWLP_MSGRESULT and returns TRUE.
    if (ReturnsResultDirectly(message)) return result;
    SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        CDialog* self = reinterpret_cast<CDialog*>(lParam);
        // The object is bound before OnInitDialog so its handlers find it through FromHandle;
        // messages sent before WM_INITDIALOG find no object and get default processing.
        self->Register(hwnd);
        return self->OnInitDialog();
    }
    CDialog* self = static_cast<CDialog*>(FromHandle(hwnd));
    if (!self) return FALSE;
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the window's last message, so after unbinding no further message reaches
        // the object.
        self->Unregister();
        return FALSE;
    }
    return self->HandleDialogMessage(message, wParam, lParam);
}
