#pragma once
// The default handling the built-in controls share.
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// DefWindowProcW; a new text or enabled state is drawn again.
LRESULT DefControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kqplatform::wm
