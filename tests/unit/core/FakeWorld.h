// A world for the add and the batch to run against: a file system in
// memory, a scripted encoder, a user whose answers are set beforehand, a
// progress window and a clock that only move when told.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ConverterPorts.h"
#include "ConversionBatch.h"
#include "JobListAdd.h"
#include "JobListStore.h"

namespace fakeworld {

// What the encoder does with one input.
struct EncoderScript {
    bool starts = true;
    uint32_t exitStatus = 0;
    uint64_t writes = 1000;             // bytes left at the output; 0 writes nothing
    std::vector<double> positions;      // reports while it converts; a probe takes as long, silently
    // Probe reports; a value of 0 refuses the file.
    int32_t duration = 10, width = 320, height = 240;
    double frameRate = 25.0;
    // What of the source the output leaves out, told at the end of a conversion.
    LeftOutTracks leftOut;
    // Runs when the report at this index (or, at -1, the run's end) comes up,
    // before it is sent: a Cancel click, a file removed, ...
    std::map<int, std::function<void()>> before;
};

struct Told {
    std::string text;
    UserPort::Notice kind;
};

class FakeWorld : public FileSystemPort,
                  public EncoderPort,
                  public UserPort,
                  public ProgressPort,
                  public ClockPort,
                  public JobRowsPort,
                  public DesktopPort {
public:
    FakeWorld();

    // The world's own process-wide state.
    JobListStore jobs;
    int32_t currentFileIndex = 0;
    int probeFailed = 0;
    int notifyCounter = 0;
    double lastProgressValue = 999.0;
    uint32_t batchStartTick = 0;
    double doneSeconds = 0.0;
    EngineState State();

    // Files and folders; a folder in `unmakeable` cannot be created.
    std::map<std::string, uint64_t> files;
    std::set<std::string> folders;
    std::set<std::string> unmakeable;
    std::vector<std::string> deleted;      // every delete asked for
    std::set<std::string> undeletable;   // files in use, say
    void AddFile(const std::string& path, uint64_t size = 5000) { files[path] = size; }
    // The folder and every file in it go, as a user's delete does.
    void RemoveFolder(const std::string& folder);

    // The encoder: a script per input (a default for the rest).
    std::map<std::string, EncoderScript> scripts;
    EncoderScript defaultScript;
    std::vector<std::pair<std::string, std::string>> converted;  // (input, output) of each conversion started
    // Runs side by side: the batch's and the add's lanes, and the most that ran at once.
    int lanes = 1;
    size_t mostAtOnce = 0;
    std::vector<std::string> probed;
    std::string encoderPath = "C:\\Program\\tarvelenc.exe";

    // The user: answers to questions in order (then yes), what was said
    // (offers too), and the answer to an offer.
    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::function<void()> whileAsking;  // runs while a question is open
    std::vector<Told> told;
    bool takesOffers = false;

    // The progress window.
    bool stopRequested = false;
    int32_t whenDone = 0;  // the progress window's "When done" choice
    int opened = 0, closed = 0;
    std::vector<std::string> shownTexts;
    std::vector<int32_t> shownPerMille;
    std::vector<std::string> shownFiles;
    std::string firstText;

    // The clock: each reading moves it on by `step` ms.
    uint32_t now = 1000;
    uint32_t step = 0;

    // The list's rows and their states.
    std::vector<std::string> rows;
    std::vector<RowStatus> statuses;
    std::vector<std::string> StatusTexts() const;
    // Every state each row was given, in order: "0 Converting 0%", ...
    std::vector<std::string> statusLog;

    // The desktop: what it was told, in order ("started", "progress 250
    // running", "paused", "failing", "ended", "show <file>"), and whether
    // the computer is held awake now.
    std::vector<std::string> desktopLog;
    bool awake = false;
    // Lists each path (it must exist) as if probed with `duration`.
    void ListRows(const std::vector<std::string>& paths, double duration = 10.0);

    BatchPorts Batch() { return {*this, *this, *this, *this, *this, *this, *this}; }
    AddPorts Add() { return {*this, *this, *this, *this}; }
    BatchOutcome RunBatch(const std::string& folder, int32_t format, const std::string& choices = "choices");

    // FileSystemPort
    bool Exists(const std::string& path) override;
    bool IsFolder(const std::string& path) override;
    std::optional<uint64_t> FileSize(const std::string& path) override;
    bool CreateFolderPath(const std::string& folder) override;
    bool Delete(const std::string& path) override;
    std::string WorkingName(const std::string& path) override {
        workingList.insert(path + ".part");
        return path + ".part";
    }
    void ForgetWorkingFile(const std::string& working) override {
        workingList.erase(working);
        endedWorkingList.erase(working);
    }
    std::vector<std::string> LeftWorkingFiles() override { return {endedWorkingList.begin(), endedWorkingList.end()}; }
    // The list of working files in progress: this converter's, and those
    // that converters which ended left on it.
    std::set<std::string> workingList, endedWorkingList;
    bool MoveNoReplace(const std::string& from, const std::string& to) override;
    std::map<std::string, std::string> texts;  // what WriteNewText wrote
    bool WriteNewText(const std::string& path, const std::string& text) override {
        if (files.count(path)) return false;
        files[path] = text.size();
        texts[path] = text;
        return true;
    }
    std::optional<std::string> ReadText(const std::string& path) override {
        const auto text = texts.find(path);
        if (!files.count(path) || text == texts.end()) return std::nullopt;
        return text->second;
    }
    bool ReplaceWith(const std::string& from, const std::string& to) override {
        if (!files.count(from) || folders.count(to)) return false;
        files[to] = files[from];
        texts[to] = texts[from];
        files.erase(from);
        texts.erase(from);
        return true;
    }
    std::vector<std::string> FileNamesIn(const std::string& folder) override;
    // EncoderPort
    EncoderRun StartProbe(const std::string& input, const std::string& output, PositionListener& listener,
                          ProbeValues& values) override;
    // Reports go round the conversions running, one each in turn, until one ends.
    // ReportRound sends one from each that has one left and is not waiting
    // for the answer to a report of its own, as while a question is open.
    void ReportRound();
    EncoderRun StartConvert(const std::string& input, const std::string& output, PositionListener& listener) override;
    std::pair<PositionListener*, EncoderRun> WaitForAnEnd() override;
    // UserPort
    using UserPort::Tell;
    void Tell(const std::string& text, Notice kind) override { told.push_back({text, kind}); }
    bool AskYesNo(const std::string& question) override;
    bool Offer(const std::string& text, Notice kind) override {
        told.push_back({text, kind});
        return takesOffers;
    }
    // ProgressPort
    void Open(const std::string& text) override;
    void Show(const std::string& text, int32_t perMille) override;
    void ShowFile(const std::string& file) override { shownFiles.push_back(file); }
    bool StopRequested() override { return stopRequested; }
    void ClearStopRequest() override { stopRequested = false; }
    void KeepResponsive() override {}
    void Close() override { ++closed; }
    int32_t WhenDone() override { return whenDone; }
    // ClockPort
    uint32_t NowMs() override;
    // JobRowsPort
    std::vector<std::string> Paths() override { return rows; }
    void Append(const std::string& path) override;
    RowStatus Status(int32_t row) override { return statuses.at(row); }
    void SetStatus(int32_t row, const RowStatus& status) override;
    // DesktopPort
    void BatchStarted() override;
    void ShowProgress(int32_t perMille, TaskState state) override;
    void BatchEnded() override;
    void ShowInFolder(const std::string& file) override { desktopLog.push_back("show " + file); }

    std::vector<std::string> ToldTexts() const;

private:
    EncoderScript& ScriptFor(const std::string& input);
    struct Running {
        std::string input, output;
        PositionListener* listener;
        size_t next = 0;  // its next report
        bool stopped = false;
        bool reporting = false;  // waits for the answer to a report
        ProbeValues* probe = nullptr;  // a probe's, which reports no position
    };
    std::vector<Running> m_running;
    // Sends the conversion's next report; false when it has none left.
    bool SendNextReport(size_t index);
};

}  // namespace fakeworld
