/*
 * Tests the encoder argument text: whole command lines for a few formats, the format part alone
 * for every format through a parameterised suite, and single pieces such as volume, frame rate,
 * picture size and letterbox padding. Each check starts from a default SettingsRecord, changes a
 * few fields and compares against fixed text, so any change in order, spacing or number format
 * fails. EncodeTargets carries sizes and bitrates from one run to the next, which the probe and
 * bitrate tests depend on.
 */
#include "ArgumentText.h"

#include <gtest/gtest.h>


#include "JobListStore.h"
#include "OutputFormats.h"

namespace {

// Passed as the window to every convert run; it is the last number of each expected text, after
// the mode's 0.
const int32_t kWindow = 198452;

// Every source has duration 10, and every expected convert text ends with -endpos 9:0:0; only size
// and rate vary.
MediaInfo Source(int32_t w, int32_t h, double fps) {
    MediaInfo m;
    m.duration = 10;
    m.width = w;
    m.height = h;
    m.frameRate = fps;
    return m;
}

std::string ConvertText(const SettingsRecord& s, const MediaInfo& source, const std::string& in,
                        const std::string& out) {
    // A fresh EncodeTargets per call, so no earlier run's sizes or bitrates reach the text.
    EncodeTargets t;
    return ArgumentTextForRun(s, source, in, out, ModeConvert, kWindow, t);
}

// The format part: what stands between the paths and the frame rate.
std::string FormatPart(const SettingsRecord& s) {
    // The fixed 640x480 source at 25 fps keeps the frame rate piece the same, so only the settings
    // change the slice.
    const std::string text = ConvertText(s, Source(640, 480, 25.0), "i", "o");
    const std::string head = "\"i\" -o \"o\"";
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
    // The slice stops at -ofps, so formats that end with -srate keep that piece inside the slice.
    const size_t end = text.find(" -ofps ");
    EXPECT_NE(end, std::string::npos) << text;
    // Takes everything from just after the head up to the space before -ofps, so each expected
    // part begins with a space.
    return text.substr(head.size(), end - head.size());
}

// Whole texts, character for character.
TEST(EncoderArgumentText, WholeTexts) {
    // Each case names itself, changes default settings through set, and gives the exact text
    // expected for its source and paths.
    const struct {
        const char* name;
        void (*set)(SettingsRecord&);
        MediaInfo source;
        const char* input;
        const char* output;
        const char* text;
    } cases[] = {
        {"AVI defaults", [](SettingsRecord&) {}, Source(640, 480, 25.0), "C:\\Videos\\holiday.mov",
         "C:\\output video\\holiday.avi",
         "\"C:\\Videos\\holiday.mov\" -o \"C:\\output video\\holiday.avi\" -oac mp3lame -ovc lavc "
         "-lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:"
         "autoaspect=1 -ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:"
         "format=avi -sws 2 -af volume=+0db:0:channels=2 -ofps 25.000000 -endpos 9:0:0 0 198452"},
        {"DVD PAL letter-boxed",
         [](SettingsRecord& s) {
             // PAL mode turns the 29.97 fps source into -ofps 25.000000 and the frame into
             // expand=720:576; volume 24 is 4 above the zero point of 20, hence volume=+4db.
             s.outputFormat = FormatDvd;
             s.tvMode = 1;
             s.dvdQuality = 5;
             s.dvdAudioCodec = 0;
             s.dvdAspectRatio = 1;
             s.volume = 24;
             s.letterbox = 1;
         },
         Source(640, 480, 29.97), "D:\\clips\\party.avi", "C:\\output video\\party.vob",
         "\"D:\\clips\\party.avi\" -o \"C:\\output video\\party.vob\" -oac lavc -ovc lavc -of mpeg "
         "-lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=5000:"
         "acodec=ac3:abitrate=224:autoaspect=1:aspect=16/9 -mpegopts format=dvd "
         "-af volume=+4db:0:lavcresample=48000 -srate 48000 -ofps 25.000000 "
         "-vf scale=720:-3,harddup,expand=720:576 -endpos 9:0:0 0 198452"},
        {"WMV scaled",
         [](SettingsRecord& s) {
             // WMV writes -ofps 1000.000000 whatever the source rate; volume 15 gives 15 - 20 =
             // -5, hence volume=-5db; wmvQuality 5 gives vqscale=16, and the expected scale is
             // 320:240.
             s.outputFormat = FormatWmv;
             s.wmvQuality = 5;
             s.wmvAudioCodec = 1;
             s.aviResolution = 10;
             s.volume = 15;
         },
         Source(320, 240, 25.0), "C:\\Videos\\clip.mpg", "C:\\output video\\clip.wmv",
         "\"C:\\Videos\\clip.mpg\" -o \"C:\\output video\\clip.wmv\" -oac lavc -ovc lavc "
         "-lavcopts vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -sws 2 "
         "-af volume=-5db:0:channels=2 -srate 44100 -ofps 1000.000000 -vf scale=320:240,harddup "
         "-endpos 9:0:0 0 198452"},
    };
    // Each case starts from a default SettingsRecord, so no setting carries over between cases.
    for (const auto& c : cases) {
        SettingsRecord s;
        c.set(s);
        EXPECT_EQ(ConvertText(s, c.source, c.input, c.output), c.text) << c.name;
    }
}

TEST(EncoderArgumentText, DvdPalLetterboxPadding) {
    SettingsRecord s;
    s.outputFormat = FormatDvd;
    s.tvMode = 1;
    s.dvdAspectRatio = 1;
    EncodeTargets t;
    // A negative horizontal and positive vertical excess is the shape the letter-boxed DVD text
    // turns into scale=720:-3 with expand=720:576, as the picture size case with -316 and 176 also
    // shows.
    const LetterboxExcess e = ComputeLetterboxPadding(s, Source(640, 480, 29.97), t);
    EXPECT_EQ(e.horizontal, -48);
    EXPECT_EQ(e.vertical, 36);
}

TEST(EncoderArgumentText, ProbeRunEndsWithModeOneNeverPadsAndKeepsTheLastRunsSize) {
    SettingsRecord s;
    s.outputFormat = FormatDvd;
    EncodeTargets t;
    // The DVD convert run stores its frame size in t; with the default tvMode that size is
    // 720x480.
    ArgumentTextForRun(s, Source(640, 480, 25.0), "x.avi", "x.vob", ModeConvert, kWindow, t);
    s.outputFormat = FormatAvi;  // would keep the source size if the probe picked one
    // The probe passes -5 as the window, which the text repeats after the probe's mode 1.
    const std::string text = ArgumentTextForRun(s, Source(640, 480, 25.0), "a.avi", "b.vob", ModeProbe, -5, t);
    EXPECT_NE(text.find(" -vf scale=720:480,harddup -endpos 9:0:0 1 -5"), std::string::npos) << text;
    EXPECT_EQ(text.find("expand="), std::string::npos);
}

// One row of the parameterised suite: a name for the test output, the settings change, and the
// expected format part.
struct FormatCase {
    const char* name;
    void (*set)(SettingsRecord&);
    const char* part;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatParts : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatParts, PiecesInOrder) {
    SettingsRecord s;
    // Volume 30 is set before the case's own changes, so every expected part holds volume=+10db.
    s.volume = 30;
    GetParam().set(s);
    EXPECT_EQ(FormatPart(s), GetParam().part);
}

// Defaults give AVI with DivX video and MP3 audio, so the AVI rows change only codec and quality:
// quality 0 drops DivX to vbitrate=384 and AC3 to abitrate=64, quality 8 lifts Xvid to 2500 and
// MP3 to 224. AC3 audio adds channels=6 and resampling to 44100. The MPEG-1 row puts its -af piece
// first, unlike the others. VCD and SVCD differ by tvMode in keyint, 18 against 15, and SVCD's
// quality moves both vbitrate and vrc_maxrate.
const FormatCase kFormatCases[] = {
    {"AviDivxMp3", [](SettingsRecord& s) { s.outputFormat = FormatAvi; },
     " -oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:"
     "vqmax=31:autoaspect=1 -ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:"
     "format=avi -sws 2 -af volume=+10db:0:channels=2"},
    {"AviDivxAc3", [](SettingsRecord& s) { s.aviAudioCodec = 1; s.aviQuality = 0; },
     " -oac lavc -ovc lavc -lavcopts acodec=ac3:abitrate=64:vcodec=mpeg4:vbitrate=384:vhq:vqmin=1:vqmax=31:"
     "autoaspect=1 -ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:"
     "format=avi -sws 2 -af volume=+10db:0:channels=6:lavcresample=44100 -srate 44100"},
    {"AviXvidMp3", [](SettingsRecord& s) { s.aviVideoCodec = 1; s.aviQuality = 8; },
     " -oac mp3lame -ovc xvid -lameopts vbr=3:br=224:mode=3 -xvidencopts bitrate=2500:autoaspect=1 -of lavf "
     "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
     "-af volume=+10db:0:channels=2"},
    {"AviXvidAc3", [](SettingsRecord& s) { s.aviVideoCodec = 1; s.aviAudioCodec = 1; },
     " -oac lavc -ovc xvid -lavcopts acodec=ac3:abitrate=128 -xvidencopts bitrate=1000:autoaspect=1 -of lavf "
     "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
     "-af volume=+10db:0:channels=6:lavcresample=44100 -srate 44100"},
    // DivX and Xvid formats ignore the AVI format's codecs and use their own audio codec.
    {"DivxAc3", [](SettingsRecord& s) { s.outputFormat = FormatDivx; s.aviVideoCodec = 1; s.divxAudioCodec = 1; },
     " -oac lavc -ovc lavc -lavcopts acodec=ac3:abitrate=128:vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:"
     "autoaspect=1 -ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:"
     "format=avi -sws 2 -af volume=+10db:0:channels=6:lavcresample=44100 -srate 44100"},
    {"XvidMp3", [](SettingsRecord& s) { s.outputFormat = FormatXvid; s.aviAudioCodec = 1; },
     " -oac mp3lame -ovc xvid -lameopts vbr=3:br=128:mode=3 -xvidencopts bitrate=1000:autoaspect=1 -of lavf "
     "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
     "-af volume=+10db:0:channels=2"},
    {"Mpeg1", [](SettingsRecord& s) { s.outputFormat = FormatMpeg1; s.tvMode = 1; s.mpegAspectRatio = 3; },
     " -af volume=+10db:0:channels=2:lavcresample=44100 -srate 44100 -oac lavc -ovc lavc -lavcopts "
     "vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1000:vbitrate=1000:vrc_maxrate=1000:acodec=mp2:"
     "abitrate=192:autoaspect=1:aspect=2.21/1 -of lavf -lavfopts "
     "format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames"},
    {"Mpeg2", [](SettingsRecord& s) { s.outputFormat = FormatMpeg2; s.tvMode = 1; s.mpeg2Quality = 0; s.mpegAspectRatio = 0; },
     " -oac lavc -ovc lavc -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=800:"
     "acodec=mp2:abitrate=96:autoaspect=1:aspect=1/1 -of lavf -lavfopts "
     "format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames "
     "-af volume=+10db:0:channels=2:lavcresample=44100 -srate 44100"},
    {"VcdNtsc", [](SettingsRecord& s) { s.outputFormat = FormatVcd; s.dvdAspectRatio = 0; },
     " -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1000:"
     "vbitrate=1000:vrc_maxrate=1000:acodec=mp2:abitrate=192:autoaspect=1:aspect=4/3 -mpegopts format=xvcd "
     "-af volume=+10db:0:channels=2:lavcresample=44100 -srate 44100"},
    {"VcdPal", [](SettingsRecord& s) { s.outputFormat = FormatVcd; s.tvMode = 1; },
     " -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg1video:keyint=15:vrc_buf_size=327:vrc_minrate=1000:"
     "vbitrate=1000:vrc_maxrate=1000:acodec=mp2:abitrate=192:autoaspect=1:aspect=16/9 -mpegopts format=xvcd "
     "-af volume=+10db:0:channels=2:lavcresample=44100 -srate 44100"},
    {"SvcdLowest", [](SettingsRecord& s) { s.outputFormat = FormatSvcd; s.svcdQuality = 0; },
     " -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=917:vrc_minrate=600:"
     "vrc_maxrate=1650:vbitrate=800:acodec=mp2:abitrate=128:autoaspect=1:aspect=16/9 -mpegopts format=xsvcd "
     "-af volume=+10db:0:channels=2:lavcresample=44100 -srate 44100"},
    {"SvcdBest", [](SettingsRecord& s) { s.outputFormat = FormatSvcd; s.tvMode = 1; },
     " -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=917:vrc_minrate=600:"
     "vrc_maxrate=2500:vbitrate=2500:acodec=mp2:abitrate=224:autoaspect=1:aspect=16/9 -mpegopts format=xsvcd "
     "-af volume=+10db:0:channels=2:lavcresample=44100 -srate 44100"},
    {"DvdMp2", [](SettingsRecord& s) { s.outputFormat = FormatDvd; s.dvdAudioCodec = 1; s.dvdQuality = 0; },
     " -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:"
     "vbitrate=800:acodec=mp2:abitrate=112:autoaspect=1:aspect=16/9 -mpegopts format=dvd "
     "-af volume=+10db:0:lavcresample=48000 -srate 48000"},
    {"WmvWma1", [](SettingsRecord& s) { s.outputFormat = FormatWmv; s.wmvAudioCodec = 0; s.wmvQuality = 0; },
     " -oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav1:vqscale=29:abitrate=64:autoaspect=1 -of lavf "
     "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -sws 2 "
     "-af volume=+10db:0:channels=2 -srate 44100"},
    {"AsfMsmpeg4", [](SettingsRecord& s) { s.outputFormat = FormatAsf; s.asfVideoCodec = 0; s.asfAudioCodec = 0; s.wmvQuality = 8; },
     " -oac lavc -ovc lavc -lavcopts vcodec=msmpeg4:acodec=wmav1:vqscale=9:abitrate=224:autoaspect=1 -of lavf "
     "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 "
     "-af volume=+10db:0:channels=2 -srate 44100"},
    {"AsfMsmpeg4v2", [](SettingsRecord& s) { s.outputFormat = FormatAsf; s.asfVideoCodec = 1; s.wmvQuality = 3; },
     " -oac lavc -ovc lavc -lavcopts vcodec=msmpeg4v2:acodec=wmav2:vqscale=21:abitrate=96:autoaspect=1 -of lavf "
     "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 "
     "-af volume=+10db:0:channels=2 -srate 44100"},
    {"AsfWmv8", [](SettingsRecord& s) { s.outputFormat = FormatAsf; s.wmvQuality = 1; },
     " -oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:vqscale=26:abitrate=64:autoaspect=1 -of lavf "
     "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 "
     "-af volume=+10db:0:channels=2 -srate 44100"},
};

// Names each instance after its row, so a failure reads as
// AllFormats/FormatParts.PiecesInOrder/DvdMp2.
INSTANTIATE_TEST_SUITE_P(AllFormats, FormatParts, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// MP4: x264 by constant rate factor, AAC at the chosen rate in the source's
// channels (the bridge keeps up to 5.1), a frame that follows the source's
// shape, and the source's timing unless a rate is chosen.
TEST(EncoderArgumentText, Mp4Texts) {
    // The first loop's texts all share this head and tail; only encoder options, audio rate and
    // filters change between them.
    const std::string head = "\"i\" -o \"o\" -oac lavc -ovc x264 -x264encopts ";
    const std::string tail = " -endpos 9:0:0 0 198452";
    const struct {
        const char* name;
        void (*set)(SettingsRecord&);
        MediaInfo source;
        std::string text;
    } cases[] = {
        {"defaults", [](SettingsRecord&) {}, Source(1920, 1080, 29.97),
         "crf=23:preset=veryfast:profile=high -lavcopts acodec=aac:abitrate=160 -of lavf -lavfopts format=mp4 "
         "-af volume=+0db:0 -vf scale=1920:1080"},
        {"best picture at 720p, 256 kbit/s, louder", [](SettingsRecord& s) {
             // Quality 5 gives crf=17 against the defaults' 23, resolution 4 scales 1920x1080 to
             // 1280:720, audio bitrate 4 gives 256, and volume 26 gives +6db.
             s.mp4Quality = 5; s.mp4Resolution = 4; s.mp4AudioBitrate = 4; s.volume = 26; },
         Source(1920, 1080, 25.0),
         "crf=17:preset=veryfast:profile=high -lavcopts acodec=aac:abitrate=256 -of lavf -lavfopts format=mp4 "
         "-af volume=+6db:0 -vf scale=1280:720"},
        {"portrait at 720p", [](SettingsRecord& s) { s.mp4Resolution = 4; }, Source(1080, 1920, 30.0),
         "crf=23:preset=veryfast:profile=high -lavcopts acodec=aac:abitrate=160 -of lavf -lavfopts format=mp4 "
         "-af volume=+0db:0 -vf scale=720:1280"},
        {"a chosen frame rate", [](SettingsRecord& s) { s.mp4Quality = 0; s.mp4FrameRate = 5; s.mp4AudioBitrate = 0; },
         Source(640, 480, 29.97),
         "crf=28:preset=veryfast:profile=high -lavcopts acodec=aac:abitrate=96 -of lavf -lavfopts format=mp4 "
         "-af volume=+0db:0 -ofps 25.000000 -vf scale=640:480"},
        // A source whose size was never reported is left at its own size.
        {"an unknown size", [](SettingsRecord&) {}, Source(0, 0, 0.0),
         "crf=23:preset=veryfast:profile=high -lavcopts acodec=aac:abitrate=160 -of lavf -lavfopts format=mp4 "
         "-af volume=+0db:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s;
        // The format is set before set runs, so each case holds only its MP4 fields; both 720p
        // cases size the shorter side to 720, so 1080x1920 becomes 720:1280.
        s.outputFormat = FormatMp4;
        c.set(s);
        // Only a chosen rate adds -ofps: mp4FrameRate 5 gives -ofps 25.000000, while quality 0
        // with audio bitrate 0 gives crf=28 and abitrate=96.
        EXPECT_EQ(ConvertText(s, c.source, "i", "o"), head + c.text + tail);
    }
    // H.265 and AV1: the same text with their own encoder and scale; a codec
    // number outside the list is H.264's.
    const struct {
        // Quality steps differ per encoder: x265 goes from crf=30 at 0 to 26 at 2, AV1 from 41 at
        // 2 to 34 at 5, and codec 7 gives x264's crf=23 at quality 2.
        int32_t codec, quality;
        const char* video;
    } codecs[] = {
        {1, 2, "-ovc x265 -x265encopts crf=26:preset=faster"},
        {1, 0, "-ovc x265 -x265encopts crf=30:preset=faster"},
        {2, 2, "-ovc svtav1 -svtav1opts crf=41:preset=9"},
        {2, 5, "-ovc svtav1 -svtav1opts crf=34:preset=9"},
        {7, 2, "-ovc x264 -x264encopts crf=23:preset=veryfast:profile=high"},
    };
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.video);
        SettingsRecord s;
        s.outputFormat = FormatMp4;
        s.mp4VideoCodec = c.codec;
        s.mp4Quality = c.quality;
        const std::string text = ConvertText(s, Source(1920, 1080, 25.0), "i", "o");
        // At default resolution the 1920x1080 source keeps scale=1920:1080, and without a chosen
        // rate no -ofps appears.
        EXPECT_EQ(text, "\"i\" -o \"o\" -oac lavc " + std::string(c.video) +
                            " -lavcopts acodec=aac:abitrate=160 -of lavf -lavfopts format=mp4 -af volume=+0db:0 "
                            "-vf scale=1920:1080" + tail);
    }
}

TEST(EncoderArgumentText, WmvQuantiserForEveryQuality) {
    // Expected quantisers for quality 0 to 8; each step lowers vqscale by 3 then 2 in turn, from
    // 29 down to 9.
    const int expected[] = {29, 26, 24, 21, 19, 16, 14, 11, 9};
    for (int q = 0; q < 9; ++q) {
        SettingsRecord s;
        s.outputFormat = FormatWmv;
        s.wmvQuality = q;
        // The trailing colon makes the search match the whole number, not the start of a longer
        // one.
        EXPECT_NE(FormatPart(s).find("vqscale=" + std::to_string(expected[q]) + ":"), std::string::npos) << q;
    }
}

TEST(EncoderArgumentText, VolumeTextsRunFromMinusToPlusTwenty) {
    // Volume runs 0 to 40 with 20 as zero: the dB value is volume minus 20, so 19 gives -1db and
    // 40 gives +20db, and zero carries a plus sign.
    const struct { int32_t volume; const char* text; } cases[] = {
        {0, "volume=-20db:0:"}, {19, "volume=-1db:0:"}, {20, "volume=+0db:0:"}, {40, "volume=+20db:0:"},
    };
    for (const auto& c : cases) {
        SettingsRecord s;
        s.volume = c.volume;
        EXPECT_NE(FormatPart(s).find(c.text), std::string::npos) << c.volume;
    }
}

TEST(EncoderArgumentText, FrameRatePiece) {
    // The cases pin the edges of each fraction's range: 14.945, 14.95 and 14.985 give 15000/1001
    // while 14.94 and 14.99 stay decimal; 23.976 and 23.97601 give 24000/1001 but 23.977 does not;
    // 59.94 stays decimal with six places.
    const struct { double rate; const char* piece; } cases[] = {
        {14.985, " -ofps 15000/1001 "},
        {14.95, " -ofps 15000/1001 "},
        {14.945, " -ofps 15000/1001 "},
        {14.94, " -ofps 14.940000 "},
        {14.99, " -ofps 14.990000 "},
        {23.976, " -ofps 24000/1001 "},
        {23.97601, " -ofps 24000/1001 "},
        {23.977, " -ofps 23.977000 "},
        {29.97, " -ofps 30000/1001 "},
        {25.0, " -ofps 25.000000 "},
        {1000.0, " -ofps 1000.000000 "},
        {59.94, " -ofps 59.940000 "},
    };
    for (const auto& c : cases) {
        EncodeTargets t;
        t.OutputFrameRate = c.rate;
        // Default settings, zero padding, mode 0 and window 1, so only the rate changes between
        // cases.
        const std::string text = EncoderArgumentText(SettingsRecord{}, t, "i", "o", 0, 0, 0, 1);
        EXPECT_NE(text.find(c.piece), std::string::npos) << c.rate << ": " << text;
    }
}

TEST(EncoderArgumentText, PictureSizePiece) {
    // A positive excess on one axis sizes that axis with -3 and pads back to the target with
    // expand; with no positive excess the frame just scales to the target; a zero width drops -vf,
    // so -ofps runs straight into -endpos.
    const struct { int32_t w, h, horizontal, vertical; const char* piece; } cases[] = {
        {720, 480, 80, -60, " -vf scale=-3:480,harddup,expand=720:480 "},
        {720, 576, -316, 176, " -vf scale=720:-3,harddup,expand=720:576 "},
        {320, 240, 0, 0, " -vf scale=320:240,harddup "},
        {320, 240, -5, -1, " -vf scale=320:240,harddup "},
        {0, 0, 0, 0, " -ofps 25.000000 -endpos "},
    };
    for (const auto& c : cases) {
        EncodeTargets t;
        t.OutputWidth = c.w;
        t.OutputHeight = c.h;
        t.OutputFrameRate = 25.0;
        const std::string text = EncoderArgumentText(SettingsRecord{}, t, "i", "o", c.horizontal, c.vertical, 0, 1);
        EXPECT_NE(text.find(c.piece), std::string::npos) << text;
        // Ties the absence of -vf to a zero width alone.
        EXPECT_EQ(text.find(" -vf ") == std::string::npos, c.w == 0) << text;
    }
}

TEST(EncoderArgumentText, MpegFamiliesIgnoreTvModeForKeyInterval) {
    // Where VCD, SVCD and DVD give keyint=15 under PAL, both MPEG families keep 18 under tvMode 1.
    for (int32_t format : {FormatMpeg1, FormatMpeg2}) {
        SettingsRecord s;
        s.outputFormat = format;
        s.tvMode = 1;
        EXPECT_NE(FormatPart(s).find("keyint=18:"), std::string::npos) << format;
    }
}

TEST(EncoderArgumentText, OutOfRangeValuesFollowTheirBranches) {
    SettingsRecord s;
    s.outputFormat = FormatDvd;
    s.tvMode = 7;         // any non-zero mode is PAL
    s.dvdAudioCodec = 3;  // any non-zero codec is mp2
    const std::string dvd = FormatPart(s);
    EXPECT_NE(dvd.find("keyint=15:"), std::string::npos) << dvd;
    EXPECT_NE(dvd.find("acodec=mp2:"), std::string::npos) << dvd;

    s = SettingsRecord{};
    s.outputFormat = FormatAsf;
    // An unknown ASF video codec and a negative audio codec both end in the wmv2 and wmav2 pair
    // that ASF gives by default.
    s.asfVideoCodec = 9;
    s.asfAudioCodec = -1;
    const std::string asf = FormatPart(s);
    EXPECT_NE(asf.find("vcodec=wmv2:acodec=wmav2:"), std::string::npos) << asf;

    s = SettingsRecord{};
    s.aviVideoCodec = 5;  // no codec pieces, only the common ones
    // Without codec pieces the part still holds the container, scaler and volume pieces, with +0db
    // from the default volume.
    EXPECT_EQ(FormatPart(s),
              " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2"
              " -af volume=+0db:0:channels=2");

    s = SettingsRecord{};
    s.outputFormat = 12;  // no format part at all; the rest stays whole
    EncodeTargets t;
    t.OutputFrameRate = 25.0;
    // Window 7 ends the text after mode 0, and with zero sizes no -vf appears.
    EXPECT_EQ(EncoderArgumentText(s, t, "i", "o", 0, 0, 0, 7), "\"i\" -o \"o\" -ofps 25.000000 -endpos 9:0:0 0 7");
}

TEST(EncoderArgumentText, OutOfRangeQualityKeepsThePreviousRunsBitrates) {
    SettingsRecord s;
    EncodeTargets t;
    // The first call, with default settings, fills in the 1000 and 128 of the AVI defaults text;
    // quality 9 then leaves both in place.
    SelectBitrates(s, t);
    s.aviQuality = 9;
    SelectBitrates(s, t);
    EXPECT_EQ(t.VideoBitrate, 1000);
    EXPECT_EQ(t.AudioBitrate, 128);
}

}  // namespace
