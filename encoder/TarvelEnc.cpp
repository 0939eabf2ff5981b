// tarvelenc.exe: probes or converts one file for the converter, with FFmpeg,
// and reports to the converter's window.
//
// Its exit status is one of EncoderExitStatus.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "BridgeArguments.h"
#include "EncoderProtocol.h"
#include "FfmpegTranslation.h"
#include "OutputCheck.h"
#include "ProbeCache.h"
#include "ProbeOutput.h"
#include "ProgressReader.h"
#include "SourceTracks.h"
#include "ToolRunner.h"

using namespace tarvelenc;

namespace {

constexpr unsigned kProbeTimeoutMs = 120000;

LRESULT Report(HWND window, EncoderNotifyCode code, int32_t value) {
    return SendMessageA(window, WM_ENCODER_NOTIFY, code, static_cast<LPARAM>(value));
}

void ReportProbe(HWND window, const ProbeValues& v) {
    Report(window, NotifyDuration, v.durationSeconds);
    Report(window, NotifyWidth, v.width);
    Report(window, NotifyHeight, v.height);
    Report(window, NotifyFrameRate, v.frameRateE7);
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH * 2] = "";
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full) : path;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What ffprobe answers of the input; an engine that cannot start is said.
RunResult AskFfprobe(ToolRunner& runner, const std::string& input, ProbeReach reach, std::string& answer) {
    const RunResult run =
        runner.Capture(Tool::Ffprobe, ProbeArguments(runner.ToolPath(input), reach), answer, kProbeTimeoutMs);
    if (run.outcome == RunResult::NotStarted) std::fprintf(stderr, "tarvelenc: ffprobe cannot be started\n");
    return run;
}

int Probe(ToolRunner& runner, HWND window, const std::string& input) {
    ProbeValues values;
    if (IsFile(input)) {
        for (const ProbeReach reach : {ProbeReach::FirstPacket, ProbeReach::FirstSeconds}) {
            std::string output;
            const RunResult run = AskFfprobe(runner, input, reach, output);
            if (run.outcome == RunResult::NotStarted || run.outcome == RunResult::EndedFromOutside) {
                ReportProbe(window, ProbeValues());
                return run.outcome == RunResult::NotStarted ? ExitEngineMissing : ExitEndedFromOutside;
            }
            values = run.Succeeded() ? ParseProbeOutput(output) : ProbeValues();
            if (values.Valid()) KeepProbedText(input, output);
            if (!values.noPicture) break;
        }
    }
    if (!values.Valid()) {
        std::fprintf(stderr, "tarvelenc: cannot read %s\n", input.c_str());
        values = ProbeValues();
    }
    ReportProbe(window, values);
    return values.Valid() ? ExitDone : ExitUnreadable;
}

// Whether a file can be made in the output's folder right now: false when
// the folder is gone, read-only or full, or the name is refused.
bool CanWrite(const std::string& output) {
    const HANDLE file = CreateFileA(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    const size_t slash = output.find_last_of("\\/");
    ULARGE_INTEGER free{};
    // A folder with less than a megabyte left cannot take a video.
    return slash == std::string::npos || !GetDiskFreeSpaceExA(output.substr(0, slash + 1).c_str(), &free, nullptr, nullptr) ||
           free.QuadPart >= (1u << 20);
}

bool WholeMp4(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    const bool whole = GetFileSizeEx(file, &size) &&
                       Mp4IsWhole(static_cast<uint64_t>(size.QuadPart), [file](uint64_t offset, char* buffer, size_t count) {
                           LARGE_INTEGER at{};
                           at.QuadPart = static_cast<LONGLONG>(offset);
                           DWORD read = 0;
                           if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
                               !ReadFile(file, buffer, static_cast<DWORD>(count), &read, nullptr))
                               return size_t{0};
                           return static_cast<size_t>(read);
                       });
    CloseHandle(file);
    return whole;
}

// The converter's letter-box setting, which the text alone cannot always show.
Letterbox LetterboxSetting() {
    char value[4] = "";
    const DWORD n = GetEnvironmentVariableA("TARVELENC_LETTERBOX", value, sizeof value);
    if (n == 1 && value[0] == '1') return Letterbox::On;
    if (n == 1 && value[0] == '0') return Letterbox::Off;
    return Letterbox::AsTextSays;
}

int Convert(ToolRunner& runner, HWND window, const BridgeRequest& request) {
    const std::string input = FullPath(request.input), output = FullPath(request.output);
    if (SamePath(input, output)) {
        std::fprintf(stderr, "tarvelenc: the output would replace the input %s\n", input.c_str());
        return ExitWouldReplaceInput;
    }
    if (!IsFile(input)) {
        std::fprintf(stderr, "tarvelenc: no such file %s\n", input.c_str());
        return ExitUnreadable;
    }
    if (!CanWrite(output)) {
        std::fprintf(stderr, "tarvelenc: cannot write %s\n", output.c_str());
        return ExitCannotWrite;
    }
    RunContext context;
    context.letterbox = LetterboxSetting();
    // Read at Add; a file converted without, or changed since, is read now.
    std::string picture = ProbedText(input);
    if (picture.empty()) {
        const RunResult probe = AskFfprobe(runner, input, ProbeReach::FirstPacket, picture);
        if (probe.outcome == RunResult::NotStarted) return ExitEngineMissing;
        if (probe.outcome == RunResult::EndedFromOutside) return ExitEndedFromOutside;
        if (!probe.Succeeded()) picture.clear();
    }
    context.source = ParseSourcePicture(picture);
    // The tracks beside the picture; a source they cannot be listed for
    // converts its picture and first sound as ever.
    std::string trackList;
    const RunResult listing = runner.Capture(Tool::Ffprobe, TrackListArguments(runner.ToolPath(input)), trackList,
                                             kProbeTimeoutMs);
    if (listing.outcome == RunResult::EndedFromOutside) return ExitEndedFromOutside;
    if (listing.Succeeded()) context.tracks = ParseSourceTracks(trackList);
    context.source.duration = context.tracks.ReadableLength(context.source.duration);
    Translation t = TranslateToFfmpeg(request.options, runner.ToolPath(input), runner.ToolPath(output),
                                      runner.ProgressTarget(), context);
    if (!t.ok) {
        std::fprintf(stderr, "tarvelenc: %s\n", t.error.c_str());
        return ExitBadRequest;
    }
    ProgressReader progress;
    const auto runFfmpeg = [&](const Translation& translation) {
        progress = ProgressReader();
        // Both runners call this at least every 200 ms, with or without new
        // text, so a stalled FFmpeg still gets repeated reports.
        return runner.Convert(translation.arguments, [&](const char* data, size_t size) {
            // A window that is gone leaves nobody to convert for; handle 0 asks
            // for no reports at all (a run by hand or a benchmark).
            progress.Feed(data, size);
            if (!window) return true;
            if (!IsWindow(window)) return false;
            int32_t seconds = 0;
            return !progress.TakeReport(GetTickCount(), seconds) || Report(window, NotifyProgress, seconds) != 1;
        });
    };
    // FFmpeg ends well even when an MP4's index, written last, could not be.
    const auto whole = [&](const RunResult& run) {
        return run.Succeeded() && (t.muxer != "mp4" || WholeMp4(output));
    };
    RunResult run = runFfmpeg(t);
    while (run.outcome == RunResult::Finished && !whole(run) && t.besideTheMain) {
        // A track beside the picture and the main sound that cannot be
        // carried through (one that does not decode, subtitles whose times
        // cannot be written) fails the whole: again without the subtitles,
        // then without the other sound tracks.
        context.beside = t.subtitles ? RunContext::Beside::SoundOnly : RunContext::Beside::Nothing;
        std::fprintf(stderr, "tarvelenc: converting again without %s\n",
                     t.subtitles ? "the subtitles" : "the other sound tracks");
        t = TranslateToFfmpeg(request.options, runner.ToolPath(input), runner.ToolPath(output), runner.ProgressTarget(),
                              context);
        run = runFfmpeg(t);
    }
    if (run.outcome == RunResult::Stopped) return ExitStopped;
    if (run.outcome == RunResult::EndedFromOutside) {
        std::fprintf(stderr, "tarvelenc: ffmpeg was ended from outside\n");
        return ExitEndedFromOutside;
    }
    if (run.outcome == RunResult::NotStarted) {
        std::fprintf(stderr, "tarvelenc: ffmpeg cannot be started\n");
        return ExitEngineMissing;
    }
    if (!whole(run)) {
        std::fprintf(stderr, "tarvelenc: ffmpeg failed (%d)\n", run.exitCode);
        // The folder, not the source, when the folder is what failed.
        return CanWrite(output + ".check") ? ExitUnreadable : ExitCannotWrite;
    }
    if (t.leftOut.Any() && window && IsWindow(window)) Report(window, NotifyLeftOut, PackLeftOut(t.leftOut));
    // Whole but short: a source that could be read only in part.
    const double length = context.source.duration, made = static_cast<double>(progress.Seconds());
    if (length > 0 && made + 1 < length - std::max(3.0, length / 10)) {
        std::fprintf(stderr, "tarvelenc: only %.0f of %.0f s could be read\n", made, length);
        if (window && IsWindow(window)) Report(window, NotifyProgress, static_cast<int32_t>(std::max(0.0, made)));
        return ExitPartial;
    }
    return ExitDone;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::vector<std::string> arguments = SplitCommandLine(GetCommandLineA());
    arguments.erase(arguments.begin());
    const ParsedRequest parsed = ParseRequest(arguments);
    // The handle is a 32-bit number in the text; windows handles fit in it.
    const HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(parsed.request.window));
    if (!parsed.ok) {
        std::fprintf(stderr, "tarvelenc: %s\n", parsed.error.c_str());
        // A probe must still be refused, or the converter keeps stale values.
        if (parsed.hasWindow && arguments.size() >= 2 && arguments[arguments.size() - 2] == "1")
            ReportProbe(window, ProbeValues());
        return ExitBadRequest;
    }
    const std::unique_ptr<ToolRunner> runner = MakeToolRunner();
    if (parsed.request.mode == ModeProbe) return Probe(*runner, window, FullPath(parsed.request.input));
    return Convert(*runner, window, parsed.request);
}
