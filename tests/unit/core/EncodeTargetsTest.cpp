/*
 * Tests the selectors that turn a SettingsRecord and a probed MediaInfo into EncodeTargets fields:
 * bit rates, aspect text, frame rate, output size, letterbox padding and MP4 sizing. Each test is
 * table-driven. It sets the output format and only the index fields under test on a default
 * record, calls one selector, and compares the fields that selector writes.
 * ComputeLetterboxPadding also fills in the output size, so its tests check that side effect too.
 */
#include "EncodeTargets.h"

#include <gtest/gtest.h>

#include "JobListStore.h"
#include "OutputFormats.h"

namespace {

// Only size and frame rate are set; every other MediaInfo field keeps its default.
MediaInfo Source(int32_t w, int32_t h, double fps = 25.0) {
    MediaInfo m;
    m.width = w;
    m.height = h;
    m.frameRate = fps;
    return m;
}

TEST(SelectBitrates, EachFormatReadsItsOwnQualitySetting) {
    // Each case names the quality field its format must read. Divx and Xvid share aviQuality, VCD
    // shares mpeg1Quality, and ASF shares wmvQuality.
    const struct { int32_t format; int32_t SettingsRecord::*quality; int32_t index; int32_t video, audio; } cases[] = {
        {FormatAvi, &SettingsRecord::aviQuality, 0, 384, 64},
        {FormatDivx, &SettingsRecord::aviQuality, 8, 2500, 224},
        {FormatXvid, &SettingsRecord::aviQuality, 3, 768, 96},
        {FormatMpeg1, &SettingsRecord::mpeg1Quality, 4, 1152, 192},
        {FormatVcd, &SettingsRecord::mpeg1Quality, 0, 512, 96},
        {FormatMpeg2, &SettingsRecord::mpeg2Quality, 0, 800, 96},
        {FormatSvcd, &SettingsRecord::svcdQuality, 1, 1200, 192},
        {FormatDvd, &SettingsRecord::dvdQuality, 0, 800, 112},
        {FormatWmv, &SettingsRecord::wmvQuality, 3, 640, 96},
        {FormatAsf, &SettingsRecord::wmvQuality, 6, 1250, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OutputFormats[c.format].label);
        SettingsRecord s;
        s.outputFormat = c.format;
        // Only that one field moves off its default, so a format that reads the wrong quality
        // field gets the default index's rates and fails.
        s.*c.quality = c.index;
        EncodeTargets t;
        SelectBitrates(s, t);
        EXPECT_EQ(t.VideoBitrate, c.video) << c.format;
        EXPECT_EQ(t.AudioBitrate, c.audio) << c.format;
    }
}

TEST(SelectAspectText, ByFormatAndIndex) {
    // MPEG1 and MPEG2 read mpegAspectRatio, while VCD, SVCD and DVD read the two-entry
    // dvdAspectRatio. That is why VCD with mpeg index 3 still gives "4/3".
    const struct { int32_t format, mpeg, dvd; const char* text; } cases[] = {
        {FormatMpeg1, 0, 0, "1/1"}, {FormatMpeg2, 1, 0, "4/3"}, {FormatMpeg1, 2, 0, "16/9"},
        {FormatMpeg2, 3, 0, "2.21/1"}, {FormatVcd, 3, 0, "4/3"}, {FormatSvcd, 0, 1, "16/9"},
        {FormatDvd, 1, 0, "4/3"},
        // formats without an aspect, and indexes beyond the list, leave the text as it was
        {FormatAvi, 1, 1, "old"}, {FormatWmv, 1, 1, "old"}, {FormatMpeg1, 4, 1, "old"}, {FormatDvd, 0, 2, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OutputFormats[c.format].label);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.mpegAspectRatio = c.mpeg;
        s.dvdAspectRatio = c.dvd;
        // "old" is a sentinel that shows whether the selector left the text untouched.
        std::string text = "old";
        SelectAspectText(s, text);
        EXPECT_EQ(text, c.text) << c.format << " " << c.mpeg << " " << c.dvd;
    }
}

TEST(SelectFrameRate, OriginalFollowsTheSource) {
    // With the default "Original" frame-rate index, the source rate is mapped to a supported rate.
    // For the AVI family, 12.5 is raised to 14.985, rates up to 60 are kept, and anything above 60
    // becomes 30. For MPEG, 15 becomes 23.976, 24.5 becomes 24, 27 becomes 25, 28 becomes 29.97,
    // and rates above 30 become 30.
    const struct { int32_t format; double source; double expected; } cases[] = {
        {FormatAvi, 12.5, 14.985}, {FormatAvi, 14.985, 14.985}, {FormatDivx, 59.94, 59.94},
        {FormatXvid, 60.0, 60.0}, {FormatAvi, 60.01, 30.0}, {FormatAvi, 100.0, 30.0},
        {FormatAvi, 214.7483647, 30.0},  // a negative rate report
        {FormatMpeg1, 15.0, 23.976}, {FormatMpeg2, 24.0, 24.0}, {FormatMpeg1, 24.5, 24.0},
        {FormatMpeg1, 25.0, 25.0}, {FormatMpeg2, 27.0, 25.0}, {FormatMpeg1, 28.0, 29.97},
        {FormatMpeg1, 29.97, 29.97}, {FormatMpeg2, 30.0, 30.0}, {FormatMpeg1, 50.0, 30.0},
        {FormatMpeg1, 214.7483647, 30.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OutputFormats[c.format].label);
        SettingsRecord s;
        s.outputFormat = c.format;
        EncodeTargets t;
        SelectFrameRate(s, Source(640, 480, c.source), t);
        EXPECT_DOUBLE_EQ(t.OutputFrameRate, c.expected) << c.format << " " << c.source;
    }
}

// A list index picks its rate directly, and indexes outside the list (-1, 8) fall back to 30. VCD,
// SVCD and DVD ignore both lists and follow the TV mode: mode 1 gives 25, while mode 0 gives
// 23.976 for VCD and 29.97 for SVCD and DVD. WMV and ASF give 1000.0 whatever the settings.
TEST(SelectFrameRate, ListsTvModesAndFixedRates) {
    const struct { int32_t format, avi, mpeg, tv; double expected; } cases[] = {
        {FormatAvi, 1, 0, 0, 14.985}, {FormatAvi, 7, 0, 0, 30.0}, {FormatDivx, 3, 0, 0, 23.976},
        {FormatAvi, 8, 0, 0, 30.0}, {FormatAvi, -1, 0, 0, 30.0},
        {FormatMpeg1, 0, 1, 0, 23.976}, {FormatMpeg2, 0, 4, 0, 29.97}, {FormatMpeg2, 0, 5, 0, 30.0},
        {FormatMpeg1, 0, 6, 0, 30.0},
        {FormatVcd, 0, 0, 0, 23.976}, {FormatVcd, 0, 0, 1, 25.0}, {FormatSvcd, 0, 0, 0, 29.97},
        {FormatSvcd, 0, 0, 1, 25.0}, {FormatDvd, 0, 0, 0, 29.97}, {FormatDvd, 0, 0, 1, 25.0},
        {FormatWmv, 3, 3, 0, 1000.0}, {FormatAsf, 0, 0, 1, 1000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OutputFormats[c.format].label);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.aviFrameRate = c.avi;
        s.mpegFrameRate = c.mpeg;
        s.tvMode = c.tv;
        EncodeTargets t;
        // The 12 fps source differs from every listed rate, so a result equal to a listed rate
        // must have come from the list.
        SelectFrameRate(s, Source(640, 480, 12.0), t);
        EXPECT_DOUBLE_EQ(t.OutputFrameRate, c.expected) << c.format << " " << c.avi << " " << c.mpeg;
    }
}

// Disc formats ignore both resolution indexes and take their size from the TV mode. MPEG1 and
// MPEG2 use mpegResolution, while AVI, WMV and ASF use aviResolution. The cases giving 0 x 0 show
// that Divx, Xvid and MPEG index 18 set no fixed size.
TEST(SelectOutputSize, ByFormat) {
    const struct { int32_t format, tv, avi, mpeg, w, h; } cases[] = {
        {FormatVcd, 0, 5, 5, 352, 240}, {FormatVcd, 1, 5, 5, 352, 288},
        {FormatSvcd, 0, 0, 0, 480, 480}, {FormatSvcd, 1, 0, 0, 480, 576},
        {FormatDvd, 0, 0, 0, 720, 480}, {FormatDvd, 1, 0, 0, 720, 576},
        {FormatMpeg1, 0, 19, 13, 480, 480}, {FormatMpeg2, 0, 0, 17, 720, 576},
        {FormatMpeg1, 0, 0, 18, 0, 0},
        {FormatAvi, 0, 13, 0, 480, 272}, {FormatWmv, 0, 16, 0, 624, 352}, {FormatAsf, 0, 19, 0, 720, 576},
        {FormatDivx, 0, 0, 5, 0, 0}, {FormatXvid, 0, 20, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OutputFormats[c.format].label);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.tvMode = c.tv;
        s.aviResolution = c.avi;
        s.mpegResolution = c.mpeg;
        EncodeTargets t;
        // The 99 sentinel proves both fields are overwritten, even when the result is 0.
        t.OutputWidth = t.OutputHeight = 99;
        SelectOutputSize(s, t);
        EXPECT_EQ(t.OutputWidth, c.w) << c.format;
        EXPECT_EQ(t.OutputHeight, c.h) << c.format;
    }
}

TEST(ComputeLetterboxPadding, Cases) {
    // Each value is the target extent minus the source scaled to the other axis. For DVD NTSC
    // 720x480 with a 640x480 source, scaling to height 480 leaves 720-640=80 to pad, and scaling
    // to width 720 gives height 540, so 480-540=-60. A size of zero or less gives 0,0. The
    // huge-width case is clamped to INT32_MIN instead of wrapping.
    const struct { int32_t format, tv, letterbox, avi, w, h, horizontal, vertical; } cases[] = {
        {FormatDvd, 0, 1, 0, 640, 480, 80, -60},     // narrower source: pad left and right
        {FormatDvd, 1, 1, 0, 720, 400, -316, 176},   // wider source: pad top and bottom
        {FormatDvd, 1, 1, 0, 640, 480, -48, 36},
        {FormatAvi, 0, 1, 10, 320, 240, 0, 0},       // same aspect
        {FormatAvi, 0, 1, 0, 640, 480, 0, 0},        // "Original": nothing to pad
        {FormatDvd, 0, 0, 0, 640, 480, 0, 0},        // letter-box off
        {FormatDvd, 0, 1, 0, 0, 0, 0, 0},            // size never reported
        {FormatDvd, 0, 1, 0, 640, 0, 0, 0},
        {FormatDvd, 0, 1, 0, -5, 480, 0, 0},
        {FormatDvd, 1, 1, 0, 2000000000, 1, INT32_MIN, 576},  // absurd sizes must not wrap around
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OutputFormats[c.format].label);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.tvMode = c.tv;
        s.letterbox = c.letterbox;
        s.aviResolution = c.avi;
        EncodeTargets t;
        const LetterboxExcess e = ComputeLetterboxPadding(s, Source(c.w, c.h), t);
        EXPECT_EQ(e.horizontal, c.horizontal) << c.w << "x" << c.h;
        EXPECT_EQ(e.vertical, c.vertical) << c.w << "x" << c.h;
    }
}

// Even with letterbox off and no source size, the call still sets the SVCD NTSC output size.
TEST(ComputeLetterboxPadding, SetsTheOutputSizeFirst) {
    SettingsRecord s;
    s.outputFormat = FormatSvcd;
    s.letterbox = 0;
    EncodeTargets t;
    ComputeLetterboxPadding(s, Source(0, 0), t);
    EXPECT_EQ(t.OutputWidth, 480);
    EXPECT_EQ(t.OutputHeight, 480);
}

// Sizes by their short side: the long side follows the shown shape, both
// even, and a source is never made larger.
TEST(Mp4OutputSize, ShortSideAndShape) {
    // A short side of 0 keeps the source size, made even by rounding down (641x361 becomes
    // 640x360). The scaled long side lands on an even number: 1024x576 at 480 gives 853.3, which
    // becomes 854. A source whose short side is already at or below the target keeps its own size.
    const struct {
        const char* name;
        int32_t shortSide;
        int32_t w, h;
        int32_t width, height;
    } cases[] = {
        {"landscape at 720p", 720, 1920, 1080, 1280, 720},
        {"portrait at 720p", 720, 1080, 1920, 720, 1280},
        {"4:3 at 360p", 360, 640, 480, 480, 360},
        {"anamorphic 16:9 DVD at 480p", 480, 1024, 576, 854, 480},
        {"never larger", 720, 640, 480, 640, 480},
        {"the short side itself", 480, 640, 480, 640, 480},
        {"odd sizes made even", 0, 641, 361, 640, 360},
        {"Original", 0, 1920, 1080, 1920, 1080},
        {"unknown size", 720, 0, 0, 0, 0},
        {"wide cinema at 240p", 240, 1920, 800, 576, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSize size = Mp4OutputSize(c.shortSide, Source(c.w, c.h));
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// For MP4, the quality index picks a rate factor (index 3 gives 21) and leaves VideoBitrate at 0,
// and mp4AudioBitrate 1 gives 128. Letterbox is ignored even when set. Resolution 2 on 720x576
// gives a short side of 360 and a long side of 720*360/576=450. An "Original" frame rate writes
// 0.0.
TEST(Mp4Targets, QualityAudioRateAndNoPadding) {
    SettingsRecord s;
    s.outputFormat = FormatMp4;
    s.mp4Quality = 3;
    s.mp4AudioBitrate = 1;
    s.mp4Resolution = 2;
    s.letterbox = 1;
    EncodeTargets t;
    SelectBitrates(s, t);
    EXPECT_EQ(t.RateFactor, 21);
    EXPECT_EQ(t.AudioBitrate, 128);
    EXPECT_EQ(t.VideoBitrate, 0);
    const LetterboxExcess excess = ComputeLetterboxPadding(s, Source(720, 576), t);
    EXPECT_EQ(excess.horizontal, 0);
    EXPECT_EQ(excess.vertical, 0);
    EXPECT_EQ(t.OutputWidth, 450);
    EXPECT_EQ(t.OutputHeight, 360);
    SelectFrameRate(s, Source(720, 576, 25.0), t);
    EXPECT_EQ(t.OutputFrameRate, 0.0) << "Original keeps the source's timing";
    s.mp4FrameRate = 3;
    SelectFrameRate(s, Source(720, 576, 25.0), t);
    EXPECT_DOUBLE_EQ(t.OutputFrameRate, 23.976);
}

}  // namespace
