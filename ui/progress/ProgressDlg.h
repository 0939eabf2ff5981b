// The small modeless window that shows a batch's progress, and the only
// place that knows its controls.
#pragma once

#include "ConverterPorts.h"
#include "Dialog.h"

class CProgressDlg : public CDialogImpl<CProgressDlg>, public ProgressPort {
public:
    CProgressDlg();

    void OnCancelProcessing();
    // The "When done" list: the choice is the setting's at once.
    void OnWhenDoneChanged();

    // The owner is disabled while the window is open, as under a modal dialog.
    void Open(const std::string& text) override;
    void Show(const std::string& text, int32_t perMille) override;
    void ShowFile(const std::string& file) override;
    bool StopRequested() override;
    void ClearStopRequest() override;
    void KeepResponsive() override;
    void Close() override;
    int32_t WhenDone() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Escape and the close box ask to stop, as the Cancel button does; the
    // window itself stays for the next batch.
    void OnCancel() override { OnCancelProcessing(); }
    void OnOK() override {}

private:
    friend class CDialogImpl<CProgressDlg>;
    static const MessageEntry<CProgressDlg> kMessages[];

    // Its minimise box minimises the program: the window is the owner's.
    LRESULT OnSysCommand(WPARAM id, LPARAM parameter);

    CWindow m_progressBar;  // per mille, 0 to 1000
    CWindow m_statusLine;
    CWindow m_whenDoneList;
    std::string m_caption;  // the window's own, which the file's name goes before
};

// The one progress window, made by the main window for its lifetime.
extern CProgressDlg* ProgressWindow;
