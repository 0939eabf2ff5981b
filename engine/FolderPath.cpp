/*
 * Creates a folder and its missing parents, leaving the folder as the current directory.
 * CreateFolderPath recurses on the text before the last backslash, so each level enters its parent
 * and then creates and enters its own name relative to it.
 */
#include "FolderPath.h"

#include <windows.h>

namespace {

bool IsDirectory(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Enter(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

}  // namespace

int CreateFolderPath(std::string path) {
    // The trailing backslash goes first so that rfind below finds the separator before the last
    // name.
    if (!path.empty() && path.back() == '\\') path.pop_back();
    // "D:" alone would be the drive's current directory, not its root.
    const std::string place = path.size() == 2 && path[1] == ':' ? path + "\\" : path;
    if (path.empty()) return -1;
    if (IsDirectory(place) && Enter(place)) return 0;
    if (Enter(place)) return 0;

    const size_t k = path.rfind('\\');
    // A path without a separator, or with only a leading one, has no parent to build from.
    if (k == std::string::npos || k == 0) return -1;
    const size_t colon = path.rfind(':');
    if (colon != std::string::npos && colon + 1 == k) {
        // A drive and one folder, as in C:\name.
        return CreateDirectoryA(path.c_str(), nullptr) && Enter(path) ? 0 : -1;
    }
    const std::string name = path.substr(k + 1);
    // For C:\a\b this makes and enters C:\a first, then creates b inside it.
    if (CreateFolderPath(path.substr(0, k)) != 0) return -1;
    return CreateDirectoryA(name.c_str(), nullptr) && Enter(name) ? 0 : -1;
}
