/*
 * Keeps the job list's media information in a fixed array of slots. Probe reports fill the slot
 * just past the last row, and TakeProbeSlot then turns that slot into a row and adds its duration
 * to the running total. Removing a row shifts the later rows down and takes its duration back off.
 */
#include "JobListStore.h"

#include <utility>

JobListStore JobList;
int32_t CurrentFileIndex = 0;

namespace {

// Clamps to the int32 range before the cast, which would otherwise be undefined. NaN fails the
// first test and reads as INT32_MIN; 1920.7 gives 1920.
int32_t TruncateToInt(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;  // also NaN
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

bool InStore(int32_t i) { return i >= 0 && i < JobListStore::kSlotCount; }

}  // namespace

void JobListStore::WriteProbeField(int32_t code, double value) {
    if (!HasProbeSlot()) return;
    MediaInfo& slot = m_slots[RowCount];
    switch (code) {
    case NotifyDuration: slot.duration = value; break;
    case NotifyWidth: slot.width = TruncateToInt(value); break;
    case NotifyHeight: slot.height = TruncateToInt(value); break;
    case NotifyFrameRate: slot.frameRate = value; break;
    default: break;
    }
}

void JobListStore::TakeProbeSlot() {
    if (!HasProbeSlot()) return;
    TotalSeconds += m_slots[RowCount].duration;
    ++RowCount;
}

void JobListStore::RemoveSlot(int32_t s) {
    if (s < 0 || s >= RowCount) return;
    TotalSeconds -= m_slots[s].duration;
    for (int32_t i = s; i + 1 < RowCount; ++i) m_slots[i] = m_slots[i + 1];
    --RowCount;
}

void JobListStore::SwapSlots(int32_t a, int32_t b) {
    if (!InStore(a) || !InStore(b)) return;
    std::swap(m_slots[a], m_slots[b]);
}

const MediaInfo& JobListStore::Slot(int32_t i) const {
    static const MediaInfo kNone;
    return InStore(i) ? m_slots[i] : kNone;
}
