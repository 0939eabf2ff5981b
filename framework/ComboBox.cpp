/*
 * Fills and reads drop-down lists by sending combo-box messages to the control's handle.
 */
#include "ComboBox.h"

void ShowChoices(const CWindow& combo, const ListChoices& choices) {
    SendMessageA(combo.m_hWnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& label : choices.labels)
        SendMessageA(combo.m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    // An index outside the list clears the selection.
    SendMessageA(combo.m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(choices.selection), 0);
    EnableWindow(combo.m_hWnd, choices.enabled);
}

int ComboSelection(const CWindow& combo) {
    return static_cast<int>(SendMessageA(combo.m_hWnd, CB_GETCURSEL, 0, 0));
}
