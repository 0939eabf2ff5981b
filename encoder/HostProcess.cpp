#include "HostProcess.h"

#include <sstream>

namespace tarvelenc {

HostProcessStat ParseProcStat(const std::string& text) {
    HostProcessStat stat;
    // The name in parentheses may hold spaces and parentheses itself.
    const size_t open = text.find('('), close = text.rfind(')');
    if (close == std::string::npos || open > close) return stat;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    if (!(fields >> state) || state.size() != 1) return stat;
    // The start time is the 22nd field; the state the 3rd.
    std::string skipped;
    for (int i = 4; i < 22; ++i)
        if (!(fields >> skipped)) return stat;
    unsigned long long start = 0;
    if (!(fields >> start)) return stat;
    stat.listed = true;
    stat.name = text.substr(open + 1, close - open - 1);
    stat.state = state[0];
    stat.startTime = start;
    return stat;
}

bool StillRuns(const HostProcessStat& first, const HostProcessStat& now) {
    return first.Alive() && now.Alive() && now.startTime == first.startTime;
}

bool EndedBySignal(long status, bool ffmpeg) {
    if (status > 128 && status <= 128 + 64) return true;
    return ffmpeg && (status == 255 || status == 123);
}

}  // namespace tarvelenc
