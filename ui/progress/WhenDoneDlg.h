// The minute before the computer sleeps or shuts down after a batch: the
// batch's last message, the seconds left, Cancel and "now".
#pragma once

#include <functional>
#include <string>

#include "Dialog.h"
#include "WhenDone.h"

class CWhenDoneDlg : public CDialogImpl<CWhenDoneDlg> {
public:
    // `othersConverting` says whether another converter converts now.
    CWhenDoneDlg(int32_t choice, std::string lastMessage, std::function<bool()> othersConverting,
                 CWindow* parent);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // "Sleep now" or "Shut down now": not while another converter converts.
    void OnOK() override;

private:
    friend class CDialogImpl<CWhenDoneDlg>;
    static const MessageEntry<CWhenDoneDlg> kMessages[];

    LRESULT OnTimer(WPARAM, LPARAM);
    void ShowCountdown();

    WhenDoneCountdown m_countdown;
    int32_t m_choice;
    std::string m_lastMessage;
    std::function<bool()> m_othersConverting;
    CWindow m_messageText;
    CWindow m_countdownText;
    CWindow m_nowButton;
};
