/*
 * Fills the About box once its controls exist: the product line with its version, and both links
 * with their addresses, always underlined.
 */
#include "AboutDlg.h"

#include <cstdio>

#include "LinkText.h"
#include "SettingsFile.h"
#include "Skin.h"
#include "resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_STATIC_SUPPORT, m_supportLink);
    dx.Control(IDC_STATIC_HOME_PAGE, m_homePageLink);
    dx.Control(IDC_STATIC_PRODUCT, m_productLabel);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The 64 bytes leave room for the fixed text around the version; snprintf truncates anything
    // longer.
    char product[64 + sizeof ProductVersion];
    std::snprintf(product, sizeof product, "Tarvel Video Converter %s", ProductVersion);
    m_productLabel.SetText(product);

    m_homePageLink.SetTarget(kHomePageAddress);
    m_homePageLink.SetAlwaysUnderlined(true);
    m_supportLink.SetTarget(kSupportAddress);
    m_supportLink.SetAlwaysUnderlined(true);

    SkinWindow(m_homePageLink.m_hWnd);
    SkinWindow(m_supportLink.m_hWnd);
    return TRUE;
}
