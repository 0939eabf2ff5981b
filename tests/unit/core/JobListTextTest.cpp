#include "JobListText.h"

#include <gtest/gtest.h>

namespace {

TEST(JobListText, RowNumbersAreOneBasedAfterTenBlanks) {
    EXPECT_EQ(RowNumberText(0), "          1");
    EXPECT_EQ(RowNumberText(98), "          99");
}

TEST(JobListText, Durations) {
    const struct { double seconds; const char* text; } cases[] = {
        {0.0, "00:00:00"}, {59.9, "00:00:59"}, {5399.0, "01:29:59"}, {3600.0, "01:00:00"},
        {100 * 3600.0, "100:00:00"}, {-5.0, "00:00:00"}, {1e300, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(RowDurationText(c.seconds), c.text) << c.seconds;
}

}  // namespace
