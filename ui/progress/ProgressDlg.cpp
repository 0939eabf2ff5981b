#include "ProgressDlg.h"

#include "EncoderReport.h"
#include "resource.h"

const MessageEntry<CProgressDlg> CProgressDlg::kMessages[] = {
    OnCommand(IDC_BUTTON_CANCEL_PROCESSING, &CProgressDlg::OnCancelProcessing),
};

CProgressDlg::CProgressDlg() : CDialog(IDD_PROGRESS) {}

void CProgressDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_PROGRESS_BAR, m_progressBar);
    dx.Control(IDC_STATIC_STATUS, m_statusLine);
}

bool CProgressDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return Dispatch(this, kMessages, message, wParam, lParam, result);
}

void CProgressDlg::OnCancelProcessing() {
    m_statusLine.SetText("Cancel processing...");
    StopRequested = 1;
}
