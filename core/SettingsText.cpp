/*
 * Turns setting texts into values: ParseDecimal reads a number the way the C conversion does, and
 * SettingFromText keeps it only when white space alone follows it and the key accepts it.
 */
#include "SettingsText.h"

namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int32_t ParseDecimal(const char* text, const char** end) {
    if (end) *end = text;
    if (!text) return 0;
    const char* p = text;
    while (IsCSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Clamping at INT32_MAX + 1 keeps int64 from overflowing and lets "-2147483648" come out
    // exact; "99999999999" gives INT32_MAX.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kLimit) value = kLimit;
        if (end) *end = p + 1;
    }
    if (negative) return static_cast<int32_t>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

int32_t SettingFromText(const SettingKey& key, const char* text) {
    const char* end = nullptr;
    const int32_t value = ParseDecimal(text, &end);
    // Nothing but white space may follow the number.
    if (end == text) return key.defaultValue;
    while (IsCSpace(*end)) ++end;
    return *end == '\0' && key.IsValid(value) ? value : key.defaultValue;
}
