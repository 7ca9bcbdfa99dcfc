#pragma once
// A hover button (HOVERBUTTON): an owner-drawn bitmap button showing the
// picture <base>U, and <base>D while the mouse is over it; a click sends
// its command once.
#include "platform/afx/CBitmapButton.h"
#include "registration/elements/PmControl.h"

class PmStrStream;

class CHoverButton : public CBitmapButton, public PmControl {
public:
    // Reads tag, rectangle (scaled), control id, command and the caption:
    // the picture base name, optionally "^" and a second value.
    CHoverButton(PmStrStream& stream, PmWind* owner);
    ~CHoverButton() override;

    bool IsHovering() const { return m_hovering; }
    // The element's state; CButton::GetState is the window's.
    using PmControl::GetState;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnSetCursor(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnLeftButtonUp(WPARAM, LPARAM);

private:
    bool m_hovering = false;
};
