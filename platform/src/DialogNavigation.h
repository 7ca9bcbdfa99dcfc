#pragma once
// The dialog manager's keyboard navigation, for DefDlgProcW.
#include "platform/WinDialog.h"

namespace kqplatform::wm {

// WM_NEXTDLGCTL: lParam non-zero: focus the control wParam; else the next
// tab stop (wParam non-zero: the previous one). An edit reached gets its
// whole text selected.
LRESULT NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);

}  // namespace kqplatform::wm
