/*
 * Tests how an encoder run's ending is turned into decisions. EndingOf picks a row from whether
 * the run started and its exit status. The row says how the batch ends, whether the other rows
 * fail, whether the add stops, whether an output may exist, and what reason to show. EndingMessage
 * then turns a row into the text shown to the user.
 */
#include "EncoderEndings.h"

#include <gtest/gtest.h>

#include "EncoderProtocol.h"

namespace {

// Builds a run that started and ended with the given status, always from the same encoder path.
EncoderRun Ended(uint32_t status) {
    EncoderRun run;
    run.started = true;
    run.exitStatus = status;
    run.encoder = "C:\\Program\\tarvelenc.exe";
    return run;
}

// What each way of ending decides for the batch and the add.
TEST(EncoderEndings, EachEndDecidesForTheBatchAndTheAdd) {
    // A default EncoderRun has not started. That alone selects the not-started row, whatever its
    // exit status.
    EncoderRun notStarted;
    notStarted.encoder = "C:\\Program\\tarvelenc.exe";
    // Only the cannot-write ending fails the other rows, and only the engine-missing and
    // not-started endings stop the add. Would-replace-input and not-started are the only endings
    // that rule out a written output. Statuses the bridge does not define, such as 1 and
    // 0xC0000005, read as ended from outside.
    const struct {
        const char* name;
        EncoderRun run;
        BatchOutcome::End endsBatch;
        bool failsTheOthers, endsAdd, mayHaveWritten;
        const char* reason;
    } cases[] = {
        {"done", Ended(ExitDone), BatchOutcome::Finished, false, false, true, ""},
        {"unreadable", Ended(ExitUnreadable), BatchOutcome::Finished, false, false, true,
         "the file could not be read or converted"},
        {"would replace input", Ended(ExitWouldReplaceInput), BatchOutcome::Finished, false, false, false,
         "the output would replace the input"},
        {"engine missing", Ended(ExitEngineMissing), BatchOutcome::EngineMissing, false, true, true,
         "the conversion engine is missing"},
        {"cannot write", Ended(ExitCannotWrite), BatchOutcome::FolderUnwritable, true, false, true,
         "the output folder cannot be written to"},
        {"partial", Ended(ExitPartial), BatchOutcome::Finished, false, false, true, ""},
        {"killed", Ended(1), BatchOutcome::Finished, false, false, true, "the conversion was ended from outside"},
        {"crashed", Ended(0xC0000005u), BatchOutcome::Finished, false, false, true,
         "the conversion was ended from outside"},
        {"not started", notStarted, BatchOutcome::EncoderMissing, false, true, false,
         "the encoder could not be started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EncoderEnding& ending = EndingOf(c.run);
        EXPECT_EQ(ending.endsBatch, c.endsBatch);
        EXPECT_EQ(ending.failsTheOthers, c.failsTheOthers);
        EXPECT_EQ(ending.endsAdd, c.endsAdd);
        EXPECT_EQ(ending.mayHaveWritten, c.mayHaveWritten);
        EXPECT_STREQ(ending.reason, c.reason);
    }
}

// Every status the bridge defines, up to ExitEndedFromOutside, must have a row of its own. Gaps
// are skipped by IsBridgeExitStatus, and any status past the last one falls back to the
// ended-from-outside row.
TEST(EncoderEndings, EveryStatusOfTheBridgeHasItsOwnRow) {
    for (uint32_t status = 0; status <= ExitEndedFromOutside; ++status) {
        if (!IsBridgeExitStatus(status)) continue;
        EXPECT_EQ(EndingOfStatus(status).status, status);
    }
    EXPECT_EQ(EndingOfStatus(ExitEndedFromOutside + 1).status, static_cast<uint32_t>(ExitEndedFromOutside));
}

// A message that ends the batch or the add names what the user can mend.
TEST(EncoderEndings, MessagesNameTheirSubject) {
    // The engine message names the encoder's folder without a trailing backslash. The folder
    // message repeats the output folder exactly as passed. The not-started message names the
    // encoder path itself.
    EncoderRun notStarted;
    const std::string encoder = "C:\\Program\\tarvelenc.exe";
    const struct {
        EncoderRun run;
        const char* text;
    } cases[] = {
        {Ended(ExitEngineMissing),
         "The conversion engine is missing or cannot start: ffmpeg.exe and ffprobe.exe must be in C:\\Program."},
        {Ended(ExitCannotWrite),
         "The output folder D:\\out\\ cannot be written to: it was removed, is read-only or is full. The "
         "conversion stopped."},
        {notStarted, "Cannot start the encoder C:\\Program\\tarvelenc.exe."},
    };
    for (const auto& c : cases) EXPECT_EQ(EndingMessage(EndingOf(c.run), encoder, "D:\\out\\"), c.text);
}

}  // namespace
