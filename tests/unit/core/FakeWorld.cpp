#include "FakeWorld.h"

#include "EncoderReport.h"
#include "PathText.h"

namespace fakeworld {

FakeWorld::FakeWorld() { folders.insert("C:\\"); }

EngineState FakeWorld::State() {
    return {jobs, currentFileIndex, probeFailed, notifyCounter, lastProgressValue, batchStartTick, doneSeconds};
}

void FakeWorld::ListRows(const std::vector<std::string>& paths, double duration) {
    for (const std::string& path : paths) {
        jobs.WriteProbeField(NotifyDuration, duration);
        Append(path);
    }
}

BatchOutcome FakeWorld::RunBatch(const std::string& folder, int32_t format, const std::string& choices) {
    ConversionBatch batch(Batch(), State());
    return batch.Run(folder, format, choices);
}

bool FakeWorld::Exists(const std::string& path) { return files.count(path) || folders.count(path); }

bool FakeWorld::IsFolder(const std::string& path) { return folders.count(path) > 0; }

std::optional<uint64_t> FakeWorld::FileSize(const std::string& path) {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
}

bool FakeWorld::CreateFolderPath(const std::string& folder) {
    if (unmakeable.count(folder)) return false;
    folders.insert(folder);
    return true;
}

bool FakeWorld::Delete(const std::string& path) {
    deleted.push_back(path);
    return files.erase(path) > 0;
}

bool FakeWorld::MoveNoReplace(const std::string& from, const std::string& to) {
    const auto source = files.find(from);
    if (source == files.end() || files.count(to) || folders.count(to)) return false;
    files[to] = source->second;
    files.erase(source);
    return true;
}

std::vector<std::string> FakeWorld::FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& file : files)
        if (FolderOf(file.first) == folder + "\\") names.push_back(FileNamePart(file.first));
    return names;
}

EncoderScript& FakeWorld::ScriptFor(const std::string& input) {
    const auto found = scripts.find(input);
    return found == scripts.end() ? defaultScript : found->second;
}

EncoderRun FakeWorld::Probe(const std::string& input, const std::string&) {
    probed.push_back(input);
    EncoderScript& script = ScriptFor(input);
    if (!script.starts) return {false, 0, encoderPath};
    const EngineState state = State();
    AnswerEncoderReport(NotifyDuration, script.duration, state, nullptr);
    AnswerEncoderReport(NotifyWidth, script.width, state, nullptr);
    AnswerEncoderReport(NotifyHeight, script.height, state, nullptr);
    AnswerEncoderReport(NotifyFrameRate, static_cast<int32_t>(script.frameRate / kFrameRateUnit), state, nullptr);
    return {true, script.exitStatus, encoderPath};
}

EncoderRun FakeWorld::Convert(const std::string& input, const std::string& output, PositionListener& listener) {
    converted.emplace_back(input, output);
    EncoderScript& script = ScriptFor(input);
    if (!script.starts) return {false, 0, encoderPath};
    uint32_t status = script.exitStatus;
    // The output is open from the start, as a real encoder's is.
    if (script.writes && status != ExitWouldReplaceInput) files[output] = 0;
    bool stopped = false;
    for (size_t i = 0; i < script.positions.size(); ++i) {
        const auto hook = script.before.find(static_cast<int>(i));
        if (hook != script.before.end()) hook->second();
        if (listener.OnPosition(script.positions[i]) == 1) {
            stopped = true;
            status = ExitStopped;
            break;
        }
    }
    if (!stopped) {
        const auto hook = script.before.find(-1);
        if (hook != script.before.end()) hook->second();
    }
    if (script.writes && status != ExitWouldReplaceInput) files[output] = stopped ? script.writes / 2 : script.writes;
    return {true, status, encoderPath};
}

bool FakeWorld::AskYesNo(const std::string& question) {
    questions.push_back(question);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeWorld::Open(const std::string& text) {
    ++opened;
    firstText = text;
}

void FakeWorld::Show(const std::string& text, int32_t perMille) {
    shownTexts.push_back(text);
    shownPerMille.push_back(perMille);
}

uint32_t FakeWorld::NowMs() {
    const uint32_t reading = now;
    now += step;
    return reading;
}

void FakeWorld::Append(const std::string& path) {
    rows.push_back(path);
    statuses.emplace_back();
    jobs.TakeProbeSlot();
}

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
