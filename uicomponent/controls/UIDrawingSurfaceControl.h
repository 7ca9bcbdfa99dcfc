#pragma once
// UIDrawingSurfaceControl: a subclassed "STATIC" window that paints its own
// content: every WM_PAINT calls draw, the background is never erased by the
// window itself, the hand cursor shows when a cursor kind is set, and every
// other message goes first to processMessage of the concrete surface.
#include "uicomponent/controls/UIControl.h"

class UIDrawingSurfaceControl : public UIControl {
public:
    // The cursor over the surface: 0 the class cursor, any other the hand.
    typedef int CursorType;

    // The caller's style with WS_CHILD and SS_NOTIFY.
    UIDrawingSurfaceControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                            bool visible, LONG style);
    ~UIDrawingSurfaceControl() override;

    void setCursor(CursorType cursor) { m_cursor = cursor; }

    // Paints the surface on dc (the paint context, or any other).
    virtual void draw(HWND window, HDC dc) = 0;
    // handled set true: the answer is the message's result; otherwise the
    // message goes on to the static control.
    virtual LRESULT processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    // The control's rectangle invalidated on its parent.
    void invalidateOnParent(BOOL erase) const;

    bool m_erase;  // fill with COLOR_WINDOW when a paint asks for erasing

private:
    static LRESULT SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC m_previousProcedure;
    CursorType m_cursor;
};
