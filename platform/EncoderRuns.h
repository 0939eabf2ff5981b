// The encoder runs of the add and the batch: each run's argument text, its
// bridge process and the window its reports come to.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ConverterPorts.h"
#include "EncodeTargets.h"
#include "EncoderProcess.h"
#include "EncoderProtocol.h"

// How many files convert at once on this machine; TARVEL_FILES_AT_ONCE
// (1 to 8) sets it, for measuring one way against the other.
int ConversionsAtOnce();

// Where an encoder run's reports go: its listener, and a probe's values.
struct EncoderReportTarget {
    PositionListener* listener;
    ProbeValues* values;
};

// Runs go side by side on the current row's media information and the
// process-wide settings; the main window, or the console converter, owns
// the one object.
class EncoderRuns : public EncoderPort {
public:
    // The folder and the targets are the owner's, read at each run.
    EncoderRuns(const std::string& programFolder, EncodeTargets& targets);
    EncoderRuns(const EncoderRuns&) = delete;
    EncoderRuns& operator=(const EncoderRuns&) = delete;

    // Builds the argument text for one encoder run and starts the encoder,
    // its reports going to a window of the run's own: positions to
    // `listener`, a probe's values to `values`. WaitForAnEnd waits for it.
    EncoderRun BuildEncoderCommand(const std::string& input, const std::string& output, EncoderMode mode,
                                   PositionListener& listener, ProbeValues* values = nullptr);

    EncoderRun StartConvert(const std::string& input, const std::string& output, PositionListener& listener) override;
    EncoderRun StartProbe(const std::string& input, const std::string& output, PositionListener& listener,
                          ProbeValues& values) override;
    std::pair<PositionListener*, EncoderRun> WaitForAnEnd() override;

    // The inputs of the conversions running now (probes are not listed), in
    // the order they started.
    std::vector<std::string> ConvertingInputs() const;
    // For a Windows session that ends now: ends every encoder, waits for them
    // to be gone and deletes the outputs the conversions were writing.
    void EndAllDeletingOutputs(FileSystemPort& files);

private:
    // An encoder running: its process and the window its reports go to.
    struct Run {
        EncoderHandle process;
        HWND reports;
        std::unique_ptr<EncoderReportTarget> target;
        std::string input, output, encoder;
        bool converts;
    };
    std::vector<EncoderHandle> Processes() const;

    const std::string& m_programFolder;
    EncodeTargets& m_targets;
    std::vector<Run> m_runs;
};
