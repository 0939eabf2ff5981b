// What ffprobe is asked about an input, and what its answer means.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EncoderProtocol.h"

namespace tarvelenc {

std::vector<std::string> ProbeArguments(const std::string& input);

// The four probe reports; a value of 0 marks what could not be read.
struct ProbeValues {
    int32_t durationSeconds = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameRateE7 = 0;  // frames per second in units of kFrameRateUnit

    bool Valid() const { return durationSeconds > 0 && width > 0 && height > 0 && frameRateE7 != 0; }
};

ProbeValues ParseProbeOutput(const std::string& text);

}  // namespace tarvelenc
