/*
 * Tests TranslateToFfmpeg, which turns MEncoder-style options into an FFmpeg argument list for one
 * input, one output and a progress target, or refuses them with an error and no arguments. Options
 * are split with SplitArguments, and After and AllAfter look up flags in the result. The tests
 * cover which source tracks each format keeps, the flag each option becomes, disc muxer settings,
 * refusals, and every output format through the text ArgumentTextForRun builds and ParseRequest
 * reads. They also cover filters picked from the source's interlacing and light; a RunContext
 * carries what is known of the source, and the four-argument call goes without one.
 */
#include "FfmpegTranslation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "BridgeArguments.h"
#include "ArgumentText.h"
#include "JobListStore.h"
#include "OutputFormats.h"

namespace {

using tarvelenc::SplitArguments;
using tarvelenc::TranslateToFfmpeg;
using Args = std::vector<std::string>;

// Paths with a space and '&' check that each stays a single argument.
tarvelenc::Translation Translate(const std::string& options) {
    return TranslateToFfmpeg(SplitArguments(options), "/in/a b.mov", "/out/c&d.avi", "/tmp/progress");
}

// The value after the last occurrence of `flag`, or "<absent>".
std::string After(const Args& args, const std::string& flag) {
    // Searched from the back to find the last occurrence; "<last>" marks a flag with nothing after
    // it, unlike "<absent>".
    const auto it = std::find(args.rbegin(), args.rend(), flag);
    if (it == args.rend()) return "<absent>";
    // it - 1 on a reverse iterator moves toward the end of args, to the element after the flag.
    return it == args.rbegin() ? "<last>" : *(it - 1);
}

// Every value that follows `flag`, in order.
Args AllAfter(const Args& args, const std::string& flag) {
    Args values;
    // i + 1 < size avoids underflow on an empty list and skips a final flag that has no value.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) values.push_back(args[i + 1]);
    return values;
}

// A source with a mono track, then a titled 5.1 one marked default, one the
// engine cannot read; a text, a picture and an unreadable subtitle track;
// chapters and a recording date.
tarvelenc::SourceTracks RichSource() {
    using Subtitle = tarvelenc::SourceTracks::Subtitle;
    tarvelenc::SourceTracks t;
    t.known = true;
    t.audio = {{1, false, true, ""}, {6, true, true, "Director"}, {0, false, false, ""}};
    t.subtitles = {{Subtitle::Text, "English"}, {Subtitle::Picture, ""}, {Subtitle::Unreadable, ""}};
    t.chapters = 3;
    // A valid timestamp, so every case using this source expects one creation_time tag.
    t.creationTime = "2024-05-01T10:20:30.000000Z";
    return t;
}

// Which tracks each format carries, in what order and shape, and what it
// says it left out.
TEST(TranslateToFfmpeg, KeepsTheTracksEachFormatHolds) {
    const std::string mp4 = "-oac lavc -ovc x264 -x264encopts crf=21 -lavcopts acodec=aac:abitrate=160 "
                            "-of lavf -lavfopts format=mp4 -af volume=+0db:0";
    const std::string avi = "-oac mp3lame -lameopts br=128 -ovc lavc -af volume=+0db:0:channels=2";
    const std::string dvd = "-oac lavc -ovc lavc -lavcopts vcodec=mpeg2video:acodec=ac3:abitrate=192 -of mpeg "
                            "-mpegopts format=dvd -af volume=+0db:0:lavcresample=48000";
    const std::string wmv = "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:abitrate=128 -of lavf "
                            "-lavfopts format=wmv";
    tarvelenc::SourceTracks stereoOnly;
    stereoOnly.known = true;
    stereoOnly.audio = {{2, false, true, ""}, {2, false, true, ""}};
    tarvelenc::SourceTracks silent;
    silent.known = true;
    // In MP4 both readable sound tracks are kept: the default 5.1 track first, at 480k (three
    // times the 160k asked) with six channels, then the mono one at 160k with no -ac, plus the
    // text subtitle. AVI, DVD and ASF keep the default track only, with AVI and ASF mixed to
    // stereo. When the tracks are not known, the first sound track is mapped with '?', which
    // FFmpeg skips when the source has none.
    const struct {
        const char* name;
        std::string options;
        tarvelenc::SourceTracks tracks;
        Args maps;
        Args perTrack;  // bit rate, channels of each sound track kept, "-" for none
        LeftOutTracks left;
        bool date;  // the recording date as AVI states it
    } cases[] = {
        {"every track into MP4, the default first", mp4, RichSource(), {"0:v:0", "0:a:1", "0:a:0", "0:s:0"},
         {"480k", "6", "160k", "-"}, {0, 1, 0, 1, 1, false}, false},
        {"one sound track into AVI", avi, RichSource(), {"0:v:0", "0:a:1"}, {"128k", "2"}, {3, 0, 1, 1, 0, true}, true},
        {"one sound track into a DVD, its 5.1 kept", dvd, RichSource(), {"0:v:0", "0:a:1"}, {"192k", "-"},
         {3, 0, 1, 1, 0, true}, false},
        {"ASF holds the chapters as its markers", wmv, RichSource(), {"0:v:0", "0:a:1"}, {"128k", "2"},
         {3, 0, 1, 1, 0, false}, false},
        {"no default: the first", avi, stereoOnly, {"0:v:0", "0:a:0"}, {"128k", "2"}, {0, 0, 1, 0, 0, false}, false},
        {"two stereo tracks into MP4", mp4, stereoOnly, {"0:v:0", "0:a:0", "0:a:1"}, {"160k", "-", "160k", "-"},
         {}, false},
        {"no sound at all", mp4, silent, {"0:v:0"}, {}, {}, false},
        {"tracks not known: the first, if any", avi, tarvelenc::SourceTracks(), {"0:v:0", "0:a:0?"}, {"128k", "2"},
         {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarvelenc::RunContext context;
        context.tracks = c.tracks;
        // The five-argument form takes the context; progress goes to "pipe:1".
        const auto t = TranslateToFfmpeg(SplitArguments(c.options), "in", "out", "pipe:1", context);
        ASSERT_TRUE(t.ok) << t.error;
        EXPECT_EQ(AllAfter(t.arguments, "-map"), c.maps);
        // There are two entries per kept track, so kept counts the sound tracks mapped.
        const size_t kept = c.perTrack.size() / 2;
        Args perTrack;
        for (size_t k = 0; k < kept; ++k) {
            // One track takes bare flags (-b:a, -ac, -af); several take the output index, e.g.
            // -b:a:1, -ac:a:1 and -filter:a:1.
            const std::string each = kept == 1 ? "" : ":" + std::to_string(k);
            const std::string channels = After(t.arguments, (kept == 1 ? "-ac" : "-ac:a") + each);
            perTrack.push_back(After(t.arguments, "-b:a" + each));
            perTrack.push_back(channels == "<absent>" ? "-" : channels);
            // Every kept track has its own audio filter chain.
            EXPECT_NE(After(t.arguments, (kept == 1 ? "-af" : "-filter:a") + each), "<absent>");
        }
        EXPECT_EQ(perTrack, c.perTrack);
        if (kept > 1) {
            // Only the first output track, the source's default, keeps the default mark; the next
            // has it cleared with 0.
            EXPECT_EQ(After(t.arguments, "-disposition:a:0"), "default");
            EXPECT_EQ(After(t.arguments, "-disposition:a:1"), "0");
        }
        // Packed so that all counts of left-out tracks are compared in one check.
        EXPECT_EQ(PackLeftOut(t.leftOut), PackLeftOut(c.left));
        // mov_text is set only when a text subtitle is the last stream mapped, which here is the
        // first MP4 case alone.
        EXPECT_EQ(After(t.arguments, "-c:s"), c.maps.size() > 1 && c.maps.back() == "0:s:0" ? "mov_text" : "<absent>");
        const Args tags = AllAfter(t.arguments, "-metadata");
        // The date tag appears once for AVI with a date and never elsewhere, while creation_time
        // appears once whenever the source has one.
        EXPECT_EQ(std::count(tags.begin(), tags.end(), "date=2024-05-01T10:20:30.000000Z"), c.date ? 1 : 0);
        EXPECT_EQ(std::count(tags.begin(), tags.end(), "creation_time=2024-05-01T10:20:30.000000Z"),
                  c.tracks.creationTime.empty() ? 0 : 1);
    }
    // Again without the subtitles, then without the other sound tracks, once a run failed with them.
    {
        using Beside = tarvelenc::RunContext::Beside;
        // Everything keeps all readable tracks. SoundOnly drops the text subtitle and counts it as
        // unreadable, so that count goes from 1 to 2. Nothing also drops the mono sound track the
        // same way. The picture subtitle is left out each time.
        const struct {
            Beside beside;
            Args maps;
            int unreadableAudio, unreadableSubtitles;
            bool besideTheMain, subtitles;
        } retries[] = {
            {Beside::Everything, {"0:v:0", "0:a:1", "0:a:0", "0:s:0"}, 1, 1, true, true},
            {Beside::SoundOnly, {"0:v:0", "0:a:1", "0:a:0"}, 1, 2, true, false},
            {Beside::Nothing, {"0:v:0", "0:a:1"}, 2, 2, false, false},
        };
        for (const auto& c : retries) {
            tarvelenc::RunContext context;
            context.tracks = RichSource();
            context.beside = c.beside;
            const auto t = TranslateToFfmpeg(SplitArguments(mp4), "in", "out", "pipe:1", context);
            ASSERT_TRUE(t.ok) << t.error;
            EXPECT_EQ(AllAfter(t.arguments, "-map"), c.maps);
            EXPECT_EQ(t.leftOut.unreadableAudio, c.unreadableAudio);
            EXPECT_EQ(t.leftOut.unreadableSubtitles, c.unreadableSubtitles);
            EXPECT_EQ(t.leftOut.pictureSubtitles, 1);
            EXPECT_EQ(t.besideTheMain, c.besideTheMain);
            EXPECT_EQ(t.subtitles, c.subtitles);
            // The muxer stays mp4 whatever is dropped.
            EXPECT_EQ(t.muxer, "mp4");
        }
    }
    // Titles go where MP4 players look for them: each kept track's handler name.
    tarvelenc::RunContext context;
    context.tracks = RichSource();
    const auto t = TranslateToFfmpeg(SplitArguments(mp4), "in", "out", "pipe:1", context);
    // Output audio 0 is the titled 5.1 track; output audio 1, the untitled mono one, gets no
    // handler_name.
    EXPECT_EQ(After(t.arguments, "-metadata:s:a:0"), "handler_name=Director");
    EXPECT_EQ(After(t.arguments, "-metadata:s:s:0"), "handler_name=English");
    EXPECT_EQ(After(t.arguments, "-metadata:s:a:1"), "<absent>");
    // A date that is not one never reaches FFmpeg's command line.
    context.tracks.creationTime = "2024-05-01 -y; rm";
    const Args tags = AllAfter(TranslateToFfmpeg(SplitArguments(avi), "in", "out", "pipe:1", context).arguments, "-metadata");
    EXPECT_TRUE(std::none_of(tags.begin(), tags.end(), [](const std::string& tag) { return tag.find("rm") != std::string::npos; }));
}

TEST(TranslateToFfmpeg, PlacesPathsAndProgress) {
    const auto t = Translate("-oac mp3lame -ovc lavc");
    ASSERT_TRUE(t.ok) << t.error;
    const Args& a = t.arguments;
    // The "file:" prefix makes FFmpeg read the name as a plain path, so a colon in it is not taken
    // for a protocol.
    EXPECT_EQ(After(a, "-i"), "file:/in/a b.mov");
    // The output comes last, after every output option.
    EXPECT_EQ(a.back(), "file:/out/c&d.avi");
    EXPECT_EQ(After(a, "-progress"), "/tmp/progress");
    const auto input = std::find(a.begin(), a.end(), "-i");
    // Iterators of one vector compare by position, so this checks that -progress comes before -i.
    EXPECT_LT(std::find(a.begin(), a.end(), "-progress"), input) << "global options go first";
    // Without track info the sound map is optional, so a silent source still converts.
    EXPECT_EQ(After(a, "-map"), "0:a:0?");
    EXPECT_NE(std::find(a.begin(), a.end(), "0:v:0"), a.end());
    EXPECT_EQ(After(a, "-f"), "avi") << "MEncoder writes AVI unless told otherwise";
}

// '-ovc lavc' alone gives mpeg4 and '-oac lavc' alone gives mp2. A bitrate of 1000 gets 'k', while
// 20000 passes as is. vhq becomes mbd bits and mbd=2 becomes rd; autoaspect alone sets no aspect.
// Xvid becomes mpeg4 tagged XVID with 2 B-frames, and '-ffourcc' sets the tag. Formats map by
// name: wmv and asf to asf, mpg to mpeg, xvcd and xsvcd to vcd and svcd, and a bare '-of mpeg' to
// vob.
TEST(TranslateToFfmpeg, GivesEachOptionItsMeaning) {
    // In the audio cases volume comes first, then aresample with async=1:first_pts=0. The atrim
    // into AVI (1105 samples in the first case, 256 for ac3) is followed by a timestamp reset,
    // while MPEG and PCM output get no atrim. The adelay of 40 ms is one frame at 25 fps, 1000 /
    // 25; without -ofps nothing is delayed.
    const struct {
        const char* options;
        const char* flag;
        // "<absent>" where the flag must not appear at all.
        const char* value;
    } cases[] = {
        {"-ovc lavc -lavcopts vcodec=wmv2", "-c:v", "wmv2"},
        {"-ovc lavc", "-c:v", "mpeg4"},
        {"-ovc lavc -lavcopts vbitrate=1000", "-b:v", "1000k"},
        {"-ovc lavc -lavcopts vbitrate=20000", "-b:v", "20000"},  // above 16000: bit/s
        {"-ovc lavc -lavcopts vqmin=1:vqmax=31", "-qmin", "1"},
        {"-ovc lavc -lavcopts vqmin=1:vqmax=31", "-qmax", "31"},
        {"-ovc lavc -lavcopts vcodec=msmpeg4:vqscale=16", "-q:v", "16"},
        {"-ovc lavc -lavcopts keyint=15", "-g", "15"},
        {"-ovc lavc -lavcopts vrc_buf_size=1835", "-bufsize", "1835k"},
        {"-ovc lavc -lavcopts vrc_minrate=600", "-minrate", "600k"},
        {"-ovc lavc -lavcopts vrc_maxrate=9400", "-maxrate", "9400k"},
        {"-ovc lavc -lavcopts vhq", "-mbd", "bits"},
        {"-ovc lavc -lavcopts mbd=2", "-mbd", "rd"},
        {"-ovc lavc -lavcopts autoaspect=1:aspect=16/9", "-aspect", "16/9"},
        {"-ovc lavc -lavcopts aspect=2.21/1", "-aspect", "2.21/1"},
        {"-ovc lavc -lavcopts autoaspect=1", "-aspect", "<absent>"},
        {"-oac lavc -lavcopts acodec=ac3:abitrate=224", "-c:a", "ac3"},
        {"-oac lavc -lavcopts acodec=ac3:abitrate=224", "-b:a", "224k"},
        {"-oac lavc", "-c:a", "mp2"},
        {"-oac mp3lame -lameopts vbr=3:br=128:mode=3", "-c:a", "libmp3lame"},
        {"-oac mp3lame -lameopts vbr=3:br=128:mode=3", "-b:a", "128k"},
        {"-oac mp3lame -lameopts vbr=3:br=128:mode=3", "-ac", "2"},  // stereo, whatever the mode
        {"-oac pcm", "-c:a", "pcm_s16le"},
        {"-ovc xvid -xvidencopts bitrate=1000:autoaspect=1", "-c:v", "mpeg4"},
        {"-ovc xvid -xvidencopts bitrate=1000:autoaspect=1", "-vtag", "XVID"},
        {"-ovc xvid -xvidencopts bitrate=1000:autoaspect=1", "-bf", "2"},
        {"-ovc xvid -xvidencopts bitrate=1000:autoaspect=1", "-b:v", "1000k"},
        {"-ovc lavc -ffourcc DX50", "-vtag", "DX50"},
        {"-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi", "-f", "avi"},
        {"-of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames", "-f", "mpeg"},
        {"-of lavf -lavfopts format=wmv", "-f", "asf"},
        {"-of lavf -lavfopts format=asf", "-f", "asf"},
        {"-of mpeg -mpegopts format=xvcd", "-f", "vcd"},
        {"-of mpeg -mpegopts format=xsvcd", "-f", "svcd"},
        {"-of mpeg -mpegopts format=dvd", "-f", "dvd"},
        {"-of mpeg", "-f", "vob"},
        // The sound is kept in place (a late start filled with silence), and
        // AVI, which cannot skip an encoder's priming, gets it trimmed.
        // Stereo-only encoders get a mix made in floating point, which is
        // not scaled down against clipping.
        {"-af volume=+4db:0:lavcresample=48000", "-af",
         "volume=4dB,aresample=48000:async=1:first_pts=0,aformat=sample_fmts=fltp|flt:channel_layouts=stereo,"
         "atrim=start_sample=1105,asetpts=PTS-STARTPTS"},
        {"-oac lavc -lavcopts acodec=ac3 -af volume=+4db:0", "-af",
         "volume=4dB,aresample=async=1:first_pts=0,atrim=start_sample=256,asetpts=PTS-STARTPTS"},
        {"-oac lavc -lavcopts acodec=mp2 -of mpeg -af volume=+4db:0:lavcresample=48000", "-af",
         "volume=4dB,aresample=48000:async=1:first_pts=0,aformat=sample_fmts=fltp|flt:channel_layouts=stereo"},
        {"-oac lavc -lavcopts acodec=mp2 -of mpeg", "-ac", "2"},
        {"-oac lavc -lavcopts acodec=ac3 -of mpeg", "-ac", "<absent>"},
        // An AVI's B-frames show its first picture a frame late: the sound waits too.
        {"-ovc xvid -oac pcm -ofps 25", "-af", "aresample=async=1:first_pts=0,adelay=delays=40.0000:all=1"},
        {"-ovc xvid -oac pcm", "-af", "aresample=async=1:first_pts=0"},
        {"-oac pcm -af volume=+4db:0", "-af", "volume=4dB,aresample=async=1:first_pts=0"},
        {"-ovc lavc", "-avoid_negative_ts", "disabled"},
        {"-of mpeg", "-avoid_negative_ts", "<absent>"},
        {"-af volume=+4db:0:lavcresample=48000", "-ar", "48000"},
        {"-af volume=-20db:0:channels=6:lavcresample=44100", "-ac", "6"},
        {"-oac mp3lame -af volume=+0db:0:channels=2", "-ac", "2"},
        {"-af volume=+0db:0:lavcresample=48000 -srate 44100", "-ar", "44100"},
        {"-srate 44100", "-ar", "44100"},
        // The rate is a filter, which keeps each frame at its time.
        {"-ofps 25.000000", "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2,fps=25.000000"},
        {"-ofps 14.940000", "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2,fps=14.940000"},
        {"-ofps 30000/1001 -vf scale=320:240", "-vf", "scale=320:240,fps=30000/1001"},
        {"-ofps 1000.000000", "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2"},
        {"-ofps 25", "-r", "<absent>"},
        {"-vf scale=320:240,harddup", "-vf", "scale=320:240"},
        {"-vf scale=320:240,harddup", "-fps_mode", "cfr"},
        // -3 follows the shown aspect (dar), and the result has square pixels; -2 the stored one.
        {"-vf scale=-3:480", "-vf", "scale=2*round(oh*dar/2):480,setsar=1"},
        {"-vf scale=720:-3", "-vf", "scale=720:2*round(ow/dar/2),setsar=1"},
        // Letter-boxed: the shown picture fitted into the frame's shown shape,
        // square pixels when no aspect is flagged.
        {"-vf scale=-3:480,harddup,expand=720:480", "-vf",
         "scale=w='2*round(720*min(1,dar/1.5)/2)':h='2*round(480*min(1,1.5/dar)/2)',"
         "pad=720:480:(ow-iw)/2:(oh-ih)/2,setsar=1"},
        {"-lavcopts aspect=16/9 -vf scale=720:-3,harddup,expand=720:576", "-vf",
         "scale=w='2*round(720*min(1,dar/1.77778)/2)':h='2*round(576*min(1,1.77778/dar)/2)',"
         "pad=720:576:(ow-iw)/2:(oh-ih)/2,setsar=1.42222"},
        {"-vf scale=720:-2", "-vf", "scale=720:-2"},
        {"-vf scale=-1:0", "-vf", "scale=iw:ih"},
        {"-ovc lavc", "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2"},  // even sizes for the mpeg4 family
        {"-ofps 25", "-fps_mode", "<absent>"},
        {"-sws 2", "-sws_flags", "bicubic"},
        {"-sws 0", "-sws_flags", "fast_bilinear"},
        // the end position is never applied: a ten-hour recording converts whole
        {"-endpos 9:0:0", "-t", "<absent>"},
        {"-endpos 1:30.5", "-t", "<absent>"},
        {"-endpos 10mb", "-fs", "<absent>"},
        {"-nosound", "-map", "0:v:0"},
    };
    // The even-size scale turns a 637-pixel width into trunc(637/2)*2 = 636. scale=-3:480 from a
    // 16:9 source gives 2*round(480*1.7778/2) = 2*round(426.7) = 854. In the letterbox cases 1.5
    // is 720/480, the frame's shape with square pixels; with aspect 16/9 the frame's shape is
    // 1.77778, and setsar is 1.77778 / (720/576) = 1.42222. '-ofps 1000.000000' adds no fps
    // filter, '-ofps' alone sets no -fps_mode, and harddup is removed and becomes -fps_mode cfr.
    for (const auto& c : cases) {
        const auto t = Translate(c.options);
        ASSERT_TRUE(t.ok) << c.options << ": " << t.error;
        // Each case checks a single flag, so options repeated across cases test several flags of
        // one translation.
        EXPECT_EQ(After(t.arguments, c.flag), c.value) << c.options;
    }
}

// Disc streams are cut into sectors and timed as their standard says;
// other program streams are left to the muxer's own choice.
TEST(TranslateToFfmpeg, GivesDiscStreamsTheirSectorStructure) {
    // xvcd and vcd get the same settings; xsvcd adds scan_offset and has no preload; dvd gets only
    // packet size and rate; mpeg2, an MPEG from lavf and AVI get none of the four.
    const struct {
        const char* options;
        const char* packetSize;
        const char* muxRate;
        const char* preload;
        const char* scanOffset;
    } cases[] = {
        {"-of mpeg -mpegopts format=xvcd", "2324", "1411200", "0.44", "<absent>"},
        {"-of mpeg -mpegopts format=vcd", "2324", "1411200", "0.44", "<absent>"},
        {"-of mpeg -mpegopts format=xsvcd", "2324", "2788800", "<absent>", "1"},
        {"-of mpeg -mpegopts format=dvd", "2048", "10080000", "<absent>", "<absent>"},
        {"-of mpeg -mpegopts format=mpeg2", "<absent>", "<absent>", "<absent>", "<absent>"},
        {"-of lavf -lavfopts format=mpg", "<absent>", "<absent>", "<absent>", "<absent>"},
        {"-of avi", "<absent>", "<absent>", "<absent>", "<absent>"},
    };
    for (const auto& c : cases) {
        const auto t = Translate(c.options);
        ASSERT_TRUE(t.ok) << c.options << ": " << t.error;
        EXPECT_EQ(After(t.arguments, "-packetsize"), c.packetSize) << c.options;
        EXPECT_EQ(After(t.arguments, "-muxrate"), c.muxRate) << c.options;
        EXPECT_EQ(After(t.arguments, "-muxpreload"), c.preload) << c.options;
        EXPECT_EQ(After(t.arguments, "-scan_offset:v"), c.scanOffset) << c.options;
    }
}

TEST(TranslateToFfmpeg, RefusesWhatItCannotMean) {
    // Each entry has one thing wrong: an unknown option or codec, a missing or malformed number,
    // or a value out of range (keyint=-1, mbd=3, abitrate=0, sws 11, a zero rate or denominator).
    // Others are a three-character tag where four are needed, an unknown filter, scale with -3 on
    // both sides or -4, a size of 0, an end position in four parts, or a format that lavf or mpeg
    // cannot name.
    const char* const bad[] = {
        "-foo 1",                          // unknown option: its value count is unknown too
        "-srate",                          // value missing
        "-srate 0",
        "-ofps abc",
        "-ofps 0",
        "-ofps 30000/0",
        "-ovc theora",
        "-oac vorbis",
        "-ovc lavc -lavcopts vbitrate=fast",
        "-ovc lavc -lavcopts aspect=wide",
        "-ovc lavc -lavcopts keyint=-1",
        "-ovc lavc -lavcopts mbd=3",
        "-oac lavc -lavcopts abitrate=0",
        "-ovc xvid -xvidencopts bitrate=x",
        "-ffourcc DX5",
        "-vf rotate=90",
        "-vf scale=abc:240",
        "-vf scale=-3:-3",                 // neither side to follow
        "-vf scale=-4:240",
        "-vf expand=0:480",
        "-af echo=1",
        "-af volume=loud:0",
        "-af channels=0",
        "-sws 11",
        "-endpos abc",
        "-endpos 1:2:3:4",
        "-of lavf -lavfopts format=xyz",
        "-of lavf",
        "-of mpeg -mpegopts format=bluray",
        "-of rawvideo",
    };
    for (const char* options : bad) {
        const auto t = Translate(options);
        EXPECT_FALSE(t.ok) << options;
        EXPECT_FALSE(t.error.empty()) << options;
        // No arguments at all on refusal, so no partial command comes back.
        EXPECT_TRUE(t.arguments.empty()) << options;
    }
}

// Every format of the converter, through the text it really builds.
// MP4: x264's High profile in 8-bit 4:2:0 with square pixels, AAC, and the
// index at the front of the file.
TEST(TranslateToFfmpeg, Mp4) {
    // preset and profile are passed through by name and crf as a number, and setsar=1 is appended
    // to the given scale.
    const auto t = Translate("-oac lavc -ovc x264 -x264encopts crf=21:preset=veryfast:profile=high "
                             "-lavcopts acodec=aac:abitrate=160 -of lavf -lavfopts format=mp4 "
                             "-af volume=+0db:0 -vf scale=1280:720");
    ASSERT_TRUE(t.ok) << t.error;
    const struct {
        const char* flag;
        const char* value;
    } cases[] = {
        {"-c:v", "libx264"}, {"-pix_fmt", "yuv420p"}, {"-preset", "veryfast"}, {"-profile:v", "high"},
        {"-crf", "21"}, {"-vf", "scale=1280:720,setsar=1"}, {"-c:a", "aac"}, {"-b:a", "160k"}, {"-ac", "<absent>"},
        {"-f", "mp4"}, {"-movflags", "+faststart"}, {"-r", "<absent>"}, {"-fps_mode", "<absent>"},
    };
    // No -ac, so the source's channel layout is kept; no -r or -fps_mode, since neither -ofps nor
    // harddup is given.
    for (const auto& c : cases) EXPECT_EQ(After(t.arguments, c.flag), c.value) << c.flag;
    // crf=60 is past the 51 that x264 accepts, and high10 is refused because the output is fixed
    // at 8-bit.
    for (const char* bad : {"crf=60", "crf=x", "preset=warp", "profile=high10"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Translate(std::string("-ovc x264 -x264encopts ") + bad + " -of lavf -lavfopts format=mp4").ok);
    }
}

// H.265 (tagged hvc1, as Apple's players want) and AV1, each in 8-bit 4:2:0
// with square pixels, at their own rate factors and presets.
TEST(TranslateToFfmpeg, Mp4CodecsBesideH264) {
    const std::string tail = " -lavcopts acodec=aac:abitrate=160 -of lavf -lavfopts format=mp4 -vf scale=1280:720";
    const struct {
        const char* video;
        Args expected;  // flag, value, ...
    } cases[] = {
        {"-ovc x265 -x265encopts crf=25:preset=faster",
         {"-c:v", "libx265", "-tag:v", "hvc1", "-profile:v", "main", "-pix_fmt", "yuv420p", "-crf", "25", "-preset",
          "faster", "-x265-params", "log-level=error", "-vf", "scale=1280:720,setsar=1", "-movflags", "+faststart"}},
        {"-ovc svtav1 -svtav1opts crf=35:preset=10",
         {"-c:v", "libsvtav1", "-pix_fmt", "yuv420p", "-crf", "35", "-preset", "10", "-svtav1-params",
          "enable-qm=1:qm-min=0:qm-max=13", "-vf", "scale=1280:720,setsar=1",
          "-tag:v", "<absent>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        const auto t = Translate(std::string("-oac lavc ") + c.video + tail);
        ASSERT_TRUE(t.ok) << t.error;
        // The expected list is read as flag/value pairs; AV1 must carry no -tag:v.
        for (size_t i = 0; i + 1 < c.expected.size(); i += 2)
            EXPECT_EQ(After(t.arguments, c.expected[i]), c.expected[i + 1]) << c.expected[i];
    }
    // x265's crf stops below 52, and SVT-AV1's crf below 64 with its presets below 14; SVT-AV1
    // presets are numbers only.
    for (const char* bad : {"-ovc x265 -x265encopts crf=52", "-ovc x265 -x265encopts preset=warp",
                            "-ovc svtav1 -svtav1opts crf=64", "-ovc svtav1 -svtav1opts preset=14",
                            "-ovc svtav1 -svtav1opts preset=fast", "-ovc svtav1 -svtav1opts crf=x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Translate(std::string(bad) + " -of lavf -lavfopts format=mp4").ok);
    }
}

// What the source's picture is decides what is done to it; an ordinary
// progressive source gets nothing more than before.
TEST(TranslateToFfmpeg, FollowsTheSourcesFieldsAndLight) {
    using Light = tarvelenc::SourcePicture::Light;
    const std::string dvd = "-ovc lavc -lavcopts vcodec=mpeg2video:aspect=4/3 -vf scale=720:576,harddup -of mpeg";
    // An interlaced source keeps its fields (interl=1 in the scale, plus +ilme+ildct) only into
    // MPEG-2 at the source's rate or with no -ofps; other rates, AVI and MPEG-1 are deinterlaced
    // with bwdif. PQ and HLG light is tone-mapped and tagged bt709 whatever the format.
    const struct {
        const char* name;
        std::string options;
        bool interlaced;
        double rate;
        Light light;
        bool deinterlaced, keptFields, toneMapped;
    } cases[] = {
        {"progressive", dvd + " -ofps 25", false, 25, Light::Ordinary, false, false, false},
        {"interlaced into a DVD at its rate", dvd + " -ofps 25", true, 25, Light::Ordinary, false, true, false},
        {"interlaced into a DVD at another rate", dvd + " -ofps 30000/1001", true, 25, Light::Ordinary, true, false, false},
        {"interlaced into MPEG-2 at its own rate", "-ovc lavc -lavcopts vcodec=mpeg2video -of mpeg", true, 25,
         Light::Ordinary, false, true, false},
        {"interlaced into AVI", "-ovc lavc -ofps 25 -vf scale=640:480,harddup", true, 25, Light::Ordinary, true, false,
         false},
        {"interlaced into MPEG-1", "-ovc lavc -lavcopts vcodec=mpeg1video -ofps 25 -of mpeg", true, 25,
         Light::Ordinary, true, false, false},
        {"HDR10 into MP4", "-ovc x264 -x264encopts crf=21 -of lavf -lavfopts format=mp4", false, 25, Light::Pq, false,
         false, true},
        {"HLG into a DVD", dvd + " -ofps 25", false, 25, Light::Hlg, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarvelenc::RunContext context;
        context.source.interlaced = c.interlaced;
        context.source.frameRate = c.rate;
        context.source.light = c.light;
        const auto t = TranslateToFfmpeg(SplitArguments(c.options), "in", "out", "pipe:1", context);
        ASSERT_TRUE(t.ok) << t.error;
        const std::string chain = After(t.arguments, "-vf");
        // Each effect is checked both ways, so one added where it is not wanted fails as well.
        EXPECT_EQ(chain.find("bwdif") != std::string::npos, c.deinterlaced) << chain;
        EXPECT_EQ(chain.find("interl=1") != std::string::npos, c.keptFields) << chain;
        EXPECT_EQ(After(t.arguments, "-flags") == "+ilme+ildct", c.keptFields);
        EXPECT_EQ(chain.find("tonemap") != std::string::npos, c.toneMapped) << chain;
        EXPECT_EQ(After(t.arguments, "-color_trc"), c.toneMapped ? "bt709" : "<absent>");
        if (!c.interlaced && c.light == Light::Ordinary) {
            // Without a context the call knows nothing of the source, so a progressive, ordinary
            // source must give the very same arguments.
            const auto plain = TranslateToFfmpeg(SplitArguments(c.options), "in", "out", "pipe:1");
            EXPECT_EQ(t.arguments, plain.arguments);
        }
    }
}

TEST(TranslateToFfmpeg, TranslatesTheConvertersTexts) {
    const struct {
        // An index into OutputFormats, whose label names the trace.
        int32_t format;
        int32_t variant;  // the AVI-family audio, or the ASF video codec
        // Expected values after -f, -c:v, -c:a, -ac and -ar, or "<absent>" where the flag must not
        // appear.
        const char* muxer;
        const char* video;
        const char* audio;
        const char* channels;
        const char* rate;
    } cases[] = {
        {FormatAvi, 0, "avi", "mpeg4", "libmp3lame", "2", "<absent>"},
        {FormatAvi, 1, "avi", "mpeg4", "ac3", "6", "44100"},
        {FormatMpeg1, 0, "mpeg", "mpeg1video", "mp2", "2", "44100"},
        {FormatMpeg2, 0, "mpeg", "mpeg2video", "mp2", "2", "44100"},
        {FormatDivx, 0, "avi", "mpeg4", "libmp3lame", "2", "<absent>"},
        {FormatXvid, 0, "avi", "mpeg4", "libmp3lame", "2", "<absent>"},
        {FormatXvid, 1, "avi", "mpeg4", "ac3", "6", "44100"},
        {FormatVcd, 0, "vcd", "mpeg1video", "mp2", "2", "44100"},
        {FormatSvcd, 0, "svcd", "mpeg2video", "mp2", "2", "44100"},
        {FormatDvd, 0, "dvd", "mpeg2video", "ac3", "<absent>", "48000"},
        {FormatWmv, 0, "asf", "wmv2", "wmav2", "2", "44100"},
        {FormatAsf, 0, "asf", "msmpeg4", "wmav2", "2", "44100"},
        {FormatAsf, 1, "asf", "msmpeg4v2", "wmav2", "2", "44100"},
        {FormatMp4, 0, "mp4", "libx264", "aac", "<absent>", "<absent>"},  // the source's, up to 5.1
    };
    // DVD keeps the source's channels, using ac3 at 48000; the ac3 variants of AVI and Xvid take
    // six channels at 44100; the mp3 AVI family sets no rate.
    for (const auto& c : cases) {
        SCOPED_TRACE(OutputFormats[c.format].label);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.aviAudioCodec = s.xvidAudioCodec = c.variant;
        // One value goes to all three variant fields.
        s.asfVideoCodec = c.variant;
        MediaInfo source;
        source.width = 640;
        source.height = 480;
        source.frameRate = 25;
        EncodeTargets targets;
        const auto request = tarvelenc::ParseRequest(
            SplitArguments(ArgumentTextForRun(s, source, "in", "out", ModeConvert, 7, targets)));
        ASSERT_TRUE(request.ok) << request.error;
        // No context, so the source's tracks and picture are unknown.
        const auto t = TranslateToFfmpeg(request.request.options, "in", "out", "pipe:1");
        ASSERT_TRUE(t.ok) << c.format << ": " << t.error;
        const std::string label = "format " + std::to_string(c.format) + "/" + std::to_string(c.variant);
        EXPECT_EQ(After(t.arguments, "-f"), c.muxer) << label;
        EXPECT_EQ(After(t.arguments, "-c:v"), c.video) << label;
        EXPECT_EQ(After(t.arguments, "-c:a"), c.audio) << label;
        EXPECT_EQ(After(t.arguments, "-ac"), c.channels) << label;
        EXPECT_EQ(After(t.arguments, "-ar"), c.rate) << label;
        EXPECT_EQ(After(t.arguments, "-t"), "<absent>") << label;  // the whole file, however long
    }
}

}  // namespace
