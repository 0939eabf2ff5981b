// The bridge's own command line: Windows quoting both ways, and the request
// that the converter's argument text carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EncoderProtocol.h"

namespace tarvelenc {

// The arguments of a Windows command line by the rules of the C runtime
// (backslashes before a quote, "" inside quotes), program name included.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The same rules for a text that has no program name in front.
std::vector<std::string> SplitArguments(const std::string& text);

// One argument quoted so that SplitArguments gives it back unchanged.
std::string QuoteArgument(const std::string& argument);
std::string JoinArguments(const std::vector<std::string>& arguments);

struct BridgeRequest {
    std::string input;
    std::string output;
    std::vector<std::string> options;  // between the paths and the mode
    EncoderMode mode = ModeConvert;
    int32_t window = 0;
};

struct ParsedRequest {
    bool ok = false;
    bool hasWindow = false;  // the handle was readable even if the rest was not
    std::string error;
    BridgeRequest request;
};

// "input" -o "output" options... mode window
ParsedRequest ParseRequest(const std::vector<std::string>& arguments);

// Whether two Windows paths name the same file by their text.
bool SamePath(const std::string& a, const std::string& b);

}  // namespace tarvelenc
