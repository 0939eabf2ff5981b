/*
 * Builds the one line of text handed to the encoder for a run. ArgumentTextForRun first fills the
 * EncodeTargets: letter-box padding only for a conversion, then bit rates, aspect and frame rate.
 * EncoderArgumentText then writes, in order, the quoted input and output paths, the format's own
 * piece, the frame rate, the picture filters, a fixed end position, and last the mode and window
 * numbers. The frame-rate and picture helpers may append nothing when their case needs no option.
 */
#include "ArgumentText.h"

#include <cmath>

#include "ArgumentPieces.h"
#include "JobListStore.h"
#include "OutputFormats.h"

namespace {

// The gain as the audio filter takes it: the label's text and ":0".
std::string VolumeText(int32_t volume) { return VolumeLabel(volume) + ":0"; }

// Two rates count as equal within 0.00001, so a stored 29.97000001 still matches 29.97.
bool Near(double a, double b) { return std::fabs(a - b) <= 0.00001; }

void AppendFrameRate(std::string& text, double r) {
    if (r == 0.0) return;  // the source's own timing
    // This window is wider than Near's: any rate from about 14.945 to 14.985 is written as
    // 15000/1001, so 14.96 maps there too.
    if (r - 14.985 <= 0.00001 && r - 14.945 >= -0.00001)
        text += " -ofps 15000/1001";
    else if (Near(r, 23.976))
        text += " -ofps 24000/1001";
    else if (Near(r, 29.97))
        text += " -ofps 30000/1001";
    else
        AppendFormatted(text, " -ofps %f", r);
}

void AppendPictureSize(std::string& text, const SettingsRecord& s, const EncodeTargets& t, int32_t horizontal,
                       int32_t vertical) {
    const int32_t width = t.OutputWidth, height = t.OutputHeight;
    // MP4 keeps the source's timing: no frame is doubled to fill a constant rate.
    const OutputFormatInfo* format = FormatOf(s);
    if (format && format->family == FormatFamily::Mp4) {
        if (width != 0 && height != 0) AppendFormatted(text, " -vf scale=%d:%d", width, height);
        return;
    }
    // With horizontal excess only the height is fixed in scale, and expand pads the picture out to
    // the full width by height. The vertical case does the same the other way round.
    if (horizontal > 0)
        AppendFormatted(text, " -vf scale=-3:%d,harddup,expand=%d:%d", height, width, height);
    else if (vertical > 0)
        AppendFormatted(text, " -vf scale=%d:-3,harddup,expand=%d:%d", width, width, height);
    else if (width != 0 && height != 0)
        AppendFormatted(text, " -vf scale=%d:%d,harddup", width, height);
}

}  // namespace

std::string ArgumentTextForRun(const SettingsRecord& s, const MediaInfo& source, const std::string& inputPath,
                               const std::string& outputPath, EncoderMode mode, int32_t window,
                               EncodeTargets& targets) {
    // A probe keeps the size of the run before it: only a conversion picks one.
    LetterboxExcess excess;
    // A probe keeps `excess` at its default and `targets`' size unchanged, so both excesses passed
    // on are whatever LetterboxExcess starts with.
    if (mode == ModeConvert) excess = ComputeLetterboxPadding(s, source, targets);
    SelectBitrates(s, targets);
    SelectAspectText(s, targets.AspectText);
    SelectFrameRate(s, source, targets);
    return EncoderArgumentText(s, targets, inputPath, outputPath, excess.horizontal, excess.vertical, mode, window);
}

std::string EncoderArgumentText(const SettingsRecord& s, const EncodeTargets& t,
                                const std::string& inputPath, const std::string& outputPath,
                                int32_t horizontalExcess, int32_t verticalExcess,
                                int32_t mode, int32_t window) {
    std::string text;
    text.reserve(1024);
    AppendFormatted(text, "\"%s\" -o \"%s\"", inputPath.c_str(), outputPath.c_str());
    // A settings record with no format row gets no piece, but the frame rate, size and trailing
    // numbers are still written.
    if (const OutputFormatInfo* format = FormatOf(s)) format->piece(text, s, t, VolumeText(s.volume));
    AppendFrameRate(text, t.OutputFrameRate);
    AppendPictureSize(text, s, t, horizontalExcess, verticalExcess);
    text += " -endpos 9:0:0";
    AppendFormatted(text, " %d", mode);
    AppendFormatted(text, " %d", window);
    return text;
}
