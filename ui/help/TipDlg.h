// Tip of the Day: one tip of tips.txt per opening, walking on through the
// file; where it got to is kept in the application profile.
#pragma once

#include <string>

#include "Dialog.h"
#include "TipsFile.h"

class CTipDlg : public CDialogImpl<CTipDlg> {
public:
    // Reads the next tip of the file (tips.txt beside the program unless given).
    explicit CTipDlg(CWindow* parent = nullptr, const std::string& tipsPath = DefaultTipsPath());
    ~CTipDlg() override;

    static std::string DefaultTipsPath();

    bool m_showAtStartup = true;
    std::string m_tipText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

private:
    friend class CDialogImpl<CTipDlg>;
    static const MessageEntry<CTipDlg> kMessages[];

    void OnNextTipButton();
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM, LPARAM);
    void OnStartupCheck() {}
    void ReadNextTip(std::string& tip);

    TipsFile m_tipFile;
};
