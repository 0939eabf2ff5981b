/*
 * Tests for choosing the file name of a converted video: the extension of each output format, the
 * joining of folder, input stem and extension, and the renaming of a name already in use.
 * MakeOutputPath takes a callback that says whether a path exists, so each case fakes the disk
 * with a set. It can also take a PathSet of names the batch has reserved. On a clash the stem gets
 * "_" plus the input's extension, then a counter starting at 2, and every candidate must stay
 * within 255 characters. Failure is reported through ok and problem, with an empty path.
 */
#include "OutputName.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(FormatExtension, EveryFormat) {
    const char* expected[] = {"avi", "mpeg", "mpeg", "avi", "avi", "mpeg", "mpeg", "vob", "wmv", "asf"};
    // Formats 0 to 9 map by index. The out-of-range values 11 and -1 fall back to "avi".
    for (int f = 0; f < 10; ++f) EXPECT_STREQ(FormatExtension(f), expected[f]) << f;
    EXPECT_STREQ(FormatExtension(11), "avi");
    EXPECT_STREQ(FormatExtension(-1), "avi");
}

// One row of the naming table; existing lists the paths the fake disk reports as present.
struct NamingCase {
    const char* folder;
    const char* input;
    int32_t format;
    std::set<std::string> existing;
    const char* expected;
};

// A folder without a trailing backslash gets one, format 42 falls back to avi, and only the last
// dot of the file name starts the extension. An input without an extension renamed on a clash
// becomes "clip_", the "_" followed by its empty extension.
TEST(MakeOutputPath, Naming) {
    const NamingCase cases[] = {
        {"C:\\output video\\", "C:\\Videos\\holiday.mov", FormatAvi, {}, "C:\\output video\\holiday.avi"},
        {"D:\\out", "C:\\v\\clip.avi", FormatDvd, {}, "D:\\out\\clip.vob"},
        {"D:\\out\\", "C:\\v\\clip.avi", FormatMpeg1, {}, "D:\\out\\clip.mpeg"},
        {"D:\\out\\", "C:\\v\\clip.avi", FormatAsf, {}, "D:\\out\\clip.asf"},
        {"D:\\out\\", "C:\\v\\clip.avi", 42, {}, "D:\\out\\clip.avi"},
        {"D:\\out\\", "C:\\v\\my.holiday.clip.mp4", FormatWmv, {}, "D:\\out\\my.holiday.clip.wmv"},
        // converting into the input's own folder keeps the input intact
        {"C:\\v\\", "C:\\v\\clip.avi", FormatAvi, {"C:\\v\\clip.avi"}, "C:\\v\\clip_avi.avi"},
        {"C:\\v\\", "C:\\v\\clip.mov", FormatAvi, {"C:\\v\\clip.avi"}, "C:\\v\\clip_mov.avi"},
        // a name without "." gets its extension appended, never cut in a folder's name
        {"D:\\my.videos\\", "E:\\cam\\clip", FormatAvi, {}, "D:\\my.videos\\clip.avi"},
        {"D:\\my.videos\\", "E:\\cam\\clip", FormatAvi, {"D:\\my.videos\\clip.avi"}, "D:\\my.videos\\clip_.avi"},
        {"D:\\out\\", "E:\\my.cam\\clip", FormatVcd, {}, "D:\\out\\clip.mpeg"},
        {"D:\\out\\", "relative.avi", FormatDvd, {}, "D:\\out\\relative.vob"},
        {"D:\\out\\", "C:/v/slashed.avi", FormatDvd, {}, "D:\\out\\slashed.vob"},
    };
    for (const NamingCase& c : cases) {
        // The lambda captures the row by reference, so it answers only from this row's set.
        const auto exists = [&](const std::string& p) { return c.existing.count(p) > 0; };
        const OutputPathResult r = MakeOutputPath(c.folder, c.input, c.format, exists);
        EXPECT_TRUE(r.ok) << c.input;
        EXPECT_EQ(r.path, c.expected) << c.folder << " + " << c.input;
    }
}

// A taken name is never given out: not an existing file, not an output
// this batch named earlier, not one of the list's inputs, whatever the case
// of its letters. Otherwise a batch would replace a file it did not make.
TEST(MakeOutputPath, NeverNamesATakenPath) {
    // onDisk drives the exists callback and reserved fills the PathSet, so a candidate is passed
    // over if either one holds it.
    const struct {
        const char* what;
        const char* folder;
        const char* input;
        int32_t format;
        std::set<std::string> onDisk;
        std::vector<std::string> reserved;  // inputs and earlier outputs
        const char* expected;
    } cases[] = {
        {"an unrelated file holds the renamed form", "C:\\v\\", "C:\\v\\good.avi", FormatAvi,
         {"C:\\v\\good.avi", "C:\\v\\good_avi.avi"}, {"C:\\v\\good.avi"}, "C:\\v\\good_avi_2.avi"},
        {"the counter goes on past files", "C:\\v\\", "C:\\v\\good.avi", FormatAvi,
         {"C:\\v\\good.avi", "C:\\v\\good_avi.avi", "C:\\v\\good_avi_2.avi"}, {}, "C:\\v\\good_avi_3.avi"},
        {"an earlier output of the batch", "D:\\out\\", "C:\\y\\MVI_0001.avi", FormatDvd, {},
         {"D:\\out\\MVI_0001.vob"}, "D:\\out\\MVI_0001_avi.vob"},
        {"two earlier outputs of the batch", "D:\\out\\", "C:\\z\\MVI_0001.avi", FormatDvd, {},
         {"D:\\out\\MVI_0001.vob", "D:\\out\\MVI_0001_avi.vob"}, "D:\\out\\MVI_0001_avi_2.vob"},
        {"an earlier output and a file", "D:\\out\\", "C:\\z\\a.mov", FormatAvi, {"D:\\out\\a_mov.avi"},
         {"D:\\out\\a.avi"}, "D:\\out\\a_mov_2.avi"},
        {"inputs named like the outputs", "C:\\v\\", "C:\\v\\clip.avi", FormatAvi, {},
         {"C:\\v\\clip.avi", "C:\\v\\clip_avi.avi"}, "C:\\v\\clip_avi_2.avi"},
        {"an input not yet on disk", "C:\\v\\", "C:\\v\\clip.mov", FormatAvi, {}, {"C:\\v\\clip.avi"},
         "C:\\v\\clip_mov.avi"},
        {"other names leave it alone", "C:\\v\\", "C:\\v\\clip.mov", FormatAvi, {"C:\\v\\clip.mov"},
         {"C:\\v\\other.avi"}, "C:\\v\\clip.avi"},
        {"case variants are the same file", "C:\\v\\", "C:\\v\\clip.avi", FormatAvi, {},
         {"c:\\V\\CLIP.AVI", "C:\\v\\Clip_Avi.avi"}, "C:\\v\\clip_avi_2.avi"},
        {"either slash is the same file", "C:\\v\\", "C:\\v\\clip.mov", FormatAvi, {}, {"C:/v/clip.avi"},
         "C:\\v\\clip_mov.avi"},
    };
    // Trace of the first row: good.avi is reserved and good_avi.avi is on disk, so the counter
    // starts, and good_avi_2.avi is the first free name. The "not yet on disk" row shows that a
    // reservation alone blocks a name.
    for (const auto& c : cases) {
        const auto exists = [&](const std::string& p) { return c.onDisk.count(p) > 0; };
        PathSet reserved;
        // Reserved paths are added in the row's own spelling. The last two rows show that matching
        // ignores letter case and slash direction.
        for (const std::string& p : c.reserved) reserved.Add(p);
        const OutputPathResult r = MakeOutputPath(c.folder, c.input, c.format, exists, reserved);
        ASSERT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.path, c.expected) << c.what;
    }
}

// Contains matches regardless of letter case and of forward or back slashes, but every other
// character, a trailing space included, must match. An empty set holds nothing, not even the empty
// path.
TEST(PathSet, ComparesAsTheFileSystemDoes) {
    PathSet set;
    set.Add("C:\\Out\\Clip.AVI");
    EXPECT_TRUE(set.Contains("c:\\out\\clip.avi"));
    EXPECT_TRUE(set.Contains("C:/Out/Clip.AVI"));
    EXPECT_FALSE(set.Contains("C:\\Out\\Clip.AVI "));
    EXPECT_FALSE(set.Contains("C:\\Out\\Clip_2.AVI"));
    EXPECT_FALSE(PathSet().Contains(""));
}

// When the callback reports every candidate as present, the call returns NoFreeName with an empty
// path.
TEST(MakeOutputPath, GivesUpWhenEveryCounterIsTaken) {
    const auto all = [](const std::string&) { return true; };
    const OutputPathResult r = MakeOutputPath("C:\\v\\", "C:\\v\\a.avi", FormatAvi, all);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, OutputPathResult::NoFreeName);
    EXPECT_TRUE(r.path.empty());
}

TEST(MakeOutputPath, RefusesPathsBeyond255Characters) {
    const std::string folder = "C:\\" + std::string(240, 'f') + "\\";  // 244 characters
    const auto none = [](const std::string&) { return false; };

    // 244 + 11 for "abcdefg.avi" gives 255, the longest name accepted.
    OutputPathResult r = MakeOutputPath(folder, "C:\\v\\abcdefg.avi", FormatAvi, none);  // 244 + 11
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path.size(), 255u);

    // One letter more makes 256. That is refused as TooLong, with an empty path.
    r = MakeOutputPath(folder, "C:\\v\\abcdefgh.avi", FormatAvi, none);  // 256
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, OutputPathResult::TooLong);
    EXPECT_TRUE(r.path.empty());

    // the renamed form is longer and must be checked too
    const std::string first = folder + "abcdefg.avi";
    const auto firstTaken = [&](const std::string& p) { return p == first; };
    // The 255-character name is taken, so the renamed form "abcdefg_avi.avi" would reach 244 + 15
    // = 259. The call fails rather than handing back the taken path.
    r = MakeOutputPath(folder, "C:\\v\\abcdefg.avi", FormatAvi, firstTaken);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, OutputPathResult::TooLong);
}

}  // namespace
