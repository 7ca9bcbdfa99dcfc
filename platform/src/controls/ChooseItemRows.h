#pragma once
// The scripted user's choice of an item in a tab control and a tree view
// (the rows of PlatformChooseItem's table). Called from the user's thread:
// the control is asked for its geometry with messages, then clicked with
// PlatformClick; the click is queued, not waited for. Exported for the
// tests, which call them directly.
#include "platform/PlatformApi.h"
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// Clicks the middle of tab index. FALSE for a window that is no tab
// control, a bad index, or a click that could not be queued.
KQPLATFORM_API BOOL ChooseTabItem(HWND tab, int index);
// Clicks the text of the tree's index-th item counted top to bottom over the
// items not hidden in a collapsed parent, first scrolling it into view by
// clicks on the scroll bar's arrows. FALSE for a window that is no tree
// view, a bad index, or an item that could not be brought into view.
KQPLATFORM_API BOOL ChooseTreeItem(HWND tree, int index);

}  // namespace kqplatform::wm
