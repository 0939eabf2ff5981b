// The Windows runner, which Wine alone never picks: a fake ffmpeg.exe beside
// this test stands in for the real one.
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

#include "ProgressReader.h"
#include "ToolRunner.h"

namespace {

using tarvelenc::RunResult;
using tarvelenc::Tool;

TEST(WindowsToolRunner, ArgumentsReachTheToolUnchanged) {
    // A space, a quote, shell signs, a trailing backslash, an empty argument and a backslash
    // before a quote, each of which the runner must quote for the Windows command line; the fake
    // tool's echo prints each on its own line.
    const std::vector<std::string> odd = {"a b", "c\"d", "e&f;$g'(h)", "tail\\", "", "x\\\"y"};
    std::vector<std::string> arguments = {"echo"};
    arguments.insert(arguments.end(), odd.begin(), odd.end());
    std::string output;
    const RunResult run = tarvelenc::MakeWindowsToolRunner()->Capture(Tool::Ffmpeg, arguments, output, 20000);
    EXPECT_TRUE(run.Succeeded());
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // The tool's text-mode stdout ends lines with "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    EXPECT_EQ(lines, odd);
}

TEST(WindowsToolRunner, ProgressStreamsAndTheExitStatusComesBack) {
    tarvelenc::ProgressReader reader;
    std::vector<int32_t> positions;
    const RunResult run = tarvelenc::MakeWindowsToolRunner()->Convert(
        {"count", "3", "exit", "5"}, [&](const char* data, size_t size) {
            reader.Feed(data, size);
            int32_t s = 0;
            if (reader.TakeChange(s)) positions.push_back(s);
            return true;
        });
    EXPECT_EQ(run.outcome, RunResult::Finished);
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(reader.Ended());
}

TEST(WindowsToolRunner, StopEndsTheToolAtOnce) {
    tarvelenc::ProgressReader reader;
    int32_t last = -1;
    const RunResult run = tarvelenc::MakeWindowsToolRunner()->Convert({"count", "200"}, [&](const char* d, size_t n) {
        reader.Feed(d, n);
        reader.TakeChange(last);
        // Returning false asks the runner to stop; this happens once the second block has been
        // read.
        return last < 2;
    });
    EXPECT_EQ(run.outcome, RunResult::Stopped);
    EXPECT_FALSE(reader.Ended());
    // Two hundred blocks would take about fifty seconds; a last position under 20 shows the tool
    // was ended soon after the stop.
    EXPECT_LT(last, 20);
}

// A scanner or a copy holding the tool for a moment does not make it missing.
TEST(WindowsToolRunner, AToolHeldForAMomentStillStarts) {
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::string tool(self, length);
    tool = tool.substr(0, tool.find_last_of('\\') + 1) + "ffmpeg.exe";
    // Share mode 0 keeps every other opener out of the executable until the thread closes it 300
    // ms later, so the runner's first starts are refused.
    HANDLE held = CreateFileA(tool.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Let go once the runner has been refused at least once.
    HANDLE release = CreateThread(
        nullptr, 0, [](void* file) -> DWORD {
            Sleep(300);
            CloseHandle(static_cast<HANDLE>(file));
            return 0;
        },
        held, 0, nullptr);
    ASSERT_NE(release, nullptr);
    std::string output;
    const RunResult run = tarvelenc::MakeWindowsToolRunner()->Capture(Tool::Ffmpeg, {"echo", "up"}, output, 20000);
    // Waits for the thread so the handle is closed before the test ends.
    WaitForSingleObject(release, INFINITE);
    CloseHandle(release);
    EXPECT_TRUE(run.Succeeded());
    // Only the first two characters are compared, so the line end does not matter.
    EXPECT_EQ(output.substr(0, 2), "up");
}

TEST(WindowsToolRunner, AMissingToolNeverStarts) {
    std::string output;
    // The test expects no ffprobe.exe beside it, so the run is NotStarted rather than a failed
    // run.
    const RunResult run = tarvelenc::MakeWindowsToolRunner()->Capture(Tool::Ffprobe, {"-version"}, output, 20000);
    EXPECT_EQ(run.outcome, RunResult::NotStarted);
    EXPECT_FALSE(run.Succeeded());
}

}  // namespace
