#include "PathText.h"

#include <gtest/gtest.h>

namespace {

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
