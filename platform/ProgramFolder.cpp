/*
 * Copies the command line's program folder into the caller's buffer, or empties it and fails when
 * too long.
 */
#include "ProgramFolder.h"

#include <windows.h>

#include <cstring>

bool GetProgramFolder(char (&folder)[kPathBufferSize]) {
    const std::string found = FolderOf(ProgramPathOf(GetCommandLineA()));
    if (found.size() > kMaxProgramFolderChars) {
        folder[0] = '\0';
        return false;
    }
    std::memcpy(folder, found.c_str(), found.size() + 1);
    return true;
}
