// The output choices at the bottom of the main window: the lists of format,
// TV mode and aspect ratio, Output Settings, and the output folder.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ConverterDlg.h"
#include "App.h"
#include "OutputSettingsDlg.h"
#include "PathText.h"

namespace {

void FillCombo(const CWindow& combo, const char* const* items, int count) {
    SendMessageA(combo.m_hWnd, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) SendMessageA(combo.m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
}

int ComboSelection(const CWindow& combo) {
    return static_cast<int>(SendMessageA(combo.m_hWnd, CB_GETCURSEL, 0, 0));
}

void SelectCombo(const CWindow& combo, int index) { SendMessageA(combo.m_hWnd, CB_SETCURSEL, index, 0); }

bool IsDiscFormat(int32_t format) { return format == FormatVcd || format == FormatSvcd || format == FormatDvd; }

bool IsMpegFormat(int32_t format) { return format == FormatMpeg1 || format == FormatMpeg2; }

}  // namespace

void CConverterDlg::InitOutputChoices() {
    std::vector<const char*> formats;
    for (const OutputFormatInfo& format : OutputFormats) formats.push_back(format.label);
    FillCombo(m_formatCombo, formats.data(), static_cast<int>(formats.size()));
    FillCombo(m_tvModeCombo, TvModes.items, TvModes.count);
    SelectCombo(m_formatCombo, ConversionSettings.outputFormat);
    UpdateTvModeCombo();
    UpdateAspectCombo();
}

void CConverterDlg::UpdateTvModeCombo() {
    SelectCombo(m_tvModeCombo, ConversionSettings.tvMode);
    EnableWindow(m_tvModeCombo.m_hWnd, IsDiscFormat(ConversionSettings.outputFormat));
}

void CConverterDlg::UpdateAspectCombo() {
    const int32_t format = ConversionSettings.outputFormat;
    const Table<AspectEntry>& list = IsMpegFormat(format) ? MpegAspects : DiscAspects;
    std::vector<const char*> labels;
    for (const AspectEntry& entry : list) labels.push_back(entry.label);
    FillCombo(m_aspectCombo, labels.data(), static_cast<int>(labels.size()));
    SelectCombo(m_aspectCombo, IsMpegFormat(format) ? ConversionSettings.mpegAspectRatio
                                                    : ConversionSettings.dvdAspectRatio);
    EnableWindow(m_aspectCombo.m_hWnd, IsMpegFormat(format) || IsDiscFormat(format));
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
    if (selected < 0) return;
    if (IsMpegFormat(ConversionSettings.outputFormat))
        ConversionSettings.mpegAspectRatio = selected;
    else
        ConversionSettings.dvdAspectRatio = selected;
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
    SelectCombo(m_formatCombo, ConversionSettings.outputFormat);
    UpdateTvModeCombo();
    UpdateAspectCombo();
}
