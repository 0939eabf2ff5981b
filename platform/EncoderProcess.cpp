#include "EncoderProcess.h"

#include <windows.h>
#include <shellapi.h>

#include "PathText.h"

void PumpOneMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
    if (GetMessageA(&msg, nullptr, 0, 0) == 0) {
        // A quit taken here would be lost to the loop that owns it.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

namespace {

// Dispatches everything pending; false when a quit was taken, which the
// caller posts again once the wait is over.
bool DispatchPending(int& quitCode) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitCode = static_cast<int>(msg.wParam);
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

// Sleeps until the process ends or a message arrives, so that the encoder's
// reports are handled at once and nothing is polled.
void WaitDispatching(HANDLE process) {
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        // After a quit only sent messages are taken, so that the re-posted
        // quit cannot wake the wait again and again.
        const DWORD wake = quit ? QS_SENDMESSAGE : QS_ALLINPUT;
        const DWORD r = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, wake, MWMO_INPUTAVAILABLE);
        if (r == WAIT_OBJECT_0) break;
        if (r != WAIT_OBJECT_0 + 1) {
            // A failed wait must not spin or hang.
            WaitForSingleObject(process, INFINITE);
            break;
        }
        if (quit) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (!DispatchPending(quitCode)) {
            quit = true;
        }
    }
    if (quit) PostQuitMessage(quitCode);
}

// The encoder RunEncoder waits for, if any.
HANDLE g_runningEncoder = nullptr;

}  // namespace

void EndRunningEncoder() {
    if (!g_runningEncoder) return;
    TerminateProcess(g_runningEncoder, ExitStopped);
    WaitForSingleObject(g_runningEncoder, 5000);
}

EncoderRun RunEncoder(const std::string& programFolder, const std::string& argumentText, bool letterbox) {
    EncoderRun run;
    run.encoder = JoinPath(programFolder, kEncoderFileName);
    const std::string& encoder = run.encoder;
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    // Without NO_UI the shell shows its own box for a missing file; ours
    // names the encoder.
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    request.lpFile = encoder.c_str();
    request.lpParameters = argumentText.c_str();
    request.nShow = SW_HIDE;
    // The encoder inherits the environment; one runs at a time.
    SetEnvironmentVariableA("TARVELENC_LETTERBOX", letterbox ? "1" : "0");
    if (encoder.size() > kMaxPathChars || !ShellExecuteExA(&request) || !request.hProcess) return run;
    g_runningEncoder = request.hProcess;
    WaitDispatching(request.hProcess);
    g_runningEncoder = nullptr;
    DWORD status = 0;
    if (!GetExitCodeProcess(request.hProcess, &status)) status = static_cast<DWORD>(-1);
    CloseHandle(request.hProcess);
    run.started = true;
    run.exitStatus = status;
    return run;
}
