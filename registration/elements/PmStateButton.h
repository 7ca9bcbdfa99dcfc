#pragma once
// A check box (CHECKBOX) or radio button (RADIOBUTTON) bound to a field,
// drawn transparently on the page, optionally over the radio colour.
#include <optional>

#include "platform/afx/CButton.h"
#include "registration/elements/PmControl.h"

class PmStrStream;

class PmStateButton : public CButton, public PmControl {
public:
    enum Kind { kCheckBox = 1, kRadio = 2 };

    // Reads tag, rectangle, control id, command, style (hexadecimal) and
    // the caption (the rest of the line, substituted by the wizard).
    PmStateButton(PmStrStream& stream, PmWind* owner, int kind);
    ~PmStateButton() override;

    // Unchecked for an empty text or one starting with "0".
    void SetValue(const WCHAR* text) override;
    // Empty when unchecked; else the caption (style 0x2) or "1".
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    // The value above; the second value as every control has it.
    WCHAR* GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) override;
    int SetState(int state) override;
    void SetAlignment(WCHAR first, WCHAR second) override;
    HBRUSH GetBrush() const { return m_brush; }

    // The colour of the buttons made afterwards; -1 -1 -1 removes it.
    static void SetRadioColor(int red, int green, int blue);
    static void ClearRadioColor();
    static const std::optional<COLORREF>& RadioColor();
    // The colour query of the button window: its text colour, a transparent
    // background and the radio brush or a hollow one. False when the window
    // is no PmStateButton's.
    static bool ColourOf(HWND control, HDC dc, LRESULT& brush);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Takes the window's check into the state and reports a change.
    void TakeCheck();

    HBRUSH m_brush = nullptr;
    short m_kind = kCheckBox;
};
