// The files outputs are written under until they are whole: a name that no
// user's file carries by chance, and the list of those in progress, kept
// beside the settings, from which a later run clears what an ended one left
// and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The list's file name in the program folder.
extern const char* const kWorkingListName;

// `path` + ".tarvel-<process id>-<8 hex digits>.part".
std::string WorkingFileName(const std::string& path, uint32_t processId, uint32_t random);

// The process id in a name WorkingFileName makes; nothing for any other name.
std::optional<uint32_t> WorkingFileOwner(const std::string& path);

// The list as it is kept: a path a line.
std::vector<std::string> WorkingListPaths(const std::string& text);
std::string WorkingListText(const std::vector<std::string>& paths);
