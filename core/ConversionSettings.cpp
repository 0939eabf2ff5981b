#include "ConversionSettings.h"

#include "OutputFormats.h"
#include "SettingsCatalogue.h"
#include "WhenDone.h"

SettingsRecord ConversionSettings;

bool SettingsRecord::operator==(const SettingsRecord& o) const {
    for (const SettingKey& key : SettingKeys)
        if (key.field && this->*key.field != o.*key.field) return false;
    return true;
}

namespace {

using R = SettingsRecord;

// Each range is that of the list the setting picks from, so a list that
// grows takes its setting's range along.
const SettingKey kSettingKeys[] = {
    {"Letterbox", &R::letterbox, 1, 0, 1},
    {"Temporary folder", nullptr, 0, 0, 0},
    {"Output format", &R::outputFormat, 0, 0, OutputFormats.Last()},
    {"TV mode", &R::tvMode, 0, 0, TvModes.Last()},
    {"MPEG aspect ratio", &R::mpegAspectRatio, 2, 0, MpegAspects.Last()},
    {"DVD aspect ratio", &R::dvdAspectRatio, 1, 0, DiscAspects.Last()},
    {"AVI quality", &R::aviQuality, 4, 0, AviQualities.Last()},
    {"MPEG1 quality", &R::mpeg1Quality, 3, 0, Mpeg1Qualities.Last()},
    {"MPEG2 quality", &R::mpeg2Quality, 3, 0, Mpeg2Qualities.Last()},
    {"SVCD quality", &R::svcdQuality, 4, 0, SvcdQualities.Last()},
    {"DVD quality", &R::dvdQuality, 5, 0, DvdQualities.Last()},
    {"WMV quality", &R::wmvQuality, 5, 0, WmvQualities.Last()},
    {"AVI video codec", &R::aviVideoCodec, 0, 0, AviVideoCodecs.Last()},
    {"ASF video codec", &R::asfVideoCodec, 2, 0, AsfVideoCodecs.Last()},
    {"AVI audio codec", &R::aviAudioCodec, 0, 0, Mp3Ac3Codecs.Last()},
    {"Divx audio codec", &R::divxAudioCodec, 0, 0, Mp3Ac3Codecs.Last()},
    {"Xvid audio codec", &R::xvidAudioCodec, 0, 0, Mp3Ac3Codecs.Last()},
    {"DVD audio codec", &R::dvdAudioCodec, 0, 0, DvdAudioCodecs.Last()},
    {"WMV audio codec", &R::wmvAudioCodec, 1, 0, WmaCodecs.Last()},
    {"ASF audio codec", &R::asfAudioCodec, 1, 0, WmaCodecs.Last()},
    {"AVI resolution", &R::aviResolution, 0, 0, GeneralSizes.Last()},
    {"MPEG resolution", &R::mpegResolution, 0, 0, MpegSizes.Last()},
    {"AVI frame rate", &R::aviFrameRate, 0, 0, GeneralFrameRates.Last()},
    {"MPEG frame rate", &R::mpegFrameRate, 0, 0, MpegFrameRates.Last()},
    {"Volume", &R::volume, 20, 0, 40},
    // Added with MP4; a file from before it has none of them and loads with their defaults.
    {"MP4 quality", &R::mp4Quality, 2, 0, Mp4Qualities.Last()},
    {"MP4 resolution", &R::mp4Resolution, 0, 0, Mp4Sizes.Last()},
    {"MP4 frame rate", &R::mp4FrameRate, 0, 0, GeneralFrameRates.Last()},
    {"MP4 audio bitrate", &R::mp4AudioBitrate, 2, 0, Mp4AudioBitrates.Last()},
    // Added with H.265 and AV1; an older file loads with H.264.
    {"MP4 video codec", &R::mp4VideoCodec, 0, 0, Mp4VideoCodecs.Last()},
    // The progress window's; an older file loads with "Do nothing".
    {"When done", &R::whenDone, WhenDoneNothing, 0, WhenDoneChoices.Last(), false},
};

}  // namespace

const Table<SettingKey> SettingKeys = MakeTable(kSettingKeys);
const char* const kOutputFolderKey = "Temporary folder";
const char* const kDefaultOutputFolder = "C:\\output video\\";
