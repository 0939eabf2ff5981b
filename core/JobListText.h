// The texts of the job list's cells.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// "          %d": ten blanks, then the 1-based row number.
std::string RowNumberText(int row);

// "%02d:%02d:%02d" of the whole seconds; the hours widen past 99.
std::string RowDurationText(double seconds);

// The full paths an open-file dialog returned in `buffer`: one path, or a
// folder followed by names in it, each ended by a NUL, the list by a second
// NUL. Nothing at or past `size` is read; a part cut off there is left out.
std::vector<std::string> ChosenFilePaths(const char* buffer, size_t size);
