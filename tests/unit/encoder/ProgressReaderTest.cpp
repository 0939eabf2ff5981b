#include "ProgressReader.h"

#include <gtest/gtest.h>

#include <cstring>

using tarvelenc::ProgressReader;

namespace {

TEST(ProgressReader, ReportsWholeSecondsWhenTheyChange) {
    ProgressReader reader;
    std::vector<int32_t> reported;
    const auto feed = [&](const std::string& piece) {
        reader.Feed(piece.data(), piece.size());
        int32_t s = 0;
        if (reader.TakeChange(s)) reported.push_back(s);
    };
    feed("frame=1\nout_time_us=N/A\nprogress=continue\n");
    feed("out_time_us=400000\nprogress=cont");
    feed("inue\nout_time_us=9");      // a line cut in the middle
    feed("99999\nprogress=continue\n");  // still second 0
    feed("out_time_ms=1500000\n");      // microseconds despite its name
    feed("out_time_us=2000000\r\nprogress=end\r\n");
    EXPECT_EQ(reported, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(reader.Ended());
}

// While FFmpeg stalls the last position is repeated once a second, so that
// the converter's stop question still comes; changes go out at once.
TEST(ProgressReader, RepeatsTheLastPositionWhileNothingChanges) {
    ProgressReader reader;
    struct Step {
        uint32_t nowMs;
        const char* data;
        int32_t reported;  // -1: nothing
    };
    const Step steps[] = {
        {5000, "", -1},                     // starts the clock
        {5999, "", -1},
        {6000, "", 0},                      // no position yet: 0
        {6010, "out_time_us=3000000\n", 3},  // a change goes out at once
        {6500, "", -1},
        {7009, "", -1},
        {7010, "", 3},                      // a second without news: again
        {7500, "out_time_us=3900000\n", -1},  // still second 3
        {8009, "", -1},
        {8010, "", 3},
        {8011, "out_time_us=4000000\n", 4},
        {4294967000u, "", 4},
        {703, "", -1},                       // the tick count wraps
        {704, "", 4},
    };
    for (const Step& step : steps) {
        reader.Feed(step.data, std::strlen(step.data));
        int32_t s = -1;
        const bool report = reader.TakeReport(step.nowMs, s);
        EXPECT_EQ(report ? s : -1, step.reported) << step.nowMs;
    }
}

}  // namespace
