// The real bridge, end to end: dist/tarvelenc.exe run with the argument
// text that the converter builds, on clips made here with ffmpeg, and its
// output read back with ffprobe.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "EncoderCommand.h"
#include "EncoderReport.h"
#include "MediaStore.h"
#include "TestSupport.h"
#include "HostTools.h"
#include "ToolRunner.h"

namespace {

using testsupport::TempFolder;
using tarvelenc::Tool;
using hosttools::HostTool;
using hosttools::MakeClip;
using hosttools::ProbeOutput;
using hosttools::ProbedFile;

struct Report {
    WPARAM code;
    int32_t value;
};

// The window that the bridge reports to; it answers 1 to the first
// position report at or beyond m_stopAt.
struct Receiver {
    HWND window = nullptr;
    std::vector<Report> reports;
    int32_t stopAt = -1;
    bool stopSent = false;
};
Receiver g_receiver;

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ENCODER_NOTIFY) return DefWindowProcA(hwnd, message, wParam, lParam);
    const int32_t value = static_cast<int32_t>(lParam);
    g_receiver.reports.push_back({wParam, value});
    if (wParam == NotifyProgress && g_receiver.stopAt >= 0 && value >= g_receiver.stopAt && !g_receiver.stopSent) {
        g_receiver.stopSent = true;
        return 1;
    }
    return 0;
}

struct BridgeRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<Report> reports;
};

BridgeRun RunBridge(const std::string& argumentText, int32_t stopAt = -1) {
    g_receiver.reports.clear();
    g_receiver.stopAt = stopAt;
    g_receiver.stopSent = false;
    const std::string exe = testsupport::DistFolder() + "tarvelenc.exe";
    std::string line = "\"" + exe + "\" " + argumentText;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    BridgeRun run;
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start " << exe;
        return run;
    }
    // Sent messages are delivered while the thread retrieves messages.
    while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 120000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    run.reports = g_receiver.reports;
    return run;
}

int32_t WindowNumber() { return static_cast<int32_t>(reinterpret_cast<intptr_t>(g_receiver.window)); }

// A path inside a filter graph: its colons escaped for both levels of parsing.
std::string GraphPath(const std::string& hostPath) {
    std::string escaped;
    for (char c : hostPath) {
        if (c == ':') escaped += "\\\\";
        escaped += c;
    }
    return escaped;
}

// The last value of a lavfi frame tag over a whole file.
double LastFrameTag(const std::string& path, const std::string& filter, const std::string& tag,
                    const std::string& stream) {
    const std::string text =
        HostTool(Tool::Ffprobe, {"-v", "error", "-f", "lavfi", "-i", stream + "=" + GraphPath(hosttools::Tools().ToolPath(path)) + "," + filter,
                                 "-show_entries", "frame_tags=" + tag, "-of", "csv=p=0"});
    std::istringstream lines(text);
    double last = NAN;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line != "\r") last = std::atof(line.c_str());
    return last;
}

double RmsLevel(const std::string& path) {
    return LastFrameTag(path, "astats=metadata=1:reset=0", "lavfi.astats.Overall.RMS_level", "amovie");
}

class EncoderBridge : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TarvelBridgeReceiver";
        RegisterClassA(&wc);
        g_receiver.window = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          wc.hInstance, nullptr);
        s_folder = new TempFolder;
        MakeClip(Clip("clip.avi"), "testsrc=size=640x480:rate=25:duration=3",
                 "sine=frequency=1000:sample_rate=48000:duration=3", {"-c:v", "mpeg4", "-q:v", "4", "-c:a", "pcm_s16le"});
        MakeClip(Clip("clip.mp4"), "testsrc=size=640x360:rate=25:duration=3",
                 "sine=frequency=1000:sample_rate=44100:duration=3", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    }
    static void TearDownTestSuite() {
        delete s_folder;
        DestroyWindow(g_receiver.window);
    }

    static std::string Clip(const std::string& name) { return s_folder->File(name); }

    // The converter's text for one file, as the batch builds it.
    static std::string ConvertText(const SettingsRecord& s, const MediaInfo& source, const std::string& input,
                                   const std::string& output) {
        EncodeTargets t;
        const LetterboxExcess e = ComputeLetterboxPadding(s, source, t);
        PrepareEncodeTargets(s, source, t);
        return EncoderArgumentText(s, t, input, output, e.horizontal, e.vertical, ModeConvert, WindowNumber());
    }

    static std::string ProbeText(const std::string& input) {
        SettingsRecord s;
        EncodeTargets t;
        PrepareEncodeTargets(s, MediaInfo(), t);
        return EncoderArgumentText(s, t, input, input + ".avi", 0, 0, ModeProbe, WindowNumber());
    }

    static MediaInfo Source(int32_t width, int32_t height) {
        MediaInfo m;
        m.duration = 3;
        m.width = width;
        m.height = height;
        m.frameRate = 25;
        return m;
    }

    static TempFolder* s_folder;
};

TempFolder* EncoderBridge::s_folder = nullptr;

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
        {"mpeg1", FormatMpeg1, 0, 0, "clip.avi", "mpeg", "mpeg1video", "", "640x480", "25/1", "mp2", "44100", "2"},
        {"mpeg2", FormatMpeg2, 0, 0, "clip.mp4", "mpeg", "mpeg2video", "", "640x360", "25/1", "mp2", "44100", "2"},
        {"divx", FormatDivx, 0, 0, "clip.avi", "avi", "mpeg4", "DX50", "640x480", "25/1", "mp3", "48000", "2"},
        {"xvid", FormatXvid, 0, 0, "clip.avi", "avi", "mpeg4", "xvid", "640x480", "25/1", "mp3", "48000", "2"},
        {"xvid-ac3", FormatXvid, 1, 0, "clip.mp4", "avi", "mpeg4", "xvid", "640x360", "25/1", "ac3", "44100", "6"},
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

// The picture inside the bars, as cropdetect finds it in the output.
TEST_F(EncoderBridge, LetterBoxKeepsThePictureAspect) {
    const struct {
        const char* name;
        int32_t format;
        const char* source;
        int32_t sourceHeight;
        int32_t pictureWidth, pictureHeight;  // within 8 pixels
    } cases[] = {
        {"bars.vob", FormatDvd, "clip.mp4", 360, 720, 405},  // 16:9 into 720x576: bars above and below
        {"pillars.mpeg", FormatVcd, "clip.avi", 480, 320, 240},  // 4:3 into 352x240: bars left and right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s;
        s.outputFormat = c.format;
        s.tvMode = c.format == FormatDvd ? 1 : 0;
        const std::string output = Clip(c.name);
        ASSERT_EQ(RunBridge(ConvertText(s, Source(640, c.sourceHeight), Clip(c.source), output)).exitCode, 0u);
        const double w = LastFrameTag(output, "cropdetect=limit=0.1:round=2:reset=1", "lavfi.cropdetect.w", "movie");
        const double h = LastFrameTag(output, "cropdetect=limit=0.1:round=2:reset=1", "lavfi.cropdetect.h", "movie");
        EXPECT_NEAR(w, c.pictureWidth, 8);
        EXPECT_NEAR(h, c.pictureHeight, 8);
    }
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
    const std::string output = Clip("stopped.vob");
    const BridgeRun run = RunBridge(ConvertText(s, Source(160, 120), input, output), 1);
    EXPECT_EQ(run.exitCode, 4u);
    const std::vector<int32_t> positions = Positions(run);
    ASSERT_FALSE(positions.empty());
    EXPECT_GE(positions.back(), 1) << "no report after the one answered with 1";
    EXPECT_LT(positions.back(), 30);

    // FFmpeg is gone too: the output does not grow any more.
    const std::string before = testsupport::ReadWholeFile(output);
    Sleep(700);
    EXPECT_EQ(testsupport::ReadWholeFile(output).size(), before.size());
    EXPECT_LT(before.size(), 60u * 100000u);
}

TEST_F(EncoderBridge, ProbeReportsTheClipOrRefusesIt) {
    testsupport::WriteWholeFile(Clip("letter.avi"), "This is a letter, not a video.\r\n");
    const std::string mp4 = testsupport::ReadWholeFile(Clip("clip.mp4"));
    testsupport::WriteWholeFile(Clip("truncated.mp4"), mp4.substr(0, 3000));
    const std::string avi = testsupport::ReadWholeFile(Clip("clip.avi"));
    testsupport::WriteWholeFile(Clip("truncated.avi"), avi.substr(0, 8000));
    MakeClip(Clip("short.avi"), "testsrc=size=320x240:rate=30000/1001:duration=0.4", "", {"-c:v", "mpeg4"});
    MakeClip(Clip("sound.mp3"), "sine=duration=2", "", {});

    const struct {
        const char* name;
        std::vector<int32_t> values;  // codes 1 to 4
        DWORD exitCode;
    } cases[] = {
        {"clip.avi", {3, 640, 480, 250000000}, 0},
        {"clip.mp4", {3, 640, 360, 250000000}, 0},
        {"short.avi", {1, 320, 240, 299700300}, 0},
        {"letter.avi", {0, 0, 0, 0}, 1},
        {"truncated.mp4", {0, 0, 0, 0}, 1},
        {"truncated.avi", {0, 0, 0, 0}, 1},
        {"sound.mp3", {0, 0, 0, 0}, 1},
        {"missing.avi", {0, 0, 0, 0}, 1},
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

TEST_F(EncoderBridge, BadRequestsLoseNothing) {
    const std::string input = Clip("keep.avi");
    ASSERT_TRUE(CopyFileA(Clip("clip.avi").c_str(), input.c_str(), FALSE));
    const std::string original = testsupport::ReadWholeFile(input);
    const std::string window = std::to_string(WindowNumber());

    // The output would be the input itself.
    const BridgeRun same = RunBridge(ConvertText(SettingsRecord(), Source(640, 480), input, input));
    EXPECT_EQ(same.exitCode, 3u);
    EXPECT_TRUE(same.reports.empty());

    // An option that means nothing: no run, no output.
    const std::string output = Clip("never.avi");
    EXPECT_EQ(RunBridge("\"" + input + "\" -o \"" + output + "\" -vf rotate=90 0 " + window).exitCode, 2u);
    EXPECT_EQ(GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES);

    // A probe text that cannot be read still gets its refusal.
    const BridgeRun garbled = RunBridge("\"" + input + "\" 1 " + window);
    EXPECT_EQ(garbled.exitCode, 2u);
    ASSERT_FALSE(garbled.reports.empty());
    EXPECT_EQ(garbled.reports[0].code, static_cast<WPARAM>(NotifyDuration));
    EXPECT_EQ(garbled.reports[0].value, 0);

    EXPECT_EQ(testsupport::ReadWholeFile(input), original);
}

}  // namespace
