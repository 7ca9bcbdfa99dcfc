#pragma once
// What the dialog manager asks of the tab control.
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// Ctrl+Tab (backwards: Ctrl+Shift+Tab) in a dialog: the first visible,
// enabled tab control among the dialog's direct children moves to its next
// (previous) tab, round the row, as a user's choice (TCN_SELCHANGING, then
// TCN_SELCHANGE). false when the dialog has no such tab control.
bool SwitchDialogTab(HWND dialog, bool backwards);

}  // namespace kqplatform::wm
