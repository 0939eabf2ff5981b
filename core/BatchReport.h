// What became of each file of a batch, and the final message that says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The result of one file of a batch.
struct FileResult {
    enum Kind {
        Converted,
        EncoderFailed,      // exitCode holds the encoder's exit status
        SourceMissing,      // the input was gone when its turn came
        OutputPathTooLong,
        NoFreeOutputName,
        NoOutputWritten,    // the encoder said done but left no file
        OutputNotNamed,     // the whole output could not be given its name
    } kind = Converted;
    uint32_t exitCode = 0;

    bool Failed() const { return kind != Converted; }
};

// Converted for exit status 0, EncoderFailed with the status otherwise.
FileResult ResultOfExitStatus(uint32_t exitCode);

// A few words on why a file failed; "" for a converted one.
std::string FailureReason(const FileResult& result);

struct FailedFile {
    std::string path;
    FileResult result;
};

// At most this many failed files are named in the final message.
constexpr size_t kMaxNamedFailures = 15;

// "Mission accomplished! Total Time:%s" when nothing failed; otherwise
// "Converted N of M files. Total Time:%s", a blank line and a line per
// failed file ("path: reason").
std::string BatchResultText(int fileCount, const std::vector<FailedFile>& failed, uint32_t elapsedSeconds);
