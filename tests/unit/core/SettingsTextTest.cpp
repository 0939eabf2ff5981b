/*
 * Tests for reading settings from text. ParseDecimal converts a decimal int32 like the C
 * conversion: it skips leading whitespace, takes one sign, clamps on overflow and can report where
 * its digits end. SettingFromText builds on it for a SettingKey, and falls back to the key's
 * default for text that is not a whole number or lies outside the key's range.
 */
#include "SettingsText.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseDecimal, BehavesLikeTheCConversion) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"abc", 0}, {" 7", 7}, {"3x", 3}, {"", 0}, {"\t\n-12", -12}, {"+5", 5},
        {"- 5", 0}, {"--5", 0}, {"7 8", 7}, {"0x10", 0}, {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN},
    };
    // "0x10" gives 0 because the x stops the digits after the leading 0. Twenty nines clamp to
    // INT32_MAX or INT32_MIN.
    for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseDecimal(nullptr), 0);
}

TEST(ParseDecimal, SaysWhereItsDigitsEnd) {
    const struct {
        const char* text;
        size_t end;  // 0: no digits
    } cases[] = {{"abc", 0}, {"", 0}, {"- 5", 0}, {"+", 0}, {" 7", 2}, {"\t-12x", 4}, {"99999999999999999999 ", 20}};
    for (const auto& c : cases) {
        const char* end = nullptr;
        // end is set just past the last digit. Without digits it stays at the start, and on
        // overflow it still passes all 20 digits.
        ParseDecimal(c.text, &end);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.end) << '"' << c.text << '"';
    }
}

// Looks up a key by name. An unknown name fails the test but returns the first key, so the caller
// can go on.
const SettingKey& Key(const char* name) {
    for (const SettingKey& key : SettingKeys)
        if (std::string(key.name) == name) return key;
    ADD_FAILURE() << name;
    return SettingKeys[0];
}

TEST(SettingFromText, KeepsValidValuesAndFallsBackToTheDefaultOutsideTheRange) {
    const struct {
        const char* key;
        const char* text;
        int32_t value;
    } cases[] = {
        {"Volume", "0", 0},           {"Volume", "40", 40},       {"Volume", "41", 20},
        {"Volume", "-1", 20},         {"Volume", "99", 20},       {"Output format", "9", 9},
        {"Output format", "12", 0},   {"AVI resolution", "19", 19}, {"AVI resolution", "20", 0},
        {"ASF video codec", "3", 2},  {"Letterbox", "0", 0},      {"Letterbox", "abc", 1},
        {"MPEG aspect ratio", "x", 2}, {"MPEG aspect ratio", "7", 2},
        // no number: the default, never the 0 that the C conversion makes of it
        {"Volume", "abc", 20},        {"Volume", "", 20},         {"Volume", "\xff\xfe\x01", 20},
        {"Volume", "3x", 20},         {"Volume", "- 5", 20},      {"Volume", " 35 ", 35},
        {"Volume", "+7", 7},          {"Output format", "0x3", 0},
    };
    // For Volume, with range 0 to 40 and default 20, 41 and -1 give 20. Surrounding blanks are
    // allowed, but "3x" also gives 20, although ParseDecimal alone reads it as 3.
    for (const auto& c : cases) EXPECT_EQ(SettingFromText(Key(c.key), c.text), c.value) << c.key << '=' << c.text;
}

}  // namespace
