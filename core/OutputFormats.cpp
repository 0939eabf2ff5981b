/*
 * Lists the output formats in one table whose rows must follow OutputFormatIndex, because the
 * record's format number is used directly as a row index. Small constexpr helpers build each row's
 * list rules: a single fixed entry, a setting the user may change, or a list that follows the TV
 * mode. FormatOf turns a settings record into its row.
 */
#include "OutputFormats.h"

#include "ArgumentPieces.h"

namespace {

using R = SettingsRecord;
using S = ListSource;

// A fixed entry has no setting behind it and cannot be edited.
constexpr ListRule Fixed(ListSource source) { return {source, nullptr, false}; }
constexpr ListRule Editable(ListSource source, int32_t R::*field) { return {source, field, true}; }
// The disc formats' size and rate follow the TV mode; only the TV mode list changes them.
constexpr ListRule ByTvMode(ListSource source) { return {source, &R::tvMode, false}; }

constexpr ListRule kNone = Fixed(S::None);
// Each quality rule names a quality field, and some rows share one: the three AVI-container rows
// use aviQuality, and MPEG-1 and VCD use mpeg1Quality. A quality picked for one of them therefore
// holds for the others.
constexpr ListRule QualityOf(int32_t R::*field) { return Editable(S::Qualities, field); }
constexpr ListRule kTvMode = Editable(S::TvModes, &R::tvMode);
constexpr ListRule kDiscSize = ByTvMode(S::DiscSizes);
constexpr ListRule kDiscRate = ByTvMode(S::DiscFrameRates);
constexpr ListRule kDiscAspect = Editable(S::DiscAspects, &R::dvdAspectRatio);
constexpr ListRule kMpegSize = Editable(S::MpegSizes, &R::mpegResolution);
constexpr ListRule kMpegRate = Editable(S::MpegFrameRates, &R::mpegFrameRate);
constexpr ListRule kMpegAspect = Editable(S::MpegAspects, &R::mpegAspectRatio);
constexpr ListRule kAviSize = Editable(S::GeneralSizes, &R::aviResolution);
constexpr ListRule kAviRate = Editable(S::GeneralFrameRates, &R::aviFrameRate);
constexpr ListRule kMp2 = Fixed(S::Mp2Codec);
constexpr ListRule Wma(int32_t R::*field) { return Editable(S::WmaCodecs, field); }
constexpr ListRule Mp3Ac3(int32_t R::*field) { return Editable(S::Mp3Ac3Codecs, field); }

// Rows outside the Disc family carry this empty frame.
constexpr DiscFrame kNoDisc{0, {0, 0}, {0, 0}};

// A disc row's frame gives, for example, 352×240 at 23.976 for NTSC and 352×288 at 25 for the
// other TV mode. WMV and ASF take the single Auto frame-rate entry, in line with the Wmv family's
// rate being picked by the encoder.
const OutputFormatInfo kOutputFormats[] = {
    // label, name, extension, family, quality
    //   video codec, audio codec, TV mode, resolution, frame rate, aspect; disc frame; argument piece
    {"AVI Format (*.avi)", "AVI", "avi", FormatFamily::Avi, QualityOf(&R::aviQuality), AviQualities,
     Editable(S::AviVideoCodecs, &R::aviVideoCodec), Mp3Ac3(&R::aviAudioCodec), kNone, kAviSize, kAviRate, kNone,
     kNoDisc, AppendAviPiece},
    {"MPEG1 Format (*.mpg)", "MPEG-1", "mpeg", FormatFamily::Mpeg, QualityOf(&R::mpeg1Quality), Mpeg1Qualities,
     Fixed(S::Mpeg1Codec), kMp2, kNone, kMpegSize, kMpegRate, kMpegAspect, kNoDisc, AppendMpeg1Piece},
    {"MPEG2 Format (*.mpg)", "MPEG-2", "mpeg", FormatFamily::Mpeg, QualityOf(&R::mpeg2Quality), Mpeg2Qualities,
     Fixed(S::Mpeg2Codec), kMp2, kNone, kMpegSize, kMpegRate, kMpegAspect, kNoDisc, AppendMpeg2Piece},
    {"DivX Format (*.avi)", "DivX", "avi", FormatFamily::Avi, QualityOf(&R::aviQuality), AviQualities,
     Fixed(S::DivxCodec), Mp3Ac3(&R::divxAudioCodec), kNone, kAviSize, kAviRate, kNone, kNoDisc, AppendDivxPiece},
    {"Xvid Format (*.avi)", "Xvid", "avi", FormatFamily::Avi, QualityOf(&R::aviQuality), AviQualities,
     Fixed(S::XvidCodec), Mp3Ac3(&R::xvidAudioCodec), kNone, kAviSize, kAviRate, kNone, kNoDisc, AppendXvidPiece},
    {"VCD compatible MPEG1 Format (*.mpg)", "VCD", "mpeg", FormatFamily::Disc, QualityOf(&R::mpeg1Quality), Mpeg1Qualities,
     Fixed(S::Mpeg1Codec), kMp2, kTvMode, kDiscSize, kDiscRate, kDiscAspect, {352, {240, 288}, {23.976, 25.0}},
     AppendVcdPiece},
    {"SVCD compatible MPEG2 Format (*.mpg)", "SVCD", "mpeg", FormatFamily::Disc, QualityOf(&R::svcdQuality), SvcdQualities,
     Fixed(S::Mpeg2Codec), kMp2, kTvMode, kDiscSize, kDiscRate, kDiscAspect, {480, {480, 576}, {29.97, 25.0}},
     AppendSvcdPiece},
    {"DVD compatible MPEG2 Format (*.vob)", "DVD", "vob", FormatFamily::Disc, QualityOf(&R::dvdQuality), DvdQualities,
     Fixed(S::Mpeg2Codec), Editable(S::DvdAudioCodecs, &R::dvdAudioCodec), kTvMode, kDiscSize, kDiscRate,
     kDiscAspect, {720, {480, 576}, {29.97, 25.0}}, AppendDvdPiece},
    {"WMV Format (*.wmv)", "WMV", "wmv", FormatFamily::Wmv, QualityOf(&R::wmvQuality), WmvQualities,
     Fixed(S::Wmv8Codec), Wma(&R::wmvAudioCodec), kNone, kAviSize, Fixed(S::Auto), kNone, kNoDisc, AppendWmvPiece},
    {"ASF Format (*.ASF)", "ASF", "asf", FormatFamily::Wmv, QualityOf(&R::wmvQuality), WmvQualities,
     Editable(S::AsfVideoCodecs, &R::asfVideoCodec), Wma(&R::asfAudioCodec), kNone, kAviSize, Fixed(S::Auto), kNone,
     kNoDisc, AppendAsfPiece},
    // MP4's audio list offers AAC's bit rates.
    {"MP4 Format (*.mp4)", "MP4", "mp4", FormatFamily::Mp4, QualityOf(&R::mp4Quality), Mp4Qualities,
     Editable(S::Mp4VideoCodecs, &R::mp4VideoCodec), Editable(S::Mp4AudioBitrates, &R::mp4AudioBitrate), kNone,
     Editable(S::Mp4Sizes, &R::mp4Resolution), Editable(S::GeneralFrameRates, &R::mp4FrameRate), kNone, kNoDisc,
     AppendMp4Piece},
};
// Fails the build when a row is added or removed without a matching OutputFormatIndex entry; it
// cannot catch rows in the wrong order.
static_assert(sizeof kOutputFormats / sizeof kOutputFormats[0] == FormatMp4 + 1, "one row per output format");

}  // namespace

const Table<OutputFormatInfo> OutputFormats = MakeTable(kOutputFormats);

// Has rejects numbers outside the table, such as -1 or 11, so callers get null rather than an
// out-of-range row.
const OutputFormatInfo* FormatOf(const SettingsRecord& s) {
    return OutputFormats.Has(s.outputFormat) ? &OutputFormats[s.outputFormat] : nullptr;
}
