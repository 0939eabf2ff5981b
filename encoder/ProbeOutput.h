// What ffprobe is asked about an input, and what its answer means.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EncoderProtocol.h"

namespace tarvelenc {

// What ffprobe is asked of a file, once for both the probe's values and the
// source's picture. The first packet tells most files; a file whose first
// packet gives no picture (a recording cut mid-way) is looked at again over
// its first seconds.
enum class ProbeReach { FirstPacket, FirstSeconds };
std::vector<std::string> ProbeArguments(const std::string& input, ProbeReach reach = ProbeReach::FirstPacket);

// The four probe reports; a value of 0 marks what could not be read.
struct ProbeValues {
    int32_t durationSeconds = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameRateE7 = 0;  // frames per second in units of kFrameRateUnit
    bool noPicture = false;   // packets were read but none gave a picture

    bool Valid() const { return durationSeconds > 0 && width > 0 && height > 0 && frameRateE7 != 0; }
};

ProbeValues ParseProbeOutput(const std::string& text);

// What a conversion needs to know of the source's picture beyond the
// argument text: its fields, its light and its rate.
struct SourcePicture {
    enum class Light { Ordinary, Pq, Hlg };
    bool interlaced = false;
    bool topFieldFirst = true;
    Light light = Light::Ordinary;
    std::string primaries;  // as ffprobe names them; "" when not said
    double peakNits = 0;    // the brightest the content is said to get; 0 when not said
    double frameRate = 0;   // 0 when not known
    double duration = 0;    // the length the file states, in seconds, though cut short; 0 when not known
};

// From the same answer as ParseProbeOutput's.
SourcePicture ParseSourcePicture(const std::string& text);

}  // namespace tarvelenc
