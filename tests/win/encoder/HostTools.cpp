/*
 * Runs the host's ffmpeg, ffprobe and any other host program for tests, through one host runner
 * that every helper shares. HostTool and HostProgram return a tool's output and fail the current
 * test when the run fails or does not end. MakeClip and ProbeOutput build lavfi clips and read
 * back container and stream fields. LastFrameTag and MeasureActivePicture run a filter over a file
 * and keep the last tag value. HostProgram learns a program's end only from a status file written
 * by an sh wrapper, and every path goes to the host through the runner's ToolPath.
 */
#include "HostTools.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "BridgeArguments.h"
#include "TestSupport.h"

namespace hosttools {

using tarvelenc::Tool;

// Made on the first call and kept for the rest of the test program, so every helper here uses the
// same host runner.
tarvelenc::ToolRunner& Tools() {
    // The host's tools whichever runner the bridge under test uses.
    static std::unique_ptr<tarvelenc::ToolRunner> tools = tarvelenc::MakeToolRunner(tarvelenc::RunnerKind::Host);
    return *tools;
}

std::string HostTool(Tool tool, const std::vector<std::string>& arguments) {
    std::string output;
    // Capture collects the tool's output into `output`, with 120000 as its time limit.
    const auto run = Tools().Capture(tool, arguments, output, 120000);
    // EXPECT rather than ASSERT: the test carries on with whatever output was captured.
    EXPECT_TRUE(run.Succeeded()) << "host tool failed with " << run.exitCode;
    return output;
}

void MakeClip(const std::string& path, const std::string& video, const std::string& audio,
              const std::vector<std::string>& codecs) {
    // -y lets a clip be made again over an existing file.
    std::vector<std::string> a = {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", video};
    // The audio is a second lavfi input, written as two channels.
    if (!audio.empty()) a.insert(a.end(), {"-f", "lavfi", "-i", audio, "-ac", "2"});
    a.insert(a.end(), codecs.begin(), codecs.end());
    // -shortest ends the clip with its shorter input; the output path is the last argument, as
    // ffmpeg needs.
    a.insert(a.end(), {"-shortest", Tools().ToolPath(path)});
    HostTool(Tool::Ffmpeg, a);
}

ProbedFile ProbeOutput(const std::string& path) {
    const std::string text = HostTool(
        Tool::Ffprobe,
        {"-v", "error", "-show_entries",
         "format=format_name,duration:stream=codec_type,codec_name,codec_tag_string,profile,pix_fmt,width,height,"
         "sample_aspect_ratio,display_aspect_ratio,r_frame_rate,sample_rate,channels",
         "-of", "compact", Tools().ToolPath(path)});
    ProbedFile probed;
    std::istringstream lines(text);
    // Each compact line is a kind, then name=value items, all split by '|', e.g.
    // "stream|codec_type=video|codec_name=mpeg4" gives kind "stream" and fields codec_type=video,
    // codec_name=mpeg4.
    for (std::string line; std::getline(lines, line);) {
        Fields fields;
        std::istringstream items(line);
        std::string kind;
        std::getline(items, kind, '|');
        for (std::string item; std::getline(items, item, '|');) {
            const size_t eq = item.find('=');
            // Items without '=' are dropped; a value keeps anything after its first '='.
            if (eq != std::string::npos) fields[item.substr(0, eq)] = item.substr(eq + 1);
        }
        Fields* target = kind == "format"                   ? &probed.format
                         : fields["codec_type"] == "video" ? &probed.video
                         : fields["codec_type"] == "audio" ? &probed.audio
                                                            : nullptr;
        // Only the first line of each kind is kept, so later video or audio streams never
        // overwrite the first.
        if (target && target->empty()) *target = fields;
    }
    return probed;
}

namespace {

// `text` with `escape` before each `special`.
std::string Escaped(const std::string& text, char special, const char* escape) {
    std::string escaped;
    // E.g. GraphPath turns "C:/x" into "C\\:/x", two backslashes before the colon.
    for (char c : text) {
        if (c == special) escaped += escape;
        escaped += c;
    }
    return escaped;
}

// A path inside a filter graph: its colons escaped for both levels of parsing.
std::string GraphPath(const std::string& hostPath) { return Escaped(hostPath, ':', "\\\\"); }

}  // namespace

double LastFrameTag(const std::string& path, const std::string& filter, const std::string& tag,
                    const std::string& source) {
    // The graph reads like "movie=<path>,cropdetect=...", so ffprobe decodes the whole file, and
    // csv=p=0 prints one bare tag value per line.
    const std::string text =
        HostTool(Tool::Ffprobe, {"-v", "error", "-f", "lavfi", "-i", source + "=" + GraphPath(Tools().ToolPath(path)) + "," + filter,
                                 "-show_entries", "frame_tags=" + tag, "-of", "csv=p=0"});
    std::istringstream lines(text);
    double last = NAN;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line != "\r") last = std::atof(line.c_str());
    return last;
}

ActivePicture MeasureActivePicture(const std::string& path) {
    // Each dimension costs a full ffprobe run over the file.
    const char* const filter = "cropdetect=limit=0.1:round=2:reset=1";
    return {LastFrameTag(path, filter, "lavfi.cropdetect.w", "movie"),
            LastFrameTag(path, filter, "lavfi.cropdetect.h", "movie")};
}

std::string HostProgram(const std::vector<std::string>& commandLine, int& exitCode) {
    // Under Wine a host program has no waitable handle: a fixed sh script
    // writes its output and then its exit status to files.
    testsupport::TempFolder folder;
    const std::string status = folder.File("status"), output = folder.File("output");
    // The script takes the status file as $1 and the output file as $2, runs the rest with stdout
    // and stderr in the output file, and only then writes the exit status, so a status means the
    // output is complete.
    std::vector<std::string> line = {"/bin/sh", "-c", "s=$1 o=$2; shift 2; \"$@\" >\"$o\" 2>&1; echo $? >\"$s\"", "sh",
                                     Tools().ToolPath(status), Tools().ToolPath(output)};
    line.insert(line.end(), commandLine.begin(), commandLine.end());
    std::string text = tarvelenc::JoinArguments(line);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    exitCode = -1;
    // CreateProcessA may write into its command-line buffer, hence the mutable string.
    if (!CreateProcessA(nullptr, &text[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start " << commandLine.front();
        return std::string();
    }
    // Both handles are closed at once; the program's end is known only from the status file.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const bool ended = testsupport::WaitUntil(
        [&] {
            const std::string s = testsupport::ReadWholeFile(status);
            // echo ends the status with a newline, so a half-written status is never read.
            return !s.empty() && s.back() == '\n';
        },
        120000);
    EXPECT_TRUE(ended) << commandLine.front() << " did not end";
    // On a time-out exitCode stays -1, and whatever output exists is still returned.
    if (ended) exitCode = std::atoi(testsupport::ReadWholeFile(status).c_str());
    return testsupport::ReadWholeFile(output);
}

bool HostProcessRuns(const std::string& pattern) {
    int code = -1;
    HostProgram({"/usr/bin/pgrep", "-f", pattern}, code);
    // pgrep exits 0 when a process matches and 1 when none does; anything else, including -1 from
    // HostProgram, is an error.
    EXPECT_TRUE(code == 0 || code == 1) << "pgrep failed with " << code;
    return code == 0;
}

// E.g. "a.vob" becomes "a\.vob".
std::string Literal(const std::string& name) { return Escaped(name, '.', "\\"); }

}  // namespace hosttools
