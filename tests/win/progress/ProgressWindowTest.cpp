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

CApp g_app;

class Owner : public CDialog {
public:
    Owner() : CDialog(IDD_ABOUTBOX) {}
};

class ProgressWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_app.m_instance = GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }
    void SetUp() override {
        ASSERT_TRUE(owner.CreateModeless(nullptr));
        ShowWindow(owner.m_hWnd, SW_SHOW);
        ASSERT_TRUE(progress.CreateModeless(&owner));
        ShowWindow(progress.m_hWnd, SW_HIDE);
        StopRequested = 0;
    }
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    std::string Status() const {
        char text[256] = "";
        GetDlgItemTextA(progress.m_hWnd, IDC_STATIC_STATUS, text, sizeof text);
        return text;
    }
    int Bar() const {
        return static_cast<int>(SendDlgItemMessageA(progress.m_hWnd, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0));
    }
    int BarTop() const {
        return static_cast<int>(SendDlgItemMessageA(progress.m_hWnd, IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0));
    }

    Owner owner;
    CProgressDlg progress;
};

TEST_F(ProgressWindowTest, OpenShowClose) {
    progress.Show("stale", 700);
    progress.Open("Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
    EXPECT_TRUE(IsWindowVisible(progress.m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(owner.m_hWnd)) << "the rest of the program waits";
    EXPECT_EQ(Status(), "Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
    EXPECT_EQ(Bar(), 0);
    EXPECT_EQ(BarTop(), 1000) << "the bar counts per mille";

    progress.ShowFile("2 of 5: holiday.mov");
    progress.ShowFile("3 of 5: clip two.avi");
    char title[128] = "";
    GetWindowTextA(progress.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "3 of 5: clip two.avi - Tarvel Video Converter");

    progress.Show("Total time:00:10:00;Elapsed time:00:01:00;Finished 10.0%", 100);
    EXPECT_EQ(Status(), "Total time:00:10:00;Elapsed time:00:01:00;Finished 10.0%");
    EXPECT_EQ(Bar(), 100);

    progress.Close();
    EXPECT_FALSE(IsWindowVisible(progress.m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
}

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
        progress.ClearStopRequest();
        EXPECT_FALSE(progress.StopRequested());
        SendMessageA(progress.m_hWnd, c.message, c.wParam, 0);
        Pump();
        EXPECT_TRUE(progress.StopRequested());
        EXPECT_EQ(StopRequested, 1) << "the process-wide flag";
        EXPECT_EQ(Status(), "Cancel processing...");
        EXPECT_TRUE(IsWindow(progress.m_hWnd));
        progress.ClearStopRequest();
        EXPECT_EQ(StopRequested, 0);
        progress.Close();
    }
}

}  // namespace
