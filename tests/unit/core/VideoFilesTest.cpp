/*
 * Tests IsSupportedVideoName, which accepts a name by its last extension regardless of case, and
 * SupportedVideosInNameOrder, which keeps only such names and sorts them.
 */
#include "VideoFiles.h"

#include <gtest/gtest.h>

namespace {

// ".dv" has nothing before the dot; "a.ravi" and "a.mp" show that the extension must match whole;
// the space in "a.avi " is not trimmed.
TEST(IsSupportedVideoName, FollowsTheAddDialogsFirstFilter) {
    const struct {
        const char* name;
        bool shown;
    } cases[] = {
        {"clip.avi", true},        {"CLIP.AVI", true},   {"a.DivX", true},     {"a.div", true},
        {"a.xvid", true},          {"a.mpeg", true},     {"a.mpg", true},      {"a.wmv", true},
        {"a.asf", true},           {"a.asx", true},      {"a.dat", true},      {"a.rm", true},
        {"a.rmvb", true},          {"a.mov", true},      {"a.qt", true},       {"a.3gp", true},
        {"a.3g2", true},           {"a.mp4", true},      {"a.M4V", true},      {"a.flv", true},
        {"a.mkv", true},           {"a.WebM", true},     {"a.ts", true},       {"a.m2ts", true},
        {"a.MTS", true},           {"VTS_01_1.VOB", true}, {"a.ogv", true}, {"tape.DV", true}, {".dv", false},
        {"notes.txt", false},      {"a.mka", false},     {"avi", false},       {"a.avi.txt", false},
        {"a.ravi", false},         {"a.mp", false},      {"", false},          {"\xE6\x97\xA5\xE6\x9C\xAC.avi", true},
        {"a.avi ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSupportedVideoName(c.name), c.shown) << c.name;
}

TEST(SupportedVideosInNameOrder, KeepsTheVideosSortedAsAFolderListsThem) {
    const std::vector<std::string> names = {"b.mov",    "readme.txt", "A.avi",  "a2.mpg",
                                            "\xC3\xA9t\xC3\xA9.mp4",  // été
                                            "Clip.wmv", "clip.avi",   "10.flv", "9.flv"};
    // "10.flv" precedes "9.flv" because digits compare one at a time; "clip.avi" before "Clip.wmv"
    // shows that case is ignored; the non-ASCII name comes last.
    const std::vector<std::string> expected = {"10.flv",   "9.flv",    "A.avi", "a2.mpg", "b.mov",
                                               "clip.avi", "Clip.wmv", "\xC3\xA9t\xC3\xA9.mp4"};
    EXPECT_EQ(SupportedVideosInNameOrder(names), expected);
}

TEST(SupportedVideosInNameOrder, NamesDifferingOnlyInCaseHaveAFixedOrder) {
    // Names equal but for case are tie-broken to "X.avi" before "x.avi", whatever the input order.
    EXPECT_EQ(SupportedVideosInNameOrder({"x.avi", "X.avi"}), (std::vector<std::string>{"X.avi", "x.avi"}));
    EXPECT_EQ(SupportedVideosInNameOrder({"X.avi", "x.avi"}), (std::vector<std::string>{"X.avi", "x.avi"}));
    EXPECT_TRUE(SupportedVideosInNameOrder({"a.txt", "b.doc"}).empty());
}

}  // namespace
