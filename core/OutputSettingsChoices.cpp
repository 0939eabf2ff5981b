#include "OutputSettingsChoices.h"

#include "EncodeTargets.h"

#include "JobListStore.h"

namespace {

// Where a list's entries come from; the last group are single fixed entries.
enum class Source {
    FormatQualities, AviVideoCodecs, Mp3Ac3Codecs, DvdAudioCodecs, WmaCodecs, AsfVideoCodecs, TvModes,
    GeneralSizes, MpegSizes, DiscSizes, GeneralFrameRates, MpegFrameRates, DiscFrameRates, MpegAspects, DiscAspects,
    Mp4Sizes, Mp4AudioBitrates,
    None, Auto, DivxCodec, XvidCodec, Mpeg1Codec, Mpeg2Codec, Mp2Codec, Wmv8Codec, H264Codec,
};

using R = SettingsRecord;

struct ListRule {
    Source source;
    int32_t R::*field;  // selects the entry; null for a single fixed entry
    bool editable;
};

constexpr ListRule Fixed(Source source) { return {source, nullptr, false}; }
constexpr ListRule Editable(Source source, int32_t R::*field) { return {source, field, true}; }
// The disc formats' size and rate follow the TV mode; only the TV mode list changes them.
constexpr ListRule ByTvMode(Source source) { return {source, &R::tvMode, false}; }

const ListRule kNone = Fixed(Source::None);
const ListRule kDiscTvMode = Editable(Source::TvModes, &R::tvMode);
const ListRule kDiscSize = ByTvMode(Source::DiscSizes);
const ListRule kDiscRate = ByTvMode(Source::DiscFrameRates);
const ListRule kDiscAspect = Editable(Source::DiscAspects, &R::dvdAspectRatio);
const ListRule kMpegSize = Editable(Source::MpegSizes, &R::mpegResolution);
const ListRule kMpegRate = Editable(Source::MpegFrameRates, &R::mpegFrameRate);
const ListRule kMpegAspect = Editable(Source::MpegAspects, &R::mpegAspectRatio);
const ListRule kAviSize = Editable(Source::GeneralSizes, &R::aviResolution);
const ListRule kAviRate = Editable(Source::GeneralFrameRates, &R::aviFrameRate);
const ListRule kMp2 = Fixed(Source::Mp2Codec);

// Per output format, in the order of ChoiceList after the quality list.
const ListRule kFormatLists[][6] = {
    {Editable(Source::AviVideoCodecs, &R::aviVideoCodec), Editable(Source::Mp3Ac3Codecs, &R::aviAudioCodec), kNone,
     kAviSize, kAviRate, kNone},
    {Fixed(Source::Mpeg1Codec), kMp2, kNone, kMpegSize, kMpegRate, kMpegAspect},
    {Fixed(Source::Mpeg2Codec), kMp2, kNone, kMpegSize, kMpegRate, kMpegAspect},
    {Fixed(Source::DivxCodec), Editable(Source::Mp3Ac3Codecs, &R::divxAudioCodec), kNone, kAviSize, kAviRate, kNone},
    {Fixed(Source::XvidCodec), Editable(Source::Mp3Ac3Codecs, &R::xvidAudioCodec), kNone, kAviSize, kAviRate, kNone},
    {Fixed(Source::Mpeg1Codec), kMp2, kDiscTvMode, kDiscSize, kDiscRate, kDiscAspect},
    {Fixed(Source::Mpeg2Codec), kMp2, kDiscTvMode, kDiscSize, kDiscRate, kDiscAspect},
    {Fixed(Source::Mpeg2Codec), Editable(Source::DvdAudioCodecs, &R::dvdAudioCodec), kDiscTvMode, kDiscSize,
     kDiscRate, kDiscAspect},
    {Fixed(Source::Wmv8Codec), Editable(Source::WmaCodecs, &R::wmvAudioCodec), kNone, kAviSize,
     Fixed(Source::Auto), kNone},
    {Editable(Source::AsfVideoCodecs, &R::asfVideoCodec), Editable(Source::WmaCodecs, &R::asfAudioCodec), kNone,
     kAviSize, Fixed(Source::Auto), kNone},
    // MP4's audio list offers AAC's bit rates.
    {Fixed(Source::H264Codec), Editable(Source::Mp4AudioBitrates, &R::mp4AudioBitrate), kNone,
     Editable(Source::Mp4Sizes, &R::mp4Resolution), Editable(Source::GeneralFrameRates, &R::mp4FrameRate), kNone},
};
static_assert(sizeof kFormatLists / sizeof kFormatLists[0] == FormatMp4 + 1, "one row per output format");

ListRule RuleFor(ChoiceList list, int32_t format) {
    if (list == ChoiceList::Quality) return Editable(Source::FormatQualities, OutputFormats[format].quality);
    return kFormatLists[format][static_cast<int>(list) - 1];
}

std::vector<std::string> Names(const Table<const char*>& table) { return {table.begin(), table.end()}; }

template <class T>
std::vector<std::string> Labels(const Table<T>& table) {
    std::vector<std::string> labels;
    for (const T& entry : table) labels.push_back(entry.label);
    return labels;
}

std::vector<std::string> SizeLabels(const Table<PictureSize>& table) {
    std::vector<std::string> labels;
    for (const PictureSize& size : table) labels.push_back(SizeLabel(size));
    return labels;
}

// The disc formats' targets for each TV mode, named as the lists name them.
std::vector<std::string> DiscLabels(int32_t format, bool sizes) {
    std::vector<std::string> labels;
    for (int32_t mode = 0; mode < TvModes.count; ++mode) {
        SettingsRecord s;
        s.outputFormat = format;
        s.tvMode = mode;
        EncodeTargets targets;
        if (sizes) {
            SelectOutputSize(s, targets);
            labels.push_back(SizeLabel({targets.OutputWidth, targets.OutputHeight}));
            continue;
        }
        SelectFrameRate(s, MediaInfo{}, targets);
        for (const FrameRateEntry& rate : GeneralFrameRates)
            if (rate.fps == targets.OutputFrameRate) labels.push_back(rate.label);
    }
    return labels;
}

std::vector<std::string> EntriesOf(Source source, int32_t format) {
    switch (source) {
    case Source::FormatQualities: return Labels(OutputFormats[format].qualities);
    case Source::AviVideoCodecs: return Names(AviVideoCodecs);
    case Source::Mp3Ac3Codecs: return Names(Mp3Ac3Codecs);
    case Source::DvdAudioCodecs: return Names(DvdAudioCodecs);
    case Source::WmaCodecs: return Names(WmaCodecs);
    case Source::AsfVideoCodecs: return Names(AsfVideoCodecs);
    case Source::TvModes: return Names(TvModes);
    case Source::GeneralSizes: return SizeLabels(GeneralSizes);
    case Source::MpegSizes: return SizeLabels(MpegSizes);
    case Source::DiscSizes: return DiscLabels(format, true);
    case Source::GeneralFrameRates: return Labels(GeneralFrameRates);
    case Source::MpegFrameRates: return Labels(MpegFrameRates);
    case Source::DiscFrameRates: return DiscLabels(format, false);
    case Source::MpegAspects: return Labels(MpegAspects);
    case Source::DiscAspects: return Labels(DiscAspects);
    case Source::Mp4Sizes: return Labels(Mp4Sizes);
    case Source::Mp4AudioBitrates: return Labels(Mp4AudioBitrates);
    case Source::None: return {kNoneLabel};
    case Source::Auto: return {kAutoLabel};
    case Source::DivxCodec: return {AviVideoCodecs[0]};
    case Source::XvidCodec: return {AviVideoCodecs[1]};
    case Source::Mpeg1Codec: return {kMpeg1CodecLabel};
    case Source::Mpeg2Codec: return {kMpeg2CodecLabel};
    case Source::Mp2Codec: return {DvdAudioCodecs[1]};
    case Source::Wmv8Codec: return {AsfVideoCodecs[2]};
    case Source::H264Codec: return {kH264CodecLabel};
    }
    return {};
}

}  // namespace

ListChoices ChoicesFor(ChoiceList list, const SettingsRecord& s) {
    ListChoices choices;
    if (!OutputFormats.Has(s.outputFormat)) return choices;
    const ListRule rule = RuleFor(list, s.outputFormat);
    choices.labels = EntriesOf(rule.source, s.outputFormat);
    choices.selection = rule.field ? s.*rule.field : 0;
    choices.enabled = rule.editable;
    return choices;
}

void StoreChoice(ChoiceList list, int32_t index, SettingsRecord& s) {
    if (!OutputFormats.Has(s.outputFormat)) return;
    const ListRule rule = RuleFor(list, s.outputFormat);
    if (!rule.editable || index < 0) return;
    if (static_cast<size_t>(index) >= EntriesOf(rule.source, s.outputFormat).size()) return;
    s.*rule.field = index;
}
