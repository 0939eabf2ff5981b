#include "TextLabel.h"

#include <cstring>

CTextLabel::CTextLabel() {
    LOGFONTA font = {};
    std::strcpy(font.lfFaceName, "Arial");
    font.lfHeight = 14;
    font.lfWeight = 956;
    font.lfCharSet = DEFAULT_CHARSET;
    m_font = CreateFontIndirectA(&font);
    m_textColor = GetSysColor(COLOR_WINDOWTEXT);
    m_background = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

CTextLabel::~CTextLabel() {
    DeleteObject(m_font);
    DeleteObject(m_background);
}

// The control draws with the font it was given; selecting ours only while
// it asks for colours is not enough on every platform.
void CTextLabel::PreSubclassWindow() { SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE); }

bool CTextLabel::OnReflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SelectObject(dc, m_font);
    SetTextColor(dc, m_textColor);
    SetBkMode(dc, TRANSPARENT);
    result = reinterpret_cast<LRESULT>(m_background);
    return true;
}
