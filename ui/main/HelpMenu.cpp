// The Help button's menu and its commands: the help file, Tip of the Day,
// About and the home page; TrackMenu shows it and the list's menu.
#include <windows.h>

#include <string>

#include "AboutDlg.h"
#include "App.h"
#include "ConverterDlg.h"
#include "HelpLaunch.h"
#include "LinkText.h"
#include "PathText.h"
#include "TipDlg.h"
#include "resource.h"

// The menu opens at the cursor unless a place is given; at (-1, -1) it opens 5 pixels inside the
// window's client corner. The caller's `track` shows the resource's first submenu, so it can be
// the plain or the skinned popup. The menu is destroyed once `track` returns, and a menu that
// fails to load shows nothing.
void CConverterDlg::TrackMenu(int menuId, void (*track)(HMENU, UINT, int, int, HWND), const POINT* place) {
    POINT at;
    GetCursorPos(&at);
    if (place) at = *place;
    if (at.x == -1 && at.y == -1) {
        at = {0, 0};
        ClientToScreen(m_hWnd, &at);
        at.x += 5;
        at.y += 5;
    }
    HMENU menu = LoadMenuA(GetApp()->m_instance, MAKEINTRESOURCEA(menuId));
    if (!menu) return;
    track(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, m_hWnd);
    DestroyMenu(menu);
}

void CConverterDlg::OnHelpButton() {
    // The lambda captures nothing, so it fits the function pointer; no rectangle is passed and the
    // result is dropped.
    TrackMenu(IDR_MENU_HELP, [](HMENU menu, UINT flags, int x, int y, HWND owner) {
        TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
    });
}

void CConverterDlg::ShowHelpContents() {
    const std::string help = JoinPath(m_programFolder, "help.chm");
    // The file beside the program is checked first, so a missing one brings a warning naming its
    // path instead of a failed open.
    if (GetFileAttributesA(help.c_str()) == INVALID_FILE_ATTRIBUTES) {
        m_user.Tell("The help file %s is missing. Unzip or install the program again to get it back.", help,
                    UserPort::Warning);
        return;
    }
    ::ShowHelpContents();
}

void CConverterDlg::OnTipOfTheDay() {
    CTipDlg dialog;
    dialog.DoModal();
}

void CConverterDlg::OnAbout() {
    CAboutDlg dialog;
    dialog.DoModal();
}

void CConverterDlg::OnHomePage() { OpenTarget(kHomePageAddress, SW_SHOW); }
