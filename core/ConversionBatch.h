// Converting the whole job list, in order, into the output folder: the
// names, what is deleted, each file's result, stopping, the final message.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BatchReport.h"
#include "ConverterPorts.h"
#include "EncoderEndings.h"
#include "OutputName.h"

struct BatchPorts {
    FileSystemPort& files;
    EncoderPort& encoder;
    UserPort& user;
    ProgressPort& progress;
    ClockPort& clock;
    JobRowsPort& rows;
    DesktopPort& desktop;
};

// The first text of the progress window.
extern const char* const kBatchStartText;
// What the user is asked after asking to stop.
extern const char* const kStopQuestion;

// How many files convert at once on a machine with `cores` processors: one
// FFmpeg keeps little more than one core busy, as its pipeline is one thread.
int ConversionLanes(int cores);

// The progress window's title for the files converting now: "2 of 5:
// holiday.mov", "1 and 2 of 5: a.mov, b.mov". `numbers` count from 1.
std::string RunningFilesTitle(const std::vector<int>& numbers, const std::vector<std::string>& names, size_t count);

class ConversionBatch {
public:
    // Up to `lanes` files convert at once.
    ConversionBatch(const BatchPorts& ports, const EngineState& state, int lanes = 1);

    // Converts the rows that are not done with these `choices` (an
    // OutputChoicesText) or whose output is gone.
    BatchOutcome Run(const std::string& outputFolder, int32_t format, const std::string& choices);

private:
    struct RowRun {
        FileResult result;
        std::string output;   // the name the whole output (or the part kept) was given
        uint64_t outputBytes = 0;
        std::string written;  // what this run wrote and left unnamed, if anything
        const EncoderEnding* ender = nullptr;  // a cause that fails every further file alike
        bool ran = false;         // it got as far as the encoder, or to a result
        std::string encoder;
        std::string input;
        LeftOutTracks leftOut;  // what of the source a converted file does without
    };
    // A file converting: hears its own position reports.
    struct Lane : PositionListener {
        Lane(ConversionBatch& batch, size_t order, int32_t row) : batch(batch), order(order), row(row) {}
        int32_t OnPosition(double seconds) override { return batch.OnPosition(*this, seconds); }
        void OnLeftOut(const LeftOutTracks& left) override { leftOut = left; }
        ConversionBatch& batch;
        size_t order;  // among the rows this batch converts
        int32_t row;
        std::string input, named, working;
        double position = 0;        // as last reported
        int percent = 0;            // as its status shows it
        bool stopConfirmed = false;  // it was told to stop
        LeftOutTracks leftOut;       // as its encoder reported
    };

    // The steps of a batch, in order.
    // The rows to convert, once there are some, the user wants them and the
    // output folder is there; false with how the batch ended otherwise.
    bool ChooseRows(const std::string& outputFolder, const std::string& choices, std::vector<int32_t>& rows,
                    BatchOutcome::End& end);
    // Clears what ended converters left, opens the progress window and sets
    // every row to convert waiting.
    void Begin(const std::string& outputFolder, int32_t format, const std::string& choices,
               const std::vector<int32_t>& rows);
    // Up to `m_lanes` rows at once, in list order, until each ended or the batch stops.
    void ConvertRows(const std::vector<int32_t>& rows);
    // The message for how the batch ended: its cause, or the result of each file.
    void TellTheEnd(int rowCount);

    // A row starts converting, or ends at once when it cannot.
    void StartLane(size_t order, int32_t row, size_t rowCount);
    // The lane whose encoder ended, as WaitForAnEnd tells it, ends its row.
    void EndLane(const std::pair<PositionListener*, EncoderRun>& ended);
    // A position report of one lane: the progress shown, and the question
    // whether to stop once the user asked.
    int32_t OnPosition(Lane& lane, double seconds);
    // Names the row's output and starts its encoder; the run when it ended
    // before the encoder's work began.
    std::optional<RowRun> StartRow(Lane& lane);
    // What became of a lane whose encoder ended.
    RowRun FinishRow(Lane& lane, const EncoderRun& encoder);
    // The first name the naming rule gives `input` that nothing holds.
    OutputPathResult FreeName(const std::string& input);
    // Gives a whole output `name` (the first free one for `input` when
    // empty), or the next free one when another program took it meanwhile;
    // nothing is ever replaced.
    bool TakeName(const std::string& working, std::string name, const std::string& input, std::string& taken);
    std::vector<int32_t> RowsToConvert(const std::string& choices);
    // A row's state once its run ended, and the taskbar's after a failure.
    void ShowRowResult(const Lane& lane, const RowRun& run);
    // What became of a lane's row once its run ended, and whether the batch
    // goes on.
    void RowEnded(Lane& lane, RowRun run);
    // Ends the batch for a cause that would fail every further file alike,
    // once the files converting beside it have stopped.
    void EndBatch(const EncoderEnding& cause, const std::string& encoder = std::string());
    // Whether the output folder is still there, looked at no more than once
    // a second; `now` is the clock's.
    bool FolderStillThere(uint32_t now);
    // Deletes the working files that converters which ended left.
    void ClearLeftovers();
    // The title naming the files converting now, when they changed.
    void ShowRunningFiles(size_t rowCount);
    // The last message: the result, the failed files, the folder to open.
    void TellTheResult(int rowCount, const std::vector<FailedFile>& failed, const std::string& firstOutput,
                       int leftOutFiles);
    // The last message to the user, offering the folder of `firstOutput`
    // when there is one; kept for the caller when something follows the batch.
    void TellLast(const std::string& text, UserPort::Notice kind, const std::string& firstOutput);
    // The stop question, with the taskbar showing the batch paused meanwhile.
    bool AskToStop();

    BatchPorts m_ports;
    std::string m_folder, m_choices;  // of the batch running
    int32_t m_format = 0;
    uint32_t m_folderCheckedMs = 0;
    const EncoderEnding* m_ender = nullptr;  // the cause that ends it early, if any
    std::string m_enderEncoder;
    std::vector<RowRun> m_runs;  // by order among the rows converted
    std::vector<RowStatus> m_before;  // each row's state before this batch
    EngineState m_state;
    int m_lanes;
    std::vector<std::string> m_inputs;
    PathSet m_outputs;  // every name this batch gave out
    std::vector<std::unique_ptr<Lane>> m_running;
    std::string m_title;        // of the progress window
    bool m_stopping = false;    // every lane is told to stop, and none starts
    bool m_userStopped = false;  // and the user asked for it
    int32_t m_whenDone = 0;     // what follows the batch, as chosen at its end
    std::string m_lastMessage;  // kept when something follows
    bool m_asking = false;      // the stop question is open
    double m_batchSeconds = 0;  // the durations of the rows being converted
    int32_t m_perMille = 0;     // of the batch, as the taskbar shows it
    DesktopPort::TaskState m_taskState = DesktopPort::Running;
};
