// A static text that works as a web link: link colours, a visited state,
// hover feedback, a pointing hand, its target as a tooltip, and opening the
// target on a click.
#pragma once

#include <string>

#include "Window.h"

class CLinkStatic : public CWindow {
public:
    CLinkStatic() = default;
    ~CLinkStatic() override;

    void SetTarget(const char* target);
    void SetAlwaysUnderlined(bool underlined);
    void MarkVisited(bool visited);

    const std::string& Target() const { return m_target; }
    bool Visited() const { return m_visited; }
    bool Hovered() const { return m_hovered; }
    // The colour the text is drawn in now.
    COLORREF TextColor() const;

    void PreSubclassWindow() override;
    bool PreTranslateMessage(MSG& msg) override;
    bool OnReflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    COLORREF m_linkColor = RGB(0, 0, 238);
    COLORREF m_visitedColor = RGB(85, 26, 139);
    COLORREF m_hoverColor = RGB(255, 0, 0);

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FitToText();
    void LoadHandCursor();
    void OnClicked();
    void OnMouseMove();
    void OnHoverTimer();

    static const UINT_PTR HoverTimerId = 100;

    bool m_hovered = false;
    bool m_visited = false;
    bool m_alwaysUnderlined = false;
    bool m_fitToText = true;
    std::string m_target;
    HFONT m_plainFont = nullptr;
    HFONT m_underlinedFont = nullptr;
    HCURSOR m_handCursor = nullptr;
    HWND m_tip = nullptr;
};
