#include "EncoderProcess.h"

#include <windows.h>
#include <shellapi.h>

#include "PathText.h"

void PumpOneMessage() {
    // Removed in one call: another encoder's report handled inside a peek
    // may take the message a second call would wait for.
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {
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

// Sleeps until a process ends or a message arrives, so that the encoders'
// reports are handled at once and nothing is polled; the index of the
// process that ended.
size_t WaitDispatching(const std::vector<HANDLE>& processes) {
    const DWORD count = static_cast<DWORD>(processes.size());
    bool quit = false;
    int quitCode = 0;
    size_t ended = 0;
    for (;;) {
        // After a quit only sent messages are taken, so that the re-posted
        // quit cannot wake the wait again and again.
        const DWORD wake = quit ? QS_SENDMESSAGE : QS_ALLINPUT;
        const DWORD r = MsgWaitForMultipleObjectsEx(count, processes.data(), INFINITE, wake, MWMO_INPUTAVAILABLE);
        if (r < WAIT_OBJECT_0 + count) {
            ended = r - WAIT_OBJECT_0;
            break;
        }
        if (r != WAIT_OBJECT_0 + count) {
            // A failed wait must not spin or hang.
            ended = WaitForMultipleObjects(count, processes.data(), FALSE, INFINITE) - WAIT_OBJECT_0;
            if (ended >= count) ended = 0;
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
    return ended;
}

}  // namespace

void EndEncoders(const std::vector<EncoderHandle>& encoders) {
    if (encoders.empty()) return;
    const std::vector<HANDLE> processes(encoders.begin(), encoders.end());
    for (HANDLE process : processes) TerminateProcess(process, ExitStopped);
    WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(), TRUE, 5000);
}

EncoderRun StartEncoder(const std::string& programFolder, const std::string& argumentText, bool letterbox,
                        EncoderHandle& handle) {
    EncoderRun run;
    handle = nullptr;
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
    // The encoder inherits the environment; every encoder of a batch has
    // the same setting.
    SetEnvironmentVariableA("TARVELENC_LETTERBOX", letterbox ? "1" : "0");
    if (encoder.size() > kMaxPathChars || !ShellExecuteExA(&request) || !request.hProcess) return run;
    handle = request.hProcess;
    run.started = true;
    return run;
}

size_t WaitForFirstEncoder(const std::vector<EncoderHandle>& encoders, uint32_t& status) {
    status = static_cast<uint32_t>(-1);
    if (encoders.empty()) return 0;
    const std::vector<HANDLE> processes(encoders.begin(), encoders.end());
    const size_t ended = WaitDispatching(processes);
    HANDLE process = processes[ended];
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code)) code = static_cast<DWORD>(-1);
    CloseHandle(process);
    status = code;
    return ended;
}

EncoderRun RunEncoder(const std::string& programFolder, const std::string& argumentText, bool letterbox) {
    EncoderHandle handle = nullptr;
    EncoderRun run = StartEncoder(programFolder, argumentText, letterbox, handle);
    if (run.started) WaitForFirstEncoder({handle}, run.exitStatus);
    return run;
}
