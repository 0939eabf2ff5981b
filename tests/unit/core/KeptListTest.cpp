// The list kept on disk between runs: every state written and read back, a
// write or a file cut anywhere, and the bad files a start may find.
#include "KeptList.h"

#include <gtest/gtest.h>

#include "FakeWorld.h"

using fakeworld::FakeWorld;

namespace {

// The kept list's path is only a key into the world's maps; nothing on disk is touched.
const std::string kKept = "C:\\Users\\me\\AppData\\Roaming\\Tarvel\\job list.txt";

// Every row shares the same media values. The frame rate 30000/1001 has no short decimal form, so
// comparing with exact equality checks that the text keeps a double's full precision.
KeptRow Row(const std::string& path, RowStatus::State state) {
    KeptRow row;
    row.path = path;
    row.media = {73.48, 1920, 1080, 30000.0 / 1001};
    row.status = InState(state);
    return row;
}

// A row of every state, with the values each keeps.
std::vector<KeptRow> EveryState() {
    // The paths include " = ", doubled backslashes and non-ASCII bytes, to test that the text
    // format carries them unchanged.
    std::vector<KeptRow> rows = {Row("C:\\v\\waiting.mkv", RowStatus::Waiting),
                                 Row("C:\\v\\converting.mov", RowStatus::Converting),
                                 Row("C:\\v\\done = \\\\new.mp4", RowStatus::Done),
                                 Row("C:\\v\\\xE6\x97\xA5\xE6\x9C\xAC.avi", RowStatus::Failed),
                                 Row("C:\\v\\stopped.wmv", RowStatus::Stopped),
                                 Row("C:\\v\\interrupted.ts", RowStatus::Interrupted)};
    // Each state gets the values it keeps: a percent for Converting, and output, size, a
    // multi-line madeWith and leftOut for Done. Failed gets a reason with its partial output, and
    // Stopped has empty media. 123456789012 bytes is past 32 bits.
    rows[1].status.percent = 45;
    rows[2].status.output = "C:\\out\\done = \\new.mp4";
    rows[2].status.outputBytes = 123456789012ull;
    rows[2].status.madeWith = "Output format=10\nMP4 quality=2\nfolder=C:\\out\\";
    rows[2].status.leftOut = "1 subtitle track not kept: AVI holds no subtitles";
    rows[3].status.reason = "only 00:00:08 of 00:00:20 could be read; the part made is kept";
    rows[3].status.output = "C:\\out\\x_partial.avi";
    rows[3].status.outputBytes = 5;
    rows[4].media = {};
    return rows;
}

// Every field, the doubles too, must match exactly, so any loss in writing or reading the text
// fails here.
void ExpectSame(const std::vector<KeptRow>& read, const std::vector<KeptRow>& kept) {
    ASSERT_EQ(read.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i].path);
        EXPECT_EQ(read[i].path, kept[i].path);
        EXPECT_EQ(read[i].media.duration, kept[i].media.duration);
        EXPECT_EQ(read[i].media.width, kept[i].media.width);
        EXPECT_EQ(read[i].media.height, kept[i].media.height);
        EXPECT_EQ(read[i].media.frameRate, kept[i].media.frameRate);
        const RowStatus &a = read[i].status, &b = kept[i].status;
        EXPECT_EQ(a.state, b.state);
        EXPECT_EQ(a.percent, b.percent);
        EXPECT_EQ(a.reason, b.reason);
        EXPECT_EQ(a.output, b.output);
        EXPECT_EQ(a.outputBytes, b.outputBytes);
        EXPECT_EQ(a.madeWith, b.madeWith);
        EXPECT_EQ(a.leftOut, b.leftOut);
    }
}

TEST(KeptList, EveryStateIsReadBackAsItWasKept) {
    const std::vector<KeptRow> rows = EveryState();
    const KeptListReading reading = ReadKeptList(KeptListText(rows));
    ASSERT_EQ(reading.outcome, KeptListReading::Read);
    ExpectSame(reading.rows, rows);
    // As Windows' editors may save it, with CR LF line ends.
    std::string crlf;
    // Each "\n" becomes "\r\n", and the rows read from that text must be the same.
    for (const char c : KeptListText(rows)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ExpectSame(ReadKeptList(crlf).rows, rows);
    EXPECT_EQ(ReadKeptList(KeptListText({})).outcome, KeptListReading::Read) << "an empty list is a list";
}

// A list cut anywhere is never taken for a shorter one.
TEST(KeptList, AListCutAtAnyByteIsNotRead) {
    // Every strict prefix, from empty up to one byte short of the text, must be refused. Only the
    // whole text reads as a list.
    const std::string text = KeptListText(EveryState());
    for (size_t cut = 0; cut < text.size(); ++cut)
        ASSERT_NE(ReadKeptList(text.substr(0, cut)).outcome, KeptListReading::Read) << "cut at " << cut;
}

// A crash while the new list is written, at any byte, leaves the old list
// to the next start; once renamed, the new one. The working file left is
// the program's own and goes.
TEST(KeptList, AWriteCutAtAnyByteLeavesTheOldListOrTheNew) {
    // The change under test is row b going from Waiting to Converting at 12%.
    std::vector<KeptRow> before = {Row("C:\\v\\a.mkv", RowStatus::Done), Row("C:\\v\\b.mkv", RowStatus::Waiting)};
    std::vector<KeptRow> after = before;
    after[1].status = InState(RowStatus::Converting, "", 12);
    const std::string written = KeptListText(after);
    // The cut runs up to and including the whole new text. Even a complete working file that was
    // never renamed leaves the old list, with b still Waiting.
    for (size_t cut = 0; cut <= written.size(); ++cut) {
        FakeWorld world;
        world.AddFile("C:\\v\\a.mkv");
        world.AddFile("C:\\v\\b.mkv");
        ASSERT_TRUE(KeepList(world, kKept, before));
        // The crash: the working file holds what was written so far, and no rename came.
        world.files[KeptListWorkingName(kKept)] = cut;
        world.texts[KeptListWorkingName(kKept)] = written.substr(0, cut);
        const KeptListAtStart start = TakeKeptList(world, kKept);
        ASSERT_EQ(start.rows.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(start.rows[1].status.state, RowStatus::Waiting) << "cut at " << cut;
        // The start removes the working file it finds.
        EXPECT_EQ(world.files.count(KeptListWorkingName(kKept)), 0u);
    }
    // With a full second KeepList, the rename happened, so the start reads the new list.
    FakeWorld world;
    world.AddFile("C:\\v\\a.mkv");
    world.AddFile("C:\\v\\b.mkv");
    ASSERT_TRUE(KeepList(world, kKept, before));
    ASSERT_TRUE(KeepList(world, kKept, after));
    const KeptListAtStart start = TakeKeptList(world, kKept);
    ASSERT_EQ(start.rows.size(), 2u);
    // A row that was converting when the program ended comes back as Interrupted.
    EXPECT_EQ(start.rows[1].status.state, RowStatus::Interrupted) << "the row converting when it ended";
    EXPECT_EQ(world.files.count(KeptListWorkingName(kKept)), 0u);
}

// What a start makes of the list it finds.
TEST(KeptList, WhatAStartMakesOfTheListItFinds) {
    // The name an unreadable list is moved to.
    const std::string aside = kKept + ".unreadable";
    std::string newer = KeptListText({Row("C:\\v\\a.mkv", RowStatus::Waiting)});
    // Replacing the 8 bytes " list 1\n" with " list 2\n" makes the list look kept by a newer
    // version.
    newer.replace(newer.find(" list 1\n"), 8, " list 2\n");
    const struct {
        const char* name;
        std::string text;  // "" for no file at all
        bool exists;
        std::vector<RowStatus::State> states;  // of the rows that come back
        std::string told;
        bool setAside;
    } cases[] = {
        {"no list", "", false, {}, "", false},
        {"every row done: an empty list, as ever",
         KeptListText({Row("C:\\v\\a.mkv", RowStatus::Done), Row("C:\\v\\b.mkv", RowStatus::Done)}), true, {}, "",
         false},
        {"rows left",
         KeptListText({Row("C:\\v\\a.mkv", RowStatus::Done), Row("C:\\v\\b.mkv", RowStatus::Converting),
                       Row("C:\\v\\c.mkv", RowStatus::Waiting)}),
         true, {RowStatus::Done, RowStatus::Interrupted, RowStatus::Waiting},
         "The list of last time is back: 2 files are not done; Convert goes on with them.", false},
        {"a source gone", KeptListText({Row("C:\\v\\gone.mkv", RowStatus::Waiting)}), true, {RowStatus::Failed},
         "The list of last time is back: 1 file is not done; Convert goes on with them.", false},
        {"garbage", "\x7F" "ELF\x02\x01\x01 not a list at all\n", true, {},
         "The list kept from last time could not be read (it is damaged); it was set aside as " + aside + ".", true},
        {"an empty file", "", true, {},
         "The list kept from last time could not be read (it is empty); it was set aside as " + aside + ".", true},
        {"a newer version", newer, true, {},
         "The list kept from last time could not be read (it was kept by a newer version of the program); it was "
         "set aside as " + aside + ".",
         true},
    };
    // An empty text with exists false means there is no file at all. An empty text with exists
    // true is an empty file, which is set aside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        // b.mkv and c.mkv exist so their rows keep their state, while gone.mkv is missing and its
        // row comes back Failed.
        for (const char* source : {"C:\\v\\a.mkv", "C:\\v\\b.mkv", "C:\\v\\c.mkv"}) world.AddFile(source);
        if (c.exists) {
            world.files[kKept] = c.text.size();
            world.texts[kKept] = c.text;
        }
        const KeptListAtStart start = TakeKeptList(world, kKept);
        std::vector<RowStatus::State> states;
        for (const KeptRow& row : start.rows) states.push_back(row.status.state);
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(start.told, c.told);
        EXPECT_EQ(world.files.count(aside), c.setAside ? 1u : 0u);
        if (c.setAside) {
            // The list is set aside byte for byte as it was found.
            EXPECT_EQ(world.texts[aside], c.text) << "set aside as it was";
        }
        // Only the gone-source case has a Failed first row; its status text says why.
        if (!start.rows.empty() && start.rows[0].status.state == RowStatus::Failed) {
            EXPECT_EQ(RowStatusText(start.rows[0].status), "Failed: the file is gone");
        }
    }
    // A second unreadable list does not take the first one's place.
    FakeWorld world;
    // With .unreadable already taken, the second bad list goes to .unreadable-2, and the first
    // set-aside file keeps its "x".
    world.files[aside] = 1;
    world.texts[aside] = "x";
    world.files[kKept] = 3;
    world.texts[kKept] = "bad";
    EXPECT_NE(TakeKeptList(world, kKept).told.find(kKept + ".unreadable-2"), std::string::npos);
    EXPECT_EQ(world.texts[aside], "x");
}

}  // namespace
