// The batch against a world in memory: names, deletions, results, stopping
// and the final message.
#include "ConversionBatch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "OutputFormats.h"
#include "WhenDone.h"
#include "EncoderProtocol.h"
#include "FakeWorld.h"

using fakeworld::EncoderScript;
using fakeworld::FakeWorld;

namespace {

// The output folder for most cases; expected paths spell it out in full, so changing it means
// changing them.
const std::string kOut = "C:\\out";

// Each refusal is found before any file is tried: the progress window stays unopened (opened is 0)
// and one message is told.
TEST(ConversionBatch, RefusesBeforeStarting) {
    {
        SCOPED_TRACE("an empty list");
        FakeWorld world;
        EXPECT_EQ(world.RunBatch(kOut, FormatAvi).end, BatchOutcome::NothingToConvert);
        EXPECT_EQ(world.ToldTexts(), std::vector<std::string>{"No file in the list"});
        EXPECT_EQ(world.opened, 0);
        // An empty list returns before the output folder would be made.
        EXPECT_TRUE(world.folders.count(kOut) == 0) << "no folder is made for nothing";
    }
    {
        SCOPED_TRACE("a folder that cannot be made");
        FakeWorld world;
        world.AddFile("C:\\v\\a.mp4");
        world.ListRows({"C:\\v\\a.mp4"});
        // Q:\x is marked as a folder that cannot be made; the batch ends FolderNotMade and
        // converts nothing.
        world.unmakeable.insert("Q:\\x");
        EXPECT_EQ(world.RunBatch("Q:\\x", FormatAvi).end, BatchOutcome::FolderNotMade);
        EXPECT_EQ(world.ToldTexts(), std::vector<std::string>{"Fail to create tmp folder Q:\\x"});
        EXPECT_EQ(world.opened, 0);
        EXPECT_TRUE(world.converted.empty());
    }
}

// Three rows run one after another under a single progress window, opened and closed once.
TEST(ConversionBatch, ConvertsEveryRowInOrderAndSaysHowLongItTook) {
    FakeWorld world;
    for (const char* path : {"C:\\v\\a.mp4", "C:\\v\\b.mov", "C:\\v\\c.wmv"}) world.AddFile(path);
    world.ListRows({"C:\\v\\a.mp4", "C:\\v\\b.mov", "C:\\v\\c.wmv"});
    world.step = 25000;  // every reading of the clock 25 s later
    const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);

    EXPECT_EQ(outcome.end, BatchOutcome::Finished);
    // Each written under a working name, named when whole.
    ASSERT_EQ(world.converted.size(), 3u);
    // converted pairs each source with the path given to the encoder, the output name plus
    // ".part"; on success that file is renamed, so only the final .avi remains.
    EXPECT_EQ(world.converted[0].second, "C:\\out\\a.avi.part");
    EXPECT_EQ(world.converted[1].second, "C:\\out\\b.avi.part");
    EXPECT_EQ(world.converted[2].second, "C:\\out\\c.avi.part");
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(world.files.count(std::string("C:\\out\\") + name + ".avi"), 1u) << name;
        EXPECT_EQ(world.files.count(std::string("C:\\out\\") + name + ".avi.part"), 0u) << name;
    }
    EXPECT_EQ(world.opened, 1);
    // The window's first text shows zeros, set before any report.
    EXPECT_EQ(world.firstText, "Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
    ASSERT_EQ(world.told.size(), 1u);
    // Two readings: the start and the end.
    EXPECT_EQ(world.told[0].text,
              "Mission accomplished! Total Time:00:00:25\n\nThe files are in C:\\out\nOpen this folder?");
    EXPECT_EQ(world.told[0].kind, UserPort::Information);
    EXPECT_EQ(world.closed, 1);
    EXPECT_DOUBLE_EQ(world.doneSeconds, 30.0);
    // currentFileIndex ends on the last row, 2, counted from 0.
    EXPECT_EQ(world.currentFileIndex, 2);
    EXPECT_TRUE(world.deleted.empty());
    // The window shows "k of n: name", with k counted from 1 and the folder dropped.
    EXPECT_EQ(world.shownFiles, (std::vector<std::string>{"1 of 3: a.mp4", "2 of 3: b.mov", "3 of 3: c.wmv"}));
}

// Output names never replace an existing file, a later row's source or a name taken meanwhile. A
// taken "clip.avi" becomes "clip_mp4.avi" by adding the source's extension, and if that is taken
// too, "clip_mp4_2.avi". The scripted encoder writes 1000 bytes by default while files added by
// the test hold 777, so sizes tell outputs from files that must survive.
TEST(ConversionBatch, OutputNamesNeverReplaceAFile) {
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        std::vector<std::string> existing;
        std::vector<std::string> outputs;
        std::string takenWhileConverting;  // by another program, just before the end
    } cases[] = {
        {"a free name", {"C:\\v\\clip.mp4"}, {}, {"C:\\out\\clip.avi"}, ""},
        {"a file already there", {"C:\\v\\clip.mp4"}, {"C:\\out\\clip.avi"}, {"C:\\out\\clip_mp4.avi"}, ""},
        {"two inputs of one name",
         {"C:\\v\\clip.mp4", "C:\\w\\clip.mp4"},
         {},
         {"C:\\out\\clip.avi", "C:\\out\\clip_mp4.avi"}, ""},
        {"an input in the output folder", {"C:\\out\\clip.avi"}, {}, {"C:\\out\\clip_avi.avi"}, ""},
        {"a later input holds the name", {"C:\\v\\clip.mp4", "C:\\out\\clip.avi"}, {},
         {"C:\\out\\clip_mp4.avi", "C:\\out\\clip_avi.avi"}, ""},
        {"another program takes the name meanwhile", {"C:\\v\\clip.mp4"}, {}, {"C:\\out\\clip_mp4.avi"},
         "C:\\out\\clip.avi"},
        {"and the next one too", {"C:\\v\\clip.mp4"}, {"C:\\out\\clip.avi"}, {"C:\\out\\clip_mp4_2.avi"},
         "C:\\out\\clip_mp4.avi"},
    };
    // Side by side, each output gets the name it gets alone.
    for (const int lanes : {1, 2})
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(lanes == 1 ? ", alone" : ", two at once"));
        FakeWorld world;
        world.lanes = lanes;
        // A source already in the output folder cannot be replaced by its own output, so
        // C:\out\clip.avi yields clip_avi.avi. An earlier row also avoids a name that a later
        // row's source occupies.
        for (const std::string& path : c.inputs) world.AddFile(path);
        for (const std::string& path : c.existing) world.AddFile(path, 777);
        world.ListRows(c.inputs);
        // before[-1] runs after the encoder's last report, so the name is taken between choosing
        // it and renaming the .part file, and the rename must then pick the next free name.
        if (!c.takenWhileConverting.empty())
            world.defaultScript.before[-1] = [&] { world.AddFile(c.takenWhileConverting, 777); };
        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        // Every case converts: a taken name changes the output's name, never its result.
        for (const FileResult& r : outcome.results) EXPECT_EQ(r.kind, FileResult::Converted);
        std::vector<std::string> outputs;
        // Outputs are picked out by the 1000-byte size, and the expected list is sorted because
        // the loop collects them in world.files' key order.
        for (const auto& [path, size] : world.files)
            if (size == 1000) outputs.push_back(path);
        std::vector<std::string> expected = c.outputs;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(outputs, expected);
        // Files present before the run keep their 777 bytes, so nothing was written over them.
        for (const std::string& path : c.existing) EXPECT_EQ(world.files[path], 777u) << path;
        if (!c.takenWhileConverting.empty()) {
            EXPECT_EQ(world.files[c.takenWhileConverting], 777u);
        }
    }
}

TEST(ConversionBatch, EachFilesResultAndWhatIsLeft) {
    const struct {
        const char* name;
        EncoderScript script;
        FileResult::Kind kind;
        bool outputStays;
        bool deleted;  // the batch deleted the output itself
    } cases[] = {
        {"done", {}, FileResult::Converted, true, false},
        {"done but wrote nothing", [] { EncoderScript s; s.writes = 0; return s; }(), FileResult::NoOutputWritten,
         false, true},
        {"unreadable", [] { EncoderScript s; s.exitStatus = ExitUnreadable; return s; }(),
         FileResult::EncoderFailed, false, true},
        {"bad request", [] { EncoderScript s; s.exitStatus = ExitBadRequest; return s; }(),
         FileResult::EncoderFailed, false, true},
        // The bridge refuses before writing: the name is the input's, never deleted.
        {"would replace its input", [] { EncoderScript s; s.exitStatus = ExitWouldReplaceInput; return s; }(),
         FileResult::EncoderFailed, false, false},
        {"crashed", [] { EncoderScript s; s.exitStatus = 0xC0000005u; return s; }(), FileResult::EndedFromOutside,
         false, true},
        {"ended from Task Manager", [] { EncoderScript s; s.exitStatus = 1; return s; }(),
         FileResult::EndedFromOutside, false, true},
        {"its FFmpeg ended from outside", [] { EncoderScript s; s.exitStatus = ExitEndedFromOutside; return s; }(),
         FileResult::EndedFromOutside, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        world.AddFile("C:\\v\\a.mp4");
        world.ListRows({"C:\\v\\a.mp4"});
        world.defaultScript = c.script;
        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        ASSERT_EQ(outcome.results.size(), 1u);
        EXPECT_EQ(outcome.results[0].kind, c.kind);
        EXPECT_EQ(world.files.count("C:\\out\\a.avi") == 1, c.outputStays);
        EXPECT_EQ(world.files.count("C:\\out\\a.avi.part"), 0u) << "no working file is left";
        EXPECT_EQ(!world.deleted.empty(), c.deleted);
        EXPECT_EQ(world.files.count("C:\\v\\a.mp4"), 1u) << "the source stays";
        ASSERT_EQ(world.told.size(), 1u);
        // A converted file's message is Information; any failure makes it a Warning that opens
        // with the "0 of 1" count and the source's path.
        if (c.kind == FileResult::Converted) {
            EXPECT_EQ(world.told[0].kind, UserPort::Information);
        } else {
            EXPECT_EQ(world.told[0].kind, UserPort::Warning);
            EXPECT_EQ(world.told[0].text.rfind("Converted 0 of 1 files. Total Time:00:00:00\n\nC:\\v\\a.mp4: ", 0), 0u)
                << world.told[0].text;
        }
        // A file ended from outside is not at fault: it waits for the next Convert.
        const RowStatus::State state = c.kind == FileResult::Converted          ? RowStatus::Done
                                       : c.kind == FileResult::EndedFromOutside ? RowStatus::Waiting
                                                                                : RowStatus::Failed;
        EXPECT_EQ(world.statuses[0].state, state);
    }
}

// The source is erased after being listed, so each source is checked before its file starts. a
// fails alone as SourceMissing and is never given to the encoder, while b still converts. The
// message ends with the folder offer because b made an output.
TEST(ConversionBatch, ASourceGoneSinceItWasAddedFailsAloneAndIsNotConverted) {
    FakeWorld world;
    world.AddFile("C:\\v\\a.mp4");
    world.AddFile("C:\\v\\b.mp4");
    world.ListRows({"C:\\v\\a.mp4", "C:\\v\\b.mp4"});
    world.files.erase("C:\\v\\a.mp4");
    const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_EQ(outcome.results[0].kind, FileResult::SourceMissing);
    EXPECT_EQ(outcome.results[1].kind, FileResult::Converted);
    ASSERT_EQ(world.converted.size(), 1u);
    EXPECT_EQ(world.converted[0].first, "C:\\v\\b.mp4");
    EXPECT_EQ(world.told.at(0).text, "Converted 1 of 2 files. Total Time:00:00:00\n\nC:\\v\\a.mp4: the file no longer "
                                     "exists" + OutputFolderOffer(kOut));
}

// The folder is "C:\" plus 240 characters, 243 in all. a's output adds "\a-rather-long-name.avi",
// 23 more, for 266, over the 255 limit, so that file fails. b's "\b.avi" gives 249 and converts,
// so only b reaches the encoder.
TEST(ConversionBatch, AnOutputPathOverTheLimitFailsThatFileAlone) {
    FakeWorld world;
    const std::string folder = "C:\\" + std::string(240, 'f');
    world.AddFile("C:\\v\\a-rather-long-name.mp4");
    world.AddFile("C:\\v\\b.mp4");
    world.ListRows({"C:\\v\\a-rather-long-name.mp4", "C:\\v\\b.mp4"});
    const BatchOutcome outcome = world.RunBatch(folder, FormatAvi);
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_EQ(outcome.results[0].kind, FileResult::OutputPathTooLong);
    EXPECT_EQ(outcome.results[1].kind, FileResult::Converted);
    EXPECT_EQ(world.converted.size(), 1u);
}

// When the encoder program cannot be started the batch ends at the first file. converted holds
// that one attempt and the second file is not tried. One Error message names the encoder's path,
// and the window still closes.
TEST(ConversionBatch, AnEncoderThatCannotStartEndsTheBatchWithOneMessage) {
    FakeWorld world;
    for (const char* path : {"C:\\v\\a.mp4", "C:\\v\\b.mp4"}) world.AddFile(path);
    world.ListRows({"C:\\v\\a.mp4", "C:\\v\\b.mp4"});
    world.defaultScript.starts = false;
    const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
    EXPECT_EQ(outcome.end, BatchOutcome::EncoderMissing);
    EXPECT_EQ(world.converted.size(), 1u) << "the second file is not tried";
    ASSERT_EQ(world.told.size(), 1u);
    EXPECT_EQ(world.told[0].text, "Cannot start the encoder C:\\Program\\tarvelenc.exe.");
    EXPECT_EQ(world.told[0].kind, UserPort::Error);
    EXPECT_EQ(world.closed, 1);
}

// Cancel pressed at some moment of the second of three files, and the
// user's answer to the question that follows.
TEST(ConversionBatch, StoppingAtEachMoment) {
    const struct {
        const char* name;
        int cancelBefore;      // index of the second file's report, -1 at its end, -2 never
        bool answer;
        bool stopRequestedBeforeTheBatch;
        BatchOutcome::End end;
        size_t filesStarted;
        bool secondOutputStays;
        size_t questions;
    } cases[] = {
        {"during, confirmed", 1, true, false, BatchOutcome::Stopped, 2, false, 1},
        {"during, declined", 1, false, false, BatchOutcome::Finished, 3, true, 1},
        // The file finished whole: it stays, and the question comes before the next.
        {"after its last report, confirmed", -1, true, false, BatchOutcome::Stopped, 2, true, 1},
        {"after its last report, declined", -1, false, false, BatchOutcome::Finished, 3, true, 1},
        {"before the batch started", -2, true, true, BatchOutcome::Finished, 3, true, 0},
    };
    // The second file's script sets stopRequested before one of its reports; the batch asks once
    // and, on yes, ends Stopped without a message. A stop during the file removes its part, while
    // a stop after its last report keeps that file whole and only skips the third. On no, the
    // batch goes on to Finished.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        for (const char* path : {"C:\\v\\a.mp4", "C:\\v\\b.mp4", "C:\\v\\c.mp4"}) world.AddFile(path);
        world.ListRows({"C:\\v\\a.mp4", "C:\\v\\b.mp4", "C:\\v\\c.mp4"});
        // Positions are in seconds, so index 1 is the report at 5 s.
        world.defaultScript.positions = {2, 5, 8};
        EncoderScript second = world.defaultScript;
        // -2 adds no hook; -1 fires after the last report, and any other index before that report.
        if (c.cancelBefore != -2) second.before[c.cancelBefore] = [&world] { world.stopRequested = true; };
        world.scripts["C:\\v\\b.mp4"] = second;
        world.answers = {c.answer};
        // A stop requested before the batch starts is not acted on: that case expects no question
        // and all three files done.
        world.stopRequested = c.stopRequestedBeforeTheBatch;

        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        EXPECT_EQ(outcome.end, c.end);
        // converted records every file given to the encoder, so its size counts files started,
        // finished or not.
        EXPECT_EQ(world.converted.size(), c.filesStarted);
        EXPECT_EQ(world.files.count("C:\\out\\a.avi"), 1u) << "the first output stays";
        EXPECT_EQ(world.files.count("C:\\out\\b.avi") == 1, c.secondOutputStays);
        EXPECT_EQ(world.files.count("C:\\out\\b.avi.part"), 0u);
        // The second result is Converted exactly when its output stays.
        EXPECT_EQ(outcome.results.at(1).kind == FileResult::Converted, c.secondOutputStays);
        EXPECT_EQ(world.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(world.questions[0], "Do you really want to stop?");
        }
        EXPECT_EQ(world.closed, 1);
        if (c.end == BatchOutcome::Stopped) {
            EXPECT_TRUE(world.told.empty()) << "a stopped batch ends without a message";
        } else {
            EXPECT_EQ(world.told.at(0).text.rfind("Mission accomplished!", 0), 0u);
        }
    }
}

// Two rows of 50 s make a 100 s batch, so the first file at 25 s shows 250 per mille and the
// second file at 25 s shows 750.
TEST(ConversionBatch, ProgressCountsTheWholeBatch) {
    FakeWorld world;
    for (const char* path : {"C:\\v\\a.mp4", "C:\\v\\b.mp4"}) world.AddFile(path);
    world.ListRows({"C:\\v\\a.mp4", "C:\\v\\b.mp4"}, 50.0);
    world.defaultScript.positions = {25, 25, 50};
    world.lastProgressValue = 999.0;
    // Each clock reading is 1000 ms after the last.
    world.step = 1000;
    world.RunBatch(kOut, FormatAvi);
    // 25 s of 100, a repeat that shows nothing, 50 of 100; then the second file.
    EXPECT_EQ(world.shownPerMille, (std::vector<int32_t>{250, 500, 750, 1000}));
    ASSERT_FALSE(world.shownTexts.empty());
    // The second shown text is the one at 500 per mille, and its percent keeps one decimal: 50.0%.
    EXPECT_EQ(world.shownTexts[1].substr(world.shownTexts[1].find(";Finished")), ";Finished 50.0%");
}

}  // namespace

namespace {

// Causes that would fail every further file alike end the batch at once,
// said once and naming what to mend; nothing half-made is left.
TEST(ConversionBatch, AMissingEngineOrAnUnwritableFolderEndsTheBatchOnce) {
    const struct {
        const char* name;
        uint32_t status;
        BatchOutcome::End end;
        const char* told;
    } cases[] = {
        {"engine missing", ExitEngineMissing, BatchOutcome::EngineMissing,
         "The conversion engine is missing or cannot start: ffmpeg.exe and ffprobe.exe must be in C:\\Program."},
        {"folder unwritable", ExitCannotWrite, BatchOutcome::FolderUnwritable,
         "The output folder C:\\out cannot be written to: it was removed, is read-only or is full. The conversion "
         "stopped."},
    };
    // The second file's encoder ends with the cause, and the batch ends at once with the matching
    // End and one Error message. Neither b.avi nor b.avi.part is left, and a, converted before,
    // keeps its output. c is never given to the encoder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        for (const char* path : {"C:\\v\\a.mp4", "C:\\v\\b.mp4", "C:\\v\\c.mp4"}) world.AddFile(path);
        world.ListRows({"C:\\v\\a.mp4", "C:\\v\\b.mp4", "C:\\v\\c.mp4"});
        EncoderScript failing;
        failing.exitStatus = c.status;
        world.scripts["C:\\v\\b.mp4"] = failing;
        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(world.converted.size(), 2u) << "the third file is not tried";
        EXPECT_EQ(world.ToldTexts(), std::vector<std::string>{c.told});
        EXPECT_EQ(world.told.at(0).kind, UserPort::Error);
        EXPECT_EQ(world.files.count("C:\\out\\a.avi"), 1u) << "the first output stays";
        EXPECT_EQ(world.files.count("C:\\out\\b.avi") + world.files.count("C:\\out\\b.avi.part"), 0u);
        EXPECT_EQ(world.closed, 1);
    }
}

// A source read only in part: counted as failed, told with how much could
// be read, and the part kept under a name that says so.
TEST(ConversionBatch, APartlyReadSourceIsToldAndItsPartKept) {
    // With 20 s listed, positions 3 and 8 read, and ExitPartial, the row fails as Partial; "only
    // 00:00:08 of 00:00:20" takes the last position read. The part's name adds "_partial" to the
    // source's name. a_partial.avi is held by a 777-byte file, so the extension rule gives
    // a_partial_mp4.avi, and no a.avi or .part is left.
    FakeWorld world;
    world.AddFile("C:\\v\\a.mp4");
    world.AddFile("C:\\out\\a_partial.avi", 777);  // taken already: the rule goes on
    world.ListRows({"C:\\v\\a.mp4"}, 20.0);
    world.defaultScript.exitStatus = ExitPartial;
    world.defaultScript.positions = {3, 8};
    const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_EQ(outcome.results[0].kind, FileResult::Partial);
    EXPECT_EQ(world.files.count("C:\\out\\a_partial_mp4.avi"), 1u);
    EXPECT_EQ(world.files["C:\\out\\a_partial.avi"], 777u);
    EXPECT_EQ(world.files.count("C:\\out\\a.avi") + world.files.count("C:\\out\\a.avi.part"), 0u);
    EXPECT_EQ(world.ToldTexts(), std::vector<std::string>{
                                     "Converted 0 of 1 files. Total Time:00:00:00\n\nC:\\v\\a.mp4: only 00:00:08 of "
                                     "00:00:20 could be read; the part made is kept" + OutputFolderOffer(kOut)});
}

// Convert again on a file read in part: the new part takes the place of the
// one this program kept for the row, never of another file.
TEST(ConversionBatch, ARetryReadInPartAgainKeepsOnePart) {
    const struct {
        const char* name;
        std::function<void(FakeWorld&)> between;  // what happens to the first part before the retry
        std::map<std::string, uint64_t> parts;     // the parts in the folder after the retry
    } cases[] = {
        {"left as it was", [](FakeWorld&) {}, {{"C:\\out\\a_partial.avi", 1200}}},
        {"changed by the user", [](FakeWorld& w) { w.files["C:\\out\\a_partial.avi"] = 5; },
         {{"C:\\out\\a_partial.avi", 5}, {"C:\\out\\a_partial_mp4.avi", 1200}}},
        {"deleted by the user", [](FakeWorld& w) { w.files.erase("C:\\out\\a_partial.avi"); },
         {{"C:\\out\\a_partial.avi", 1200}}},
    };
    // The first run keeps a 1000-byte a_partial.avi, and the retry writes 1200. Left untouched,
    // the old part is replaced under its own name. With its size changed by the user to 5, it is
    // treated as the user's file and the retry takes a_partial_mp4.avi. Once deleted, its name is
    // free again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        world.AddFile("C:\\v\\a.mp4");
        world.AddFile("C:\\out\\notes.txt", 777);
        world.ListRows({"C:\\v\\a.mp4"}, 20.0);
        world.defaultScript.exitStatus = ExitPartial;
        world.defaultScript.positions = {3, 8};
        world.RunBatch(kOut, FormatAvi);
        ASSERT_EQ(world.files["C:\\out\\a_partial.avi"], 1000u);
        c.between(world);
        world.defaultScript.writes = 1200;
        world.RunBatch(kOut, FormatAvi);
        std::map<std::string, uint64_t> parts;
        for (const auto& [path, size] : world.files)
            if (path.find("_partial") != std::string::npos) parts[path] = size;
        EXPECT_EQ(parts, c.parts);
        // notes.txt, an unrelated file in the folder, keeps its size through both runs.
        EXPECT_EQ(world.files["C:\\out\\notes.txt"], 777u);
        // A row read in part stays Failed after the retry.
        EXPECT_EQ(world.statuses[0].state, RowStatus::Failed);
    }
}

}  // namespace

namespace {

// Only what an ended converter listed as its own goes: never a file of the
// user's that looks like one, never a listed source, never a running one's.
TEST(ConversionBatch, OnlyListedWorkingFilesOfEndedConvertersAreCleared) {
    FakeWorld world;
    world.AddFile("C:\\v\\a.mp4");
    const char* const users[] = {"C:\\out\\Lecture.1.part", "C:\\out\\notes.2024.part", "C:\\out\\rec.avi.4242.part",
                                 "C:\\out\\holiday.avi", "C:\\out\\running.avi.part"};
    for (const char* path : users) world.AddFile(path, 777);
    world.AddFile("C:\\out\\killed.avi.part", 400);
    world.AddFile("C:\\elsewhere\\killed.mpg.part", 400);
    world.endedWorkingList = {"C:\\out\\killed.avi.part", "C:\\elsewhere\\killed.mpg.part",
                              "C:\\out\\rec.avi.4242.part", "C:\\out\\gone.avi.part"};
    world.ListRows({"C:\\v\\a.mp4", "C:\\out\\rec.avi.4242.part"});
    world.RunBatch(kOut, FormatAvi);
    EXPECT_EQ(world.files.count("C:\\out\\killed.avi.part"), 0u);
    EXPECT_EQ(world.files.count("C:\\elsewhere\\killed.mpg.part"), 0u) << "wherever it was written";
    for (const char* path : users) EXPECT_EQ(world.files[path], 777u) << path;
    EXPECT_EQ(world.files.count("C:\\out\\a.avi"), 1u);
    EXPECT_TRUE(world.endedWorkingList.empty()) << "each was cleared or is the user's now";
    EXPECT_TRUE(world.workingList.empty()) << "its own are off the list once renamed or deleted";
}

// A working file that cannot be deleted stays on the list for a later run.
TEST(ConversionBatch, AWorkingFileThatCouldNotGoStaysListed) {
    FakeWorld world;
    world.AddFile("C:\\v\\a.mp4");
    world.ListRows({"C:\\v\\a.mp4"});
    world.defaultScript.exitStatus = ExitUnreadable;
    world.undeletable.insert("C:\\out\\a.avi.part");
    world.RunBatch(kOut, FormatAvi);
    EXPECT_EQ(world.workingList, std::set<std::string>{"C:\\out\\a.avi.part"});
}

}  // namespace

namespace {

// More failures than a message can name: the message says where the whole
// list is, written beside the outputs without replacing anything.
TEST(ConversionBatch, ManyFailuresAreListedInAFileBesideTheOutputs) {
    FakeWorld world;
    std::vector<std::string> inputs;
    for (int i = 0; i < 25; ++i) {
        inputs.push_back("C:\\v\\clip" + std::to_string(i) + ".mp4");
        world.AddFile(inputs.back());
    }
    world.AddFile("C:\\out\\failed files.txt", 777);
    world.ListRows(inputs);
    world.defaultScript.exitStatus = ExitUnreadable;
    world.RunBatch(kOut, FormatAvi);
    const std::string list = "C:\\out\\failed files_2.txt";
    ASSERT_EQ(world.texts.count(list), 1u);
    EXPECT_NE(world.texts[list].find("C:\\v\\clip24.mp4: the file could not be read or converted\r\n"),
              std::string::npos);
    EXPECT_EQ(world.files["C:\\out\\failed files.txt"], 777u);
    const std::string told = world.told.at(0).text;
    EXPECT_NE(told.find("... and 5 more. Every failed file is listed in " + list + "."), std::string::npos) << told;
}

}  // namespace

namespace {

// Three sources in C:\v, whose FormatAvi outputs in kOut are a.avi, b.avi and c.avi.
const std::vector<std::string> kThree = {"C:\\v\\a.mp4", "C:\\v\\b.mp4", "C:\\v\\c.mp4"};

// Adds each source as a file and lists it as a row, in kThree's order.
FakeWorld& ListThree(FakeWorld& world) {
    for (const std::string& path : kThree) world.AddFile(path);
    world.ListRows(kThree);
    return world;
}

// Each row shows what became of it, and a later Convert goes by that: done
// rows are left alone while their output and the choices stay the same.
TEST(ConversionBatch, RowStatesDecideWhatTheNextConvertDoes) {
    FakeWorld world;
    ListThree(world);
    world.defaultScript.positions = {2, 5, 8};
    world.files.erase(kThree[1]);
    // The third argument is the choices key a Done row was made with; a different key, as "mpeg"
    // below, makes every row convert again.
    world.RunBatch(kOut, FormatAvi, "avi");
    EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{"Done", "Failed: the file no longer exists", "Done"}));
    EXPECT_EQ(world.statuses[0].output, "C:\\out\\a.avi");
    const std::vector<std::string> firstRow(world.statusLog.begin(), world.statusLog.begin() + 6);
    EXPECT_EQ(firstRow, (std::vector<std::string>{"0 ", "1 ", "2 ", "0 Converting 0%", "0 Converting 20%",
                                                  "0 Converting 50%"}));

    // Puts b's source back, so that only b has something left to convert.
    const auto sourceBack = [](FakeWorld& w) { w.AddFile(kThree[1]); };
    const struct {
        const char* name;
        std::function<void(FakeWorld&)> change;
        std::string choices;
        bool allDoneFirst;  // a batch that converts what is left runs first
        bool answer;        // to the question whether to convert all again
        std::vector<std::string> converted;
        BatchOutcome::End end;
    } cases[] = {
        {"the failed row alone, once its source is back", sourceBack, "avi", false, true, {kThree[1]},
         BatchOutcome::Finished},
        {"every row done: asked, and no", sourceBack, "avi", true, false, {}, BatchOutcome::AllDone},
        {"every row done: asked, and yes", sourceBack, "avi", true, true, kThree, BatchOutcome::Finished},
        {"other choices", sourceBack, "mpeg", false, true, kThree, BatchOutcome::Finished},
        {"an output gone", [](FakeWorld& w) { w.AddFile(kThree[1]); w.files.erase("C:\\out\\c.avi"); }, "avi",
         false, true, {kThree[1], kThree[2]}, BatchOutcome::Finished},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a copy of the first run's world.
        FakeWorld again = world;
        c.change(again);
        // With allDoneFirst, one run first converts b, so every row is Done before the checked
        // run, which then asks whether to convert all again. No ends AllDone with nothing
        // converted; yes converts all three.
        if (c.allDoneFirst) again.RunBatch(kOut, FormatAvi, c.choices);
        again.converted.clear();
        again.answers = {c.answer};
        const BatchOutcome outcome = again.RunBatch(kOut, FormatAvi, c.choices);
        EXPECT_EQ(outcome.end, c.end);
        std::vector<std::string> inputs;
        for (const auto& [input, output] : again.converted) inputs.push_back(input);
        EXPECT_EQ(inputs, c.converted);
        EXPECT_EQ(again.questions,
                  c.allDoneFirst ? std::vector<std::string>{"Every file in the list is converted already. Convert them "
                                                            "all again?"}
                                 : std::vector<std::string>{});
        EXPECT_EQ(again.StatusTexts(), (std::vector<std::string>{"Done", "Done", "Done"}));
        // Converting a again finds a.avi present, so the new output takes a_mp4.avi; that copy
        // exists only when all three were converted.
        EXPECT_EQ(again.files.count("C:\\out\\a_mp4.avi") == 1, c.converted.size() == 3)
            << "a done row makes a second copy only when converted again";
    }
}

// b is stopped before its second report, so its row says Stopped and a stays Done. c, Failed from
// an earlier batch, is reset to waiting (the empty text) because it was not reached.
TEST(ConversionBatch, AStoppedRowSaysSoAndTheRowsAfterItWait) {
    FakeWorld world;
    ListThree(world);
    world.defaultScript.positions = {2, 5, 8};
    EncoderScript second = world.defaultScript;
    second.before[1] = [&world] { world.stopRequested = true; };
    world.scripts[kThree[1]] = second;
    world.statuses[2].state = RowStatus::Failed;  // from an earlier batch
    EXPECT_EQ(world.RunBatch(kOut, FormatAvi).end, BatchOutcome::Stopped);
    EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{"Done", "Stopped", ""}));
}

// The desktop hears of every batch's start and of its end exactly once,
// before the last message, however it ends; a failure shows on the
// taskbar button, and the stop question pauses it.
TEST(ConversionBatch, TheDesktopFollowsTheBatchToItsEnd) {
    const struct {
        const char* name;
        std::function<void(FakeWorld&)> arrange;
        const char* seen;  // a desktop line the case must show
    } cases[] = {
        {"finished", [](FakeWorld&) {}, "progress 1000 running"},
        {"a failure", [](FakeWorld& w) { w.files.erase(kThree[0]); }, "progress 0 failing"},
        {"stopped",
         [](FakeWorld& w) {
             EncoderScript s = w.defaultScript;
             s.before[1] = [&w] { w.stopRequested = true; };
             w.scripts[kThree[1]] = s;
         },
         "progress 400 paused"},
        {"the question declined",
         [](FakeWorld& w) {
             EncoderScript s = w.defaultScript;
             s.before[1] = [&w] { w.stopRequested = true; };
             w.scripts[kThree[1]] = s;
             w.answers = {false};
         },
         "progress 400 paused"},
        {"engine missing",
         [](FakeWorld& w) {
             EncoderScript s;
             s.exitStatus = ExitEngineMissing;
             w.scripts[kThree[1]] = s;
         },
         "progress 333 running"},
        {"encoder missing", [](FakeWorld& w) { w.defaultScript.starts = false; }, "started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        ListThree(world);
        world.defaultScript.positions = {2, 5, 10};
        c.arrange(world);
        // 99 is beyond any index this log reaches; the loop leaves it at the index of the last
        // "ended".
        size_t toldAtEnd = 99;
        world.RunBatch(kOut, FormatAvi);
        for (size_t i = 0; i < world.desktopLog.size(); ++i)
            if (world.desktopLog[i] == "ended") toldAtEnd = i;
        ASSERT_FALSE(world.desktopLog.empty());
        EXPECT_EQ(world.desktopLog.front(), "started");
        EXPECT_EQ(world.desktopLog.back(), "ended");
        EXPECT_EQ(std::count(world.desktopLog.begin(), world.desktopLog.end(), "ended"), 1);
        // The last "ended" is the final entry, so nothing reaches the desktop after it.
        EXPECT_EQ(toldAtEnd, world.desktopLog.size() - 1);
        // awake is false after the batch, however it ended.
        EXPECT_FALSE(world.awake);
        EXPECT_NE(std::find(world.desktopLog.begin(), world.desktopLog.end(), c.seen), world.desktopLog.end())
            << c.seen << "\n" << ::testing::PrintToString(world.desktopLog);
    }
}

// A file converted without part of its source says what in its row, and
// the last message counts such files; a failed one is told as failed only.
TEST(ConversionBatch, WhatAFileWasConvertedWithoutIsToldInItsRowAndCounted) {
    FakeWorld world;
    for (const char* path : {"C:\\v\\a.mkv", "C:\\v\\b.mkv", "C:\\v\\c.mkv", "C:\\v\\d.mp4"}) world.AddFile(path);
    world.ListRows({"C:\\v\\a.mkv", "C:\\v\\b.mkv", "C:\\v\\c.mkv", "C:\\v\\d.mp4"});
    // a and c leave out 2 subtitle tracks and 1 audio track, and b its chapters; c also fails, so
    // its row tells only the failure.
    LeftOutTracks tracks;
    tracks.subtitlesNotHeld = 2;
    tracks.audioNotHeld = 1;
    world.scripts["C:\\v\\a.mkv"].leftOut = tracks;
    LeftOutTracks chapters;
    chapters.chaptersNotHeld = true;
    world.scripts["C:\\v\\b.mkv"].leftOut = chapters;
    world.scripts["C:\\v\\c.mkv"].leftOut = tracks;
    world.scripts["C:\\v\\c.mkv"].exitStatus = ExitUnreadable;
    world.RunBatch(kOut, FormatAvi);
    EXPECT_EQ(world.statuses[0].leftOut,
              "2 subtitle tracks and 1 audio track not kept: AVI holds one sound track and no subtitles");
    EXPECT_EQ(world.statuses[1].leftOut, "The chapters not kept: AVI holds no chapters");
    EXPECT_EQ(world.statuses[2].state, RowStatus::Failed);
    EXPECT_EQ(world.statuses[2].leftOut, "");
    EXPECT_EQ(world.statuses[3].leftOut, "") << "nothing is said when nothing was left out";
    // The tip over each row: the output and the line, or the reason.
    EXPECT_EQ(RowTipText(world.statuses[1], "C:\\v\\b.mkv"),
              "Converted to C:\\out\\b.avi\nThe chapters not kept: AVI holds no chapters");
    // A converted row's tip is "Converted to" its output, followed by the left-out line when there
    // is one. A failed row's tip is the source and its reason, and a row never converted shows
    // only its source path.
    EXPECT_EQ(RowTipText(world.statuses[2], "C:\\v\\c.mkv"), "C:\\v\\c.mkv: the file could not be read or converted");
    EXPECT_EQ(RowTipText(world.statuses[3], "C:\\v\\d.mp4"), "Converted to C:\\out\\d.avi");
    EXPECT_EQ(RowTipText(RowStatus(), "C:\\v\\e.mp4"), "C:\\v\\e.mp4");
    ASSERT_EQ(world.told.size(), 1u);
    // Two files, a and b, are counted as doing without part of their source; c failed, so it
    // appears only among the failures.
    EXPECT_EQ(world.told[0].text.rfind("Converted 3 of 4 files. Total Time:00:00:00\n\n"
                                       "2 converted files do without part of their sources; their rows' tips say what.\n\n"
                                       "C:\\v\\c.mkv: ", 0), 0u)
        << world.told[0].text;
}

// takesOffers makes the user accept the offer to open the folder, and the batch then shows the
// first output, a.avi, as its last desktop step. When every file fails nothing was made, so the
// message asks nothing and "ended" stays last.
TEST(ConversionBatch, TheLastMessageOffersTheFolderWhenSomethingWasMade) {
    {
        SCOPED_TRACE("taken: the first output is shown");
        FakeWorld world;
        ListThree(world);
        world.takesOffers = true;
        world.RunBatch(kOut, FormatAvi);
        EXPECT_EQ(world.desktopLog.back(), "show C:\\out\\a.avi");
    }
    {
        SCOPED_TRACE("nothing made: nothing offered");
        FakeWorld world;
        ListThree(world);
        world.takesOffers = true;
        world.defaultScript.exitStatus = ExitUnreadable;
        world.RunBatch(kOut, FormatAvi);
        ASSERT_EQ(world.told.size(), 1u);
        EXPECT_EQ(world.told[0].text.find("Open this folder?"), std::string::npos);
        EXPECT_EQ(world.desktopLog.back(), "ended");
    }
}

// With something to do when the batch is done, nobody may be there to
// answer: the last message goes to the caller instead of a box, unless the
// user stopped the batch, which says the user is there.
TEST(ConversionBatch, WhatFollowsTheBatchTakesItsLastMessage) {
    const struct {
        const char* name;
        int32_t whenDone;
        int exitStatus;
        bool stopAsked;
        int32_t followed;        // what the outcome says is to follow
        const char* boxStarts;   // the box shown, if any
        const char* keptStarts;  // the message kept for the caller, if any
    } cases[] = {
        {"nothing to follow", WhenDoneNothing, ExitDone, false, WhenDoneNothing, "Mission accomplished!", ""},
        {"sleep after a whole batch", WhenDoneSleep, ExitDone, false, WhenDoneSleep, "", "Mission accomplished!"},
        {"shut down after failures", WhenDoneShutDown, ExitUnreadable, false, WhenDoneShutDown, "",
         "Converted 0 of 3 files."},
        {"close after the engine went", WhenDoneClose, ExitEngineMissing, false, WhenDoneClose, "",
         "The conversion engine is missing"},
        {"stopped by the user", WhenDoneShutDown, ExitDone, true, WhenDoneNothing, "", ""},
    };
    // Reports at 2 and 5 s. With stopAsked, each file's script requests a stop before its first
    // report, and the single yes stops the batch at the first file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        ListThree(world);
        world.whenDone = c.whenDone;
        world.defaultScript.exitStatus = c.exitStatus;
        world.defaultScript.positions = {2, 5};
        if (c.stopAsked) world.defaultScript.before[0] = [&world] { world.stopRequested = true; };
        world.answers = {true};
        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        // A user's stop turns any whenDone into WhenDoneNothing, and the last message goes with
        // it: no box is shown and nothing is kept.
        EXPECT_EQ(outcome.whenDone, c.followed);
        if (*c.boxStarts) {
            ASSERT_EQ(world.told.size(), 1u);
            EXPECT_EQ(world.told[0].text.rfind(c.boxStarts, 0), 0u) << world.told[0].text;
        } else {
            EXPECT_TRUE(world.told.empty()) << world.told.at(0).text;
        }
        // rfind of "" at 0 always succeeds, so the next line checks on its own that nothing is
        // kept when nothing is expected.
        EXPECT_EQ(outcome.lastMessage.rfind(c.keptStarts, 0), 0u) << outcome.lastMessage;
        EXPECT_EQ(outcome.lastMessage.empty(), !*c.keptStarts);
        EXPECT_EQ(world.closed, 1) << "the progress window closes before what follows";
    }
}

}  // namespace

namespace {

// ConversionLanes gives how many files convert at once for a core count: 1 for 0 or 1 cores, 2 for
// 2 to 4, 3 for 6, and 8 for both 16 and 64. RunningFilesTitle joins the row numbers with commas
// and a final "and", adds "of" the total, then the names joined by commas.
TEST(ConversionBatch, LanesAndTheTitleOfTheFilesConverting) {
    const std::pair<int, int> lanes[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {6, 3}, {16, 8}, {64, 8}};
    for (const auto& [cores, expected] : lanes) EXPECT_EQ(ConversionLanes(cores), expected) << cores << " cores";
    EXPECT_EQ(RunningFilesTitle({2}, {"holiday.mov"}, 5), "2 of 5: holiday.mov");
    EXPECT_EQ(RunningFilesTitle({1, 3}, {"a.mov", "c.mov"}, 5), "1 and 3 of 5: a.mov, c.mov");
    EXPECT_EQ(RunningFilesTitle({1, 2, 4}, {"a", "b", "d"}, 9), "1, 2 and 4 of 9: a, b, d");
}

// Two files at once: the progress, the title, the states and the last
// message are the whole batch's, in list order, whichever file ends first.
TEST(ConversionBatch, TwoAtOnceShowTheWholeBatch) {
    {
        SCOPED_TRACE("progress and title");
        FakeWorld world;
        world.lanes = 2;
        ListThree(world);
        // Three 10 s files reporting at 5 and 10 s, two at once, with a and b reporting in turn,
        // so the 30 s batch advances 5 s per report. 5/30 gives 166 per mille, cut down from
        // 166.7, then 333, 500 and 666.
        world.defaultScript.positions = {5, 10};
        world.step = 1000;
        EXPECT_EQ(world.RunBatch(kOut, FormatAvi).end, BatchOutcome::Finished);
        // mostAtOnce is the largest number of files seen converting together.
        EXPECT_EQ(world.mostAtOnce, 2u);
        // 5 s of a, 5 of b, 10 of a, 10 of b: 30 s in all.
        const std::vector<int32_t> firstFour(world.shownPerMille.begin(), world.shownPerMille.begin() + 4);
        EXPECT_EQ(firstFour, (std::vector<int32_t>{166, 333, 500, 666}));
        EXPECT_EQ(world.shownPerMille.back(), 1000);
        EXPECT_TRUE(std::is_sorted(world.shownPerMille.begin(), world.shownPerMille.end()));
        // The title follows the lanes: a alone, a and b, then b and c once a ends, then c alone.
        EXPECT_EQ(world.shownFiles, (std::vector<std::string>{"1 of 3: a.mp4", "1 and 2 of 3: a.mp4, b.mp4",
                                                              "2 and 3 of 3: b.mp4, c.mp4", "3 of 3: c.mp4"}));
        EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{"Done", "Done", "Done"}));
        // Each row shows its own percent, so b at 5 of its 10 s reads 50%.
        EXPECT_NE(std::find(world.statusLog.begin(), world.statusLog.end(), "1 Converting 50%"),
                  world.statusLog.end());
    }
    {
        SCOPED_TRACE("a later file ends first");
        FakeWorld world;
        world.lanes = 2;
        ListThree(world);
        world.takesOffers = true;
        // a reports nine times, so b, failing at once, ends first; the results, the message and
        // the shown output still follow list order.
        world.scripts[kThree[0]].positions = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        world.scripts[kThree[1]].exitStatus = ExitUnreadable;
        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        std::vector<FileResult::Kind> kinds;
        for (const FileResult& r : outcome.results) kinds.push_back(r.kind);
        EXPECT_EQ(kinds, (std::vector<FileResult::Kind>{FileResult::Converted, FileResult::EncoderFailed,
                                                         FileResult::Converted}));
        ASSERT_EQ(world.told.size(), 1u);
        EXPECT_EQ(world.told[0].text.rfind("Converted 2 of 3 files. Total Time:00:00:00\n\nC:\\v\\b.mp4: ", 0), 0u)
            << world.told[0].text;
        EXPECT_EQ(world.desktopLog.back(), "show C:\\out\\a.avi") << "the first output in the list's order";
        EXPECT_EQ(world.StatusTexts()[1], "Failed: the file could not be read or converted");
    }
}

// One stop question for the batch, however many files report meanwhile;
// yes stops every file converting and starts no other.
TEST(ConversionBatch, TwoAtOnceStopTogether) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "stopped" : "going on");
        FakeWorld world;
        world.lanes = 2;
        ListThree(world);
        world.defaultScript.positions = {2, 5, 8};
        EncoderScript first = world.defaultScript;
        first.before[1] = [&world] { world.stopRequested = true; };
        world.scripts[kThree[0]] = first;
        world.answers = {answer};
        // whileAsking lets the other file report while the question is open; those reports must
        // not ask a second time.
        world.whileAsking = [&world] { world.ReportRound(); };
        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        EXPECT_EQ(world.questions, std::vector<std::string>{"Do you really want to stop?"});
        if (answer) {
            EXPECT_EQ(outcome.end, BatchOutcome::Stopped);
            EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{"Stopped", "Stopped", ""}));
            // a and b were started, and c never was.
            EXPECT_EQ(world.converted.size(), 2u) << "the third file is not started";
            EXPECT_TRUE(world.told.empty());
        } else {
            EXPECT_EQ(outcome.end, BatchOutcome::Finished);
            EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{"Done", "Done", "Done"}));
        }
        // Every working path given to the encoder is gone either way: deleted on a stop, renamed
        // when the batch goes on.
        for (const auto& [input, output] : world.converted) EXPECT_EQ(world.files.count(output), 0u) << output;
        // b.avi exists only when the batch went on.
        EXPECT_EQ(world.files.count("C:\\out\\b.avi"), answer ? 0u : 1u);
        EXPECT_EQ(world.closed, 1);
    }
}

// A cause that fails every further file ends the batch once the file
// beside it has stopped; that file leaves nothing and waits for the next
// Convert, or, when the folder is what failed, fails for it too.
TEST(ConversionBatch, TwoAtOnceEndTogetherForACauseOfEveryFile) {
    const char* const folderStatus = "Failed: the output folder cannot be written to";
    const char* const folderTold =
        "The output folder C:\\out cannot be written to: it was removed, is read-only or is full. The conversion "
        "stopped.";
    // Each case fails b with a cause common to every file while a converts beside it. a is stopped
    // and leaves no output, and its row waits, shown as "", unless the folder failed, which fails
    // a too. c is never started, and one message is told.
    const struct {
        const char* name;
        std::function<void(EncoderScript&)> second;
        BatchOutcome::End end;
        const char* status;
        const char* besideStatus;
        const char* told;
    } cases[] = {
        {"engine missing", [](EncoderScript& s) { s.exitStatus = ExitEngineMissing; }, BatchOutcome::EngineMissing,
         "Failed: the conversion engine is missing", "",
         "The conversion engine is missing or cannot start: ffmpeg.exe and ffprobe.exe must be in C:\\Program."},
        {"folder unwritable", [](EncoderScript& s) { s.exitStatus = ExitCannotWrite; },
         BatchOutcome::FolderUnwritable, folderStatus, folderStatus, folderTold},
        {"encoder missing", [](EncoderScript& s) { s.starts = false; }, BatchOutcome::EncoderMissing,
         "Failed: the encoder could not be started", "", "Cannot start the encoder C:\\Program\\tarvelenc.exe."},
        // It wrote nothing, or its output could not be named: the folder went meanwhile.
        {"folder removed", [](EncoderScript& s) { s.exitStatus = ExitUnreadable; s.before[-1] = nullptr; },
         BatchOutcome::FolderUnwritable, folderStatus, folderStatus, folderTold},
    };
    // Both files end with the cause at once: each row ends in a true state.
    const struct {
        const char* name;
        uint32_t status;
        const char* rowStatus;
    } both[] = {
        {"both: engine missing", ExitEngineMissing, "Failed: the conversion engine is missing"},
        {"both: folder unwritable", ExitCannotWrite, folderStatus},
    };
    // Here both files end with the same status at once, so both rows fail for that cause and the
    // third row waits.
    for (const auto& c : both) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        world.lanes = 2;
        ListThree(world);
        world.defaultScript.exitStatus = c.status;
        world.RunBatch(kOut, FormatAvi);
        EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{c.rowStatus, c.rowStatus, ""}));
        EXPECT_EQ(world.told.size(), 1u);
        EXPECT_EQ(world.converted.size(), 2u);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        world.lanes = 2;
        ListThree(world);
        world.defaultScript.positions = {2, 5, 8};
        EncoderScript second;
        c.second(second);
        // In the folder-removed case, before[-1] = nullptr only marks that the folder should go at
        // b's end; the hook is put in here because world exists only inside the loop. b then ends
        // with ExitUnreadable after the folder went, and the batch counts that as the folder's
        // failure.
        if (second.before.count(-1)) second.before[-1] = [&world] { world.RemoveFolder(kOut); };
        world.scripts[kThree[1]] = second;
        const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(world.ToldTexts(), std::vector<std::string>{c.told});
        EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{c.besideStatus, c.status, ""}));
        EXPECT_EQ(world.converted.size(), 2u);
        for (const auto& [input, output] : world.converted) EXPECT_EQ(world.files.count(output), 0u) << output;
        // a's output is not kept either, since a was stopped beside the failing file.
        EXPECT_EQ(world.files.count("C:\\out\\a.avi"), 0u);
        EXPECT_EQ(world.closed, 1);
        EXPECT_EQ(world.desktopLog.back(), "ended");
    }
}

// The output folder removed while two files convert: both fail for it
// within a second's reports, and the third is not started.
TEST(ConversionBatch, AFolderRemovedMidFileIsNoticedAndToldOnce) {
    FakeWorld world;
    world.lanes = 2;
    ListThree(world);
    // Each clock reading is 300 ms after the last, and every file's hook removes the folder before
    // its third report.
    world.step = 300;
    world.defaultScript.positions = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    world.defaultScript.before[2] = [&world] { world.RemoveFolder(kOut); };
    const BatchOutcome outcome = world.RunBatch(kOut, FormatAvi);
    EXPECT_EQ(outcome.end, BatchOutcome::FolderUnwritable);
    const std::string status = "Failed: the output folder cannot be written to";
    EXPECT_EQ(world.StatusTexts(), (std::vector<std::string>{status, status, ""}));
    EXPECT_EQ(world.converted.size(), 2u);
    EXPECT_EQ(world.ToldTexts(),
              std::vector<std::string>{"The output folder C:\\out cannot be written to: it was removed, is read-only or "
                                       "is full. The conversion stopped."});
    // Both working files were cleared, so none stays listed.
    EXPECT_TRUE(world.workingList.empty());
    // No row reached 80%: both stopped soon after the folder went, not at the end of their
    // reports.
    for (const std::string& entry : world.statusLog)
        EXPECT_EQ(entry.find("Converting 80%"), std::string::npos) << "stopped at once, not at the end";
    // The sources remain after the failure.
    for (const std::string& source : kThree) EXPECT_EQ(world.files.count(source), 1u) << source;
}

}  // namespace
