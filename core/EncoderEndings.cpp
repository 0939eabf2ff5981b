/*
 * Maps how an encoder run ended to the decisions that the add and the batch take. Find scans the
 * table for the row with an exit status. EndingOfStatus sends any status that has no row to the
 * ended-from-outside row. EndingOf sends a run that never started to the not-started row before
 * any status is read. EndingMessage then fills the row's message with the subject the row names.
 */
#include "EncoderEndings.h"

#include "EncoderProtocol.h"
#include "PathText.h"

namespace {

using End = BatchOutcome;
using Result = FileResult;
using Subject = MessageSubject;

const char* const kEngineMissing =
    "The conversion engine is missing or cannot start: ffmpeg.exe and ffprobe.exe must be in %s.";
const char* const kFolderUnwritable =
    "The output folder %s cannot be written to: it was removed, is read-only or is full. The conversion stopped.";

// status, result, reason, ends the batch, fails the others, ends the add, message, subject, may have written
const EncoderEnding kEndings[] = {
    {ExitDone, Result::Converted, "", End::Finished, false, false, "", Subject::Nothing, true},
    {ExitUnreadable, Result::EncoderFailed, "the file could not be read or converted", End::Finished, false, false,
     "", Subject::Nothing, true},
    {ExitBadRequest, Result::EncoderFailed, "the encoder did not understand the settings", End::Finished, false,
     false, "", Subject::Nothing, true},
    // The bridge refuses before writing anything.
    {ExitWouldReplaceInput, Result::EncoderFailed, "the output would replace the input", End::Finished, false, false,
     "", Subject::Nothing, false},
    {ExitStopped, Result::EncoderFailed, "the encoder was stopped", End::Finished, false, false, "",
     Subject::Nothing, true},
    {ExitEngineMissing, Result::EncoderFailed, "the conversion engine is missing", End::EngineMissing, false, true,
     kEngineMissing, Subject::EncoderFolder, true},
    {ExitCannotWrite, Result::EncoderFailed, "the output folder cannot be written to", End::FolderUnwritable, true,
     false, kFolderUnwritable, Subject::OutputFolder, true},
    // The reason names how much was read.
    {ExitPartial, Result::Partial, "", End::Finished, false, false, "", Subject::Nothing, true},
    // Nothing is wrong with the file: it waits for the next Convert.
    {ExitEndedFromOutside, Result::EndedFromOutside, "the conversion was ended from outside", End::Finished, false,
     false, "", Subject::Nothing, true},
};

// Only EndingOf returns this row, for a run that never started. Its status of 0 is never looked
// up, because Find(0) gives the ExitDone row.
const EncoderEnding kNotStarted = {0, Result::EncoderFailed, "the encoder could not be started",
                                   End::EncoderMissing, false, true, "Cannot start the encoder %s.",
                                   Subject::Encoder, false};

const EncoderEnding* Find(uint32_t status) {
    for (const EncoderEnding& ending : kEndings)
        if (ending.status == status) return &ending;
    return nullptr;
}

}  // namespace

const EncoderEnding& EndingOfStatus(uint32_t status) {
    // Any status the bridge never ends with: a kill, a crash.
    const EncoderEnding* ending = Find(status);
    // The ended-from-outside row must stay in the table, since this line dereferences what Find
    // returns for it.
    return ending ? *ending : *Find(ExitEndedFromOutside);
}

const EncoderEnding& EndingOf(const EncoderRun& run) { return run.started ? EndingOfStatus(run.exitStatus) : kNotStarted; }

std::string EndingMessage(const EncoderEnding& ending, const std::string& encoder, const std::string& outputFolder) {
    std::string subject;
    switch (ending.subject) {
    case Subject::Nothing: break;
    case Subject::Encoder: subject = encoder; break;
    case Subject::EncoderFolder:
        subject = FolderOf(encoder);
        // Drops one trailing separator, so "C:\Tools\" reads "C:\Tools"; a one-character folder
        // such as "\" is kept.
        if (subject.size() > 1 && (subject.back() == '\\' || subject.back() == '/')) subject.pop_back();
        break;
    case Subject::OutputFolder: subject = outputFolder; break;
    }
    // Rows whose subject is Nothing fill in an empty text.
    return FillIn(ending.message, subject);
}
