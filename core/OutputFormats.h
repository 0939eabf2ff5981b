// The output formats, one row each: everything the program asks of a
// format is read from its row. A new format is a row here, its argument
// piece (ArgumentPieces), its translation in the bridge and its help line.
#pragma once

#include <cstdint>
#include <string>

#include "ConversionSettings.h"
#include "SettingsCatalogue.h"

struct EncodeTargets;

enum OutputFormatIndex : int32_t {
    FormatAvi = 0, FormatMpeg1, FormatMpeg2, FormatDivx, FormatXvid,
    FormatVcd, FormatSvcd, FormatDvd, FormatWmv, FormatAsf, FormatMp4,
};

// What the frame rate's "Original" means, the sizes and the aspects a format offers.
enum class FormatFamily {
    Avi,   // the source's rate, within 14.985 and 60
    Mpeg,  // the nearest MPEG rate, with the MPEG aspects
    Disc,  // size and rate fixed by the TV mode, with the TV aspects
    Wmv,   // the rate the encoder picks
    Mp4,   // each frame's own time, sizes by their short side, no frame doubled
};

// Where a list's entries come from; the last group are single fixed entries.
enum class ListSource {
    Qualities, AviVideoCodecs, Mp3Ac3Codecs, DvdAudioCodecs, WmaCodecs, AsfVideoCodecs, TvModes,
    GeneralSizes, MpegSizes, DiscSizes, GeneralFrameRates, MpegFrameRates, DiscFrameRates, MpegAspects, DiscAspects,
    Mp4Sizes, Mp4AudioBitrates, Mp4VideoCodecs,
    None, Auto, DivxCodec, XvidCodec, Mpeg1Codec, Mpeg2Codec, Mp2Codec, Wmv8Codec,
};

// One list of Output Settings for a format: its entries and the setting
// that picks one, which the format owns when the user may change it.
struct ListRule {
    ListSource source;
    int32_t SettingsRecord::*field;  // null for a single fixed entry
    bool editable;
};

// A disc format's frame for each TV mode, NTSC first.
struct DiscFrame {
    int32_t width;
    int32_t heights[2];
    double rates[2];
};

// Appends a format's own part of the argument text: codecs, bit rates, muxer, sound.
using ArgumentPiece = void (*)(std::string& text, const SettingsRecord& s, const EncodeTargets& t,
                               const std::string& volume);

struct OutputFormatInfo {
    const char* label;
    const char* name;  // as a sentence names it: "MPEG-1", "DVD"
    const char* extension;
    FormatFamily family;
    ListRule quality;  // picks from `qualities`
    Table<QualityEntry> qualities;
    // The lists Output Settings shows besides the quality.
    ListRule videoCodec, audioCodec, tvMode, resolution, frameRate, aspect;
    DiscFrame disc;  // the disc formats' only
    ArgumentPiece piece;
};

extern const Table<OutputFormatInfo> OutputFormats;

// The row of the record's "Output format"; null for a number outside the table.
const OutputFormatInfo* FormatOf(const SettingsRecord& s);
