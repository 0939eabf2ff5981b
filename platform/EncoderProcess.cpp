#include "EncoderProcess.h"

#include <shellapi.h>

#include "App.h"
#include "EncoderReport.h"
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

void ReportEncoderMissing(const std::string& encoder) {
    AppMessageBox("Cannot start the encoder %s.", encoder, MB_OK | MB_ICONERROR);
}

}  // namespace

bool RunEncoder(const std::string& programFolder, const std::string& argumentText) {
    const std::string encoder = JoinPath(programFolder, kEncoderFileName);
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    // Without NO_UI the shell shows its own box for a missing file; ours
    // names the encoder.
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    request.lpFile = encoder.c_str();
    request.lpParameters = argumentText.c_str();
    request.nShow = SW_HIDE;
    if (encoder.size() > kMaxPathChars || !ShellExecuteExA(&request) || !request.hProcess) {
        ReportEncoderMissing(encoder);
        ProbeFailed = 1;
        return false;
    }
    // Only a time-out goes on waiting: a failed wait must not spin.
    while (WaitForSingleObject(request.hProcess, 1) == WAIT_TIMEOUT) PumpOneMessage();
    CloseHandle(request.hProcess);
    return true;
}
