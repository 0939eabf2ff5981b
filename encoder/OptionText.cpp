/*
 * Small readers for MEncoder option text. Split underlies the rest. The number parsers accept only
 * text that is a number from start to end. The group and filter readers turn colon- and
 * comma-separated text into maps and filter lists.
 */
#include "OptionText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tarvelenc {

// Empty parts are kept: "a::b" on ':' gives "a", "", "b", and "" gives one empty part, so parts[0]
// always exists.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// strtoll skips leading whitespace, so " 12" passes but "12 " fails. Overflow sets ERANGE and
// fails.
bool ParseInteger(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool ParsePositive(const std::string& text, long long& value) { return ParseInteger(text, value) && value > 0; }

// Overflow to infinity, and "inf" or "nan", fail the isfinite test.
bool ParseDecimal(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

// Empty items from "::" are skipped, and a repeated key keeps its last value.
SubOptions ParseSubOptions(const std::string& text) {
    SubOptions options;
    for (const std::string& item : Split(text, ':')) {
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            options[item] = "";
        else
            options[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return options;
}

// Within a comma piece, the first item and every item holding '=' start a new filter, and bare
// items add parameters. For example, "volume=1:v=3" gives volume[1] and v[3]. Empty text gives one
// filter with an empty name.
std::vector<Filter> ParseFilters(const std::string& text) {
    std::vector<Filter> filters;
    for (const std::string& piece : Split(text, ',')) {
        bool first = true;
        for (const std::string& item : Split(piece, ':')) {
            const size_t eq = item.find('=');
            if (first || eq != std::string::npos) {
                filters.push_back({item.substr(0, eq), {}});
                if (eq != std::string::npos) filters.back().parameters.push_back(item.substr(eq + 1));
                first = false;
            } else {
                filters.back().parameters.push_back(item);
            }
        }
    }
    return filters;
}

bool BitRate(const std::string& text, std::string& rate) {
    long long v = 0;
    if (!ParsePositive(text, v)) return false;
    // For example, 800 gives "800k" and 20000 gives "20000".
    rate = v <= 16000 ? std::to_string(v) + "k" : std::to_string(v);
    return true;
}

}  // namespace tarvelenc
