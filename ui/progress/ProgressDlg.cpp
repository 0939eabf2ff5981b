/*
 * Runs the window shown during a batch. Open disables the main window, resets the bar and the
 * status line, and shows the window centred. Show and ShowFile then report each file and percent,
 * and Close enables the main window again and hides this one. Cancel only sets the shared
 * StopRequested flag: StopRequested reads it, ClearStopRequest resets it, and KeepResponsive pumps
 * one message so the button can be pressed during work. The when-done list reads and writes
 * ConversionSettings.whenDone.
 */
#include "ProgressDlg.h"

#include <commctrl.h>

#include "ComboBox.h"
#include "ConversionSettings.h"
#include "EncoderProcess.h"
#include "EncoderReport.h"
#include "WhenDone.h"
#include "resource.h"

CProgressDlg* ProgressWindow = nullptr;

const MessageEntry<CProgressDlg> CProgressDlg::kMessages[] = {
    OnCommand(IDC_BUTTON_CANCEL_PROCESSING, &CProgressDlg::OnCancelProcessing),
    OnCommand(IDC_COMBO_WHEN_DONE, &CProgressDlg::OnWhenDoneChanged, CBN_SELCHANGE),
    ::OnMessage(WM_SYSCOMMAND, &CProgressDlg::OnSysCommand),
    EndOfMessages<CProgressDlg>(),
};

CProgressDlg::CProgressDlg() : CDialogImpl(IDD_PROGRESS) {}

void CProgressDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_PROGRESS_BAR, m_progressBar);
    dx.Control(IDC_STATIC_STATUS, m_statusLine);
    dx.Control(IDC_COMBO_WHEN_DONE, m_whenDoneList);
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ListChoices choices;
    choices.labels.assign(WhenDoneChoices.begin(), WhenDoneChoices.end());
    choices.selection = ConversionSettings.whenDone;
    choices.enabled = true;
    ShowChoices(m_whenDoneList, choices);
    return TRUE;
}

void CProgressDlg::OnWhenDoneChanged() {
    const int chosen = ComboSelection(m_whenDoneList);
    // Only an index that the choices hold is stored; a selection of -1 is ignored.
    if (WhenDoneChoices.Has(chosen)) ConversionSettings.whenDone = chosen;
}

int32_t CProgressDlg::WhenDone() { return ConversionSettings.whenDone; }

LRESULT CProgressDlg::OnSysCommand(WPARAM id, LPARAM parameter) {
    // The low four bits of a system command are masked off as Windows requires. Minimising this
    // window minimises the main window instead.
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
    // The range is 0 to 1000, so Show's per-mille goes straight to the bar: 250 is a quarter.
    SendMessageA(m_progressBar.m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(0, 1000));
    SendMessageA(m_progressBar.m_hWnd, PBM_SETPOS, 0, 0);
    // The settings may have been read, or their file replaced, since.
    SendMessageA(m_whenDoneList.m_hWnd, CB_SETCURSEL, ConversionSettings.whenDone, 0);
    // Over the main window wherever it has gone since.
    CenterOnParent();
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
