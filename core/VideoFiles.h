// Which file names the Add dialog's first filter shows, and the order in
// which a dropped folder's video files join the list.
#pragma once

#include <string>
#include <vector>

// The patterns of the "All support files" filter, ";"-separated.
extern const char* const kSupportedVideoPatterns;

// True when the name ends in one of those patterns' extensions, in any case.
bool IsSupportedVideoName(const std::string& name);

// The supported names among `names`, in name order as a folder lists them:
// without regard to ASCII case, then byte by byte.
std::vector<std::string> SupportedVideosInNameOrder(std::vector<std::string> names);
