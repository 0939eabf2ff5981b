// Creating the output folder with its missing parents.
#pragma once

#include <string>

// 0 when the folder exists or was made, which also makes it the current
// directory; -1 when it cannot be made.
int CreateFolderPath(std::string path);
