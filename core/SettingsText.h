// How the texts of the settings file become values.
#pragma once

#include <cstdint>

#include "ConversionSettings.h"

// The C decimal conversion: leading white space, one sign, digits up to the
// first other character; 0 without digits. Saturates instead of overflowing.
int32_t ParseDecimal(const char* text);

// Whether the text is one decimal number and nothing else but white space.
bool IsWholeNumber(const char* text);

// A text that is no number, or a number the rest of the program cannot use
// (a hand-edited or damaged file), falls back to the key's default rather
// than to 0 or the nearest end of its range: those are as much a guess, and
// the default is what a fresh installation shows.
int32_t SettingFromText(const SettingKey& key, const char* text);
