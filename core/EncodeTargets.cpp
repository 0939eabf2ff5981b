/*
 * Turns the settings record and a source's media information into the bit rates, frame size, frame
 * rate and aspect text of one encoder run. Each selection finds the output format through
 * FormatOf. It reads the user's choice through the pointer-to-member field that the format's rule
 * names, then indexes the catalogue table that the rule's ListSource names. Most selections return
 * on a missing format and leave the caller's targets as they were. ComputeLetterboxPadding sizes
 * the frame itself before it works out the padding.
 */
#include "EncodeTargets.h"

#include <algorithm>
#include <cmath>

#include "JobListStore.h"
#include "OutputFormats.h"

namespace {

// A nonzero tvMode picks the second of a disc format's rate and height pairs; zero picks the
// first.
bool IsPal(const SettingsRecord& s) { return s.tvMode != 0; }

// Other sources give null, and SelectAspectText then leaves the text as it was.
const Table<AspectEntry>* AspectsOf(ListSource source) {
    if (source == ListSource::MpegAspects) return &MpegAspects;
    if (source == ListSource::DiscAspects) return &DiscAspects;
    return nullptr;
}

// An index outside the table gives 30 frames per second.
double ListRate(const Table<FrameRateEntry>& list, int32_t index) {
    return list.Has(index) ? list[index].fps : 30.0;
}

// A rate below 14.985 is raised to 14.985, a rate up to 60 is kept, and a rate above 60 gives 30.
double AviRateFromSource(double r) {
    if (r < 14.985) return 14.985;
    if (r <= 60.0) return r;
    return 30.0;
}

// Each band snaps to one standard rate: 26.0 gives 25.0, 29.5 gives 29.97, and 30 or more gives
// 30.
double MpegRateFromSource(double r) {
    if (r < 24.0) return 23.976;
    if (r < 25.0) return 24.0;
    if (r < 28.0) return 25.0;
    if (r < 30.0) return 29.97;
    return 30.0;
}

// What "Original" gives: 0 keeps each frame's own time.
double RateFromSource(FormatFamily family, double r) {
    switch (family) {
    case FormatFamily::Avi: return AviRateFromSource(r);
    case FormatFamily::Mpeg: return MpegRateFromSource(r);
    default: return 0.0;
    }
}

}  // namespace

void SelectBitrates(const SettingsRecord& s, EncodeTargets& t) {
    const OutputFormatInfo* format = FormatOf(s);
    if (!format) return;
    // An index outside the quality table returns before any target is touched.
    const int32_t index = s.*format->quality.field;
    if (!format->qualities.Has(index)) return;
    t.VideoBitrate = format->qualities[index].video;
    t.AudioBitrate = format->qualities[index].audio;
    // A format that offers MP4's codecs takes the chosen one's rate factor for the step.
    const ListRule& video = format->videoCodec;
    t.RateFactor = video.source == ListSource::Mp4VideoCodecs ? Mp4CodecOf(s.*video.field).rateFactors[index] : 0;
    // A format whose audio list offers bit rates takes the chosen one.
    const ListRule& audio = format->audioCodec;
    // This replaces the quality table's audio rate only when the chosen MP4 rate index is in its
    // table.
    if (audio.source == ListSource::Mp4AudioBitrates && Mp4AudioBitrates.Has(s.*audio.field))
        t.AudioBitrate = Mp4AudioBitrates[s.*audio.field].kbps;
}

void SelectAspectText(const SettingsRecord& s, std::string& aspect) {
    const OutputFormatInfo* format = FormatOf(s);
    if (!format) return;
    const Table<AspectEntry>* list = AspectsOf(format->aspect.source);
    if (list && list->Has(s.*format->aspect.field)) aspect = (*list)[s.*format->aspect.field].text;
}

void SelectFrameRate(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t) {
    const OutputFormatInfo* format = FormatOf(s);
    if (!format) return;
    const ListRule& rate = format->frameRate;
    switch (rate.source) {
    // Disc formats take the fixed rate of the TV mode and never read a rate field.
    case ListSource::DiscFrameRates: t.OutputFrameRate = format->disc.rates[IsPal(s) ? 1 : 0]; break;
    case ListSource::Auto: t.OutputFrameRate = 1000.0; break;
    case ListSource::GeneralFrameRates:
    case ListSource::MpegFrameRates: {
        const int32_t index = s.*rate.field;
        const Table<FrameRateEntry>& list =
            rate.source == ListSource::MpegFrameRates ? MpegFrameRates : GeneralFrameRates;
        // Index 0 is "Original": an MPEG format with a 24.5 source gives 24.0.
        t.OutputFrameRate = index == 0 ? RateFromSource(format->family, source.frameRate) : ListRate(list, index);
        break;
    }
    default: break;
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
    const OutputFormatInfo* format = FormatOf(s);
    // sizes is None whenever format is null, so the branches that read format run only when it is
    // set.
    const ListSource sizes = format ? format->resolution.source : ListSource::None;
    PictureSize size;
    if (sizes == ListSource::DiscSizes)
        size = {format->disc.width, format->disc.heights[IsPal(s) ? 1 : 0]};
    else if (sizes == ListSource::MpegSizes || sizes == ListSource::GeneralSizes)
        size = ListSize(sizes == ListSource::MpegSizes ? MpegSizes : GeneralSizes, s.*format->resolution.field);
    else
        size = ListSize(GeneralSizes, s.aviResolution);  // a format sized elsewhere, or none
    t.OutputWidth = size.width;
    t.OutputHeight = size.height;
}

namespace {

int32_t EvenAtLeastTwo(double v) {
    // Halves, rounds to the nearest whole and doubles: 853.33 gives 854, and 0.4 gives the floor
    // of 2.
    const int64_t even = static_cast<int64_t>(std::llround(v / 2)) * 2;
    return ClampToInt32(std::max<int64_t>(even, 2));
}

}  // namespace

PictureSize Mp4OutputSize(int32_t shortSide, const MediaInfo& source) {
    const int64_t w = source.width, h = source.height;
    if (w <= 0 || h <= 0) return {0, 0};
    // A short side of 0 or less, or one not below the source's, keeps the source size rounded down
    // to even: 1921 by 1081 gives 1920 by 1080.
    if (shortSide <= 0 || shortSide >= std::min(w, h))
        return {ClampToInt32(std::max<int64_t>(w / 2 * 2, 2)), ClampToInt32(std::max<int64_t>(h / 2 * 2, 2))};
    const int32_t side = shortSide / 2 * 2;
    // For a 1920 by 1080 source, a short side of 721 becomes 720 and the long side scales to 1280.
    if (w >= h) return {EvenAtLeastTwo(static_cast<double>(side) * w / h), side};
    return {side, EvenAtLeastTwo(static_cast<double>(side) * h / w)};
}

LetterboxExcess ComputeLetterboxPadding(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t) {
    LetterboxExcess excess;
    const OutputFormatInfo* format = FormatOf(s);
    if (format && format->resolution.source == ListSource::Mp4Sizes) {
        // The frame follows the source's shape: there is nothing to pad.
        const int32_t index = s.*format->resolution.field;
        const PictureSize size = Mp4OutputSize(Mp4Sizes.Has(index) ? Mp4Sizes[index].shortSide : 0, source);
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
    // A negative excess means the scaled source overflows that side: a 720 by 480 output and a
    // 1920 by 1080 source give 720 - 853 = -133 and 480 - 405 = 75.
    excess.horizontal = ClampToInt32(W - (w * H) / h);
    excess.vertical = ClampToInt32(H - (h * W) / w);
    return excess;
}
