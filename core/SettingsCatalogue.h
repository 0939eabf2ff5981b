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
};

// MP4's video codecs. Each quality step gives about the same picture in
// every codec: a rate factor on the codec's own scale per step.
struct Mp4VideoCodec {
    const char* label;
    const char* encoder;  // the argument text's name: x264, x265, svtav1
    const char* options;  // its options in the text, with the rate factor and the preset to fill in
    const char* preset;   // the one that gives the smallest file within about twice x264's time
    int32_t rateFactors[6];
};
extern const Table<Mp4VideoCodec> Mp4VideoCodecs;  // "MP4 video codec"
// The codec a setting picks; H.264 for a number outside the list.
const Mp4VideoCodec& Mp4CodecOf(int32_t index);

extern const Table<QualityEntry> AviQualities;
extern const Table<QualityEntry> Mpeg1Qualities;
extern const Table<QualityEntry> Mpeg2Qualities;
extern const Table<QualityEntry> SvcdQualities;
extern const Table<QualityEntry> DvdQualities;
extern const Table<QualityEntry> WmvQualities;
extern const Table<QualityEntry> Mp4Qualities;
// x264's speed preset for every MP4 quality.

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

std::string VolumeLabel(int32_t volume);
