// Folders: whether a path names one, and creating the output folder with
// its missing parents.
#pragma once

#include <string>

bool IsFolder(const std::string& path);

// True when the folder exists or was made, which also makes it the current
// directory; false when it cannot be made.
bool CreateFolderPath(std::string path);
