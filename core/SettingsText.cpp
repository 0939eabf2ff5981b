#include "SettingsText.h"

namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int32_t ParseDecimal(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (IsCSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<int32_t>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

bool IsWholeNumber(const char* text) {
    if (!text) return false;
    const char* p = text;
    while (IsCSpace(*p)) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    while (IsCSpace(*p)) ++p;
    return *p == '\0';
}

int32_t SettingFromText(const SettingKey& key, const char* text) {
    if (!IsWholeNumber(text)) return key.defaultValue;
    const int32_t value = ParseDecimal(text);
    return key.IsValid(value) ? value : key.defaultValue;
}
