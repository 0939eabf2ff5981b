// option.ini and version.ini against real files under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "OutputFormats.h"
#include "ProgramFolder.h"
#include "SettingsFile.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

// Looks a key up by name in SettingKeys; an unknown name records a test failure but returns the
// first key so the caller can go on without reading past the table.
const SettingKey& Key(const std::string& name) {
    for (const SettingKey& key : SettingKeys)
        if (name == key.name) return key;
    ADD_FAILURE() << name;
    return SettingKeys[0];
}

// Splits on newlines, drops the carriage return of CRLF endings and skips empty lines, so expected
// lines are written without any ending.
std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Every key backed by a field gets 77, and the folder key, whose field is null, is skipped;
// loading over this shows which fields LoadSettings really wrote.
SettingsRecord Scrambled() {
    SettingsRecord s;
    for (const SettingKey& key : SettingKeys)
        if (key.field) s.*key.field = 77;
    return s;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void WriteOptions(const std::string& text) const { ASSERT_TRUE(WriteWholeFile(folder.File("option.ini"), text)); }

    // Stale values in all three outputs, ProductVersion included, make each check see what
    // LoadSettings wrote rather than what an earlier case left.
    bool Load() {
        settings = Scrambled();
        outputFolder = "stale";
        std::strcpy(ProductVersion, "stale");
        return LoadSettings(folder.Path(), settings, outputFolder);
    }

    TempFolder folder;
    SettingsRecord settings;
    std::string outputFolder;
};

TEST_F(SettingsFileTest, FirstStartWithoutFilesGivesEveryDefault) {
    // With neither option.ini nor version.ini present, loading still succeeds and replaces every
    // stale value with its default.
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings, SettingsRecord{});
    EXPECT_EQ(settings.volume, 20);
    EXPECT_EQ(settings.asfVideoCodec, 2);
    EXPECT_EQ(outputFolder, "C:\\output video\\");
    EXPECT_STREQ(ProductVersion, "1.00");
    EXPECT_EQ(GetFileAttributesA(folder.File("option.ini").c_str()), INVALID_FILE_ATTRIBUTES)
        << "loading creates nothing";
}

// A file written before MP4 existed: its 25 keys as they were, the MP4
// choices at their defaults.
TEST_F(SettingsFileTest, AFileFromBeforeMp4LoadsAsBefore) {
    std::string text = "[Destinate]\r\n";
    SettingsRecord written;
    written.outputFormat = FormatAsf;
    written.volume = 31;
    written.aviResolution = 17;
    for (const SettingKey& key : SettingKeys) {
        // rfind at position 0 is a starts-with test, so every key named with the MP4 prefix is
        // left out of the file.
        if (std::string(key.name).rfind("MP4 ", 0) == 0) continue;
        // The one key without a field is the folder, written as D:\old\.
        text += std::string(key.name) + "=" +
                (key.field ? std::to_string(written.*key.field) : std::string("D:\\old\\")) + "\r\n";
    }
    WriteOptions(text);
    ASSERT_TRUE(Load());
    // written kept its MP4 fields at their defaults, so equality also proves the absent MP4 keys
    // load as defaults, 2 for quality and audio bitrate.
    EXPECT_EQ(settings, written);
    EXPECT_EQ(settings.mp4Quality, 2);
    EXPECT_EQ(settings.mp4AudioBitrate, 2);
    EXPECT_EQ(outputFolder, "D:\\old\\");
}

TEST_F(SettingsFileTest, VersionComesFromVersionIni) {
    ASSERT_TRUE(WriteWholeFile(folder.File("version.ini"), "[General]\r\nVersion=2.5 beta\r\n"));
    ASSERT_TRUE(Load());
    EXPECT_STREQ(ProductVersion, "2.5 beta");
}

TEST_F(SettingsFileTest, ValueTextsAndRangesOfAHandEditedFile) {
    const struct {
        const char* key;
        const char* text;
        int32_t value;
    } cases[] = {
        {"Volume", "abc", 20},       {"Volume", " 7", 7},          {"Volume", "3x", 20},
        {"Volume", "\x01\x7f\xc3\x28", 20},
        {"Volume", "40", 40},        {"Volume", "99", 20},         {"Volume", "-1", 20},
        {"Output format", "9", 9},   {"Output format", "12", 0},   {"TV mode", "1", 1},
        {"TV mode", "-1", 0},        {"AVI resolution", "19", 19}, {"AVI resolution", "20", 0},
        {"MPEG resolution", "18", 0}, {"ASF video codec", "", 2},   {"Letterbox", "0", 0},
        {"DVD quality", "99999999999", 5},
        {"Output format", "10", 10}, {"Output format", "11", 0},  {"MP4 quality", "5", 5},
        {"MP4 quality", "6", 2},     {"MP4 resolution", "4", 4},  {"MP4 frame rate", "7", 7},
        {"MP4 audio bitrate", "0", 0}, {"MP4 audio bitrate", "5", 2},
    };
    // Each case's file holds that key alone; an accepted text gives its number, while junk, an
    // out-of-range value or an overflow gives the fallback in the table, 20 for Volume and 2 for
    // the empty ASF codec; Output format takes 9 and 10 but not 11 or 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        WriteOptions(std::string("[Destinate]\r\n") + c.key + "=" + c.text + "\r\n");
        ASSERT_TRUE(Load());
        EXPECT_EQ(settings.*Key(c.key).field, c.value);
        // Setting the tested key back to its default and comparing with a default record proves
        // one line changes no other field.
        SettingsRecord others = settings;
        others.*Key(c.key).field = SettingsRecord{}.*Key(c.key).field;
        EXPECT_EQ(others, SettingsRecord{}) << "every other key keeps its default";
    }
}

std::string Repeat(const std::string& text, size_t times) {
    std::string repeated;
    for (size_t i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// The limit counts bytes of UTF-8; a cut never splits a character.
TEST_F(SettingsFileTest, AnOverlongOutputFolderIsCutTo255BytesBetweenCharacters) {
    const struct {
        std::string folder;
        std::string loaded;
    } cases[] = {
        {"D:\\" + std::string(300, 'f') + "\\", "D:\\" + std::string(252, 'f')},
        {"D:\\" + Repeat("日", 100) + "\\", "D:\\" + Repeat("日", 84)},         // ends on the limit
        {"D:\\x" + Repeat("Ж", 130) + "\\", "D:\\x" + Repeat("Ж", 125)},        // Ж would span bytes 255-256
        {"D:\\xy" + Repeat("😀", 70) + "\\", "D:\\xy" + Repeat("😀", 62)},      // 😀 would span bytes 254-257
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        WriteOptions("[Destinate]\r\nTemporary folder=" + c.folder + "\r\nVolume=5\r\n");
        ASSERT_TRUE(Load());
        EXPECT_EQ(outputFolder, c.loaded);
        // The Volume line after the overlong one is still read.
        EXPECT_EQ(settings.volume, 5);
    }
}

// A folder named in any script is kept across a restart, up to 255 bytes.
TEST_F(SettingsFileTest, AnOutputFolderInAnyScriptSurvivesSaveAndLoad) {
    const std::string folders[] = {
        "C:\\出力 ビデオ\\", "D:\\Видео\\Ёлка\\", "E:\\Vidéos à graver\\", "F:\\🎬 clips\\",
        "G:\\" + Repeat("ж", 125) + "\\",  // 255 bytes
    };
    for (const std::string& outputFolderSaved : folders) {
        SCOPED_TRACE(outputFolderSaved);
        // Each folder is saved with default settings, looked for byte for byte among the file's
        // lines, then loaded back unchanged.
        ASSERT_TRUE(SaveSettings(folder.Path(), SettingsRecord{}, outputFolderSaved));
        const std::vector<std::string> lines = Lines(ReadWholeFile(folder.File("option.ini")));
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Temporary folder=" + outputFolderSaved), lines.end())
            << "written as UTF-8";
        ASSERT_TRUE(Load());
        EXPECT_EQ(outputFolder, outputFolderSaved);
    }
}

TEST_F(SettingsFileTest, FirstSaveWritesTheKeysInTheFilesOrderAsPlainDecimal) {
    SettingsRecord s;
    s.outputFormat = 7;
    s.volume = 0;
    s.letterbox = 0;
    s.aviResolution = 19;
    ASSERT_TRUE(SaveSettings(folder.Path(), s, "D:\\my videos\\"));

    // Expected file: the section header, then every key in SettingKeys order, each field as a
    // plain decimal with zeros written out, and the folder key as the given path.
    std::vector<std::string> expected{"[Destinate]"};
    for (const SettingKey& key : SettingKeys)
        expected.push_back(std::string(key.name) + "=" +
                           (key.field ? std::to_string(s.*key.field) : std::string("D:\\my videos\\")));
    EXPECT_EQ(Lines(ReadWholeFile(folder.File("option.ini"))), expected);

    ASSERT_TRUE(Load());
    EXPECT_EQ(settings, s);
    EXPECT_EQ(outputFolder, "D:\\my videos\\");
}

TEST_F(SettingsFileTest, SaveKeepsForeignSectionsAndKeysAndReplacesValuesInPlace) {
    WriteOptions("[Other]\r\na=b\r\n[Destinate]\r\nForeign=keep me\r\nVolume=3\r\n[Last]\r\nz=1\r\n");
    SettingsRecord s;
    s.volume = 33;
    ASSERT_TRUE(SaveSettings(folder.Path(), s, "C:\\out\\"));

    const std::vector<std::string> lines = Lines(ReadWholeFile(folder.File("option.ini")));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"[Other]", "a=b", "[Destinate]", "Foreign=keep me", "Volume=33"}));
    // Two lines of [Other], the [Destinate] header, the foreign key, one line per SettingKey and
    // two lines of [Last]: Volume is replaced where it stood, the missing keys go inside
    // [Destinate], and nothing is duplicated.
    EXPECT_EQ(lines.size(), 2u + 1u + 1u + static_cast<size_t>(SettingKeys.count) + 2u);
    EXPECT_EQ(lines[lines.size() - 2], "[Last]");
    EXPECT_EQ(lines.back(), "z=1");

    ASSERT_TRUE(Load());
    EXPECT_EQ(settings, s);
}

TEST_F(SettingsFileTest, AProgramPathWithoutBackslashUsesTheCurrentDirectory) {
    // A program path with no backslash gives an empty folder, and an empty folder makes load and
    // save work in the current directory.
    EXPECT_EQ(FolderOf(ProgramPathOf("conv.exe")), "");
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    WriteOptions("[Destinate]\r\nVolume=7\r\n");
    ASSERT_TRUE(WriteWholeFile(folder.File("version.ini"), "[General]\r\nVersion=3.0\r\n"));

    SettingsRecord s;
    std::string out;
    const bool loaded = LoadSettings("", s, out);
    s.volume = 8;
    const bool saved = SaveSettings("", s, out);
    // The previous directory comes back before any check, so later tests run where they started
    // whatever these results are.
    SetCurrentDirectoryA(previous);

    EXPECT_TRUE(loaded);
    EXPECT_STREQ(ProductVersion, "3.0");
    EXPECT_TRUE(saved);
    // The hand-written Volume line stays second in the file and now holds 8.
    EXPECT_EQ(Lines(ReadWholeFile(folder.File("option.ini"))).at(1), "Volume=8");
}

TEST_F(SettingsFileTest, ProgramFolderIsTheFolderOfTheRunningProgram) {
    char folderText[kPathBufferSize];
    ASSERT_TRUE(GetProgramFolder(folderText));
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, sizeof module);
    char longFolder[MAX_PATH] = "", longModule[MAX_PATH] = "";
    // Both paths go through GetLongPathNameA and a case-insensitive compare, so short names and
    // letter case cannot cause a mismatch.
    GetLongPathNameA(folderText, longFolder, sizeof longFolder);
    GetLongPathNameA(FolderOf(module).c_str(), longModule, sizeof longModule);
    EXPECT_EQ(lstrcmpiA(longFolder, longModule), 0) << folderText << " vs " << module;
}

TEST_F(SettingsFileTest, AFolderTooLongForThePathBuffersIsRefused) {
    const std::string tooLong = folder.Path() + std::string(250, 'x') + "\\";
    settings = Scrambled();
    // A refused load still puts the defaults in place of the scrambled values, and save refuses
    // the same folder.
    EXPECT_FALSE(LoadSettings(tooLong, settings, outputFolder));
    EXPECT_EQ(settings, SettingsRecord{});
    EXPECT_EQ(outputFolder, "C:\\output video\\");
    EXPECT_FALSE(SaveSettings(tooLong, SettingsRecord{}, outputFolder));
}

}  // namespace
