/*
 * Runs one batch over the job list: Run checks that there is something to do, Begin resets every
 * per-batch field and marks the chosen rows waiting, then ConvertRows keeps up to m_lanes encoders
 * busy in list order. Each Lane is the listener of its encoder's position reports, which
 * OnPosition turns into progress, stop questions and folder checks. Every row's end, whether at
 * start or when its encoder ends, goes through RowEnded, which stores its RowRun by order and may
 * set m_stopping. The first cause passed to EndBatch, kept in m_ender, stops all lanes and decides
 * the final message and outcome.
 */
#include "ConversionBatch.h"

#include <algorithm>

#include "EncoderEndings.h"
#include "EncoderProtocol.h"
#include "EncoderReport.h"
#include "OutputName.h"
#include "PathText.h"
#include "WhenDone.h"

namespace {

// However the batch ends, the desktop hears of it once, before the last word.
class DesktopSignals {
public:
    // BatchStarted is sent on construction; the destructor still sends BatchEnded if Run is left
    // before its explicit End.
    explicit DesktopSignals(DesktopPort& desktop) : m_desktop(desktop) { m_desktop.BatchStarted(); }
    ~DesktopSignals() { End(); }
    // m_running makes the explicit End and the destructor's call send BatchEnded only once between
    // them.
    void End() {
        if (m_running) m_desktop.BatchEnded();
        m_running = false;
    }

private:
    DesktopPort& m_desktop;
    bool m_running = true;
};

}  // namespace

const char* const kBatchStartText = "Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%";
const char* const kStopQuestion = "Do you really want to stop?";

// Worked values: 1 core gives 1, 3 cores give max(2, 1) = 2, 8 cores give 4, and 20 cores give
// min(8, 10) = 8.
int ConversionLanes(int cores) {
    if (cores < 2) return 1;
    return std::min(8, std::max(2, cores / 2));
}

// The first number has no separator, the last one gets " and " and the others ", "; numbers {1, 2,
// 3} with count 5 give "1, 2 and 3 of 5: a, b, c".
std::string RunningFilesTitle(const std::vector<int>& numbers, const std::vector<std::string>& names, size_t count) {
    std::string which, files;
    for (size_t i = 0; i < numbers.size() && i < names.size(); ++i) {
        which += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
        files += (i == 0 ? "" : ", ") + names[i];
    }
    return which + " of " + std::to_string(count) + ": " + files;
}

// Lanes are clamped to at least 1, since with 0 ConvertRows would start no row and return at once.
ConversionBatch::ConversionBatch(const BatchPorts& ports, const EngineState& state, int lanes)
    : m_ports(ports), m_state(state), m_lanes(std::max(1, lanes)) {}

// ChooseRows comes before Begin, so a refused batch changes no row, window or state.
BatchOutcome ConversionBatch::Run(const std::string& outputFolder, int32_t format, const std::string& choices) {
    BatchOutcome outcome;
    std::vector<int32_t> rows;
    if (!ChooseRows(outputFolder, choices, rows, outcome.end)) return outcome;
    Begin(outputFolder, format, choices, rows);
    DesktopSignals signals(m_ports.desktop);
    ConvertRows(rows);
    for (const RowRun& run : m_runs)
        if (run.ran) outcome.results.push_back(run.result);
    // The desktop hears the end before TellTheEnd, so before any last message. m_whenDone must be
    // set first, as TellLast reads it.
    signals.End();
    // A user who stopped the batch is there and wants nothing done.
    m_whenDone = m_userStopped ? WhenDoneNothing : m_ports.progress.WhenDone();
    TellTheEnd(static_cast<int>(rows.size()));
    m_ports.progress.Close();
    // A cause passed to EndBatch decides the end first; otherwise a stop by the user or by any
    // other path is Stopped.
    outcome.end = m_ender ? m_ender->endsBatch : m_stopping ? BatchOutcome::Stopped : BatchOutcome::Finished;
    outcome.whenDone = m_whenDone;
    outcome.lastMessage = m_lastMessage;
    return outcome;
}

bool ConversionBatch::ChooseRows(const std::string& outputFolder, const std::string& choices,
                                 std::vector<int32_t>& rows, BatchOutcome::End& end) {
    if (m_state.jobs.RowCount == 0) {
        m_ports.user.Tell("No file in the list");
        end = BatchOutcome::NothingToConvert;
        return false;
    }
    rows = RowsToConvert(choices);
    if (rows.empty()) {
        if (!m_ports.user.AskYesNo("Every file in the list is converted already. Convert them all again?")) {
            end = BatchOutcome::AllDone;
            return false;
        }
        // With the user's yes, every row is converted again, in list order.
        for (int32_t i = 0; i < m_state.jobs.RowCount; ++i) rows.push_back(i);
    }
    if (!m_ports.files.CreateFolderPath(outputFolder)) {
        // FillIn puts the folder in place of the %s.
        m_ports.user.Tell("Fail to create tmp folder %s", outputFolder);
        end = BatchOutcome::FolderNotMade;
        return false;
    }
    return true;
}

void ConversionBatch::Begin(const std::string& outputFolder, int32_t format, const std::string& choices,
                            const std::vector<int32_t>& rows) {
    m_folder = outputFolder;
    m_format = format;
    m_choices = choices;
    // The inputs are read before ClearLeftovers, which must never delete a listed input.
    m_inputs = m_ports.rows.Paths();
    ClearLeftovers();

    m_state.batchStartTick = m_ports.clock.NowMs();
    // Starting the folder check at the batch's start delays the first IsFolder call by a second.
    m_folderCheckedMs = m_state.batchStartTick;
    m_ports.progress.ClearStopRequest();
    m_ports.progress.Open(kBatchStartText);
    m_state.doneSeconds = 0;
    m_batchSeconds = 0;
    // Sized to every row, but only rows in this batch get their earlier state; the rest keep a
    // default RowStatus.
    m_before.assign(static_cast<size_t>(m_state.jobs.RowCount), RowStatus());
    for (int32_t i : rows) {
        m_before[static_cast<size_t>(i)] = m_ports.rows.Status(i);
        // m_batchSeconds is the total the overall progress is measured against.
        m_batchSeconds += m_state.jobs.Slot(i).duration;
        m_ports.rows.SetStatus(i, RowStatus());
    }
    m_outputs = PathSet();
    m_running.clear();
    m_runs.assign(rows.size(), RowRun());
    m_stopping = false;
    m_asking = false;
    m_perMille = 0;
    m_taskState = DesktopPort::Running;
    m_ender = nullptr;
    m_enderEncoder.clear();
    m_title.clear();
}

// Once m_stopping is set, no lane starts, but the loop still waits for each running one to end; it
// returns only when none runs.
void ConversionBatch::ConvertRows(const std::vector<int32_t>& rows) {
    size_t next = 0;
    for (;;) {
        while (!m_stopping && next < rows.size() && m_running.size() < static_cast<size_t>(m_lanes)) {
            // StartLane may end the row at once, freeing the lane, so the while loop can start the
            // next row without waiting.
            StartLane(next, rows[next], rows.size());
            ++next;
        }
        if (m_running.empty()) return;
        ShowRunningFiles(rows.size());
        EndLane(m_ports.encoder.WaitForAnEnd());
    }
}

void ConversionBatch::StartLane(size_t order, int32_t row, size_t rowCount) {
    // The lane joins m_running before StartRow, so the title and position reports already include
    // it.
    m_running.push_back(std::make_unique<Lane>(*this, order, row));
    Lane& lane = *m_running.back();
    // A row past the list of paths gets an empty input.
    lane.input = row < static_cast<int32_t>(m_inputs.size()) ? m_inputs[row] : std::string();
    ShowRunningFiles(rowCount);
    std::optional<RowRun> ended = StartRow(lane);
    if (!ended) return;
    // The lane is still at the back, as nothing was added since. Moving it out keeps it alive
    // through RowEnded after it leaves m_running.
    const std::unique_ptr<Lane> done = std::move(m_running.back());
    m_running.pop_back();
    RowEnded(*done, *ended);
}

// An encoder end whose listener is not a running lane is ignored.
void ConversionBatch::EndLane(const std::pair<PositionListener*, EncoderRun>& ended) {
    const auto found = std::find_if(m_running.begin(), m_running.end(),
                                    [&ended](const auto& lane) { return lane.get() == ended.first; });
    if (found == m_running.end()) return;
    const std::unique_ptr<Lane> done = std::move(*found);
    m_running.erase(found);
    // FinishRow runs with the lane already out of m_running, and before RowEnded.
    RowEnded(*done, FinishRow(*done, ended.second));
}

void ConversionBatch::TellTheEnd(int rowCount) {
    if (m_ender) {
        // A cause that ended the batch is told in place of any per-file result.
        TellLast(EndingMessage(*m_ender, m_enderEncoder, m_folder), UserPort::Error, std::string());
        return;
    }
    // A stop without such a cause ends silently.
    if (m_stopping) return;
    std::vector<FailedFile> failed;
    std::string firstOutput;
    int leftOutFiles = 0;
    for (const RowRun& run : m_runs) {
        if (!run.ran) continue;
        if (firstOutput.empty()) firstOutput = run.output;
        // Left-out tracks are counted only for files that did not fail.
        if (run.result.Failed()) failed.push_back({run.input, run.result});
        else if (run.leftOut.Any()) ++leftOutFiles;
    }
    TellTheResult(rowCount, failed, firstOutput, leftOutFiles);
}

void ConversionBatch::RowEnded(Lane& lane, RowRun run) {
    // An unnamed output this run wrote is deleted.
    if (!run.written.empty()) m_ports.files.Delete(run.written);
    // One that could not be deleted stays listed, for a later run to clear.
    if (!lane.working.empty() && !m_ports.files.Exists(lane.working)) m_ports.files.ForgetWorkingFile(lane.working);
    // The full duration counts as done whatever the result, so the overall progress moves past the
    // row.
    m_state.doneSeconds += m_state.jobs.Slot(lane.row).duration;
    if (run.ender) {
        EndBatch(*run.ender, run.encoder);
        // The reason shown is m_ender's, which is an earlier cause when one was already kept.
        m_ports.rows.SetStatus(lane.row, InState(RowStatus::Failed, m_ender->reason));
        return;
    }
    if (m_ender && lane.stopConfirmed) {
        // Stopped for another file's cause: failed by it too, or waiting for the next Convert.
        m_ports.rows.SetStatus(lane.row, m_ender->failsTheOthers ? InState(RowStatus::Failed, m_ender->reason)
                                                                  : RowStatus());
        return;
    }
    if (run.result.kind == FileResult::Partial) {
        run.result.readSeconds = static_cast<uint32_t>(lane.position);
        // The source length is rounded to whole seconds; for example, 71.6 s gives 72.
        run.result.sourceSeconds = static_cast<uint32_t>(m_state.jobs.Slot(lane.row).duration + 0.5);
    }
    run.leftOut = lane.leftOut;
    ShowRowResult(lane, run);
    run.input = lane.input;
    m_runs[lane.order] = run;
    // A stop asked for after the file's last report: the file, if whole,
    // stays, and the question comes before the next one.
    if (m_stopping) return;
    if (m_ports.progress.StopRequested() && AskToStop()) {
        m_stopping = m_userStopped = true;
        return;
    }
    // Clearing the request after a "no", or when none was made, keeps the same request from asking
    // again.
    m_ports.progress.ClearStopRequest();
}

void ConversionBatch::EndBatch(const EncoderEnding& cause, const std::string& encoder) {
    // The first cause is the one told.
    if (m_ender) return;
    m_ender = &cause;
    m_enderEncoder = encoder;
    m_stopping = true;
}

void ConversionBatch::ClearLeftovers() {
    // Only what ended converters listed as their own goes, and never a file
    // the user listed to convert, whatever its name.
    PathSet listed;
    for (const std::string& path : m_inputs) listed.Add(path);
    for (const std::string& path : m_ports.files.LeftWorkingFiles()) {
        // A listed input is only forgotten, since Contains short-circuits Delete. Any other file
        // is forgotten once deleted or gone; one that stays stays listed.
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
    // The window is updated only when the title changed.
    if (title != m_title) m_ports.progress.ShowFile(title);
    m_title = title;
}

void ConversionBatch::TellTheResult(int rowCount, const std::vector<FailedFile>& failed,
                                    const std::string& firstOutput, int leftOutFiles) {
    const std::string& folder = m_folder;
    // The unsigned millisecond difference stays right across a clock wrap.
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
    const std::string result = BatchResultText(rowCount, failed, elapsed, fullList, leftOutFiles);
    TellLast(result, failed.empty() ? UserPort::Information : UserPort::Warning, firstOutput);
}

void ConversionBatch::TellLast(const std::string& text, UserPort::Notice kind, const std::string& firstOutput) {
    // Nobody may be there to answer a message box: the text goes to what follows.
    if (m_whenDone != WhenDoneNothing) {
        m_lastMessage = text;
        return;
    }
    if (firstOutput.empty()) {
        m_ports.user.Tell(text, kind);
    } else if (m_ports.user.Offer(text + OutputFolderOffer(m_folder), kind)) {
        m_ports.desktop.ShowInFolder(firstOutput);
    }
}

std::vector<int32_t> ConversionBatch::RowsToConvert(const std::string& choices) {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < m_state.jobs.RowCount; ++i) {
        const RowStatus status = m_ports.rows.Status(i);
        // A row counts as done only with the same choices and an output that still exists; an
        // empty result means every row is done.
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
    // While m_asking is set, other lanes' reports return 0 without asking again.
    m_asking = true;
    m_ports.desktop.ShowProgress(m_perMille, DesktopPort::Paused);
    const bool stop = m_ports.user.AskYesNo(kStopQuestion);
    // After a yes the taskbar stays paused, as the batch is ending.
    if (!stop) m_ports.desktop.ShowProgress(m_perMille, m_taskState);
    m_asking = false;
    return stop;
}

int32_t ConversionBatch::OnPosition(Lane& lane, double seconds) {
    // Reports can arrive faster than the windows' own messages.
    if (++m_state.notifyCounter >= 100) {
        m_ports.progress.KeepResponsive();
        m_state.notifyCounter = 0;
    }
    if (m_stopping) {
        lane.stopConfirmed = true;
        // 1 is the answer given with marking the lane told to stop; each lane gets it on its next
        // report once m_stopping is set.
        return 1;
    }
    lane.position = seconds;
    // Another file's report while the stop question is open goes on unseen.
    if (m_asking) return 0;
    if (m_ports.progress.StopRequested()) {
        if (AskToStop()) {
            m_stopping = m_userStopped = true;
            lane.stopConfirmed = true;
            return 1;
        }
        m_ports.progress.ClearStopRequest();
    }
    m_ports.progress.KeepResponsive();
    const double duration = m_state.jobs.Slot(lane.row).duration;
    // Clamped to 0–99, so a row never shows 100 while converting; 30 s of 120 gives 25, and a zero
    // duration gives 0.
    const int percent = duration > 0 ? static_cast<int>(std::clamp(seconds * 100 / duration, 0.0, 99.0)) : 0;
    if (percent != lane.percent) {
        lane.percent = percent;
        m_ports.rows.SetStatus(lane.row, InState(RowStatus::Converting, std::string(), percent));
    }
    double position = 0;
    // The positions of all running lanes are summed for the overall progress.
    for (const auto& running : m_running) position += running->position;
    const uint32_t now = m_ports.clock.NowMs();
    if (!FolderStillThere(now)) {
        // The vanished folder becomes the batch's cause, if it is the first; other lanes stop on
        // their next report.
        EndBatch(EndingOfStatus(ExitCannotWrite));
        lane.stopConfirmed = true;
        return 1;
    }
    const auto view = ProgressForReport(position, m_state.lastProgressValue, m_state.doneSeconds, m_batchSeconds,
                                        now - m_state.batchStartTick);
    // With no view to show, neither the window nor the taskbar changes.
    if (!view) return 0;
    m_ports.progress.Show(view->text, view->perMille);
    m_perMille = view->perMille;
    m_ports.desktop.ShowProgress(m_perMille, m_taskState);
    m_ports.progress.KeepResponsive();
    return 0;
}
