/*
 * Handles the encoder reports sent to the main window. ClassifyReport sorts each report: a failed
 * probe sets ProbeFailed, and an event goes to HandleEncoderEvent. Events -1 to -4 store a probe
 * field in JobList. Progress events keep the window's messages moving, ask before honouring a
 * stop, and update the progress dialog. A return of 1 tells the encoder to stop.
 */
#include "EncoderNotify.h"

#include <commctrl.h>

#include "App.h"
#include "EncoderProcess.h"
#include "JobListStore.h"

HWND ProgressWindow = nullptr;

LRESULT OnEncoderNotify(WPARAM wParam, LPARAM lParam) {
    // The value is 32 bits wide whatever the width of lParam.
    const ReportAction action = ClassifyReport(wParam, static_cast<int32_t>(lParam));
    switch (action.kind) {
    case ReportAction::FailProbe:
        ProbeFailed = 1;
        return 0;
    case ReportAction::Event:
        return HandleEncoderEvent(action.event, action.value);
    case ReportAction::Ignore:
        break;
    }
    return 0;
}

namespace {

bool UserConfirmsStop() {
    return AppMessageBox("Do you really want to stop?", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

int HandleEncoderEvent(int e, double x) {
    if (e >= -4 && e <= -1) {
        // Event -e names the field: -2 stores field 2. Only the frame-rate field is scaled by
        // kFrameRateUnit.
        JobList.WriteProbeField(-e, -e == NotifyFrameRate ? x * kFrameRateUnit : x);
        return 0;
    }
    if (e != kProgressEvent) return 0;

    // Reports can arrive faster than the window's own messages.
    if (++NotifyCounter >= 100) {
        PumpOneMessage();
        NotifyCounter = 0;
    }
    if (StopRequested) {
        // "Yes" returns 1 to stop the encoder; "No" clears the request so the next report does not
        // ask again.
        if (UserConfirmsStop()) return 1;
        StopRequested = 0;
    }
    PumpOneMessage();

    const auto view = ProgressForReport(x, LastProgressValue, DoneSeconds, JobList.TotalSeconds,
                                        GetTickCount() - BatchStartTick);
    // With no view, the dialog keeps its last text and position.
    if (!view) return 0;
    if (ProgressWindow) {
        SetDlgItemTextA(ProgressWindow, kProgressStatusId, view->text.c_str());
        SendDlgItemMessageA(ProgressWindow, kProgressBarId, PBM_SETPOS, view->perMille, 0);
    }
    PumpOneMessage();
    return 0;
}
