#pragma once
// A horizontal rule (HORIZRULE): an etched line, a dark grey row over a
// light grey one, across the element. It never keeps the focus.
#include "registration/elements/PmBasicWindow.h"

class PmHorizRule : public PmBasicWindow {
public:
    static constexpr COLORREF kDarkRow = RGB(0x55, 0x55, 0x55);
    static constexpr COLORREF kLightRow = RGB(0xEE, 0xEE, 0xEE);

    // Reads tag, rectangle and control id.
    PmHorizRule(PmStrStream& stream, PmWind* owner) : PmBasicWindow(stream, owner) {}

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
};
