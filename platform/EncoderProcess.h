// Starting the encoder and waiting for it while the window keeps working.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ConverterPorts.h"

constexpr const char* kEncoderFileName = "tarvelenc.exe";

// Dispatches at most one pending message of the calling thread.
void PumpOneMessage();

// An encoder started and not yet waited for: a process handle.
using EncoderHandle = void*;

// Starts the encoder of the program folder hidden with the argument text;
// `started` is false, with the encoder's path either way, when it could not
// be. `letterbox` is the letter-box setting, told to the encoder beside the
// text, which shows it only where there is something to pad in stored pixels.
EncoderRun StartEncoder(const std::string& programFolder, const std::string& argumentText, bool letterbox,
                        EncoderHandle& handle);

// Waits until the first of `encoders` ends, dispatching the thread's
// messages as they arrive; its index, with its exit status (EncoderExitStatus,
// or whatever ended it) in `status`. Its handle is closed.
size_t WaitForFirstEncoder(const std::vector<EncoderHandle>& encoders, uint32_t& status);

// Starts the encoder and waits for it.
EncoderRun RunEncoder(const std::string& programFolder, const std::string& argumentText, bool letterbox = true);

// Ends these encoders, with what they run, and waits for them to be gone:
// for a Windows session that ends now.
void EndEncoders(const std::vector<EncoderHandle>& encoders);
