/*
 * Splits FFmpeg's -progress stream into lines as it arrives, keeping the latest position in whole
 * seconds and whether "progress=end" was seen. TakeChange and TakeReport hand out that position,
 * remembering the last value taken and the time of the last report, so that repeats come at a
 * steady pace.
 */
#include "ProgressReader.h"

#include <cstdint>

#include "OptionText.h"

namespace tarvelenc {

void ProgressReader::Feed(const char* data, size_t size) {
    m_partial.append(data, size);
    size_t start = 0;
    // Text after the last newline stays in m_partial until a later Feed completes the line.
    for (size_t nl; (nl = m_partial.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = m_partial.substr(start, nl - start);
        // Handles CR LF endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Line(line);
    }
    m_partial.erase(0, start);
}

void ProgressReader::Line(const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // Division truncates: 2,999,999 µs gives 2 s.
    long long us = 0;
    // out_time_ms is microseconds too, for historical reasons.
    if ((key == "out_time_us" || key == "out_time_ms") && ParseInteger(value, us) && us >= 0)
        m_seconds = us / 1000000;
    else if (key == "progress" && value == "end")
        m_ended = true;
}

int32_t ProgressReader::Taken() const {
    // -1 means nothing was taken yet, which reports as 0.
    if (m_taken < 0) return 0;
    return m_taken > INT32_MAX ? INT32_MAX : static_cast<int32_t>(m_taken);
}

bool ProgressReader::TakeChange(int32_t& seconds) {
    // False when nothing has been read or the position is unchanged, leaving the repeat to
    // TakeReport.
    if (m_seconds < 0 || m_seconds == m_taken) return false;
    m_taken = m_seconds;
    seconds = Taken();
    return true;
}

bool ProgressReader::TakeReport(uint32_t nowMs, int32_t& seconds) {
    if (!TakeChange(seconds)) {
        // Unsigned subtraction holds across GetTickCount's wrap: a report at 4294967000 and now
        // 500 gives 796 ms.
        const bool due = m_clockStarted && nowMs - m_reportedAt >= kRepeatMs;
        // The first call without a change only starts the clock, so the first repeat comes
        // kRepeatMs later.
        if (!m_clockStarted) {
            m_clockStarted = true;
            m_reportedAt = nowMs;
        }
        if (!due) return false;
        seconds = Taken();
    }
    // Any report restarts the repeat interval.
    m_clockStarted = true;
    m_reportedAt = nowMs;
    return true;
}

}  // namespace tarvelenc
