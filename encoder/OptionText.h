// Reading the pieces of MEncoder-syntax option text: numbers, bit rates,
// "key=value:flag" groups and filter chains.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tarvelenc {

std::vector<std::string> Split(const std::string& text, char separator);

// The whole text as a number, nothing more.
bool ParseInteger(const std::string& text, long long& value);
bool ParsePositive(const std::string& text, long long& value);
bool ParseDecimal(const std::string& text, double& value);

// key=value:key:... as -lavcopts and its kind write them; a bare key is a flag.
using SubOptions = std::map<std::string, std::string>;
SubOptions ParseSubOptions(const std::string& text);

// A filter chain: "name=a:b,name2" and, as the argument text writes the
// audio chain, further "name=value" items after a colon.
struct Filter {
    std::string name;
    std::vector<std::string> parameters;
};
std::vector<Filter> ParseFilters(const std::string& text);

// Bit rates below 16001 are kbit/s, larger ones bit/s, as MEncoder reads
// them; the rate as FFmpeg writes it.
bool BitRate(const std::string& text, std::string& rate);

}  // namespace tarvelenc
