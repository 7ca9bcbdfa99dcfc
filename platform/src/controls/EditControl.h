#pragma once
// The window procedure of the system class "Edit" (behaviour in
// platform/controls/WinEdit.h). Its window bytes hold one pointer: the control's
// state, made at WM_NCCREATE and freed after WM_NCDESTROY.
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

constexpr int kEditWindowExtra = sizeof(LONG_PTR);

LRESULT EditControlProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kqplatform::wm
