// The progress window as the batch sees it: opened over a disabled owner,
// showing what it is told, hearing Cancel, and closed again.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "App.h"
#include "EncoderReport.h"
#include "ProgressDlg.h"
#include "resource.h"

namespace {

// The application object: the suite sets its `m_instance` to this test executable's module handle
// before any dialog is created.
CApp g_app;

// A plain modeless dialog built from the about-box template; it serves as the progress window's
// owner so the tests can read whether that owner is disabled.
class Owner : public CDialog {
public:
    Owner() : CDialog(IDD_ABOUTBOX) {}
};

class ProgressWindowTest : public ::testing::Test {
protected:
    // Runs once before every test in the suite: it registers the common control classes, the
    // progress bar among them, so the progress dialog's bar can be created.
    static void SetUpTestSuite() {
        g_app.m_instance = GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }
    // The owner is created and shown first so the progress window has a parent to open over. The
    // progress window starts hidden. The global `StopRequested` is reset so a flag left by an
    // earlier test does not carry over.
    void SetUp() override {
        ASSERT_TRUE(owner.CreateModeless(nullptr));
        ShowWindow(owner.m_hWnd, SW_SHOW);
        ASSERT_TRUE(progress.CreateModeless(&owner));
        ShowWindow(progress.m_hWnd, SW_HIDE);
        StopRequested = 0;
    }
    // Dispatches every message already queued on this thread without waiting, so the effects of
    // what a handler posted have happened before the test checks them.
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // Reads the status line of the progress window; text longer than 255 characters comes back
    // truncated.
    std::string Status() const {
        char text[256] = "";
        GetDlgItemTextA(progress.m_hWnd, IDC_STATIC_STATUS, text, sizeof text);
        return text;
    }
    int Bar() const {
        return static_cast<int>(SendDlgItemMessageA(progress.m_hWnd, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0));
    }
    // `PBM_GETRANGE` with `FALSE` asks for the upper limit of the range rather than the lower one.
    int BarTop() const {
        return static_cast<int>(SendDlgItemMessageA(progress.m_hWnd, IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0));
    }

    Owner owner;
    CProgressDlg progress;
};

TEST_F(ProgressWindowTest, OpenShowClose) {
    // Called before `Open` on purpose: the checks below prove that `Open` replaces the stale text
    // and the position of 700 with its own text and 0.
    progress.Show("stale", 700);
    progress.Open("Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
    EXPECT_TRUE(IsWindowVisible(progress.m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(owner.m_hWnd)) << "the rest of the program waits";
    EXPECT_EQ(Status(), "Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
    EXPECT_EQ(Bar(), 0);
    EXPECT_EQ(BarTop(), 1000) << "the bar counts per mille";

    // Only the last file shown counts; the title becomes that text, then " - ", then the program
    // name.
    progress.ShowFile("2 of 5: holiday.mov");
    progress.ShowFile("3 of 5: clip two.avi");
    char title[128] = "";
    GetWindowTextA(progress.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "3 of 5: clip two.avi - Tarvel Video Converter");

    progress.Show("Total time:00:10:00;Elapsed time:00:01:00;Finished 10.0%", 100);
    EXPECT_EQ(Status(), "Total time:00:10:00;Elapsed time:00:01:00;Finished 10.0%");
    EXPECT_EQ(Bar(), 100);

    // `Close` hides the window rather than destroying it, and it gives the owner back its input.
    progress.Close();
    EXPECT_FALSE(IsWindowVisible(progress.m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
}

// Opened over the main window wherever it stands, and whole on its monitor
// when the main window is half off it.
TEST_F(ProgressWindowTest, OpensCentredOnItsOwner) {
    // Work-area coordinates of the primary monitor, which is what every case is placed in and
    // measured against.
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        const char* name;
        int x, y;
        bool centred;
    } cases[] = {
        {"upper left", work.left + 200, work.top + 150, true},
        {"lower right", work.left + 420, work.top + 330, true},
        {"half off the screen", work.right - 60, work.bottom - 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the owner without resizing it; the third case puts it near the bottom-right
        // corner, where a centred window would overhang the work area, so only containment is
        // checked there.
        SetWindowPos(owner.m_hWnd, nullptr, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        progress.Open("Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
        RECT o, p;
        GetWindowRect(owner.m_hWnd, &o);
        GetWindowRect(progress.m_hWnd, &p);
        if (c.centred) {
            // Allows 1 pixel because halving an odd width or height rounds differently for the two
            // rectangles.
            EXPECT_NEAR((p.left + p.right) / 2, (o.left + o.right) / 2, 1);
            EXPECT_NEAR((p.top + p.bottom) / 2, (o.top + o.bottom) / 2, 1);
        }
        EXPECT_GE(p.left, work.left);
        EXPECT_GE(p.top, work.top);
        EXPECT_LE(p.right, work.right);
        EXPECT_LE(p.bottom, work.bottom);
        progress.Close();
    }
}

// Three routes to stopping: the Cancel button's click, `IDCANCEL` as a `WM_COMMAND` (what a dialog
// gets for Escape), and `SC_CLOSE` from the close box.
TEST_F(ProgressWindowTest, CancelEscapeAndTheCloseBoxAskToStopAndTheWindowStays) {
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"Cancel", WM_COMMAND, MAKEWPARAM(IDC_BUTTON_CANCEL_PROCESSING, BN_CLICKED)},
        {"Escape", WM_COMMAND, IDCANCEL},
        {"close box", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress.Open("Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
        // Cleared first so the flag seen afterwards can only come from the message sent below.
        progress.ClearStopRequest();
        EXPECT_FALSE(progress.StopRequested());
        SendMessageA(progress.m_hWnd, c.message, c.wParam, 0);
        Pump();
        EXPECT_TRUE(progress.StopRequested());
        // Besides the dialog's own answer, the process-wide `StopRequested` must be set too.
        EXPECT_EQ(StopRequested, 1) << "the process-wide flag";
        EXPECT_EQ(Status(), "Cancel processing...");
        // The window still exists after any of the three; only `Close` puts it away.
        EXPECT_TRUE(IsWindow(progress.m_hWnd));
        progress.ClearStopRequest();
        EXPECT_EQ(StopRequested, 0);
        progress.Close();
    }
}

}  // namespace
