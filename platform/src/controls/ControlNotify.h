#pragma once
// The notifications the standard controls send their parents: WM_COMMAND
// with a notification code, WM_NOTIFY with a header the control fills.
#include "platform/controls/WinListView.h"
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// WM_COMMAND (the control's id, code; the control) to the control's parent;
// nothing without a parent.
void NotifyParentCommand(HWND control, WORD code);

// Fills header (the control, its id, code) and sends it with WM_NOTIFY to
// the control's parent. header heads the notification's whole record.
// Answers what the parent answers, 0 without a parent.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

}  // namespace kqplatform::wm
