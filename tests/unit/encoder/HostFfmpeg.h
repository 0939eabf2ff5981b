// The host's ffmpeg and ffprobe for native tests that convert small clips
// with the bridge's translation and read the outputs back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "OutputFormats.h"
#include "FfmpegTranslation.h"
#include "JobListStore.h"

namespace hostffmpeg {

// Runs a program to its end; its standard output, or "" with a test failure
// naming its errors when it did not succeed.
std::string Run(const std::vector<std::string>& argv);

// A conversion as the converter and its bridge make it: the converter's
// text for settings `s` and a source probed as `source`, translated with the
// source's picture probed, run by ffmpeg, writing at most `frames` frames
// when positive. The output is `stem` with the format's extension; its path
// is returned.
std::string Convert(const SettingsRecord& s, const MediaInfo& source, const std::string& input,
                    const std::string& stem, int frames = 0);

// One decoded frame's brightness, and the shape its pixels are shown at.
struct Picture {
    int width = 0, height = 0;
    double pixelAspect = 1;
    std::vector<uint8_t> luma;
};
Picture FirstPicture(const std::string& path);

// The smallest box holding every pixel brighter than `threshold`.
struct Box {
    int width = 0, height = 0;
};
Box BrightBox(const Picture& p, uint8_t threshold);

// A box's shown width over its shown height.
double ShownShape(const Picture& p, const Box& b);

// Where a white flash and a beep coincide in a clip: each flash's time
// less the nearest beep's (positive: the picture later), as a player
// decoding the file would show and sound them.
std::vector<double> FlashLessBeep(const std::string& path);

// A lavfi frame tag of every frame of the first video (`movie`) or audio
// (`amovie`) stream, read through `filter`.
std::vector<double> FrameTags(const std::string& path, const std::string& source, const std::string& filter,
                              const std::string& tag);

// The integrated loudness of the first audio stream, in LUFS.
double Loudness(const std::string& path);

// make(0) ... make(count - 1), run a few at a time.
template <typename T>
std::vector<T> InParallel(size_t count, const std::function<T(size_t)>& make) {
    std::vector<T> results(count);
    std::vector<std::thread> workers;
    const size_t lanes = std::max(2u, std::thread::hardware_concurrency());
    for (size_t lane = 0; lane < lanes; ++lane)
        workers.emplace_back([&, lane] {
            for (size_t i = lane; i < count; i += lanes) results[i] = make(i);
        });
    for (std::thread& w : workers) w.join();
    return results;
}

// A folder of its own under /tmp, removed with its files.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace hostffmpeg
