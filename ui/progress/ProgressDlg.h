// The small modeless window that shows a conversion's progress.
#pragma once

#include "Dialog.h"
#include "MessageMap.h"

class CProgressDlg : public CDialog {
public:
    CProgressDlg();

    CWindow m_progressBar;  // per mille, 0 to 1000
    CWindow m_statusLine;

    void OnCancelProcessing();

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // Escape and the close box ask to stop, as the Cancel button does; the
    // window itself stays for the next batch.
    void OnCancel() override { OnCancelProcessing(); }
    void OnOK() override {}

private:
    static const MessageEntry<CProgressDlg> kMessages[];
};
