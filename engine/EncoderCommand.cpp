/*
 * Builds an encoder command line from the settings and the prepared targets. It writes the input
 * and output, then the codec and muxer options of the output format, the frame rate, the picture
 * size, a fixed end position and two trailing numbers. PrepareEncodeTargets fills the targets
 * first, and most pieces go through the printf-style Append. MakeOutputPath separately derives the
 * output path, renaming around existing files and inputs.
 */
#include "EncoderCommand.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "MediaStore.h"

namespace {

// Formats into a 512-byte stack buffer first. When vsnprintf reports a longer result, the list is
// restarted with va_start and formatted again into a string of n + 1 bytes, of which n are
// appended. A negative n appends nothing.
__attribute__((format(printf, 2, 3)))
void Append(std::string& text, const char* format, ...) {
    char piece[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof piece) {
        text.append(piece, static_cast<size_t>(n));
        return;
    }
    std::string large(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(&large[0], large.size(), format, args);
    va_end(args);
    text.append(large.data(), static_cast<size_t>(n));
}

// The gain as the audio filter takes it: the label's text and ":0".
std::string VolumeText(int32_t volume) { return VolumeLabel(volume) + ":0"; }

// Both select the lavf muxer: avi for the AVI family, mpg for the MPEG-1 and MPEG-2 cases.
const char* const kAviMuxer =
    " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi";
const char* const kMpgMuxer =
    " -of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames";

// An index of 0 or 1 for video and for audio picks one of four option sets. DivX and Xvid fix the
// video index and take their own audio setting. Any other pair appends no codec options, but the
// muxer, scaler and audio filter still follow.
void AppendAviFamily(std::string& text, const SettingsRecord& s, const EncodeTargets& t,
                     const std::string& volume) {
    int32_t video = 0, audio = 0;  // 0 DivX / MP3, 1 Xvid / AC3
    switch (s.outputFormat) {
    case FormatDivx: video = 0; audio = s.divxAudioCodec; break;
    case FormatXvid: video = 1; audio = s.xvidAudioCodec; break;
    default: video = s.aviVideoCodec; audio = s.aviAudioCodec; break;
    }
    const int32_t VB = t.VideoBitrate, AB = t.AudioBitrate;
    if (video == 0 && audio == 0) {
        text += " -oac mp3lame -ovc lavc";
        Append(text, " -lameopts vbr=3:br=%d:mode=3", AB);
        Append(text, " -lavcopts vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:autoaspect=1", VB);
        text += " -ffourcc DX50";
    } else if (video == 0 && audio == 1) {
        text += " -oac lavc -ovc lavc";
        Append(text,
               " -lavcopts acodec=ac3:abitrate=%d:vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:autoaspect=1",
               AB, VB);
        text += " -ffourcc DX50";
    } else if (video == 1 && audio == 0) {
        text += " -oac mp3lame -ovc xvid";
        Append(text, " -lameopts vbr=3:br=%d:mode=3", AB);
        Append(text, " -xvidencopts bitrate=%d:autoaspect=1", VB);
    } else if (video == 1 && audio == 1) {
        text += " -oac lavc -ovc xvid";
        Append(text, " -lavcopts acodec=ac3:abitrate=%d", AB);
        Append(text, " -xvidencopts bitrate=%d:autoaspect=1", VB);
    }
    text += kAviMuxer;
    text += " -sws 2";
    // Audio index 1 gets six channels resampled to 44100; any other value gets two channels with
    // no -srate.
    if (audio == 1) {
        Append(text, " -af volume=%s:channels=6:lavcresample=44100", volume.c_str());
        text += " -srate 44100";
    } else {
        Append(text, " -af volume=%s:channels=2", volume.c_str());
    }
}

void AppendStereo44100(std::string& text, const std::string& volume) {
    Append(text, " -af volume=%s:channels=2:lavcresample=44100", volume.c_str());
    text += " -srate 44100";
}

// Any nonzero tvMode gives 15 and zero gives 18, for VCD, SVCD and DVD; MPEG-1 and MPEG-2 keep a
// fixed 18.
int KeyInterval(const SettingsRecord& s) { return s.tvMode != 0 ? 15 : 18; }

void AppendFormatPart(std::string& text, const SettingsRecord& s, const EncodeTargets& t,
                      const std::string& aspect, const std::string& volume) {
    const int32_t VB = t.VideoBitrate, AB = t.AudioBitrate;
    const char* ASP = aspect.c_str();
    switch (s.outputFormat) {
    case FormatAvi:
    case FormatDivx:
    case FormatXvid:
        AppendAviFamily(text, s, t, volume);
        break;
    case FormatMpeg1:
        AppendStereo44100(text, volume);
        text += " -oac lavc -ovc lavc";
        Append(text,
               " -lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=%d:vbitrate=%d:"
               "vrc_maxrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               VB, VB, VB, AB, ASP);
        text += kMpgMuxer;
        break;
    case FormatMpeg2:
        text += " -oac lavc -ovc lavc";
        Append(text,
               " -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=%d:"
               "acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               VB, AB, ASP);
        text += kMpgMuxer;
        AppendStereo44100(text, volume);
        break;
    case FormatVcd:
        text += " -oac lavc -ovc lavc -of mpeg";
        Append(text,
               " -lavcopts vcodec=mpeg1video:keyint=%d:vrc_buf_size=327:vrc_minrate=%d:vbitrate=%d:"
               "vrc_maxrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               KeyInterval(s), VB, VB, VB, AB, ASP);
        text += " -mpegopts format=xvcd";
        AppendStereo44100(text, volume);
        break;
    case FormatSvcd: {
        // The maximum rate is halfway from the video bitrate to 2500, using integer division: VB
        // 2000 gives 2000 + 250 = 2250, and VB 1501 gives 1501 + 499 = 2000.
        const int32_t MR = VB + (2500 - VB) / 2;
        text += " -oac lavc -ovc lavc -of mpeg";
        Append(text,
               " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=%d:"
               "vbitrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               KeyInterval(s), MR, VB, AB, ASP);
        text += " -mpegopts format=xsvcd";
        AppendStereo44100(text, volume);
        break;
    }
    case FormatDvd:
        text += " -oac lavc -ovc lavc -of mpeg";
        Append(text,
               " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=%d:"
               "acodec=%s:abitrate=%d:autoaspect=1:aspect=%s",
               KeyInterval(s), VB, s.dvdAudioCodec == 0 ? "ac3" : "mp2", AB, ASP);
        text += " -mpegopts format=dvd";
        // Only DVD resamples to 48000 and names no channel count.
        Append(text, " -af volume=%s:lavcresample=48000", volume.c_str());
        text += " -srate 48000";
        break;
    case FormatWmv:
    case FormatAsf: {
        const bool asf = s.outputFormat == FormatAsf;
        // The result is truncated toward zero: quality 0 gives 29, and quality 3 gives 29 - 7.5 =
        // 21.5, so 21.
        const int32_t Q = static_cast<int32_t>(29 - s.wmvQuality * 2.5);
        const char* VC = "wmv2";
        // Only ASF reads its codec setting: 0 and 1 pick the msmpeg4 variants, while other values,
        // and WMV always, use wmv2.
        if (asf && s.asfVideoCodec == 0) VC = "msmpeg4";
        if (asf && s.asfVideoCodec == 1) VC = "msmpeg4v2";
        const int32_t audioCodec = asf ? s.asfAudioCodec : s.wmvAudioCodec;
        text += " -oac lavc -ovc lavc";
        Append(text, " -lavcopts vcodec=%s:acodec=%s:vqscale=%d:abitrate=%d:autoaspect=1", VC,
               audioCodec == 0 ? "wmav1" : "wmav2", Q, AB);
        Append(text, " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=%s",
               asf ? "asf" : "wmv");
        text += " -sws 2";
        Append(text, " -af volume=%s:channels=2", volume.c_str());
        text += " -srate 44100";
        break;
    }
    default:
        break;
    }
}

bool Near(double a, double b) { return std::fabs(a - b) <= 0.00001; }

// Rates within 0.00001 of 14.945 to 14.985, of 23.976 or of 29.97 become exact fractions over
// 1001. Any other rate is printed with %f, so 25 becomes 25.000000.
void AppendFrameRate(std::string& text, double r) {
    if (r - 14.985 <= 0.00001 && r - 14.945 >= -0.00001)
        text += " -ofps 15000/1001";
    else if (Near(r, 23.976))
        text += " -ofps 24000/1001";
    else if (Near(r, 29.97))
        text += " -ofps 30000/1001";
    else
        Append(text, " -ofps %f", r);
}

// A horizontal excess scales to the target height and pads to the full frame. Otherwise a vertical
// excess scales to the target width and pads. Otherwise both sizes are scaled directly, and with
// either size 0 no -vf is written.
void AppendPictureSize(std::string& text, const EncodeTargets& t, int32_t horizontal, int32_t vertical) {
    const int32_t W = t.OutputWidth, H = t.OutputHeight;
    if (horizontal > 0)
        Append(text, " -vf scale=-3:%d,harddup,expand=%d:%d", H, W, H);
    else if (vertical > 0)
        Append(text, " -vf scale=%d:-3,harddup,expand=%d:%d", W, W, H);
    else if (W != 0 && H != 0)
        Append(text, " -vf scale=%d:%d,harddup", W, H);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t FileNameStart(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1])) return i;
    return 0;
}

// The extension of a file name: the text after its last ".", or "" when it has none.
std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

// Fills t in order: the bitrates, then the aspect text, then the frame rate, the only step that
// also reads the source.
void PrepareEncodeTargets(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t) {
    SelectBitrates(s, t);
    SelectAspectText(s, t.AspectText);
    SelectFrameRate(s, source, t);
}

// The format part reads the bitrates and aspect text from t, so PrepareEncodeTargets must run
// first. Mode and window close the line as bare numbers.
std::string EncoderArgumentText(const SettingsRecord& s, const EncodeTargets& t,
                                const std::string& inputPath, const std::string& outputPath,
                                int32_t horizontalExcess, int32_t verticalExcess,
                                int32_t mode, int32_t window) {
    std::string text;
    text.reserve(1024);
    Append(text, "\"%s\" -o \"%s\"", inputPath.c_str(), outputPath.c_str());
    AppendFormatPart(text, s, t, t.AspectText, VolumeText(s.volume));
    AppendFrameRate(text, t.OutputFrameRate);
    AppendPictureSize(text, t, horizontalExcess, verticalExcess);
    text += " -endpos 9:0:0";
    Append(text, " %d", mode);
    Append(text, " %d", window);
    return text;
}

const char* FormatExtension(int32_t format) {
    return OutputFormats.Has(format) ? OutputFormats[format].extension : "avi";
}

std::string FileNamePart(const std::string& path) { return path.substr(FileNameStart(path)); }

// Builds folder\name.ext, adding a backslash to a non-empty folder that lacks one. Example with
// the avi format: C:\out and clip.mp4 give C:\out\clip.avi. If that exists or is an input, it
// becomes C:\out\clip_mp4.avi. An empty query counts as never matching.
OutputPathResult MakeOutputPath(const std::string& folder, const std::string& inputPath,
                                int32_t format, const FileExistsQuery& exists, const FileExistsQuery& isInput) {
    OutputPathResult result;
    const std::string name = FileNamePart(inputPath);
    const std::string ext = FormatExtension(format);
    const auto taken = [&](const std::string& p) { return isInput && isInput(p); };

    std::string base = folder;
    if (!base.empty() && base.back() != '\\') base += '\\';
    // Cut at the last "." of the file name only: a dot in a folder name
    // must never move the output elsewhere.
    const size_t dot = name.rfind('.');
    base += dot == std::string::npos ? name : name.substr(0, dot);

    std::string path = base + "." + ext;
    if ((exists && exists(path)) || taken(path)) {
        // A name without a dot gets a bare underscore: clip becomes clip_.avi.
        const std::string renamed = base + "_" + ExtensionOf(name);
        path = renamed + "." + ext;
        // Suffixes 2 through 9999 are tried, and here only isInput is asked. If the last candidate
        // still matches, no path is returned.
        for (int n = 2; taken(path) && n < 10000; ++n) path = renamed + "_" + std::to_string(n) + "." + ext;
        if (taken(path)) return result;
    }

    // An overlong path is refused, leaving ok unset.
    if (path.size() > kMaxPathChars) return result;
    result.ok = true;
    result.path = path;
    return result;
}
