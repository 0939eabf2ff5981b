// Interlaced and HDR sources through real conversions: the converter's
// argument text translated as the bridge does, with the source's picture
// probed as the bridge probes it, run by the host's ffmpeg.
#include <gtest/gtest.h>

#include <numeric>

#include "HostFfmpeg.h"
#include "JobListStore.h"
#include "OutputName.h"

namespace {

class SourcePictures : public ::testing::Test {
protected:
    // One folder is shared by every test in the suite and created once; deleting it in
    // TearDownTestSuite removes all the clips.
    static void SetUpTestSuite() { s_folder = new hostffmpeg::ScratchFolder; }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    static std::string File(const std::string& name) { return s_folder->File(name); }

    static std::string Convert(const SettingsRecord& s, const std::string& input, int32_t width, int32_t height,
                               const std::string& name) {
        // The probed source carries only the width and height the caller passes, at 25 frames per
        // second.
        MediaInfo source;
        source.width = width;
        source.height = height;
        source.frameRate = 25;
        return hostffmpeg::Convert(s, source, input, File(name));
    }

    static hostffmpeg::ScratchFolder* s_folder;
};

hostffmpeg::ScratchFolder* SourcePictures::s_folder = nullptr;

struct FieldCount {
    double topFirst, bottomFirst, progressive;
};

// What idet makes of the whole file's frames.
FieldCount Fields(const std::string& path) {
    // idet's multiple-frame counts build up across the file, so the last frame's tag holds the
    // counts for the whole file. A missing tag counts as 0.
    const auto last = [&](const char* kind) {
        const std::vector<double> v =
            hostffmpeg::FrameTags(path, "movie", "idet", std::string("lavfi.idet.multiple.") + kind);
        return v.empty() ? 0 : v.back();
    };
    return {last("tff"), last("bff"), last("progressive")};
}

double MeanLevel(const std::string& path) {
    const std::vector<double> v = hostffmpeg::FrameTags(path, "movie", "format=yuv420p,signalstats", "lavfi.signalstats.YAVG");
    // format=yuv420p brings 10-bit outputs to 8 bits before signalstats, so every format's YAVG is
    // on the same 0–255 scale. A file with no frames gives 0.
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / v.size();
}

// A PAL recording of moving fields, top field first: deinterlaced for
// progressive outputs and for another rate, kept as fields in a DVD at its rate.
TEST_F(SourcePictures, InterlacedSourcesKeepOrLoseTheirFieldsAsTheOutputCan) {
    const std::string source = File("interlaced.mpg");
    // Fifty progressive pictures a second are woven in pairs into 25 top-first interlaced frames,
    // and +ildct+ilme has MPEG-2 code them as fields.
    hostffmpeg::Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=s=720x576:r=50:d=3", "-vf",
                     "tinterlace=mode=interleave_top,setfield=tff", "-c:v", "mpeg2video", "-q:v", "3", "-flags",
                     "+ildct+ilme", "-top", "1", "-f", "vob", source});
    const FieldCount input = Fields(source);
    // The +1 keeps the check meaningful when idet counts no progressive frames at all.
    ASSERT_GT(input.topFirst, 10 * (input.progressive + 1)) << "the clip itself is interlaced";
    const struct {
        const char* name;
        int32_t format, tvMode;
        bool fieldsKept;
    } cases[] = {
        {"avi", FormatAvi, 0, false},     {"mp4", FormatMp4, 0, false},     {"vcd", FormatVcd, 1, false},
        {"dvd-pal", FormatDvd, 1, true},  {"svcd-pal", FormatSvcd, 1, true}, {"dvd-ntsc", FormatDvd, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.tvMode = c.tvMode;
        const FieldCount out = Fields(Convert(s, source, 1024, 576, std::string("interlaced-") + c.name));
        // The shares are taken of every frame idet classified, so undecided frames count against
        // neither case.
        const double total = out.topFirst + out.bottomFirst + out.progressive;
        ASSERT_GT(total, 0);
        // 90 % of frames, not all, must go the expected way, since idet misreads some frames.
        if (c.fieldsKept) {
            EXPECT_GT(out.topFirst / total, 0.9) << out.topFirst << " top first of " << total;
        } else {
            EXPECT_GT(out.progressive / total, 0.9) << out.progressive << " progressive of " << total;
        }
    }
}

// The same clip made in SDR and as HDR10 mastered to 100 nits, or as HLG:
// the HDR ones come out within 10 % of the SDR one's mean level.
TEST_F(SourcePictures, HdrSourcesComeOutAsBrightAsTheirSdrTwin) {
    const std::string sdr = File("sdr.mp4");
    hostffmpeg::Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=s=640x360:r=25:d=2", "-c:v", "libx264",
                     "-preset", "ultrafast", "-crf", "12", "-pix_fmt", "yuv420p", "-color_primaries", "bt709",
                     "-color_trc", "bt709", "-colorspace", "bt709", sdr});
    // Each twin is the SDR clip turned into linear light with SDR white at `white` nits, then
    // coded with the PQ or HLG transfer in BT.2020 at 10 bits by x265. That puts white at 100 nits
    // for PQ and 203 for HLG.
    const auto twin = [&](const std::string& name, const char* transfer, int white, const std::string& extra) {
        hostffmpeg::Run({"ffmpeg", "-v", "error", "-i", sdr, "-vf",
                         "zscale=tin=709:min=709:pin=709:rin=tv:t=linear:npl=" + std::to_string(white) +
                             ",format=gbrpf32le,zscale=p=2020:t=" + transfer + ":m=2020_ncl:r=tv:npl=" +
                             std::to_string(white) + ",format=yuv420p10le",
                         "-c:v", "libx265", "-x265-params",
                         std::string("log-level=error:crf=12:colorprim=bt2020:colormatrix=bt2020nc:transfer=") +
                             transfer + extra,
                         File(name)});
        return File(name);
    };
    // master-display and max-cll give the PQ twin HDR10 metadata mastered to 100 nits.
    const std::string pq = twin("pq100.mkv", "smpte2084", 100,
                                ":hdr10=1:max-cll=100,50:master-display=G(13250,34500)B(7500,3000)R(34000,16000)"
                                "WP(15635,16450)L(1000000,50)");
    const std::string hlg = twin("hlg.mkv", "arib-std-b67", 203, "");
    for (const int32_t format : {FormatMp4, FormatAvi, FormatDvd}) {
        SCOPED_TRACE(FormatExtension(format));
        SettingsRecord s;
        s.outputFormat = format;
        // tvMode 1 is the mode the interlaced cases pair with the PAL DVD.
        s.tvMode = 1;
        // The reference is measured again for each format, so every comparison is between outputs
        // of the same format.
        const double reference = MeanLevel(Convert(s, sdr, 640, 360, "from-sdr"));
        // A failed conversion gives a mean level of 0, so this also catches a reference that never
        // came out.
        ASSERT_GT(reference, 50);
        // Example: a reference of 120 allows a PQ output's mean between 108 and 132.
        EXPECT_NEAR(MeanLevel(Convert(s, pq, 640, 360, "from-pq100")) / reference, 1.0, 0.10);
        EXPECT_NEAR(MeanLevel(Convert(s, hlg, 640, 360, "from-hlg")) / reference, 1.0, 0.10);
    }
}

}  // namespace
