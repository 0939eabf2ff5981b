#include "ProbeOutput.h"
#include "SourceTracks.h"

#include <gtest/gtest.h>

#include <cmath>

using tarvelenc::ParseProbeOutput;

namespace {

TEST(ParseProbeOutput, ReadsTheFirstVideoStream) {
    const std::string head = "[STREAM]\nwidth=640\nheight=360\n";
    const struct {
        std::string text;
        int32_t duration, width, height, rateE7;
        bool noPicture = false;
    } cases[] = {
        {head + "r_frame_rate=25/1\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=3.000000\n[/FORMAT]\n",
         3, 640, 360, 250000000},
        {head + "r_frame_rate=30000/1001\navg_frame_rate=0/0\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=2.5\n[/FORMAT]\n",
         3, 640, 360, 299700300},
        {head + "avg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=0.4\n[/FORMAT]\n", 1, 640, 360,
         250000000},
        {head + "avg_frame_rate=25/1\nduration=7.2\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=N/A\n[/FORMAT]\n",
         7, 640, 360, 250000000},
        {head + "avg_frame_rate=1000/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=1\n[/FORMAT]\n", 1, 640, 360,
         2147483647},
        {"[STREAM]\r\nwidth=320\r\nheight=240\r\navg_frame_rate=15/1\r\nnb_read_packets=1\r\nnb_read_frames=1\r\n[/STREAM]\r\n[FORMAT]\r\n"
         "duration=60.0\r\n[/FORMAT]\r\n",
         60, 320, 240, 150000000},
        // Non-square pixels: the width the picture is shown at, even.
        {"[STREAM]\nwidth=720\nheight=576\nsample_aspect_ratio=64:45\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n"
         "[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 1024, 576, 250000000},
        {"[STREAM]\nwidth=720\nheight=576\nsample_aspect_ratio=16:15\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n"
         "[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 768, 576, 250000000},
        {"[STREAM]\nwidth=720\nheight=480\nsample_aspect_ratio=32:27\navg_frame_rate=30000/1001\n"
         "nb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 854, 480, 299700300},  // 853.3
        {"[STREAM]\nwidth=720\nheight=480\nsample_aspect_ratio=8:9\navg_frame_rate=30000/1001\n"
         "nb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 640, 480, 299700300},
        {"[STREAM]\nwidth=1440\nheight=1080\nsample_aspect_ratio=4:3\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n"
         "[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 1920, 1080, 250000000},
        // Square, unknown, missing or absurd sample aspects leave the stored width.
        {head + "sample_aspect_ratio=1:1\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n",
         3, 640, 360, 250000000},
        {head + "sample_aspect_ratio=0:1\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n",
         3, 640, 360, 250000000},
        {head + "sample_aspect_ratio=N/A\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n",
         3, 640, 360, 250000000},
        {head + "sample_aspect_ratio=1000:1\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n",
         3, 640, 360, 250000000},
        {head + "sample_aspect_ratio=1:1000\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n",
         3, 640, 360, 250000000},
        // A rotation by a quarter turn shows the picture the other way up.
        {"[STREAM]\nwidth=1920\nheight=1080\navg_frame_rate=30/1\nnb_read_packets=1\nnb_read_frames=1\n[SIDE_DATA]\nrotation=-90\n"
         "[/SIDE_DATA]\n[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 1080, 1920, 300000000},
        {"[STREAM]\nwidth=1920\nheight=1080\navg_frame_rate=30/1\nnb_read_packets=1\nnb_read_frames=1\n[SIDE_DATA]\nrotation=90\n"
         "[/SIDE_DATA]\n[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 1080, 1920, 300000000},
        {"[STREAM]\nwidth=1920\nheight=1080\navg_frame_rate=30/1\nnb_read_packets=1\nnb_read_frames=1\n[SIDE_DATA]\nrotation=180\n"
         "[/SIDE_DATA]\n[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 1920, 1080, 300000000},
        {"[STREAM]\nwidth=1280\nheight=720\navg_frame_rate=30/1\nnb_read_packets=1\nnb_read_frames=1\nTAG:rotate=270\n[/STREAM]\n"
         "[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 720, 1280, 300000000},
        // Non-square pixels and a rotation: the shown width first, then the turn.
        {"[STREAM]\nwidth=720\nheight=576\nsample_aspect_ratio=64:45\navg_frame_rate=25/1\nnb_read_packets=1\nnb_read_frames=1\n"
         "[SIDE_DATA]\nrotation=90\n[/SIDE_DATA]\n[/STREAM]\n[FORMAT]\nduration=2\n[/FORMAT]\n",
         2, 576, 1024, 250000000},
        // A header with nothing behind it, no video stream, no output at all.
        {head + "avg_frame_rate=25/1\nnb_read_packets=0\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n", 0, 0, 0, 0},
        {"[FORMAT]\nduration=3\n[/FORMAT]\n", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        // Packets that gave no picture: garbage behind a good header, or a
        // recording cut before its first key frame (looked at again).
        {head + "avg_frame_rate=25/1\nnb_read_frames=N/A\nnb_read_packets=1\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n",
         0, 0, 0, 0, true},
        {head + "avg_frame_rate=25/1\nnb_read_frames=0\nnb_read_packets=72\n[/STREAM]\n[FORMAT]\nduration=3\n[/FORMAT]\n",
         0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        const auto v = ParseProbeOutput(c.text);
        EXPECT_EQ(v.durationSeconds, c.duration) << c.text;
        EXPECT_EQ(v.width, c.width) << c.text;
        EXPECT_EQ(v.height, c.height) << c.text;
        EXPECT_EQ(v.frameRateE7, c.rateE7) << c.text;
        EXPECT_EQ(v.Valid(), c.duration > 0) << c.text;
        EXPECT_EQ(v.noPicture, c.noPicture) << c.text;
    }
}

}  // namespace

namespace {

using tarvelenc::ParseSourcePicture;
using tarvelenc::SourcePicture;

TEST(ParseSourcePicture, ReadsFieldsLightAndRate) {
    using Light = SourcePicture::Light;
    const struct {
        const char* text;
        bool interlaced, topFirst;
        Light light;
        double peak, rate;
    } cases[] = {
        {"field_order=progressive\ncolor_transfer=bt709\navg_frame_rate=25/1\n", false, true, Light::Ordinary, 0, 25},
        {"field_order=tt\navg_frame_rate=25/1\n", true, true, Light::Ordinary, 0, 25},
        {"field_order=bb\nr_frame_rate=30000/1001\navg_frame_rate=0/0\n", true, false, Light::Ordinary, 0, 29.97},
        {"field_order=tb\n", true, false, Light::Ordinary, 0, 0},  // top coded first, bottom shown first
        // A container that does not say: the first frame does.
        {"field_order=unknown\ninterlaced_frame=1\ntop_field_first=0\n", true, false, Light::Ordinary, 0, 0},
        {"field_order=unknown\ninterlaced_frame=0\ntop_field_first=0\n", false, true, Light::Ordinary, 0, 0},
        // HDR10: the content's own peak before the mastering display's.
        {"color_transfer=smpte2084\nmax_luminance=10000000/10000\nmax_content=400\n", false, true, Light::Pq, 400, 0},
        {"color_transfer=smpte2084\r\nmax_luminance=1000000/10000\r\n", false, true, Light::Pq, 100, 0},
        {"color_transfer=smpte2084\nmax_content=0\n", false, true, Light::Pq, 0, 0},
        {"color_transfer=arib-std-b67\n", false, true, Light::Hlg, 0, 0},
        {"", false, true, Light::Ordinary, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SourcePicture p = ParseSourcePicture(c.text);
        EXPECT_EQ(p.interlaced, c.interlaced);
        if (p.interlaced) {
            EXPECT_EQ(p.topFieldFirst, c.topFirst);
        }
        EXPECT_EQ(p.light, c.light);
        EXPECT_NEAR(p.peakNits, c.peak, 0.01);
        EXPECT_NEAR(p.frameRate, c.rate, 0.01);
    }
}

}  // namespace

namespace {

// A file cut short is as long as its container says, not as what is left
// of it; a whole file's own durations stand.
TEST(ProbeAnswer, TellsTheLengthTheContainerStates) {
    const std::string picture = "[STREAM]\nwidth=320\nheight=240\nnb_read_packets=1\nnb_read_frames=1\n";
    const struct {
        const char* name;
        std::string stream, format;
        double length;
    } cases[] = {
        // FFmpeg scales a cut AVI's durations to what is left; its header's
        // frame count at its rate keeps the whole.
        {"cut avi", "avg_frame_rate=25/1\nduration=15.000000\nnb_frames=751\n", "duration=15.000000", 30.04},
        {"whole avi", "avg_frame_rate=25/1\nduration=30.000000\nnb_frames=750\n", "duration=30.000000", 30},
        {"avi, sound longer than picture", "avg_frame_rate=25/1\nduration=10.000000\nnb_frames=250\n",
         "duration=20.000000", 20},
        {"ntsc avi", "avg_frame_rate=30000/1001\nduration=2.000000\nnb_frames=300\n", "duration=2.000000", 10.01},
        {"avi that counts no frames", "avg_frame_rate=25/1\nduration=4.000000\nnb_frames=0\n", "duration=4.000000", 4},
        // MP4 and Matroska state their durations whole, cut or not.
        {"cut mp4", "avg_frame_rate=25/1\nduration=30.000000\nnb_frames=750\n", "duration=30.000000", 30},
        {"variable-rate mp4", "r_frame_rate=25/1\navg_frame_rate=3125/374\nduration=29.920000\nnb_frames=250\n",
         "duration=29.920000", 29.92},
        {"cut mkv", "avg_frame_rate=25/1\nduration=N/A\nnb_frames=N/A\n", "duration=30.023000", 30.023},
        // A frame count without a rate says no length.
        {"no rate", "avg_frame_rate=0/0\nduration=N/A\nnb_frames=750\n", "duration=N/A", 0},
        {"stream only", "avg_frame_rate=0/0\nduration=7.200000\n", "duration=N/A", 7.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = picture + c.stream + "[/STREAM]\n[FORMAT]\n" + c.format + "\n[/FORMAT]\n";
        EXPECT_NEAR(ParseSourcePicture(text).duration, c.length, 0.001);
        EXPECT_EQ(ParseProbeOutput(text).durationSeconds, static_cast<int32_t>(std::floor(c.length + 0.5)));
    }
}

// One answer serves both readers: frames come first in it, side data sits
// inside its section, and only the first stream and frame count.
TEST(ProbeAnswer, ServesTheValuesAndThePicture) {
    const std::string text =
        "[FRAME]\ninterlaced_frame=1\ntop_field_first=0\n[SIDE_DATA]\nmax_content=600\n[/SIDE_DATA]\n[/FRAME]\n"
        "[FRAME]\ninterlaced_frame=0\n[/FRAME]\n"
        "[STREAM]\nwidth=720\nheight=576\nsample_aspect_ratio=16:15\ncolor_transfer=smpte2084\n"
        "color_primaries=bt2020\nfield_order=unknown\nr_frame_rate=25/1\navg_frame_rate=25/1\nduration=N/A\n"
        "nb_read_frames=1\nnb_read_packets=1\n[SIDE_DATA]\nmax_luminance=10000000/10000\n[/SIDE_DATA]\n[/STREAM]\n"
        "[STREAM]\nwidth=64\nheight=64\nfield_order=tt\n[/STREAM]\n"
        "[FORMAT]\nduration=12.480000\n[/FORMAT]\n";
    const tarvelenc::ProbeValues v = ParseProbeOutput(text);
    EXPECT_TRUE(v.Valid());
    EXPECT_EQ(v.durationSeconds, 12);
    EXPECT_EQ(v.width, 768);
    EXPECT_EQ(v.height, 576);
    const SourcePicture p = ParseSourcePicture(text);
    EXPECT_TRUE(p.interlaced) << "the first frame says so where the stream does not";
    EXPECT_FALSE(p.topFieldFirst);
    EXPECT_EQ(p.light, SourcePicture::Light::Pq);
    EXPECT_EQ(p.primaries, "bt2020");
    EXPECT_DOUBLE_EQ(p.peakNits, 600);
    EXPECT_DOUBLE_EQ(p.duration, 12.48);
    EXPECT_DOUBLE_EQ(p.frameRate, 25);
}

// The tracks beside the picture as ffprobe lists them: which sound track is
// the default, which subtitles are text, what the engine cannot read.
TEST(ParseSourceTracks, TellsEachTrackAndTheChapters) {
    const auto stream = [](const std::string& fields) { return "[STREAM]\n" + fields + "[/STREAM]\n"; };
    const std::string listing =
        stream("codec_name=h264\ncodec_type=video\nDISPOSITION:default=1\n") +
        stream("codec_name=aac\ncodec_type=audio\nchannels=2\nDISPOSITION:default=0\nTAG:language=eng\n") +
        stream("codec_name=ac3\ncodec_type=audio\nchannels=6\nDISPOSITION:default=1\nTAG:title=Commentary\n") +
        stream("codec_type=audio\nchannels=0\nDISPOSITION:default=1\n") +
        stream("codec_name=subrip\ncodec_type=subtitle\nTAG:title=English\r\n") +
        stream("codec_name=hdmv_pgs_subtitle\ncodec_type=subtitle\n") +
        stream("codec_name=dvb_teletext\ncodec_type=subtitle\n") +
        "[CHAPTER]\nid=1\nstart_time=0.000000\n[/CHAPTER]\n[CHAPTER]\nid=2\n[/CHAPTER]\n"
        "[FORMAT]\nTAG:creation_time=2024-05-01T10:20:30.000000Z\n[/FORMAT]\n";
    const tarvelenc::SourceTracks t = tarvelenc::ParseSourceTracks(listing);
    using Subtitle = tarvelenc::SourceTracks::Subtitle;
    EXPECT_TRUE(t.known);
    ASSERT_EQ(t.audio.size(), 3u);
    EXPECT_EQ(t.audio[1].channels, 6);
    EXPECT_EQ(t.audio[1].title, "Commentary");
    EXPECT_FALSE(t.audio[2].readable) << "no codec the engine knows";
    EXPECT_EQ(t.DefaultAudio(), 1) << "the first readable one marked default";
    ASSERT_EQ(t.subtitles.size(), 3u);
    EXPECT_EQ(t.subtitles[0].kind, Subtitle::Text);
    EXPECT_EQ(t.subtitles[0].title, "English");
    EXPECT_EQ(t.subtitles[1].kind, Subtitle::Picture);
    EXPECT_EQ(t.subtitles[2].kind, Subtitle::Unreadable);
    EXPECT_EQ(t.chapters, 2);
    EXPECT_EQ(t.creationTime, "2024-05-01T10:20:30.000000Z");

    // Nothing marked default: the first that can be read; none readable: none.
    const tarvelenc::SourceTracks plain = tarvelenc::ParseSourceTracks(
        stream("codec_type=audio\nchannels=2\n") + stream("codec_name=mp3\ncodec_type=audio\nchannels=2\n") +
        "[FORMAT]\n[/FORMAT]\n");
    EXPECT_EQ(plain.DefaultAudio(), 1);
    EXPECT_EQ(tarvelenc::ParseSourceTracks(stream("codec_type=audio\n") + "[FORMAT]\n[/FORMAT]\n").DefaultAudio(), -1);
    // A transport stream lists its streams in its programs too; they count once.
    const std::string sound = stream("codec_name=ac3\ncodec_type=audio\nchannels=2\n");
    EXPECT_EQ(tarvelenc::ParseSourceTracks("[PROGRAM]\n" + sound + "[/PROGRAM]\n" + sound + "[FORMAT]\n[/FORMAT]\n").audio.size(),
              1u);
    // An answer cut off before the container's section is not a listing.
    EXPECT_FALSE(tarvelenc::ParseSourceTracks(stream("codec_name=aac\ncodec_type=audio\n")).known);
    EXPECT_FALSE(tarvelenc::ParseSourceTracks("").known);
}

// A subtitle cue past the picture's end lengthens the file, not what can be
// read of it; without subtitles the stated length stands.
TEST(ParseSourceTracks, TheReadableLengthIsThePicturesAndSounds) {
    const std::string video = "[STREAM]\ncodec_type=video\nduration=N/A\nTAG:DURATION=00:00:02.040000000\n[/STREAM]\n";
    const std::string audio = "[STREAM]\ncodec_type=audio\nchannels=2\nduration=2.500000\n[/STREAM]\n";
    const std::string subtitle = "[STREAM]\ncodec_name=subrip\ncodec_type=subtitle\nTAG:DURATION=00:00:30.000000000\n[/STREAM]\n";
    const std::string end = "[FORMAT]\n[/FORMAT]\n";
    const struct {
        const char* name;
        std::string listing;
        double stated, readable;
    } cases[] = {
        {"subtitles past the end", video + audio + subtitle + end, 30, 2.5},
        {"the picture's own length only", video + subtitle + end, 30, 2.04},
        {"no subtitles: a cut file's tracks say what is left", video + audio + end, 30, 30},
        {"no track states a length", "[STREAM]\ncodec_type=video\n[/STREAM]\n" + subtitle + end, 30, 30},
        {"the file states none", video + subtitle + end, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(tarvelenc::ParseSourceTracks(c.listing).ReadableLength(c.stated), c.readable) << c.name;
}

}  // namespace
