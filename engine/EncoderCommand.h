// The encoder's argument text and the naming of output files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ConversionSettings.h"

enum EncoderMode : int32_t { ModeConvert = 0, ModeProbe = 1 };

// Paths are held in 256-byte buffers throughout the program.
constexpr size_t kMaxPathChars = 255;

// The whole argument text for one encoder run. The targets must have been
// selected for this run (see PrepareEncodeTargets); `window` is the handle of
// the window that receives the encoder's reports.
std::string EncoderArgumentText(const SettingsRecord& s, const EncodeTargets& t,
                                const std::string& inputPath, const std::string& outputPath,
                                int32_t horizontalExcess, int32_t verticalExcess,
                                int32_t mode, int32_t window);

// Bit rates, aspect text and frame rate, in the order every run selects them.
void PrepareEncodeTargets(const SettingsRecord& s, const MediaInfo& source, EncodeTargets& t);

const char* FormatExtension(int32_t format);

// The text of a path after its last folder separator.
std::string FileNamePart(const std::string& path);

using FileExistsQuery = std::function<bool(const std::string& path)>;

struct OutputPathResult {
    bool ok = false;    // false: the path would exceed kMaxPathChars
    std::string path;
};

// Output folder + input file name with the format's extension; when that
// file exists, the input's extension is kept in the name (clip_avi.avi).
// A name that is one of the job list's inputs is never given out: a
// counter is added until the name is free of them (clip_avi_2.avi).
OutputPathResult MakeOutputPath(const std::string& folder, const std::string& inputPath,
                                int32_t format, const FileExistsQuery& exists,
                                const FileExistsQuery& isInput = nullptr);
