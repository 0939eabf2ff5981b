// What a screen reader learns of a window's controls, read through the
// accessibility interface Windows gives every window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct AccessibleControl {
    int id;
    std::string className;
    std::string text;      // its window text, for the messages of a test
    std::string name;      // as a screen reader says it
    std::string shortcut;  // "Alt+F", or "" without an access key
};

// Every visible child of a window of any process, in their order.
std::vector<AccessibleControl> AccessibleControls(HWND window);
