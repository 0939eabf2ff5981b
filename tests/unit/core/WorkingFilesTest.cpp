/*
 * Tests the working-file name built from an output path, the owner number read back from that
 * name, and the text list of such paths. The name appends ".tarvel-", the owner in decimal, "-",
 * the random part as eight lowercase hex digits, then ".part".
 */
#include "WorkingFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkingFiles, TheNameCarriesTheProgramItsConverterAndARandomPart) {
    EXPECT_EQ(WorkingFileName("C:\\out\\holiday.avi", 4242, 0x00c0ffee),
              "C:\\out\\holiday.avi.tarvel-4242-00c0ffee.part");
    EXPECT_EQ(WorkingFileOwner(WorkingFileName("C:\\out\\holiday.avi", 4242, 0x00c0ffee)), 4242u);
    // The largest 32-bit owner comes back exactly.
    EXPECT_EQ(WorkingFileOwner(WorkingFileName("C:\\out\\a", UINT32_MAX, 0xffffffff)), UINT32_MAX);
}

// Names a user's file may well carry are nobody's working files.
TEST(WorkingFiles, LookAlikesHaveNoOwner) {
    // Each name breaks one rule: the random part is missing, short, uppercase or not hex; the
    // owner is empty, zero, not a number or past 32 bits; there is no output name; text follows
    // ".part"; or ".PART" is in capitals.
    const char* const names[] = {
        "C:\\out\\Lecture.1.part",
        "C:\\out\\notes.2024.part",
        "C:\\out\\rec.avi.4242.part",           // as working files were once named
        "C:\\out\\a.avi.tarvel-4242.part",      // no random part
        "C:\\out\\a.avi.tarvel-4242-c0ffee.part",
        "C:\\out\\a.avi.tarvel-4242-00C0FFEE.part",
        "C:\\out\\a.avi.tarvel-4242-00c0ffeg.part",
        "C:\\out\\a.avi.tarvel--00c0ffee.part",
        "C:\\out\\a.avi.tarvel-0-00c0ffee.part",
        "C:\\out\\a.avi.tarvel-42x2-00c0ffee.part",
        "C:\\out\\a.avi.tarvel-99999999999-00c0ffee.part",
        "C:\\out\\.tarvel-4242-00c0ffee.part",  // nothing of an output's name
        "C:\\out\\a.avi.tarvel-4242-00c0ffee.part.avi",
        "C:\\out\\a.avi.tarvel-4242-00c0ffee.PART",
        "C:\\out\\a.avi.tarvel-00c0ffee.part",
        "",
    };
    for (const char* name : names) EXPECT_EQ(WorkingFileOwner(name), std::nullopt) << name;
}

TEST(WorkingFiles, TheListKeepsAPathALine) {
    const std::vector<std::string> paths = {"C:\\out\\a.avi.tarvel-1-00000001.part", "D:\\出力\\b c.mpg.tarvel-2-0000000a.part"};
    EXPECT_EQ(WorkingListPaths(WorkingListText(paths)), paths);
    // Reading skips empty lines and accepts both CR LF and LF endings.
    EXPECT_EQ(WorkingListPaths("C:\\a\r\n\r\n\nC:\\b"), (std::vector<std::string>{"C:\\a", "C:\\b"}));
    EXPECT_TRUE(WorkingListPaths("").empty());
}

}  // namespace
