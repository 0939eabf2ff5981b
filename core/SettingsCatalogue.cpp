/*
 * Defines the tables behind the settings lists. Each array in the anonymous namespace is wrapped
 * by MakeTable into an exported Table, whose index order is the order the settings store. Quality
 * labels repeat the bitrates that sit beside them, so changing a number means changing its label
 * as well. SizeLabel and VolumeLabel turn values into display text. Mp4CodecOf falls back to the
 * first codec for an index outside the list.
 */
#include "SettingsCatalogue.h"

#include <cstdio>

namespace {

// Nine AVI steps. A label's leading digit is its index plus one, so the stored setting 3 is
// "4.Normal" at 768/96 kbit/s.
const QualityEntry kAviQualities[] = {
    {"1.Lowest (video bitrate: 384kbps; audio bitrate: 64kbps)", 384, 64},
    {"2.Lower  (video bitrate: 512kbps; audio bitrate: 80kbps)", 512, 80},
    {"3.Low    (video bitrate: 640kbps; audio bitrate: 96kbps)", 640, 96},
    {"4.Normal (video bitrate: 768kbps; audio bitrate: 96kbps)", 768, 96},
    {"5.Medium (video bitrate:1000kbps; audio bitrate:128kbps)", 1000, 128},
    {"6.Good   (video bitrate:1200kbps; audio bitrate:128kbps)", 1200, 128},
    {"7.Better (video bitrate:1500kbps; audio bitrate:160kbps)", 1500, 160},
    {"8.High   (video bitrate:2000kbps; audio bitrate:192kbps)", 2000, 192},
    {"9.Best   (video bitrate:2500kbps; audio bitrate:224kbps)", 2500, 224},
};

const QualityEntry kMpeg1Qualities[] = {
    {"1.Low    (video bitrate: 512kbps; audio bitrate: 96kbps)", 512, 96},
    {"2.Normal (video bitrate: 640kbps; audio bitrate:128kbps)", 640, 128},
    {"3.Medium (video bitrate: 800kbps; audio bitrate:128kbps)", 800, 128},
    {"4.Good   (video bitrate:1000kbps; audio bitrate:192kbps)", 1000, 192},
    {"5.Best   (video bitrate:1152kbps; audio bitrate:192kbps)", 1152, 192},
};

// The MPEG2 and DVD tables differ only in the first entry's audio rate: 96 kbit/s here, 112 for
// DVD.
const QualityEntry kMpeg2Qualities[] = {
    {"1.Lower  (video bitrate: 800kbps; audio bitrate: 96kbps)", 800, 96},
    {"2.Low    (video bitrate:1200kbps; audio bitrate:112kbps)", 1200, 112},
    {"3.Normal (video bitrate:1600kbps; audio bitrate:128kbps)", 1600, 128},
    {"4.Medium (video bitrate:2000kbps; audio bitrate:160kbps)", 2000, 160},
    {"5.Good   (video bitrate:3000kbps; audio bitrate:224kbps)", 3000, 224},
    {"6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)", 5000, 224},
};

const QualityEntry kDvdQualities[] = {
    {"1.Lower  (video bitrate: 800kbps; audio bitrate:112kbps)", 800, 112},
    {"2.Low    (video bitrate:1200kbps; audio bitrate:112kbps)", 1200, 112},
    {"3.Normal (video bitrate:1600kbps; audio bitrate:128kbps)", 1600, 128},
    {"4.Medium (video bitrate:2000kbps; audio bitrate:160kbps)", 2000, 160},
    {"5.Good   (video bitrate:3000kbps; audio bitrate:224kbps)", 3000, 224},
    {"6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)", 5000, 224},
};

// SVCD steps, 800 to 2500 kbit/s video.
const QualityEntry kSvcdQualities[] = {
    {"1.Low    (video bitrate: 800kbps; audio bitrate:128kbps)", 800, 128},
    {"2.Normal (video bitrate:1200kbps; audio bitrate:192kbps)", 1200, 192},
    {"3.Medium (video bitrate:1600kbps; audio bitrate:224kbps)", 1600, 224},
    {"4.Good   (video bitrate:2000kbps; audio bitrate:224kbps)", 2000, 224},
    {"5.Best   (video bitrate:2500kbps; audio bitrate:224kbps)", 2500, 224},
};

// WMV starts lower than AVI, at 192 kbit/s video.
const QualityEntry kWmvQualities[] = {
    {"1.Lowest (video bitrate: 192kbps; audio bitrate: 64kbps)", 192, 64},
    {"2.Lower  (video bitrate: 256kbps; audio bitrate: 64kbps)", 256, 64},
    {"3.Low    (video bitrate: 384kbps; audio bitrate: 80kbps)", 384, 80},
    {"4.Normal (video bitrate: 640kbps; audio bitrate: 96kbps)", 640, 96},
    {"5.Medium (video bitrate: 768kbps; audio bitrate:128kbps)", 768, 128},
    {"6.Good   (video bitrate:1000kbps; audio bitrate:128kbps)", 1000, 128},
    {"7.Better (video bitrate:1250kbps; audio bitrate:160kbps)", 1250, 160},
    {"8.High   (video bitrate:1500kbps; audio bitrate:192kbps)", 1500, 192},
    {"9.Best   (video bitrate:2000kbps; audio bitrate:224kbps)", 2000, 224},
};

// Constant quality steps; the video codec says what each is on its own scale.
const QualityEntry kMp4Qualities[] = {
    {"1.Smallest file", 0, 0}, {"2.Small file", 0, 0}, {"3.Normal", 0, 0},
    {"4.Good", 0, 0},          {"5.High", 0, 0},       {"6.Best picture", 0, 0},
};

// Lower factors keep more detail in more bytes; 23 is x264's own default.
// The others' steps give x264's picture (SSIM within 0.005) on the clips of
// bench/mp4_codecs.sh, and their presets were chosen there.
const Mp4VideoCodec kMp4VideoCodecs[] = {
    {"H.264", "x264", "-x264encopts crf=%d:preset=%s:profile=high", "veryfast", {28, 26, 23, 21, 19, 17}},
    {"H.265 (smaller, newer devices)", "x265", "-x265encopts crf=%d:preset=%s", "faster", {30, 28, 26, 25, 23, 22}},
    {"AV1 (smallest, newest devices)", "svtav1", "-svtav1opts crf=%d:preset=%s", "9", {49, 46, 41, 38, 36, 34}},
};

// Each label's number matches its kbps value.
const AudioBitrateEntry kMp4AudioBitrates[] = {
    {"AAC  96kbps", 96}, {"AAC 128kbps", 128}, {"AAC 160kbps", 160}, {"AAC 192kbps", 192}, {"AAC 256kbps", 256},
};

// 0 keeps the source size; the other values are the short side in pixels.
const ShortSideEntry kMp4Sizes[] = {
    {"Original", 0}, {"240p", 240}, {"360p", 360}, {"480p", 480}, {"720p", 720}, {"1080p", 1080},
};

// EntriesOf picks fixed codecs from these arrays by position (Divx at 0, Xvid at 1,
// DvdAudioCodecs[1] and AsfVideoCodecs[2]), so reordering an array changes those picks.
const char* const kAviVideoCodecs[] = {"Divx", "Xvid"};
const char* const kMp3Ac3Codecs[] = {"MP3", "AC3"};
const char* const kDvdAudioCodecs[] = {"AC3", "MP2"};
const char* const kWmaCodecs[] = {"WMAv1", "WMAv2"};
const char* const kAsfVideoCodecs[] = {"msmpeg4", "msmpeg4v2", "WMV8"};

// {0, 0} comes first and reads "Original" through SizeLabel. This table also holds 480 x 272 and
// 624 x 352, which MpegSizes lacks.
const PictureSize kGeneralSizes[] = {
    {0, 0}, {80, 60}, {96, 72}, {128, 96}, {160, 120}, {176, 120}, {176, 144},
    {192, 144}, {240, 180}, {320, 200}, {320, 240}, {352, 240}, {352, 288},
    {480, 272}, {480, 480}, {480, 576}, {624, 352}, {640, 480}, {720, 480}, {720, 576},
};

const PictureSize kMpegSizes[] = {
    {0, 0}, {80, 60}, {96, 72}, {128, 96}, {160, 120}, {176, 120}, {176, 144},
    {192, 144}, {240, 180}, {320, 200}, {320, 240}, {352, 240}, {352, 288},
    {480, 480}, {480, 576}, {640, 480}, {720, 480}, {720, 576},
};

// DiscLabels matches disc rates against these fps values exactly, so a disc rate needs an
// identical entry here to get a label.
const FrameRateEntry kGeneralFrameRates[] = {
    {"Original", 0.0}, {"14.985 fps", 14.985}, {"20.0 fps", 20.0}, {"23.976 fps", 23.976},
    {"24.0 fps", 24.0}, {"25.0 fps", 25.0}, {"29.97 fps", 29.97}, {"30.0 fps", 30.0},
};

// MPEG offers no 14.985 or 20.0 fps.
const FrameRateEntry kMpegFrameRates[] = {
    {"Original", 0.0}, {"23.976 fps", 23.976}, {"24.0 fps", 24.0},
    {"25.0 fps", 25.0}, {"29.97 fps", 29.97}, {"30.0 fps", 30.0},
};

// The text column, such as "16/9", is what goes to the encoder; the label is only shown.
const AspectEntry kMpegAspects[] = {
    {"1:1    (PC VAG)", "1/1"},
    {"4:3    (Standard TV)", "4/3"},
    {"16:9   (Wide screen TV)", "16/9"},
    {"2.21:1 (CinemaScope movie)", "2.21/1"},
};

// QuickChoicesFor shows these, disabled, for a format without an aspect of its own, and
// dvdAspectRatio indexes them.
const AspectEntry kDiscAspects[] = {
    {"4:3    (Standard TV)", "4/3"},
    {"16:9   (Wide screen TV)", "16/9"},
};

// DiscLabels reads a disc's heights and rates by this index, so index 0 is NTSC and 1 is PAL.
const char* const kTvModes[] = {"NTSC", "PAL"};

}  // namespace

const Table<QualityEntry> AviQualities = MakeTable(kAviQualities);
const Table<QualityEntry> Mpeg1Qualities = MakeTable(kMpeg1Qualities);
const Table<QualityEntry> Mpeg2Qualities = MakeTable(kMpeg2Qualities);
const Table<QualityEntry> SvcdQualities = MakeTable(kSvcdQualities);
const Table<QualityEntry> DvdQualities = MakeTable(kDvdQualities);
const Table<QualityEntry> WmvQualities = MakeTable(kWmvQualities);
const Table<QualityEntry> Mp4Qualities = MakeTable(kMp4Qualities);
const Table<Mp4VideoCodec> Mp4VideoCodecs = MakeTable(kMp4VideoCodecs);
// Ties the six MP4 quality steps to the six rate factors of every codec; adding a step means
// adding a factor to each codec.
static_assert(sizeof kMp4Qualities / sizeof kMp4Qualities[0] == sizeof kMp4VideoCodecs[0].rateFactors / sizeof(int32_t),
              "a rate factor for every quality step");

// Has accepts 0 to 2 here; -1 or 3 gives entry 0, H.264.
const Mp4VideoCodec& Mp4CodecOf(int32_t index) {
    return Mp4VideoCodecs[Mp4VideoCodecs.Has(index) ? index : 0];
}

const Table<const char*> AviVideoCodecs = MakeTable(kAviVideoCodecs);
const Table<const char*> Mp3Ac3Codecs = MakeTable(kMp3Ac3Codecs);
const Table<const char*> DvdAudioCodecs = MakeTable(kDvdAudioCodecs);
const Table<const char*> WmaCodecs = MakeTable(kWmaCodecs);
const Table<const char*> AsfVideoCodecs = MakeTable(kAsfVideoCodecs);
const Table<AudioBitrateEntry> Mp4AudioBitrates = MakeTable(kMp4AudioBitrates);
const Table<ShortSideEntry> Mp4Sizes = MakeTable(kMp4Sizes);

const Table<PictureSize> GeneralSizes = MakeTable(kGeneralSizes);
const Table<PictureSize> MpegSizes = MakeTable(kMpegSizes);

const Table<FrameRateEntry> GeneralFrameRates = MakeTable(kGeneralFrameRates);
const Table<FrameRateEntry> MpegFrameRates = MakeTable(kMpegFrameRates);

const Table<AspectEntry> MpegAspects = MakeTable(kMpegAspects);
const Table<AspectEntry> DiscAspects = MakeTable(kDiscAspects);

const Table<const char*> TvModes = MakeTable(kTvModes);
const char* const kNoneLabel = "None";
const char* const kOriginalLabel = "Original";
const char* const kAutoLabel = "Auto";
const char* const kMpeg1CodecLabel = "MPEG1";
const char* const kMpeg2CodecLabel = "MPEG2";

// {0, 0} gives "Original"; otherwise, for example, {352, 288} gives "352 x 288". 32 bytes hold two
// int32 values with the separator.
std::string SizeLabel(const PictureSize& size) {
    if (size.width == 0 && size.height == 0) return kOriginalLabel;
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", size.width, size.height);
    return text;
}

// 20 is the zero point: 15 gives "-5db", 20 gives "+0db" and 26 gives "+6db".
std::string VolumeLabel(int32_t volume) {
    char text[32];
    if (volume < 20)
        std::snprintf(text, sizeof text, "-%ddb", 20 - volume);
    else
        std::snprintf(text, sizeof text, "+%ddb", volume - 20);
    return text;
}
