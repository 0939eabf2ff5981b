/*
 * Builds and recognizes the temporary names outputs are written under, and reads and writes the
 * list of those names. WorkingFileName appends the mark, the process id, eight hex digits and
 * ".part". WorkingFileOwner parses that shape back from the right end and refuses anything that
 * does not fit it exactly. The list is written with CRLF and read back with LF or CRLF.
 */
#include "WorkingFiles.h"

#include <cstdio>

#include "PathText.h"

const char* const kWorkingListName = "working.txt";

namespace {

constexpr char kMark[] = ".tarvel-";
constexpr char kEnd[] = ".part";
constexpr size_t kRandomDigits = 8;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string WorkingFileName(const std::string& path, uint32_t processId, uint32_t random) {
    char tail[48];
    // %08x always gives eight lowercase digits for a uint32_t, which is the form IsHex accepts;
    // the whole tail is at most 8 + 10 + 1 + 8 + 5 characters, well within the buffer.
    std::snprintf(tail, sizeof tail, "%s%u-%08x%s", kMark, processId, random, kEnd);
    return path + tail;
}

std::optional<uint32_t> WorkingFileOwner(const std::string& path) {
    const std::string name = FileNamePart(path);
    const size_t endSize = sizeof kEnd - 1, markSize = sizeof kMark - 1;
    // The shortest possible tail is a dash, eight digits and ".part", 14 characters; this check
    // also keeps randomStart - 1 inside the name.
    if (name.size() < endSize + kRandomDigits + 1 || name.compare(name.size() - endSize, endSize, kEnd) != 0)
        return std::nullopt;
    const size_t randomStart = name.size() - endSize - kRandomDigits;
    if (name[randomStart - 1] != '-') return std::nullopt;
    for (size_t i = randomStart; i < randomStart + kRandomDigits; ++i)
        if (!IsHex(name[i])) return std::nullopt;
    const size_t mark = name.rfind(kMark, randomStart);
    // Something of the output's own name comes before the mark.
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    const size_t digits = mark + markSize, dash = randomStart - 1;
    // There must be 1 to 10 digits, the most a uint32_t has; 4294967296 still fits 10 digits and
    // is refused by the range check below.
    if (dash <= digits || dash - digits > 10) return std::nullopt;
    uint64_t id = 0;
    for (size_t i = digits; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        id = id * 10 + static_cast<uint64_t>(name[i] - '0');
    }
    if (id == 0 || id > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(id);
}

std::vector<std::string> WorkingListPaths(const std::string& text) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(line);
        start = end + 1;
    }
    return paths;
}

std::string WorkingListText(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += path + "\r\n";
    return text;
}
