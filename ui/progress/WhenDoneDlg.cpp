/*
 * Runs the countdown window shown before the computer sleeps or shuts down after a batch.
 * OnInitDialog fills in the batch's last message, labels the "now" button for the chosen action,
 * keeps the window topmost and starts a one-second timer. Each tick passes m_countdown whether
 * another converter is converting, then refreshes the countdown text and the button. Once the
 * countdown is Due, the dialog ends with IDOK, the same result the "now" button gives.
 */
#include "WhenDoneDlg.h"

#include "WideText.h"
#include "resource.h"

namespace {
const UINT_PTR kSecondTimer = 1;
}

const MessageEntry<CWhenDoneDlg> CWhenDoneDlg::kMessages[] = {
    ::OnMessage(WM_TIMER, &CWhenDoneDlg::OnTimer),
    EndOfMessages<CWhenDoneDlg>(),
};

CWhenDoneDlg::CWhenDoneDlg(int32_t choice, std::string lastMessage, std::function<bool()> othersConverting,
                           CWindow* parent)
    : CDialogImpl(IDD_WHEN_DONE, parent),
      m_countdown(choice),
      m_choice(choice),
      m_lastMessage(std::move(lastMessage)),
      m_othersConverting(std::move(othersConverting)) {}

void CWhenDoneDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_STATIC_LAST_MESSAGE, m_messageText);
    dx.Control(IDC_STATIC_COUNTDOWN, m_countdownText);
    dx.Control(IDOK, m_nowButton);
}

BOOL CWhenDoneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowTextW(m_messageText.m_hWnd, Widen(m_lastMessage, CP_UTF8).c_str());
    m_nowButton.SetText(m_choice == WhenDoneShutDown ? "Shut down now" : "Sleep now");
    CenterOnParent();
    // Whoever is there sees it over whatever they were doing.
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Look runs before the first ShowCountdown, so the first text and button state already reflect
    // the other converters.
    m_countdown.Look(m_othersConverting());
    ShowCountdown();
    SetTimer(m_hWnd, kSecondTimer, 1000, nullptr);
    return TRUE;
}

LRESULT CWhenDoneDlg::OnTimer(WPARAM id, LPARAM) {
    if (id != kSecondTimer) return 0;
    m_countdown.Tick(m_othersConverting());
    ShowCountdown();
    if (m_countdown.Due()) {
        // The timer is stopped before EndDialog so no further tick reaches a closing dialog.
        KillTimer(m_hWnd, kSecondTimer);
        EndDialog(IDOK);
    }
    return 0;
}

void CWhenDoneDlg::OnOK() {
    // This matches the disabled button, so a press that still arrives while another converter is
    // converting does nothing.
    if (m_othersConverting()) return;
    KillTimer(m_hWnd, kSecondTimer);
    EndDialog(IDOK);
}

void CWhenDoneDlg::ShowCountdown() {
    m_countdownText.SetText(m_countdown.Text().c_str());
    // The "now" button is enabled only while the countdown is not Waiting.
    EnableWindow(m_nowButton.m_hWnd, !m_countdown.Waiting());
}
