// How the texts of the settings file become values, and where the program's
// own files lie.
#pragma once

#include <cstdint>
#include <string>

#include "ConversionSettings.h"

// A path buffer of the program: at most 255 characters and the terminator.
constexpr size_t kPathBufferSize = 256;

// The longest name composed onto the program folder is "tarvelenc.exe".
constexpr size_t kMaxProgramFolderChars = 255 - 13;

// The C decimal conversion: leading white space, one sign, digits up to the
// first other character; 0 without digits. Saturates instead of overflowing.
int32_t ParseDecimal(const char* text);

// A number the rest of the program cannot use (a hand-edited file) falls
// back to the key's default rather than to the nearest end of its range:
// the nearest end is as much a guess, and the default is what a fresh
// installation shows.
int32_t SettingFromText(const SettingKey& key, const char* text);

// The program path as the first argument of a command line gives it.
std::string ProgramPathOf(const char* commandLine);

// Cut after the last backslash, which is kept; "" without one.
std::string FolderOf(const std::string& path);

// A file of the program folder. An empty folder means the current
// directory, spelt out because the profile functions would otherwise look
// for a bare file name in the Windows folder.
std::string ProgramFilePath(const std::string& folder, const char* name);
