/*
 * Fills a message's "%s" for UserPort::Tell, and gathers the process-wide engine globals into one
 * EngineState.
 */
#include "ConverterPorts.h"

#include "EncoderReport.h"

// Only the first "%s" is replaced; a format without one comes back unchanged.
std::string FillIn(const char* format, const std::string& value) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

void UserPort::Tell(const char* format, const std::string& value, Notice kind) { Tell(FillIn(format, value), kind); }

EngineState ProcessEngineState() {
    return {JobList, CurrentFileIndex, ProbeFailed, NotifyCounter, LastProgressValue, BatchStartTick, DoneSeconds};
}
