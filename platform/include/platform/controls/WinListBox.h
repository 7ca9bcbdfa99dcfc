#pragma once
// The list box ("ListBox") and the drop-down list combo box ("ComboBox"),
// with Windows numbers and semantics.
//
// List box: strings with pointer-sized item data; single (default),
// multiple (LBS_MULTIPLESEL) or extended (LBS_EXTENDEDSEL) selection; a
// fixed item height (the font's, or what WM_MEASUREITEM answers at creation
// for LBS_OWNERDRAWFIXED) or one per item (LBS_OWNERDRAWVARIABLE, measured
// as each item is added). A fixed-height list taller than one item is cut
// down to whole items unless it has LBS_NOINTEGRALHEIGHT. Owner-drawn items go to the parent as WM_DRAWITEM
// (ODT_LISTBOX; ODA_DRAWENTIRE when painted, ODA_SELECT and ODA_FOCUS as
// the selection or focus changes; item -1 with ODA_FOCUS for an empty list
// with the focus). Colours come from the parent: WM_CTLCOLORLISTBOX, while
// disabled WM_CTLCOLORSTATIC. WS_BORDER draws a one-pixel frame and
// WS_EX_CLIENTEDGE a two-pixel one inside the window (there is no
// non-client area); with WS_VSCROLL a scroll bar SM_CXVSCROLL wide is drawn
// inside at the right while the items overflow: its arrows scroll a line,
// the track a page. The mouse wheel scrolls three lines a notch. Clicks and
// the keys (arrows, PageUp, PageDown, Home, End; Space toggles in multiple
// selection) move the selection and keep it in view. With LBS_NOTIFY user
// changes send LBN_SELCHANGE and double clicks LBN_DBLCLK; LBN_SETFOCUS and
// LBN_KILLFOCUS are always sent. Programmatic changes notify nothing.
// LBS_SORT keeps string items in case-insensitive order.
//
// Combo box (CBS_DROPDOWNLIST): a selection field with its drop arrow, as
// high as the field's item height + 6 whatever size it is given, and a
// dropped list that is a top-level WS_POPUP window of its own (class
// "ComboLBox", topmost, owned by the combo box's top-level window). The
// list shows as many items as there are, at most the minimum visible count
// (CB_SETMINVISIBLE, 30 at first), with a scroll bar when there are more;
// it is as wide as the combo box or the dropped width, whichever is larger.
// CBS_OWNERDRAWFIXED: the parent gets WM_MEASUREITEM for item -1 (the
// field) and 0 (the list items) at creation and WM_DRAWITEM (ODT_COMBOBOX,
// hwndItem the combo box) for the field (ODS_COMBOBOXEDIT; item -1 while
// nothing is selected) and for each item of the dropped list.
// The user: a click drops the list (CBN_DROPDOWN first) or closes a dropped
// one; F4 and Alt+Down or Alt+Up drop and close it; the arrows, PageUp,
// PageDown, Home and End change the selection with CBN_SELCHANGE, closed or
// dropped. Over the dropped list the pointer only highlights; a click on an
// item chooses it: CBN_SELENDOK, the list closes, CBN_CLOSEUP, then
// CBN_SELCHANGE when the selection changed. Return chooses the highlighted
// item the same way. A click elsewhere, Escape or the loss of the focus
// cancels: CBN_SELENDCANCEL, CBN_CLOSEUP, the selection as it was.
// CB_SHOWDROPDOWN sends CBN_DROPDOWN and CBN_CLOSEUP only. While the list is
// dropped WM_GETDLGCODE asks for Return and Escape (DLGC_WANTMESSAGE), so
// a dialog leaves them to the combo box.
// WM_GETTEXT answers the chosen item's text.
//
// CBS_DROPDOWN puts an edit field (an "Edit" child, id 1001, ES_AUTOHSCROLL
// with CBS_AUTOHSCROLL) where the selection field is; it takes the focus
// the combo box is given (CBN_SETFOCUS and CBN_KILLFOCUS follow it) and its
// colours from the combo box's parent (WM_CTLCOLOREDIT). A chosen item's
// text is put into it, all selected; WM_GETTEXT and WM_SETTEXT are its
// text. The user's changes to it send CBN_EDITUPDATE, then CBN_EDITCHANGE,
// and the selection becomes the item that the text names exactly (any
// case), or none (-1); WM_SETTEXT does the same without telling. In the
// field, Up, Down, F4, Alt+Down and Alt+Up are the combo box's keys, and
// Return and Escape too while the list is dropped; it drops at the item
// the text names, else at the selection.
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinUser.h"

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NOSEL 0x4000L

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9

#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L

#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
#define CBM_FIRST 0x1700
#define CB_SETMINVISIBLE (CBM_FIRST + 1)
#define CB_GETMINVISIBLE (CBM_FIRST + 2)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// DRAWITEMSTRUCT itemState of a combo box's selection field.
#define ODS_COMBOBOXEDIT 0x1000

// WM_VSCROLL requests (low word of wParam; the high word is the position
// for SB_THUMBPOSITION and SB_THUMBTRACK).
#ifndef SB_LINEUP
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#endif
#ifndef WHEEL_DELTA
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wParam) (static_cast<short>(HIWORD(wParam)))
#endif
