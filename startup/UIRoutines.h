#pragma once
// _UIRoutines: window geometry, bitmaps, cursors, icons, controls, fonts and
// button drawing, for the startup utility. Results: 0 success, 5 when a
// window move fails, 13 for missing arguments, where a result is given.
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"
#include "platform/WinUser.h"

class _UIRoutines {
public:
    explicit _UIRoutines(HINSTANCE module);
    ~_UIRoutines();
    _UIRoutines(const _UIRoutines&) = delete;
    _UIRoutines& operator=(const _UIRoutines&) = delete;

    // A copy of the control's font with the given height and weight; each of
    // underline, italic and strike-out 0 on, 1 off, 2 kept. Set on the
    // control without redraw; the caller owns the font. Null without a
    // control.
    HFONT SetControlFont(HWND control, int height, int weight, int underline, int italic, int strikeOut);

private:
    HINSTANCE m_module = nullptr;
};
