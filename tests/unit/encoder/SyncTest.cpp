// The sound against the picture, and its level, through real conversions:
// the converter's argument text translated as the bridge does and run by
// the host's ffmpeg on clips whose flashes and beeps coincide.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "HostFfmpeg.h"
#include "JobListStore.h"

namespace {

// A white flash and a 1 kHz beep, 0.1 s each, at 2, 6, 10 ... s of the
// file's time: on the frame grid of 25, 30 and 60 frames a second.
struct FlashClip {
    const char* name;
    const char* rate;       // the picture's frame rate
    const char* thinning;   // a filter that drops frames, for a variable rate, or ""
    double soundStart;      // where the audio stream starts, in seconds
    int seconds;
};

const FlashClip kLateSound = {"late-sound.mov", "30", "", 0.5, 20};
const FlashClip kThirty = {"thirty.mov", "30", "", 0, 30};
// 60 frames a second with every third dropped: steps of 17 and 33 ms.
const FlashClip kVariable = {"variable.mp4", "60", ",select='not(eq(mod(n\\,3)\\,1))'", 0, 20};

class SoundInStep : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new hostffmpeg::ScratchFolder;
        for (const FlashClip* c : {&kLateSound, &kThirty, &kVariable}) {
            const std::string start = std::to_string(c->soundStart);
            hostffmpeg::Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                             std::string("color=black:s=320x240:r=") + c->rate + ":d=" + std::to_string(c->seconds) +
                                 c->thinning + ",drawbox=c=white:t=fill:enable='gte(t,2)*lt(mod(t-2,4),0.1)'",
                             "-itsoffset", start, "-f", "lavfi", "-i",
                             "aevalsrc='if(gte(t+" + start + ",2)*lt(mod(t+" + start + "-2,4),0.1),0.5*sin(2*PI*1000*t),0)'"
                             ":s=48000:d=" + std::to_string(c->seconds - c->soundStart),
                             "-map", "0", "-map", "1", "-fps_mode", "passthrough", "-c:v", "libx264", "-preset",
                             "ultrafast", "-crf", "18", "-c:a", "aac", Clip(c->name)});
        }
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    static std::string Clip(const std::string& name) { return s_folder->File(name); }

    static std::string Convert(const SettingsRecord& s, const FlashClip& c, double probedRate, const std::string& name) {
        MediaInfo source;
        source.width = 320;
        source.height = 240;
        source.frameRate = probedRate;
        source.duration = c.seconds;
        return hostffmpeg::Convert(s, source, Clip(c.name), Clip(name));
    }

    static hostffmpeg::ScratchFolder* s_folder;
};

hostffmpeg::ScratchFolder* SoundInStep::s_folder = nullptr;

// Every mark within 40 ms, and on average within 20 ms.
void ExpectInStep(const std::string& output, size_t marks) {
    const std::vector<double> offsets = hostffmpeg::FlashLessBeep(output);
    std::string said;
    for (const double o : offsets) said += std::to_string(static_cast<int>(std::lround(o * 1000))) + " ";
    ASSERT_EQ(offsets.size(), marks) << "offsets in ms: " << said;
    for (const double o : offsets) EXPECT_LE(std::fabs(o), 0.040) << "offsets in ms: " << said;
    EXPECT_LE(std::fabs(std::accumulate(offsets.begin(), offsets.end(), 0.0) / offsets.size()), 0.020)
        << "offsets in ms: " << said;
}

struct SyncCase {
    const char* name;
    const FlashClip* clip;
    double probedRate;
    int32_t format, tvMode;
};

TEST_F(SoundInStep, EveryMarkStaysWithItsPicture) {
    const SyncCase cases[] = {
        // A sound that starts late keeps its gap, in every format.
        {"late-avi", &kLateSound, 30, FormatAvi, 0},       {"late-mpeg1", &kLateSound, 30, FormatMpeg1, 0},
        {"late-mpeg2", &kLateSound, 30, FormatMpeg2, 0},   {"late-divx", &kLateSound, 30, FormatDivx, 0},
        {"late-xvid", &kLateSound, 30, FormatXvid, 0},     {"late-vcd", &kLateSound, 30, FormatVcd, 1},
        {"late-svcd", &kLateSound, 30, FormatSvcd, 1},     {"late-dvd", &kLateSound, 30, FormatDvd, 1},
        {"late-wmv", &kLateSound, 30, FormatWmv, 0},       {"late-asf", &kLateSound, 30, FormatAsf, 0},
        {"late-mp4", &kLateSound, 30, FormatMp4, 0},
        // A change of rate neither shifts nor drifts.
        {"thirty-dvd-pal", &kThirty, 30, FormatDvd, 1},    {"thirty-dvd-ntsc", &kThirty, 30, FormatDvd, 0},
        // A variable rate comes out constant and in step.
        {"variable-mpeg2", &kVariable, 40, FormatMpeg2, 0}, {"variable-avi", &kVariable, 40, FormatAvi, 0},
        {"variable-dvd", &kVariable, 40, FormatDvd, 1},    {"variable-xvid", &kVariable, 40, FormatXvid, 0},
    };
    const std::vector<std::string> outputs = hostffmpeg::InParallel<std::string>(std::size(cases), [&](size_t i) {
        SettingsRecord s;
        s.outputFormat = cases[i].format;
        s.tvMode = cases[i].tvMode;
        return Convert(s, *cases[i].clip, cases[i].probedRate, cases[i].name);
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectInStep(outputs[i], static_cast<size_t>((cases[i].clip->seconds - 2 + 3) / 4));
    }
}

// Every stereo output of a 5.1 source is mixed alike, and a 5.1 output (AC-3
// in a DVD, AAC in MP4) keeps the source's loudness. The sound is band-limited as speech is, so that no
// encoder's bandwidth decides it.
TEST_F(SoundInStep, SurroundSourcesKeepTheirLoudness) {
    std::vector<std::string> argv = {"ffmpeg", "-v", "error"};
    for (int channel = 1; channel <= 6; ++channel)
        argv.insert(argv.end(), {"-f", "lavfi", "-i", "anoisesrc=c=pink:a=0.1:d=10:r=48000:seed=" + std::to_string(channel)});
    argv.insert(argv.end(), {"-f", "lavfi", "-i", "color=black:s=320x240:r=25:d=10", "-filter_complex",
                             "[0][1][2][3][4][5]join=inputs=6:channel_layout=5.1,highpass=f=100,lowpass=f=4000[s]",
                             "-map", "[s]", "-map", "6:v", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "pcm_s16le",
                             Clip("surround.mkv")});
    hostffmpeg::Run(argv);
    const FlashClip surround = {"surround.mkv", "25", "", 0, 10};
    const struct {
        const char* name;
        int32_t format, audio;  // the DVD's audio codec
    } cases[] = {
        {"dvd-mp2", FormatDvd, 1}, {"avi-mp3", FormatAvi, 0}, {"wmv", FormatWmv, 0}, {"dvd-ac3", FormatDvd, 0},
        {"mp4", FormatMp4, 0},
    };
    std::vector<double> loudness;
    for (const auto& c : cases) {
        SettingsRecord s;
        s.outputFormat = c.format;
        s.tvMode = 1;
        s.dvdAudioCodec = c.audio;
        loudness.push_back(hostffmpeg::Loudness(Convert(s, surround, 25, c.name)));
    }
    const double source = hostffmpeg::Loudness(Clip("surround.mkv"));
    for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(loudness[i], loudness[0], 1.0) << cases[i].name << " against DVD/MP2";
    EXPECT_NEAR(loudness[3], source, 0.5) << "DVD/AC3 keeps the 5.1 channels";
    EXPECT_NEAR(loudness[4], source, 0.5) << "MP4 keeps the 5.1 channels";
}

}  // namespace
