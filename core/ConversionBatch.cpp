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

int ConversionLanes(int cores) {
    if (cores < 2) return 1;
    return std::min(8, std::max(2, cores / 2));
}

std::string RunningFilesTitle(const std::vector<int>& numbers, const std::vector<std::string>& names, size_t count) {
    std::string which, files;
    for (size_t i = 0; i < numbers.size() && i < names.size(); ++i) {
        which += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
        files += (i == 0 ? "" : ", ") + names[i];
    }
    return which + " of " + std::to_string(count) + ": " + files;
}

ConversionBatch::ConversionBatch(const BatchPorts& ports, const EngineState& state, int lanes)
    : m_ports(ports), m_state(state), m_lanes(std::max(1, lanes)) {}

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

    m_inputs = m_ports.rows.Paths();
    ClearLeftovers();

    m_state.batchStartTick = m_ports.clock.NowMs();
    m_ports.progress.ClearStopRequest();
    m_ports.progress.Open(kBatchStartText);
    m_state.doneSeconds = 0;
    m_batchSeconds = 0;
    m_before.assign(static_cast<size_t>(m_state.jobs.RowCount), RowStatus());
    for (int32_t i : rows) {
        m_before[static_cast<size_t>(i)] = m_ports.rows.Status(i);
        m_batchSeconds += m_state.jobs.Slot(i).duration;
        m_ports.rows.SetStatus(i, RowStatus());
    }
    m_outputs = PathSet();
    m_running.clear();
    m_stopping = false;
    m_asking = false;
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

    m_ender = BatchOutcome::Finished;
    m_enderEncoder.clear();
    m_folder = outputFolder;
    m_folderCheckedMs = m_state.batchStartTick;
    m_choices = choices;
    m_runs.assign(rows.size(), RowRun());

    m_title.clear();
    size_t next = 0;
    for (;;) {
        while (!m_stopping && next < rows.size() && m_running.size() < static_cast<size_t>(m_lanes)) {
            m_running.push_back(std::make_unique<Lane>(*this, next, rows[next]));
            ++next;
            Lane& lane = *m_running.back();
            lane.input = lane.row < static_cast<int32_t>(m_inputs.size()) ? m_inputs[lane.row] : std::string();
            ShowRunningFiles(rows.size());
            std::optional<RowRun> ended = StartRow(lane, outputFolder, format);
            if (!ended) continue;
            const std::unique_ptr<Lane> done = std::move(m_running.back());
            m_running.pop_back();
            RowEnded(*done, *ended);
        }
        if (m_running.empty()) break;
        ShowRunningFiles(rows.size());
        const auto [listener, encoder] = m_ports.encoder.WaitForAnEnd();
        const auto found = std::find_if(m_running.begin(), m_running.end(),
                                        [listener = listener](const auto& lane) { return lane.get() == listener; });
        if (found == m_running.end()) continue;
        const std::unique_ptr<Lane> done = std::move(*found);
        m_running.erase(found);
        RowEnded(*done, FinishRow(*done, encoder, outputFolder, format));
    }

    for (const RowRun& run : m_runs)
        if (run.ran) outcome.results.push_back(run.result);
    signals.End();
    if (m_ender == BatchOutcome::EncoderMissing) {
        m_ports.user.Tell("Cannot start the encoder %s.", m_enderEncoder, UserPort::Error);
    } else if (m_ender == BatchOutcome::EngineMissing) {
        m_ports.user.Tell(EngineMissingText(m_enderEncoder), UserPort::Error);
    } else if (m_ender == BatchOutcome::FolderUnwritable) {
        m_ports.user.Tell("The output folder %s cannot be written to: it was removed, is read-only or is full. The "
                          "conversion stopped.", outputFolder, UserPort::Error);
    } else if (m_stopping) {
        m_ender = BatchOutcome::Stopped;
    } else {
        std::vector<FailedFile> failed;
        std::string firstOutput;
        for (const RowRun& run : m_runs) {
            if (!run.ran) continue;
            if (firstOutput.empty()) firstOutput = run.output;
            if (run.result.Failed()) failed.push_back({run.input, run.result});
        }
        TellTheResult(static_cast<int>(rows.size()), failed, outputFolder, firstOutput);
    }
    m_ports.progress.Close();
    outcome.end = m_ender;
    return outcome;
}

void ConversionBatch::RowEnded(Lane& lane, RowRun run) {
    if (!run.written.empty()) m_ports.files.Delete(run.written);
    // One that could not be deleted stays listed, for a later run to clear.
    if (!lane.working.empty() && !m_ports.files.Exists(lane.working)) m_ports.files.ForgetWorkingFile(lane.working);
    m_state.doneSeconds += m_state.jobs.Slot(lane.row).duration;
    if (run.encoderMissing || run.batchEnder != 0) {
        EndBatch(run.encoderMissing                     ? BatchOutcome::EncoderMissing
                 : run.batchEnder == ExitEngineMissing ? BatchOutcome::EngineMissing
                                                        : BatchOutcome::FolderUnwritable,
                 run.encoder);
        m_ports.rows.SetStatus(lane.row, InState(RowStatus::Failed, EnderReason()));
        return;
    }
    if (m_ender != BatchOutcome::Finished && lane.stopConfirmed) {
        // Stopped for another file's cause: a folder gone failed it too; any
        // other cause leaves it waiting for the next Convert.
        m_ports.rows.SetStatus(lane.row, m_ender == BatchOutcome::FolderUnwritable
                                             ? InState(RowStatus::Failed, EnderReason())
                                             : RowStatus());
        return;
    }
    if (run.result.kind == FileResult::Partial) {
        run.result.readSeconds = static_cast<uint32_t>(lane.position);
        run.result.sourceSeconds = static_cast<uint32_t>(m_state.jobs.Slot(lane.row).duration + 0.5);
    }
    ShowRowResult(lane, run, m_choices);
    run.input = lane.input;
    m_runs[lane.order] = run;
    // A stop asked for after the file's last report: the file, if whole,
    // stays, and the question comes before the next one.
    if (m_stopping) return;
    if (m_ports.progress.StopRequested() && AskToStop()) {
        m_stopping = true;
        return;
    }
    m_ports.progress.ClearStopRequest();
}

void ConversionBatch::EndBatch(BatchOutcome::End cause, const std::string& encoder) {
    // The first cause is the one told.
    if (m_ender != BatchOutcome::Finished) return;
    m_ender = cause;
    m_enderEncoder = encoder;
    m_stopping = true;
}

std::string ConversionBatch::EnderReason() const {
    switch (m_ender) {
    case BatchOutcome::EncoderMissing: return "the encoder could not be started";
    case BatchOutcome::EngineMissing: return "the conversion engine is missing";
    default: return "the output folder cannot be written to";
    }
}

void ConversionBatch::ClearLeftovers() {
    // Only what ended converters listed as their own goes, and never a file
    // the user listed to convert, whatever its name.
    PathSet listed;
    for (const std::string& path : m_inputs) listed.Add(path);
    for (const std::string& path : m_ports.files.LeftWorkingFiles()) {
        if (listed.Contains(path) || m_ports.files.Delete(path) || !m_ports.files.Exists(path))
            m_ports.files.ForgetWorkingFile(path);
    }
}

void ConversionBatch::ShowRunningFiles(size_t rowCount) {
    // Lanes join at the back and leave from anywhere: they stay in list order.
    std::vector<int> numbers;
    std::vector<std::string> names;
    for (const auto& lane : m_running) {
        numbers.push_back(static_cast<int>(lane->order) + 1);
        names.push_back(FileNamePart(lane->input));
    }
    const std::string title = RunningFilesTitle(numbers, names, rowCount);
    if (title != m_title) m_ports.progress.ShowFile(title);
    m_title = title;
}

void ConversionBatch::ShowRowResult(const Lane& lane, const RowRun& run, const std::string& choices) {
    const int32_t row = lane.row;
    if (lane.stopConfirmed) {
        m_ports.rows.SetStatus(row, InState(RowStatus::Stopped));
    } else if (run.result.kind == FileResult::EndedFromOutside) {
        // Nothing is wrong with the file: it waits for the next Convert.
        m_ports.rows.SetStatus(row, RowStatus());
    } else if (!run.result.Failed()) {
        RowStatus done = InState(RowStatus::Done);
        done.output = run.output;
        done.outputBytes = run.outputBytes;
        done.madeWith = choices;
        m_ports.rows.SetStatus(row, done);
    } else {
        RowStatus failed = InState(RowStatus::Failed, FailureReason(run.result));
        if (run.result.kind == FileResult::Partial && run.written.empty()) {
            failed.output = run.output;
            failed.outputBytes = run.outputBytes;
        }
        m_ports.rows.SetStatus(row, failed);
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

bool ConversionBatch::FolderStillThere(uint32_t now) {
    // An output folder removed mid-file takes the files written in it along,
    // yet the encoders would go on writing to them unseen to the end.
    if (now - m_folderCheckedMs < 1000) return true;
    m_folderCheckedMs = now;
    return m_ports.files.IsFolder(m_folder);
}

bool ConversionBatch::AskToStop() {
    m_asking = true;
    m_ports.desktop.ShowProgress(m_perMille, DesktopPort::Paused);
    const bool stop = m_ports.user.AskYesNo("Do you really want to stop?");
    if (!stop) m_ports.desktop.ShowProgress(m_perMille, m_taskState);
    m_asking = false;
    return stop;
}

std::optional<ConversionBatch::RowRun> ConversionBatch::StartRow(Lane& lane, const std::string& folder,
                                                                 int32_t format) {
    RowRun run;
    run.ran = true;
    m_state.currentFileIndex = lane.row;
    m_ports.rows.SetStatus(lane.row, InState(RowStatus::Converting));
    const OutputPathResult named = FreeName(lane.input, folder, format);
    if (!named.ok) {
        run.result.kind =
            named.problem == OutputPathResult::TooLong ? FileResult::OutputPathTooLong : FileResult::NoFreeOutputName;
        return run;
    }
    if (!m_ports.files.Exists(lane.input)) {
        run.result.kind = FileResult::SourceMissing;
        return run;
    }
    m_outputs.Add(named.path);
    lane.named = named.path;
    // Written under a working name, so that a stop, a failure or a crash
    // never leaves a file under a name that looks finished.
    lane.working = m_ports.files.WorkingName(named.path);
    const EncoderRun encoder = m_ports.encoder.StartConvert(lane.input, lane.working, lane);
    if (encoder.started) return std::nullopt;
    run.encoderMissing = true;
    run.encoder = encoder.encoder;
    return run;
}

ConversionBatch::RowRun ConversionBatch::FinishRow(Lane& lane, const EncoderRun& encoder, const std::string& folder,
                                                   int32_t format) {
    RowRun run;
    run.ran = true;
    run.encoder = encoder.encoder;
    const std::string& working = lane.working;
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
            // A part kept is named as such: clip_partial.avi. It takes the
            // place of the part an earlier run of the row kept, while that is
            // as it was made: a retry keeps one part, never another file.
            const RowStatus& before = m_before[static_cast<size_t>(lane.row)];
            std::string name;
            if (before.state == RowStatus::Failed && !before.output.empty() &&
                m_ports.files.FileSize(before.output) == before.outputBytes && m_ports.files.Delete(before.output))
                name = before.output;
            if (TakeName(working, name, PartialName(lane.input), folder, format, run.output)) run.written.clear();
            run.outputBytes = *size;
        } else if (TakeName(working, lane.named, lane.input, folder, format, run.output)) {
            run.written.clear();
            run.outputBytes = *size;
        } else {
            run.result.kind = FileResult::OutputNotNamed;
        }
    }
    // Whatever the encoder made of it, a file that failed with the folder gone failed for the folder.
    if (run.result.Failed() && run.result.kind != FileResult::EndedFromOutside && !m_ports.files.IsFolder(folder)) {
        run.batchEnder = ExitCannotWrite;
        run.written = working;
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

int32_t ConversionBatch::OnPosition(Lane& lane, double seconds) {
    // Reports can arrive faster than the windows' own messages.
    if (++m_state.notifyCounter >= 100) {
        m_ports.progress.KeepResponsive();
        m_state.notifyCounter = 0;
    }
    if (m_stopping) {
        lane.stopConfirmed = true;
        return 1;
    }
    lane.position = seconds;
    // Another file's report while the stop question is open goes on unseen.
    if (m_asking) return 0;
    if (m_ports.progress.StopRequested()) {
        if (AskToStop()) {
            m_stopping = true;
            lane.stopConfirmed = true;
            return 1;
        }
        m_ports.progress.ClearStopRequest();
    }
    m_ports.progress.KeepResponsive();
    const double duration = m_state.jobs.Slot(lane.row).duration;
    const int percent = duration > 0 ? static_cast<int>(std::clamp(seconds * 100 / duration, 0.0, 99.0)) : 0;
    if (percent != lane.percent) {
        lane.percent = percent;
        m_ports.rows.SetStatus(lane.row, InState(RowStatus::Converting, std::string(), percent));
    }
    double position = 0;
    for (const auto& running : m_running) position += running->position;
    const uint32_t now = m_ports.clock.NowMs();
    if (!FolderStillThere(now)) {
        EndBatch(BatchOutcome::FolderUnwritable);
        lane.stopConfirmed = true;
        return 1;
    }
    const auto view = ProgressForReport(position, m_state.lastProgressValue, m_state.doneSeconds, m_batchSeconds,
                                        now - m_state.batchStartTick);
    if (!view) return 0;
    m_ports.progress.Show(view->text, view->perMille);
    m_perMille = view->perMille;
    m_ports.desktop.ShowProgress(m_perMille, m_taskState);
    m_ports.progress.KeepResponsive();
    return 0;
}
