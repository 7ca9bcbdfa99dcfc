#pragma once
// The "Static" control (WinDialog.h describes what it does).
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// Its window bytes: the image.
constexpr int kStaticWindowExtra = sizeof(LONG_PTR);

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kqplatform::wm
