// Prints the converter's argument text for one conversion with the default
// settings of a format (its list position or its extension's name, as
// "avi", "divx", "xvid", "mpeg1", "mpeg2", "vcd", "svcd", "dvd", "wmv",
// "asf", "mp4"), for the benchmarks that drive the bridge.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ArgumentText.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 || FormatIndex(argv[1]) < 0) {
        std::fprintf(stderr, "usage: %s format input output width height fps\n", argv[0]);
        return 2;
    }
    MediaInfo source;
    source.width = std::atoi(argv[4]);
    source.height = std::atoi(argv[5]);
    source.frameRate = std::atof(argv[6]);
    SettingsRecord settings;
    settings.outputFormat = FormatIndex(argv[1]);
    EncodeTargets targets;
    std::puts(ArgumentTextForRun(settings, source, argv[2], argv[3], ModeConvert, 0, targets).c_str());
    return 0;
}
