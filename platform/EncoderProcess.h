// Starting the encoder and waiting for it while the window keeps working.
#pragma once

#include <windows.h>

#include <string>

constexpr const char* kEncoderFileName = "tarvelenc.exe";

// Dispatches at most one pending message of the calling thread.
void PumpOneMessage();

// Starts the encoder of the program folder hidden with the argument text
// and waits for it, pumping messages. When it cannot be started the user
// is told which encoder is missing, ProbeFailed is set (so a probe refuses
// the file) and the result is false.
bool RunEncoder(const std::string& programFolder, const std::string& argumentText);

