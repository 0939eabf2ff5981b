#include "OutputName.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FormatExtension, EveryFormat) {
    const char* expected[] = {"avi", "mpeg", "mpeg", "avi", "avi", "mpeg", "mpeg", "vob", "wmv", "asf"};
    for (int f = 0; f < 10; ++f) EXPECT_STREQ(FormatExtension(f), expected[f]) << f;
    EXPECT_STREQ(FormatExtension(10), "avi");
    EXPECT_STREQ(FormatExtension(-1), "avi");
}

struct NamingCase {
    const char* folder;
    const char* input;
    int32_t format;
    std::set<std::string> existing;
    const char* expected;
};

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
        const auto exists = [&](const std::string& p) { return c.existing.count(p) > 0; };
        const OutputPathResult r = MakeOutputPath(c.folder, c.input, c.format, exists);
        EXPECT_TRUE(r.ok) << c.input;
        EXPECT_EQ(r.path, c.expected) << c.folder << " + " << c.input;
    }
}

// No name the list's inputs hold is ever given out, so the batch can never
// delete or overwrite one of its own inputs.
TEST(MakeOutputPath, NeverNamesAnInput) {
    const struct {
        const char* input;
        std::set<std::string> inputs;
        const char* expected;
    } cases[] = {
        {"C:\\v\\clip.avi", {"C:\\v\\clip.avi", "C:\\v\\clip_avi.avi"}, "C:\\v\\clip_avi_2.avi"},
        {"C:\\v\\clip.avi", {"C:\\v\\clip.avi", "C:\\v\\clip_avi.avi", "C:\\v\\clip_avi_2.avi"},
         "C:\\v\\clip_avi_3.avi"},
        // an input named like this file's output, though not yet on disk
        {"C:\\v\\clip.mov", {"C:\\v\\clip.avi"}, "C:\\v\\clip_mov.avi"},
        {"C:\\v\\clip.mov", {"C:\\v\\other.avi"}, "C:\\v\\clip.avi"},
    };
    for (const auto& c : cases) {
        const auto isInput = [&](const std::string& p) { return c.inputs.count(p) > 0; };
        const auto onDisk = [&](const std::string& p) { return c.inputs.count(p) > 0; };
        const OutputPathResult r = MakeOutputPath("C:\\v\\", c.input, FormatAvi, onDisk, isInput);
        ASSERT_TRUE(r.ok) << c.input;
        EXPECT_EQ(r.path, c.expected);
    }
}

TEST(MakeOutputPath, RefusesPathsBeyond255Characters) {
    const std::string folder = "C:\\" + std::string(240, 'f') + "\\";  // 244 characters
    const auto none = [](const std::string&) { return false; };

    OutputPathResult r = MakeOutputPath(folder, "C:\\v\\abcdefg.avi", FormatAvi, none);  // 244 + 11
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path.size(), 255u);

    r = MakeOutputPath(folder, "C:\\v\\abcdefgh.avi", FormatAvi, none);  // 256
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.path.empty());

    // the renamed form is longer and must be checked too
    const auto all = [](const std::string&) { return true; };
    r = MakeOutputPath(folder, "C:\\v\\abcdefg.avi", FormatAvi, all);
    EXPECT_FALSE(r.ok);
}

}  // namespace
