/*
 * Edits a working copy of ConversionSettings, taken each time the dialog opens, and copies it back
 * only in OnOK. Each combo is filled from ChoicesFor for its ChoiceList. A new selection goes back
 * into m_working through StoreChoice. Lists that depend on another choice are refilled from
 * m_working when that choice changes. A format change refills every dependent list, and a TV mode
 * change refills resolution and frame rate. The volume slider writes its position straight into
 * m_working.volume, and the letterbox check box is read only on Ok.
 */
#include "OutputSettingsDlg.h"

#include <windows.h>
#include <commctrl.h>

#include "ComboBox.h"
#include "resource.h"

const MessageEntry<COutputSettingsDlg> COutputSettingsDlg::kMessages[] = {
    OnCommand(IDC_COMBO_OUTPUT_FORMAT, &COutputSettingsDlg::OnSelchangeOutputFormat, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_QUALITY, &COutputSettingsDlg::OnSelchangeQuality, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_VIDEO_CODEC, &COutputSettingsDlg::OnSelchangeVideoCodec, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_AUDIO_CODEC, &COutputSettingsDlg::OnSelchangeAudioCodec, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_OUTPUT_TV_MODE, &COutputSettingsDlg::OnSelchangeTvMode, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_RESOLUTION, &COutputSettingsDlg::OnSelchangeResolution, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_FRAME_RATE, &COutputSettingsDlg::OnSelchangeFrameRate, CBN_SELCHANGE),
    OnCommand(IDC_COMBO_OUTPUT_ASPECT, &COutputSettingsDlg::OnSelchangeAspectRatio, CBN_SELCHANGE),
    ::OnMessage(WM_HSCROLL, &COutputSettingsDlg::OnHScroll),
    EndOfMessages<COutputSettingsDlg>(),
};

namespace {

// The slider's position is the stored volume itself, with no scaling, so volume runs from 0 to 40.
const int kVolumeMax = 40;

}  // namespace

COutputSettingsDlg::COutputSettingsDlg(CWindow* parent) : CDialogImpl(IDD_OUTPUT_SETTINGS, parent) {}

void COutputSettingsDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_CHECK_LETTERBOX, m_letterboxCheck);
    dx.Control(IDC_STATIC_VOLUME, m_volumeLabel);
    dx.Control(IDC_SLIDER_VOLUME, m_volumeSlider);
    dx.Control(IDC_COMBO_OUTPUT_FORMAT, m_formatCombo);
    dx.Control(IDC_COMBO_QUALITY, m_qualityCombo);
    dx.Control(IDC_COMBO_VIDEO_CODEC, m_videoCodecCombo);
    dx.Control(IDC_COMBO_AUDIO_CODEC, m_audioCodecCombo);
    dx.Control(IDC_COMBO_RESOLUTION, m_resolutionCombo);
    dx.Control(IDC_COMBO_FRAME_RATE, m_frameRateCombo);
    dx.Control(IDC_COMBO_OUTPUT_TV_MODE, m_tvModeCombo);
    dx.Control(IDC_COMBO_OUTPUT_ASPECT, m_aspectCombo);
}

BOOL COutputSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_working = ConversionSettings;

    ShowChoices(m_formatCombo, FormatChoices(m_working));
    // Only a stored letterbox of exactly 1 shows as checked, and any other value shows as
    // unchecked.
    SendMessageA(m_letterboxCheck.m_hWnd, BM_SETCHECK, m_working.letterbox == 1 ? BST_CHECKED : BST_UNCHECKED, 0);

    // The format combo is filled first, because the dependent lists are built from
    // m_working.outputFormat.
    FillFormatLists();
    InitVolume();
    return TRUE;
}

void COutputSettingsDlg::FillFormatLists() {
    FillQualityList();
    FillCodecLists();
    FillTvModeList();
    FillResolutionList();
    FillFrameRateList();
    FillAspectList();
}

void COutputSettingsDlg::FillList(ChoiceList list, const CWindow& combo) {
    // A value beyond the list (from a hand-edited file) leaves it without a selection.
    ShowChoices(combo, ChoicesFor(list, m_working));
}

void COutputSettingsDlg::FillQualityList() { FillList(ChoiceList::Quality, m_qualityCombo); }

void COutputSettingsDlg::FillCodecLists() {
    FillList(ChoiceList::VideoCodec, m_videoCodecCombo);
    FillList(ChoiceList::AudioCodec, m_audioCodecCombo);
}

void COutputSettingsDlg::FillTvModeList() { FillList(ChoiceList::TvMode, m_tvModeCombo); }
void COutputSettingsDlg::FillResolutionList() { FillList(ChoiceList::Resolution, m_resolutionCombo); }
void COutputSettingsDlg::FillFrameRateList() { FillList(ChoiceList::FrameRate, m_frameRateCombo); }
void COutputSettingsDlg::FillAspectList() { FillList(ChoiceList::AspectRatio, m_aspectCombo); }

void COutputSettingsDlg::InitVolume() {
    SendMessageA(m_volumeSlider.m_hWnd, TBM_SETRANGE, FALSE, MAKELPARAM(0, kVolumeMax));
    // A stored volume outside 0 to 40 is drawn at the nearest end of the trackbar's range.
    // m_working.volume keeps the stored value until the thumb moves.
    SendMessageA(m_volumeSlider.m_hWnd, TBM_SETPOS, TRUE, m_working.volume);
    ShowVolume();
}

void COutputSettingsDlg::ShowVolume() { m_volumeLabel.SetText(VolumeLabel(m_working.volume).c_str()); }

void COutputSettingsDlg::StoreSelection(ChoiceList list, const CWindow& combo) {
    StoreChoice(list, ComboSelection(combo), m_working);
}

void COutputSettingsDlg::OnSelchangeOutputFormat() {
    const int selected = ComboSelection(m_formatCombo);
    // A selection that OutputFormats doesn't have, such as no selection at all, leaves the format
    // and every list as they were.
    if (!OutputFormats.Has(selected)) return;
    m_working.outputFormat = selected;
    // Every dependent list is rebuilt for the new format, and each list's selection comes from the
    // values already in m_working.
    FillFormatLists();
}

void COutputSettingsDlg::OnSelchangeQuality() { StoreSelection(ChoiceList::Quality, m_qualityCombo); }
void COutputSettingsDlg::OnSelchangeVideoCodec() { StoreSelection(ChoiceList::VideoCodec, m_videoCodecCombo); }
void COutputSettingsDlg::OnSelchangeAudioCodec() { StoreSelection(ChoiceList::AudioCodec, m_audioCodecCombo); }

void COutputSettingsDlg::OnSelchangeTvMode() {
    StoreSelection(ChoiceList::TvMode, m_tvModeCombo);
    // Only resolution and frame rate are refilled here, since those two are the lists built from
    // the TV mode.
    FillResolutionList();
    FillFrameRateList();
}

void COutputSettingsDlg::OnSelchangeResolution() { StoreSelection(ChoiceList::Resolution, m_resolutionCombo); }
void COutputSettingsDlg::OnSelchangeFrameRate() { StoreSelection(ChoiceList::FrameRate, m_frameRateCombo); }
void COutputSettingsDlg::OnSelchangeAspectRatio() { StoreSelection(ChoiceList::AspectRatio, m_aspectCombo); }

LRESULT COutputSettingsDlg::OnHScroll(WPARAM, LPARAM control) {
    // Every notification, so that the label follows the thumb while it is dragged.
    if (reinterpret_cast<HWND>(control) == m_volumeSlider.m_hWnd) {
        m_working.volume = static_cast<int32_t>(SendMessageA(m_volumeSlider.m_hWnd, TBM_GETPOS, 0, 0));
        ShowVolume();
    }
    return 0;
}

void COutputSettingsDlg::OnOK() {
    // The check box holds the letterbox value until now, so this is the only place it reaches
    // m_working.
    m_working.letterbox = SendMessageA(m_letterboxCheck.m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    // The whole record replaces ConversionSettings in one assignment. Choices made in the dialog
    // take effect only here, and none of them reach ConversionSettings before Ok.
    ConversionSettings = m_working;
    CDialog::OnOK();
}
