/*
 * Builds what each Output Settings list shows (its labels, which entry is selected and whether it
 * can be changed) from the rules of the record's output format. RuleFor picks the format's
 * ListRule for a list, EntriesOf turns that rule's source into label strings, and the public
 * functions join these with the SettingsRecord field the rule points to. ChoicesFor and
 * StoreChoice look up the format with FormatOf first and stop at an unknown one. StoreChoice
 * counts the same entries ChoicesFor shows, so a stored index is always one the user could see.
 * QuickChoicesFor serves the main window's two lists.
 */
#include "OutputSettingsChoices.h"

namespace {

using Source = ListSource;

// AspectRatio, and any value outside the enumerators, falls through to the aspect rule after the
// switch.
const ListRule& RuleFor(ChoiceList list, const OutputFormatInfo& format) {
    switch (list) {
    case ChoiceList::Quality: return format.quality;
    case ChoiceList::VideoCodec: return format.videoCodec;
    case ChoiceList::AudioCodec: return format.audioCodec;
    case ChoiceList::TvMode: return format.tvMode;
    case ChoiceList::Resolution: return format.resolution;
    case ChoiceList::FrameRate: return format.frameRate;
    case ChoiceList::AspectRatio: break;
    }
    return format.aspect;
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

// The disc formats' frame for each TV mode, named as the lists name them.
std::vector<std::string> DiscLabels(const DiscFrame& disc, bool sizes) {
    std::vector<std::string> labels;
    // At most two modes are read, and no more than TvModes holds; with the catalogue's NTSC and
    // PAL, that is both.
    for (int32_t mode = 0; mode < TvModes.count && mode < 2; ++mode) {
        if (sizes) {
            labels.push_back(SizeLabel({disc.width, disc.heights[mode]}));
            continue;
        }
        // Exact double comparison: a disc rate adds a label only if it equals one of the table's
        // values, such as 29.97. A rate found nowhere adds nothing, which leaves the list shorter
        // than the modes.
        for (const FrameRateEntry& rate : GeneralFrameRates)
            if (rate.fps == disc.rates[mode]) labels.push_back(rate.label);
    }
    return labels;
}

// Table-backed sources keep the table's order, so entry i of the list is entry i of its table.
// Single-entry sources name a fixed setting by position: DivxCodec gives "Divx", Mp2Codec gives
// "MP2" and Wmv8Codec gives "WMV8". A source the switch does not name gives an empty list.
std::vector<std::string> EntriesOf(Source source, const OutputFormatInfo& format) {
    switch (source) {
    case Source::Qualities: return Labels(format.qualities);
    case Source::AviVideoCodecs: return Names(AviVideoCodecs);
    case Source::Mp3Ac3Codecs: return Names(Mp3Ac3Codecs);
    case Source::DvdAudioCodecs: return Names(DvdAudioCodecs);
    case Source::WmaCodecs: return Names(WmaCodecs);
    case Source::AsfVideoCodecs: return Names(AsfVideoCodecs);
    case Source::Mp4VideoCodecs: {
        std::vector<std::string> labels;
        for (const Mp4VideoCodec& codec : Mp4VideoCodecs) labels.push_back(codec.label);
        return labels;
    }
    case Source::TvModes: return Names(TvModes);
    case Source::GeneralSizes: return SizeLabels(GeneralSizes);
    case Source::MpegSizes: return SizeLabels(MpegSizes);
    case Source::DiscSizes: return DiscLabels(format.disc, true);
    case Source::GeneralFrameRates: return Labels(GeneralFrameRates);
    case Source::MpegFrameRates: return Labels(MpegFrameRates);
    case Source::DiscFrameRates: return DiscLabels(format.disc, false);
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
    }
    return {};
}

}  // namespace

// The selection is outputFormat as stored, so a number beyond the format list selects nothing; the
// list is always enabled.
ListChoices FormatChoices(const SettingsRecord& s) {
    return {Labels(OutputFormats), s.outputFormat, true};
}

ListChoices ChoicesFor(ChoiceList list, const SettingsRecord& s) {
    ListChoices choices;
    const OutputFormatInfo* format = FormatOf(s);
    if (!format) return choices;
    const ListRule& rule = RuleFor(list, *format);
    choices.labels = EntriesOf(rule.source, *format);
    // A rule without a field selects the first entry.
    choices.selection = rule.field ? s.*rule.field : 0;
    choices.enabled = rule.editable;
    return choices;
}

void StoreChoice(ChoiceList list, int32_t index, SettingsRecord& s) {
    const OutputFormatInfo* format = FormatOf(s);
    if (!format) return;
    const ListRule& rule = RuleFor(list, *format);
    if (!rule.editable || index < 0) return;
    // The bound is the list's own entry count: a five-entry list accepts 0 to 4, and 5 changes
    // nothing.
    if (static_cast<size_t>(index) >= EntriesOf(rule.source, *format).size()) return;
    s.*rule.field = index;
}

ListChoices QuickChoicesFor(ChoiceList list, const SettingsRecord& s) {
    ListChoices choices;
    const OutputFormatInfo* format = FormatOf(s);
    // The TV mode list always offers every mode and shows s.tvMode, even for an unknown format,
    // which leaves it disabled.
    if (list == ChoiceList::TvMode) {
        choices.labels = {TvModes.begin(), TvModes.end()};
        choices.selection = s.tvMode;
        choices.enabled = format && format->tvMode.editable;
        return choices;
    }
    // Any other list goes through ChoicesFor when the format's aspect is editable.
    if (format && format->aspect.editable) return ChoicesFor(list, s);
    // A format without an aspect of its own shows the TV aspects, disabled.
    for (const AspectEntry& entry : DiscAspects) choices.labels.push_back(entry.label);
    // enabled keeps its default of false, so the list is shown but cannot be changed.
    choices.selection = s.dvdAspectRatio;
    return choices;
}
