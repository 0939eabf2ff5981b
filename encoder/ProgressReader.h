// FFmpeg's -progress text, read into the positions the converter is told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvelenc {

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
    // The last position read, in whole seconds; -1 before any.
    int64_t Seconds() const { return m_seconds; }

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
