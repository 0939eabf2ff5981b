// The MEncoder-syntax options of the argument text, given their meaning as
// FFmpeg arguments; and what the bridge reads back from the tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EncoderProtocol.h"

namespace tarvelenc {

struct Translation {
    bool ok = false;
    std::string error;
    std::vector<std::string> arguments;  // everything after the program name
};

// `progressTarget` is where FFmpeg writes its -progress blocks ("pipe:1" or a file).
Translation TranslateToFfmpeg(const std::vector<std::string>& options, const std::string& input,
                              const std::string& output, const std::string& progressTarget);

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

// Reads FFmpeg's -progress text as it arrives, in pieces of any size.
class ProgressReader {
public:
    void Feed(const char* data, size_t size);

    // The position in whole seconds when it differs from the last one taken.
    bool TakeChange(int32_t& seconds);
    // The position to report at `nowMs`: a change at once, and otherwise the
    // last position again (0 before the first) once kRepeatMs have passed
    // since the last report, so that the converter can still be asked to
    // stop while FFmpeg makes no progress.
    bool TakeReport(uint32_t nowMs, int32_t& seconds);
    bool Ended() const { return m_ended; }

    static constexpr uint32_t kRepeatMs = 1000;

private:
    void Line(const std::string& line);
    int32_t Taken() const;

    bool m_clockStarted = false;
    uint32_t m_reportedAt = 0;

    std::string m_partial;
    int64_t m_seconds = -1;
    int64_t m_taken = -1;
    bool m_ended = false;
};

}  // namespace tarvelenc
