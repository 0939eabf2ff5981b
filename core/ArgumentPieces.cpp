/*
 * Builds the encoder-option pieces of the converter's argument text. Each output format has one
 * Append…Piece function that adds codecs, bitrates from EncodeTargets, a muxer and an audio filter
 * carrying the caller's volume text. DivX and Xvid reuse the AVI builder with the video codec
 * fixed. WMV and ASF share one builder and differ only in codecs and container. The MPEG-based
 * formats each write their own rate-control limits. All text goes through AppendFormatted.
 */
#include "ArgumentPieces.h"

#include <cstdarg>
#include <cstdio>

#include "SettingsCatalogue.h"

// Formats into a 512-byte stack buffer first. vsnprintf returns the full length it needs, so a
// longer piece is formatted again into a string of n+1 bytes, and only n characters are appended.
// For n = 600, that is a 601-byte string and 600 characters. The va_list is restarted because the
// first call used it up. An encoding error (n < 0) appends nothing.
void AppendFormatted(std::string& text, const char* format, ...) {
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

namespace {

// Both muxer suffixes give the lavf muxer the same no-B-frames flag; they differ in the container
// name and the order of the options.
const char* const kAviMuxer =
    " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi";
const char* const kMpgMuxer =
    " -of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames";

// video: 0 DivX, 1 Xvid; audio: 0 MP3, 1 AC3.
void AppendAviFamily(std::string& text, int32_t video, int32_t audio, const EncodeTargets& t,
                     const std::string& volume) {
    // For MP3, the audio bitrate goes to lame with vbr=3; for AC3, it goes to lavc's abitrate.
    // DivX is lavc's mpeg4 tagged DX50, while Xvid uses its own encoder with autoaspect.
    const int32_t videoKbps = t.VideoBitrate, audioKbps = t.AudioBitrate;
    if (video == 0 && audio == 0) {
        text += " -oac mp3lame -ovc lavc";
        AppendFormatted(text, " -lameopts vbr=3:br=%d:mode=3", audioKbps);
        AppendFormatted(text, " -lavcopts vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:autoaspect=1", videoKbps);
        text += " -ffourcc DX50";
    } else if (video == 0 && audio == 1) {
        text += " -oac lavc -ovc lavc";
        AppendFormatted(text,
                        " -lavcopts acodec=ac3:abitrate=%d:vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:autoaspect=1",
                        audioKbps, videoKbps);
        text += " -ffourcc DX50";
    } else if (video == 1 && audio == 0) {
        text += " -oac mp3lame -ovc xvid";
        AppendFormatted(text, " -lameopts vbr=3:br=%d:mode=3", audioKbps);
        AppendFormatted(text, " -xvidencopts bitrate=%d:autoaspect=1", videoKbps);
    } else if (video == 1 && audio == 1) {
        text += " -oac lavc -ovc xvid";
        AppendFormatted(text, " -lavcopts acodec=ac3:abitrate=%d", audioKbps);
        AppendFormatted(text, " -xvidencopts bitrate=%d:autoaspect=1", videoKbps);
    }
    text += kAviMuxer;
    text += " -sws 2";
    // AC3 sound asks for six channels resampled to 44100 Hz. MP3 sound is set to two channels and
    // gets no -srate.
    if (audio == 1) {
        AppendFormatted(text, " -af volume=%s:channels=6:lavcresample=44100", volume.c_str());
        text += " -srate 44100";
    } else {
        AppendFormatted(text, " -af volume=%s:channels=2", volume.c_str());
    }
}

// Used by MPEG-1, MPEG-2, VCD and SVCD.
void AppendStereo44100(std::string& text, const std::string& volume) {
    AppendFormatted(text, " -af volume=%s:channels=2:lavcresample=44100", volume.c_str());
    text += " -srate 44100";
}

// Used only by VCD, SVCD and DVD; the MPEG-1 and MPEG-2 pieces write keyint=18 directly.
int KeyInterval(const SettingsRecord& s) { return s.tvMode != 0 ? 15 : 18; }

void AppendWmvFamily(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume,
                     const char* videoCodec, int32_t audioCodec, const char* muxer) {
    // The quantiser falls as quality rises, truncated toward zero: quality 4 gives 19, and quality
    // 3 gives 21.5, which becomes 21.
    const int32_t quantiser = static_cast<int32_t>(29 - s.wmvQuality * 2.5);
    text += " -oac lavc -ovc lavc";
    AppendFormatted(text, " -lavcopts vcodec=%s:acodec=%s:vqscale=%d:abitrate=%d:autoaspect=1", videoCodec,
                    audioCodec == 0 ? "wmav1" : "wmav2", quantiser, t.AudioBitrate);
    AppendFormatted(text, " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=%s",
                    muxer);
    text += " -sws 2";
    AppendFormatted(text, " -af volume=%s:channels=2", volume.c_str());
    text += " -srate 44100";
}

}  // namespace

void AppendAviPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    AppendAviFamily(text, s.aviVideoCodec, s.aviAudioCodec, t, volume);
}

void AppendDivxPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    AppendAviFamily(text, 0, s.divxAudioCodec, t, volume);
}

void AppendXvidPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    AppendAviFamily(text, 1, s.xvidAudioCodec, t, volume);
}

// Unlike the other formats, the audio filter comes before the codecs here. The minimum, target and
// maximum video rates are all the same value, so a target of 1150 gives 1150 for each.
void AppendMpeg1Piece(std::string& text, const SettingsRecord&, const EncodeTargets& t, const std::string& volume) {
    const int32_t videoKbps = t.VideoBitrate;
    AppendStereo44100(text, volume);
    text += " -oac lavc -ovc lavc";
    AppendFormatted(text,
                    " -lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=%d:vbitrate=%d:"
                    "vrc_maxrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
                    videoKbps, videoKbps, videoKbps, t.AudioBitrate, t.AspectText.c_str());
    text += kMpgMuxer;
}

// The MPEG-2 piece has a fixed 9400 maximum rate and 1835 buffer, and sets no minimum rate.
void AppendMpeg2Piece(std::string& text, const SettingsRecord&, const EncodeTargets& t, const std::string& volume) {
    text += " -oac lavc -ovc lavc";
    AppendFormatted(text,
                    " -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=%d:"
                    "acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
                    t.VideoBitrate, t.AudioBitrate, t.AspectText.c_str());
    text += kMpgMuxer;
    AppendStereo44100(text, volume);
}

void AppendVcdPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    const int32_t videoKbps = t.VideoBitrate;
    // VCD, SVCD and DVD use the encoder's own MPEG muxer with a format option, not lavf.
    text += " -oac lavc -ovc lavc -of mpeg";
    AppendFormatted(text,
                    " -lavcopts vcodec=mpeg1video:keyint=%d:vrc_buf_size=327:vrc_minrate=%d:vbitrate=%d:"
                    "vrc_maxrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
                    KeyInterval(s), videoKbps, videoKbps, videoKbps, t.AudioBitrate, t.AspectText.c_str());
    text += " -mpegopts format=xvcd";
    AppendStereo44100(text, volume);
}

void AppendSvcdPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    const int32_t videoKbps = t.VideoBitrate;
    // The maximum rate lies halfway between the target and 2500, in integer steps: a target of
    // 2000 gives 2000 + 250 = 2250. The minimum rate is fixed at 600.
    const int32_t maxKbps = videoKbps + (2500 - videoKbps) / 2;
    text += " -oac lavc -ovc lavc -of mpeg";
    AppendFormatted(text,
                    " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=%d:"
                    "vbitrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
                    KeyInterval(s), maxKbps, videoKbps, t.AudioBitrate, t.AspectText.c_str());
    text += " -mpegopts format=xsvcd";
    AppendStereo44100(text, volume);
}

void AppendDvdPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    text += " -oac lavc -ovc lavc -of mpeg";
    AppendFormatted(text,
                    " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=%d:"
                    "acodec=%s:abitrate=%d:autoaspect=1:aspect=%s",
                    KeyInterval(s), t.VideoBitrate, s.dvdAudioCodec == 0 ? "ac3" : "mp2", t.AudioBitrate,
                    t.AspectText.c_str());
    text += " -mpegopts format=dvd";
    // DVD sound is resampled to 48000 Hz with no channel count set. The audio codec is ac3 when
    // dvdAudioCodec is 0 and mp2 otherwise.
    AppendFormatted(text, " -af volume=%s:lavcresample=48000", volume.c_str());
    text += " -srate 48000";
}

void AppendWmvPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    AppendWmvFamily(text, s, t, volume, "wmv2", s.wmvAudioCodec, "wmv");
}

void AppendAsfPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    // 0 selects msmpeg4, 1 selects msmpeg4v2, and any other value selects wmv2.
    const char* videoCodec = s.asfVideoCodec == 0 ? "msmpeg4" : s.asfVideoCodec == 1 ? "msmpeg4v2" : "wmv2";
    AppendWmvFamily(text, s, t, volume, videoCodec, s.asfAudioCodec, "asf");
}

void AppendMp4Piece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume) {
    // x264's High profile in 8-bit 4:2:0 (or x265's Main, or AV1) and AAC-LC: what
    // players take. The sound keeps its channels up to 5.1; the bridge knows the source's.
    const Mp4VideoCodec& codec = Mp4CodecOf(s.mp4VideoCodec);
    text += std::string(" -oac lavc -ovc ") + codec.encoder + " ";
    // codec.options is itself a printf format taking the rate factor and then the preset, so the
    // video gets a rate factor, not a bitrate.
    AppendFormatted(text, codec.options, t.RateFactor, codec.preset);
    AppendFormatted(text, " -lavcopts acodec=aac:abitrate=%d", t.AudioBitrate);
    text += " -of lavf -lavfopts format=mp4";
    AppendFormatted(text, " -af volume=%s", volume.c_str());
}
