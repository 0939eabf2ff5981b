// The minute before the computer sleeps or shuts down, a second at a time.
#include "WhenDone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each tick's "other converters converting" flag, and after the ticks the
// line shown and whether the computer may act.
TEST(WhenDoneCountdown, CountsDownOnlyWhileNoOtherConverterConverts) {
    const struct {
        const char* name;
        int32_t choice;
        std::string others;  // a tick each: '1' another converter converts, '0' none; 'L' and 'l' a look
        const char* text;
        bool due;
    } cases[] = {
        {"at the start", WhenDoneSleep, "", "The computer goes to sleep in 3 seconds.", false},
        {"one second gone", WhenDoneShutDown, "0", "The computer shuts down in 2 seconds.", false},
        {"one second left", WhenDoneSleep, "00", "The computer goes to sleep in 1 second.", false},
        {"time is up", WhenDoneSleep, "000", "The computer goes to sleep in 0 seconds.", true},
        {"past its time it stays due", WhenDoneShutDown, "00000", "The computer shuts down in 0 seconds.", true},
        {"another converter converts",  WhenDoneShutDown, "1",
         "Another converter is still converting: the computer shuts down a minute after it is done.", false},
        {"it converts past the time", WhenDoneSleep, "0001",
         "Another converter is still converting: the computer goes to sleep a minute after it is done.", false},
        {"the whole wait again after it", WhenDoneSleep, "00110", "The computer goes to sleep in 2 seconds.", false},
        {"and counted to the end", WhenDoneSleep, "00110000", "The computer goes to sleep in 0 seconds.", true},
        {"a look takes no second", WhenDoneSleep, "0l", "The computer goes to sleep in 2 seconds.", false},
        {"a look sees another converting", WhenDoneShutDown, "00L",
         "Another converter is still converting: the computer shuts down a minute after it is done.", false},
        {"and when it is done, the whole wait", WhenDoneShutDown, "00Ll", "The computer shuts down in 3 seconds.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WhenDoneCountdown countdown(c.choice, 3);
        for (char other : c.others) {
            if (other == 'L' || other == 'l') countdown.Look(other == 'L');
            else countdown.Tick(other == '1');
        }
        EXPECT_EQ(countdown.Text(), c.text);
        EXPECT_EQ(countdown.Due(), c.due);
    }
}

}  // namespace
