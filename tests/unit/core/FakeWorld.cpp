/*
 * Simulates in memory the files and folders, encoder runs, yes/no questions, the progress window,
 * the clock, the row list and the desktop state for the conversion tests. Each encoder run plays a
 * per-input EncoderScript, or the shared default one: StartProbe and StartConvert add Running
 * entries, and WaitForAnEnd sends their reports round-robin until one run ends. Every call is
 * logged in lists such as probed, converted, deleted, questions, statusLog and desktopLog for
 * tests to inspect. RunBatch builds a ConversionBatch from Batch(), State() and lanes and runs it.
 */
#include "FakeWorld.h"

#include <algorithm>

#include "EncoderReport.h"
#include "PathText.h"

namespace fakeworld {

// The root folder exists from the start, so folders directly under it have an existing parent.
FakeWorld::FakeWorld() { folders.insert("C:\\"); }

EngineState FakeWorld::State() {
    return {jobs, currentFileIndex, probeFailed, notifyCounter, lastProgressValue, batchStartTick, doneSeconds};
}

// For each path, the duration is written to the job list before Append takes that row's probe
// slot. Every row gets the same duration.
void FakeWorld::ListRows(const std::vector<std::string>& paths, double duration) {
    for (const std::string& path : paths) {
        jobs.WriteProbeField(NotifyDuration, duration);
        Append(path);
    }
}

BatchOutcome FakeWorld::RunBatch(const std::string& folder, int32_t format, const std::string& choices) {
    ConversionBatch batch(Batch(), State(), lanes);
    return batch.Run(folder, format, choices);
}

bool FakeWorld::Exists(const std::string& path) { return files.count(path) || folders.count(path); }

bool FakeWorld::IsFolder(const std::string& path) { return folders.count(path) > 0; }

// Folders and missing paths give no size.
std::optional<uint64_t> FakeWorld::FileSize(const std::string& path) {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
}

// Only the exact folder text is added, no parent folders. It fails only for folders listed in
// unmakeable.
bool FakeWorld::CreateFolderPath(const std::string& folder) {
    if (unmakeable.count(folder)) return false;
    folders.insert(folder);
    return true;
}

// Every attempt is logged, even one that fails. It succeeds only for an existing file not in
// undeletable.
bool FakeWorld::Delete(const std::string& path) {
    deleted.push_back(path);
    return !undeletable.count(path) && files.erase(path) > 0;
}

// Removes only the files directly inside the folder, since FolderOf is compared with the folder
// plus a backslash. Files in subfolders, and the subfolders themselves, stay.
void FakeWorld::RemoveFolder(const std::string& folder) {
    folders.erase(folder);
    for (auto file = files.begin(); file != files.end();)
        file = FolderOf(file->first) == folder + "\\" ? files.erase(file) : std::next(file);
}

// Fails if the source is missing or the target is already a file or a folder. Any text content
// moves along with the file.
bool FakeWorld::MoveNoReplace(const std::string& from, const std::string& to) {
    const auto source = files.find(from);
    if (source == files.end() || files.count(to) || folders.count(to)) return false;
    files[to] = source->second;
    files.erase(source);
    const auto text = texts.find(from);
    if (text != texts.end()) {
        texts[to] = text->second;
        texts.erase(text);
    }
    return true;
}

// Lists only the files directly inside the folder, by name alone, in the map's order.
std::vector<std::string> FakeWorld::FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& file : files)
        if (FolderOf(file.first) == folder + "\\") names.push_back(FileNamePart(file.first));
    return names;
}

// Inputs without a script of their own share defaultScript, so a change made through the returned
// reference reaches all of them.
EncoderScript& FakeWorld::ScriptFor(const std::string& input) {
    const auto found = scripts.find(input);
    return found == scripts.end() ? defaultScript : found->second;
}

// Every probe is logged, even one whose script does not start; such a run comes back not started
// with status 0.
EncoderRun FakeWorld::StartProbe(const std::string& input, const std::string&, PositionListener& listener,
                                 ProbeValues& values) {
    probed.push_back(input);
    if (!ScriptFor(input).starts) return {false, 0, encoderPath};
    Running run{input, std::string(), &listener};
    run.probe = &values;
    m_running.push_back(run);
    // mostAtOnce keeps the peak number of runs in progress at once.
    mostAtOnce = std::max(mostAtOnce, m_running.size());
    return {true, 0, encoderPath};
}

EncoderRun FakeWorld::StartConvert(const std::string& input, const std::string& output, PositionListener& listener) {
    converted.emplace_back(input, output);
    const EncoderScript& script = ScriptFor(input);
    if (!script.starts) return {false, 0, encoderPath};
    // The output is open from the start, as a real encoder's is.
    if (script.writes && script.exitStatus != ExitWouldReplaceInput) files[output] = 0;
    m_running.push_back({input, output, &listener});
    mostAtOnce = std::max(mostAtOnce, m_running.size());
    return {true, 0, encoderPath};
}

// Needs at least one run in progress to return. Each pass sends one pending report to every run,
// then ends the first run that has no report left.
std::pair<PositionListener*, EncoderRun> FakeWorld::WaitForAnEnd() {
    for (;;) {
        for (size_t i = 0; i < m_running.size(); ++i) {
            if (SendNextReport(i)) continue;
            Running& run = m_running[i];
            EncoderScript& script = ScriptFor(run.input);
            // A probe ends by feeding the script's duration, size and frame rate (divided by
            // kFrameRateUnit) into its probe values, then returns the script's status.
            if (run.probe) {
                for (const auto& [code, value] :
                     {std::pair<uint32_t, int32_t>{NotifyDuration, script.duration}, {NotifyWidth, script.width},
                      {NotifyHeight, script.height},
                      {NotifyFrameRate, static_cast<int32_t>(script.frameRate / kFrameRateUnit)}})
                    AnswerEncoderReport(code, value, nullptr, run.probe);
                const std::pair<PositionListener*, EncoderRun> ended{run.listener, {true, script.exitStatus, encoderPath}};
                m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
                return ended;
            }
            if (!run.stopped) {
                // The hook under key -1 runs after the last position, unless the run was stopped.
                const auto hook = script.before.find(-1);
                if (hook != script.before.end()) hook->second();
            }
            // As the bridge does, once FFmpeg has ended.
            if (!run.stopped && script.leftOut.Any())
                AnswerEncoderReport(NotifyLeftOut, PackLeftOut(script.leftOut), run.listener, nullptr);
            // A stopped run ends as ExitStopped and leaves half the script's size, so a partial
            // output remains.
            const uint32_t status = run.stopped ? static_cast<uint32_t>(ExitStopped) : script.exitStatus;
            if (script.writes && status != ExitWouldReplaceInput)
                files[run.output] = run.stopped ? script.writes / 2 : script.writes;
            const std::pair<PositionListener*, EncoderRun> ended{run.listener, {true, status, encoderPath}};
            m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
            return ended;
        }
    }
}

// Returns false when the run is stopped or has no positions left, which lets WaitForAnEnd end it.
// The hook under a position's index runs just before that position is sent.
bool FakeWorld::SendNextReport(size_t index) {
    Running& run = m_running[index];
    EncoderScript& script = ScriptFor(run.input);
    if (run.stopped || run.next >= script.positions.size()) return false;
    if (run.probe) {
        // A probe reports no position: its script's positions only make it take longer.
        ++run.next;
        return true;
    }
    const auto hook = script.before.find(static_cast<int>(run.next));
    if (hook != script.before.end()) hook->second();
    PositionListener* listener = run.listener;
    const double position = script.positions[run.next++];
    // The reporting flag makes ReportRound skip this run while its listener is still answering.
    run.reporting = true;
    const int32_t reply = listener->OnPosition(position);
    // The listener may start new runs, which can move m_running's storage, so the entry is looked
    // up again by index instead of through run.
    m_running[index].reporting = false;
    // A reply of 1 from the listener stops the run.
    if (reply == 1) m_running[index].stopped = true;
    return true;
}

// Sends one report to each run not already inside its listener, so a listener can move the other
// runs forward.
void FakeWorld::ReportRound() {
    for (size_t i = 0; i < m_running.size(); ++i)
        if (!m_running[i].reporting) SendNextReport(i);
}

// whileAsking runs after the question is logged. Queued answers are used in order, and the answer
// is yes once the queue is empty.
bool FakeWorld::AskYesNo(const std::string& question) {
    questions.push_back(question);
    if (whileAsking) whileAsking();
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

// Counts the openings and keeps the text of the latest one.
void FakeWorld::Open(const std::string& text) {
    ++opened;
    firstText = text;
}

void FakeWorld::Show(const std::string& text, int32_t perMille) {
    shownTexts.push_back(text);
    shownPerMille.push_back(perMille);
}

// Each reading returns the current time, then moves the clock on by step.
uint32_t FakeWorld::NowMs() {
    const uint32_t reading = now;
    now += step;
    return reading;
}

// A new row gets a default status and takes its probe slot in the job list.
void FakeWorld::Append(const std::string& path) {
    rows.push_back(path);
    statuses.emplace_back();
    jobs.TakeProbeSlot();
}

// at() throws for a row that was never appended. Each change is logged as the row number and the
// status text.
void FakeWorld::SetStatus(int32_t row, const RowStatus& status) {
    statuses.at(row) = status;
    statusLog.push_back(std::to_string(row) + " " + RowStatusText(status));
}

std::vector<std::string> FakeWorld::StatusTexts() const {
    std::vector<std::string> texts;
    for (const RowStatus& s : statuses) texts.push_back(RowStatusText(s));
    return texts;
}

void FakeWorld::BatchStarted() {
    awake = true;
    desktopLog.push_back("started");
}

// The state indexes the three names, so it must be one of running, paused or failing.
void FakeWorld::ShowProgress(int32_t perMille, TaskState state) {
    const char* const names[] = {"running", "paused", "failing"};
    desktopLog.push_back("progress " + std::to_string(perMille) + " " + names[state]);
}

void FakeWorld::BatchEnded() {
    awake = false;
    desktopLog.push_back("ended");
}

std::vector<std::string> FakeWorld::ToldTexts() const {
    std::vector<std::string> texts;
    for (const Told& t : told) texts.push_back(t.text);
    return texts;
}

}  // namespace fakeworld
