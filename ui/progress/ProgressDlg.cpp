#include "ProgressDlg.h"

#include <commctrl.h>

#include "EncoderProcess.h"
#include "EncoderReport.h"
#include "resource.h"

CProgressDlg* ProgressWindow = nullptr;

const MessageEntry<CProgressDlg> CProgressDlg::kMessages[] = {
    OnCommand(IDC_BUTTON_CANCEL_PROCESSING, &CProgressDlg::OnCancelProcessing),
    ::OnMessage(WM_SYSCOMMAND, &CProgressDlg::OnSysCommand),
    EndOfMessages<CProgressDlg>(),
};

CProgressDlg::CProgressDlg() : CDialogImpl(IDD_PROGRESS) {}

void CProgressDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_PROGRESS_BAR, m_progressBar);
    dx.Control(IDC_STATIC_STATUS, m_statusLine);
}

LRESULT CProgressDlg::OnSysCommand(WPARAM id, LPARAM parameter) {
    if ((id & 0xFFF0) == SC_MINIMIZE && m_parent) {
        ShowWindow(m_parent->m_hWnd, SW_MINIMIZE);
        return 0;
    }
    return DefWindowProcA(m_hWnd, WM_SYSCOMMAND, id, parameter);
}

void CProgressDlg::OnCancelProcessing() {
    m_statusLine.SetText("Cancel processing...");
    ::StopRequested = 1;
}

void CProgressDlg::Open(const std::string& text) {
    if (m_parent) EnableWindow(m_parent->m_hWnd, FALSE);
    m_statusLine.SetText(text.c_str());
    SendMessageA(m_progressBar.m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(0, 1000));
    SendMessageA(m_progressBar.m_hWnd, PBM_SETPOS, 0, 0);
    ShowWindow(m_hWnd, SW_SHOW);
}

void CProgressDlg::Show(const std::string& text, int32_t perMille) {
    m_statusLine.SetText(text.c_str());
    SendMessageA(m_progressBar.m_hWnd, PBM_SETPOS, perMille, 0);
}

void CProgressDlg::ShowFile(const std::string& file) {
    // The program's name stays after the file's, as Windows titles go.
    if (m_caption.empty()) {
        char caption[128] = "";
        GetWindowTextA(m_hWnd, caption, sizeof caption);
        m_caption = caption;
    }
    SetWindowTextA(m_hWnd, (file + " - " + m_caption).c_str());
}

bool CProgressDlg::StopRequested() { return ::StopRequested != 0; }

void CProgressDlg::ClearStopRequest() { ::StopRequested = 0; }

void CProgressDlg::KeepResponsive() { PumpOneMessage(); }

void CProgressDlg::Close() {
    if (m_parent) EnableWindow(m_parent->m_hWnd, TRUE);
    ShowWindow(m_hWnd, SW_HIDE);
}
