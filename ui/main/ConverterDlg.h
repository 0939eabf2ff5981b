// The program's main window: the job list, the command buttons, the output
// folder and the quick lists of format, TV mode and aspect ratio.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BatchReport.h"
#include "ConversionSettings.h"
#include "ConverterPorts.h"
#include "EncodeTargets.h"
#include "Desktop.h"
#include "Dialog.h"
#include "EncoderRuns.h"
#include "FileSystem.h"
#include "ImageButton.h"
#include "MessageBoxUser.h"

// Tells what the start made of the kept list, once the window shows.
constexpr UINT WM_APP_KEPT_LIST = WM_APP + 1;

// The window starts the add and the batch, whose rules live in the core,
// with its encoder runs, and holds the list's rows.

class CConverterDlg : public CDialogImpl<CConverterDlg>, private JobRowsPort {
public:
    explicit CConverterDlg(CWindow* parent = nullptr);
    ~CConverterDlg() override;

    void LoadSettings();
    void SaveSettings();

    int m_sizePresetIndex = 5;  // 320 x 240 until the first run sets the size
    EncodeTargets m_targets;
    std::string m_outputFolder = kDefaultOutputFolder;
    CWindow m_aspectCombo;
    CWindow m_tvModeCombo;
    CWindow m_formatCombo;
    CWindow m_folderEdit;
    CImageButton m_changeButton;
    CImageButton m_moveUpButton;
    CImageButton m_removeButton;
    CImageButton m_moveDownButton;
    CImageButton m_addSmallButton;
    CImageButton m_helpButton;
    CImageButton m_addButton;
    CImageButton m_convertButton;
    CImageButton m_settingsButton;
    CWindow m_jobListCtrl;
    HICON m_hIcon = nullptr;

    // F1 anywhere in the window; Delete, Shift+F10 and the menu key in the list.
    bool PreTranslateMessage(MSG& msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Enter: presses the focused button, and never closes the window.
    void OnOK() override;

private:
    friend class CDialogImpl<CConverterDlg>;
    static const MessageEntry<CConverterDlg> kMessages[];

    LRESULT OnSysCommand(WPARAM id, LPARAM parameter);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    // Moved to a display of another scale: take its size, pick its images.
    LRESULT OnDpiChanged(WPARAM dpi, LPARAM suggested);
    // Minimised and restored during a batch: the progress window goes and
    // comes back with the window.
    LRESULT OnSize(WPARAM kind, LPARAM size);
    void OnChangeOutputFolder();
    void OnHelpButton();
    void ShowHelpContents();
    void OnTipOfTheDay();
    void OnAbout();
    void OnHomePage();
    void OnOutputSettings();
    void OnSelchangeFormatCombo();
    void OnSelchangeTvModeCombo();
    void OnSelchangeAspectCombo();
    // The lists of format, TV mode and aspect, filled and set from the settings.
    void InitOutputChoices();
    void UpdateTvModeCombo();
    void UpdateAspectCombo();
    void ConfigureImageButtons();
    // Shows a popup menu of the resources at `place` (screen coordinates),
    // else at the mouse, the main window owning it.
    void TrackMenu(int menuId, void (*track)(HMENU, UINT, int, int, HWND), const POINT* place = nullptr);

    // Job list
    void InitJobList();
    void RescaleJobListColumns(UINT fromDpi, UINT toDpi);
    // No empty header after Status, whatever the dpi.
    void FillJobListWidth();
    void OnAddFiles();
    void AddFiles(const std::vector<std::string>& paths);
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    // Windows asks whether its session may end, then ends it.
    LRESULT OnQueryEndSession(WPARAM, LPARAM);
    LRESULT OnEndSession(WPARAM ending, LPARAM);
    void OnRemoveFile();
    void OnMoveUp();
    void OnMoveDown();
    void MoveSelection(int step);
    void SwapRows(int from, int to);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    // A row's tip: the output of a done row, the whole reason of a failed one.
    void OnListInfoTip(NMHDR* header, LRESULT* result);
    // The list's menu from the keyboard, below the selected row.
    void OnListMenuKey();
    int SelectedRow() const;
    // The list kept beside option.ini after every change, so that a crash,
    // a kill or a restart loses none of it; taken back at start. The first
    // list of this folder no running converter holds, held for this one;
    // "" when there is none to hold.
    std::string ClaimKeptList() const;
    void KeepTheList();
    void TakeBackTheList();
    LRESULT OnTellKeptList(WPARAM, LPARAM);

    // Conversion
    void RunConversionBatch();
    // What the user chose to follow the batch: close, or sleep or shut down
    // after a minute that can be cancelled.
    void FollowTheBatch(const BatchOutcome& outcome);

    // JobRowsPort
    std::vector<std::string> Paths() override;
    void Append(const std::string& path) override;
    RowStatus Status(int32_t row) override;
    void SetStatus(int32_t row, const RowStatus& status) override;

    std::string m_programFolder;
    bool m_knowsProgramFolder = false;
    WindowsFileSystem m_files;
    TickClock m_clock;
    MessageBoxUser m_user;
    WindowsDesktop m_desktop;
    std::vector<RowStatus> m_rowStatus;  // in the rows' order
    EncoderRuns m_runs{m_programFolder, m_targets};
    UINT m_listDpi = 0;  // the DPI the list's column widths are for
    // An encoder run or a batch is going on; commands that change the list wait for it.
    bool m_busy = false;
    bool m_converting = false;       // a batch runs
    bool m_saveFailureTold = false;
    bool m_keepingList = false;      // not while the kept list is taken back
    bool m_keepFailureTold = false;
    std::string m_keptListTold;      // what the start made of the kept list, told once the window shows
    std::string m_keptListPath;      // this converter's own kept list; "" when it keeps none
};
