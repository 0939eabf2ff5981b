// The picture's shape through real conversions: the converter's argument
// text, translated as the bridge does and run by the host's ffmpeg on small
// clips of a white square on grey; the output measured as it is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "HostFfmpeg.h"
#include "JobListStore.h"

namespace {

using hostffmpeg::Box;
using hostffmpeg::Picture;

struct SourceClip {
    const char* name;
    int width, height, sarNum, sarDen;
    bool rotated;  // stored landscape, shown upright

    double ShownWidth() const { return rotated ? height : width * static_cast<double>(sarNum) / sarDen; }
    double ShownHeight() const { return rotated ? width : height; }
};

const SourceClip kSources[] = {
    {"4x3", 640, 480, 1, 1, false},
    {"16x9", 640, 360, 1, 1, false},
    {"film", 940, 400, 1, 1, false},  // 2.35:1
    {"portrait", 360, 640, 1, 1, false},
    {"phone", 640, 360, 1, 1, true},
    {"pal-wide", 720, 576, 64, 45, false},  // anamorphic 16:9
    {"ntsc-narrow", 720, 480, 10, 11, false},  // anamorphic 4:3
};

class ShownShape : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new hostffmpeg::ScratchFolder;
        for (const SourceClip& c : kSources) {
            // A square as shown: its stored width undoes the pixels' shape.
            const int side = (c.rotated ? c.width : c.height) / 3;
            const int storedWidth = static_cast<int>(std::lround(side * static_cast<double>(c.sarDen) / c.sarNum));
            const std::string video = "color=c=0x808080:s=" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                      ":r=25:d=0.2,drawbox=x=(iw-" + std::to_string(storedWidth) + ")/2:y=(ih-" +
                                      std::to_string(side) + ")/2:w=" + std::to_string(storedWidth) + ":h=" +
                                      std::to_string(side) + ":color=white:t=fill,setsar=" + std::to_string(c.sarNum) +
                                      "/" + std::to_string(c.sarDen) + ",format=yuv420p";
            const std::string stored = c.rotated ? s_folder->File("sideways.mp4") : Clip(c.name);
            hostffmpeg::Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", video, "-c:v", "libx264", "-preset",
                             "ultrafast", "-crf", "5", stored});
            // The rotation travels as the stream's display matrix, which only a copy keeps.
            if (c.rotated)
                hostffmpeg::Run({"ffmpeg", "-v", "error", "-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90",
                                 Clip(c.name)});
        }
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    static std::string Clip(const std::string& name) { return s_folder->File(std::string(name) + ".mp4"); }

    // The output of `s` from `c`, as the converter would ask for it after probing.
    static Picture Converted(const SettingsRecord& s, const SourceClip& c, const std::string& name) {
        MediaInfo source;
        source.width = static_cast<int32_t>(std::lround(c.ShownWidth()));
        source.height = static_cast<int32_t>(c.ShownHeight());
        source.frameRate = 25;
        return hostffmpeg::FirstPicture(hostffmpeg::Convert(s, source, Clip(c.name), s_folder->File(name), 2));
    }

    static hostffmpeg::ScratchFolder* s_folder;
};

hostffmpeg::ScratchFolder* ShownShape::s_folder = nullptr;

struct Output {
    const char* name;
    int32_t format, tvMode, aspect, size;  // aspect and size: the format's own list entries
};

std::string Name(const Output& o, const SourceClip& c) { return std::string(o.name) + "-from-" + c.name; }

SettingsRecord Settings(const Output& o) {
    SettingsRecord s;
    s.outputFormat = o.format;
    s.tvMode = o.tvMode;
    s.dvdAspectRatio = s.mpegAspectRatio = o.aspect;
    s.mpegResolution = s.aviResolution = s.mp4Resolution = o.size;
    s.letterbox = 1;
    return s;
}

// Letter-boxed, every output shows the square as a square and the whole
// picture at the source's shape, padded with black as the shapes require.
TEST_F(ShownShape, LetterBoxKeepsEverySourcesShape) {
    const Output outputs[] = {
        {"dvd-pal-4x3", FormatDvd, 1, 0, 0},     {"dvd-pal-16x9", FormatDvd, 1, 1, 0},
        {"dvd-ntsc-4x3", FormatDvd, 0, 0, 0},    {"dvd-ntsc-16x9", FormatDvd, 0, 1, 0},
        {"svcd-pal-4x3", FormatSvcd, 1, 0, 0},   {"svcd-ntsc-16x9", FormatSvcd, 0, 1, 0},
        {"vcd-pal", FormatVcd, 1, 0, 0},         {"vcd-ntsc", FormatVcd, 0, 0, 0},
        {"mpeg2-16x9", FormatMpeg2, 0, 2, 0},    {"mpeg2-4x3", FormatMpeg2, 0, 1, 0},
        {"mpeg2-221", FormatMpeg2, 0, 3, 0},     {"mpeg2-1x1", FormatMpeg2, 0, 0, 0},
        {"mpeg2-576-16x9", FormatMpeg2, 0, 2, 17}, {"mpeg1-16x9", FormatMpeg1, 0, 2, 0},
        {"mpeg1-288-4x3", FormatMpeg1, 0, 1, 12}, {"avi-320x240", FormatAvi, 0, 0, 10},
        {"avi-original", FormatAvi, 0, 0, 0},    {"wmv-720x480", FormatWmv, 0, 0, 18},
        {"mp4-360p", FormatMp4, 0, 0, 2},
    };
    std::vector<std::pair<const Output*, const SourceClip*>> runs;
    for (const Output& o : outputs)
        for (const SourceClip& c : kSources) runs.push_back({&o, &c});
    const std::vector<Picture> pictures = hostffmpeg::InParallel<Picture>(runs.size(), [&](size_t i) {
        return Converted(Settings(*runs[i].first), *runs[i].second, Name(*runs[i].first, *runs[i].second));
    });
    for (size_t i = 0; i < runs.size(); ++i) {
        const SourceClip& c = *runs[i].second;
        SCOPED_TRACE(Name(*runs[i].first, c));
        const Picture& p = pictures[i];
        const Box square = hostffmpeg::BrightBox(p, 200), picture = hostffmpeg::BrightBox(p, 60);
        const double sourceShape = c.ShownWidth() / c.ShownHeight();
        EXPECT_NEAR(hostffmpeg::ShownShape(p, square), 1.0, 0.02) << p.width << "x" << p.height << " sar " << p.pixelAspect;
        EXPECT_NEAR(hostffmpeg::ShownShape(p, picture) / sourceShape, 1.0, 0.02);
        // No bars where the shapes agree.
        if (std::fabs(p.width * p.pixelAspect / p.height / sourceShape - 1) < 0.01) {
            EXPECT_TRUE(picture.width >= p.width - 2 && picture.height >= p.height - 2)
                << picture.width << "x" << picture.height << " in " << p.width << "x" << p.height;
        }
    }
}

// Without letter-box the picture fills the frame, as the user chose.
TEST_F(ShownShape, WithoutLetterBoxThePictureFillsTheFrame) {
    const Output outputs[] = {
        {"dvd-pal-16x9", FormatDvd, 1, 1, 0}, {"vcd-ntsc", FormatVcd, 0, 0, 0},
        {"mpeg2-16x9", FormatMpeg2, 0, 2, 0}, {"avi-320x240", FormatAvi, 0, 0, 10},
    };
    for (const Output& o : outputs)
        for (const char* clip : {"4x3", "film"}) {
            const SourceClip& c = *std::find_if(std::begin(kSources), std::end(kSources),
                                                [&](const SourceClip& s) { return std::string(s.name) == clip; });
            const std::string name = std::string(o.name) + "-stretched-" + c.name;
            SCOPED_TRACE(name);
            SettingsRecord s = Settings(o);
            s.letterbox = 0;
            const Picture p = Converted(s, c, name);
            const Box picture = hostffmpeg::BrightBox(p, 60);
            EXPECT_GE(picture.width, p.width - 2);
            EXPECT_GE(picture.height, p.height - 2);
        }
}

}  // namespace
