/*
 * Shows one tip each time the dialog opens and remembers how far into the tips file it got. The
 * constructor reads the profile and opens the file. It restarts at the top when the file's time
 * stamp differs from the stored one, then seeks to the saved position and reads one tip. The
 * destructor writes the new position back. OnPaint draws the bulb, the heading and the tip itself
 * over a white area, and OnCtlColor keeps the static controls there from painting over it.
 */
#include "TipDlg.h"

#include "App.h"
#include "ProgramFolder.h"
#include "resource.h"

namespace {

const char kSection[] = "Tip";
const char kStartUpKey[] = "StartUp";
const char kFilePosKey[] = "FilePos";
const char kTimeStampKey[] = "TimeStamp";
// Scaled, then taken off the bottom of the tip area before that area is painted white.
const int kBitmapBandCut = 50;

// Gives a child's rectangle in the dialog's client coordinates.
RECT ClientRectOf(HWND dialog, int id) {
    RECT rect = {};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

const MessageEntry<CTipDlg> CTipDlg::kMessages[] = {
    OnCommand(IDC_BUTTON_NEXT_TIP, &CTipDlg::OnNextTipButton),
    ::OnMessage(WM_CTLCOLORSTATIC, &CTipDlg::OnCtlColor),
    ::OnMessage(WM_PAINT, &CTipDlg::OnPaint),
    OnCommand(IDC_CHECK_STARTUP, &CTipDlg::OnStartupCheck),
    EndOfMessages<CTipDlg>(),
};

std::string CTipDlg::DefaultTipsPath() {
    char folder[kPathBufferSize];
    return GetProgramFolder(folder) ? JoinPath(folder, "tips.txt") : std::string();
}

CTipDlg::CTipDlg(CWindow* parent, const std::string& tipsPath) : CDialogImpl(IDD_TIP, parent) {
    const CApp* app = GetApp();
    // The StartUp value is inverted: 0, which is also the default when nothing is stored, means
    // show at startup; OnOK writes it back the same way.
    m_showAtStartup = app->GetProfileInt(kSection, kStartUpKey, 0) == 0;
    long position = static_cast<int>(app->GetProfileInt(kSection, kFilePosKey, 0));

    if (!m_tipFile.Open(tipsPath)) {
        m_tipText = LoadAppString(IDS_TIPS_FILE_MISSING);
        return;
    }
    // Another file than the one the position belongs to starts at its top.
    const std::string stamp = m_tipFile.TimeStamp();
    // A changed stamp is stored at once, so the next opening compares against this file.
    if (stamp != app->GetProfileString(kSection, kTimeStampKey, "")) {
        app->WriteProfileString(kSection, kTimeStampKey, stamp.c_str());
        position = 0;
    }
    // When the seek fails, the tip text stays empty after the message.
    if (!m_tipFile.Seek(position)) {
        AppMessageBox(LoadAppString(IDS_TIPS_FILE_TROUBLE).c_str());
        return;
    }
    ReadNextTip(m_tipText);
}

CTipDlg::~CTipDlg() {
    // Only an open file has a position worth keeping; the next dialog then starts after the last
    // tip shown.
    if (m_tipFile.IsOpen()) GetApp()->WriteProfileInt(kSection, kFilePosKey, static_cast<int>(m_tipFile.Position()));
}

void CTipDlg::ReadNextTip(std::string& tip) {
    // Only a failed rewind is reported; other read results pass silently.
    if (m_tipFile.ReadNext(tip) == TipsFile::ReadResult::RewindFailed)
        AppMessageBox(LoadAppString(IDS_TIPS_FILE_TROUBLE).c_str());
}

void CTipDlg::DoDataExchange(DataExchange& dx) {
    dx.Check(IDC_CHECK_STARTUP, m_showAtStartup);
    dx.Text(IDC_STATIC_TIP_TEXT, m_tipText);
}

BOOL CTipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without the file only the missing-file text is shown, so there is no next tip to step to.
    if (!m_tipFile.IsOpen()) EnableWindow(Item(IDC_BUTTON_NEXT_TIP), FALSE);
    return TRUE;
}

void CTipDlg::OnOK() {
    CDialog::OnOK();
    GetApp()->WriteProfileInt(kSection, kStartUpKey, m_showAtStartup ? 0 : 1);
}

void CTipDlg::OnNextTipButton() {
    ReadNextTip(m_tipText);
    // The hidden text keeps the tip too, for whoever reads the dialog.
    SetWindowTextA(Item(IDC_STATIC_TIP_TEXT), m_tipText.c_str());
    // OnPaint draws the tip itself, so the whole dialog is repainted, not just the static.
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT CTipDlg::OnCtlColor(WPARAM, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) == Item(IDC_STATIC_TIP_TEXT))
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    // The empty static over the painted area paints after the dialog: keep it
    // from covering the bulb and the tip.
    if (reinterpret_cast<HWND>(lParam) == Item(IDC_STATIC_TIP_AREA))
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return 0;  // the dialog's own colours
}

LRESULT CTipDlg::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);

    RECT area;
    GetWindowRect(Item(IDC_STATIC_TIP_AREA), &area);
    // The rectangle is trimmed in screen coordinates, before it is mapped to the client.
    area.bottom -= Scaled(kBitmapBandCut);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);

    BITMAP size = {};
    const UINT dpi = Dpi();
    // The drawing made for the display's scale, or the nearest smaller one.
    const int bulbId = dpi >= 192 ? IDB_LIGHT_BULB_200
                       : dpi >= 144 ? IDB_LIGHT_BULB_150
                       : dpi >= 120 ? IDB_LIGHT_BULB_125
                                    : IDB_LIGHT_BULB;
    if (HBITMAP bulb = LoadBitmapA(GetApp()->m_instance, MAKEINTRESOURCEA(bulbId))) {
        GetObjectA(bulb, sizeof size, &size);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bulb);
        // Copies the area's full width at the bitmap's height, starting from the bitmap's top
        // left.
        BitBlt(dc, area.left, area.top, area.right - area.left, size.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bulb);
    }

    std::string heading = LoadAppString(IDS_DID_YOU_KNOW);
    // The heading sits right of the bulb and is as tall as the bitmap; if the bitmap fails to
    // load, size stays zero, so the band starts at the area's left edge and has no height.
    RECT band = {area.left + size.bmWidth, area.top, area.right, area.top + size.bmHeight};
    DrawTextA(dc, heading.c_str(), -1, &band, DT_SINGLELINE | DT_VCENTER);

    RECT tip = ClientRectOf(m_hWnd, IDC_STATIC_TIP_TEXT);
    // DT_NOPREFIX shows & as written; DT_EDITCONTROL leaves out a last line that would only be
    // partly visible.
    DrawTextA(dc, m_tipText.c_str(), -1, &tip, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);

    EndPaint(m_hWnd, &paint);
    return 0;
}
