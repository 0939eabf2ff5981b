// Which FFmpeg the real bridge runs under Wine, and that the bundled
// ffmpeg.exe ends with the bridge however the bridge ends.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "ArgumentText.h"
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

// dist\tarvelenc.exe converting a 160x120 clip, with TARVELENC_RUNNER set to
// `runner` (unset when null); it reports to no window.
class Bridge {
public:
    Bridge(const std::string& input, const std::string& output, const char* runner, int32_t format = FormatAvi) {
        MediaInfo source;
        source.width = 160;
        source.height = 120;
        source.frameRate = 25;
        SettingsRecord settings;
        settings.outputFormat = format;
        EncodeTargets targets;
        const std::string exe = testsupport::DistFolder() + "tarvelenc.exe";
        std::string line =
            "\"" + exe + "\" " + ArgumentTextForRun(settings, source, input, output, ModeConvert, 0, targets);
        SetEnvironmentVariableA("TARVELENC_RUNNER", runner);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process))
            ADD_FAILURE() << "cannot start " << exe;
        SetEnvironmentVariableA("TARVELENC_RUNNER", nullptr);
    }
    ~Bridge() {
        if (!m_process.hProcess) return;
        TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }

    DWORD Id() const { return m_process.dwProcessId; }
    HANDLE Process() const { return m_process.hProcess; }

private:
    PROCESS_INFORMATION m_process{};
};

class RunnerChoice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new TempFolder;
        hosttools::MakeClip(s_folder->File("clip.avi"), "testsrc=size=160x120:rate=25:duration=3",
                            "sine=duration=3", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    }
    static void TearDownTestSuite() { delete s_folder; }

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
        Bridge bridge(s_folder->File("clip.avi"), output, c.runner);
        bool sawFfmpegExe = false;
        while (WaitForSingleObject(bridge.Process(), 5) == WAIT_TIMEOUT)
            sawFfmpegExe = sawFfmpegExe || !FfmpegChildren(bridge.Id()).empty();
        DWORD code = 99;
        GetExitCodeProcess(bridge.Process(), &code);
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(sawFfmpegExe, c.bundled);
        EXPECT_EQ(hosttools::ProbeOutput(output).video["codec_tag_string"], "DX50");
    }
}

TEST_F(RunnerChoice, BundledFfmpegDiesWithAKilledBridge) {
    const std::string input = s_folder->File("long.avi");
    // Long enough that the conversion to DVD cannot end within the wait below.
    hosttools::MakeClip(input, "testsrc=size=160x120:rate=25:duration=600", "", {"-c:v", "mpeg4", "-q:v", "20"});
    Bridge bridge(input, s_folder->File("killed.vob"), "bundled", FormatDvd);
    std::vector<DWORD> children;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !(children = FfmpegChildren(bridge.Id())).empty(); }, 60000));
    HANDLE ffmpeg = OpenProcess(SYNCHRONIZE, FALSE, children[0]);
    ASSERT_NE(ffmpeg, nullptr);
    EXPECT_EQ(WaitForSingleObject(ffmpeg, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still converting";

    TerminateProcess(bridge.Process(), 99);
    EXPECT_EQ(WaitForSingleObject(ffmpeg, 3000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(ffmpeg);
}

}  // namespace
