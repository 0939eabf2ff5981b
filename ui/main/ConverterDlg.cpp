// The main window: its messages, start and end, settings, image buttons and
// keys, and the Convert it hands to the batch.
#include "ConverterDlg.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>

#include "App.h"
#include "ConversionBatch.h"
#include "JobListStore.h"
#include "PathText.h"
#include "ProgressDlg.h"
#include "ProgramFolder.h"
#include "SettingsFile.h"
#include "Skin.h"
#include "WhenDoneDlg.h"
#include "WideText.h"
#include "resource.h"

// Several controls share a handler: both Convert buttons start the batch, both Settings buttons
// open the settings, and Add has a small button, a large one and a menu item. The three combo
// boxes are handled only on CBN_SELCHANGE, and the list entries only for notifications from
// IDC_LIST_JOBS.
const MessageEntry<CConverterDlg> CConverterDlg::kMessages[] = {
    ::OnMessage(WM_SYSCOMMAND, &CConverterDlg::OnSysCommand),
    ::OnMessage(WM_PAINT, &CConverterDlg::OnPaint),
    ::OnMessage(WM_QUERYDRAGICON, &CConverterDlg::OnQueryDragIcon),
    OnCommand(IDC_BUTTON_ADD_SMALL, &CConverterDlg::OnAddFiles),
    OnCommand(IDC_BUTTON_CHANGE, &CConverterDlg::OnChangeOutputFolder),
    OnCommand(IDC_BUTTON_HELP, &CConverterDlg::OnHelpButton),
    OnCommand(ID_HELP_CONTENT, &CConverterDlg::ShowHelpContents),
    OnCommand(ID_HELP_TIP_OF_THE_DAY, &CConverterDlg::OnTipOfTheDay),
    OnCommand(ID_HELP_ABOUT, &CConverterDlg::OnAbout),
    OnCommand(ID_HELP_HOME_PAGE, &CConverterDlg::OnHomePage),
    OnCommand(ID_EDIT_REMOVE, &CConverterDlg::OnRemoveFile),
    OnCommand(ID_EDIT_MOVE_UP, &CConverterDlg::OnMoveUp),
    OnCommand(ID_EDIT_MOVE_DOWN, &CConverterDlg::OnMoveDown),
    OnNotify(NM_RCLICK, IDC_LIST_JOBS, &CConverterDlg::OnListRightClick),
    OnNotify(LVN_GETINFOTIPA, IDC_LIST_JOBS, &CConverterDlg::OnListInfoTip),
    OnCommand(IDC_BUTTON_CONVERT, &CConverterDlg::RunConversionBatch),
    OnCommand(IDC_BUTTON_QUICK_CONVERT, &CConverterDlg::RunConversionBatch),
    OnCommand(IDC_BUTTON_SETTINGS, &CConverterDlg::OnOutputSettings),
    OnCommand(IDC_BUTTON_QUICK_SETTINGS, &CConverterDlg::OnOutputSettings),
    OnCommand(IDC_COMBO_FORMAT, &CConverterDlg::OnSelchangeFormatCombo, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_TV_MODE, &CConverterDlg::OnSelchangeTvModeCombo, CBN_SELCHANGE),
    OnCommand(IDC_BUTTON_ADD, &CConverterDlg::OnAddFiles),
    OnCommand(ID_EDIT_ADD, &CConverterDlg::OnAddFiles),
    OnCommand(IDC_BUTTON_REMOVE, &CConverterDlg::OnRemoveFile),
    OnCommand(IDC_BUTTON_MOVE_UP, &CConverterDlg::OnMoveUp),
    OnCommand(IDC_BUTTON_MOVE_DOWN, &CConverterDlg::OnMoveDown),
    OnCommand(IDC_COMBO_ASPECT, &CConverterDlg::OnSelchangeAspectCombo, CBN_SELCHANGE),
    ::OnMessage(WM_DROPFILES, &CConverterDlg::OnDropFiles),
    ::OnMessage(WM_DPICHANGED, &CConverterDlg::OnDpiChanged),
    ::OnMessage(WM_QUERYENDSESSION, &CConverterDlg::OnQueryEndSession),
    ::OnMessage(WM_ENDSESSION, &CConverterDlg::OnEndSession),
    ::OnMessage(WM_SIZE, &CConverterDlg::OnSize),
    ::OnMessage(WM_APP_KEPT_LIST, &CConverterDlg::OnTellKeptList),
    EndOfMessages<CConverterDlg>(),
};

namespace {

// Used only until the first conversion run sets the size.
const PictureSize kInitialSizes[] = {
    {160, 80}, {160, 120}, {288, 256}, {320, 160}, {320, 180}, {320, 240}, {480, 240}, {480, 360}, {480, 480},
    {576, 400}, {592, 384}, {624, 368}, {640, 272}, {640, 352}, {672, 336}, {720, 320}, {752, 304}, {784, 288},
};

// One row per image button; the pointer to member lets a single loop in ConfigureImageButtons set
// up each of the dialog's image buttons.
struct ImageButtonSetup {
    CImageButton CConverterDlg::*button;
    int icon;
    int size;  // 0: the icon's own size
    const char* tip;
    const char* name;  // what a screen reader says of a button without a caption
};

// Pixels at 96 dpi, both for the toolbar icons and for the image slot given to buttons without a
// name.
const int kToolbarIconSize = 48;

// Rows with a fixed size and no name are the toolbar buttons, which show captions; the small list
// buttons have no caption and get a name for screen readers instead.
const ImageButtonSetup kImageButtons[] = {
    {&CConverterDlg::m_convertButton, IDI_CONVERT, kToolbarIconSize, "Start converting", nullptr},
    {&CConverterDlg::m_settingsButton, IDI_SETTINGS, kToolbarIconSize, "Settings...", nullptr},
    {&CConverterDlg::m_addButton, IDI_ADD, kToolbarIconSize, "Add video files to the list", nullptr},
    {&CConverterDlg::m_helpButton, IDI_HELP, 0, "About,help,home page,tip of the day.", nullptr},
    {&CConverterDlg::m_addSmallButton, IDI_ADD_SMALL, 0, "Add video files to the list", "Add files"},
    {&CConverterDlg::m_removeButton, IDI_REMOVE_SMALL, 0, "Remove the selected video file", "Remove"},
    {&CConverterDlg::m_moveUpButton, IDI_MOVE_UP, 0, "Move the selected video file up", "Move up"},
    {&CConverterDlg::m_moveDownButton, IDI_MOVE_DOWN, 0, "Move the selected video file down", "Move down"},
};

}  // namespace

// Settings are read before the window exists, so OnInitDialog can put the stored output folder
// into its edit box.
CConverterDlg::CConverterDlg(CWindow* parent) : CDialogImpl(IDD_MAIN, parent) {
    m_hIcon = LoadIconA(GetApp()->m_instance, MAKEINTRESOURCEA(IDI_MAINFRAME));
    LoadSettings();
}

// The progress window belongs to this dialog; settings are saved last, however the dialog ends.
CConverterDlg::~CConverterDlg() {
    delete ProgressWindow;
    ProgressWindow = nullptr;
    SaveSettings();
}

void CConverterDlg::LoadSettings() {
    char folder[kPathBufferSize];
    // A false result leaves m_knowsProgramFolder false, and then neither LoadSettings nor
    // SaveSettings touches a file.
    m_knowsProgramFolder = GetProgramFolder(folder);
    m_programFolder = folder;
    // Without its own folder the program must not read or write another one's files.
    if (m_knowsProgramFolder) ::LoadSettings(m_programFolder, ConversionSettings, m_outputFolder);
}

void CConverterDlg::SaveSettings() {
    // Returns quietly when there is no program folder or when saving worked; a failure is told to
    // the user only once per dialog, even though saving is tried again, for example at session end
    // and in the destructor.
    if (!m_knowsProgramFolder || ::SaveSettings(m_programFolder, ConversionSettings, m_outputFolder)) return;
    if (m_saveFailureTold) return;
    m_saveFailureTold = true;
    m_user.Tell("The settings could not be saved in %s: the file or its folder is read-only. Copy the program to a "
                "folder of your own to keep them.",
                JoinPath(m_programFolder, "option.ini"), UserPort::Warning);
}

void CConverterDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_COMBO_ASPECT, m_aspectCombo);
    dx.Control(IDC_COMBO_TV_MODE, m_tvModeCombo);
    dx.Control(IDC_COMBO_FORMAT, m_formatCombo);
    dx.Control(IDC_EDIT_FOLDER, m_folderEdit);
    dx.Control(IDC_BUTTON_CHANGE, m_changeButton);
    dx.Control(IDC_BUTTON_MOVE_UP, m_moveUpButton);
    dx.Control(IDC_BUTTON_REMOVE, m_removeButton);
    dx.Control(IDC_BUTTON_MOVE_DOWN, m_moveDownButton);
    dx.Control(IDC_BUTTON_ADD_SMALL, m_addSmallButton);
    dx.Control(IDC_BUTTON_HELP, m_helpButton);
    dx.Control(IDC_BUTTON_ADD, m_addButton);
    dx.Control(IDC_BUTTON_CONVERT, m_convertButton);
    dx.Control(IDC_BUTTON_SETTINGS, m_settingsButton);
    dx.Control(IDC_LIST_JOBS, m_jobListCtrl);
}

void CConverterDlg::OnOK() {
    // Enter acts only on a focused push button or owner-drawn button inside this dialog; from any
    // other control it does nothing, so OnOK never closes the dialog.
    HWND focus = GetFocus();
    // Sixteen bytes hold "Button"; a longer class name comes back truncated and fails the
    // comparison.
    char className[16] = "";
    if (!focus || !IsChild(m_hWnd, focus) || !GetClassNameA(focus, className, sizeof className) ||
        lstrcmpiA(className, "Button") != 0)
        return;
    // Check boxes and radio buttons have no Enter of their own.
    const LONG_PTR type = GetWindowLongPtrA(focus, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW)
        SendMessageA(focus, BM_CLICK, 0, 0);
}

BOOL CConverterDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The About item is added only when its string loads non-empty; OnSysCommand recognises its
    // id.
    if (HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE)) {
        char about[256] = "";
        LoadStringA(GetApp()->m_instance, IDS_ABOUTBOX, about, sizeof about);
        if (about[0]) {
            AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    // The same icon serves as both big and small icon, and OnPaint and OnQueryDragIcon use it too.
    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    InitJobList();
    ConfigureImageButtons();
    m_desktop.Attach(m_hWnd);
    // Files dropped on the list reach the window too: the drop goes to the
    // nearest window that accepts files.
    DragAcceptFiles(m_hWnd, TRUE);

    // A stored index outside the table falls back to 320 x 240: index 5 gives {320, 240}, while
    // index 18 or -1 gives the fallback.
    const bool known = m_sizePresetIndex >= 0 && m_sizePresetIndex < static_cast<int>(std::size(kInitialSizes));
    const PictureSize initial = known ? kInitialSizes[m_sizePresetIndex] : PictureSize{320, 240};
    m_targets.OutputWidth = initial.width;
    m_targets.OutputHeight = initial.height;

    m_folderEdit.SetText(m_outputFolder.c_str());
    JobList.ResetTotal();
    TakeBackTheList();

    // The progress window is created once, centred and hidden, and a batch shows it; if creation
    // fails, the object still exists and the destructor deletes it.
    ProgressWindow = new CProgressDlg();
    if (ProgressWindow->CreateModeless(this)) {
        ProgressWindow->CenterOnParent();
        ShowWindow(ProgressWindow->m_hWnd, SW_HIDE);
    }

    InitOutputChoices();
    return TRUE;
}

namespace {

// The width of the image that an icon resource gives for size 0.
int OwnIconSize(int id) {
    // A size of 0 without LR_DEFAULTSIZE loads the icon at the resource's own size.
    HICON icon = static_cast<HICON>(
        LoadImageA(GetApp()->m_instance, MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    ICONINFO info = {};
    // GetIconInfo makes mask and colour bitmaps that the caller must delete; because the structure
    // starts zeroed, the checks skip bitmaps that were never made.
    const bool read = icon && GetIconInfo(icon, &info);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (icon) DestroyIcon(icon);
    // An icon's hotspot is its centre, so twice its x gives the width: a 32-pixel icon has its
    // hotspot at 16. A result of 0 means the size could not be read.
    return read ? static_cast<int>(info.xHotspot * 2) : 0;
}

}  // namespace

void CConverterDlg::ConfigureImageButtons() {
    // At 100 % the sizes stay as the resources give them; elsewhere each
    // image is picked for the display, from the sizes the icons hold.
    const bool scaled = Dpi() != 96;
    for (const ImageButtonSetup& setup : kImageButtons) {
        CImageButton& button = this->*setup.button;
        // At 96 dpi a size of 0 is passed on unchanged; at other dpi the icon's own size is read
        // first, so that Scaled has a number to work on.
        const int size = scaled ? Scaled(setup.size ? setup.size : OwnIconSize(setup.icon)) : setup.size;
        button.LoadIcons(setup.icon, size, size, 0, 0, 0);
        button.SetToolTip(setup.tip, true);
        if (setup.name)
            button.SetName(setup.name);
        else  // the toolbar's captions on one line, Help's smaller icon too
            button.SetImageSlot(scaled ? Scaled(kToolbarIconSize) : kToolbarIconSize);
        button.UseParentBackground(false);
        button.SetImageAlignment(1, true);
    }
}

LRESULT CConverterDlg::OnSysCommand(WPARAM id, LPARAM parameter) {
    // The system uses the low four bits of a system command id, so they are masked off before
    // comparing.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        OnAbout();
        return 0;
    }
    // Every other system command gets the default handling.
    return DefWindowProcA(m_hWnd, WM_SYSCOMMAND, id, parameter);
}

LRESULT CConverterDlg::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    // Only a minimized window draws anything here: the icon, centred in the client area. With a
    // client 36 wide and a 32-pixel icon, x is (36 - 32 + 1) / 2 = 2.
    if (IsIconic(m_hWnd)) {
        SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        RECT client;
        GetClientRect(m_hWnd, &client);
        const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc, x, y, m_hIcon);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CConverterDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

LRESULT CConverterDlg::OnDpiChanged(WPARAM dpi, LPARAM suggested) {
    // The low word of wParam is the new dpi. Columns are rescaled only between two known and
    // different values; the first message just records the dpi.
    const UINT toDpi = LOWORD(dpi);
    if (toDpi && m_listDpi && toDpi != m_listDpi) RescaleJobListColumns(m_listDpi, toDpi);
    m_listDpi = toDpi;
    // lParam points to the rectangle Windows suggests for the new dpi; the window takes it as
    // given, and the buttons are then rebuilt at the new size.
    const RECT* place = reinterpret_cast<const RECT*>(suggested);
    SetWindowPos(m_hWnd, nullptr, place->left, place->top, place->right - place->left, place->bottom - place->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ConfigureImageButtons();
    return 0;
}

bool CConverterDlg::PreTranslateMessage(MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return CDialog::PreTranslateMessage(msg);
    // The high bit of GetKeyState is set while the key is down.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool plain = !shift && !control && !alt;
    // F1 without modifiers opens help wherever the focus is.
    if (msg.wParam == VK_F1 && plain) {
        ShowHelpContents();
        return true;
    }
    // Delete and the context-menu keys count only when the key message goes to the job list
    // itself.
    if (msg.hwnd != m_jobListCtrl.m_hWnd) return CDialog::PreTranslateMessage(msg);
    if (msg.wParam == VK_DELETE && plain) {
        OnRemoveFile();
        return true;
    }
    // Shift+F10 and the Applications key are the keyboard ways to ask for a context menu.
    if ((msg.wParam == VK_F10 && shift && !control && !alt) || (msg.wParam == VK_APPS && plain)) {
        OnListMenuKey();
        return true;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CConverterDlg::RunConversionBatch() {
    // m_busy turns away a second start while a run is in progress.
    if (m_busy) return;
    m_outputFolder = Utf8Prefix(m_folderEdit.GetText(), kMaxPathChars);
    ConversionBatch batch({m_files, m_runs, m_user, *ProgressWindow, m_clock, *this, m_desktop}, ProcessEngineState(),
                          ConversionsAtOnce());
    // OnSize, OnQueryEndSession and OnEndSession check m_converting while Run is working.
    m_converting = true;
    m_busy = true;
    const BatchOutcome outcome =
        batch.Run(m_outputFolder, ConversionSettings.outputFormat, OutputChoicesText(ConversionSettings, m_outputFolder));
    m_busy = false;
    m_converting = false;
    // Clears any shutdown reason that OnQueryEndSession set during the run.
    ShutdownBlockReasonDestroy(m_hWnd);
    FollowTheBatch(outcome);
}

void CConverterDlg::FollowTheBatch(const BatchOutcome& outcome) {
    // Closing goes through a posted WM_CLOSE, handled after this call returns.
    if (outcome.whenDone == WhenDoneClose) {
        // As the close box does: the list and the settings are kept.
        PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    // Any choice other than close, sleep or shut down needs nothing more.
    if (outcome.whenDone != WhenDoneSleep && outcome.whenDone != WhenDoneShutDown) return;
    // Through the lambda, the countdown can ask whether other conversions are still running.
    CWhenDoneDlg countdown(outcome.whenDone, outcome.lastMessage, [this] { return m_files.OthersConverting(); }, this);
    if (countdown.DoModal() != IDOK) return;
    // Settings are saved before the computer sleeps or shuts down, since a shutdown may leave no
    // later chance.
    SaveSettings();
    const bool sleeping = outcome.whenDone == WhenDoneSleep;
    if (!(sleeping ? m_desktop.PutToSleep() : m_desktop.ShutDown()))
        m_user.Tell(sleeping ? "Windows did not let the computer go to sleep." : "Windows did not let the computer shut down.",
                    UserPort::Warning);
}

LRESULT CConverterDlg::OnSize(WPARAM kind, LPARAM) {
    // Only during a run does the progress window follow the main window: hidden when it is
    // minimized, shown again when it is restored.
    if (!m_converting || !ProgressWindow) return 0;
    if (kind == SIZE_MINIMIZED) ShowWindow(ProgressWindow->m_hWnd, SW_HIDE);
    if (kind == SIZE_RESTORED) ShowWindow(ProgressWindow->m_hWnd, SW_SHOW);
    return 0;
}

LRESULT CConverterDlg::OnQueryEndSession(WPARAM, LPARAM) {
    // Outside a run the session may end, with the settings saved first.
    if (!m_converting) {
        SaveSettings();
        return TRUE;
    }
    // Held, with the reason Windows shows beside the program's name.
    std::string files;
    // Lists each converting input by its FileNamePart, joined with ", ": inputs named a and b give
    // "Converting a, b".
    for (const std::string& input : m_runs.ConvertingInputs())
        files += (files.empty() ? "" : ", ") + FileNamePart(input);
    // ShutdownBlockReasonCreate takes wide text, so the names are widened from UTF-8.
    const std::wstring reason = Widen("Converting " + files, CP_UTF8);
    ShutdownBlockReasonCreate(m_hWnd, reason.c_str());
    // FALSE asks Windows to hold the session end.
    return FALSE;
}

LRESULT CConverterDlg::OnEndSession(WPARAM ending, LPARAM) {
    // A false wParam means the session is not ending after all, so nothing is done.
    if (!ending) return 0;
    // The kept list stays as it stands, so that the files converting come
    // back interrupted, not failed by the encoders ended here.
    m_keepingList = false;
    // The process ends when this returns: nothing half-made may stay.
    if (m_converting) m_runs.EndAllDeletingOutputs(m_files);
    // Settings are saved whether or not a run had to be stopped.
    SaveSettings();
    return 0;
}
