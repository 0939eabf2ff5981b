// The Output Settings dialog: every conversion setting of every output
// format, edited in a working copy that reaches ConversionSettings on Ok.
#pragma once

#include "ConversionSettings.h"
#include "Dialog.h"
#include "OutputSettingsChoices.h"

class COutputSettingsDlg : public CDialogImpl<COutputSettingsDlg> {
public:
    explicit COutputSettingsDlg(CWindow* parent = nullptr);

    CWindow m_letterboxCheck;
    CWindow m_volumeLabel;
    CWindow m_volumeSlider;
    CWindow m_formatCombo;
    CWindow m_qualityCombo;
    CWindow m_videoCodecCombo;
    CWindow m_audioCodecCombo;
    CWindow m_resolutionCombo;
    CWindow m_frameRateCombo;
    CWindow m_tvModeCombo;
    CWindow m_aspectCombo;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

private:
    friend class CDialogImpl<COutputSettingsDlg>;
    static const MessageEntry<COutputSettingsDlg> kMessages[];

    // Every list that depends on the output format, in this order.
    void FillFormatLists();
    void FillQualityList();
    void FillCodecLists();
    void FillTvModeList();
    void FillResolutionList();
    void FillFrameRateList();
    void FillAspectList();
    void InitVolume();
    void FillList(ChoiceList list, const CWindow& combo);
    void StoreSelection(ChoiceList list, const CWindow& combo);
    void ShowVolume();

    void OnSelchangeOutputFormat();
    void OnSelchangeQuality();
    void OnSelchangeVideoCodec();
    void OnSelchangeAudioCodec();
    void OnSelchangeTvMode();
    void OnSelchangeResolution();
    void OnSelchangeFrameRate();
    void OnSelchangeAspectRatio();
    LRESULT OnHScroll(WPARAM code, LPARAM control);

    // "Letterbox" is not used here: the check box holds it until Ok.
    SettingsRecord m_working;
};
