// The output choices at the bottom of the main window: the lists of format,
// TV mode and aspect ratio, Output Settings, and the output folder.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "ConverterDlg.h"
#include "App.h"
#include "ComboBox.h"
#include "OutputSettingsChoices.h"
#include "OutputSettingsDlg.h"
#include "PathText.h"

void CConverterDlg::InitOutputChoices() {
    ShowChoices(m_formatCombo, FormatChoices(ConversionSettings));
    UpdateTvModeCombo();
    UpdateAspectCombo();
}

void CConverterDlg::UpdateTvModeCombo() { ShowChoices(m_tvModeCombo, QuickChoicesFor(ChoiceList::TvMode, ConversionSettings)); }

void CConverterDlg::UpdateAspectCombo() {
    ShowChoices(m_aspectCombo, QuickChoicesFor(ChoiceList::AspectRatio, ConversionSettings));
}

void CConverterDlg::OnSelchangeFormatCombo() {
    const int selected = ComboSelection(m_formatCombo);
    if (selected < 0) return;
    ConversionSettings.outputFormat = selected;
    UpdateTvModeCombo();
    UpdateAspectCombo();
}

void CConverterDlg::OnSelchangeTvModeCombo() {
    const int selected = ComboSelection(m_tvModeCombo);
    if (selected >= 0) ConversionSettings.tvMode = selected;
}

void CConverterDlg::OnSelchangeAspectCombo() {
    const int selected = ComboSelection(m_aspectCombo);
    if (selected >= 0) StoreChoice(ChoiceList::AspectRatio, selected, ConversionSettings);
}

void CConverterDlg::OnChangeOutputFolder() {
    char folder[MAX_PATH] = "";
    GetWindowTextA(m_folderEdit.m_hWnd, folder, static_cast<int>(kPathBufferSize));

    BROWSEINFOA browse = {};
    browse.hwndOwner = m_hWnd;
    browse.pszDisplayName = folder;
    browse.lpszTitle = "Select a temporary folder";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    if (!chosen) return;
    // Only folders of the file system can be chosen: the path fails to come
    // only when it does not fit the buffer in UTF-8.
    const bool named = SHGetPathFromIDListA(chosen, folder);
    CoTaskMemFree(chosen);
    std::string path = named ? folder : "";
    if (!path.empty() && path.back() != '\\') path += '\\';
    if (path.empty() || path.size() > kMaxPathChars) {
        AppMessageBox("The path of the chosen folder is longer than 255 characters; the output folder was not changed.",
                      MB_OK | MB_ICONWARNING);
        return;
    }
    m_folderEdit.SetText(path.c_str());
    m_outputFolder = path;
}

void CConverterDlg::OnOutputSettings() {
    COutputSettingsDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    ShowChoices(m_formatCombo, FormatChoices(ConversionSettings));
    UpdateTvModeCombo();
    UpdateAspectCombo();
}
