// Runs the real dist/tarvelenc.exe with the converter's argument text and
// collects the reports it sends to a window of the test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OutputFormats.h"
#include "JobListStore.h"

namespace bridgedriver {

struct Report {
    WPARAM code;
    int32_t value;
};

struct BridgeRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<Report> reports;
};

// The window that takes the reports; open it before the first run.
void OpenReceiver();
void CloseReceiver();
int32_t WindowNumber();

// The bridge started with the text and `runner` as TARVELENC_RUNNER (the
// test's own when null), reporting to the receiver; ended when the object goes.
// `exe` is dist's tarvelenc.exe unless given.
class StartedBridge {
public:
    explicit StartedBridge(const std::string& argumentText, const char* runner = nullptr,
                           const std::string& exe = std::string());
    ~StartedBridge();
    StartedBridge(const StartedBridge&) = delete;
    StartedBridge& operator=(const StartedBridge&) = delete;

    bool Started() const { return m_process.hProcess != nullptr; }
    DWORD Id() const { return m_process.dwProcessId; }
    HANDLE Process() const { return m_process.hProcess; }
    // Takes the reports while waiting; false when the bridge still runs.
    bool WaitForEnd(DWORD timeoutMs);
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION m_process{};
};

// Runs the bridge to its end; the first position report at or beyond
// `stopAt` is answered with 1. At the first position report at or beyond
// `closeAt` the window closes, as when the converter is ended; the next run
// gets a new one.
BridgeRun RunBridge(const std::string& argumentText, int32_t stopAt = -1, int32_t closeAt = -1);

// The converter's text for one file, as the batch builds it.
std::string ConvertText(const SettingsRecord& s, const MediaInfo& source, const std::string& input,
                        const std::string& output);
std::string ProbeText(const std::string& input);

MediaInfo Source(int32_t width, int32_t height, double frameRate = 25);

// The four probe values in report order, or empty when the bridge did not send them.
std::vector<int32_t> ProbeValues(const BridgeRun& run);

}  // namespace bridgedriver
