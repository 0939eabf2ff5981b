// The About box: product and version, the two web links, the notices.
#pragma once

#include "Dialog.h"
#include "LinkStatic.h"
#include "TextLabel.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

    CLinkStatic m_supportLink;
    CLinkStatic m_homePageLink;
    CTextLabel m_productLabel;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
};
