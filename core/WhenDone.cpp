#include "WhenDone.h"

namespace {
const char* const kWhenDoneChoices[] = {"Do nothing", "Close the program", "Sleep", "Shut down"};
}

const Table<const char*> WhenDoneChoices = MakeTable(kWhenDoneChoices);

WhenDoneCountdown::WhenDoneCountdown(int32_t choice, int32_t seconds)
    : m_choice(choice), m_seconds(seconds), m_left(seconds) {}

void WhenDoneCountdown::Look(bool othersConverting) {
    // The whole wait again once the other batch is done: its user may be
    // the one to say no.
    m_waiting = othersConverting;
    if (m_waiting) m_left = m_seconds;
}

void WhenDoneCountdown::Tick(bool othersConverting) {
    Look(othersConverting);
    if (!m_waiting && m_left > 0) --m_left;
}

std::string WhenDoneCountdown::Text() const {
    const std::string action = m_choice == WhenDoneShutDown ? "shuts down" : "goes to sleep";
    if (m_waiting) return "Another converter is still converting: the computer " + action + " a minute after it is done.";
    return "The computer " + action + " in " + std::to_string(m_left) + (m_left == 1 ? " second." : " seconds.");
}
