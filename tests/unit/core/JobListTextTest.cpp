#include "JobListText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct ChosenCase {
    const char* what;
    std::string buffer;  // exactly the bytes the dialog may look at
    std::vector<std::string> paths;
};

TEST(JobListText, ChosenFilePaths) {
    using namespace std::string_literals;
    const ChosenCase cases[] = {
        {"one file", "C:\\in\\a.avi\0\0"s, {"C:\\in\\a.avi"}},
        {"a folder and names", "C:\\in\0a.avi\0b c.mov\0\0"s, {"C:\\in\\a.avi", "C:\\in\\b c.mov"}},
        {"a drive root", "C:\\\0a.avi\0b.avi\0\0"s, {"C:\\a.avi", "C:\\b.avi"}},
        {"nothing", "\0\0"s, {}},
        {"an empty buffer", ""s, {}},
        // no terminator within the buffer: what is cut off is left out
        {"cut in a name", "C:\\in\0a.avi\0b.av"s, {"C:\\in\\a.avi"}},
        {"cut after a name", "C:\\in\0a.avi\0b.avi\0"s, {"C:\\in\\a.avi", "C:\\in\\b.avi"}},
        {"cut in the only path", "C:\\in\\a.a"s, {}},
    };
    for (const ChosenCase& c : cases) {
        // A copy on the heap of exactly that size, so that a read past it is caught.
        std::vector<char> bytes(c.buffer.begin(), c.buffer.end());
        EXPECT_EQ(ChosenFilePaths(bytes.data(), bytes.size()), c.paths) << c.what;
    }
}

}  // namespace
