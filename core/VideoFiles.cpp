/*
 * Decides which file names count as supported videos by matching the end of the case-folded name
 * against each ";"-separated pattern, then filters and sorts a folder's names with that test. Ties
 * of the folded names are broken byte by byte, so the order is total.
 */
#include "VideoFiles.h"

#include <algorithm>

#include "PathText.h"

const char* const kSupportedVideoPatterns =
    "*.avi;*.divx;*.div;*.xvid;*.mpeg;*.mpg;*.wmv;*.asf;*.asx;*.dat;*.rm;*.rmvb;*.mov;*.qt;*.3gp;*.3g2;*.mp4;*.m4v;*.flv;"
    "*.mkv;*.webm;*.ts;*.m2ts;*.mts;*.dv;*.vob;*.ogv";

bool IsSupportedVideoName(const std::string& name) {
    const std::string folded = FoldAsciiCase(name);
    const std::string patterns = kSupportedVideoPatterns;
    size_t start = 0;
    while (start < patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        // start points at the "*", so the suffix begins one past it and stops before the ";": for
        // "*.avi;" at 0 the end is 5 and the suffix is substr(1, 4), ".avi".
        const std::string suffix = patterns.substr(start + 1, end - start - 1);  // without the "*"
        // "*.avi" needs something before the dot, as the file dialog does.
        if (folded.size() > suffix.size() && folded.compare(folded.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> SupportedVideosInNameOrder(std::vector<std::string> names) {
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !IsSupportedVideoName(n); }),
                names.end());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = FoldAsciiCase(a), fb = FoldAsciiCase(b);
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}
