/*
 * Checks how tarvelenc reads /proc stat lines and exit statuses, using tables of cases. Stat
 * builds a full stat line around a chosen name, state and start time. The cases compare
 * ParseProcStat's listed flag, Alive, name, state and start time. StillRuns is tested as comparing
 * a first reading with a later one, and EndedBySignal as telling signals apart from the tools' own
 * exit codes.
 */
#include "HostProcess.h"

#include <gtest/gtest.h>

using tarvelenc::EndedBySignal;
using tarvelenc::HostProcessStat;
using tarvelenc::ParseProcStat;
using tarvelenc::StillRuns;

namespace {

// The fields after the name, from the state to the start time (22nd).
std::string Stat(const std::string& name, char state, const std::string& start) {
    // Counting the pid as field 1, the name as 2 and the state as 3, eighteen fixed numbers follow
    // and the start time lands in field 22. The fields after it give the line its full length.
    return "2264 (" + name + ") " + state + " 2261 2261 31028 0 -1 4194368 120 50341 0 7 0 0 50 12 20 0 1 0 " + start +
           " 4730880 412 18446744073709551615 94626231377920 0\n";
}

TEST(HostProcess, ReadsTheNameStateAndStartOfAStatLine) {
    // listed is expected only when the whole line parses. Alive is expected false for the zombie Z
    // and dead X states even though they are listed.
    const struct {
        const char* name;
        std::string text;
        bool listed, alive;
        const char* program;
        char state;
        unsigned long long start;
    } cases[] = {
        {"asleep", Stat("sh", 'S', "71711"), true, true, "sh", 'S', 71711},
        {"running", Stat("ffmpeg", 'R', "9000000000"), true, true, "ffmpeg", 'R', 9000000000ull},
        {"ended, not yet reaped", Stat("sh", 'Z', "71711"), true, false, "sh", 'Z', 71711},
        {"dead", Stat("sh", 'X', "71711"), true, false, "sh", 'X', 71711},
        // A name may hold spaces and parentheses: the last one closes it.
        {"odd name", Stat("a) R (b", 'Z', "42"), true, false, "a) R (b", 'Z', 42},
        // Gone: nothing could be read, or not a stat line.
        {"gone", "", false, false, "", 0, 0},
        {"cut short", "2264 (sh) S 2261 2261", false, false, "", 0, 0},
        {"no name", "2264 sh S 2261 2261 31028 0 -1 4194368 120 50341 0 7 0 0 50 12 20 0 1 0 71711\n", false, false, "",
         0, 0},
        {"start not a number", Stat("sh", 'S', "x"), false, false, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A line that cannot be parsed is expected to give an empty name, state 0 and start time
        // 0, not only listed false.
        const HostProcessStat s = ParseProcStat(c.text);
        EXPECT_EQ(s.listed, c.listed);
        EXPECT_EQ(s.Alive(), c.alive);
        EXPECT_EQ(s.name, c.program);
        EXPECT_EQ(s.state, c.state);
        EXPECT_EQ(s.startTime, c.start);
    }
}

TEST(HostProcess, APidTakenByAnotherProcessIsNotTheOneSeenFirst) {
    const HostProcessStat first = ParseProcStat(Stat("sh", 'S', "71711"));
    // Same name and start time: a change from S to R still runs. A zombie, a vanished process, or
    // a different name and start time under the same pid do not.
    EXPECT_TRUE(StillRuns(first, ParseProcStat(Stat("sh", 'R', "71711"))));
    EXPECT_FALSE(StillRuns(first, ParseProcStat(Stat("sh", 'Z', "71711"))));
    EXPECT_FALSE(StillRuns(first, ParseProcStat("")));
    EXPECT_FALSE(StillRuns(first, ParseProcStat(Stat("bash", 'S', "80000")))) << "the pid reused";
    // A default first reading, which was never listed, matches nothing, not even a live line whose
    // start time is 0.
    EXPECT_FALSE(StillRuns(HostProcessStat(), ParseProcStat(Stat("sh", 'S', "0"))));
}

TEST(HostProcess, TellsASignalFromTheToolsOwnFailure) {
    const struct {
        long status;
        bool ffmpeg, signal;
    } cases[] = {
        {0, true, false},    {1, true, false},    {69, true, false},  // done, failed, too many decoding errors
        {137, true, true},   {143, false, true},  {130, true, true},  // KILL, TERM, INT
        {255, true, true},   {123, true, true},                       // FFmpeg caught them
        {255, false, false}, {123, false, false},                     // ffprobe has no such statuses
        {128, true, false},  {200, true, false},
    };
    for (const auto& c : cases) {
        // Example: 137 is 128 + 9 and 143 is 128 + 15. Statuses 128 and 200 are not signals, and
        // 255 and 123 count as signals only for ffmpeg.
        SCOPED_TRACE(c.status);
        EXPECT_EQ(EndedBySignal(c.status, c.ffmpeg), c.signal) << (c.ffmpeg ? "ffmpeg" : "ffprobe");
    }
}

}  // namespace
