/*
 * Checks the text side of a batch's report. It covers how an encoder's exit status becomes a
 * FileResult, the reason each result is told with, and the line naming the tracks a file was
 * converted without. It also covers the final message built from the file count, the failures, the
 * elapsed seconds, an optional failure-list path and a count of files converted in part. The
 * message and the failure list both show each failure as "path: reason" with the text
 * FailureReason gives. Each table row is checked in a loop, and the row's status or reason is
 * streamed into the failure output so a broken row names itself.
 */
#include "BatchReport.h"

#include <gtest/gtest.h>

#include "EncoderProtocol.h"

namespace {

// Only the bridge's own statuses map to Converted, Partial or EncoderFailed; any other number,
// even one just above ExitEndedFromOutside, counts as ended from outside.
TEST(BatchReport, ExitStatusDecidesTheResult) {
    const struct {
        uint32_t status;
        FileResult::Kind kind;
    } cases[] = {
        {ExitDone, FileResult::Converted},
        {ExitUnreadable, FileResult::EncoderFailed},
        {ExitBadRequest, FileResult::EncoderFailed},
        {ExitPartial, FileResult::Partial},
        {ExitEndedFromOutside, FileResult::EndedFromOutside},
        // Task Manager's and taskkill's status, a crash's, and a number the
        // bridge never ends with: not the bridge's own word on the source
        {1, FileResult::EndedFromOutside},
        {0xC0000005u, FileResult::EndedFromOutside},
        {9, FileResult::EndedFromOutside},
        {ExitEndedFromOutside + 1, FileResult::EndedFromOutside},
    };
    for (const auto& c : cases) {
        const FileResult result = ResultOfExitStatus(c.status);
        EXPECT_EQ(result.kind, c.kind) << c.status;
        // exitCode is compared only for kinds that failed, since it is what FailureReason later
        // shows in parentheses, as 5 or 0xC0000005 below.
        if (c.kind != FileResult::Converted && c.kind != FileResult::Partial) {
            EXPECT_EQ(result.exitCode, c.status);
        }
    }
}

// EncoderFailed picks its reason by exitCode, and an unknown code such as 5 is appended in
// decimal. EndedFromOutside appends the code in hexadecimal unless it is 1 or
// ExitEndedFromOutside. The other kinds ignore exitCode, and Converted gives an empty reason.
TEST(BatchReport, Reasons) {
    const struct {
        FileResult result;
        const char* reason;
    } cases[] = {
        {{FileResult::Converted, 0}, ""},
        {{FileResult::EncoderFailed, ExitUnreadable}, "the file could not be read or converted"},
        {{FileResult::EncoderFailed, ExitBadRequest}, "the encoder did not understand the settings"},
        {{FileResult::EncoderFailed, ExitWouldReplaceInput}, "the output would replace the input"},
        {{FileResult::EncoderFailed, ExitStopped}, "the encoder was stopped"},
        {{FileResult::EncoderFailed, 5}, "the encoder ended unexpectedly (5)"},
        // killed, or crashed
        {{FileResult::EndedFromOutside, 1}, "the conversion was ended from outside"},
        {{FileResult::EndedFromOutside, ExitEndedFromOutside}, "the conversion was ended from outside"},
        {{FileResult::EndedFromOutside, 0xC0000005u}, "the conversion was ended from outside (0xC0000005)"},
        {{FileResult::SourceMissing, 0}, "the file no longer exists"},
        {{FileResult::OutputPathTooLong, 0}, "the output path would be longer than 255 characters"},
        {{FileResult::NoFreeOutputName, 0}, "no free output name in the output folder"},
        {{FileResult::NoOutputWritten, 0}, "no output was written"},
    };
    for (const auto& c : cases) EXPECT_EQ(FailureReason(c.result), c.reason) << c.reason;
}

TEST(BatchReport, EverythingConvertedKeepsTheSuccessMessage) {
    // With no failures the first line is the success text, the file count does not appear, and 72
    // s is shown as 00:01:12.
    EXPECT_EQ(BatchResultText(5, {}, 72), "Mission accomplished! Total Time:00:01:12");
}

// The converted count is the total less the failures: 5 files with 2 failed gives "3 of 5". A
// blank line follows the first line, then one "path: reason" per failure in list order, joined by
// single newlines with none after the last.
TEST(BatchReport, FailuresAreCountedAndNamed) {
    const std::vector<FailedFile> failed = {
        {"C:\\in\\gone.avi", {FileResult::SourceMissing, 0}},
        {"C:\\in\\bad.mov", {FileResult::EncoderFailed, ExitUnreadable}},
    };
    EXPECT_EQ(BatchResultText(5, failed, 72),
              "Converted 3 of 5 files. Total Time:00:01:12\n"
              "\n"
              "C:\\in\\gone.avi: the file no longer exists\n"
              "C:\\in\\bad.mov: the file could not be read or converted");
    // 3661 s is 1 h, 1 min and 1 s, so the hours field is used too: 01:01:01; one failed file of
    // one gives "0 of 1".
    EXPECT_EQ(BatchResultText(1, {failed[1]}, 3661),
              "Converted 0 of 1 files. Total Time:01:01:01\n\nC:\\in\\bad.mov: the file could not be read or converted");
}

// One line for what a file does without: what, then why.
TEST(BatchReport, WhatWasLeftOutIsToldInOneLine) {
    // Builds LeftOutTracks with its arguments in the order subtitles not held, picture subtitles,
    // audio not held, unreadable audio, unreadable subtitles and chapters; the text names
    // subtitles before audio whatever the order here.
    const auto left = [](int subtitles, int pictures, int audio, int unreadableAudio, int unreadableSubtitles,
                         bool chapters) {
        LeftOutTracks t;
        t.subtitlesNotHeld = subtitles;
        t.pictureSubtitles = pictures;
        t.audioNotHeld = audio;
        t.unreadableAudio = unreadableAudio;
        t.unreadableSubtitles = unreadableSubtitles;
        t.chaptersNotHeld = chapters;
        return t;
    };
    const struct {
        LeftOutTracks left;
        const char* format;
        const char* text;
    } cases[] = {
        {left(0, 0, 0, 0, 0, false), "AVI", ""},
        {left(2, 0, 1, 0, 0, false), "AVI", "2 subtitle tracks and 1 audio track not kept: AVI holds one sound track and no subtitles"},
        {left(1, 0, 2, 0, 0, true), "DVD",
         "1 subtitle track, 2 audio tracks and the chapters not kept: DVD holds one sound track, no subtitles and no chapters"},
        {left(0, 0, 0, 0, 0, true), "MPEG-1", "The chapters not kept: MPEG-1 holds no chapters"},
        {left(0, 1, 0, 0, 0, false), "MP4", "1 picture subtitle track not kept: MP4 holds subtitles as text only"},
        {left(0, 0, 0, 1, 0, false), "MP4", "1 audio track not kept: it could not be read"},
        {left(0, 0, 0, 1, 1, false), "MP4", "1 subtitle track and 1 audio track not kept: they could not be read"},
        {left(0, 2, 0, 1, 0, false), "MP4",
         "2 picture subtitle tracks and 1 audio track not kept: MP4 holds subtitles as text only; 1 track was not readable"},
    };
    // Counts take singular or plural ("1 audio track", "2 audio tracks"); two items join with
    // "and", three with a comma and "and", and chapters alone open with a capital. Unreadable
    // tracks are counted with their kind, so one unreadable audio track reads "1 audio track".
    // After the colon comes what the format holds, or "it"/"they could not be read" for unreadable
    // tracks alone, and when both kinds occur they are joined by "; 1 track was not readable".
    for (const auto& c : cases) EXPECT_EQ(LeftOutText(c.left, c.format), c.text);
}

// The fifth argument counts converted files that lack part of their source. A nonzero count adds a
// paragraph after the first line, worded for 1 or for more, and placed before the failures.
TEST(BatchReport, FilesConvertedWithoutPartOfTheirSourceAreCounted) {
    EXPECT_EQ(BatchResultText(5, {}, 72, "", 1),
              "Mission accomplished! Total Time:00:01:12\n\n"
              "1 converted file does without part of its source; its row's tip says what.");
    EXPECT_EQ(BatchResultText(5, {{"C:\\in\\gone.avi", {FileResult::SourceMissing, 0}}}, 72, "", 3),
              "Converted 4 of 5 files. Total Time:00:01:12\n\n"
              "3 converted files do without part of their sources; their rows' tips say what.\n\n"
              "C:\\in\\gone.avi: the file no longer exists");
}

// A whole list of 99 failures must not make a box taller than the screen.
TEST(BatchReport, NamesAtMostAFewFailures) {
    // 25 failures in 99 files: the message names only the first 20, f0 to f19, then "... and 5
    // more." and, because a list path is given, where every failure is listed.
    std::vector<FailedFile> failed;
    for (int i = 0; i < 25; ++i) failed.push_back({"f" + std::to_string(i), {FileResult::NoOutputWritten, 0}});
    const std::string text = BatchResultText(99, failed, 0, "C:\\out\\failed files.txt");
    // rfind at 0 checks that the text starts with this prefix; 99 less 25 failures gives 74
    // converted, and 0 s reads 00:00:00.
    EXPECT_EQ(text.rfind("Converted 74 of 99 files. Total Time:00:00:00\n\nf0: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nf19: no output was written\n... and 5 more."), std::string::npos) << text;
    // The 21st failure is absent, so the message stops at 20 names.
    EXPECT_EQ(text.find("f20"), std::string::npos);
    const std::string end = "\n... and 5 more. Every failed file is listed in C:\\out\\failed files.txt.";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The list holds every failure, f0 through f24, each line ending in \r\n rather than the
    // message's \n.
    const std::string list = FailedFilesText(failed);
    EXPECT_EQ(list.rfind("f0: no output was written\r\nf1: ", 0), 0u);
    EXPECT_NE(list.find("f24: no output was written\r\n"), std::string::npos);
}

}  // namespace
