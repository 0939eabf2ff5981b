// What the batch and the add need of the world, for a console: lines
// printed instead of windows, Ctrl+C instead of Cancel.
#pragma once

#include <windows.h>

#include <algorithm>

#include <atomic>
#include <string>
#include <vector>

#include "ConverterPorts.h"

// The console's output: UTF-8 text whatever the console's code page, and
// a progress line that is rewritten in place on a console and printed as
// plain lines when the output goes to a file or a pipe.
class ConsoleOutput {
public:
    ConsoleOutput();
    void Line(const std::string& text);
    void ErrorLine(const std::string& text);
    void Progress(const std::string& text, int32_t perMille);

private:
    void Write(HANDLE handle, bool console, const std::string& text);
    void ClearProgress();

    HANDLE m_out, m_error;
    bool m_outIsConsole, m_errorIsConsole;
    size_t m_progressShown = 0;  // the width of the progress line on the console
    int32_t m_lastTenth = -1;    // the last tenth of the list printed as a plain line
};

// Set by Ctrl+C or Ctrl+Break; what follows is the program's own.
extern std::atomic<bool> ConsoleStopRequested;

class ConsoleUser : public UserPort {
public:
    explicit ConsoleUser(ConsoleOutput& out) : m_out(out) {}
    void Tell(const std::string& text, Notice kind = Plain) override;
    // Ctrl+C was the answer already: yes to stopping, no to anything else.
    bool AskYesNo(const std::string& question) override;
    bool Offer(const std::string& text, Notice kind) override;

private:
    ConsoleOutput& m_out;
};

class ConsoleProgress : public ProgressPort {
public:
    explicit ConsoleProgress(ConsoleOutput& out) : m_out(out) {}
    void Open(const std::string& text) override { m_out.Progress(text, 0); }
    void Show(const std::string& text, int32_t perMille) override { m_out.Progress(text, perMille); }
    void ShowFile(const std::string&) override {}
    bool StopRequested() override { return ConsoleStopRequested; }
    // A Ctrl+C stays asked for: nobody is asked back.
    void ClearStopRequest() override {}
    void KeepResponsive() override {}
    void Close() override {}
    // The program ends with the batch: the last message is the summary.
    int32_t WhenDone() override;

private:
    ConsoleOutput& m_out;
};

// The list of the command line's files, and a line for each file's start and end.
class ConsoleRows : public JobRowsPort {
public:
    ConsoleRows(ConsoleOutput& out, ClockPort& clock) : m_out(out), m_clock(clock) {}
    std::vector<std::string> Paths() override { return m_paths; }
    void Append(const std::string& path) override;
    RowStatus Status(int32_t row) override { return m_statuses.at(static_cast<size_t>(row)); }
    void SetStatus(int32_t row, const RowStatus& status) override;

private:
    ConsoleOutput& m_out;
    ClockPort& m_clock;
    std::vector<std::string> m_paths;
    std::vector<RowStatus> m_statuses;
    std::vector<uint32_t> m_started;  // each row's start on the clock
};

// The computer stays awake while the batch runs; there is no taskbar button.
class ConsoleDesktop : public DesktopPort {
public:
    void BatchStarted() override;
    void ShowProgress(int32_t, TaskState) override {}
    void BatchEnded() override;
    void ShowInFolder(const std::string&) override {}
};
