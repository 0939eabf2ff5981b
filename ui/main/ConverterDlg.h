// The program's main window: the job list, the command buttons, the output
// folder and the quick lists of format, TV mode and aspect ratio.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ConversionSettings.h"
#include "Dialog.h"
#include "EncoderProtocol.h"
#include "ImageButton.h"
#include "MessageMap.h"
#include "OutputName.h"

class CProgressDlg;

class CConverterDlg : public CDialog {
public:
    explicit CConverterDlg(CWindow* parent = nullptr);
    ~CConverterDlg() override;

    // Builds the argument text for one encoder run on the current row's
    // media information, starts the encoder and waits for it: its exit
    // status, or nothing when the encoder could not be started.
    std::optional<uint32_t> BuildEncoderCommand(const std::string& input, const std::string& output,
                                                EncoderMode mode);
    // `batchOutputs`: the outputs the running batch has named so far.
    OutputPathResult MakeOutputPath(const std::string& input, const PathSet& batchOutputs = PathSet()) const;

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

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // Enter: presses the focused button, and never closes the window.
    void OnOK() override;

public:
    // F1 anywhere in the window; Delete, Shift+F10 and the menu key in the list.
    bool PreTranslateMessage(MSG& msg) override;

protected:

private:
    static const MessageEntry<CConverterDlg> kMessages[];

    LRESULT OnSysCommand(WPARAM id, LPARAM parameter);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    // Moved to a display of another scale: take its size, pick its images.
    LRESULT OnDpiChanged(WPARAM dpi, LPARAM suggested);
    LRESULT OnEncoderNotify(WPARAM wParam, LPARAM lParam);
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
    void UpdateTvModeCombo();
    void UpdateAspectCombo();
    void ConfigureImageButtons();
    // Shows a popup menu of the resources at `place` (screen coordinates),
    // else at the mouse, the main window owning it.
    void TrackMenu(int menuId, void (*track)(HMENU, UINT, int, int, HWND), const POINT* place = nullptr);

    // Job list
    void InitJobList();
    void RescaleJobListColumns(UINT fromDpi, UINT toDpi);
    void OnAddFiles();
    // Probes each file in turn and lists those it reads; then reports the rest.
    void AddFiles(const std::vector<std::string>& paths);
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    void AppendRow(const std::string& path);
    void OnRemoveFile();
    void OnMoveUp();
    void OnMoveDown();
    void MoveSelection(int step);
    void SwapRows(int from, int to);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    // The list's menu from the keyboard, below the selected row.
    void OnListMenuKey();
    int SelectedRow() const;
    std::string RowPath(int row) const;
    std::vector<std::string> InputPaths() const;

    // Conversion
    void RunConversionBatch();
    // Enables the main window again and hides the progress window.
    void EndBatch();

    std::string m_programFolder;
    bool m_knowsProgramFolder = false;
    CProgressDlg* m_progressDlg = nullptr;
    // An encoder run is going on; commands that change the list wait for it.
    UINT m_listDpi = 0;  // the DPI the list's column widths are for
    bool m_busy = false;
};
