// The conversion settings: the record the whole program reads and the keys
// option.ini keeps it under.
#pragma once

#include <cstdint>

#include "Table.h"

// Every value is an index into one of the lists below.
struct SettingsRecord {
    int32_t letterbox = 1;
    int32_t outputFormat = 0;
    int32_t tvMode = 0;
    int32_t mpegAspectRatio = 2;
    int32_t dvdAspectRatio = 1;
    int32_t aviQuality = 4;
    int32_t mpeg1Quality = 3;
    int32_t mpeg2Quality = 3;
    int32_t svcdQuality = 4;
    int32_t dvdQuality = 5;
    int32_t wmvQuality = 5;
    int32_t aviVideoCodec = 0;
    int32_t asfVideoCodec = 2;
    int32_t aviAudioCodec = 0;
    int32_t divxAudioCodec = 0;
    int32_t xvidAudioCodec = 0;
    int32_t dvdAudioCodec = 0;
    int32_t wmvAudioCodec = 1;
    int32_t asfAudioCodec = 1;
    int32_t aviResolution = 0;
    int32_t mpegResolution = 0;
    int32_t aviFrameRate = 0;
    int32_t mpegFrameRate = 0;
    int32_t volume = 20;
    int32_t mp4Quality = 2;
    int32_t mp4Resolution = 0;
    int32_t mp4FrameRate = 0;
    int32_t mp4AudioBitrate = 2;
    int32_t mp4VideoCodec = 0;  // an index of Mp4VideoCodecs
    int32_t whenDone = 0;       // an index of WhenDoneChoices

    bool operator==(const SettingsRecord& o) const;
    bool operator!=(const SettingsRecord& o) const { return !(*this == o); }
};

extern SettingsRecord ConversionSettings;

// The keys of the settings file, in the file's order. The output folder is
// the one key without a field (it belongs to the main window); its default
// is kDefaultOutputFolder.
struct SettingKey {
    const char* name;
    int32_t SettingsRecord::*field;  // null for the output folder
    int32_t defaultValue;
    int32_t minValue;
    int32_t maxValue;
    // False for a key that changes nothing of the files made.
    bool shapesOutputs = true;

    bool IsValid(int32_t v) const { return v >= minValue && v <= maxValue; }
};

extern const Table<SettingKey> SettingKeys;
extern const char* const kOutputFolderKey;
extern const char* const kDefaultOutputFolder;
