#pragma once
// A toggle button (TOGGLEBUTTON): an owner-drawn bitmap button that stays
// pressed (<base>D, state 1, value "1") or released (<base>U, state 0,
// value empty). A click toggles it; with style 0x1 a click presses but does
// not release it. The first toggle button of the process starts a group.
#include "platform/afx/CBitmapButton.h"
#include "registration/elements/PmControl.h"

class PmStrStream;

class PmToggleButton : public CBitmapButton, public PmControl {
public:
    static constexpr unsigned kStyleStaysPressed = 0x1;

    // Reads tag, x, y, width, height, control id, command, style
    // (hexadecimal), picture base name and caption.
    PmToggleButton(PmStrStream& stream, PmWind* owner);
    ~PmToggleButton() override;

    // The state change (command 1001), then the pressed or released picture.
    int SetState(int state) override;
    // "1" while pressed, else empty.
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    WCHAR* GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) override;
    // The element's state; CButton::GetState is the window's.
    using PmControl::GetState;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnLeftButtonUp(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
};
