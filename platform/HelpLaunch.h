// Opening addresses through the shell and the help file through HTML Help.
#pragma once

#include <windows.h>

#include <string>

// Opens the target with the shell, or else with the registered handler of
// .htm files. Above 32: success; otherwise the shell's error code.
INT_PTR OpenTarget(const char* target, int showCommand);

// The default value of a key under HKEY_CLASSES_ROOT; 0 or the error.
LONG ReadClassesRootValue(const char* keyName, std::string& value);

// The help file beside the program at its overview topic, opened on a
// thread of its own: the caller goes on at once. Nothing happens when HTML
// Help is missing or the path does not fit.
void ShowHelpContents();

// The HTML Help entry point, loaded on the first call; null when HTML Help
// is not available (then it is not tried again). One thread at a time.
HWND CallHtmlHelp(HWND caller, const char* file, UINT command, DWORD_PTR data);
