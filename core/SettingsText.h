// How the texts of the settings file become values.
#pragma once

#include <cstdint>

#include "ConversionSettings.h"

// The C decimal conversion: leading white space, one sign, digits up to the
// first other character; 0 without digits. Saturates instead of overflowing.
// `end`, when given, gets where the digits end, or `text` without any.
int32_t ParseDecimal(const char* text, const char** end = nullptr);

// A text that is no number, or a number the rest of the program cannot use
// (a hand-edited or damaged file), falls back to the key's default rather
// than to 0 or the nearest end of its range: those are as much a guess, and
// the default is what a fresh installation shows.
int32_t SettingFromText(const SettingKey& key, const char* text);
