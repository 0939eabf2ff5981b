// VCD, SVCD and DVD outputs of the real bridge, handed to the host's disc
// authoring tools: each must take the stream as it is, without repairs.
#include <gtest/gtest.h>

#include <sstream>

#include "BridgeDriver.h"
#include "OutputName.h"
#include "HostTools.h"
#include "TestSupport.h"

namespace {

using testsupport::TempFolder;

struct DiscCase {
    const char* name;
    int32_t format;
    int32_t tvMode;
    int32_t letterbox;
    int32_t dvdAudioCodec;
    const char* allowedRemark;  // a warning the disc type tolerates, or ""
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.name; }

// Our VCD audio rates are those of the extended VCD, which vcdimager notes.
const char* const kVcdAudioRate = "should be 224 kbps for this vcd type";

// tvMode 0 is NTSC and 1 is PAL, as the dvdauthor command shows; only the VCD cases tolerate a
// remark, and only DvdPalMp2 sets dvdAudioCodec.
const DiscCase kDiscCases[] = {
    {"VcdNtsc", FormatVcd, 0, 0, 0, kVcdAudioRate},
    {"VcdNtscLetterBox", FormatVcd, 0, 1, 0, kVcdAudioRate},
    {"VcdPal", FormatVcd, 1, 0, 0, kVcdAudioRate},
    {"VcdPalLetterBox", FormatVcd, 1, 1, 0, kVcdAudioRate},
    {"SvcdNtsc", FormatSvcd, 0, 0, 0, ""},
    {"SvcdNtscLetterBox", FormatSvcd, 0, 1, 0, ""},
    {"SvcdPal", FormatSvcd, 1, 0, 0, ""},
    {"SvcdPalLetterBox", FormatSvcd, 1, 1, 0, ""},
    {"DvdNtsc", FormatDvd, 0, 0, 0, ""},
    {"DvdNtscLetterBox", FormatDvd, 0, 1, 0, ""},
    {"DvdPal", FormatDvd, 1, 0, 0, ""},
    {"DvdPalLetterBox", FormatDvd, 1, 1, 0, ""},
    {"DvdPalMp2", FormatDvd, 1, 1, 1, ""},
};

// The warnings and errors of a tool's output, less the one the case allows.
std::vector<std::string> Complaints(const std::string& output, const std::string& allowed) {
    std::vector<std::string> complaints;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Any line with "WARN" or "ERR" anywhere counts, so "ERROR" lines match too.
        const bool complaint = line.find("WARN") != std::string::npos || line.find("ERR") != std::string::npos;
        // An empty allowed text filters nothing; otherwise a line containing it is dropped, e.g. a
        // VCD warning naming the 224 kbps rate.
        if (complaint && (allowed.empty() || line.find(allowed) == std::string::npos)) complaints.push_back(line);
    }
    return complaints;
}

// Puts the complaints into one string so comparing it with "" prints every offending line on
// failure.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class DiscOutput : public ::testing::TestWithParam<DiscCase> {
protected:
    // Runs once for all cases: the receiver opens first, then one 2-second 640x360, 25 fps clip
    // with a 440 Hz tone is made for every case to share.
    static void SetUpTestSuite() {
        bridgedriver::OpenReceiver();
        s_folder = new TempFolder;
        hosttools::MakeClip(s_folder->File("wide.mp4"), "testsrc=size=640x360:rate=25:duration=2",
                            "sine=frequency=440:sample_rate=44100:duration=2",
                            {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    }
    // Undoes SetUpTestSuite in reverse order, deleting the folder before closing the receiver.
    static void TearDownTestSuite() {
        delete s_folder;
        bridgedriver::CloseReceiver();
    }

    static TempFolder* s_folder;
};

TempFolder* DiscOutput::s_folder = nullptr;

TEST_P(DiscOutput, IsAcceptedByItsAuthoringTool) {
    const DiscCase& c = GetParam();
    SettingsRecord s;
    s.outputFormat = c.format;
    s.tvMode = c.tvMode;
    s.letterbox = c.letterbox;
    s.dvdAudioCodec = c.dvdAudioCodec;
    // Case name plus format extension keeps each case's file distinct in the shared folder.
    const std::string output = s_folder->File(std::string(c.name) + "." + FormatExtension(c.format));
    // ASSERT ends the case here, since authoring a failed conversion proves nothing.
    ASSERT_EQ(bridgedriver::RunBridge(
                  bridgedriver::ConvertText(s, bridgedriver::Source(640, 360), s_folder->File("wide.mp4"), output))
                  .exitCode,
              0u);

    // Turns a folder path into the path the host tools use.
    const auto host = [](const std::string& path) { return hosttools::Tools().ToolPath(path); };
    std::vector<std::string> command;
    if (c.format == FormatDvd) {
        // dvdauthor takes its TV standard from VIDEO_FORMAT; env sets it for that one process.
        command = {"/usr/bin/env", std::string("VIDEO_FORMAT=") + (c.tvMode ? "PAL" : "NTSC"), "dvdauthor",
                   "-o", host(s_folder->File(std::string(c.name) + "-dvd")), "-t", host(output)};
    } else {
        const std::string image = s_folder->File(c.name);
        // VCD cases are imaged as vcd2 and SVCD cases as svcd, writing a cue and bin named after
        // the case.
        command = {"vcdimager", "-t", c.format == FormatVcd ? "vcd2" : "svcd", "-c", host(image + ".cue"),
                   "-b", host(image + ".bin"), host(output)};
    }
    int exitCode = -1;
    const std::string said = hosttools::HostProgram(command, exitCode);
    // Both checks are EXPECT so a nonzero exit and complaints are reported together, with the
    // tool's full output.
    EXPECT_EQ(exitCode, 0) << said;
    EXPECT_EQ(Joined(Complaints(said, c.allowedRemark)), "") << said;
}

// The bridge's own runner here: the host's ffmpeg under Wine.
INSTANTIATE_TEST_SUITE_P(HostFfmpeg, DiscOutput, ::testing::ValuesIn(kDiscCases),
                         [](const ::testing::TestParamInfo<DiscCase>& info) { return std::string(info.param.name); });

}  // namespace
