// The encoder's reports: what each one means, and the progress text that a
// position report turns into. Plain numbers only; the window side lives in
// EncoderNotify.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ConverterPorts.h"
#include "EncoderProtocol.h"

// Events of a report: -1 to -4 store probe values, 1 is progress, 2 what
// the output leaves out.
constexpr int32_t kProgressEvent = 1;
constexpr int32_t kLeftOutEvent = 2;

// Set when the Add's last probe refused its file, cleared when it took it.
extern int ProbeFailed;
// Set by the progress window's Cancel; the next progress report asks.
extern int StopRequested;
// Progress reports modulo 100.
extern int NotifyCounter;
// The last position shown; never reset, so a batch that starts where the
// previous one ended does not show its first report.
extern double LastProgressValue;
extern uint32_t BatchStartTick;  // ms
extern double DoneSeconds;       // durations of this batch's finished files

struct ReportAction {
    enum Kind { Ignore, FailProbe, Event } kind = Ignore;
    int32_t event = 0;
    double value = 0.0;
};

// What a report asks for.
ReportAction ClassifyReport(uint64_t code, int32_t value);

// The reply to one report: a probe's values (or its failure) go to `probe`,
// positions to the listener while a file converts; a run without either
// has the report answered 0.
int32_t AnswerEncoderReport(uint64_t code, int32_t value, PositionListener* listener, ProbeValues* probe);

// "%02d:%02d:%02d" in one shared buffer that the next call overwrites.
const char* FormatHms(uint32_t seconds);

struct ProgressView {
    int32_t perMille = 0;
    std::string text;
};

// The status line and bar position for a report of x seconds into the
// current file, or nothing when the report shows nothing (a repeat of
// lastShown, which it updates, or a position outside the batch).
std::optional<ProgressView> ProgressForReport(double x, double& lastShown, double doneSeconds,
                                              double totalSeconds, uint32_t elapsedMs);
