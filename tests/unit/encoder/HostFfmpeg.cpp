/*
 * Runs the host's ffmpeg and ffprobe as child processes and turns what they print into numbers for
 * tests. Run is the only path to a child: every other function builds an argument list, hands it
 * to Run and parses the text that comes back. Convert takes settings through the converter's
 * argument text, parses it back into a request, probes the source's picture and tracks, translates
 * the request to ffmpeg arguments and runs them. FirstPicture, BrightBox and ShownShape measure
 * the first frame, while FlashLessBeep, FrameTags and Loudness read per-frame lavfi tags.
 * ScratchFolder owns a temporary folder for the outputs.
 */
#include "HostFfmpeg.h"

#include "ArgumentText.h"
#include "BridgeArguments.h"
#include "OutputName.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hostffmpeg {

std::string Run(const std::vector<std::string>& argv) {
    // mkstemp fills in the Xs in place, so the array must be writable. Standard error goes to a
    // file rather than a second pipe, so a child that writes a lot of errors cannot block while
    // the parent reads only standard output.
    char errorsPath[] = "/tmp/tarvel-errors-XXXXXX";
    const int errors = mkstemp(errorsPath);
    int out[2];
    if (errors < 0 || pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    const pid_t pid = fork();
    // In the child, standard output becomes the pipe's write end and standard error the file, and
    // only the write end of the pipe is kept.
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(errors, 2);
        close(out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execvp searches PATH, so "ffmpeg" and "ffprobe" are the host's programs. It returns only
        // when the start fails, and 127 then shows up in the parent as a failed exit status.
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent must close its copy of the write end, or read would never see end of file after
    // the child exits.
    close(out[1]);
    std::string output;
    char buffer[65536];
    // The pipe is drained before waitpid, so a child whose output is larger than the pipe holds is
    // not left blocked on a write.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream errorText(errorsPath);
    const std::string messages((std::istreambuf_iterator<char>(errorText)), std::istreambuf_iterator<char>());
    close(errors);
    unlink(errorsPath);
    // A death by signal or any nonzero status is a failure: the command line and the child's error
    // text go into the test failure, and "" is returned.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& a : argv) line += a + " ";
        ADD_FAILURE() << line << "\n" << messages;
        return "";
    }
    return output;
}

std::string Convert(const SettingsRecord& s, const MediaInfo& source, const std::string& input,
                    const std::string& stem, int frames) {
    const std::string output = stem + "." + FormatExtension(s.outputFormat);
    EncodeTargets targets;
    const tarvelenc::ParsedRequest request = tarvelenc::ParseRequest(
        tarvelenc::SplitArguments(ArgumentTextForRun(s, source, input, output, ModeConvert, 0, targets)));
    // EXPECT rather than ASSERT: a parse error is reported, but translation still goes ahead with
    // whatever the request holds.
    EXPECT_TRUE(request.ok) << request.error;
    // As the bridge does: the source's picture probed first.
    tarvelenc::RunContext context;
    context.letterbox = s.letterbox ? tarvelenc::Letterbox::On : tarvelenc::Letterbox::Off;
    std::vector<std::string> probe = {"ffprobe"};
    for (const std::string& a : tarvelenc::ProbeArguments(input)) probe.push_back(a);
    // If ffprobe fails, Run has already failed the test and ParseSourcePicture is given empty
    // text.
    context.source = tarvelenc::ParseSourcePicture(Run(probe));
    // And its tracks beside the picture.
    std::vector<std::string> listing = {"ffprobe"};
    for (const std::string& a : tarvelenc::TrackListArguments(input)) listing.push_back(a);
    context.tracks = tarvelenc::ParseSourceTracks(Run(listing));
    const tarvelenc::Translation t =
        tarvelenc::TranslateToFfmpeg(request.request.options, input, output, "/dev/null", context);
    EXPECT_TRUE(t.ok) << t.error;
    // The path is still returned, so later reads by the caller fail on a missing file rather than
    // on a missing value.
    if (!t.ok) return output;
    std::vector<std::string> argv = {"ffmpeg"};
    // ffmpeg applies an output option to the file that follows it, so the frame limit is slipped
    // in before the last argument, the output path. Everything but that last argument is copied
    // first, which assumes the translation produced at least one argument.
    argv.insert(argv.end(), t.arguments.begin(), t.arguments.end() - 1);
    if (frames > 0) argv.insert(argv.end(), {"-frames:v", std::to_string(frames)});
    argv.push_back(t.arguments.back());
    Run(argv);
    return output;
}

Picture FirstPicture(const std::string& path) {
    Picture p;
    // default=nw=1 prints one key=value line per field, with no section wrappers around them.
    const std::string fields = Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "stream=width,height,sample_aspect_ratio", "-of", "default=nw=1", path});
    int sarNum = 0, sarDen = 0;
    // Each line is tried against all three patterns. sscanf stops at the first literal that does
    // not match, so only the matching pattern assigns its field.
    for (const char* line = fields.c_str(); *line; ) {
        std::sscanf(line, "width=%d", &p.width);
        std::sscanf(line, "height=%d", &p.height);
        std::sscanf(line, "sample_aspect_ratio=%d:%d", &sarNum, &sarDen);
        const char* next = std::strchr(line, '\n');
        if (!next) break;
        line = next + 1;
    }
    // A ratio such as 0:1 or N/A leaves the pixel aspect at 1. Example: a sample aspect of 64:45
    // gives about 1.42.
    if (sarNum > 0 && sarDen > 0) p.pixelAspect = static_cast<double>(sarNum) / sarDen;
    const std::string raw = Run({"ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-frames:v", "1",
                                 "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    p.luma.assign(raw.begin(), raw.end());
    EXPECT_EQ(p.luma.size(), static_cast<size_t>(p.width) * p.height) << path;
    // On a size mismatch the luma is replaced with zeros, so BrightBox's indexing stays inside the
    // buffer. The failure is already on record from the line above.
    if (p.luma.size() != static_cast<size_t>(p.width) * p.height) p.luma.assign(static_cast<size_t>(p.width) * p.height, 0);
    return p;
}

Box BrightBox(const Picture& p, uint8_t threshold) {
    // The sentinels leave right at -1 when no pixel is above the threshold.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.luma[static_cast<size_t>(y) * p.width + x] > threshold) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // With no bright pixel the box is 0×0, which ShownShape turns into 0.
    if (right < 0) return {};
    // The bounds are inclusive: bright pixels in columns 10 through 19 give a width of 10.
    return {right - left + 1, bottom - top + 1};
}

double ShownShape(const Picture& p, const Box& b) {
    // Example: a 100×100 box at pixel aspect 64/45 is shown about 1.42 wide per unit of height. A
    // zero height gives 0 instead of a division by zero.
    return b.height > 0 ? b.width * p.pixelAspect / b.height : 0;
}

namespace {

// The times at which a per-frame value first rises above `threshold` after
// staying below it for a second; -inf and missing values count as below.
std::vector<double> Onsets(const std::string& csv, double threshold) {
    std::vector<double> onsets;
    // Starting at -10 lets the first reading above the threshold count as an onset even at time 0.
    double last = -10;
    for (size_t start = 0; start < csv.size();) {
        size_t end = csv.find('\n', start);
        if (end == std::string::npos) end = csv.size();
        const std::string line = csv.substr(start, end - start);
        start = end + 1;
        double t = 0, value = 0;
        // The test is !(value > threshold) rather than value <= threshold, so a NaN value also
        // counts as below and is skipped.
        if (std::sscanf(line.c_str(), "%lf,%lf", &t, &value) != 2 || !(value > threshold)) continue;
        // last moves with every reading above the threshold, so a run of such readings gives one
        // onset. Example: readings above it from 0.0 to 0.2 s, then at 1.1 s and 2.0 s, give
        // onsets at 0.0 and 2.0 only.
        if (t - last > 1) onsets.push_back(t);
        last = t;
    }
    return onsets;
}

}  // namespace

std::vector<double> FlashLessBeep(const std::string& path) {
    const std::string pictures =
        Run({"ffprobe", "-v", "error", "-f", "lavfi", "-i", "movie=" + path + ",scale=32:24,signalstats", "-show_entries",
             "frame=pts_time:frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"});
    // Millisecond blocks of sound.
    const std::string sound = Run({"ffprobe", "-v", "error", "-f", "lavfi", "-i",
                                   "amovie=" + path +
                                       ",aresample=48000,asetnsamples=n=48,astats=metadata=1:reset=1:"
                                       "measure_perchannel=none:measure_overall=RMS_level",
                                   "-show_entries", "frame=pts_time:frame_tags=lavfi.astats.Overall.RMS_level", "-of",
                                   "csv=p=0"});
    const std::vector<double> flashes = Onsets(pictures, 100), beeps = Onsets(sound, -30);
    std::vector<double> offsets;
    for (const double flash : flashes) {
        // A flash with no beep at all keeps the sentinel and reports an offset of 1e9.
        double nearest = 1e9;
        for (const double beep : beeps)
            if (std::fabs(flash - beep) < std::fabs(nearest)) nearest = flash - beep;
        offsets.push_back(nearest);
    }
    return offsets;
}

std::vector<double> FrameTags(const std::string& path, const std::string& source, const std::string& filter,
                              const std::string& tag) {
    const std::string frames = Run({"ffprobe", "-v", "error", "-f", "lavfi", "-i", source + "=" + path + "," + filter,
                                    "-show_entries", "frame_tags=" + tag, "-of", "csv=p=0"});
    std::vector<double> values;
    double v = 0;
    for (size_t start = 0; start < frames.size();) {
        size_t end = frames.find('\n', start);
        if (end == std::string::npos) end = frames.size();
        // Only a number at the start of the line is read; anything after it on that line is
        // ignored.
        if (std::sscanf(frames.c_str() + start, "%lf", &v) == 1) values.push_back(v);
        start = end + 1;
    }
    return values;
}

double Loudness(const std::string& path) {
    const std::vector<double> values = FrameTags(path, "amovie", "ebur128=metadata=1", "lavfi.r128.I");
    // ebur128's integrated loudness builds up over the stream, so the last frame's tag holds the
    // whole stream's value. The result is NaN when no frame carried the tag.
    return values.empty() ? NAN : values.back();
}

ScratchFolder::ScratchFolder() {
    char path[] = "/tmp/tarvel-test-XXXXXX";
    // mkdtemp fills in the path in place. If it fails, /tmp itself is used, and the destructor
    // refuses to remove that.
    m_path = mkdtemp(path) ? path : "/tmp";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (m_path != "/tmp") std::filesystem::remove_all(m_path, ignored);
}

}  // namespace hostffmpeg
