// The catalogue of the settings' lists: the labels the lists show and the
// numbers each entry stands for. Settings hold indexes into these lists.
#pragma once

#include <cstdint>
#include <string>

#include "Table.h"

struct QualityEntry {
    const char* label;
    int32_t video;  // kbit/s
    int32_t audio;  // kbit/s
    int32_t rateFactor = 0;  // x264's constant rate factor, for MP4 instead of a bit rate
};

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
