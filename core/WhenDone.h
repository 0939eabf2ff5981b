// What the computer does when a batch is done, and the minute it waits
// first so that a user still there can say no.
#pragma once

#include <cstdint>
#include <string>

#include "Table.h"

// The choices of the progress window's "When done" list, by index.
enum WhenDone : int32_t { WhenDoneNothing, WhenDoneClose, WhenDoneSleep, WhenDoneShutDown };
extern const Table<const char*> WhenDoneChoices;  // "When done"

// The wait before Sleep or Shut down, told a second at a time. It runs only
// while no other converter converts: their batches would be cut off.
class WhenDoneCountdown {
public:
    explicit WhenDoneCountdown(int32_t choice, int32_t seconds = 60);

    // Whether another converter converts now, without a second passing.
    void Look(bool othersConverting);
    // A second passed; `othersConverting` as it is now.
    void Tick(bool othersConverting);
    // The line the countdown window shows.
    std::string Text() const;
    bool Due() const { return m_left <= 0 && !m_waiting; }
    // Another converter converted when last looked at.
    bool Waiting() const { return m_waiting; }

private:
    int32_t m_choice;
    int32_t m_seconds;
    int32_t m_left;
    bool m_waiting = false;
};
