#pragma once
// A graphic button (GRAPHICBUTTON): one picture on an owner-drawn button,
// with the hand cursor (0x200000) and a tab stop drawing a focus rectangle
// (0x800000) as its style asks; a click or Space sends its command.
#include "platform/afx/CBitmapButton.h"
#include "registration/elements/PmControl.h"

class PmStrStream;

class PmGraphicButton : public CBitmapButton, public PmControl {
public:
    // Reads tag, rectangle (not scaled), control id, command, style
    // (hexadecimal), picture name and caption.
    PmGraphicButton(PmStrStream& stream, PmWind* owner);
    ~PmGraphicButton() override;

    bool IsFocused() const { return m_focused; }
    // The element's state; CButton::GetState is the window's.
    using PmControl::GetState;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnKillFocus(WPARAM, LPARAM);
    LRESULT OnSetCursor(WPARAM, LPARAM);
    LRESULT OnLeftButtonUp(WPARAM, LPARAM);
    LRESULT OnKeyUp(WPARAM, LPARAM);

private:
    bool m_focused = false;
};
