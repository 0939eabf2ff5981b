// The conversion settings, the output formats and the preset tables.
#pragma once

#include <cstdint>
#include <string>

// A fixed list of the program's data; the lists are shown by index in the dialogs.
template <class T>
struct Table {
    const T* items;
    int count;

    bool Has(int32_t i) const { return i >= 0 && i < count; }
    const T& operator[](int32_t i) const { return items[i]; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
};

template <class T, int N>
constexpr Table<T> MakeTable(const T (&items)[N]) { return Table<T>{items, N}; }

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

    bool IsValid(int32_t v) const { return v >= minValue && v <= maxValue; }
};

extern const Table<SettingKey> SettingKeys;
extern const char* const kOutputFolderKey;
extern const char* const kDefaultOutputFolder;

enum OutputFormatIndex : int32_t {
    FormatAvi = 0, FormatMpeg1, FormatMpeg2, FormatDivx, FormatXvid,
    FormatVcd, FormatSvcd, FormatDvd, FormatWmv, FormatAsf, FormatMp4,
};

enum class FormatFamily { Avi, Mpeg, Disc, Wmv, Mp4 };

struct QualityEntry {
    const char* label;
    int32_t video;  // kbit/s
    int32_t audio;  // kbit/s
    int32_t rateFactor = 0;  // x264's constant rate factor, for MP4 instead of a bit rate
};

struct OutputFormatInfo {
    const char* label;
    FormatFamily family;
    const char* extension;
    int32_t SettingsRecord::*quality;
    Table<QualityEntry> qualities;
};

extern const Table<OutputFormatInfo> OutputFormats;

extern const Table<QualityEntry> AviQualities;
extern const Table<QualityEntry> Mpeg1Qualities;
extern const Table<QualityEntry> Mpeg2Qualities;
extern const Table<QualityEntry> SvcdQualities;
extern const Table<QualityEntry> DvdQualities;
extern const Table<QualityEntry> WmvQualities;
extern const Table<QualityEntry> Mp4Qualities;
// x264's speed preset for every MP4 quality.
extern const char* const kMp4Preset;

// Codec lists, as the lists show them.
extern const Table<const char*> AviVideoCodecs;   // "AVI video codec"
extern const Table<const char*> Mp3Ac3Codecs;     // "AVI/Divx/Xvid audio codec"
extern const Table<const char*> DvdAudioCodecs;   // "DVD audio codec"
extern const Table<const char*> WmaCodecs;        // "WMV/ASF audio codec"
extern const Table<const char*> AsfVideoCodecs;   // "ASF video codec"

struct AudioBitrateEntry {
    const char* label;
    int32_t kbps;
};
extern const Table<AudioBitrateEntry> Mp4AudioBitrates;  // "MP4 audio bitrate"

struct PictureSize {
    int32_t width;   // 0 with height 0: keep the source size
    int32_t height;
};

extern const Table<PictureSize> GeneralSizes;  // "AVI resolution"
extern const Table<PictureSize> MpegSizes;     // "MPEG resolution"
std::string SizeLabel(const PictureSize& size);

// MP4 sizes are named by their short side; the long side follows the source.
struct ShortSideEntry {
    const char* label;
    int32_t shortSide;  // 0: the source's own size
};
extern const Table<ShortSideEntry> Mp4Sizes;  // "MP4 resolution"

struct FrameRateEntry {
    const char* label;
    double fps;  // 0 for "Original"
};

extern const Table<FrameRateEntry> GeneralFrameRates;  // "AVI frame rate"
extern const Table<FrameRateEntry> MpegFrameRates;     // "MPEG frame rate"

struct AspectEntry {
    const char* label;
    const char* text;  // what the encoder receives
};

extern const Table<AspectEntry> MpegAspects;  // "MPEG aspect ratio"
extern const Table<AspectEntry> DiscAspects;  // "DVD aspect ratio"

extern const Table<const char*> TvModes;
extern const char* const kNoneLabel;      // a format without the setting
extern const char* const kOriginalLabel;  // no scaling, source frame rate
extern const char* const kAutoLabel;      // WMV family frame rate
extern const char* const kMpeg1CodecLabel;  // the fixed video codec of MPEG1 and VCD
extern const char* const kMpeg2CodecLabel;  // the fixed video codec of MPEG2, SVCD and DVD
extern const char* const kH264CodecLabel;   // the fixed video codec of MP4

std::string VolumeLabel(int32_t volume);
