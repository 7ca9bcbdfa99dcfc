#pragma once
// The dialog manager's keyboard navigation, for DefDlgProcW.
#include "platform/windows/WinDialog.h"

namespace kqplatform::wm {

// WM_NEXTDLGCTL: lParam non-zero: focus the control wParam; else the next
// tab stop (wParam non-zero: the previous one). An edit reached gets its
// whole text selected.
LRESULT NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);
// DM_SETDEFID's look: the push button previousId loses BS_DEFPUSHBUTTON,
// the push button id gains it (BM_SETSTYLE, redrawn).
void MoveDefaultButtonStyle(HWND dialog, WORD previousId, WORD id);

}  // namespace kqplatform::wm
