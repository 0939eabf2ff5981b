// The folder the program was started from, where its own files lie.
#pragma once

#include <string>

#include "PathText.h"

// The longest name composed onto the program folder is "tarvelenc.exe".
constexpr size_t kMaxProgramFolderChars = kMaxPathChars - 13;

// Fills folder with the program path of the command line cut after its last
// backslash, the backslash kept ("" for a program path without one). A
// folder too long for the program's paths gives "" and false.
bool GetProgramFolder(char (&folder)[kPathBufferSize]);
