// The texts of the job list's cells.
#pragma once

#include <string>

// "          %d": ten blanks, then the 1-based row number.
std::string RowNumberText(int row);

// "%02d:%02d:%02d" of the whole seconds; the hours widen past 99.
std::string RowDurationText(double seconds);
