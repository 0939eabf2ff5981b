/*
 * Defines the process-wide report state and turns the encoder's numeric reports into actions.
 * AnswerEncoderReport classifies each report through ClassifyReport. It then stores probe values
 * in the run's ProbeValues, or passes positions and left-out tracks to its listener.
 * ProgressForReport turns a position into a per-mille bar value and a status line, formatting the
 * times with FormatHms.
 */
#include "EncoderReport.h"

#include <cstdio>

int ProbeFailed = 0;
int StopRequested = 0;
int NotifyCounter = 0;
// Starting at 999.0 means only a first report of exactly 999 seconds is skipped.
double LastProgressValue = 999.0;
uint32_t BatchStartTick = 0;
double DoneSeconds = 0.0;

ReportAction ClassifyReport(uint64_t code, int32_t value) {
    switch (code) {
    case NotifyDuration:
    case NotifyWidth:
    case NotifyHeight:
        if (value <= 0) return {ReportAction::FailProbe};
        // The event is minus the code, from -1 to -4, and AnswerEncoderReport turns it back into
        // the field index.
        return {ReportAction::Event, -static_cast<int32_t>(code), static_cast<double>(value)};
    case NotifyFrameRate:
        // Some sources report a negative rate; the largest value maps to a
        // rate the frame-rate selection treats as unknown.
        if (value < 0) value = INT32_MAX;
        if (value == 0) return {ReportAction::FailProbe};
        return {ReportAction::Event, -static_cast<int32_t>(code), static_cast<double>(value)};
    case NotifyProgress:
        return {ReportAction::Event, kProgressEvent, static_cast<double>(value)};
    case NotifyLeftOut:
        return {ReportAction::Event, kLeftOutEvent, static_cast<double>(value)};
    default:
        return {};
    }
}

int32_t AnswerEncoderReport(uint64_t code, int32_t value, PositionListener* listener, ProbeValues* probe) {
    const ReportAction action = ClassifyReport(code, value);
    switch (action.kind) {
    case ReportAction::FailProbe:
        if (probe) probe->failed = true;
        return 0;
    case ReportAction::Event:
        if (action.event >= -4 && action.event <= -1) {
            const int32_t field = -action.event;
            if (probe) {
                // The frame rate arrives in units of kFrameRateUnit, so 299700000 gives 29.97.
                probe->fields[field] = field == NotifyFrameRate ? action.value * kFrameRateUnit : action.value;
                probe->reported[field] = true;
            }
            return 0;
        }
        if (action.event == kLeftOutEvent) {
            if (listener) listener->OnLeftOut(UnpackLeftOut(static_cast<int32_t>(action.value)));
            return 0;
        }
        // Only progress reaches this line; a reply of 1 from the listener asks the encoder to
        // stop.
        return listener ? listener->OnPosition(action.value) : 0;
    case ReportAction::Ignore:
        break;
    }
    return 0;
}

const char* FormatHms(uint32_t seconds) {
    // There is one static buffer, so ProgressForReport copies each result into a string before the
    // next call overwrites it.
    static char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

namespace {

uint32_t WholeSeconds(double s) {
    // Negative values, zero and NaN give 0; values too large for 32 bits saturate.
    if (!(s > 0.0)) return 0;
    if (s >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(s);
}

}  // namespace

std::optional<ProgressView> ProgressForReport(double x, double& lastShown, double doneSeconds,
                                              double totalSeconds, uint32_t elapsedMs) {
    if (x == lastShown) return std::nullopt;
    lastShown = x;

    // Example: 300 s into a file, after 600 s of finished files and with 1800 s in all, gives 500.
    const double P = (x + doneSeconds) * 1000.0 / totalSeconds;
    // Also refuses NaN and infinity from an empty list, and negative
    // positions, which would make no sense on the bar.
    if (!(P >= 0.0 && P <= 1000.0)) return std::nullopt;

    // The estimate in seconds is E * 1000 / P / 1000; in doubles, where E * 1000
    // cannot overflow as it would in 32 bits after 72 minutes.
    const uint32_t estimated = P == 0.0 ? WholeSeconds(totalSeconds) : WholeSeconds(elapsedMs / P);
    ProgressView view;
    // The value is truncated, so 999.9 shows as "Finished 99.9%".
    view.perMille = static_cast<int32_t>(P);
    const std::string total = FormatHms(estimated);
    const std::string elapsed = FormatHms(elapsedMs / 1000);
    char text[160];
    std::snprintf(text, sizeof text, "Total time:%s;Elapsed time:%s;Finished %d.%01d%%", total.c_str(),
                  elapsed.c_str(), view.perMille / 10, view.perMille % 10);
    view.text = text;
    return view;
}
