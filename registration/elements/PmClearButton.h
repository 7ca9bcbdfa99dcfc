#pragma once
// A clear button (CLEARBUTTON): an invisible, borderless click area that
// sends its command on a left click or the space bar; optionally with the
// hand cursor, and a tab stop that draws a focus rectangle.
#include "platform/afx/CWnd.h"
#include "registration/elements/PmControl.h"

class PmStrStream;

class PmClearButton : public CWnd, public PmControl {
public:
    // Reads tag, rectangle, control id, command, style (hexadecimal) and
    // text ("_" is none).
    PmClearButton(PmStrStream& stream, PmWind* owner);
    ~PmClearButton() override;

    bool HasFocus() const { return m_hasFocus != 0; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnLeftButtonUp(WPARAM, LPARAM);
    LRESULT OnKeyUp(WPARAM, LPARAM);
    LRESULT OnSetCursor(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnKillFocus(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return 1; }

private:
    BYTE m_hasFocus = 0;
};
