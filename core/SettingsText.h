// How the texts of the settings file become values.
#pragma once

#include <cstdint>

#include "ConversionSettings.h"

// The C decimal conversion: leading white space, one sign, digits up to the
// first other character; 0 without digits. Saturates instead of overflowing.
int32_t ParseDecimal(const char* text);

// A number the rest of the program cannot use (a hand-edited file) falls
// back to the key's default rather than to the nearest end of its range:
// the nearest end is as much a guess, and the default is what a fresh
// installation shows.
int32_t SettingFromText(const SettingKey& key, const char* text);
