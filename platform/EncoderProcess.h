// Starting the encoder and waiting for it while the window keeps working.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

constexpr const char* kEncoderFileName = "tarvelenc.exe";

// Dispatches at most one pending message of the calling thread.
void PumpOneMessage();

// Starts the encoder of the program folder hidden with the argument text
// and waits for it, dispatching the thread's messages as they arrive; its
// exit status (EncoderExitStatus, or whatever ended it). When it cannot be
// started the user is told which encoder is missing, ProbeFailed is set (so
// a probe refuses the file) and the result is empty.
std::optional<uint32_t> RunEncoder(const std::string& programFolder, const std::string& argumentText);

