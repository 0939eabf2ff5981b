// The selections that turn the settings and a source's media information
// into the targets of one encoder run.
#pragma once

#include <cstdint>
#include <string>

#include "ConversionSettings.h"
#include "SettingsCatalogue.h"

struct MediaInfo;

// The targets of one encoder run, derived afresh before each run.
struct EncodeTargets {
    int32_t VideoBitrate = 0;
    int32_t AudioBitrate = 0;
    int32_t OutputWidth = 0;
    int32_t OutputHeight = 0;
    double OutputFrameRate = 0.0;  // 0 keeps the source's timing
    std::string AspectText;
    int32_t RateFactor = 0;  // x264's constant rate factor; 0 for a bit-rate format
};

struct LetterboxExcess {
    int32_t horizontal = 0;
    int32_t vertical = 0;
};

// An index outside a list leaves the targets as the previous run left them.
void SelectBitrates(const SettingsRecord& s, EncodeTargets& t);
void SelectAspectText(const SettingsRecord& s, std::string& aspect);
void SelectFrameRate(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t);
void SelectOutputSize(const SettingsRecord& s, EncodeTargets& t);
LetterboxExcess ComputeLetterboxPadding(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t);

// The MP4 frame for a source shown at `source` width by height: the chosen
// short side with the long side following the shown aspect (even), never
// larger than the source; {0, 0} when the source's size is unknown.
PictureSize Mp4OutputSize(int32_t shortSide, const MediaInfo& source);
