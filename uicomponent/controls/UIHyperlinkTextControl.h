#pragma once
// UIHyperlinkTextControl: an owner-drawn label that reads as a link: bold,
// underlined and blue (grey while disabled), with the hand cursor while the
// mouse is over its text. The owner calls draw on WM_DRAWITEM.
#include "uicomponent/controls/ITextControl.h"
#include "uicomponent/controls/UIControl.h"

struct DRAWITEMSTRUCT;

class UIHyperlinkTextControl : public UIControl, public ITextControl {
public:
    UIHyperlinkTextControl(HWND parent, int id, UIServices& services, HFONT font, HFONT boldFont, POINT location,
                           SIZE size, bool visible, LONG style);
    ~UIHyperlinkTextControl() override;

    void dump() const override;
    void clearText() const override;
    void boldText(bool bold) override;
    // The window text (at most 259 characters) at the item's top-left corner.
    void draw(const DRAWITEMSTRUCT& item);

    using UIControl::getHwnd;
    using UIControl::getId;

private:
    static LRESULT SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // On a mouse move inside the window: the window narrows (or widens) to
    // its text, and the hand shows while the mouse is still inside.
    void FitToTextUnderMouse();

    HFONT m_boldFont;  // not owned
    HFONT m_pageFont;  // not owned
    WNDPROC m_previousProcedure;
};
