/*
 * Tests for the path text helpers: taking the program's path from a command line, joining a folder
 * and a name, splitting a path into folder, name, extension and stem, and cutting UTF-8 text to a
 * byte limit. Both slash kinds count as separators when splitting, and only the last dot of the
 * file name marks the extension. Utf8Prefix never keeps part of a character, so a cut can return
 * fewer bytes than allowed.
 */
#include "PathText.h"

#include <gtest/gtest.h>

namespace {

// Leading blanks are skipped. A quoted first argument may hold spaces and runs to the closing
// quote, or to the end when there is none, while an unquoted one ends at the first blank. Without
// a backslash in it the folder is empty.
TEST(ProgramFolder, IsTheFirstArgumentCutAfterItsLastBackslash) {
    const struct {
        const char* commandLine;
        const char* folder;
    } cases[] = {
        {"D:\\Tools\\conv.exe", "D:\\Tools\\"},
        {"\"C:\\My Apps\\conv.exe\" -Embedding", "C:\\My Apps\\"},
        {"C:\\a\\conv.exe \"D:\\x\\y\"", "C:\\a\\"},
        {"  C:\\a\\conv.exe", "C:\\a\\"},
        {"conv.exe C:\\x\\y", ""},
        {"\"conv.exe\"", ""},
        {"\"C:\\unterminated\\conv.exe", "C:\\unterminated\\"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOf(ProgramPathOf(c.commandLine)), c.folder) << c.commandLine;
}

// An empty folder becomes ".\", so the result always names a folder. A folder that already ends in
// either slash gets no second separator, and any other folder gets a backslash.
TEST(JoinPath, PutsOneSeparatorBetweenAndSpellsOutTheCurrentDirectory) {
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"D:\\Tools\\", "option.ini", "D:\\Tools\\option.ini"},
        {"D:\\out", "clip.avi", "D:\\out\\clip.avi"},
        {"C:/v/", "clip.avi", "C:/v/clip.avi"},
        {"", "option.ini", ".\\option.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}

// A path ending in a separator has an empty name, and so an empty extension and stem.
TEST(PathParts, SplitAtTheLastSeparatorAndTheLastDot) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
        const char* stem;
    } cases[] = {
        {"C:\\v\\clip.avi", "C:\\v\\", "clip.avi", "avi", "clip"},
        {"C:/v/slashed.mov", "C:/v/", "slashed.mov", "mov", "slashed"},
        {"D:\\my.videos\\clip", "D:\\my.videos\\", "clip", "", "clip"},
        {"my.holiday.clip.mp4", "", "my.holiday.clip.mp4", "mp4", "my.holiday.clip"},
        {"C:\\v\\", "C:\\v\\", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        const std::string name = FileNamePart(c.path);
        EXPECT_EQ(name, c.name) << c.path;
        // The extension and the stem are of the name, never of a folder.
        EXPECT_EQ(ExtensionOf(name), c.extension) << c.path;
        EXPECT_EQ(WithoutExtension(name), c.stem) << c.path;
    }
}

}  // namespace

namespace {

// Names in several scripts: 2-, 3- and 4-byte characters.
TEST(Utf8Prefix, NeverEndsInsideACharacter) {
    // These are 2-, 3- and 4-byte encodings. Worked: nihon with max 5 keeps only the first 3-byte
    // character, since the second would end at byte 6, and max 2 keeps nothing.
    const std::string cafe = "caf\xC3\xA9";              // café
    const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
    const std::string smile = "a\xF0\x9F\x98\x80";        // a😀
    const struct {
        std::string text;
        size_t max;
        std::string prefix;
    } cases[] = {
        {cafe, 5, cafe},
        {cafe, 4, "caf"},
        {cafe, 3, "caf"},
        {nihon, 6, nihon},
        {nihon, 5, "\xE6\x97\xA5"},
        {nihon, 3, "\xE6\x97\xA5"},
        {nihon, 2, ""},
        {smile, 4, "a"},
        {smile, 1, "a"},
        {smile, 5, smile},
        {"", 0, ""},
        {"abc", 0, ""},
    };
    // The char values stream as raw bytes into the failure message.
    for (const auto& c : cases) EXPECT_EQ(Utf8Prefix(c.text, c.max), c.prefix) << c.text << " " << c.max;
}

// At the program's limit: a two-byte character that would end at byte 256
// is left out whole.
TEST(Utf8Prefix, AtThePathLimit) {
    const std::string zhe = "\xD0\x96";  // Ж
    // fits is kMaxPathChars - 2 x's plus a 2-byte character, exactly kMaxPathChars bytes, so it is
    // kept whole. In over the character would end one byte past the limit and is dropped, leaving
    // kMaxPathChars - 1 bytes.
    const std::string fits = std::string(kMaxPathChars - 2, 'x') + zhe;
    const std::string over = std::string(kMaxPathChars - 1, 'x') + zhe;
    EXPECT_EQ(Utf8Prefix(fits, kMaxPathChars), fits);
    EXPECT_EQ(Utf8Prefix(over, kMaxPathChars), std::string(kMaxPathChars - 1, 'x'));
}

}  // namespace
