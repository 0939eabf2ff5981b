// What the end of an encoder run means, one row per way it can end: each
// exit status the bridge ends with, a status it never ends with (someone
// else ended the run), and an encoder that could not start. The add, the
// batch and the final message read their decisions here.
#pragma once

#include <cstdint>
#include <string>

#include "BatchReport.h"
#include "ConverterPorts.h"

// Whose name a message's "%s" takes.
enum class MessageSubject { Nothing, Encoder, EncoderFolder, OutputFolder };

struct EncoderEnding {
    uint32_t status;
    FileResult::Kind result;  // of the file the run was for
    const char* reason;       // why that file failed; "" when it did not
    // A cause every further file would fail for alike: the batch ends with
    // `message` (Finished: it goes on).
    BatchOutcome::End endsBatch;
    // The files converting beside it fail for the same cause; otherwise they
    // stop and wait for the next Convert.
    bool failsTheOthers;
    bool endsAdd;             // the add tries no further file and says `message`
    const char* message;      // told once when it ends the batch or the add
    MessageSubject subject;
    bool mayHaveWritten;      // the output may hold what the run wrote
};

const EncoderEnding& EndingOf(const EncoderRun& run);
const EncoderEnding& EndingOfStatus(uint32_t status);

// The ending's message with its subject: the encoder's path or folder, or the output folder.
std::string EndingMessage(const EncoderEnding& ending, const std::string& encoder, const std::string& outputFolder);
