// option.ini and version.ini beside the program.
#pragma once

#include <string>

#include "ConversionSettings.h"
#include "PathText.h"

// The version text of version.ini, for the About box.
extern char ProductVersion[kPathBufferSize];

// Reads version.ini into ProductVersion, then the keys of option.ini. What
// is missing or unusable takes its default. False, with every default,
// when the files' paths would not fit the program's path buffers.
bool LoadSettings(const std::string& programFolder, SettingsRecord& settings, std::string& outputFolder);
// The keys of one settings file, as LoadSettings reads option.ini.
bool LoadSettingsFile(const std::string& optionPath, SettingsRecord& settings, std::string& outputFolder);

// Writes the keys of option.ini in the file's order, keeping everything
// else in the file. False when a write failed or the path is too long.
bool SaveSettings(const std::string& programFolder, const SettingsRecord& settings,
                  const std::string& outputFolder);
