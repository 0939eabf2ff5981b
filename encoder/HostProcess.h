// What the host (Linux) tells of the processes the Wine-host runner starts:
// their /proc entries and their exit statuses as sh reports them.
#pragma once

#include <string>

namespace tarvelenc {

// A process as its /proc/<pid>/stat text shows it.
struct HostProcessStat {
    bool listed = false;              // the text could be read as a stat line
    std::string name;                 // the program's, cut to 15 bytes
    char state = 0;                   // R, S, D, Z ...
    unsigned long long startTime = 0; // clock ticks after boot; tells a reused pid

    // Running, or asleep: neither ended (Z, X) nor unlisted.
    bool Alive() const { return listed && state != 'Z' && state != 'X' && state != 'x'; }
};

HostProcessStat ParseProcStat(const std::string& text);

// Whether `now` is still the process first seen as `first`.
bool StillRuns(const HostProcessStat& first, const HostProcessStat& now);

// Whether a tool's status, as sh's $? gives it, says it was ended by a
// signal: 128 + the signal for any program, and FFmpeg's own 255 (it
// caught one and closed its file) or 123 (more than three, it gave up).
bool EndedBySignal(long status, bool ffmpeg);

}  // namespace tarvelenc
