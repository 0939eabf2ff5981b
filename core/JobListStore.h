// The job list's store: the media information of its rows and of the file
// being probed.
#pragma once

#include <cstdint>

#include "EncoderProtocol.h"

struct MediaInfo {
    double duration = 0.0;  // seconds
    int32_t width = 0;      // pixels
    int32_t height = 0;
    double frameRate = 0.0;  // frames per second
};

class JobListStore {
public:
    static constexpr int32_t kSlotCount = 99;

    int32_t RowCount = 0;
    double TotalSeconds = 0.0;

    // Slot RowCount is the probe slot; with every slot taken there is none,
    // and no further file can be added.
    bool HasProbeSlot() const { return RowCount < kSlotCount; }

    // Slots are never cleared: a field that a probe does not report keeps
    // whatever the slot held before.
    // `code` is the probe report's code (NotifyDuration to NotifyFrameRate).
    void WriteProbeField(int32_t code, double value);
    void TakeProbeSlot();
    void RemoveSlot(int32_t s);
    void SwapSlots(int32_t a, int32_t b);
    void ResetTotal() { TotalSeconds = 0.0; }

    // A slot outside the store reads as all zeros (no size, no rate).
    const MediaInfo& Slot(int32_t i) const;

private:
    MediaInfo m_slots[kSlotCount];
};

extern JobListStore JobList;
extern int32_t CurrentFileIndex;

inline const MediaInfo& CurrentSource() { return JobList.Slot(CurrentFileIndex); }
