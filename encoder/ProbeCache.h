// What the probe at Add found in a file, kept for its conversion so that a
// file is read once for both: per user, in the temporary folder, keyed by
// the file's path, size and time of last change, forgotten after a week.
#pragma once

#include <string>

namespace tarvelenc {

// The kept answer for the file as it is now; "" when there is none.
std::string ProbedText(const std::string& path);
void KeepProbedText(const std::string& path, const std::string& text);

}  // namespace tarvelenc
