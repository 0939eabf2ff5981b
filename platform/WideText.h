// Text for the wide-character Windows calls.
#pragma once

#include <windows.h>

#include <string>

// `text` in the code page given (CP_UTF8, CP_ACP), as UTF-16.
std::wstring Widen(const std::string& text, UINT codePage);
