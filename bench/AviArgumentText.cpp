// Prints the converter's argument text for one conversion to AVI with the
// default settings, for the bridge benchmark.
#include <cstdio>
#include <cstdlib>

#include "ArgumentText.h"
#include "JobListStore.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s input output width height fps\n", argv[0]);
        return 2;
    }
    MediaInfo source;
    source.width = std::atoi(argv[3]);
    source.height = std::atoi(argv[4]);
    source.frameRate = std::atof(argv[5]);
    const SettingsRecord settings;
    EncodeTargets targets;
    std::puts(ArgumentTextForRun(settings, source, argv[1], argv[2], ModeConvert, 0, targets).c_str());
    return 0;
}
