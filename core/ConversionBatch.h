// Converting the whole job list, in order, into the output folder: the
// names, what is deleted, each file's result, stopping, the final message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BatchReport.h"
#include "ConverterPorts.h"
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

struct BatchOutcome {
    enum End {
        NothingToConvert,  // the list is empty
        AllDone,           // every row was converted already, and the user wanted no second time
        FolderNotMade,
        EncoderMissing,    // the encoder could not be started
        EngineMissing,     // the encoder's FFmpeg is missing or cannot start
        FolderUnwritable,  // the output folder went away, is read-only or full
        Stopped,           // the user stopped it
        Finished,
    } end = NothingToConvert;
    // One result for each row the batch converted, in list order.
    std::vector<FileResult> results;
};

// The first text of the progress window.
extern const char* const kBatchStartText;

class ConversionBatch : private PositionListener {
public:
    ConversionBatch(const BatchPorts& ports, const EngineState& state);

    // Converts the rows that are not done with these `choices` (an
    // OutputChoicesText) or whose output is gone.
    BatchOutcome Run(const std::string& outputFolder, int32_t format, const std::string& choices);

private:
    // A position report while a file converts: the progress shown, and the
    // question whether to stop once the user asked.
    int32_t OnPosition(double seconds) override;
    struct RowRun {
        FileResult result;
        std::string output;   // the name the whole output (or the part kept) was given
        std::string written;  // what this run wrote and left unnamed, if anything
        bool encoderMissing = false;
        uint32_t batchEnder = 0;  // an exit status that fails every further file alike, or 0
        std::string encoder;
    };
    RowRun ConvertRow(const std::string& input, const std::string& folder, int32_t format);
    // The first name the naming rule gives `input` that nothing holds.
    OutputPathResult FreeName(const std::string& input, const std::string& folder, int32_t format);
    // Gives a whole output `name` (the first free one for `input` when
    // empty), or the next free one when another program took it meanwhile;
    // nothing is ever replaced.
    bool TakeName(const std::string& working, std::string name, const std::string& input, const std::string& folder,
                  int32_t format, std::string& taken);
    std::vector<int32_t> RowsToConvert(const std::string& choices);
    // A row's state once its run ended, and the taskbar's after a failure.
    void ShowRowResult(int32_t row, const RowRun& run, const std::string& choices);
    // The last message: the result, the failed files, the folder to open.
    void TellTheResult(int rowCount, const std::vector<FailedFile>& failed, const std::string& folder,
                       const std::string& firstOutput);
    // The stop question, with the taskbar showing the batch paused meanwhile.
    bool AskToStop();

    BatchPorts m_ports;
    EngineState m_state;
    std::vector<std::string> m_inputs;
    PathSet m_outputs;  // every name this batch gave out
    bool m_stopConfirmed = false;  // the user said yes to stopping during this file
    double m_lastPosition = 0;     // of the current file, as last reported
    double m_batchSeconds = 0;     // the durations of the rows being converted
    int m_rowPercent = 0;          // of the row converting now, as its status shows it
    int32_t m_perMille = 0;        // of the batch, as the taskbar shows it
    DesktopPort::TaskState m_taskState = DesktopPort::Running;
};
