// The add against a world in memory: probes, refusals, the path limit, the
// list's limit and dropped folders.
#include "JobListAdd.h"

#include <gtest/gtest.h>

#include <functional>

#include "OutputFormats.h"
#include "FakeWorld.h"

using fakeworld::FakeWorld;

namespace {

AddOutcome Add(FakeWorld& world, const std::vector<std::string>& paths) {
    return AddFiles(world.Add(), world.State(), paths, "C:\\out\\", FormatAvi, world.lanes);
}

// a.mp4 has no script of its own, so it takes the default script: 10 s, 320x240, 25 fps. With
// b.mov's 95 s the total is 10 + 95 = 105 seconds. Row 1 is b.mov, the second path given, and
// nothing is told when every file is read.
TEST(JobListAdd, ListsWhatTheEncoderReadsWithItsMediaInformation) {
    FakeWorld world;
    world.scripts["C:\\v\\b.mov"].duration = 95;
    world.scripts["C:\\v\\b.mov"].width = 1920;
    world.scripts["C:\\v\\b.mov"].frameRate = 29.97;
    const AddOutcome outcome = Add(world, {"C:\\v\\a.mp4", "C:\\v\\b.mov"});
    EXPECT_EQ(outcome.added, (std::vector<std::string>{"C:\\v\\a.mp4", "C:\\v\\b.mov"}));
    EXPECT_EQ(world.rows, outcome.added);
    EXPECT_EQ(world.jobs.RowCount, 2);
    EXPECT_DOUBLE_EQ(world.jobs.Slot(1).duration, 95.0);
    EXPECT_EQ(world.jobs.Slot(1).width, 1920);
    EXPECT_NEAR(world.jobs.Slot(1).frameRate, 29.97, 1e-6);
    EXPECT_DOUBLE_EQ(world.jobs.TotalSeconds, 105.0);
    EXPECT_TRUE(world.told.empty());
}

TEST(JobListAdd, RefusalsAreNamedAfterTheRestIsAdded) {
    // Each case gives the paths, whether the first path's probe refuses it, the rows expected and
    // the texts told, which come only after the files that could be added are listed.
    const struct {
        const char* name;
        std::vector<std::string> paths;
        int refusedDuration;  // a probe report of 0 for this file
        std::vector<std::string> added;
        std::vector<std::string> told;
    } cases[] = {
        {"a probe that refuses",
         {"C:\\v\\bad.avi", "C:\\v\\good.avi"},
         1,
         {"C:\\v\\good.avi"},
         {"Load file C:\\v\\bad.avi failed."}},
        {"a path over 255 bytes",
         {"C:\\" + std::string(252, 'x') + ".avi", "C:\\v\\good.avi"},
         0,
         {"C:\\v\\good.avi"},
         {"The path C:\\" + std::string(252, 'x') + ".avi is longer than 255 characters; the file was not added."}},
        {"a path of exactly 255 bytes", {"C:\\" + std::string(248, 'x') + ".avi"}, 0,
         {"C:\\" + std::string(248, 'x') + ".avi"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        // Only the first path is ever made to refuse: a probe report of 0 for the duration refuses
        // the file.
        if (c.refusedDuration) world.scripts[c.paths[0]].duration = 0;
        const AddOutcome outcome = Add(world, c.paths);
        EXPECT_EQ(outcome.added, c.added);
        EXPECT_EQ(world.rows, c.added);
        // In the long-path case the path is 3 + 252 + 4 = 259 bytes, so it is told and the good
        // file is still added. In the exact case it is 3 + 248 + 4 = 255 bytes, which is accepted
        // with nothing told.
        EXPECT_EQ(world.ToldTexts(), c.told);
    }
}

// The width of 0 refuses the file after its duration was already written into the probe slot. That
// duration must not reach the total, which stays 0 with no row. The file is still probed exactly
// once.
TEST(JobListAdd, AFieldAProbeLeavesOutKeepsTheSlotsOldValueAndARefusedFileLeavesNoRow) {
    FakeWorld world;
    world.scripts["C:\\v\\bad.avi"].width = 0;  // refused after its duration arrived
    Add(world, {"C:\\v\\bad.avi"});
    EXPECT_EQ(world.jobs.RowCount, 0);
    EXPECT_DOUBLE_EQ(world.jobs.TotalSeconds, 0.0);
    EXPECT_EQ(world.probed, std::vector<std::string>{"C:\\v\\bad.avi"});
}

// The list is filled to one place short of its limit, so only x gets a slot. y and z are counted
// in overLimit instead of being probed, and a single text gives the limit and that count of 2.
TEST(JobListAdd, TheListsLimitLeavesTheRestOutAndSaysHowMany) {
    FakeWorld world;
    std::vector<std::string> listed;
    for (int i = 0; i < JobListStore::kSlotCount - 1; ++i) listed.push_back("C:\\v\\" + std::to_string(i) + ".avi");
    world.ListRows(listed);
    const AddOutcome outcome = Add(world, {"C:\\v\\x.avi", "C:\\v\\y.avi", "C:\\v\\z.avi"});
    EXPECT_EQ(outcome.added, std::vector<std::string>{"C:\\v\\x.avi"});
    EXPECT_EQ(outcome.overLimit, 2);
    EXPECT_EQ(world.jobs.RowCount, JobListStore::kSlotCount);
    EXPECT_EQ(world.probed.size(), 1u) << "no probe without a slot";
    EXPECT_EQ(world.ToldTexts(),
              std::vector<std::string>{"The list holds at most 99 files; 2 more could not be added."});
}

// The encoder is found not to start on the first probe and is not tried for b. The error naming
// the encoder comes first, then one "Load file ... failed." per file, in the order given.
TEST(JobListAdd, AnEncoderThatCannotStartIsToldOnceAndRefusesEveryFile) {
    FakeWorld world;
    world.defaultScript.starts = false;
    const AddOutcome outcome = Add(world, {"C:\\v\\a.avi", "C:\\v\\b.avi"});
    EXPECT_TRUE(outcome.added.empty());
    EXPECT_EQ(world.probed.size(), 1u) << "not tried again";
    EXPECT_EQ(world.ToldTexts(), (std::vector<std::string>{"Cannot start the encoder C:\\Program\\tarvelenc.exe.",
                                                           "Load file C:\\v\\a.avi failed.",
                                                           "Load file C:\\v\\b.avi failed."}));
    // Only the first text, the one about the encoder, is checked for the Error kind.
    EXPECT_EQ(world.told[0].kind, UserPort::Error);
}

// The folder's video files replace the folder at its place in the list, and its text file and the
// files of its subfolder are left out. A file in another folder is not picked up, the empty path
// is dropped, and an upper-case extension such as .MP4 still counts as video.
TEST(JobListAdd, ADroppedFolderGivesItsVideoFilesInNameOrder) {
    FakeWorld world;
    world.folders.insert("C:\\drop");
    world.folders.insert("C:\\drop\\sub");
    for (const char* path : {"C:\\drop\\b.MP4", "C:\\drop\\A.avi", "C:\\drop\\notes.txt", "C:\\drop\\sub\\c.avi",
                             "C:\\other\\d.avi"})
        world.AddFile(path);
    EXPECT_EQ(ExpandDroppedPaths(world, {"C:\\one.mov", "C:\\drop", "", "C:\\two.wmv"}),
              (std::vector<std::string>{"C:\\one.mov", "C:\\drop\\A.avi", "C:\\drop\\b.MP4", "C:\\two.wmv"}));
}

// A probe killed or crashed lists nothing by what it may have reported.
TEST(JobListAdd, AProbeEndedFromOutsideListsNothing) {
    // b's probe is tried with three non-zero exit statuses, including ExitEndedFromOutside. Each
    // refuses only b, whatever it reported, while a and c on either side are listed in the order
    // given.
    for (const uint32_t status : {1u, 0xC0000005u, static_cast<uint32_t>(ExitEndedFromOutside)}) {
        SCOPED_TRACE(status);
        FakeWorld world;
        world.scripts["C:\\v\\b.avi"].exitStatus = status;
        const AddOutcome outcome = Add(world, {"C:\\v\\a.avi", "C:\\v\\b.avi", "C:\\v\\c.avi"});
        EXPECT_EQ(outcome.added, (std::vector<std::string>{"C:\\v\\a.avi", "C:\\v\\c.avi"}));
        EXPECT_EQ(outcome.refused, std::vector<std::string>{"C:\\v\\b.avi"});
        EXPECT_EQ(world.rows, outcome.added);
    }
}

}  // namespace

namespace {

// The bridge started but its FFmpeg did not: the engine is named once, and
// no file is blamed.
TEST(JobListAdd, AMissingEngineIsToldOnceAndBlamesNoFile) {
    FakeWorld world;
    // The engine-missing status, together with a refused report, must name the engine and not the
    // files. refused stays empty, engineMissing is set, and b is never probed. The text names
    // C:\Program, the folder of encoderPath.
    world.defaultScript.exitStatus = ExitEngineMissing;
    world.defaultScript.duration = 0;  // the bridge refuses the probe's values
    const AddOutcome outcome = Add(world, {"C:\\v\\a.avi", "C:\\v\\b.avi"});
    EXPECT_TRUE(outcome.added.empty());
    EXPECT_TRUE(outcome.refused.empty());
    EXPECT_TRUE(outcome.engineMissing);
    EXPECT_EQ(world.probed.size(), 1u) << "not tried again";
    EXPECT_EQ(world.ToldTexts(), std::vector<std::string>{"The conversion engine is missing or cannot start: "
                                                          "ffmpeg.exe and ffprobe.exe must be in C:\\Program."});
    EXPECT_EQ(world.told[0].kind, UserPort::Error);
}

}  // namespace

namespace {

// Probing two files at once lists, refuses and tells exactly what probing
// one at a time does, in the order given.
TEST(JobListAdd, TwoProbesAtOnceAddWhatOneAtATimeAdds) {
    // 3 + 252 + 4 = 259 bytes, over the 255 limit, so this path is told as too long and never
    // probed.
    const std::string tooLong = "C:\\" + std::string(252, 'x') + ".avi";
    const struct {
        const char* name;
        std::vector<std::string> paths;
        int listedBefore;
        std::function<void(FakeWorld&)> arrange;
    } cases[] = {
        {"every file read, the first slowest", {"C:\\v\\a.avi", "C:\\v\\b.avi", "C:\\v\\c.avi"}, 0,
         [](FakeWorld& w) { w.scripts["C:\\v\\a.avi"].positions = {1, 2, 3, 4}; }},
        {"refusals and a long path between",
         {"C:\\v\\a.avi", "C:\\v\\bad.avi", tooLong, "C:\\v\\c.avi", "C:\\v\\bad2.avi"}, 0,
         [](FakeWorld& w) {
             // a's positions keep its probe running longest, so with two lanes the later probes
             // end before it. The rows must still come out in the order given.
             w.scripts["C:\\v\\a.avi"].positions = {1, 2, 3};
             w.scripts["C:\\v\\bad.avi"].duration = 0;
             // bad2 is refused only after its duration has come in, as in the single-probe test
             // above.
             w.scripts["C:\\v\\bad2.avi"].width = 0;
         }},
        {"the list's limit, a refused file freeing a place",
         {"C:\\v\\bad.avi", "C:\\v\\x.avi", "C:\\v\\y.avi", "C:\\v\\z.avi"}, JobListStore::kSlotCount - 1,
         [](FakeWorld& w) { w.scripts["C:\\v\\bad.avi"].duration = 0; }},
        {"an encoder that cannot start", {"C:\\v\\a.avi", "C:\\v\\b.avi"}, 0,
         [](FakeWorld& w) { w.defaultScript.starts = false; }},
        {"a missing engine", {"C:\\v\\a.avi", "C:\\v\\b.avi", "C:\\v\\c.avi"}, 0,
         [](FakeWorld& w) { w.defaultScript.exitStatus = ExitEngineMissing; }},
        {"a missing engine after a file read", {"C:\\v\\a.avi", "C:\\v\\b.avi", "C:\\v\\c.avi"}, 0,
         [](FakeWorld& w) { w.scripts["C:\\v\\b.avi"].exitStatus = ExitEngineMissing; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in two fresh worlds, one probing with one lane and one with two. Every
        // outcome field, the rows, the texts told and each row's duration must match between them.
        FakeWorld worlds[2];
        AddOutcome outcomes[2];
        for (int i = 0; i < 2; ++i) {
            FakeWorld& world = worlds[i];
            world.lanes = i + 1;
            std::vector<std::string> listed;
            // Rows listed beforehand live under C:\l\, so they never share a name with a path
            // being added.
            for (int k = 0; k < c.listedBefore; ++k) listed.push_back("C:\\l\\" + std::to_string(k) + ".avi");
            world.ListRows(listed);
            // The case's scripts are set after the rows are listed, just before the add.
            c.arrange(world);
            outcomes[i] = Add(world, c.paths);
        }
        EXPECT_EQ(outcomes[1].added, outcomes[0].added);
        EXPECT_EQ(outcomes[1].refused, outcomes[0].refused);
        EXPECT_EQ(outcomes[1].tooLong, outcomes[0].tooLong);
        EXPECT_EQ(outcomes[1].overLimit, outcomes[0].overLimit);
        EXPECT_EQ(outcomes[1].engineMissing, outcomes[0].engineMissing);
        EXPECT_EQ(worlds[1].rows, worlds[0].rows);
        EXPECT_EQ(worlds[1].ToldTexts(), worlds[0].ToldTexts());
        // Durations are compared over the first world's rows only; the row lists were already
        // checked to be equal.
        for (int row = 0; row < worlds[0].jobs.RowCount; ++row)
            EXPECT_DOUBLE_EQ(worlds[1].jobs.Slot(row).duration, worlds[0].jobs.Slot(row).duration) << row;
        // With two lanes no more than two probes may ever run at the same moment.
        EXPECT_LE(worlds[1].mostAtOnce, 2u);
    }
}

TEST(JobListAdd, TwoProbesRunAtOnceAndEachKeepsItsOwnValues) {
    FakeWorld world;
    world.lanes = 2;
    world.scripts["C:\\v\\a.avi"].duration = 30;
    // Three reports keep a's probe running while b's, started beside it, ends first. Each slot
    // must still hold its own probe's values: a keeps the default width 320 with its 30 s, and b
    // gets 1280 with 7 s.
    world.scripts["C:\\v\\a.avi"].positions = {1, 2, 3};  // the second ends first
    world.scripts["C:\\v\\b.avi"].width = 1280;
    world.scripts["C:\\v\\b.avi"].duration = 7;
    Add(world, {"C:\\v\\a.avi", "C:\\v\\b.avi", "C:\\v\\c.avi"});
    // A mostAtOnce of 2 shows the two probes really overlapped.
    EXPECT_EQ(world.mostAtOnce, 2u);
    EXPECT_EQ(world.rows, (std::vector<std::string>{"C:\\v\\a.avi", "C:\\v\\b.avi", "C:\\v\\c.avi"}));
    ASSERT_EQ(world.jobs.RowCount, 3);
    EXPECT_DOUBLE_EQ(world.jobs.Slot(0).duration, 30.0);
    EXPECT_EQ(world.jobs.Slot(0).width, 320);
    EXPECT_DOUBLE_EQ(world.jobs.Slot(1).duration, 7.0);
    EXPECT_EQ(world.jobs.Slot(1).width, 1280);
}

}  // namespace
