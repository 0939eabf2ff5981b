// The real bridge, end to end: dist/tarvelenc.exe run with the argument
// text that the converter builds, on clips made here with ffmpeg, and its
// output read back with ffprobe.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "BridgeDriver.h"
#include "EncoderReport.h"
#include "HostTools.h"
#include "JobListStore.h"
#include "OptionText.h"
#include "OutputName.h"
#include "TestSupport.h"

namespace {

using testsupport::TempFolder;
using hosttools::MakeClip;
using hosttools::ProbeOutput;
using hosttools::ProbedFile;
using bridgedriver::BridgeRun;
using bridgedriver::ConvertText;
using bridgedriver::ProbeText;
using bridgedriver::Report;
using bridgedriver::RunBridge;
using bridgedriver::Source;
using bridgedriver::WindowNumber;

double RmsLevel(const std::string& path) {
    return hosttools::LastFrameTag(path, "astats=metadata=1:reset=0", "lavfi.astats.Overall.RMS_level", "amovie");
}

class EncoderBridge : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bridgedriver::OpenReceiver();
        s_folder = new TempFolder;
        MakeClip(Clip("clip.avi"), "testsrc=size=640x480:rate=25:duration=3",
                 "sine=frequency=1000:sample_rate=48000:duration=3", {"-c:v", "mpeg4", "-q:v", "4", "-c:a", "pcm_s16le"});
        MakeClip(Clip("clip.mp4"), "testsrc=size=640x360:rate=25:duration=3",
                 "sine=frequency=1000:sample_rate=44100:duration=3", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
        for (const char* name : {"clip.avi", "clip.mp4"}) s_sources[name] = testsupport::ReadWholeFile(Clip(name));
    }
    static void TearDownTestSuite() {
        // Every conversion, stop and refusal left the sources as they were.
        for (const auto& [name, content] : s_sources)
            EXPECT_TRUE(testsupport::ReadWholeFile(Clip(name)) == content) << name << " changed";
        s_sources.clear();
        delete s_folder;
        bridgedriver::CloseReceiver();
    }

    static std::string Clip(const std::string& name) { return s_folder->File(name); }

    static std::map<std::string, std::string> s_sources;
    static TempFolder* s_folder;
};

TempFolder* EncoderBridge::s_folder = nullptr;
std::map<std::string, std::string> EncoderBridge::s_sources;

// TARVELENC_RUNNER, which this test program runs with.
std::string Runner() {
    char runner[16] = "";
    GetEnvironmentVariableA("TARVELENC_RUNNER", runner, sizeof runner);
    return runner;
}

// Whether an FFmpeg, the host's or the bundled one, still runs on `path`:
// its folder and name, whichever separator the FFmpeg's own path uses. (The
// name tells the runner too: this test runs with each at once, in prefixes
// whose folders may be named alike.)
bool FfmpegWrites(const std::string& path) {
    const size_t slash = path.rfind('\\'), before = path.rfind('\\', slash - 1);
    return hosttools::HostProcessRuns("ffmpeg.* .*" + hosttools::Literal(path.substr(before + 1, slash - before - 1)) +
                                      "." + hosttools::Literal(path.substr(slash + 1)));
}

// After a stop: FFmpeg goes too, and the output does not grow once the bridge has ended.
void ExpectFfmpegGoneAndOutputKept(const std::string& output) {
    const std::string before = testsupport::ReadWholeFile(output);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !FfmpegWrites(output); })) << "FFmpeg still runs";
    EXPECT_EQ(testsupport::ReadWholeFile(output).size(), before.size());
}

std::vector<int32_t> Positions(const BridgeRun& run) {
    std::vector<int32_t> positions;
    for (const Report& r : run.reports) {
        EXPECT_EQ(r.code, static_cast<WPARAM>(NotifyProgress));
        positions.push_back(r.value);
    }
    return positions;
}

TEST_F(EncoderBridge, EveryFormatConverts) {
    const struct {
        const char* name;
        int32_t format;
        int32_t variant;  // AVI-family audio, or ASF video codec
        int32_t tvMode;
        const char* source;
        const char* container;
        const char* video;
        const char* tag;
        const char* size;
        const char* rate;
        const char* audio;
        const char* sampleRate;
        const char* channels;
    } cases[] = {
        {"avi", FormatAvi, 0, 0, "clip.avi", "avi", "mpeg4", "DX50", "640x480", "25/1", "mp3", "48000", "2"},
        {"avi-ac3", FormatAvi, 1, 0, "clip.avi", "avi", "mpeg4", "DX50", "640x480", "25/1", "ac3", "44100", "6"},
        {"avi-h264", FormatAvi, 0, 0, "clip.mp4", "avi", "mpeg4", "DX50", "640x360", "25/1", "mp3", "44100", "2"},
        // MPEG at its original size, letter-boxed and flagged 16:9: padded to that shape.
        {"mpeg1", FormatMpeg1, 0, 0, "clip.avi", "mpeg", "mpeg1video", "", "854x480", "25/1", "mp2", "44100", "2"},
        {"mpeg2", FormatMpeg2, 0, 0, "clip.mp4", "mpeg", "mpeg2video", "", "640x360", "25/1", "mp2", "44100", "2"},
        {"divx", FormatDivx, 0, 0, "clip.avi", "avi", "mpeg4", "DX50", "640x480", "25/1", "mp3", "48000", "2"},
        {"xvid", FormatXvid, 0, 0, "clip.avi", "avi", "mpeg4", "XVID", "640x480", "25/1", "mp3", "48000", "2"},
        {"xvid-ac3", FormatXvid, 1, 0, "clip.mp4", "avi", "mpeg4", "XVID", "640x360", "25/1", "ac3", "44100", "6"},
        {"vcd", FormatVcd, 0, 0, "clip.avi", "mpeg", "mpeg1video", "", "352x240", "24000/1001", "mp2", "44100", "2"},
        {"svcd", FormatSvcd, 0, 1, "clip.mp4", "mpeg", "mpeg2video", "", "480x576", "25/1", "mp2", "44100", "2"},
        {"dvd", FormatDvd, 0, 1, "clip.avi", "mpeg", "mpeg2video", "", "720x576", "25/1", "ac3", "48000", "2"},
        {"wmv", FormatWmv, 0, 0, "clip.avi", "asf", "wmv2", "WMV2", "640x480", "25/1", "wmav2", "44100", "2"},
        {"asf-msmpeg4", FormatAsf, 0, 0, "clip.mp4", "asf", "msmpeg4v3", "MP43", "640x360", "25/1", "wmav2", "44100", "2"},
        {"asf-msmpeg4v2", FormatAsf, 1, 0, "clip.avi", "asf", "msmpeg4v2", "MP42", "640x480", "25/1", "wmav2", "44100", "2"},
        {"asf-wmv2", FormatAsf, 2, 0, "clip.avi", "asf", "wmv2", "WMV2", "640x480", "25/1", "wmav2", "44100", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.aviAudioCodec = s.xvidAudioCodec = c.variant;
        s.asfVideoCodec = c.variant;
        s.tvMode = c.tvMode;
        const bool mp4 = std::string(c.source) == "clip.mp4";
        const std::string output = Clip(std::string(c.name) + "." + FormatExtension(c.format));
        const BridgeRun run = RunBridge(ConvertText(s, Source(640, mp4 ? 360 : 480), Clip(c.source), output));
        EXPECT_EQ(run.exitCode, 0u);
        const std::vector<int32_t> positions = Positions(run);
        ASSERT_FALSE(positions.empty());
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        EXPECT_GE(positions.back(), 2) << "the last report is in the clip's last second";
        EXPECT_LE(positions.back(), 3);

        ProbedFile probed = ProbeOutput(output);
        EXPECT_EQ(probed.format["format_name"], c.container);
        EXPECT_EQ(probed.video["codec_name"], c.video);
        if (*c.tag) {
            EXPECT_EQ(probed.video["codec_tag_string"], c.tag);
        }
        EXPECT_EQ(probed.video["width"] + "x" + probed.video["height"], c.size);
        EXPECT_EQ(probed.video["r_frame_rate"], c.rate);
        EXPECT_EQ(probed.audio["codec_name"], c.audio);
        EXPECT_EQ(probed.audio["sample_rate"], c.sampleRate);
        EXPECT_EQ(probed.audio["channels"], c.channels);
    }
}

// MP4 in each of its codecs: H.264 as ever, H.265 tagged hvc1 in Main
// profile, AV1; each 8-bit 4:2:0 with square pixels at the source's shown
// shape, as long as the source, the index in front, and playing to its end
// in GStreamer, a player that is not FFmpeg; AV1 in Chromium too.
TEST_F(EncoderBridge, Mp4InEachCodec) {
    const struct {
        int32_t codec;
        const char* name;
        const char* profile;
        const char* tag;
    } cases[] = {
        {0, "h264", "High", "avc1"},
        {1, "hevc", "Main", "hvc1"},
        {2, "av1", "Main", "av01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s;
        s.outputFormat = FormatMp4;
        s.mp4VideoCodec = c.codec;
        const std::string output = Clip(std::string("codec-") + c.name + ".mp4");
        const BridgeRun run = RunBridge(ConvertText(s, Source(640, 360), Clip("clip.mp4"), output));
        ASSERT_EQ(run.exitCode, 0u);
        ProbedFile probed = ProbeOutput(output);
        EXPECT_EQ(probed.video["codec_name"], c.name);
        EXPECT_EQ(probed.video["profile"], c.profile);
        EXPECT_EQ(probed.video["codec_tag_string"], c.tag);
        EXPECT_EQ(probed.video["pix_fmt"], "yuv420p");
        EXPECT_EQ(probed.video["width"] + "x" + probed.video["height"], "640x360");
        const std::string sar = probed.video["sample_aspect_ratio"];
        EXPECT_TRUE(sar == "1:1" || sar == "N/A" || sar.empty()) << sar;
        EXPECT_EQ(probed.audio["codec_name"], "aac");
        EXPECT_NEAR(std::atof(probed.format["duration"].c_str()), 3.0, 0.1);
        const std::string bytes = testsupport::ReadWholeFile(output);
        EXPECT_LT(bytes.find("moov"), bytes.find("mdat")) << "the index is in front";
        int exitCode = -1;
        const std::string said = hosttools::HostProgram(
            {"/usr/bin/gst-launch-1.0", "-q", "playbin", "uri=file://" + hosttools::Tools().ToolPath(output),
             "video-sink=fakesink sync=false", "audio-sink=fakesink sync=false"},
            exitCode);
        EXPECT_EQ(exitCode, 0) << said;
        EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
        if (c.codec == 2) {
            // And in a browser, where AV1 is the web's video.
            const std::string played = hosttools::HostProgram(
                {"/usr/bin/python3", BROWSER_PLAYS, hosttools::Tools().ToolPath(output)}, exitCode);
            EXPECT_EQ(played.rfind("ended 3.0", 0), 0u) << played;
            EXPECT_NE(played.find(" 640x360 "), std::string::npos) << played;
        }
    }
}

// The picture inside the bars, as cropdetect finds it in the output.
TEST_F(EncoderBridge, LetterBoxKeepsThePictureAspect) {
    const struct {
        const char* name;
        int32_t format;
        const char* source;
        int32_t sourceHeight;
        int32_t pictureWidth, pictureHeight;  // within 8 pixels
    } cases[] = {
        {"full.vob", FormatDvd, "clip.mp4", 360, 720, 576},  // 16:9 into a 16:9 DVD fills its frame
        {"pillars.vob", FormatDvd, "clip.avi", 480, 540, 576},  // 4:3 into 16:9: bars left and right
        {"pillars.mpeg", FormatVcd, "clip.avi", 480, 264, 240},  // 4:3 into a VCD shown 16:9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.tvMode = c.format == FormatDvd ? 1 : 0;
        const std::string output = Clip(c.name);
        ASSERT_EQ(RunBridge(ConvertText(s, Source(640, c.sourceHeight), Clip(c.source), output)).exitCode, 0u);
        const hosttools::ActivePicture picture = hosttools::MeasureActivePicture(output);
        EXPECT_NEAR(picture.width, c.pictureWidth, 8);
        EXPECT_NEAR(picture.height, c.pictureHeight, 8);
    }
}

// Material stored with non-square pixels, as DV, DVD and HDV are: probed at
// the size it is shown at, and letter-boxed by that shape.
struct AnamorphicClip {
    const char* name;
    const char* video;
    int32_t tvMode;
    int32_t shownWidth, height, rateE7;
};
const AnamorphicClip kAnamorphicClips[] = {
    {"pal-wide.avi", "testsrc=size=720x576:rate=25:duration=1,setsar=64/45", 1, 1024, 576, 250000000},
    {"pal-narrow.avi", "testsrc=size=720x576:rate=25:duration=1,setsar=16/15", 1, 768, 576, 250000000},
    {"ntsc-wide.avi", "testsrc=size=720x480:rate=30000/1001:duration=1,setsar=32/27", 0, 854, 480, 299700300},
    {"hdv.avi", "testsrc=size=1440x1080:rate=25:duration=1,setsar=4/3", 1, 1920, 1080, 250000000},
};

TEST_F(EncoderBridge, AnamorphicClipsAreProbedAtTheirShownSize) {
    for (const AnamorphicClip& c : kAnamorphicClips) {
        SCOPED_TRACE(c.name);
        MakeClip(Clip(c.name), c.video, "", {"-c:v", "mpeg4", "-q:v", "5"});
        const BridgeRun run = RunBridge(ProbeText(Clip(c.name)));
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(bridgedriver::ProbeValues(run), (std::vector<int32_t>{1, c.shownWidth, c.height, c.rateE7}));
    }
}

// The whole chain as the converter runs it: the probed size goes into the
// letter-box arithmetic, whose text the bridge scales and pads by.
TEST_F(EncoderBridge, AnamorphicClipsKeepTheirShapeInLetterBoxedOutputs) {
    const struct {
        const char* clip;
        int32_t format;
        int32_t pictureWidth, pictureHeight;  // within 8 pixels
    } cases[] = {
        // Disc frames are shown 4:3 whatever their stored size: 16:9 takes
        // three quarters of their height.
        {"pal-wide.avi", FormatDvd, 720, 432},     {"pal-wide.avi", FormatVcd, 352, 216},
        {"pal-wide.avi", FormatAvi, 320, 180},     {"pal-narrow.avi", FormatDvd, 720, 576},
        {"pal-narrow.avi", FormatVcd, 352, 288},   {"pal-narrow.avi", FormatAvi, 320, 240},
        {"ntsc-wide.avi", FormatDvd, 720, 360},    {"ntsc-wide.avi", FormatVcd, 352, 180},
        {"ntsc-wide.avi", FormatAvi, 320, 180},    {"hdv.avi", FormatDvd, 720, 432},
        {"hdv.avi", FormatVcd, 352, 216},          {"hdv.avi", FormatAvi, 320, 180},
    };
    for (const AnamorphicClip& clip : kAnamorphicClips)
        MakeClip(Clip(clip.name), clip.video, "", {"-c:v", "mpeg4", "-q:v", "5"});
    for (const auto& c : cases) {
        const std::string name = std::string(c.clip) + "." + FormatExtension(c.format);
        SCOPED_TRACE(name);
        const AnamorphicClip& clip =
            *std::find_if(std::begin(kAnamorphicClips), std::end(kAnamorphicClips),
                          [&](const AnamorphicClip& a) { return std::string(a.name) == c.clip; });
        const std::vector<int32_t> probed = bridgedriver::ProbeValues(RunBridge(ProbeText(Clip(c.clip))));
        ASSERT_EQ(probed.size(), 4u);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.tvMode = clip.tvMode;
        s.dvdAspectRatio = 0;  // 4:3
        s.aviResolution = 10;  // 320x240
        const std::string output = Clip(name);
        ASSERT_EQ(RunBridge(ConvertText(s, Source(probed[1], probed[2], probed[3] / 1e7), Clip(c.clip), output)).exitCode, 0u);
        const hosttools::ActivePicture picture = hosttools::MeasureActivePicture(output);
        std::printf("[ measured ] %s: probed %dx%d, active %gx%g\n", name.c_str(), probed[1], probed[2], picture.width,
                    picture.height);
        EXPECT_NEAR(picture.width, c.pictureWidth, 8);
        EXPECT_NEAR(picture.height, c.pictureHeight, 8);
        // The frame is shown 4:3 as a whole, the bars included (MPEG-1's
        // table of pixel shapes only comes near it).
        const std::string dar = ProbeOutput(output).video["display_aspect_ratio"];
        const size_t colon = dar.find(':');
        ASSERT_NE(colon, std::string::npos) << dar;
        EXPECT_NEAR(std::atof(dar.c_str()) / std::atof(dar.c_str() + colon + 1), 4.0 / 3.0, 0.01) << dar;
    }
}

// The bridge probes each source's picture: an interlaced recording comes out
// of an AVI whole frames, and an HDR10 clip mastered to 100 nits as bright as
// its SDR twin (the bundled engine's zimg and tone-mapping included).
TEST_F(EncoderBridge, InterlacedAndHdrSourcesComeOutAsOrdinaryVideo) {
    using hosttools::HostTool;
    using hosttools::Tools;
    using tarvelenc::Tool;
    const std::string interlaced = Clip("fields.mpg"), sdr = Clip("sdr.mp4"), pq = Clip("pq100.mkv");
    HostTool(Tool::Ffmpeg, {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=720x576:r=50:d=2", "-vf",
                            "tinterlace=mode=interleave_top,setfield=tff", "-c:v", "mpeg2video", "-q:v", "3", "-flags",
                            "+ildct+ilme", "-top", "1", "-f", "vob", Tools().ToolPath(interlaced)});
    SettingsRecord avi;
    ASSERT_EQ(RunBridge(ConvertText(avi, Source(1024, 576), interlaced, Clip("fields.avi"))).exitCode, 0u);
    const double progressive =
        hosttools::LastFrameTag(Clip("fields.avi"), "idet", "lavfi.idet.multiple.progressive", "movie");
    const double topFirst = hosttools::LastFrameTag(Clip("fields.avi"), "idet", "lavfi.idet.multiple.tff", "movie");
    EXPECT_GT(progressive, 9 * topFirst) << progressive << " progressive, " << topFirst << " top field first";

    HostTool(Tool::Ffmpeg, {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=640x360:r=25:d=1",
                            "-c:v", "libx264", "-preset", "ultrafast", "-crf", "12", "-pix_fmt", "yuv420p",
                            "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709",
                            Tools().ToolPath(sdr)});
    HostTool(Tool::Ffmpeg, {"-nostdin", "-v", "error", "-y", "-i", Tools().ToolPath(sdr), "-vf",
                            "zscale=tin=709:min=709:pin=709:rin=tv:t=linear:npl=100,format=gbrpf32le,"
                            "zscale=p=2020:t=smpte2084:m=2020_ncl:r=tv:npl=100,format=yuv420p10le",
                            "-c:v", "libx265", "-x265-params",
                            "log-level=error:crf=12:colorprim=bt2020:colormatrix=bt2020nc:transfer=smpte2084:hdr10=1:"
                            "max-cll=100,50:master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)"
                            "L(1000000,50)",
                            Tools().ToolPath(pq)});
    SettingsRecord mp4;
    mp4.outputFormat = FormatMp4;
    double level[2] = {0, 0};
    const std::string inputs[2] = {sdr, pq};
    for (int i = 0; i < 2; ++i) {
        const std::string output = Clip("light" + std::to_string(i) + ".mp4");
        ASSERT_EQ(RunBridge(ConvertText(mp4, Source(640, 360), inputs[i], output)).exitCode, 0u);
        level[i] = hosttools::LastFrameTag(output, "signalstats", "lavfi.signalstats.YAVG", "movie");
    }
    ASSERT_GT(level[0], 50);
    EXPECT_NEAR(level[1] / level[0], 1.0, 0.10) << "SDR " << level[0] << ", HDR10 " << level[1];
}

TEST_F(EncoderBridge, VolumeChangesTheLoudnessByTheAskedGain) {
    const double source = RmsLevel(Clip("clip.avi"));
    ASSERT_FALSE(std::isnan(source));
    const struct {
        int32_t format;
        int32_t volume;
        double gainDb;
    } cases[] = {{FormatAvi, 30, 10}, {FormatWmv, 15, -5}, {FormatMpeg1, 20, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.volume = c.volume;
        const std::string output = Clip("volume" + std::to_string(c.volume) + "." + FormatExtension(c.format));
        ASSERT_EQ(RunBridge(ConvertText(s, Source(640, 480), Clip("clip.avi"), output)).exitCode, 0u);
        EXPECT_NEAR(RmsLevel(output) - source, c.gainDb, 1.0);
    }
}

TEST_F(EncoderBridge, ReplyOfOneStopsTheConversion) {
    const std::string input = Clip("long.avi");
    MakeClip(input, "testsrc=size=160x120:rate=25:duration=60", "sine=duration=60", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    SettingsRecord s;
    s.outputFormat = FormatDvd;
    const std::string output = Clip("stopped-" + Runner() + ".vob");
    const BridgeRun run = RunBridge(ConvertText(s, Source(160, 120), input, output), 1);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(ExitStopped));
    const std::vector<int32_t> positions = Positions(run);
    ASSERT_FALSE(positions.empty());
    EXPECT_GE(positions.back(), 1) << "no report after the one answered with 1";
    EXPECT_LT(positions.back(), 30);
    ExpectFfmpegGoneAndOutputKept(output);
    EXPECT_LT(testsupport::ReadWholeFile(output).size(), 60u * 100000u);
}

// The converter's window gone: nobody is left to convert for.
TEST_F(EncoderBridge, ClosingTheWindowStopsTheConversion) {
    const std::string input = Clip("long-closed.avi");
    MakeClip(input, "testsrc=size=160x120:rate=25:duration=60", "sine=duration=60", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    SettingsRecord s;
    s.outputFormat = FormatDvd;
    const std::string output = Clip("closed-" + Runner() + ".vob");
    const BridgeRun run = RunBridge(ConvertText(s, Source(160, 120), input, output), -1, 1);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(ExitStopped));
    const std::vector<int32_t> positions = Positions(run);
    ASSERT_FALSE(positions.empty());
    EXPECT_LT(positions.back(), 30);
    ExpectFfmpegGoneAndOutputKept(output);
}

// An FFmpeg that makes no progress (here it waits for a reader of the named
// pipe it is to write) still gets the position reported, so a stop reply
// ends it rather than the wait for its end going on.
TEST_F(EncoderBridge, AStalledConversionCanBeStopped) {
    // ffmpeg.exe cannot open a host FIFO, so nothing stalls it this way; its
    // runner calls the bridge back on the same clock as the host's.
    if (lstrcmpiA(Runner().c_str(), "bundled") == 0) GTEST_SKIP() << "the stall needs the host's FFmpeg";
    const std::string output = Clip("stalled.avi");
    int code = -1;
    hosttools::HostProgram({"/usr/bin/mkfifo", hosttools::Tools().ToolPath(output)}, code);
    ASSERT_EQ(code, 0);
    SettingsRecord s;
    const BridgeRun run = RunBridge(ConvertText(s, Source(640, 480), Clip("clip.avi"), output), 0);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(ExitStopped));
    EXPECT_EQ(Positions(run), std::vector<int32_t>{0});
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !FfmpegWrites(output); })) << "the stalled FFmpeg is left behind";
}

TEST_F(EncoderBridge, ProbeReportsTheClipOrRefusesIt) {
    testsupport::WriteWholeFile(Clip("letter.avi"), "This is a letter, not a video.\r\n");
    const std::string mp4 = testsupport::ReadWholeFile(Clip("clip.mp4"));
    testsupport::WriteWholeFile(Clip("truncated.mp4"), mp4.substr(0, 3000));
    const std::string avi = testsupport::ReadWholeFile(Clip("clip.avi"));
    testsupport::WriteWholeFile(Clip("truncated.avi"), avi.substr(0, 8000));
    MakeClip(Clip("short.avi"), "testsrc=size=320x240:rate=30000/1001:duration=0.4", "", {"-c:v", "mpeg4"});
    MakeClip(Clip("sound.mp3"), "sine=duration=2", "", {});
    // A good header with noise where the pictures should be.
    MakeClip(Clip("whole.mp4"), "testsrc=size=320x240:rate=25:duration=3", "", {"-c:v", "libx264", "-movflags", "+faststart"});
    std::string noise = testsupport::ReadWholeFile(Clip("whole.mp4"));
    uint32_t seed = 7;
    for (size_t i = noise.find("mdat") + 4; i < noise.size(); ++i)
        noise[i] = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
    testsupport::WriteWholeFile(Clip("noise.mp4"), noise);
    // A recording cut mid-way: its first pictures wait for a key frame.
    MakeClip(Clip("whole.ts"), "testsrc=size=320x240:rate=25:duration=10", "", {"-c:v", "libx264", "-g", "50"});
    const std::string ts = testsupport::ReadWholeFile(Clip("whole.ts"));
    testsupport::WriteWholeFile(Clip("cut.ts"), ts.substr(ts.size() / 188 * 3 / 10 * 188));

    const struct {
        const char* name;
        std::vector<int32_t> values;  // codes 1 to 4
        DWORD exitCode;
    } cases[] = {
        {"clip.avi", {3, 640, 480, 250000000}, 0},
        {"clip.mp4", {3, 640, 360, 250000000}, 0},
        {"short.avi", {1, 320, 240, 299700300}, 0},
        {"cut.ts", {7, 320, 240, 250000000}, 0},
        {"noise.mp4", {0, 0, 0, 0}, ExitUnreadable},
        {"letter.avi", {0, 0, 0, 0}, ExitUnreadable},
        {"truncated.mp4", {0, 0, 0, 0}, ExitUnreadable},
        {"truncated.avi", {0, 0, 0, 0}, ExitUnreadable},
        {"sound.mp3", {0, 0, 0, 0}, ExitUnreadable},
        {"missing.avi", {0, 0, 0, 0}, ExitUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BridgeRun run = RunBridge(ProbeText(Clip(c.name)));
        EXPECT_EQ(run.exitCode, c.exitCode);
        ASSERT_EQ(run.reports.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(run.reports[i].code, i + 1);
            EXPECT_EQ(run.reports[i].value, c.values[i]) << "code " << i + 1;
        }
    }
}

TEST_F(EncoderBridge, PathsWithShellCharactersNeitherBreakNorInject) {
    const std::string folder = s_folder->File("odd $HOME & x; 'q' (1) %PATH% 100%\\");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string input = folder + "in put;touch injected&$(id)'s.avi";
    ASSERT_TRUE(CopyFileA(Clip("clip.avi").c_str(), input.c_str(), FALSE));
    const std::string output = folder + "out `x` & $USER.avi";

    const BridgeRun probe = RunBridge(ProbeText(input));
    ASSERT_EQ(probe.reports.size(), 4u);
    EXPECT_EQ(probe.reports[0].value, 3);

    EXPECT_EQ(RunBridge(ConvertText(SettingsRecord(), Source(640, 480), input, output)).exitCode, 0u);
    EXPECT_EQ(ProbeOutput(output).video["codec_tag_string"], "DX50");

    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do {
        if (found.cFileName[0] != '.') names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in put;touch injected&$(id)'s.avi", "out `x` & $USER.avi"}));
}

// The file names in a folder as they are on disk, in UTF-8 whatever the
// code page of this program.
std::vector<std::string> NamesOnDisk(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const std::wstring pattern = testsupport::Wide(folder + "*");
    HANDLE h = FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        char name[MAX_PATH * 4] = "";
        WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, name, sizeof name, nullptr, nullptr);
        if (name[0] != '.') names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// Two-, three- and four-byte characters, in the input's folder and name and
// in the output's: FFmpeg reads and writes the files under their real names.
TEST_F(EncoderBridge, NamesInAnyScriptAreReadAndWritten) {
    const std::string inFolder = s_folder->File("入力 Ввод\\"), outFolder = s_folder->File("出力 façade 📁\\");
    ASSERT_TRUE(CreateDirectoryA(inFolder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(outFolder.c_str(), nullptr));
    const std::string names[] = {"日本語の動画.avi", "Видео Ёлка.avi", "Café crème à la façon.avi", "🎬 clip 😀.avi"};
    // The bridge's own files go to the temporary folder, which holds the
    // user's name on Windows.
    const std::string temp = s_folder->File("Врем 一時\\");
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), nullptr));
    const testsupport::ScopedEnvironment tmp("TMP", temp), tempVariable("TEMP", temp);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string input = inFolder + name, output = outFolder + name;
        ASSERT_TRUE(CopyFileA(Clip("clip.avi").c_str(), input.c_str(), FALSE));

        const BridgeRun probe = RunBridge(ProbeText(input));
        EXPECT_EQ(probe.exitCode, 0u);
        ASSERT_EQ(probe.reports.size(), 4u);
        EXPECT_EQ(probe.reports[0].value, 3) << "duration";
        EXPECT_EQ(probe.reports[1].value, 640) << "width";

        EXPECT_EQ(RunBridge(ConvertText(SettingsRecord(), Source(640, 480), input, output)).exitCode, 0u);
        ProbedFile probed = ProbeOutput(output);
        EXPECT_EQ(probed.video["codec_tag_string"], "DX50");
        EXPECT_EQ(probed.video["width"] + "x" + probed.video["height"], "640x480");
    }
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesOnDisk(outFolder), expected);
    EXPECT_EQ(NamesOnDisk(inFolder), expected) << "the inputs are left as they were";
}

TEST_F(EncoderBridge, BadRequestsLoseNothing) {
    const std::string input = Clip("keep.avi");
    ASSERT_TRUE(CopyFileA(Clip("clip.avi").c_str(), input.c_str(), FALSE));
    const std::string original = testsupport::ReadWholeFile(input);
    const std::string window = std::to_string(WindowNumber());

    // The output would be the input itself.
    const BridgeRun same = RunBridge(ConvertText(SettingsRecord(), Source(640, 480), input, input));
    EXPECT_EQ(same.exitCode, static_cast<DWORD>(ExitWouldReplaceInput));
    EXPECT_TRUE(same.reports.empty());

    // An option that means nothing: no run, no output.
    const std::string output = Clip("never.avi");
    EXPECT_EQ(RunBridge("\"" + input + "\" -o \"" + output + "\" -vf rotate=90 0 " + window).exitCode, static_cast<DWORD>(ExitBadRequest));
    EXPECT_EQ(GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES);

    // A probe text that cannot be read still gets its refusal.
    const BridgeRun garbled = RunBridge("\"" + input + "\" 1 " + window);
    EXPECT_EQ(garbled.exitCode, static_cast<DWORD>(ExitBadRequest));
    ASSERT_FALSE(garbled.reports.empty());
    EXPECT_EQ(garbled.reports[0].code, static_cast<WPARAM>(NotifyDuration));
    EXPECT_EQ(garbled.reports[0].value, 0);

    EXPECT_EQ(testsupport::ReadWholeFile(input), original);
}

// The bridge tells the folder from the source: an output that cannot be
// written is not blamed on the file, and a source that can be read only in
// part says so rather than passing for converted.
TEST_F(EncoderBridge, TellsAFolderThatCannotBeWrittenAndASourceReadInPart) {
    const BridgeRun gone = RunBridge(ConvertText(SettingsRecord(), Source(640, 480), Clip("clip.avi"),
                                                 Clip("no such folder\\out.avi")));
    EXPECT_EQ(gone.exitCode, static_cast<DWORD>(ExitCannotWrite));

    // Ten seconds said in the header, noise behind it: little can be read.
    const std::string whole = Clip("ten.avi"), noise = Clip("noise.avi");
    MakeClip(whole, "testsrc=size=320x240:rate=25:duration=10", "sine=sample_rate=44100:duration=10",
             {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"});
    std::string content = testsupport::ReadWholeFile(whole);
    uint32_t seed = 1;
    for (size_t i = 20000; i < content.size(); ++i) content[i] = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
    ASSERT_TRUE(testsupport::WriteWholeFile(noise, content));
    const std::string output = Clip("noise-out.avi");
    const BridgeRun partial = RunBridge(ConvertText(SettingsRecord(), Source(320, 240), noise, output));
    EXPECT_EQ(partial.exitCode, static_cast<DWORD>(ExitPartial));
    ASSERT_FALSE(partial.reports.empty());
    EXPECT_LE(partial.reports.back().value, 5) << "the last report says how far it read";
    EXPECT_EQ(GetFileAttributesA(output.c_str()) != INVALID_FILE_ATTRIBUTES, true) << "the part made is kept";

    const BridgeRun full = RunBridge(ConvertText(SettingsRecord(), Source(320, 240), whole, Clip("ten-out.avi")));
    EXPECT_EQ(full.exitCode, 0u);
}

// The kinds of video people bring, each made here as its maker does: probed
// at its shown size and converted to MP4 and DVD with the engine at hand, the
// bundled one included (AV1 it reads only with dav1d in it).
TEST_F(EncoderBridge, EveryKindOfSourceIsProbedAndConverted) {
    const std::vector<std::string> av1 = {"-c:v", "libaom-av1", "-cpu-used", "8", "-row-mt", "1"};
    const std::vector<std::string> vp9 = {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8"};
    const std::vector<std::string> h264 = {"-c:v", "libx264", "-preset", "ultrafast"};
    const std::vector<std::string> hevc10 = {"-c:v", "libx265", "-preset", "ultrafast", "-pix_fmt", "yuv420p10le",
                                             "-tag:v", "hvc1", "-x265-params", "log-level=error"};
    const std::string wide = "testsrc=size=160x90:rate=25:duration=2";
    // A screen recorder writes a frame only when the screen changes: none for 0.7 s here.
    const std::string idle = "testsrc=size=160x90:rate=25:duration=2,select='not(between(t,0.5,1.2))'";
    const struct {
        const char* name;
        std::string video;
        std::vector<std::string> codecs;
        const char* audio;  // "" for a source without sound
        bool upright;       // filmed upright, stored sideways with a rotation
        std::vector<int32_t> probed;  // whole seconds, shown size, rate (0: any)
    } sources[] = {
        {"av1.mp4", wide, av1, "aac", false, {2, 160, 90, 250000000}},
        {"av1.mkv", wide, av1, "aac", false, {2, 160, 90, 250000000}},
        {"av1.webm", wide, av1, "libopus", false, {2, 160, 90, 250000000}},
        {"vp9-opus.webm", wide, vp9, "libopus", false, {2, 160, 90, 250000000}},
        {"vp9-vorbis.webm", wide, vp9, "libvorbis", false, {2, 160, 90, 250000000}},
        {"phone-hevc10.mp4", "testsrc=size=160x90:rate=30:duration=2", hevc10, "aac", true, {2, 90, 160, 300000000}},
        {"camcorder.m2ts", wide, h264, "ac3", false, {2, 160, 90, 250000000}},
        {"camcorder.mts", wide, h264, "ac3", false, {2, 160, 90, 250000000}},
        // PAL DV: 720 x 576 of pixels 16:15 wide, shown 4:3.
        {"camera-dv.avi", "testsrc=size=720x576:rate=25:duration=2,setsar=16/15", {"-c:v", "dvvideo", "-pix_fmt", "yuv420p"},
         "pcm_s16le", false, {2, 768, 576, 250000000}},
        {"tape.dv", "testsrc=size=720x576:rate=25:duration=2,setsar=16/15",
         {"-c:v", "dvvideo", "-pix_fmt", "yuv420p", "-ar", "48000"}, "pcm_s16le", false, {2, 768, 576, 250000000}},
        {"screen-vfr.mp4", idle, {"-c:v", "libx264", "-preset", "ultrafast", "-fps_mode", "vfr"}, "aac", false,
         {2, 160, 90, 0}},
        {"theora.ogv", wide, {"-c:v", "libtheora"}, "libvorbis", false, {2, 160, 90, 250000000}},
        {"flash.flv", wide, {"-c:v", "flv"}, "libmp3lame", false, {2, 160, 90, 250000000}},
        {"phone.3gp", wide, {"-c:v", "mpeg4"}, "aac", false, {2, 160, 90, 250000000}},
        {"mjpeg.avi", wide, {"-c:v", "mjpeg", "-q:v", "5"}, "pcm_s16le", false, {2, 160, 90, 250000000}},
        {"prores.mov", wide, {"-c:v", "prores_ks", "-profile:v", "0"}, "pcm_s16le", false, {2, 160, 90, 250000000}},
        {"silent.mp4", wide, h264, "", false, {2, 160, 90, 250000000}},
    };
    const struct {
        const char* extension;
        int32_t format;
        int32_t tvMode;
        const char* audio;
    } outputs[] = {{"mp4", FormatMp4, 0, "aac"}, {"vob", FormatDvd, 1, "ac3"}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        const bool sound = *source.audio != '\0';
        std::vector<std::string> codecs = source.codecs;
        if (sound) codecs.insert(codecs.end(), {"-c:a", source.audio});
        const std::string path = Clip(source.name);
        if (source.upright) {
            const std::string sideways = Clip(std::string("sideways-") + source.name);
            MakeClip(sideways, source.video, "sine=duration=2", codecs);
            hosttools::HostTool(tarvelenc::Tool::Ffmpeg,
                                {"-nostdin", "-v", "error", "-y", "-i", hosttools::Tools().ToolPath(sideways), "-c",
                                 "copy", "-metadata:s:v:0", "rotate=90", hosttools::Tools().ToolPath(path)});
        } else {
            MakeClip(path, source.video, sound ? "sine=duration=2" : "", codecs);
        }
        ProbedFile made = ProbeOutput(path);
        ASSERT_FALSE(made.video["codec_name"].empty());
        const double length = std::atof(made.format["duration"].c_str());

        const BridgeRun probe = RunBridge(ProbeText(path));
        EXPECT_EQ(probe.exitCode, 0u);
        std::vector<int32_t> probed = bridgedriver::ProbeValues(probe);
        ASSERT_EQ(probed.size(), 4u);
        if (source.probed[3] == 0) probed[3] = 0;
        EXPECT_EQ(probed, source.probed) << "whole seconds, shown size, rate";
        const int32_t shownWidth = source.probed[1], shownHeight = source.probed[2];

        for (const auto& o : outputs) {
            SCOPED_TRACE(o.extension);
            SettingsRecord s;
            s.outputFormat = o.format;
            s.tvMode = o.tvMode;
            const std::string output = Clip(std::string(source.name) + "." + o.extension);
            const BridgeRun run =
                RunBridge(ConvertText(s, Source(shownWidth, shownHeight, probed[3] ? probed[3] * 1e-7 : 25), path, output));
            ASSERT_EQ(run.exitCode, 0u);
            ProbedFile converted = ProbeOutput(output);
            const bool mp4 = o.format == FormatMp4;
            // MP4 keeps the shown size (DV's square-pixel 768, the phone's upright 90 x 160); a DVD its frame.
            const int32_t width = mp4 ? shownWidth : 720, height = mp4 ? shownHeight : 576;
            EXPECT_EQ(converted.video["width"], std::to_string(width));
            EXPECT_EQ(converted.video["height"], std::to_string(height));
            EXPECT_EQ(converted.audio["codec_name"], sound ? o.audio : "");
            EXPECT_NEAR(std::atof(converted.format["duration"].c_str()), length, 0.1);
            // A decoded picture of the source's shape: bars where the frame
            // is wider (a DVD is 16:9 unless told) or taller than the source
            // is shown, none where the shapes match. The test picture's own
            // dark edges leave the other side a little short of the frame.
            const hosttools::ActivePicture picture = hosttools::MeasureActivePicture(output);
            const double frameShape = mp4 ? 1.0 * width / height : 16.0 / 9;
            const double sourceShape = 1.0 * shownWidth / shownHeight;
            if (sourceShape < frameShape - 0.01) {
                EXPECT_NEAR(picture.width, width * sourceShape / frameShape, 8) << "bars left and right";
                EXPECT_GT(picture.height, 0.8 * height);
            } else if (sourceShape > frameShape + 0.01) {
                EXPECT_NEAR(picture.height, height * frameShape / sourceShape, 8) << "bars above and below";
                EXPECT_GT(picture.width, 0.8 * width);
            } else {
                EXPECT_NEAR(picture.width, width, 8);
                EXPECT_NEAR(picture.height, height, 8);
            }
        }
    }
}

// Every stream of a file with its disposition and tags, and its chapters
// and container tags, as ffprobe's compact lines give them.
std::vector<hosttools::Fields> StreamsOf(const std::string& path, hosttools::Fields& format, int& chapters) {
    const std::string text = hosttools::HostTool(
        tarvelenc::Tool::Ffprobe,
        {"-v", "error", "-show_entries",
         "stream=codec_type,codec_name,channels,duration:stream_disposition=default:stream_tags=language,handler_name,"
         "title:"
         "format_tags=creation_time,date",
         "-show_chapters", "-of", "compact", hosttools::Tools().ToolPath(path)});
    std::vector<hosttools::Fields> streams;
    chapters = 0;
    format.clear();
    for (const std::string& line : tarvelenc::Split(text, '\n')) {
        hosttools::Fields fields;
        for (const std::string& item : tarvelenc::Split(line, '|')) {
            const size_t eq = item.find('=');
            if (eq != std::string::npos) fields[item.substr(0, eq)] = item.substr(eq + 1);
        }
        if (line.rfind("stream|", 0) == 0) streams.push_back(fields);
        if (line.rfind("chapter|", 0) == 0) ++chapters;
        if (line.rfind("format|", 0) == 0) format = fields;
    }
    return streams;
}

// An MKV as people keep films: a stereo track, then a 5.1 commentary marked
// default; two subtitle tracks, one of them with sloppy times; chapters; a
// recording date. MP4 keeps all of it, the default sound first; AVI the
// default sound track and the date, and the bridge tells the converter what
// it left out. Subtitles whose times cannot be written at all stop nothing:
// the file converts without them and says so.
TEST_F(EncoderBridge, EachFormatKeepsTheTracksItHolds) {
    ASSERT_TRUE(testsupport::WriteWholeFile(Clip("english.srt"),
                                            "1\n00:00:00,200 --> 00:00:00,900\nHello\n\n"
                                            "2\n00:00:01,000 --> 00:00:01,800\nWorld\n"));
    // Cues as sloppy tools write them: out of order, overlapping, of no length, past the end.
    ASSERT_TRUE(testsupport::WriteWholeFile(Clip("german.srt"),
                                            "1\n00:00:00,500 --> 00:00:01,500\nUeberlappend\n\n"
                                            "2\n00:00:01,000 --> 00:00:01,000\nOhne Dauer\n\n"
                                            "3\n00:00:00,100 --> 00:00:00,800\nHallo\n\n"
                                            "4\n00:00:01,800 --> 00:00:30,000\nZu lang\n"));
    ASSERT_TRUE(testsupport::WriteWholeFile(Clip("backwards.srt"), "1\n00:00:01,500 --> 00:00:00,500\nRueckwaerts\n"));
    ASSERT_TRUE(testsupport::WriteWholeFile(Clip("chapters.txt"),
                                            ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                                            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n"));
    const auto host = [](const std::string& name) { return hosttools::Tools().ToolPath(Clip(name)); };
    const std::string film = Clip("film.mkv");
    hosttools::HostTool(
        tarvelenc::Tool::Ffmpeg,
        {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f",
         "lavfi", "-i", "sine=frequency=440:duration=2,aformat=channel_layouts=stereo", "-f", "lavfi", "-i",
         "sine=frequency=880:duration=2,aformat=channel_layouts=5.1", "-i", host("english.srt"), "-i",
         host("german.srt"), "-i", host("chapters.txt"), "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s",
         "-map", "4:s", "-map_chapters", "5", "-c:v", "libx264", "-preset", "ultrafast", "-c:a:0", "aac", "-c:a:1",
         "ac3", "-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=fra",
         "-metadata:s:a:1", "title=Commentary", "-disposition:a:0", "0", "-disposition:a:1", "default",
         "-metadata:s:s:0", "language=eng", "-metadata:s:s:0", "title=English", "-metadata:s:s:1", "language=deu",
         "-metadata", "creation_time=2024-05-01T10:20:30.000000Z", hosttools::Tools().ToolPath(film)});
    const auto leftOutReports = [](const BridgeRun& run) {
        std::vector<int32_t> values;
        for (const Report& r : run.reports)
            if (r.code == NotifyLeftOut) values.push_back(r.value);
        return values;
    };
    hosttools::Fields format;
    int chapters = 0;
    {
        SCOPED_TRACE("MP4");
        SettingsRecord s;
        s.outputFormat = FormatMp4;
        const std::string output = Clip("film.mp4");
        const BridgeRun run = RunBridge(ConvertText(s, Source(320, 240), film, output));
        ASSERT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(leftOutReports(run).empty()) << "nothing was left out";
        std::vector<hosttools::Fields> streams = StreamsOf(output, format, chapters);
        std::vector<std::string> kinds;
        for (auto& stream : streams)
            if (stream["codec_type"] != "data") kinds.push_back(stream["codec_type"] + ":" + stream["codec_name"]);
        EXPECT_EQ(kinds, (std::vector<std::string>{"video:h264", "audio:aac", "audio:aac", "subtitle:mov_text",
                                                   "subtitle:mov_text"}));
        ASSERT_GE(streams.size(), 5u);
        EXPECT_EQ(streams[1]["channels"], "6") << "5.1 stays 5.1";
        EXPECT_EQ(streams[1]["tag:language"], "fra");
        EXPECT_EQ(streams[1]["disposition:default"], "1");
        EXPECT_EQ(streams[1]["tag:handler_name"], "Commentary");
        EXPECT_EQ(streams[2]["channels"], "2");
        EXPECT_EQ(streams[2]["tag:language"], "eng");
        EXPECT_EQ(streams[2]["disposition:default"], "0");
        EXPECT_EQ(streams[3]["tag:language"], "eng");
        EXPECT_EQ(streams[3]["tag:handler_name"], "English");
        EXPECT_EQ(streams[4]["tag:language"], "deu");
        EXPECT_EQ(chapters, 2);
        EXPECT_EQ(format["tag:creation_time"], "2024-05-01T10:20:30.000000Z");
        EXPECT_NEAR(std::atof(streams[0]["duration"].c_str()), 2.0, 0.1);
    }
    {
        SCOPED_TRACE("AVI");
        const std::string output = Clip("film.avi");
        const BridgeRun run = RunBridge(ConvertText(SettingsRecord(), Source(320, 240), film, output));
        ASSERT_EQ(run.exitCode, 0u);
        LeftOutTracks left;
        left.subtitlesNotHeld = 2;
        left.audioNotHeld = 1;
        left.chaptersNotHeld = true;
        EXPECT_EQ(leftOutReports(run), std::vector<int32_t>{PackLeftOut(left)});
        std::vector<hosttools::Fields> streams = StreamsOf(output, format, chapters);
        ASSERT_EQ(streams.size(), 2u);
        EXPECT_EQ(streams[1]["codec_name"], "mp3");
        EXPECT_EQ(streams[1]["tag:title"], "Commentary") << "the source's default track";
        EXPECT_EQ(format["tag:date"], "2024-05-01T10:20:30.000000Z");
    }
    {
        SCOPED_TRACE("a cue that ends before it starts");
        const std::string broken = Clip("backwards.mkv");
        hosttools::HostTool(tarvelenc::Tool::Ffmpeg,
                            {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                             "testsrc=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i", "sine=duration=2", "-i",
                             host("backwards.srt"), "-map", "0:v", "-map", "1:a", "-map", "2:s", "-c:v", "libx264",
                             "-preset", "ultrafast", "-c:a", "aac", "-c:s", "srt", hosttools::Tools().ToolPath(broken)});
        SettingsRecord s;
        s.outputFormat = FormatMp4;
        const std::string output = Clip("backwards.mp4");
        const BridgeRun run = RunBridge(ConvertText(s, Source(320, 240), broken, output));
        ASSERT_EQ(run.exitCode, 0u);
        LeftOutTracks left;
        left.unreadableSubtitles = 1;
        EXPECT_EQ(leftOutReports(run), std::vector<int32_t>{PackLeftOut(left)});
        std::vector<hosttools::Fields> streams = StreamsOf(output, format, chapters);
        ASSERT_EQ(streams.size(), 2u);
        EXPECT_EQ(streams[1]["codec_type"], "audio");
        EXPECT_NEAR(std::atof(streams[0]["duration"].c_str()), 2.0, 0.1);
    }
}

// A file cut short is listed at the length its container states, and its
// conversion keeps what could be read and says it is partial, the same in
// every container; whole files, variable-rate ones and ones whose sound
// outlasts the picture among them, convert as done.
TEST_F(EncoderBridge, ACutFileIsPartialInEveryContainer) {
    using hosttools::Tools;
    const std::vector<std::string> picture = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=20"};
    const std::vector<std::string> sound = {"-f", "lavfi", "-i", "sine=sample_rate=44100:duration=20"};
    const std::vector<std::string> avi = {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "pcm_s16le"};
    const std::vector<std::string> h264 = {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"};
    // Ten seconds of pictures spread over thirty: the last five at a third of the rate.
    const std::vector<std::string> gap = {
        "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=10,setpts='if(lt(T,5),PTS,PTS*3)'", "-fps_mode",
        "vfr"};
    const std::vector<std::string> shortPicture = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=10"};
    const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* name;
        const char* cutFrom;             // the first half of this file's bytes, or made by
        std::vector<std::string> made;   // these ffmpeg arguments
        int32_t length;                  // as the probe reports it
        EncoderExitStatus exit;
    } cases[] = {
        {"whole.avi", nullptr, join({picture, sound, avi}), 20, ExitDone},
        {"cut.avi", "whole.avi", {}, 20, ExitPartial},
        // MP4's index in front, as a cut file must have it to be read at all.
        {"whole.mp4", nullptr, join({picture, sound, h264, {"-movflags", "+faststart"}}), 20, ExitDone},
        {"cut.mp4", "whole.mp4", {}, 20, ExitPartial},
        {"whole.mkv", nullptr, join({picture, sound, h264}), 20, ExitDone},
        {"cut.mkv", "whole.mkv", {}, 20, ExitPartial},
        {"gap.mp4", nullptr, join({gap, {"-c:v", "libx264", "-preset", "ultrafast"}}), 30, ExitDone},
        {"gap.mkv", nullptr, join({gap, {"-c:v", "libx264", "-preset", "ultrafast"}}), 30, ExitDone},
        {"gap.avi", nullptr, join({gap, {"-c:v", "mpeg4"}}), 30, ExitDone},
        // An AVI tells the picture's length, an MP4 the longer one.
        {"long-sound.avi", nullptr, join({shortPicture, sound, avi}), 10, ExitDone},
        {"long-sound.mp4", nullptr, join({shortPicture, sound, h264}), 20, ExitDone},
    };
    std::map<std::string, std::string> sources;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cutFrom) {
            const std::string& whole = sources[c.cutFrom];
            ASSERT_TRUE(testsupport::WriteWholeFile(Clip(c.name), whole.substr(0, whole.size() / 2)));
        } else {
            std::vector<std::string> arguments = join({{"-nostdin", "-v", "error", "-y"}, c.made});
            arguments.push_back(Tools().ToolPath(Clip(c.name)));
            hosttools::HostTool(tarvelenc::Tool::Ffmpeg, arguments);
        }
        sources[c.name] = testsupport::ReadWholeFile(Clip(c.name));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BridgeRun probe = RunBridge(ProbeText(Clip(c.name)));
        EXPECT_EQ(probe.exitCode, 0u);
        const std::vector<int32_t> probed = bridgedriver::ProbeValues(probe);
        ASSERT_EQ(probed.size(), 4u);
        EXPECT_EQ(probed[0], c.length) << "the length the file states";

        const std::string output = Clip(std::string("converted-") + c.name + ".avi");
        const BridgeRun run = RunBridge(ConvertText(SettingsRecord(), Source(160, 120), Clip(c.name), output));
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(c.exit));
        const std::vector<int32_t> positions = Positions(run);
        ASSERT_FALSE(positions.empty());
        if (c.exit == ExitPartial) {
            EXPECT_LE(positions.back(), c.length * 2 / 3) << "the last report says how far it read";
        } else {
            EXPECT_GE(positions.back(), c.length - 1);
        }
        EXPECT_NE(GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES) << "what was made is kept";
    }
    for (const auto& [name, content] : sources)
        EXPECT_TRUE(testsupport::ReadWholeFile(Clip(name)) == content) << name << " changed";
}

}  // namespace

namespace {

// The kept answer of a probe of `input`, found by the path it ends its key with.
std::string KeptAnswerFile(const std::string& input) {
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "tarvelenc-probed\\";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*.txt").c_str(), &found);
    std::string match;
    if (find == INVALID_HANDLE_VALUE) return match;
    do {
        const std::string path = folder + found.cFileName;
        const std::string content = testsupport::ReadWholeFile(path);
        const std::string key = content.substr(0, content.find('\n'));
        if (key.size() > input.size() && key.compare(key.size() - input.size(), input.size(), input) == 0) match = path;
    } while (match.empty() && FindNextFileA(find, &found));
    FindClose(find);
    return match;
}

std::string FieldOrder(const std::string& path) {
    return hosttools::HostTool(tarvelenc::Tool::Ffprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                          "stream=field_order", "-of", "default=nw=1:nk=1",
                                                          hosttools::Tools().ToolPath(path)});
}

// A file is read once: the conversion goes by what the probe at Add found,
// for as long as the file stays as it was then.
TEST_F(EncoderBridge, AConversionGoesByTheProbeOfTheFileAsItIs) {
    const std::string input = Clip("once.avi");
    ASSERT_TRUE(CopyFileA(Clip("clip.avi").c_str(), input.c_str(), FALSE));
    ASSERT_EQ(RunBridge(ProbeText(input)).exitCode, 0u);
    const std::string kept = KeptAnswerFile(input);
    ASSERT_FALSE(kept.empty()) << "the probe's answer is kept";
    // What the probe would have said of an interlaced recording.
    const std::string content = testsupport::ReadWholeFile(kept);
    ASSERT_TRUE(testsupport::WriteWholeFile(
        kept, content.substr(0, content.find('\n') + 1) +
                  "[STREAM]\nfield_order=tt\navg_frame_rate=25/1\n[/STREAM]\n[FORMAT]\nduration=3.0\n[/FORMAT]\n"));
    SettingsRecord dvd;
    dvd.outputFormat = FormatDvd;
    dvd.tvMode = 1;
    const std::string kept1 = Clip("once-kept.vob"), fresh = Clip("once-fresh.vob");
    ASSERT_EQ(RunBridge(ConvertText(dvd, Source(640, 480), input, kept1)).exitCode, 0u);
    EXPECT_EQ(FieldOrder(kept1), "tt\n") << "converted as the kept answer says";

    // Changed since: read again.
    HANDLE file = CreateFileA(input.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME later;
    GetSystemTimeAsFileTime(&later);
    later.dwHighDateTime += 1;
    SetFileTime(file, nullptr, nullptr, &later);
    CloseHandle(file);
    ASSERT_EQ(RunBridge(ConvertText(dvd, Source(640, 480), input, fresh)).exitCode, 0u);
    EXPECT_EQ(FieldOrder(fresh), "progressive\n");
}

}  // namespace
