// The encoder protocol through the real message path: the fake encoder is
// started by RunEncoder and sends its reports to a window that answers them
// as the main window does, with AnswerEncoderReport.
#include <windows.h>

#include <gtest/gtest.h>

#include "ArgumentText.h"
#include "EncoderProcess.h"
#include "EncoderReport.h"
#include "FakeEncoderKit.h"
#include "JobListStore.h"

using namespace testsupport;

namespace {

// Counts WM_APP messages reaching the test window; a probe case posts one before RunEncoder and
// expects exactly one afterwards, which holds only if RunEncoder's wait dispatches the window's
// queue.
int PostedSeen = 0;

// Hears positions as a running batch would; asks to stop at `stopAt`.
struct ListenerStub : PositionListener {
    std::vector<double> heard;
    double stopAt = -1;
    // Records every position in order and answers 1 only on an exact match with stopAt, so the
    // default -1, which no script reports, never asks to stop.
    int32_t OnPosition(double seconds) override {
        heard.push_back(seconds);
        return seconds == stopAt ? 1 : 0;
    }
};

// TestWindowProc hands this to AnswerEncoderReport on every report; null means nobody is
// listening, and SetUp and TearDown clear it so no test starts with another's listener.
PositionListener* Listener = nullptr;
// AnswerEncoderReport writes probe results here through the pointer TestWindowProc passes;
// ResetEngineState clears it between cases.
ProbeValues Values;

// Stands in for the main window: encoder reports go to AnswerEncoderReport with lParam narrowed to
// 32 bits, and its return is what the encoder gets back, as the last field of each expected reply
// shows.
LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENCODER_NOTIFY)
        return AnswerEncoderReport(wParam, static_cast<int32_t>(lParam), Listener, &Values);
    if (msg == WM_APP) {
        ++PostedSeen;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const char kWindowClass[] = "TarvelProtocolTest";

void RegisterTestClass() {
    // RegisterClassA fails for a class name the process has already registered, so the flag makes
    // every test after the first reuse the class.
    static bool done = false;
    if (done) return;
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
        ASSERT_TRUE(m_main);
        Listener = nullptr;
        ResetEngineState();
    }

    void TearDown() override {
        Listener = nullptr;
        DestroyWindow(m_main);
    }

    static void ResetEngineState() {
        JobList = JobListStore{};
        Values = ProbeValues{};
    }

    // Builds the command line from default settings and media, a fixed source, output in the fake
    // encoder's folder, the given mode and the test window's handle narrowed to 32 bits.
    std::string Arguments(int32_t mode) const {
        EncodeTargets targets;
        return ArgumentTextForRun(SettingsRecord{}, MediaInfo{}, "Z:\\videos\\clip.avi", encoder.File("clip.avi"),
                                  static_cast<EncoderMode>(mode), static_cast<int32_t>(reinterpret_cast<intptr_t>(m_main)),
                                  targets);
    }

    FakeEncoderFolder encoder;
    HWND m_main = nullptr;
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
    // Every report is answered with its code, its value and 0; "no width", "no rate" and a
    // negative duration mark the probe failed while a negative rate does not, and the rate arrives
    // scaled by ten million, so 250000000 is stored as 25.0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngineState();
        // The fake encoder's log is where Runs and Replies read from, so deleting it leaves only
        // this case's lines.
        DeleteFileA(encoder.File("fake-encoder.log").c_str());
        encoder.SetScript(c.script);
        PostedSeen = 0;
        PostMessageA(m_main, WM_APP, 0, 0);

        EXPECT_TRUE(RunEncoder(encoder.Path(), Arguments(ModeProbe)).started);

        EXPECT_EQ(encoder.Runs(), std::vector<std::string>{Arguments(ModeProbe)});
        EXPECT_EQ(encoder.Replies(), c.replies);
        EXPECT_EQ(Values.failed, c.failed != 0);
        EXPECT_DOUBLE_EQ(Values.fields[NotifyDuration], c.stored.duration);
        EXPECT_DOUBLE_EQ(Values.fields[NotifyWidth], c.stored.width);
        EXPECT_DOUBLE_EQ(Values.fields[NotifyHeight], c.stored.height);
        EXPECT_DOUBLE_EQ(Values.fields[NotifyFrameRate], c.stored.frameRate);
        EXPECT_EQ(JobList.RowCount, 0);
        EXPECT_EQ(PostedSeen, 1) << "the wait keeps the window's messages flowing";
    }
}

TEST_F(ProtocolTest, PositionsReachTheListenerAndItsReplyReachesTheEncoder) {
    const struct {
        const char* name;
        bool listening;
        double stopAt;
        std::vector<double> heard;
        std::vector<std::string> replies;
        uint32_t exitStatus;
    } cases[] = {
        {"carried on", true, -1, {1, 2, 3}, {"reply 6 1 0", "reply 6 2 0", "reply 6 3 0"}, ExitDone},
        {"stopped at 2", true, 2, {1, 2}, {"reply 6 1 0", "reply 6 2 1", "stopped"}, ExitStopped},
        // A probe has nobody to hear positions: they are answered 0.
        {"nobody listening", false, -1, {}, {"reply 6 1 0", "reply 6 2 0", "reply 6 3 0"}, ExitDone},
    };
    // The script reports positions 1, 2 and 3; when the listener answers 1 at 2, that 1 goes back
    // in the reply, the encoder logs stopped, reports nothing more and exits with ExitStopped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(encoder.File("fake-encoder.log").c_str());
        encoder.SetScript("report 6 1\nreport 6 2\nreport 6 3\n");
        // Declared in every case so heard can be compared; with nobody listening it stays empty.
        ListenerStub listener;
        listener.stopAt = c.stopAt;
        Listener = c.listening ? &listener : nullptr;

        const EncoderRun run = RunEncoder(encoder.Path(), Arguments(ModeConvert));

        EXPECT_TRUE(run.started);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_EQ(listener.heard, c.heard);
        EXPECT_EQ(encoder.Replies(), c.replies);
    }
}

// A box here would block the run and the test with it.
TEST_F(ProtocolTest, AnEncoderThatCannotStartIsNamedWithoutABox) {
    // An empty folder holds no encoder to start; the second case appends 250 characters to push
    // the folder past the path limit.
    TempFolder empty;
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"missing", empty.Path()},
        {"path over the limit", encoder.Path() + std::string(250, 'x') + "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EncoderRun run = RunEncoder(c.folder, Arguments(ModeProbe));
        EXPECT_FALSE(run.started);
        // Even a run that never started names the encoder it tried, the folder with tarvelenc.exe
        // appended, so each folder ends in a backslash.
        EXPECT_EQ(run.encoder, c.folder + "tarvelenc.exe");
        EXPECT_FALSE(Values.failed) << "the caller decides what a missing encoder means";
    }
}

}  // namespace
