/*
 * Formats the job list's row-number and duration cells, and splits an open-file dialog's
 * NUL-separated result into full paths.
 */
#include "JobListText.h"

#include <cstdio>

#include "PathText.h"

std::string RowNumberText(int row) {
    char text[32];
    std::snprintf(text, sizeof text, "          %d", row + 1);
    return text;
}

std::string RowDurationText(double seconds) {
    // Negative, NaN or out-of-range seconds show as 00:00:00; 3725.9 is cut to 3725 and shows as
    // 01:02:05.
    const int s = seconds > 0 && seconds < 2147483647.0 ? static_cast<int>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

std::vector<std::string> ChosenFilePaths(const char* buffer, size_t size) {
    std::vector<std::string> parts;
    for (size_t at = 0; at < size && buffer[at];) {
        size_t end = at;
        while (end < size && buffer[end]) ++end;
        if (end == size) break;
        parts.emplace_back(buffer + at, end - at);
        at = end + 1;
    }
    // A single part is already the full path; with more parts, the first is the folder that each
    // following name is joined to.
    if (parts.size() <= 1) return parts;
    std::vector<std::string> files;
    for (size_t i = 1; i < parts.size(); ++i) files.push_back(JoinPath(parts.front(), parts[i]));
    return files;
}
