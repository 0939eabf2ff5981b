// The MEncoder-syntax options of the argument text, given their meaning as
// FFmpeg arguments.
#pragma once

#include <string>
#include <vector>

namespace tarvelenc {

struct Translation {
    bool ok = false;
    std::string error;
    std::vector<std::string> arguments;  // everything after the program name
};

// `progressTarget` is where FFmpeg writes its -progress blocks ("pipe:1" or a file).
Translation TranslateToFfmpeg(const std::vector<std::string>& options, const std::string& input,
                              const std::string& output, const std::string& progressTarget);

}  // namespace tarvelenc
