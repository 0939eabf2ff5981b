// A static text in a font and colour of its own (the About box's product line).
#pragma once

#include "Window.h"

class CTextLabel : public CWindow {
public:
    CTextLabel();
    ~CTextLabel() override;

    bool OnReflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void PreSubclassWindow() override;

private:
    HFONT m_font;
    COLORREF m_textColor;
    HBRUSH m_background;
};
