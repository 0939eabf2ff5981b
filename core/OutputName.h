// The naming of output files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ConversionSettings.h"

const char* FormatExtension(int32_t format);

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
