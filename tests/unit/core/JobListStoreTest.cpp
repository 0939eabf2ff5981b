/*
 * Tests JobListStore, whose rows sit in slots from 0 up, while the slot just past the last row
 * takes probe reports through WriteProbeField. TakeProbeSlot turns that slot into a row and adds
 * its duration to TotalSeconds. Removing shifts later slots down without clearing the slot freed,
 * so a new probe slot may hold old values. Out-of-range removes and swaps, unknown field codes and
 * a full store all leave the store unchanged.
 */
#include "JobListStore.h"

#include <gtest/gtest.h>

namespace {

// Adds one row the way the add-files command does: probe, then take the slot.
void AddRow(JobListStore& list, double duration, int32_t w, int32_t h, double fps) {
    // Reports go into the probe slot one field at a time, and only TakeProbeSlot turns them into a
    // row.
    list.WriteProbeField(NotifyDuration, duration);
    list.WriteProbeField(NotifyWidth, w);
    list.WriteProbeField(NotifyHeight, h);
    list.WriteProbeField(NotifyFrameRate, fps);
    list.TakeProbeSlot();
}

void ExpectSlot(const JobListStore& list, int32_t i, double duration, int32_t w, int32_t h, double fps) {
    const MediaInfo& m = list.Slot(i);
    EXPECT_DOUBLE_EQ(m.duration, duration) << "slot " << i;
    EXPECT_EQ(m.width, w) << "slot " << i;
    EXPECT_EQ(m.height, h) << "slot " << i;
    EXPECT_DOUBLE_EQ(m.frameRate, fps) << "slot " << i;
}

// The fixture's three rows last 10, 20 and 30 s, for a total of 60.
class JobListStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddRow(list, 10, 640, 480, 25.0);
        AddRow(list, 20, 320, 240, 29.97);
        AddRow(list, 30, 720, 576, 23.976);
    }
    JobListStore list;
};

TEST_F(JobListStoreTest, AddingSumsTheTotal) {
    EXPECT_EQ(list.RowCount, 3);
    EXPECT_DOUBLE_EQ(list.TotalSeconds, 60.0);
    ExpectSlot(list, 1, 20, 320, 240, 29.97);
}

// Removing row 0 shifts rows 1 and 2 down and takes 10 s off the total: 60 - 10 = 50. Slot 2, now
// the probe slot, still holds the 30 s row because the shift copies and does not clear.
TEST_F(JobListStoreTest, RemovingTheFirstRowMovesTheOthersDown) {
    list.RemoveSlot(0);
    EXPECT_EQ(list.RowCount, 2);
    EXPECT_DOUBLE_EQ(list.TotalSeconds, 50.0);
    ExpectSlot(list, 0, 20, 320, 240, 29.97);
    ExpectSlot(list, 1, 30, 720, 576, 23.976);
    ExpectSlot(list, 2, 30, 720, 576, 23.976);  // the new probe slot keeps its old values
}

// Removing the last row takes 30 s off the total, leaving 30.
TEST_F(JobListStoreTest, RemovingTheLastRowLeavesOthersAlone) {
    list.RemoveSlot(2);
    EXPECT_EQ(list.RowCount, 2);
    EXPECT_DOUBLE_EQ(list.TotalSeconds, 30.0);
    ExpectSlot(list, 0, 10, 640, 480, 25.0);
    ExpectSlot(list, 1, 20, 320, 240, 29.97);
}

// -1 and every index at or past the row count of 3, including 98, 99 and 1000, are ignored.
TEST_F(JobListStoreTest, RemovingOutsideTheRowsChangesNothing) {
    for (int32_t s : {-1, 3, 98, 99, 1000}) {
        list.RemoveSlot(s);
        EXPECT_EQ(list.RowCount, 3) << s;
        EXPECT_DOUBLE_EQ(list.TotalSeconds, 60.0) << s;
    }
}

// A swap moves all four fields at once and leaves the total as it was.
TEST_F(JobListStoreTest, SwappingExchangesAllFourFields) {
    list.SwapSlots(0, 2);
    ExpectSlot(list, 0, 30, 720, 576, 23.976);
    ExpectSlot(list, 2, 10, 640, 480, 25.0);
    ExpectSlot(list, 1, 20, 320, 240, 29.97);
    EXPECT_DOUBLE_EQ(list.TotalSeconds, 60.0);
    list.SwapSlots(0, 99);  // outside the store: nothing happens
    ExpectSlot(list, 0, 30, 720, 576, 23.976);
}

// Only the duration is overwritten, so the new row keeps 720x576 at 23.976 from the removed row.
// The total becomes 30 + 5 = 35.
TEST_F(JobListStoreTest, AProbeReportingOnlyADurationKeepsTheOldFields) {
    list.RemoveSlot(2);  // slot 2 is the probe slot again, holding the removed row
    list.WriteProbeField(NotifyDuration, 5);
    list.TakeProbeSlot();
    ExpectSlot(list, 2, 5, 720, 576, 23.976);
    EXPECT_DOUBLE_EQ(list.TotalSeconds, 35.0);
}

TEST_F(JobListStoreTest, UnknownCodesAreIgnoredAndSizesTruncated) {
    list.WriteProbeField(0, 1);
    list.WriteProbeField(5, 1);
    list.WriteProbeField(NotifyWidth, 639.9);
    list.WriteProbeField(NotifyHeight, 1e12);
    EXPECT_EQ(list.Slot(3).width, 639);
    EXPECT_EQ(list.Slot(3).height, INT32_MAX);
    EXPECT_DOUBLE_EQ(list.Slot(3).duration, 0.0);
}

// Row i has width 10 + i, so the last row (i = 98) has width 108. Once 99 rows are held there is
// no probe slot, so writes and takes do nothing. Slot 99 keeps width 0 and the total stays 99 × 1
// s.
TEST(JobListStore, HoldsAtMost99Rows) {
    JobListStore list;
    for (int i = 0; i < 99; ++i) {
        ASSERT_TRUE(list.HasProbeSlot());
        AddRow(list, 1, 10 + i, 10, 25);
    }
    EXPECT_EQ(list.RowCount, 99);
    EXPECT_FALSE(list.HasProbeSlot());
    list.WriteProbeField(NotifyWidth, 5);  // no slot: nothing written anywhere
    list.TakeProbeSlot();
    EXPECT_EQ(list.RowCount, 99);
    EXPECT_DOUBLE_EQ(list.TotalSeconds, 99.0);
    EXPECT_EQ(list.Slot(98).width, 108);
    EXPECT_EQ(list.Slot(99).width, 0);
    // Removing any row frees a place again.
    list.RemoveSlot(0);
    EXPECT_TRUE(list.HasProbeSlot());
}

// ResetTotal zeroes only the running total; the row stays.
TEST(JobListStore, ResetTotal) {
    JobListStore list;
    AddRow(list, 12.5, 1, 1, 1);
    list.ResetTotal();
    EXPECT_DOUBLE_EQ(list.TotalSeconds, 0.0);
    EXPECT_EQ(list.RowCount, 1);
}

}  // namespace
