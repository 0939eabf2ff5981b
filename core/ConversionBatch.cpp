#include "ConversionBatch.h"

#include <algorithm>

#include "EncoderReport.h"
#include "OutputName.h"
#include "PathText.h"

namespace {

// C:\v\clip.mov as if it were C:\v\clip_partial.mov, for naming a part kept.
std::string PartialName(const std::string& input) {
    const std::string name = FileNamePart(input);
    const bool dotted = name.find('.') != std::string::npos;
    return FolderOf(input) + WithoutExtension(name) + "_partial" + (dotted ? "." + ExtensionOf(name) : "");
}

RowStatus InState(RowStatus::State state, const std::string& reason = std::string(), int percent = 0) {
    RowStatus status;
    status.state = state;
    status.reason = reason;
    status.percent = percent;
    return status;
}

}  // namespace

const char* const kBatchStartText = "Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%";

ConversionBatch::ConversionBatch(const BatchPorts& ports, const EngineState& state) : m_ports(ports), m_state(state) {}

BatchOutcome ConversionBatch::Run(const std::string& outputFolder, int32_t format, const std::string& choices) {
    BatchOutcome outcome;
    if (m_state.jobs.RowCount == 0) {
        m_ports.user.Tell("No file in the list");
        return outcome;
    }
    std::vector<int32_t> rows = RowsToConvert(choices);
    if (rows.empty()) {
        if (!m_ports.user.AskYesNo("Every file in the list is converted already. Convert them all again?")) {
            outcome.end = BatchOutcome::AllDone;
            return outcome;
        }
        for (int32_t i = 0; i < m_state.jobs.RowCount; ++i) rows.push_back(i);
    }
    if (!m_ports.files.CreateFolderPath(outputFolder)) {
        m_ports.user.Tell("Fail to create tmp folder %s", outputFolder);
        outcome.end = BatchOutcome::FolderNotMade;
        return outcome;
    }

    // What killed converters left half-written here goes; what a running
    // one writes stays.
    for (const std::string& name : m_ports.files.FileNamesIn(outputFolder)) {
        const std::string path = JoinPath(outputFolder, name);
        if (m_ports.files.LeftByEndedRun(path)) m_ports.files.Delete(path);
    }

    m_state.batchStartTick = m_ports.clock.NowMs();
    m_ports.progress.ClearStopRequest();
    m_ports.progress.Open(kBatchStartText);
    m_state.doneSeconds = 0;
    m_batchSeconds = 0;
    for (int32_t i : rows) {
        m_batchSeconds += m_state.jobs.Slot(i).duration;
        m_ports.rows.SetStatus(i, RowStatus());
    }
    m_inputs = m_ports.rows.Paths();
    m_outputs = PathSet();
    m_perMille = 0;
    m_taskState = DesktopPort::Running;
    // However the batch ends, the desktop hears of it once, before the last word.
    struct Signals {
        DesktopPort& desktop;
        bool running = true;
        void End() {
            if (running) desktop.BatchEnded();
            running = false;
        }
        ~Signals() { End(); }
    } signals{m_ports.desktop};
    m_ports.desktop.BatchStarted();
    const auto fail = [&](int32_t row, const std::string& reason) {
        m_ports.rows.SetStatus(row, InState(RowStatus::Failed, reason));
    };

    std::vector<FailedFile> failed;
    std::string firstOutput;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int32_t i = rows[k];
        m_state.currentFileIndex = i;
        m_rowPercent = 0;
        const std::string input = i < static_cast<int32_t>(m_inputs.size()) ? m_inputs[i] : std::string();
        m_ports.progress.ShowFile(std::to_string(k + 1) + " of " + std::to_string(rows.size()) + ": " +
                                  FileNamePart(input));
        m_ports.rows.SetStatus(i, InState(RowStatus::Converting));
        RowRun run = ConvertRow(input, outputFolder, format);
        if (run.encoderMissing) {
            // Every further file would fail the same way.
            fail(i, "the encoder could not be started");
            signals.End();
            m_ports.user.Tell("Cannot start the encoder %s.", run.encoder, UserPort::Error);
            m_ports.progress.Close();
            outcome.end = BatchOutcome::EncoderMissing;
            return outcome;
        }
        if (run.batchEnder != 0) {
            // Every further file would fail alike: said once, naming the cause.
            if (!run.written.empty()) m_ports.files.Delete(run.written);
            signals.End();
            if (run.batchEnder == ExitEngineMissing) {
                fail(i, "the conversion engine is missing");
                m_ports.user.Tell(EngineMissingText(run.encoder), UserPort::Error);
                outcome.end = BatchOutcome::EngineMissing;
            } else {
                fail(i, "the output folder cannot be written to");
                m_ports.user.Tell("The output folder %s cannot be written to: it was removed, is read-only or is "
                                  "full. The conversion stopped.", outputFolder, UserPort::Error);
                outcome.end = BatchOutcome::FolderUnwritable;
            }
            m_ports.progress.Close();
            return outcome;
        }
        m_state.doneSeconds += m_state.jobs.Slot(i).duration;
        if (run.result.kind == FileResult::Partial) {
            run.result.readSeconds = static_cast<uint32_t>(m_lastPosition);
            run.result.sourceSeconds = static_cast<uint32_t>(m_state.jobs.Slot(i).duration + 0.5);
        }
        outcome.results.push_back(run.result);
        if (firstOutput.empty()) firstOutput = run.output;
        ShowRowResult(i, run, choices);
        // A stop asked for after the file's last report: the file, if whole,
        // stays, and the question comes before the next one.
        if (m_ports.progress.StopRequested() && (m_stopConfirmed || AskToStop())) {
            if (!run.written.empty()) m_ports.files.Delete(run.written);
            m_ports.progress.Close();
            outcome.end = BatchOutcome::Stopped;
            return outcome;
        }
        m_ports.progress.ClearStopRequest();
        if (run.result.Failed()) {
            if (!run.written.empty()) m_ports.files.Delete(run.written);
            failed.push_back({input, run.result});
        }
    }

    signals.End();
    TellTheResult(static_cast<int>(rows.size()), failed, outputFolder, firstOutput);
    m_ports.progress.Close();
    outcome.end = BatchOutcome::Finished;
    return outcome;
}

void ConversionBatch::ShowRowResult(int32_t row, const RowRun& run, const std::string& choices) {
    if (m_stopConfirmed) {
        m_ports.rows.SetStatus(row, InState(RowStatus::Stopped));
    } else if (!run.result.Failed()) {
        RowStatus done = InState(RowStatus::Done);
        done.output = run.output;
        done.madeWith = choices;
        m_ports.rows.SetStatus(row, done);
    } else {
        m_ports.rows.SetStatus(row, InState(RowStatus::Failed, FailureReason(run.result)));
        m_taskState = DesktopPort::Failing;
        m_ports.desktop.ShowProgress(m_perMille, m_taskState);
    }
}

void ConversionBatch::TellTheResult(int rowCount, const std::vector<FailedFile>& failed, const std::string& folder,
                                    const std::string& firstOutput) {
    const uint32_t elapsed = (m_ports.clock.NowMs() - m_state.batchStartTick) / 1000;
    std::string fullList;
    if (failed.size() > kMaxNamedFailures) {
        // More than a message can hold: the whole list goes beside the outputs.
        for (int n = 1; n < 100 && fullList.empty(); ++n) {
            const std::string path =
                JoinPath(folder, n == 1 ? "failed files.txt" : "failed files_" + std::to_string(n) + ".txt");
            if (!m_ports.files.Exists(path) && m_ports.files.WriteNewText(path, FailedFilesText(failed))) fullList = path;
        }
    }
    const std::string result = BatchResultText(rowCount, failed, elapsed, fullList);
    const UserPort::Notice kind = failed.empty() ? UserPort::Information : UserPort::Warning;
    if (firstOutput.empty()) {
        m_ports.user.Tell(result, kind);
    } else if (m_ports.user.Offer(result + OutputFolderOffer(folder), kind)) {
        m_ports.desktop.ShowInFolder(firstOutput);
    }
}

std::vector<int32_t> ConversionBatch::RowsToConvert(const std::string& choices) {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < m_state.jobs.RowCount; ++i) {
        const RowStatus status = m_ports.rows.Status(i);
        const bool done = status.state == RowStatus::Done && status.madeWith == choices &&
                          !status.output.empty() && m_ports.files.Exists(status.output);
        if (!done) rows.push_back(i);
    }
    return rows;
}

bool ConversionBatch::AskToStop() {
    m_ports.desktop.ShowProgress(m_perMille, DesktopPort::Paused);
    const bool stop = m_ports.user.AskYesNo("Do you really want to stop?");
    if (!stop) m_ports.desktop.ShowProgress(m_perMille, m_taskState);
    return stop;
}

ConversionBatch::RowRun ConversionBatch::ConvertRow(const std::string& input, const std::string& folder,
                                                    int32_t format) {
    RowRun run;
    m_stopConfirmed = false;
    m_lastPosition = 0;
    const OutputPathResult named = FreeName(input, folder, format);
    if (!named.ok) {
        run.result.kind =
            named.problem == OutputPathResult::TooLong ? FileResult::OutputPathTooLong : FileResult::NoFreeOutputName;
        return run;
    }
    if (!m_ports.files.Exists(input)) {
        run.result.kind = FileResult::SourceMissing;
        return run;
    }
    m_outputs.Add(named.path);
    // Written under a working name, so that a stop, a failure or a crash
    // never leaves a file under a name that looks finished.
    const std::string working = m_ports.files.WorkingName(named.path);
    const EncoderRun encoder = m_ports.encoder.Convert(input, working, *this);
    if (!encoder.started) {
        run.encoderMissing = true;
        run.encoder = encoder.encoder;
        return run;
    }
    run.encoder = encoder.encoder;
    if (encoder.exitStatus == ExitEngineMissing || encoder.exitStatus == ExitCannotWrite) {
        run.batchEnder = encoder.exitStatus;
        run.written = working;
        return run;
    }
    run.result = ResultOfExitStatus(encoder.exitStatus);
    // The bridge refuses before writing when the output is its input.
    if (encoder.exitStatus != ExitWouldReplaceInput) run.written = working;
    const bool partial = run.result.kind == FileResult::Partial;
    if (!run.result.Failed() || partial) {
        const std::optional<uint64_t> size = m_ports.files.FileSize(working);
        if (!size || *size == 0) {
            run.result.kind = FileResult::NoOutputWritten;
        } else if (partial) {
            // A part kept is named as such: clip_partial.avi.
            if (TakeName(working, std::string(), PartialName(input), folder, format, run.output)) run.written.clear();
        } else if (TakeName(working, named.path, input, folder, format, run.output)) {
            run.written.clear();
        } else {
            run.result.kind = FileResult::OutputNotNamed;
        }
    }
    return run;
}

OutputPathResult ConversionBatch::FreeName(const std::string& input, const std::string& folder, int32_t format) {
    return MakeListOutputPath(
        folder, input, format, [this](const std::string& path) { return m_ports.files.Exists(path); }, m_inputs,
        m_outputs);
}

bool ConversionBatch::TakeName(const std::string& working, std::string name, const std::string& input,
                               const std::string& folder, int32_t format, std::string& taken) {
    for (int tries = 0; tries < 100; ++tries) {
        if (name.empty()) {
            const OutputPathResult next = FreeName(input, folder, format);
            if (!next.ok) return false;
            name = next.path;
            m_outputs.Add(name);
        }
        if (m_ports.files.MoveNoReplace(working, name)) {
            taken = name;
            return true;
        }
        if (!m_ports.files.Exists(name)) return false;
        name.clear();
    }
    return false;
}

int32_t ConversionBatch::OnPosition(double seconds) {
    // Reports can arrive faster than the windows' own messages.
    if (++m_state.notifyCounter >= 100) {
        m_ports.progress.KeepResponsive();
        m_state.notifyCounter = 0;
    }
    if (m_ports.progress.StopRequested()) {
        if (AskToStop()) {
            m_stopConfirmed = true;
            return 1;
        }
        m_ports.progress.ClearStopRequest();
    }
    m_ports.progress.KeepResponsive();
    m_lastPosition = seconds;
    const int32_t row = m_state.currentFileIndex;
    const double duration = m_state.jobs.Slot(row).duration;
    const int percent = duration > 0 ? static_cast<int>(std::clamp(seconds * 100 / duration, 0.0, 99.0)) : 0;
    if (percent != m_rowPercent) {
        m_rowPercent = percent;
        m_ports.rows.SetStatus(row, InState(RowStatus::Converting, std::string(), percent));
    }
    const auto view = ProgressForReport(seconds, m_state.lastProgressValue, m_state.doneSeconds, m_batchSeconds,
                                        m_ports.clock.NowMs() - m_state.batchStartTick);
    if (!view) return 0;
    m_ports.progress.Show(view->text, view->perMille);
    m_perMille = view->perMille;
    m_ports.desktop.ShowProgress(m_perMille, m_taskState);
    m_ports.progress.KeepResponsive();
    return 0;
}
