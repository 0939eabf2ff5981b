// tarvel-convert.exe through its real program and bridge, as a script or a
// scheduled task runs it: with no display, its lines read from a pipe and
// its exit status checked.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConsoleDriver.h"
#include "HostTools.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

// True when `part` occurs anywhere in `text`; the checks below match pieces of the converter's
// output rather than whole lines.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets a fresh ConsoleConverter and an input folder inside it; SetUp stops the test at
// once when the converter is not ready or DISPLAY is set, so every run here has no display.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.Ready());
        char display[64] = "";
        // GetEnvironmentVariableA returns 0 when DISPLAY is absent; any other count means it is
        // set, and the message shows its value.
        ASSERT_EQ(GetEnvironmentVariableA("DISPLAY", display, sizeof display), 0u) << "runs with no display: " << display;
        in = program.File("in clips\\");
        // The folder name holds a space and ends in a backslash; the result is not checked, so an
        // existing folder does not stop the test.
        CreateDirectoryA(in.c_str(), nullptr);
    }
    void Clip(const std::string& name, int seconds) {
        // Makes a real clip `seconds` long from ffmpeg's test pattern and a 440 Hz tone, encoded
        // as H.264 and AAC, so each input is a decodable video.
        hosttools::MakeClip(in + name, "testsrc=size=320x240:rate=25:duration=" + std::to_string(seconds),
                            "sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds),
                            {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    }
    ConsoleConverter program;
    std::string in;
};

// A folder, and files one by one, in MP4 and in DVD: names in any language
// and with spaces, the window's names and the formats' streams.
TEST_F(ConsoleTest, AFolderAndSingleFilesToMp4AndDvd) {
    Clip("holiday 2024.mp4", 2);
    Clip("旅行.mp4", 1);
    // A file that is not a video sits in the folder: the folder case expects only the two clips
    // back, so it must be skipped.
    ASSERT_TRUE(WriteWholeFile(in + "notes.txt", "not a video"));
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        const char* format;
        std::vector<std::string> outputs;
        const char* container;
        const char* video;
    } cases[] = {
        {"the folder to MP4", {in}, "mp4", {"holiday 2024.mp4", "旅行.mp4"}, "mov,mp4,m4a,3gp,3g2,mj2", "h264"},
        {"one file to DVD", {in + "旅行.mp4"}, "dvd", {"旅行.vob"}, "mpeg", "mpeg2video"},
        {"two files to DVD in the same folder", {in + "holiday 2024.mp4", in + "旅行.mp4"}, "dvd",
         {"holiday 2024.vob", "旅行.vob", "旅行_mp4.vob"}, "mpeg", "mpeg2video"},
    };
    // The cases run in order and both DVD cases write to "out dvd": the third finds 旅行.vob from
    // the second, so its own 旅行 output is expected as 旅行_mp4.vob.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = program.File(std::string("out ") + c.format + "\\");
        std::vector<std::string> arguments = {"--format", c.format, "--tv", "pal", "--output", out};
        arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
        // The options come first and the inputs after them; --tv pal is passed whatever the
        // format.
        const ConsoleRun run = program.Run(arguments);
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(FileNamesIn(out), c.outputs) << run.output;
        // Each output is probed, so the container's format_name and the video codec must match the
        // format asked for, not just the file's extension.
        for (const std::string& name : c.outputs) {
            hosttools::ProbedFile probed = hosttools::ProbeOutput(out + name);
            EXPECT_EQ(probed.format["format_name"], c.container) << name;
            EXPECT_EQ(probed.video["codec_name"], c.video) << name;
        }
        // The input's line names its output folder, with the non-ASCII file name passed through
        // intact.
        EXPECT_TRUE(Has(run.output, "旅行.mp4 -> " + out)) << run.output;
        EXPECT_TRUE(Has(run.output, "Mission accomplished! Total Time:")) << run.output;
    }
    // A separate PAL DVD run checks the frame height, since PAL DVD video is 576 lines tall.
    const ConsoleRun dvd = program.Run({"--format", "dvd", "--tv", "pal", "--output", program.File("pal\\"),
                                        in + "旅行.mp4"});
    hosttools::ProbedFile pal = hosttools::ProbeOutput(program.File("pal\\旅行.vob"));
    EXPECT_EQ(pal.video["height"], "576") << dvd.output;
}

// Every way a run can end has its status, and its line names the cause.
TEST_F(ConsoleTest, EachEndHasItsExitStatus) {
    Clip("good.mp4", 1);
    ASSERT_TRUE(WriteWholeFile(in + "broken.avi", "RIFF but not a video"));
    ASSERT_TRUE(WriteWholeFile(program.File("a file"), "in the way of a folder"));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        DWORD status;
        std::vector<std::string> said;
        bool converts;
    } cases[] = {
        {"every file", {"--format", "avi", "--output", program.File("ok\\"), in + "good.mp4"}, 0,
         {"1/1 good.mp4 -> "}, true},
        {"a file that fails", {"--format", "avi", "--output", program.File("some\\"), in + "good.mp4", in + "broken.avi"},
         1, {"broken.avi"}, true},
        {"a file that is not there", {"--output", program.File("gone\\"), in + "good.mp4", in + "nowhere.avi"}, 1,
         {"nowhere.avi: no such file or folder"}, true},
        {"a wrong option", {"--formt", "avi", in + "good.mp4"}, 2, {"unknown option --formt", "--help"}, false},
        {"a wrong format", {"--format", "mkv", in + "good.mp4"}, 2, {"--format mkv is not one of avi,"}, false},
        {"an aspect the format has not", {"--format", "mp4", "--aspect", "4:3", in + "good.mp4"}, 2,
         {"--aspect: MP4 has no aspect ratio to choose"}, false},
        {"no settings file", {"--settings", program.File("none.ini"), in + "good.mp4"}, 2, {"no such settings file"},
         false},
        {"an output folder that cannot be made", {"--output", program.File("a file\\out\\"), in + "good.mp4"}, 3,
         {"Fail to create tmp folder"}, false},
        {"help", {"--help"}, 0, {"--format NAME", "Exit status: 0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table's statuses: 0 for success or help, 1 when a file fails or is missing, 2 for a
        // bad command line or settings file, 3 when the output folder cannot be made.
        const ConsoleRun run = program.Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& said : c.said) EXPECT_TRUE(Has(run.output, said)) << said << "\n" << run.output;
        // ": converting" must appear only when a conversion began; runs refused before starting
        // must not print it, while both partial-failure cases still convert good.mp4.
        EXPECT_EQ(Has(run.output, ": converting"), c.converts) << run.output;
    }
}

// The settings beside the program, or those named, are the window's.
TEST_F(ConsoleTest, TakesTheSavedSettings) {
    Clip("clip.mp4", 1);
    const std::string out = program.File("saved out\\");
    // The settings file beside the program, written with CRLF lines; its Temporary folder entry is
    // where the first run, given no --output, must write.
    ASSERT_TRUE(WriteWholeFile(program.File("option.ini"), "[Destinate]\r\nOutput format=10\r\nTemporary folder=" +
                                                                 out + "\r\nMP4 resolution=1\r\n"));
    // Only an input is given, so the format and the output folder come from option.ini.
    const ConsoleRun saved = program.Run({in + "clip.mp4"});
    EXPECT_EQ(saved.status, 0u) << saved.output;
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"clip.mp4"}) << saved.output;

    ASSERT_TRUE(WriteWholeFile(program.File("wmv.ini"), "[Destinate]\r\nOutput format=8\r\n"));
    // --settings picks another file with a different format; out already holds clip.mp4, so both
    // files are expected afterwards.
    const ConsoleRun named = program.Run({"--settings", program.File("wmv.ini"), "--output", out, in + "clip.mp4"});
    EXPECT_EQ(named.status, 0u) << named.output;
    EXPECT_EQ(FileNamesIn(out), (std::vector<std::string>{"clip.mp4", "clip.wmv"})) << named.output;
}

// Ctrl+C while the second file converts (as a terminal sends it to a
// program under Wine): it stops at once, its working file goes, the first
// file stays, and the status says it was stopped.
TEST_F(ConsoleTest, CtrlCStopsAndKeepsWhatWasFinished) {
    Clip("a first.mp4", 1);
    hosttools::MakeClip(in + "b long.mp4", "testsrc=size=1280x720:rate=25:duration=60",
                        "sine=frequency=440:sample_rate=48000:duration=60",
                        {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    // A folder name no other converter on this machine has, by which the
    // signal finds this one alone among tests run at once.
    const std::string own = "stopped-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
    // pkill -f matches whole command lines, so putting `own` in the output path lets the signal
    // reach this converter alone.
    const std::string out = program.File(own + "\\");
    // Set only for the length of this run and cleared right after it, so later runs start without
    // it.
    SetEnvironmentVariableA("TARVEL_FILES_AT_ONCE", "1");
    bool sent = false;
    const ConsoleRun run = program.Run({"--format", "mp4", "--output", out, in},
                                       [&](const std::string& soFar) {
                                           // Called with the output so far; `sent` limits it to
                                           // one signal, which goes only once the second file has
                                           // reported converting.
                                           if (sent || !Has(soFar, "2/2 b long.mp4: converting")) return;
                                           // The pause lets the signal land while the second file,
                                           // 60 seconds of 720p video, is still converting.
                                           Sleep(1500);
                                           int code = -1;
                                           hosttools::HostProgram(
                                               {"pkill", "-INT", "-f", hosttools::Literal("tarvel-convert.exe") + ".*" + own}, code);
                                           // pkill exits 0 only when it matched a process;
                                           // otherwise `sent` stays false and the callback tries
                                           // again on later output.
                                           sent = code == 0;
                                       });
    SetEnvironmentVariableA("TARVEL_FILES_AT_ONCE", nullptr);
    ASSERT_TRUE(sent) << run.output;
    // Status 4 marks a stopped run, apart from the 0 to 3 of the other test.
    EXPECT_EQ(run.status, 4u) << run.output;
    // Only the finished first file remains; the second file's working file must be gone.
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"a first.mp4"}) << "no working file left\n" << run.output;
    EXPECT_TRUE(Has(run.output, "2/2 b long.mp4: stopped")) << run.output;
    EXPECT_FALSE(Has(run.output, "b long.mp4 -> ")) << run.output;
}

}  // namespace
