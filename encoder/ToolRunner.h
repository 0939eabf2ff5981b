// Running ffmpeg and ffprobe: the Windows programs bundled beside the bridge
// (or on the PATH), or, under Wine, the host's own tools.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvelenc {

enum class Tool { Ffmpeg, Ffprobe };

// Takes each piece of -progress text; false stops the tool at once.
using ProgressSink = std::function<bool(const char* data, size_t size)>;

struct RunResult {
    // EndedFromOutside: the tool, or what ran it, was ended by someone else.
    enum Outcome { Finished, Stopped, NotStarted, TimedOut, EndedFromOutside } outcome = NotStarted;
    int exitCode = -1;

    bool Succeeded() const { return outcome == Finished && exitCode == 0; }
};

class ToolRunner {
public:
    virtual ~ToolRunner() = default;

    // A full Windows path as the tools must be given it.
    virtual std::string ToolPath(const std::string& windowsPath) const = 0;
    // What FFmpeg's -progress must name for Convert to read it.
    virtual std::string ProgressTarget() const = 0;

    // Runs a tool to its end and collects its standard output; a run that
    // takes longer than `timeoutMs` is stopped.
    virtual RunResult Capture(Tool tool, const std::vector<std::string>& arguments, std::string& output,
                              unsigned timeoutMs) = 0;
    // Runs FFmpeg, handing its -progress text to `progress` as it comes.
    virtual RunResult Convert(const std::vector<std::string>& arguments, const ProgressSink& progress) = 0;
};

bool RunningUnderWine();

enum class RunnerKind { Host, Bundled };

// TARVELENC_RUNNER=host or =bundled decides, for tests. Otherwise, under Wine,
// the host's /usr/bin/ffmpeg and ffprobe when both are installed: they run
// natively, about twice as fast as the Windows builds under Wine. The bundled
// ones everywhere else; on Windows there are no host tools.
RunnerKind ChosenRunner();

std::unique_ptr<ToolRunner> MakeToolRunner();  // the chosen one
std::unique_ptr<ToolRunner> MakeToolRunner(RunnerKind kind);
std::unique_ptr<ToolRunner> MakeWindowsToolRunner();

}  // namespace tarvelenc
