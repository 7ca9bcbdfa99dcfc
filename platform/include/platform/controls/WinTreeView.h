#pragma once
// The tree view control ("SysTreeView32"), available to dialogs and
// CreateWindowExW from the start, as after InitCommonControlsEx. Items with
// a parent, text, item value, state and children flag, shown one a row
// with their children below them while expanded.
//
// Layout in client pixels: rows are TVM_GETITEMHEIGHT high (the font's
// height + kTreeRowPadding, at least kTreeMinItemHeight), the first row at
// the scroll position at y = 0. An item at depth d (roots 0) has
// d + (TVS_LINESATROOT ? 1 : 0) indent columns (TVM_GETINDENT wide, default
// kTreeDefaultIndent) before it; its expand box (kTreeButtonSize square,
// TVS_HASBUTTONS, for an item with children or the children flag) and the
// joints of its dotted lines (TVS_HASLINES) are centred in the last of
// them; its text rectangle starts kTreeTextGap further right and is the
// text's width + 2 * kTreeTextPadding wide. When the rows do not fit, a
// vertical scroll bar SM_CXVSCROLL wide takes the right of the client area
// (arrow boxes SM_CXVSCROLL high at its ends); the rows are cut at it.
//
// Painting: the background brush and text colour are asked of the parent
// with WM_CTLCOLORLISTBOX (DC, control). The selected item's text is
// COLOR_HIGHLIGHTTEXT on COLOR_HIGHLIGHT while the tree has the focus, and
// on COLOR_BTNFACE without it under TVS_SHOWSELALWAYS (else unmarked), with
// the focus frame around it while focused; TVIS_CUT items and every item of
// a disabled tree are written in COLOR_GRAYTEXT. Images are not drawn. Child
// windows of the tree are painted again after it whenever it paints, so
// editors placed over its rows stay in sight.
#include "platform/controls/WinListView.h"
#include "platform/windows/WinUser.h"

#define WC_TREEVIEWW u"SysTreeView32"

inline constexpr int kTreeDefaultIndent = 19;
inline constexpr int kTreeMinIndent = 12;  // TVM_SETINDENT keeps at least this
inline constexpr int kTreeRowPadding = 3;
inline constexpr int kTreeMinItemHeight = 16;
inline constexpr int kTreeButtonSize = 9;
inline constexpr int kTreeTextGap = 3;
inline constexpr int kTreeTextPadding = 2;
inline constexpr int kTreeWheelRows = 3;  // rows a wheel notch scrolls

#ifndef VK_ADD
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#endif

// Styles. TVS_DISABLEDRAGDROP and the others not named are accepted and
// change nothing.
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_NOTOOLTIPS 0x0080

struct _TREEITEM;
typedef _TREEITEM* HTREEITEM;

#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002  // kept and read back; no image is drawn
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

// State bits. TVIS_SELECTED follows the selection (TVM_SELECTITEM; written
// with TVM_INSERTITEMW or TVM_SETITEMW it is ignored); TVIS_EXPANDED written
// shows or hides the children without notifications; TVIS_CUT greys the
// item; the others are kept as given.
#define TVIS_FOCUSED 0x0001
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_STATEIMAGEMASK 0xF000

#define I_CHILDRENCALLBACK (-1)

struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;  // 0 or 1: whether an expand box is shown before the item has children
    LPARAM lParam;
};
typedef TVITEMW* LPTVITEMW;

struct TVITEMEXW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
    int iIntegral;
    UINT uStateEx;
    HWND hwnd;
    int iExpandedImage;
    int iReserved;
};

struct TVINSERTSTRUCTW {
    HTREEITEM hParent;       // TVI_ROOT or null: a root item
    HTREEITEM hInsertAfter;  // TVI_FIRST, TVI_LAST, TVI_SORT (by text, ignoring case) or a sibling
    union {
        TVITEMEXW itemex;
        TVITEMW item;
    };
};
typedef TVINSERTSTRUCTW* LPTVINSERTSTRUCTW;

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005     // the item in the top row
#define TVGN_NEXTVISIBLE 0x0006      // the next row's item, not hidden in a collapsed parent
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
typedef TVHITTESTINFO* LPTVHITTESTINFO;

#define TV_FIRST 0x1100
// lParam TVINSERTSTRUCTW*; answers the new item, null for an unknown parent
// or sibling. Handles are never reused.
#define TVM_INSERTITEMW (TV_FIRST + 50)
// lParam the item (TVI_ROOT or null: all), deleted with its children, each
// told to the parent with TVN_DELETEITEMW (children first). A deleted
// selection leaves none. FALSE for an unknown item.
#define TVM_DELETEITEM (TV_FIRST + 1)
// wParam TVE_*; lParam the item. Notifies nothing. Collapsing an item
// that holds the selection selects the item (TVN_SELCHANGING/ED,
// TVC_UNKNOWN). FALSE for an unknown item, or expanding one without children.
#define TVM_EXPAND (TV_FIRST + 2)
// wParam TRUE: the text rectangle only, FALSE: the whole row; lParam a RECT
// whose first bytes hold the item on the way in. FALSE for an item hidden
// in a collapsed parent; an item scrolled out of sight answers its
// rectangle outside the client area.
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)   // wParam pixels
// wParam TVGN_*; lParam the item it starts from. Null when there is none.
#define TVM_GETNEXTITEM (TV_FIRST + 10)
// wParam TVGN_CARET: selects lParam (null: none), expanding its parents and
// scrolling it into view, with TVN_SELCHANGINGW (TRUE refuses: FALSE is
// answered) and TVN_SELCHANGEDW, action TVC_UNKNOWN; selecting the selected
// item again notifies nothing. TVGN_FIRSTVISIBLE scrolls lParam to the top.
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)  // whole rows that fit
// lParam TVHITTESTINFO* (pt in); answers the item under pt, null for none.
#define TVM_HITTEST (TV_FIRST + 17)
// lParam the item: its parents are expanded and it is scrolled into view.
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_GETITEMSTATE (TV_FIRST + 39)  // wParam item, lParam mask
// lParam TVITEMW* with hItem; TVIF_TEXT copies up to cchTextMax - 1
// characters and a terminator; TVIF_STATE answers state & stateMask.
// FALSE for an unknown item.
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)

// ---- Notifications (WM_NOTIFY) -----------------------------------------------------------
// NMTREEVIEWW: itemOld and itemNew carry mask TVIF_HANDLE | TVIF_STATE |
// TVIF_PARAM, the item, its state and its value.
// - TVN_SELCHANGINGW (TRUE refuses), TVN_SELCHANGEDW: a click on an item's
//   text (TVC_BYMOUSE); Up / Down / Home / End / Left (to the parent) /
//   Right (to the first child of an expanded item) (TVC_BYKEYBOARD);
//   TVM_SELECTITEM (TVC_UNKNOWN).
// - TVN_ITEMEXPANDINGW (TRUE refuses), TVN_ITEMEXPANDEDW: a click on an
//   expand box, a double click on an item, Left / Right / the numeric pad's
//   + and - (and the characters + and -); action TVE_EXPAND or
//   TVE_COLLAPSE, itemNew the item.
// - TVN_DELETEITEMW: itemOld the deleted item; also for every item when
//   the tree is destroyed.
// A right click gives the parent WM_CONTEXTMENU (DefWindowProcW).
#define TVN_FIRST (0u - 400u)
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_DELETEITEMW (TVN_FIRST - 58)

struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
typedef NMTREEVIEWW* LPNMTREEVIEWW;
