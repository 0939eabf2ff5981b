#include "ConverterPorts.h"

#include "EncoderReport.h"

void UserPort::Tell(const char* format, const std::string& value, Notice kind) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    Tell(text, kind);
}

EngineState ProcessEngineState() {
    return {JobList, CurrentFileIndex, ProbeFailed, NotifyCounter, LastProgressValue, BatchStartTick, DoneSeconds};
}
