#pragma once
// The "Button" control (WinDialog.h describes what it does).
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// Its window bytes: the state (check, pressed, hot, tracking) and the image.
constexpr int kButtonWindowExtra = 2 * sizeof(LONG_PTR);

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kqplatform::wm
