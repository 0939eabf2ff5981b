/*
 * Adapts the converter's ports to a console. ConsoleUser, ConsoleProgress and ConsoleRows all
 * write through one shared ConsoleOutput, so a progress line drawn in place is wiped before any
 * ordinary line lands on it. No question is put to anyone: ConsoleStopRequested, set by the Ctrl+C
 * handler, stands in for the answer, and offers are only printed. ConsoleRows keeps its files in
 * three parallel vectors and prints a line whenever a row's state changes. ConsoleDesktop keeps
 * the computer awake between BatchStarted and BatchEnded.
 */
#include "ConsolePorts.h"

#include "CommandLine.h"
#include "ConversionBatch.h"
#include "JobListStore.h"
#include "WhenDone.h"
#include "WideText.h"

std::atomic<bool> ConsoleStopRequested{false};

namespace {

// GetConsoleMode fails for files and pipes, which is how redirected output is told apart.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

ConsoleOutput::ConsoleOutput()
    : m_out(GetStdHandle(STD_OUTPUT_HANDLE)),
      m_error(GetStdHandle(STD_ERROR_HANDLE)),
      m_outIsConsole(IsConsole(m_out)),
      m_errorIsConsole(IsConsole(m_error)) {}

void ConsoleOutput::Write(HANDLE handle, bool console, const std::string& text) {
    DWORD written = 0;
    if (console) {
        // The console shows every language through its wide calls.
        const std::wstring wide = Widen(text, CP_UTF8);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // Files and pipes get the UTF-8 bytes unchanged, whatever the console's code page.
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void ConsoleOutput::ClearProgress() {
    if (!m_progressShown) return;
    // Always written as console output, because m_progressShown only grows when standard output is
    // a console.
    Write(m_out, true, "\r" + std::string(m_progressShown, ' ') + "\r");
    m_progressShown = 0;
}

void ConsoleOutput::Line(const std::string& text) {
    ClearProgress();
    Write(m_out, m_outIsConsole, text + "\r\n");
}

void ConsoleOutput::ErrorLine(const std::string& text) {
    // The progress line is cleared only when the error stream shares the console; a redirected
    // error stream leaves it in place.
    if (m_errorIsConsole) ClearProgress();
    Write(m_error, m_errorIsConsole, text + "\r\n");
}

void ConsoleOutput::Progress(const std::string& text, int32_t perMille) {
    if (m_outIsConsole) {
        const size_t shown = m_progressShown;
        std::string line = "\r" + text;
        // Pads a shorter text so no tail of the old one shows. If the last width was 30 and the
        // text is 25 characters, 5 spaces are added and the kept width stays 30.
        if (text.size() < shown) line += std::string(shown - text.size(), ' ');
        Write(m_out, true, line);
        m_progressShown = std::max(shown, text.size());
        return;
    }
    // A log gets a line at each tenth of the list, not one at each report.
    const int32_t tenth = perMille / 100;
    // For example, perMille 456 gives tenth 4. m_lastTenth starts at -1, so the first report
    // always prints.
    if (tenth == m_lastTenth) return;
    m_lastTenth = tenth;
    Write(m_out, false, text + "\r\n");
}

void ConsoleUser::Tell(const std::string& text, Notice kind) {
    if (kind == Error) m_out.ErrorLine(text);
    else m_out.Line(text);
}

bool ConsoleUser::AskYesNo(const std::string& question) {
    // Only the stop question gets a yes, and only after a Ctrl+C; any other question gets a no.
    return question == kStopQuestion && ConsoleStopRequested;
}

bool ConsoleUser::Offer(const std::string& text, Notice kind) {
    Tell(text, kind);
    return false;
}

int32_t ConsoleProgress::WhenDone() { return WhenDoneClose; }

void ConsoleRows::Append(const std::string& path) {
    m_paths.push_back(path);
    // The three vectors grow together, so a row index is valid in each of them.
    m_statuses.emplace_back();
    m_started.push_back(0);
    JobList.TakeProbeSlot();
}

void ConsoleRows::SetStatus(int32_t row, const RowStatus& status) {
    const size_t i = static_cast<size_t>(row);
    if (i >= m_statuses.size()) return;
    const bool moved = m_statuses[i].state != status.state;
    m_statuses[i] = status;
    // A report within the same state only stores the status. Entering Converting resets the row's
    // start, so that change shows 0 seconds and a later change shows the time spent converting.
    if (!moved) return;
    if (status.state == RowStatus::Converting) m_started[i] = m_clock.NowMs();
    const uint32_t seconds = (m_clock.NowMs() - m_started[i]) / 1000;
    const std::string line =
        FileLine(static_cast<int>(i) + 1, static_cast<int>(m_paths.size()), m_paths[i], status, seconds);
    // FileLine gives an empty line for a change that needs no line printed.
    if (line.empty()) return;
    m_out.Line(line);
}

// The computer cannot sleep until BatchEnded clears the request by passing ES_CONTINUOUS alone.
void ConsoleDesktop::BatchStarted() { SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED); }

void ConsoleDesktop::BatchEnded() { SetThreadExecutionState(ES_CONTINUOUS); }
