// The encoder's argument text.
#pragma once

#include <cstdint>
#include <string>

#include "ConversionSettings.h"
#include "EncodeTargets.h"
#include "EncoderProtocol.h"

// The argument text from targets already selected for the run; `window` is
// the handle of the window that receives the encoder's reports.
std::string EncoderArgumentText(const SettingsRecord& s, const EncodeTargets& t,
                                const std::string& inputPath, const std::string& outputPath,
                                int32_t horizontalExcess, int32_t verticalExcess,
                                int32_t mode, int32_t window);

// The argument text of one encoder run, from the settings, the source's
// media information, the paths and the mode: a conversion first picks the
// picture size and letter-box padding, then every run its bit rates, aspect
// and frame rate, in that order, into `targets`.
std::string ArgumentTextForRun(const SettingsRecord& s, const MediaInfo& source, const std::string& inputPath,
                               const std::string& outputPath, EncoderMode mode, int32_t window,
                               EncodeTargets& targets);
