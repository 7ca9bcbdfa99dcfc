#pragma once
// UIColorControl: a bordered swatch filled with one colour, a window of the
// class "UIColorControl" that the control registers.
#include "uicomponent/controls/UIControl.h"

class UIColorControl : public UIControl {
public:
    UIColorControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible);
    ~UIColorControl() override;

    // Stores the colour and repaints.
    void setColor(COLORREF colour);
    COLORREF getColor() const { return m_colour; }

private:
    static LRESULT ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    COLORREF m_colour;
};
