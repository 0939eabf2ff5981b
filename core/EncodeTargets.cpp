#include "EncodeTargets.h"

#include <algorithm>
#include <cmath>

#include "JobListStore.h"

void SelectBitrates(const SettingsRecord& s, EncodeTargets& t) {
    if (!OutputFormats.Has(s.outputFormat)) return;
    const OutputFormatInfo& format = OutputFormats[s.outputFormat];
    const int32_t index = s.*format.quality;
    if (!format.qualities.Has(index)) return;
    t.VideoBitrate = format.qualities[index].video;
    t.AudioBitrate = format.qualities[index].audio;
    t.RateFactor = format.qualities[index].rateFactor;
    if (s.outputFormat == FormatMp4 && Mp4AudioBitrates.Has(s.mp4AudioBitrate))
        t.AudioBitrate = Mp4AudioBitrates[s.mp4AudioBitrate].kbps;
}

void SelectAspectText(const SettingsRecord& s, std::string& aspect) {
    switch (s.outputFormat) {
    case FormatMpeg1:
    case FormatMpeg2:
        if (MpegAspects.Has(s.mpegAspectRatio)) aspect = MpegAspects[s.mpegAspectRatio].text;
        break;
    case FormatVcd:
    case FormatSvcd:
    case FormatDvd:
        if (DiscAspects.Has(s.dvdAspectRatio)) aspect = DiscAspects[s.dvdAspectRatio].text;
        break;
    default:
        break;
    }
}

namespace {

double ListRate(const Table<FrameRateEntry>& list, int32_t index) {
    return list.Has(index) ? list[index].fps : 30.0;
}

double AviRateFromSource(double r) {
    if (r < 14.985) return 14.985;
    if (r <= 60.0) return r;
    return 30.0;
}

double MpegRateFromSource(double r) {
    if (r < 24.0) return 23.976;
    if (r < 25.0) return 24.0;
    if (r < 28.0) return 25.0;
    if (r < 30.0) return 29.97;
    return 30.0;
}

bool IsPal(const SettingsRecord& s) { return s.tvMode != 0; }

}  // namespace

void SelectFrameRate(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t) {
    switch (s.outputFormat) {
    case FormatAvi:
    case FormatDivx:
    case FormatXvid:
        t.OutputFrameRate = s.aviFrameRate == 0 ? AviRateFromSource(source.frameRate)
                                                : ListRate(GeneralFrameRates, s.aviFrameRate);
        break;
    case FormatMpeg1:
    case FormatMpeg2:
        t.OutputFrameRate = s.mpegFrameRate == 0 ? MpegRateFromSource(source.frameRate)
                                                 : ListRate(MpegFrameRates, s.mpegFrameRate);
        break;
    case FormatVcd:
        t.OutputFrameRate = IsPal(s) ? 25.0 : 23.976;
        break;
    case FormatSvcd:
    case FormatDvd:
        t.OutputFrameRate = IsPal(s) ? 25.0 : 29.97;
        break;
    case FormatWmv:
    case FormatAsf:
        t.OutputFrameRate = 1000.0;
        break;
    case FormatMp4:
        // Original keeps each frame's own time, so phone clips of a variable rate stay in step.
        t.OutputFrameRate = s.mp4FrameRate == 0 ? 0.0 : ListRate(GeneralFrameRates, s.mp4FrameRate);
        break;
    default:
        break;
    }
}

namespace {

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

PictureSize ListSize(const Table<PictureSize>& list, int32_t index) {
    return list.Has(index) ? list[index] : PictureSize{0, 0};
}

}  // namespace

void SelectOutputSize(const SettingsRecord& s, EncodeTargets& t) {
    PictureSize size;
    switch (s.outputFormat) {
    case FormatVcd: size = {352, IsPal(s) ? 288 : 240}; break;
    case FormatSvcd: size = {480, IsPal(s) ? 576 : 480}; break;
    case FormatDvd: size = {720, IsPal(s) ? 576 : 480}; break;
    case FormatMpeg1:
    case FormatMpeg2: size = ListSize(MpegSizes, s.mpegResolution); break;
    default: size = ListSize(GeneralSizes, s.aviResolution); break;
    }
    t.OutputWidth = size.width;
    t.OutputHeight = size.height;
}

namespace {

int32_t EvenAtLeastTwo(double v) {
    const int64_t even = static_cast<int64_t>(std::llround(v / 2)) * 2;
    return ClampToInt32(std::max<int64_t>(even, 2));
}

}  // namespace

PictureSize Mp4OutputSize(int32_t shortSide, const MediaInfo& source) {
    const int64_t w = source.width, h = source.height;
    if (w <= 0 || h <= 0) return {0, 0};
    if (shortSide <= 0 || shortSide >= std::min(w, h))
        return {ClampToInt32(std::max<int64_t>(w / 2 * 2, 2)), ClampToInt32(std::max<int64_t>(h / 2 * 2, 2))};
    const int32_t side = shortSide / 2 * 2;
    if (w >= h) return {EvenAtLeastTwo(static_cast<double>(side) * w / h), side};
    return {side, EvenAtLeastTwo(static_cast<double>(side) * h / w)};
}

LetterboxExcess ComputeLetterboxPadding(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t) {
    LetterboxExcess excess;
    if (s.outputFormat == FormatMp4) {
        // The frame follows the source's shape: there is nothing to pad.
        const PictureSize size = Mp4OutputSize(Mp4Sizes.Has(s.mp4Resolution) ? Mp4Sizes[s.mp4Resolution].shortSide : 0, source);
        t.OutputWidth = size.width;
        t.OutputHeight = size.height;
        return excess;
    }
    SelectOutputSize(s, t);
    // A source whose size was never reported cannot be letter-boxed: it is
    // scaled to the output size directly.
    if (s.letterbox == 0 || t.OutputWidth == 0 || t.OutputHeight == 0 ||
        source.width <= 0 || source.height <= 0)
        return excess;
    const int64_t W = t.OutputWidth, H = t.OutputHeight, w = source.width, h = source.height;
    excess.horizontal = ClampToInt32(W - (w * H) / h);
    excess.vertical = ClampToInt32(H - (h * W) / w);
    return excess;
}
