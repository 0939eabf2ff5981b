/*
 * Starts the bridge executable as a child process and collects the notify messages it sends to a
 * hidden message-only window. RunBridge resets the shared receiver state, runs a StartedBridge,
 * pumps messages in WaitForEnd until the process exits, then copies the reports. The window handle
 * goes into the argument text as a number, so it is reopened whenever a run has closed it.
 */
#include "BridgeDriver.h"

#include <gtest/gtest.h>

#include "ArgumentText.h"
#include "EncoderReport.h"
#include "TestSupport.h"

namespace bridgedriver {

namespace {

// stopAt and closeAt of -1 turn those actions off; stopSent limits the stop reply to one report.
struct Receiver {
    HWND window = nullptr;
    std::vector<Report> reports;
    int32_t stopAt = -1;
    bool stopSent = false;
    int32_t closeAt = -1;
};
Receiver g_receiver;

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ENCODER_NOTIFY) return DefWindowProcA(hwnd, message, wParam, lParam);
    const int32_t value = static_cast<int32_t>(lParam);
    g_receiver.reports.push_back({wParam, value});
    // The return value is the reply to the sent message. With stopAt 1, progress reports 0, 1, 2
    // get replies 0, 1, 0.
    if (wParam == NotifyProgress && g_receiver.stopAt >= 0 && value >= g_receiver.stopAt && !g_receiver.stopSent) {
        g_receiver.stopSent = true;
        return 1;
    }
    // DefWindowProcA handles WM_CLOSE by destroying the window, so later reports find no window
    // until it is reopened.
    if (wParam == NotifyProgress && g_receiver.closeAt >= 0 && value >= g_receiver.closeAt)
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

void OpenReceiver() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarvelBridgeReceiver";
    // A second registration of the same class fails, but CreateWindowA still finds the class
    // registered first.
    RegisterClassA(&wc);
    g_receiver.window =
        CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

void CloseReceiver() { DestroyWindow(g_receiver.window); }

int32_t WindowNumber() {
    // A test before may have closed it; the text must name a live window.
    if (!IsWindow(g_receiver.window)) OpenReceiver();
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(g_receiver.window));
}

StartedBridge::StartedBridge(const std::string& argumentText, const char* runner, const std::string& bridge) {
    if (!IsWindow(g_receiver.window)) OpenReceiver();
    const std::string exe = bridge.empty() ? testsupport::DistFolder() + "tarvelenc.exe" : bridge;
    std::string line = "\"" + exe + "\" " + argumentText;
    char saved[32] = "";
    // had is 0 when the variable is unset, or at least sizeof saved when it does not fit; either
    // way it is removed afterwards rather than restored.
    const DWORD had = GetEnvironmentVariableA("TARVELENC_RUNNER", saved, sizeof saved);
    if (runner) SetEnvironmentVariableA("TARVELENC_RUNNER", runner);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // The child takes this process's environment at creation, so the variable is set only around
    // this call. A failed start leaves m_process zeroed, making Started() false.
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process)) {
        ADD_FAILURE() << "cannot start " << exe;
        m_process = PROCESS_INFORMATION{};
    }
    if (runner) SetEnvironmentVariableA("TARVELENC_RUNNER", had > 0 && had < sizeof saved ? saved : nullptr);
}

StartedBridge::~StartedBridge() {
    if (!Started()) return;
    // A bridge still running when the object goes is ended with exit code 99.
    TerminateProcess(m_process.hProcess, 99);
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool StartedBridge::WaitForEnd(DWORD timeoutMs) {
    if (!Started()) return true;
    const DWORD start = GetTickCount();
    // Sent messages are delivered while the thread retrieves messages.
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
        const DWORD waited = GetTickCount() - start;
        if (waited > timeoutMs) return false;
        const DWORD r =
            MsgWaitForMultipleObjects(1, &m_process.hProcess, FALSE, timeoutMs - waited, QS_ALLINPUT);
        // The process handle signalled gives true, a timeout or failure false; only message input
        // loops, dispatching the bridge's sent reports.
        if (r != WAIT_OBJECT_0 + 1) return r == WAIT_OBJECT_0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}

DWORD StartedBridge::ExitCode() const {
    // Stays 0xFFFFFFFF when the bridge never started.
    DWORD code = 0xFFFFFFFF;
    if (Started()) GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

BridgeRun RunBridge(const std::string& argumentText, int32_t stopAt, int32_t closeAt) {
    g_receiver.reports.clear();
    g_receiver.stopAt = stopAt;
    g_receiver.closeAt = closeAt;
    g_receiver.stopSent = false;
    BridgeRun run;
    {
        // The inner scope closes the process handles before the reports are copied.
        StartedBridge bridge(argumentText);
        if (!bridge.WaitForEnd(120000)) ADD_FAILURE() << "the bridge did not end";
        run.exitCode = bridge.ExitCode();
    }
    run.reports = g_receiver.reports;
    // The next text names a live window.
    if (!IsWindow(g_receiver.window)) OpenReceiver();
    return run;
}

std::string ConvertText(const SettingsRecord& s, const MediaInfo& source, const std::string& input,
                        const std::string& output) {
    // As the converter tells every bridge it starts.
    SetEnvironmentVariableA("TARVELENC_LETTERBOX", s.letterbox ? "1" : "0");
    EncodeTargets t;
    return ArgumentTextForRun(s, source, input, output, ModeConvert, WindowNumber(), t);
}

std::string ProbeText(const std::string& input) {
    SettingsRecord s;
    EncodeTargets t;
    return ArgumentTextForRun(s, MediaInfo(), input, input + ".avi", ModeProbe, WindowNumber(), t);
}

MediaInfo Source(int32_t width, int32_t height, double frameRate) {
    MediaInfo m;
    m.duration = 3;
    m.width = width;
    m.height = height;
    m.frameRate = frameRate;
    return m;
}

std::vector<int32_t> ProbeValues(const BridgeRun& run) {
    // Exactly four reports, coded 1 to 4 in order, or nothing is returned.
    if (run.reports.size() != 4) return {};
    std::vector<int32_t> values;
    for (size_t i = 0; i < 4; ++i) {
        if (run.reports[i].code != i + 1) return {};
        values.push_back(run.reports[i].value);
    }
    return values;
}

}  // namespace bridgedriver
