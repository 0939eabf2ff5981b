#include "ArgumentText.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "JobListStore.h"

namespace {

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

const char* const kAviMuxer =
    " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi";
const char* const kMpgMuxer =
    " -of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames";

void AppendAviFamily(std::string& text, const SettingsRecord& s, const EncodeTargets& t,
                     const std::string& volume) {
    int32_t video = 0, audio = 0;  // 0 DivX / MP3, 1 Xvid / AC3
    switch (s.outputFormat) {
    case FormatDivx: video = 0; audio = s.divxAudioCodec; break;
    case FormatXvid: video = 1; audio = s.xvidAudioCodec; break;
    default: video = s.aviVideoCodec; audio = s.aviAudioCodec; break;
    }
    const int32_t videoKbps = t.VideoBitrate, audioKbps = t.AudioBitrate;
    if (video == 0 && audio == 0) {
        text += " -oac mp3lame -ovc lavc";
        Append(text, " -lameopts vbr=3:br=%d:mode=3", audioKbps);
        Append(text, " -lavcopts vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:autoaspect=1", videoKbps);
        text += " -ffourcc DX50";
    } else if (video == 0 && audio == 1) {
        text += " -oac lavc -ovc lavc";
        Append(text,
               " -lavcopts acodec=ac3:abitrate=%d:vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:autoaspect=1",
               audioKbps, videoKbps);
        text += " -ffourcc DX50";
    } else if (video == 1 && audio == 0) {
        text += " -oac mp3lame -ovc xvid";
        Append(text, " -lameopts vbr=3:br=%d:mode=3", audioKbps);
        Append(text, " -xvidencopts bitrate=%d:autoaspect=1", videoKbps);
    } else if (video == 1 && audio == 1) {
        text += " -oac lavc -ovc xvid";
        Append(text, " -lavcopts acodec=ac3:abitrate=%d", audioKbps);
        Append(text, " -xvidencopts bitrate=%d:autoaspect=1", videoKbps);
    }
    text += kAviMuxer;
    text += " -sws 2";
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

int KeyInterval(const SettingsRecord& s) { return s.tvMode != 0 ? 15 : 18; }

void AppendFormatPart(std::string& text, const SettingsRecord& s, const EncodeTargets& t,
                      const std::string& aspect, const std::string& volume) {
    const int32_t videoKbps = t.VideoBitrate, audioKbps = t.AudioBitrate;
    const char* aspectText = aspect.c_str();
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
               videoKbps, videoKbps, videoKbps, audioKbps, aspectText);
        text += kMpgMuxer;
        break;
    case FormatMpeg2:
        text += " -oac lavc -ovc lavc";
        Append(text,
               " -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=%d:"
               "acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               videoKbps, audioKbps, aspectText);
        text += kMpgMuxer;
        AppendStereo44100(text, volume);
        break;
    case FormatVcd:
        text += " -oac lavc -ovc lavc -of mpeg";
        Append(text,
               " -lavcopts vcodec=mpeg1video:keyint=%d:vrc_buf_size=327:vrc_minrate=%d:vbitrate=%d:"
               "vrc_maxrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               KeyInterval(s), videoKbps, videoKbps, videoKbps, audioKbps, aspectText);
        text += " -mpegopts format=xvcd";
        AppendStereo44100(text, volume);
        break;
    case FormatSvcd: {
        const int32_t maxKbps = videoKbps + (2500 - videoKbps) / 2;
        text += " -oac lavc -ovc lavc -of mpeg";
        Append(text,
               " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=%d:"
               "vbitrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               KeyInterval(s), maxKbps, videoKbps, audioKbps, aspectText);
        text += " -mpegopts format=xsvcd";
        AppendStereo44100(text, volume);
        break;
    }
    case FormatDvd:
        text += " -oac lavc -ovc lavc -of mpeg";
        Append(text,
               " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=%d:"
               "acodec=%s:abitrate=%d:autoaspect=1:aspect=%s",
               KeyInterval(s), videoKbps, s.dvdAudioCodec == 0 ? "ac3" : "mp2", audioKbps, aspectText);
        text += " -mpegopts format=dvd";
        Append(text, " -af volume=%s:lavcresample=48000", volume.c_str());
        text += " -srate 48000";
        break;
    case FormatWmv:
    case FormatAsf: {
        const bool asf = s.outputFormat == FormatAsf;
        const int32_t quantiser = static_cast<int32_t>(29 - s.wmvQuality * 2.5);
        const char* videoCodec = "wmv2";
        if (asf && s.asfVideoCodec == 0) videoCodec = "msmpeg4";
        if (asf && s.asfVideoCodec == 1) videoCodec = "msmpeg4v2";
        const int32_t audioCodec = asf ? s.asfAudioCodec : s.wmvAudioCodec;
        text += " -oac lavc -ovc lavc";
        Append(text, " -lavcopts vcodec=%s:acodec=%s:vqscale=%d:abitrate=%d:autoaspect=1", videoCodec,
               audioCodec == 0 ? "wmav1" : "wmav2", quantiser, audioKbps);
        Append(text, " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=%s",
               asf ? "asf" : "wmv");
        text += " -sws 2";
        Append(text, " -af volume=%s:channels=2", volume.c_str());
        text += " -srate 44100";
        break;
    }
    case FormatMp4:
        // x264's High profile in 8-bit 4:2:0 and AAC-LC in stereo: what every player takes.
        text += " -oac lavc -ovc x264";
        Append(text, " -x264encopts crf=%d:preset=%s:profile=high", t.RateFactor, kMp4Preset);
        Append(text, " -lavcopts acodec=aac:abitrate=%d", audioKbps);
        text += " -of lavf -lavfopts format=mp4";
        Append(text, " -af volume=%s:channels=2", volume.c_str());
        break;
    default:
        break;
    }
}

bool Near(double a, double b) { return std::fabs(a - b) <= 0.00001; }

void AppendFrameRate(std::string& text, double r) {
    if (r == 0.0) return;  // the source's own timing
    if (r - 14.985 <= 0.00001 && r - 14.945 >= -0.00001)
        text += " -ofps 15000/1001";
    else if (Near(r, 23.976))
        text += " -ofps 24000/1001";
    else if (Near(r, 29.97))
        text += " -ofps 30000/1001";
    else
        Append(text, " -ofps %f", r);
}

void AppendPictureSize(std::string& text, const SettingsRecord& s, const EncodeTargets& t, int32_t horizontal,
                       int32_t vertical) {
    const int32_t width = t.OutputWidth, height = t.OutputHeight;
    // MP4 keeps the source's timing: no frame is doubled to fill a constant rate.
    if (s.outputFormat == FormatMp4) {
        if (width != 0 && height != 0) Append(text, " -vf scale=%d:%d", width, height);
        return;
    }
    if (horizontal > 0)
        Append(text, " -vf scale=-3:%d,harddup,expand=%d:%d", height, width, height);
    else if (vertical > 0)
        Append(text, " -vf scale=%d:-3,harddup,expand=%d:%d", width, width, height);
    else if (width != 0 && height != 0)
        Append(text, " -vf scale=%d:%d,harddup", width, height);
}

}  // namespace

std::string ArgumentTextForRun(const SettingsRecord& s, const MediaInfo& source, const std::string& inputPath,
                               const std::string& outputPath, EncoderMode mode, int32_t window,
                               EncodeTargets& targets) {
    // A probe keeps the size of the run before it: only a conversion picks one.
    LetterboxExcess excess;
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
    Append(text, "\"%s\" -o \"%s\"", inputPath.c_str(), outputPath.c_str());
    AppendFormatPart(text, s, t, t.AspectText, VolumeText(s.volume));
    AppendFrameRate(text, t.OutputFrameRate);
    AppendPictureSize(text, s, t, horizontalExcess, verticalExcess);
    text += " -endpos 9:0:0";
    Append(text, " %d", mode);
    Append(text, " %d", window);
    return text;
}
