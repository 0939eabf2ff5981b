// The main window's handling of the encoder's reports.
#pragma once

#include <windows.h>

#include "EncoderReport.h"

// The progress dialog's window: status line 1032, progress bar 1033.
extern HWND ProgressWindow;

constexpr int kProgressStatusId = 1032;
constexpr int kProgressBarId = 1033;

// The reply to one WM_ENCODER_NOTIFY: 1 asks the encoder to stop.
LRESULT OnEncoderNotify(WPARAM wParam, LPARAM lParam);

int HandleEncoderEvent(int e, double x);
