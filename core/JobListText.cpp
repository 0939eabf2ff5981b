#include "JobListText.h"

#include <cstdio>

std::string RowNumberText(int row) {
    char text[32];
    std::snprintf(text, sizeof text, "          %d", row + 1);
    return text;
}

std::string RowDurationText(double seconds) {
    const int s = seconds > 0 && seconds < 2147483647.0 ? static_cast<int>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
    return text;
}
