#pragma once
// UIDrawTextControl: text drawn on a surface in a font of its own (made from
// a LOGFONTW, deleted with the control), black on white by default.
#include "uicomponent/controls/UIDrawingSurfaceControl.h"

class UIDrawTextControl : public UIDrawingSurfaceControl {
public:
    UIDrawTextControl(HWND parent, int id, UIServices& services, const LOGFONTW* font, POINT location, SIZE size);
    ~UIDrawTextControl() override;

    // No repaint.
    void setText(const CZString& text) { m_text = text; }
    void setTextColor(COLORREF colour) { m_textColour = colour; }
    // TRANSPARENT: what lies under the control shows between the letters.
    void setBackgroundMode(int mode) { m_backgroundMode = mode; }
    // One line (DT_SINGLELINE) instead of words wrapped at the width.
    void setSingleLine(bool singleLine) { m_singleLine = singleLine; }
    // The height the text takes at the control's width, in dialog units.
    int getTextHeightInDialogUnits();

    void draw(HWND window, HDC dc) override;
    // Handles nothing.
    LRESULT processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    UINT Format() const;

    UIServices& m_services;
    HFONT m_font;  // owned
    CZString m_text;
    COLORREF m_textColour;
    COLORREF m_backgroundColour;
    int m_backgroundMode;
    bool m_singleLine;
};
