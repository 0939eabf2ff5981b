// Dialogs from templates, modal (with our own loop, so that controls can
// pre-translate their messages) or modeless.
#pragma once

#include "MessageMap.h"
#include "Window.h"

class CDialog;

// Binds control members to their controls when a dialog's data is exchanged.
class DataExchange {
public:
    DataExchange(CDialog& dialog, bool saveAndValidate) : m_dialog(dialog), m_saveAndValidate(saveAndValidate) {}

    bool Saving() const { return m_saveAndValidate; }
    void Control(int id, CWindow& member);
    // A check box's state and a control's text, in the direction of the exchange.
    void Check(int id, bool& value);
    void Text(int id, std::string& value);

private:
    CDialog& m_dialog;
    bool m_saveAndValidate;
};

class CDialog : public CWindow {
public:
    explicit CDialog(UINT templateId, CWindow* parent = nullptr);
    ~CDialog() override;

    INT_PTR DoModal();
    bool CreateModeless(CWindow* parent);
    void EndDialog(INT_PTR result);
    bool UpdateData(bool saveAndValidate);
    void DestroyWindow();

    bool PreTranslateMessage(MSG& msg) override;

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx);
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_templateId;
    CWindow* m_parent;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void RunModalLoop();
    bool PreTranslateChain(MSG& msg);

    bool m_modal = false;
    bool m_endModal = false;
    INT_PTR m_modalResult = IDCANCEL;
};

// A dialog whose messages go to its class's table,
// `static const MessageEntry<T> kMessages[]`.
template <class T>
class CDialogImpl : public CDialog {
public:
    using CDialog::CDialog;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        return Dispatch(static_cast<T*>(this), T::kMessages, message, wParam, lParam, result);
    }
};
