// The host's ffmpeg and ffprobe, for tests that make clips and read
// outputs back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace hosttools {

using Fields = std::map<std::string, std::string>;

tarvelenc::ToolRunner& Tools();

// Runs a tool to its end; a failure fails the current test.
std::string HostTool(tarvelenc::Tool tool, const std::vector<std::string>& arguments);

// A clip from lavfi sources (audio optional) with the given codec options.
void MakeClip(const std::string& path, const std::string& video, const std::string& audio,
              const std::vector<std::string>& codecs);

// The first video and audio streams and the container, as ffprobe sees them.
struct ProbedFile {
    Fields format, video, audio;
};
ProbedFile ProbeOutput(const std::string& path);

// The last value of a lavfi frame tag over a whole file, read through the
// "movie" or "amovie" source; NaN when there is none.
double LastFrameTag(const std::string& path, const std::string& filter, const std::string& tag,
                    const std::string& source);

// The picture inside black bars, as cropdetect finds it in the last frames.
struct ActivePicture {
    double width, height;
};
ActivePicture MeasureActivePicture(const std::string& path);

// Runs any host program (under Wine) to its end, with its output and errors
// collected; `exitCode` is -1 when it did not end in time.
std::string HostProgram(const std::vector<std::string>& commandLine, int& exitCode);

// Whether a host process runs whose command line matches the pattern
// (pgrep -f). Wine's processes show their Windows command lines there.
bool HostProcessRuns(const std::string& pattern);

// `name` as a pattern that finds it in a command line but not in the
// pattern's own text: each dot is escaped, so the sh that runs pgrep or
// pkill with it does not match.
std::string Literal(const std::string& name);

}  // namespace hosttools
