#pragma once
// UITextControl: a plain label of a page ("STATIC" with the caller's style),
// shown in the page font or, while boldText(true), in the bold font.
#include "uicomponent/controls/ITextControl.h"
#include "uicomponent/controls/UIControl.h"

class UITextControl : public UIControl, public ITextControl {
public:
    UITextControl(HWND parent, int id, UIServices& services, HFONT font, HFONT boldFont, POINT location, SIZE size,
                  bool visible, LONG style);
    ~UITextControl() override;

    void dump() const override;
    void clearText() const override;
    void boldText(bool bold) override;

    using UIControl::getHwnd;
    using UIControl::getId;

private:
    HFONT m_boldFont;  // not owned
};
