#pragma once
// What the combo box needs of the list box: its dropped list is a list box
// of class "ComboLBox" made with the combo box as creation parameter. Such a
// list draws and asks colours as the combo box's (ODT_COMBOBOX, the combo
// box's id and handle, its parent), never takes the focus or activation,
// and tells the combo box what the pointer did with the messages below.
#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinListBox.h"

namespace kqplatform::wm {

#define KQ_COMBOLBOX_CLASS u"ComboLBox"

// To the combo box: the user clicked item wParam of its dropped list.
constexpr UINT kComboListChose = WM_USER + 0x7A0;
// To the combo box: a click outside the list, or the list lost the capture.
constexpr UINT kComboListCancel = WM_USER + 0x7A1;

// Drawing and keys shared by the list box and the combo box.
// The height of the font's characters (null: the system font).
int ControlFontHeight(HFONT font);
// Asks owner for the colours of control: WM_CTLCOLORLISTBOX, or while
// disabled WM_CTLCOLORSTATIC; the standard colours when it answers none.
HBRUSH AskListColours(HWND owner, HWND control, HDC dc, bool enabled);
// The item the arrows, Page Up and Down, Home and End move to from item
// from (-1: none) among count (> 0) items, page items to a page; -1 for
// other keys.
int ListKeyTarget(WPARAM key, int from, int page, int count);
// A raised button face with a triangle pointing up or down.
void DrawArrowButton(HDC dc, const RECT& rect, bool up, bool enabled);

}  // namespace kqplatform::wm
