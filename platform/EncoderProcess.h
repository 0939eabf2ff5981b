// Starting the encoder and waiting for it while the window keeps working.
#pragma once

#include <string>

#include "ConverterPorts.h"

constexpr const char* kEncoderFileName = "tarvelenc.exe";

// Dispatches at most one pending message of the calling thread.
void PumpOneMessage();

// Starts the encoder of the program folder hidden with the argument text
// and waits for it, dispatching the thread's messages as they arrive; its
// exit status (EncoderExitStatus, or whatever ended it), or that it could
// not be started, with the encoder's path either way.
// `letterbox` is the letter-box setting, told to the encoder beside the
// text, which shows it only where there is something to pad in stored pixels.
EncoderRun RunEncoder(const std::string& programFolder, const std::string& argumentText, bool letterbox = true);

// Ends the encoder that RunEncoder waits for, with what it runs, and waits
// for it to be gone: for a Windows session that ends now.
void EndRunningEncoder();
