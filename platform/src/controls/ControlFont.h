#pragma once
// The font a standard control keeps: WM_SETFONT and WM_GETFONT of the
// system control classes, answered generically for every control that does
// not answer them itself (DefWindowProcW hands them here).
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// WM_SETFONT stores the font (null: the system font), invalidates the
// control when LOWORD(lParam) asks it to be redrawn, and answers 0;
// WM_GETFONT answers it (null until one is set). Windows of other classes,
// and dialogs, answer 0 as DefWindowProcW does.
LRESULT ControlFontMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kqplatform::wm
