// What the job list's add and the batch need of the world, as small
// interfaces: the windows and the platform implement them, the tests fake
// them. Nothing here knows of windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EncoderProtocol.h"
#include "JobListStore.h"
#include "RowStatus.h"

// The file system as the add and the batch use it.
class FileSystemPort {
public:
    virtual ~FileSystemPort() = default;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsFolder(const std::string& path) = 0;
    // The size of a file; nothing for a folder or a missing file.
    virtual std::optional<uint64_t> FileSize(const std::string& path) = 0;
    // Makes the folder with its missing parents; false when it cannot be made.
    virtual bool CreateFolderPath(const std::string& folder) = 0;
    virtual bool Delete(const std::string& path) = 0;
    // A name beside `path` to write it under until it is whole: no player
    // takes it for a video, no other converter writes under it, and no
    // user's file carries it. It is listed as in progress until forgotten.
    virtual std::string WorkingName(const std::string& path) = 0;
    // Takes a working file off the list once it is gone or renamed.
    virtual void ForgetWorkingFile(const std::string& working) = 0;
    // The listed working files of converters that no longer run (killed,
    // crashed, their computer switched off).
    virtual std::vector<std::string> LeftWorkingFiles() = 0;
    // Renames `from` to `to` unless something already has that name; false
    // then, or when it cannot be done.
    virtual bool MoveNoReplace(const std::string& from, const std::string& to) = 0;
    // Writes a new text file, through to the disk; false when `path`
    // exists or cannot be written.
    virtual bool WriteNewText(const std::string& path, const std::string& text) = 0;
    // A whole file's bytes; nothing when it cannot be read.
    virtual std::optional<std::string> ReadText(const std::string& path) = 0;
    // Renames `from` to `to`, replacing what `to` was, in one step.
    virtual bool ReplaceWith(const std::string& from, const std::string& to) = 0;
    // The names of the files (not folders) directly inside a folder.
    virtual std::vector<std::string> FileNamesIn(const std::string& folder) = 0;
};

// Hears the encoder's position reports while a file converts.
class PositionListener {
public:
    virtual ~PositionListener() = default;
    // `seconds` into the current file; the reply is 1 when the encoder must stop.
    virtual int32_t OnPosition(double seconds) = 0;
    // What of the source the output will do without; a probe has nothing to hear.
    virtual void OnLeftOut(const LeftOutTracks&) {}
};

// A probe's values as its reports give them, for a probe that runs beside
// others and so cannot use the job list's one probe slot.
struct ProbeValues {
    double fields[5] = {};     // by report code, NotifyDuration to NotifyFrameRate (frames per second)
    bool reported[5] = {};
    bool failed = false;       // a value refused the file
};

struct EncoderRun {
    bool started = false;
    uint32_t exitStatus = 0;  // when started
    std::string encoder;      // the program that was (or could not be) started
};

// The encoder on the current row's settings. Runs go side by side, each
// known by its own listener, which hears a conversion's positions while
// WaitForAnEnd waits.
class EncoderPort {
public:
    virtual ~EncoderPort() = default;
    // Starts converting; `started` is false when the encoder could not start.
    virtual EncoderRun StartConvert(const std::string& input, const std::string& output,
                                    PositionListener& listener) = 0;
    // Starts a probe, whose values land in `values`.
    virtual EncoderRun StartProbe(const std::string& input, const std::string& output, PositionListener& listener,
                                  ProbeValues& values) = 0;
    // Waits until one of the runs started ends: whose (its listener) and
    // how. Only called while one runs.
    virtual std::pair<PositionListener*, EncoderRun> WaitForAnEnd() = 0;
};

// `format` with its one "%s" filled in by `value`.
std::string FillIn(const char* format, const std::string& value);

// What the user is told or asked.
class UserPort {
public:
    enum Notice { Plain, Information, Warning, Error };
    virtual ~UserPort() = default;
    virtual void Tell(const std::string& text, Notice kind = Plain) = 0;
    virtual bool AskYesNo(const std::string& question) = 0;
    // A message that ends with an offer; true when the user takes it.
    virtual bool Offer(const std::string& text, Notice kind) = 0;

    // A text with one "%s" filled in.
    void Tell(const char* format, const std::string& value, Notice kind = Plain);
};

// The progress window of a batch.
class ProgressPort {
public:
    virtual ~ProgressPort() = default;
    // Shown with `text` and nothing done; the rest of the program waits.
    virtual void Open(const std::string& text) = 0;
    // `perMille` of the batch done.
    virtual void Show(const std::string& text, int32_t perMille) = 0;
    // Which file it is on, as its title says: "2 of 5: holiday.mov".
    virtual void ShowFile(const std::string& file) = 0;
    // The user asked to stop; cleared when the user then says no.
    virtual bool StopRequested() = 0;
    virtual void ClearStopRequest() = 0;
    // Lets the windows handle what is waiting, so that Cancel is heard
    // while reports come fast.
    virtual void KeepResponsive() = 0;
    virtual void Close() = 0;
    // What the user wants done once the batch is: an index of WhenDoneChoices.
    virtual int32_t WhenDone() = 0;
};

// Milliseconds from some fixed moment, wrapping as a 32-bit tick count does.
class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual uint32_t NowMs() = 0;
};

// The job list's rows: the input paths live with the rows.
class JobRowsPort {
public:
    virtual ~JobRowsPort() = default;
    virtual std::vector<std::string> Paths() = 0;
    // A new last row for a file just probed, from the probe slot, which it takes.
    virtual void Append(const std::string& path) = 0;
    // Each row's state, which moves with the row.
    virtual RowStatus Status(int32_t row) = 0;
    virtual void SetStatus(int32_t row, const RowStatus& status) = 0;
};

// What the desktop shows of a long batch, and the folder it opens.
class DesktopPort {
public:
    enum TaskState { Running, Paused, Failing };
    virtual ~DesktopPort() = default;
    // The computer stays awake (the display may sleep) and the taskbar
    // button shows the batch's progress.
    virtual void BatchStarted() = 0;
    virtual void ShowProgress(int32_t perMille, TaskState state) = 0;
    // However the batch ended: sleep is allowed again, the taskbar button
    // is cleared, and it flashes when the program is not in front.
    virtual void BatchEnded() = 0;
    // Opens the folder that holds `file`, with the file selected.
    virtual void ShowInFolder(const std::string& file) = 0;
};

// The process-wide state the add and the batch read and write, handed in
// by reference so that each test can have its own.
struct EngineState {
    JobListStore& jobs;
    int32_t& currentFileIndex;
    int& probeFailed;
    int& notifyCounter;
    double& lastProgressValue;
    uint32_t& batchStartTick;
    double& doneSeconds;
};

// The program's own: the process-wide variables.
EngineState ProcessEngineState();
