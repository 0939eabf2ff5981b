/*
 * Reads and writes the program's settings through the Windows profile calls. LoadSettings first
 * resets every value to its default, reads version.ini into the shared ProductVersion buffer, then
 * reads option.ini key by key from the SettingKeys table; SaveSettings walks the same table to
 * write the keys back. A key with no member pointer stands for the output folder, kept as text,
 * while every other key is a number read and written through its member pointer.
 */
#include "SettingsFile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "SettingsText.h"

char ProductVersion[kPathBufferSize] = "1.00";

namespace {

const char kOptionSection[] = "Destinate";
const char kDefaultVersion[] = "1.00";

// The path must fit with its terminator, so a path of exactly kPathBufferSize characters is
// refused.
bool FitsPathBuffer(const std::string& path) { return path.size() < kPathBufferSize; }

}  // namespace

bool LoadSettings(const std::string& programFolder, SettingsRecord& settings, std::string& outputFolder) {
    // Defaults are set before any check, so a false return still leaves every value at its
    // default.
    settings = SettingsRecord{};
    outputFolder = kDefaultOutputFolder;
    std::strcpy(ProductVersion, kDefaultVersion);

    const std::string versionPath = JoinPath(programFolder, "version.ini");
    const std::string optionPath = JoinPath(programFolder, "option.ini");
    if (!FitsPathBuffer(versionPath) || !FitsPathBuffer(optionPath)) return false;

    GetPrivateProfileStringA("General", "Version", kDefaultVersion, ProductVersion, sizeof ProductVersion,
                             versionPath.c_str());
    return LoadSettingsFile(optionPath, settings, outputFolder);
}

bool LoadSettingsFile(const std::string& optionPath, SettingsRecord& settings, std::string& outputFolder) {
    settings = SettingsRecord{};
    outputFolder = kDefaultOutputFolder;
    if (!FitsPathBuffer(optionPath)) return false;
    // Room for a folder of 255 characters in any script, so that an
    // overlong one is cut here between two characters.
    char text[kPathBufferSize * 4];
    for (const SettingKey& key : SettingKeys) {
        if (!key.field) {
            GetPrivateProfileStringA(kOptionSection, key.name, kDefaultOutputFolder, text, sizeof text,
                                     optionPath.c_str());
            outputFolder = Utf8Prefix(text, kMaxPathChars);
            continue;
        }
        char defaultText[16];
        // The default goes in as text because the profile call reads strings; a missing key then
        // returns the table's default.
        std::snprintf(defaultText, sizeof defaultText, "%d", key.defaultValue);
        GetPrivateProfileStringA(kOptionSection, key.name, defaultText, text, sizeof text, optionPath.c_str());
        settings.*key.field = SettingFromText(key, text);
    }
    return true;
}

bool SaveSettings(const std::string& programFolder, const SettingsRecord& settings,
                  const std::string& outputFolder) {
    const std::string optionPath = JoinPath(programFolder, "option.ini");
    if (!FitsPathBuffer(optionPath)) return false;

    bool written = true;
    for (const SettingKey& key : SettingKeys) {
        char number[16];
        const char* value = outputFolder.c_str();
        if (key.field) {
            std::snprintf(number, sizeof number, "%d", settings.*key.field);
            value = number;
        }
        // Every key is written even after a failure; the result is false if any single write
        // failed.
        written = WritePrivateProfileStringA(kOptionSection, key.name, value, optionPath.c_str()) && written;
    }
    // Written to disk now, not whenever the profile cache is dropped.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, optionPath.c_str());
    return written;
}
