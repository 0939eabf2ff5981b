// What became of each file of a batch, and the final message that says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EncoderProtocol.h"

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
        Partial,            // only part of the source could be read; what was made is kept
        EndedFromOutside,   // the encoder was killed or crashed; exitCode holds how it ended
    } kind = Converted;
    uint32_t exitCode = 0;
    uint32_t readSeconds = 0, sourceSeconds = 0;  // of a partial one

    bool Failed() const { return kind != Converted; }
};

// How a batch ended, and what became of each file it converted.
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
    // What the user wants done now (an index of WhenDoneChoices), and then
    // the last message, which is not shown: whoever does it shows it.
    int32_t whenDone = 0;
    std::string lastMessage;
};

// The file's result for an encoder's exit status, as EncoderEndings says.
FileResult ResultOfExitStatus(uint32_t exitCode);

// A few words on why a file failed; "" for a converted one.
std::string FailureReason(const FileResult& result);

struct FailedFile {
    std::string path;
    FileResult result;
};

// What of its source a converted file does without, and why, in one line:
// "2 subtitle tracks and 1 audio track not kept: AVI holds one sound track
// and no subtitles"; "" when nothing was left out. `format` is the output
// format's name.
std::string LeftOutText(const LeftOutTracks& left, const std::string& format);

// At most this many failed files are named in the final message.
constexpr size_t kMaxNamedFailures = 20;

// "Mission accomplished! Total Time:%s" when nothing failed; otherwise
// "Converted N of M files. Total Time:%s", a blank line and a line per
// failed file ("path: reason"). `leftOutFiles` converted files that do
// without part of their source are counted in a line below the first.
// `fullList` names the file that lists every failed file, when the message
// cannot; "" when there is none.
std::string BatchResultText(int fileCount, const std::vector<FailedFile>& failed, uint32_t elapsedSeconds,
                            const std::string& fullList = std::string(), int leftOutFiles = 0);

// What follows the final message when something was made: where it is,
// and the offer to open that folder.
std::string OutputFolderOffer(const std::string& folder);

// Every failed file with its reason, a line each.
std::string FailedFilesText(const std::vector<FailedFile>& failed);
