/*
 * Tests how numbered reports from the encoder are read and shown. ClassifyReport validates a code
 * and value into an event, a failed probe or nothing. Left-out track counts are packed into one
 * 32-bit value and handed whole to a position listener. FormatHms and ProgressForReport turn
 * positions and elapsed time into the progress text and a per-mille value, and a repeated position
 * shows nothing.
 */
#include "EncoderReport.h"

#include <gtest/gtest.h>

namespace {

// Probe codes 1 to 4 become events -1 to -4, and a value of zero or less fails the probe, except
// that code 4 maps negative values to 2147483647. Code 6 accepts 0 and becomes event 1, and code 7
// becomes event 2. Codes 0, 5, 8, 9 and anything above 32 bits are ignored, so 0x100000001 is not
// read as 1.
TEST(ClassifyReport, ValidatesAndConvertsEachCode) {
    const struct {
        uint64_t code;
        int32_t value;
        ReportAction::Kind kind;
        int32_t event;
        double stored;
    } cases[] = {
        {1, 3600, ReportAction::Event, -1, 3600},
        {2, 640, ReportAction::Event, -2, 640},
        {3, 480, ReportAction::Event, -3, 480},
        {4, 250000000, ReportAction::Event, -4, 250000000},
        {4, -1, ReportAction::Event, -4, 2147483647},
        {4, INT32_MIN, ReportAction::Event, -4, 2147483647},
        {1, 0, ReportAction::FailProbe, 0, 0},
        {2, 0, ReportAction::FailProbe, 0, 0},
        {3, -480, ReportAction::FailProbe, 0, 0},
        {4, 0, ReportAction::FailProbe, 0, 0},
        {6, 42, ReportAction::Event, 1, 42},
        {6, 0, ReportAction::Event, 1, 0},
        {0, 5, ReportAction::Ignore, 0, 0},
        {5, 5, ReportAction::Ignore, 0, 0},
        {7, 5, ReportAction::Event, 2, 5},
        {8, 5, ReportAction::Ignore, 0, 0},
        {9, 5, ReportAction::Ignore, 0, 0},
        {0x100000001ull, 5, ReportAction::Ignore, 0, 0},
    };
    for (const auto& c : cases) {
        const ReportAction a = ClassifyReport(c.code, c.value);
        EXPECT_EQ(a.kind, c.kind) << c.code << '=' << c.value;
        // Only events carry an event number and a stored value.
        if (c.kind != ReportAction::Event) continue;
        EXPECT_EQ(a.event, c.event) << c.code << '=' << c.value;
        EXPECT_DOUBLE_EQ(a.value, c.stored) << c.code << '=' << c.value;
    }
}

// What an output leaves out travels in one number and reaches the file's
// listener whole; counts past what the number holds are told as its most.
TEST(AnswerEncoderReport, WhatWasLeftOutReachesTheFilesListener) {
    // Records the last left-out set it hears. Its OnPosition reply of 0 lets the run go on.
    struct Listener : PositionListener {
        int32_t OnPosition(double) override { return 0; }
        void OnLeftOut(const LeftOutTracks& left) override { heard = left; }
        LeftOutTracks heard;
    } listener;
    LeftOutTracks sent;
    sent.subtitlesNotHeld = 2;
    // 70 is more than the packed field holds, so it comes back as 63, the field's largest value.
    // 63 itself passes through unchanged.
    sent.pictureSubtitles = 70;
    sent.audioNotHeld = 1;
    sent.unreadableAudio = 3;
    sent.unreadableSubtitles = 63;
    sent.chaptersNotHeld = true;
    EXPECT_EQ(AnswerEncoderReport(NotifyLeftOut, PackLeftOut(sent), &listener, nullptr), 0);
    EXPECT_EQ(listener.heard.subtitlesNotHeld, 2);
    EXPECT_EQ(listener.heard.pictureSubtitles, 63);
    EXPECT_EQ(listener.heard.audioNotHeld, 1);
    EXPECT_EQ(listener.heard.unreadableAudio, 3);
    EXPECT_EQ(listener.heard.unreadableSubtitles, 63);
    EXPECT_TRUE(listener.heard.chaptersNotHeld);
    EXPECT_GE(PackLeftOut(sent), 0) << "a positive 32-bit value";
    EXPECT_FALSE(UnpackLeftOut(0).Any());
}

// Hours widen past two digits instead of wrapping: UINT32_MAX seconds gives 1193046:28:15. Both
// calls return the same pointer, so one result must be copied before the next call.
TEST(FormatHms, HoursMinutesSecondsAndASharedBuffer) {
    EXPECT_STREQ(FormatHms(0), "00:00:00");
    EXPECT_STREQ(FormatHms(9000), "02:30:00");
    EXPECT_STREQ(FormatHms(359999), "99:59:59");
    EXPECT_STREQ(FormatHms(360000), "100:00:00");
    EXPECT_STREQ(FormatHms(UINT32_MAX), "1193046:28:15");
    const char* first = FormatHms(1);
    EXPECT_EQ(first, FormatHms(2));
}

// One row per case: the reported position x, the seconds of already finished files, the total
// seconds of the list, elapsed milliseconds, the expected text, and the expected per mille.
struct ProgressCase {
    const char* name;
    double x, done, total;
    uint32_t elapsedMs;
    const char* text;  // null: nothing shown
    int32_t perMille;
};

TEST(ProgressForReport, TextAndPerMille) {
    // The share finished is (done + x) / total, cut down instead of rounded: 1 of 600 is 0.167
    // percent, shown as 0.1% and 1 per mille. Total time is elapsed divided by that share, so 60 s
    // at 10% gives 00:10:00. With x at 0 the list's own length is shown. A position past the end
    // or below zero, or an empty list, shows nothing.
    const ProgressCase cases[] = {
        {"first minute of ten", 60, 0, 600, 60000, "Total time:00:10:00;Elapsed time:00:01:00;Finished 10.0%", 100},
        {"x = 0 shows the list's length", 0, 0, 600.7, 500, "Total time:00:10:00;Elapsed time:00:00:00;Finished 0.0%", 0},
        {"75 minutes at half", 500, 0, 1000, 75 * 60000, "Total time:02:30:00;Elapsed time:01:15:00;Finished 50.0%", 500},
        {"finished files count", 30, 270, 600, 300000, "Total time:00:10:00;Elapsed time:00:05:00;Finished 50.0%", 500},
        {"tenths of a per cent", 1, 0, 600, 1000, "Total time:00:10:00;Elapsed time:00:00:01;Finished 0.1%", 1},
        {"the very end", 600, 0, 600, 600000, "Total time:00:10:00;Elapsed time:00:10:00;Finished 100.0%", 1000},
        // Two hours of ticks times 1000 no longer fit 32 bits.
        {"no overflow", 800, 0, 1000, 7200000, "Total time:02:30:00;Elapsed time:02:00:00;Finished 80.0%", 800},
        {"longest elapsed", 10, 0, 1000, UINT32_MAX, "Total time:119304:38:49;Elapsed time:1193:02:47;Finished 1.0%", 10},
        {"a tiny share saturates", 1, 0, 1e12, 1000, "Total time:1193046:28:15;Elapsed time:00:00:01;Finished 0.0%", 0},
        {"past the batch's end", 601, 0, 600, 1000, nullptr, 0},
        {"empty list", 0, 0, 0, 1000, nullptr, 0},
        {"empty list, position", 5, 0, 0, 1000, nullptr, 0},
        {"negative position", -5, 0, 600, 1000, nullptr, 0},
    };
    for (const ProgressCase& c : cases) {
        double last = 999.0;
        const auto view = ProgressForReport(c.x, last, c.done, c.total, c.elapsedMs);
        // last is updated to x in every case, including when nothing is shown.
        EXPECT_EQ(last, c.x) << c.name;
        if (!c.text) {
            EXPECT_FALSE(view) << c.name;
            continue;
        }
        ASSERT_TRUE(view) << c.name;
        EXPECT_EQ(view->text, c.text) << c.name;
        EXPECT_EQ(view->perMille, c.perMille) << c.name;
    }
}

// Only a change in position is shown, however much time passes. Because last carries over, a new
// batch whose first report equals the old last shows nothing.
TEST(ProgressForReport, ARepeatShowsNothing) {
    double last = 999.0;
    EXPECT_TRUE(ProgressForReport(60, last, 0, 600, 1000));
    EXPECT_FALSE(ProgressForReport(60, last, 0, 600, 2000));
    EXPECT_TRUE(ProgressForReport(61, last, 0, 600, 3000));
    // A new batch whose first report equals the previous batch's last.
    EXPECT_FALSE(ProgressForReport(61, last, 0, 900, 0));
}

}  // namespace
