// The encoder protocol through the real message path: the fake encoder is
// started by RunEncoder and sends its reports to a window whose handler is
// OnEncoderNotify.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "App.h"
#include "ArgumentText.h"
#include "EncoderNotify.h"
#include "EncoderProcess.h"
#include "FakeEncoderKit.h"
#include "JobListStore.h"

using namespace testsupport;

namespace {

int PostedSeen = 0;

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENCODER_NOTIFY) return OnEncoderNotify(wParam, lParam);
    if (msg == WM_APP) {
        ++PostedSeen;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const char kWindowClass[] = "TarvelProtocolTest";

void RegisterTestClass() {
    static bool done = false;
    if (done) return;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    done = true;
}

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(encoder.Ready());
        RegisterTestClass();
        m_main = CreateWindowA(kWindowClass, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        m_progress = CreateWindowA(kWindowClass, "Progress", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 500, 120,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 470, 20, m_progress,
                      reinterpret_cast<HMENU>(kProgressStatusId), nullptr, nullptr);
        const HWND bar = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 40, 470, 20, m_progress,
                                       reinterpret_cast<HMENU>(kProgressBarId), nullptr, nullptr);
        SendMessageA(bar, PBM_SETRANGE32, 0, 1000);
        ASSERT_TRUE(m_main && m_progress && bar);
        ProgressWindow = m_progress;
        ResetEngineState();
    }

    void TearDown() override {
        ProgressWindow = nullptr;
        DestroyWindow(m_progress);
        DestroyWindow(m_main);
    }

    static void ResetEngineState() {
        JobList = JobListStore{};
        ProbeFailed = 0;
        StopRequested = 0;
        NotifyCounter = 0;
        LastProgressValue = 999.0;
        DoneSeconds = 0.0;
        BatchStartTick = GetTickCount();
    }

    std::string Arguments(int32_t mode) const {
        EncodeTargets targets;
        return ArgumentTextForRun(SettingsRecord{}, MediaInfo{}, "Z:\\videos\\clip.avi", encoder.File("clip.avi"),
                                  static_cast<EncoderMode>(mode), static_cast<int32_t>(reinterpret_cast<intptr_t>(m_main)),
                                  targets);
    }

    std::string StatusText() const {
        char text[256] = "";
        GetDlgItemTextA(m_progress, kProgressStatusId, text, sizeof text);
        return text;
    }

    int BarPosition() const {
        return static_cast<int>(SendDlgItemMessageA(m_progress, kProgressBarId, PBM_GETPOS, 0, 0));
    }

    // Three progress reports with a stop requested; the question is
    // answered with `button`. False when no question was seen.
    bool RunWithStopAnswered(int button) {
        JobList.TotalSeconds = 600.0;
        StopRequested = 1;
        encoder.SetScript("delay 20\nreport 6 1\nreport 6 2\nreport 6 3\n");
        MessageBoxAnswerer answer("Do you really want to stop?", button);
        EXPECT_TRUE(RunEncoder(encoder.Path(), Arguments(ModeConvert)));
        const bool answered = answer.Answered();
        m_stopCaption = answer.Caption();
        return answered;
    }

    FakeEncoderFolder encoder;
    std::string m_stopCaption;
    HWND m_main = nullptr;
    HWND m_progress = nullptr;
};

TEST_F(ProtocolTest, ProbeReportsBecomeMediaInformationOrAFailure) {
    const struct {
        const char* name;
        const char* script;
        int failed;
        MediaInfo stored;
        std::vector<std::string> replies;
    } cases[] = {
        {"valid", "report 1 3600\nreport 2 640\nreport 3 480\nreport 4 250000000\n", 0, {3600.0, 640, 480, 25.0},
         {"reply 1 3600 0", "reply 2 640 0", "reply 3 480 0", "reply 4 250000000 0"}},
        {"no width", "report 1 3600\nreport 2 0\nreport 3 480\nreport 4 250000000\n", 1, {3600.0, 0, 480, 25.0},
         {"reply 1 3600 0", "reply 2 0 0", "reply 3 480 0", "reply 4 250000000 0"}},
        {"no rate", "report 1 10\nreport 4 0\n", 1, {10.0, 0, 0, 0.0}, {"reply 1 10 0", "reply 4 0 0"}},
        {"negative duration", "report 1 -5\n", 1, {}, {"reply 1 -5 0"}},
        {"negative rate", "report 4 -1\n", 0, {0.0, 0, 0, 214.7483647}, {"reply 4 -1 0"}},
        {"codes 5 and 9", "report 5 77\nreport 9 88\n", 0, {}, {"reply 5 77 0", "reply 9 88 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngineState();
        DeleteFileA(encoder.File("fake-encoder.log").c_str());
        encoder.SetScript(c.script);
        PostedSeen = 0;
        PostMessageA(m_main, WM_APP, 0, 0);

        EXPECT_TRUE(RunEncoder(encoder.Path(), Arguments(ModeProbe)));

        EXPECT_EQ(encoder.Runs(), std::vector<std::string>{Arguments(ModeProbe)});
        EXPECT_EQ(encoder.Replies(), c.replies);
        EXPECT_EQ(ProbeFailed, c.failed);
        const MediaInfo& slot = JobList.Slot(0);
        EXPECT_DOUBLE_EQ(slot.duration, c.stored.duration);
        EXPECT_EQ(slot.width, c.stored.width);
        EXPECT_EQ(slot.height, c.stored.height);
        EXPECT_DOUBLE_EQ(slot.frameRate, c.stored.frameRate);
        EXPECT_EQ(JobList.RowCount, 0);
        EXPECT_EQ(PostedSeen, 1) << "the wait keeps the window's messages flowing";
    }
}

struct ShownTimes {
    unsigned totalSeconds = 0;
    unsigned elapsedSeconds = 0;
    std::string finished;
};

ShownTimes ParseStatus(const std::string& text) {
    unsigned th, tm, ts, eh, em, es;
    char finished[16] = "";
    ShownTimes shown;
    if (std::sscanf(text.c_str(), "Total time:%u:%u:%u;Elapsed time:%u:%u:%u;Finished %15s", &th, &tm, &ts, &eh, &em,
                    &es, finished) == 7) {
        shown.totalSeconds = th * 3600 + tm * 60 + ts;
        shown.elapsedSeconds = eh * 3600 + em * 60 + es;
        shown.finished = finished;
    }
    return shown;
}

TEST_F(ProtocolTest, ProgressReportsUpdateTheStatusLineAndTheBar) {
    JobList.TotalSeconds = 600.0;
    BatchStartTick = GetTickCount() - 60000;
    encoder.SetScript("report 6 60\n");

    EXPECT_TRUE(RunEncoder(encoder.Path(), Arguments(ModeConvert)));

    EXPECT_EQ(encoder.Replies(), std::vector<std::string>{"reply 6 60 0"});
    EXPECT_EQ(BarPosition(), 100);
    // The start of the encoder adds a little to the minute.
    const ShownTimes shown = ParseStatus(StatusText());
    EXPECT_EQ(shown.finished, "10.0%") << StatusText();
    EXPECT_GE(shown.elapsedSeconds, 60u);
    EXPECT_LE(shown.elapsedSeconds, 90u);
    EXPECT_GE(shown.totalSeconds, shown.elapsedSeconds * 10);
    EXPECT_LE(shown.totalSeconds, shown.elapsedSeconds * 10 + 10);
}

TEST_F(ProtocolTest, AReportAtZeroShowsTheListLengthAndOnePastTheEndIsIgnored) {
    JobList.TotalSeconds = 600.0;
    DoneSeconds = 0.0;
    encoder.SetScript("report 6 0\nreport 6 700\n");

    EXPECT_TRUE(RunEncoder(encoder.Path(), Arguments(ModeConvert)));

    EXPECT_EQ(encoder.Replies(), (std::vector<std::string>{"reply 6 0 0", "reply 6 700 0"}));
    const ShownTimes shown = ParseStatus(StatusText());
    EXPECT_EQ(shown.totalSeconds, 600u) << StatusText();
    EXPECT_EQ(shown.finished, "0.0%") << StatusText();
    EXPECT_EQ(BarPosition(), 0);
}

TEST_F(ProtocolTest, StopConfirmedWithYesAnswersOneAndTheEncoderStops) {
    ASSERT_TRUE(RunWithStopAnswered(IDYES));
    EXPECT_EQ(m_stopCaption, ApplicationName());
    EXPECT_EQ(ApplicationName(), "protocol_tests");
    EXPECT_EQ(encoder.Replies(), (std::vector<std::string>{"reply 6 1 1", "stopped"}));
    EXPECT_EQ(StopRequested, 1) << "the batch driver still has to see the stop";
    EXPECT_EQ(StatusText(), "");
    EXPECT_NE(GetFileAttributesA(encoder.File("clip.avi").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the fake writes the output a batch would delete";
}

TEST_F(ProtocolTest, StopDeclinedWithNoClearsTheRequestAndTheEncoderGoesOn) {
    ASSERT_TRUE(RunWithStopAnswered(IDNO));
    EXPECT_EQ(encoder.Replies(), (std::vector<std::string>{"reply 6 1 0", "reply 6 2 0", "reply 6 3 0"}));
    EXPECT_EQ(StopRequested, 0);
    EXPECT_EQ(ParseStatus(StatusText()).finished, "0.5%") << StatusText();
    EXPECT_EQ(BarPosition(), 5);
}

TEST_F(ProtocolTest, AMissingEncoderIsNamedAndTheRunFailsWithoutWaiting) {
    TempFolder empty;
    MessageBoxAnswerer answer("Cannot start the encoder " + empty.File("tarvelenc.exe") + ".", IDOK);

    EXPECT_FALSE(RunEncoder(empty.Path(), Arguments(ModeProbe)));

    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Caption(), ApplicationName());
    EXPECT_EQ(ProbeFailed, 1) << "a probe must refuse the file";
}

TEST_F(ProtocolTest, AnOverlongEncoderPathIsRefusedLikeAMissingOne) {
    const std::string folder = encoder.Path() + std::string(250, 'x') + "\\";
    MessageBoxAnswerer answer("Cannot start the encoder " + folder + "tarvelenc.exe.", IDOK);

    EXPECT_FALSE(RunEncoder(folder, Arguments(ModeProbe)));

    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(ProbeFailed, 1);
}

}  // namespace
