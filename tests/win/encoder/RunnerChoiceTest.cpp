// Which FFmpeg the real bridge runs under Wine, and that FFmpeg, the
// host's or the bundled one, ends with the bridge however the bridge ends.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "BridgeDriver.h"
#include "HostTools.h"
#include "JobListStore.h"
#include "TestSupport.h"

namespace {

using testsupport::TempFolder;

// The ffmpeg.exe processes that `parent` started, as the system lists them now.
std::vector<DWORD> FfmpegChildren(DWORD parent) {
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return children;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && lstrcmpiA(entry.szExeFile, "ffmpeg.exe") == 0)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

// The converter's text for dist\tarvelenc.exe converting a 160x120 clip.
std::string Text(const std::string& input, const std::string& output, int32_t format = FormatAvi) {
    SettingsRecord settings;
    settings.outputFormat = format;
    return bridgedriver::ConvertText(settings, bridgedriver::Source(160, 120), input, output);
}

// What the bridge with this Windows process id keeps in the temporary folder.
std::vector<std::string> BridgeTemporaries(DWORD bridge) {
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string pattern = std::string(temp) + "tarvelenc-" + std::to_string(bridge) + "-*";
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

// The ways a bridge is ended from outside: by Windows, and by the host
// killing its Wine process (found by the output name, unique to the case).
const char* const kEndings[] = {"TerminateProcess", "kill -9"};

void EndBridge(const std::string& how, const bridgedriver::StartedBridge& bridge, const std::string& outputName) {
    if (how == "TerminateProcess") {
        TerminateProcess(bridge.Process(), 99);
        return;
    }
    int code = -1;
    hosttools::HostProgram({"/usr/bin/pkill", "-KILL", "-f", "tarvelenc\\.exe .*" + outputName}, code);
    EXPECT_EQ(code, 0) << "no bridge process to kill";
}

class RunnerChoice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bridgedriver::OpenReceiver();
        s_folder = new TempFolder;
        hosttools::MakeClip(s_folder->File("clip.avi"), "testsrc=size=160x120:rate=25:duration=3",
                            "sine=duration=3", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"});
        // Two hours, quick to make at a frame a second, and long to convert to
        // DVD's thirty frames a second: the conversion cannot end by itself
        // while a test waits for it to be ended.
        hosttools::MakeClip(s_folder->File("long.avi"), "testsrc=size=160x120:rate=1:duration=7200", "",
                            {"-c:v", "mpeg4", "-q:v", "20"});
    }
    static void TearDownTestSuite() {
        delete s_folder;
        bridgedriver::CloseReceiver();
    }

    // An output name that no other test or run shares.
    static std::string OutputName(const std::string& how, const char* runner) {
        std::string name = std::string("killed-") + runner + "-" + std::to_string(GetCurrentProcessId()) + "-";
        for (char c : how) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + ".vob";
    }

    static TempFolder* s_folder;
};

TempFolder* RunnerChoice::s_folder = nullptr;

TEST_F(RunnerChoice, TheVariableDecidesAndTheHostsToolsAreTheDefault) {
    const struct {
        const char* runner;
        bool bundled;
    } cases[] = {
        {"bundled", true},
        {"host", false},
        {nullptr, false},  // this machine has /usr/bin/ffmpeg and ffprobe
        {"fastest", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runner ? c.runner : "(unset)");
        const std::string output = s_folder->File(std::string(c.runner ? c.runner : "unset") + ".avi");
        // Empty stands for unset, whatever this test's own environment holds.
        bridgedriver::StartedBridge bridge(Text(s_folder->File("clip.avi"), output), c.runner ? c.runner : "");
        bool sawFfmpegExe = false;
        for (const DWORD start = GetTickCount(); !bridge.WaitForEnd(5) && GetTickCount() - start < 120000;)
            sawFfmpegExe = sawFfmpegExe || !FfmpegChildren(bridge.Id()).empty();
        EXPECT_EQ(bridge.ExitCode(), 0u);
        EXPECT_EQ(sawFfmpegExe, c.bundled);
        EXPECT_EQ(hosttools::ProbeOutput(output).video["codec_tag_string"], "DX50");
    }
}

TEST_F(RunnerChoice, BundledFfmpegDiesWithAKilledBridge) {
    for (const char* how : kEndings) {
        SCOPED_TRACE(how);
        const std::string output = OutputName(how, "bundled");
        bridgedriver::StartedBridge bridge(Text(s_folder->File("long.avi"), s_folder->File(output), FormatDvd),
                                           "bundled");
        std::vector<DWORD> children;
        for (const DWORD start = GetTickCount();
             (children = FfmpegChildren(bridge.Id())).empty() && GetTickCount() - start < 60000;)
            bridge.WaitForEnd(30);
        ASSERT_FALSE(children.empty());
        HANDLE ffmpeg = OpenProcess(SYNCHRONIZE, FALSE, children[0]);
        ASSERT_NE(ffmpeg, nullptr);
        EXPECT_EQ(WaitForSingleObject(ffmpeg, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still converting";

        EndBridge(how, bridge, output);
        // Wine's server ends the job's processes in its own time: slower on a busy machine.
        EXPECT_EQ(WaitForSingleObject(ffmpeg, testsupport::kHang), static_cast<DWORD>(WAIT_OBJECT_0));
        CloseHandle(ffmpeg);
    }
}

TEST_F(RunnerChoice, HostFfmpegAndItsFilesGoWithAKilledBridge) {
    for (const char* how : kEndings) {
        SCOPED_TRACE(how);
        const std::string output = OutputName(how, "host");
        const std::string ffmpeg = "^/usr/bin/ffmpeg .*" + output;
        bridgedriver::StartedBridge bridge(Text(s_folder->File("long.avi"), s_folder->File(output), FormatDvd),
                                           "host");
        bool converting = false;
        for (const DWORD start = GetTickCount(); !converting && GetTickCount() - start < 60000;) {
            bridge.WaitForEnd(100);
            converting = hosttools::HostProcessRuns(ffmpeg);
        }
        ASSERT_TRUE(converting);
        ASSERT_FALSE(bridge.WaitForEnd(0)) << "the bridge ended by itself";
        EXPECT_FALSE(BridgeTemporaries(bridge.Id()).empty()) << "the bridge's folder is not where it is looked for";

        EndBridge(how, bridge, output);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !hosttools::HostProcessRuns(ffmpeg); }));
        std::vector<std::string> left;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return (left = BridgeTemporaries(bridge.Id())).empty(); }))
            << left.front();
    }
}

// A pattern for pgrep -f that finds the host processes given the host path
// ending in `name` (sh and the tool it runs), but neither the bridge, which
// names it with a backslash, nor the sh that runs pgrep or pkill with it.
std::string HostPathPattern(const std::string& name) { return "/" + hosttools::Literal(name); }

// Ends with pkill what `pattern` finds of a bridge's run, as someone other
// than the bridge would: the bridge ends with its own status for it, leaving
// no process or file of the run `run` finds. (The wait for its end is
// shorter than a probe's own time-out, which would end a probe anyway.)
void ExpectEndedFromOutside(bridgedriver::StartedBridge& bridge, const char* signal, const std::string& pattern,
                            const std::string& run) {
    int code = -1;
    hosttools::HostProgram({"/usr/bin/pkill", signal, "-f", pattern}, code);
    EXPECT_EQ(code, 0) << "nothing to end";
    EXPECT_TRUE(bridge.WaitForEnd(testsupport::kHang)) << "the bridge waits for a run that is gone";
    EXPECT_EQ(bridge.ExitCode(), static_cast<DWORD>(ExitEndedFromOutside));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !hosttools::HostProcessRuns(run); }))
        << "a process of the run is left";
    EXPECT_TRUE(BridgeTemporaries(bridge.Id()).empty());
}

// The host's FFmpeg, or the sh script that runs it, ended by someone other
// than the bridge; the source stays as it was.
TEST_F(RunnerChoice, HostFfmpegEndedFromOutsideEndsTheBridge) {
    const std::string source = s_folder->File("long.avi"), before = testsupport::ReadWholeFile(source);
    const struct {
        const char* name;
        const char* signal;
        bool withScript;
    } cases[] = {
        {"script and ffmpeg killed", "-KILL", true},
        {"ffmpeg killed", "-KILL", false},
        {"ffmpeg terminated", "-TERM", false},  // FFmpeg catches it, closes its file and says 255
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = OutputName(c.name, "outside");
        const std::string run = HostPathPattern(output), ffmpeg = "^/usr/bin/ffmpeg .*" + run;
        bridgedriver::StartedBridge bridge(Text(source, s_folder->File(output), FormatDvd), "host");
        ASSERT_TRUE(
            testsupport::WaitUntil([&] { return bridge.WaitForEnd(100) || hosttools::HostProcessRuns(ffmpeg); }));
        ASSERT_FALSE(bridge.WaitForEnd(0)) << "the bridge ended by itself";
        ExpectEndedFromOutside(bridge, c.signal, c.withScript ? run : ffmpeg, run);
    }
    EXPECT_TRUE(testsupport::ReadWholeFile(source) == before) << "the source changed";
}

// A probe whose ffprobe makes no progress (stopped by a host loop the
// moment it starts) ends as soon as its script is killed, not at the
// probe's time-out.
TEST_F(RunnerChoice, AProbeWhoseScriptIsKilledEndsAtOnce) {
    const std::string name = "waiting-" + std::to_string(GetCurrentProcessId()) + ".avi";
    const std::string input = s_folder->File(name), run = HostPathPattern(name);
    const std::string ffprobe = "^/usr/bin/ffprobe .*" + run;
    const std::string stopped = s_folder->File(name + ".stopped");
    ASSERT_TRUE(CopyFileA(s_folder->File("clip.avi").c_str(), input.c_str(), FALSE));
    const std::string before = testsupport::ReadWholeFile(input);
    int code = -1;
    hosttools::HostProgram({"/bin/sh", "-c",
                            "(i=0; while [ $i -lt 5000 ]; do pkill -STOP -f \"$1\" && : >\"$2\" && exit; "
                            "i=$((i+1)); done) >/dev/null 2>&1 &",
                            "sh", ffprobe, hosttools::Tools().ToolPath(stopped)},
                           code);
    ASSERT_EQ(code, 0);
    bridgedriver::StartedBridge bridge(bridgedriver::ProbeText(input), "host");
    const auto isStopped = [&] { return GetFileAttributesA(stopped.c_str()) != INVALID_FILE_ATTRIBUTES; };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return bridge.WaitForEnd(100) || isStopped(); }));
    ASSERT_TRUE(isStopped()) << "ffprobe was not stopped";
    ASSERT_FALSE(bridge.WaitForEnd(0)) << "the probe ended by itself";
    ExpectEndedFromOutside(bridge, "-KILL", run, run);
    EXPECT_TRUE(testsupport::ReadWholeFile(input) == before) << "the source changed";
}

// A bridge without its engine says so by its own status, and makes nothing.
TEST_F(RunnerChoice, AMissingEngineIsToldByItsOwnStatus) {
    TempFolder alone;
    const std::string bridge = alone.File("tarvelenc.exe");
    ASSERT_TRUE(CopyFileA((testsupport::DistFolder() + "tarvelenc.exe").c_str(), bridge.c_str(), FALSE));
    const std::string output = s_folder->File("never.avi");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"probe", bridgedriver::ProbeText(s_folder->File("clip.avi"))},
        {"convert", Text(s_folder->File("clip.avi"), output)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bridgedriver::StartedBridge run(c.text, "bundled", bridge);
        ASSERT_TRUE(run.WaitForEnd(60000));
        EXPECT_EQ(run.ExitCode(), static_cast<DWORD>(ExitEngineMissing));
    }
    const bridgedriver::BridgeRun probe = bridgedriver::RunBridge(bridgedriver::ProbeText(s_folder->File("clip.avi")));
    EXPECT_EQ(probe.exitCode, 0u) << "the program's own bridge still has its engine";
    EXPECT_EQ(GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A runner folder left behind by a killed run (Wine cannot delete the FIFO
// in it) must never be met by a later bridge that gets the same process id:
// with such a folder under every id Wine hands out, probes still read.
TEST_F(RunnerChoice, FoldersLeftByOtherRunsNeverBlockAProbe) {
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string host = hosttools::Tools().ToolPath(temp);
    ASSERT_FALSE(host.empty());
    // Each with its FIFO, which Wine cannot remove, as a killed run leaves it.
    const std::string make =
        "cd \"$1\" || exit 1; id=4; while [ $id -le 8192 ]; do for r in 1 2; do "
        "d=tarvelenc-$id-$r; mkdir -p $d && { [ -p $d/alive ] || mkfifo $d/alive; } || exit 1; done; "
        "id=$((id + 4)); done";
    int code = -1;
    const std::string said = hosttools::HostProgram({"/bin/sh", "-c", make, "sh", host}, code);
    ASSERT_EQ(code, 0) << said;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bridgedriver::BridgeRun run = bridgedriver::RunBridge(bridgedriver::ProbeText(s_folder->File("clip.avi")));
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(bridgedriver::ProbeValues(run).size(), 4u);
    }
    hosttools::HostProgram({"/bin/sh", "-c", "cd \"$1\" && rm -rf tarvelenc-*-1 tarvelenc-*-2", "sh", host}, code);
    EXPECT_EQ(code, 0);
}

}  // namespace
