#pragma once
// The three procedures of the user interface's windows. They do no work of
// their own: they find the message manager, hand the message to the
// handlers of the window's level, and show any exception that escapes a
// handler (the message then counts as not handled).
#include "uicomponent/ground/KqGuiApi.h"
#include "platform/windows/WinDialog.h"

class UIMessageManager;

// The lParam of a popup's WM_INITDIALOG, and what a page's PROPSHEETPAGEW
// lParam points to: the message manager, then the popup's DialogId or the
// page id.
struct UIRoutingBlock {
    UIMessageManager* messageManager;
    INT_PTR id;
};

// Every property-sheet page. At WM_INITDIALOG (lParam: the page's
// PROPSHEETPAGEW, whose lParam is a UIRoutingBlock) the message manager
// becomes the window's user data; it is cleared first, in the block, when
// the page's template field reads 0xFFFF. Level 0.
INT_PTR CPSUIDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Every popup dialog (lParam of WM_INITDIALOG: a UIRoutingBlock, kept as
// the user data; text 40586 "HEB" mirrors the dialog). Level 2: a result of
// 0 is FALSE; any other is returned itself for WM_CTLCOLORSTATIC (a brush)
// and otherwise put into DWLP_MSGRESULT with TRUE returned.
INT_PTR DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The property-sheet frame while off-tab areas are shown: the manager is its
// window property "Off Tab". Level 1.
INT_PTR OffTabDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
