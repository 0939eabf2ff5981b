// Prints the converter's argument text for one conversion with the default
// settings of a format (its list position or its extension's name, as
// "avi", "divx", "xvid", "mpeg1", "mpeg2", "vcd", "svcd", "dvd", "wmv",
// "asf", "mp4"), for the benchmarks that drive the bridge; with --ffmpeg
// first, the arguments the bridge gives ffmpeg for it (an ordinary
// progressive source), a line each, for the benchmarks that run FFmpeg bare.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ArgumentText.h"
#include "OutputFormats.h"
#include "BridgeArguments.h"
#include "FfmpegTranslation.h"
#include "JobListStore.h"

namespace {

int FormatIndex(const char* name) {
    const char* const names[] = {"avi", "mpeg1", "mpeg2", "divx", "xvid", "vcd", "svcd", "dvd", "wmv", "asf", "mp4"};
    for (int i = 0; i < static_cast<int>(sizeof names / sizeof names[0]); ++i)
        if (std::strcmp(name, names[i]) == 0) return i;
    char* end = nullptr;
    const long index = std::strtol(name, &end, 10);
    return *end == '\0' && OutputFormats.Has(static_cast<int32_t>(index)) ? static_cast<int>(index) : -1;
}

int PrintFfmpegArguments(const SettingsRecord& settings, const MediaInfo& source, const std::string& text,
                         const char* input, const char* output) {
    const tarvelenc::ParsedRequest request = tarvelenc::ParseRequest(tarvelenc::SplitArguments(text));
    tarvelenc::RunContext context;
    context.letterbox = settings.letterbox ? tarvelenc::Letterbox::On : tarvelenc::Letterbox::Off;
    context.source.frameRate = source.frameRate;
    const tarvelenc::Translation t =
        request.ok ? tarvelenc::TranslateToFfmpeg(request.request.options, input, output, "/dev/null", context)
                   : tarvelenc::Translation();
    if (!t.ok) {
        std::fprintf(stderr, "%s\n", request.ok ? t.error.c_str() : request.error.c_str());
        return 1;
    }
    for (const std::string& a : t.arguments) std::puts(a.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ffmpeg = argc > 1 && std::strcmp(argv[1], "--ffmpeg") == 0;
    if (ffmpeg) {
        --argc;
        ++argv;
    }
    if (argc != 7 || FormatIndex(argv[1]) < 0) {
        std::fprintf(stderr, "usage: %s [--ffmpeg] format input output width height fps\n", argv[0]);
        return 2;
    }
    MediaInfo source;
    source.width = std::atoi(argv[4]);
    source.height = std::atoi(argv[5]);
    source.frameRate = std::atof(argv[6]);
    SettingsRecord settings;
    settings.outputFormat = FormatIndex(argv[1]);
    EncodeTargets targets;
    const std::string text = ArgumentTextForRun(settings, source, argv[2], argv[3], ModeConvert, 0, targets);
    if (ffmpeg) return PrintFfmpegArguments(settings, source, text, argv[2], argv[3]);
    std::puts(text.c_str());
    return 0;
}
