#include "ConversionBatch.h"

#include "EncoderEndings.h"
#include "EncoderProtocol.h"
#include "OutputFormats.h"
#include "PathText.h"

// One row of a batch: its output's name, its encoder's start, and what became of it.

namespace {

// C:\v\clip.mov as if it were C:\v\clip_partial.mov, for naming a part kept.
std::string PartialName(const std::string& input) {
    const std::string name = FileNamePart(input);
    const bool dotted = name.find('.') != std::string::npos;
    return FolderOf(input) + WithoutExtension(name) + "_partial" + (dotted ? "." + ExtensionOf(name) : "");
}

}  // namespace

void ConversionBatch::ShowRowResult(const Lane& lane, const RowRun& run) {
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
        done.madeWith = m_choices;
        if (OutputFormats.Has(m_format)) done.leftOut = LeftOutText(run.leftOut, OutputFormats[m_format].name);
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

std::optional<ConversionBatch::RowRun> ConversionBatch::StartRow(Lane& lane) {
    RowRun run;
    run.ran = true;
    m_state.currentFileIndex = lane.row;
    m_ports.rows.SetStatus(lane.row, InState(RowStatus::Converting));
    const OutputPathResult named = FreeName(lane.input);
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
    run.ender = &EndingOf(encoder);
    run.encoder = encoder.encoder;
    return run;
}

ConversionBatch::RowRun ConversionBatch::FinishRow(Lane& lane, const EncoderRun& encoder) {
    RowRun run;
    run.ran = true;
    run.encoder = encoder.encoder;
    const std::string& working = lane.working;
    const EncoderEnding& ending = EndingOf(encoder);
    if (ending.endsBatch != BatchOutcome::Finished) {
        run.ender = &ending;
        run.written = working;
        return run;
    }
    run.result = ResultOfExitStatus(encoder.exitStatus);
    if (ending.mayHaveWritten) run.written = working;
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
            if (TakeName(working, name, PartialName(lane.input), run.output)) run.written.clear();
            run.outputBytes = *size;
        } else if (TakeName(working, lane.named, lane.input, run.output)) {
            run.written.clear();
            run.outputBytes = *size;
        } else {
            run.result.kind = FileResult::OutputNotNamed;
        }
    }
    // Whatever the encoder made of it, a file that failed with the folder gone failed for the folder.
    if (run.result.Failed() && run.result.kind != FileResult::EndedFromOutside && !m_ports.files.IsFolder(m_folder)) {
        run.ender = &EndingOfStatus(ExitCannotWrite);
        run.written = working;
    }
    return run;
}

OutputPathResult ConversionBatch::FreeName(const std::string& input) {
    return MakeListOutputPath(
        m_folder, input, m_format, [this](const std::string& path) { return m_ports.files.Exists(path); }, m_inputs,
        m_outputs);
}

bool ConversionBatch::TakeName(const std::string& working, std::string name, const std::string& input,
                               std::string& taken) {
    for (int tries = 0; tries < 100; ++tries) {
        if (name.empty()) {
            const OutputPathResult next = FreeName(input);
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
