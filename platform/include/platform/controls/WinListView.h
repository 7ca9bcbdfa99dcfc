#pragma once
// The list view control ("SysListView32") in report view, available to
// dialogs and CreateWindowExW from the start, as after InitCommonControlsEx;
// the notification header and custom-draw records of the common controls;
// image lists as the list needs them. The control keeps its columns, items
// and state, measures text in its font, lays rows out from it and paints
// them; every view is laid out and painted as the report view.
//
// Layout in client coordinates (there is no non-client area): WS_BORDER
// takes a 1-pixel frame (COLOR_WINDOWFRAME) inside the client area; inside
// it the header (unless LVS_NOCOLUMNHEADER) is the font's height + 8 pixels
// high; rows follow, each max(font height, the small image list's icon
// height) + 4 pixels high; columns run from the frame's left in column
// order, shifted left by the horizontal scroll. When the rows do not all
// fit, a vertical scroll bar SM_CXVSCROLL wide stands at the frame's right
// from top to bottom (arrows square at its ends, the thumb showing the top
// index); the header and rows end at its left. In a row's first column
// come, from its left edge, the check box (16 pixels, with
// LVS_EX_CHECKBOXES), the icon (the small image list's icon width, when one
// is set) and the label. LVM_GETITEMRECT, LVM_GETSUBITEMRECT, LVM_HITTEST and
// clicks answer this layout. LVM_GETHEADER gives the header as a child
// window ("SysHeader32") over the header's area (0 pixels high with
// LVS_NOCOLUMNHEADER), kept there as the list changes: its client height is
// the header's; it paints nothing (the list paints its header) and lets the
// mouse through to the list.
//
// Painting: the header's column texts on COLOR_BTNFACE with raised edges;
// the rows' area in COLOR_WINDOW (disabled: COLOR_BTNFACE, texts
// COLOR_GRAYTEXT); a row's image (its iImage) from the small image list in
// its icon slot, vertically centred and clipped to the first column, when
// the list holds that image; cell texts in the control's font, 6 pixels inside their
// cell (the first column's after its check box and icon), one line,
// vertically centred, aligned as their column's LVCFMT_* says (the first
// column always left) and ended with "..." when cut off. The selection is
// shown in COLOR_HIGHLIGHT / COLOR_HIGHLIGHTTEXT while the list has the
// focus, in COLOR_BTNFACE / COLOR_WINDOWTEXT without it when LVS_SHOWSELALWAYS
// is set, else not at all; it covers the first column's label, or the whole
// row with LVS_EX_FULLROWSELECT. The focused item gets a focus rectangle
// round the same area while the list has the focus. A check box is a 13 x 13
// box with a tick for state image 2. LVS_EX_GRIDLINES draws COLOR_BTNFACE
// lines at every column's right and every row's bottom edge, down the whole
// rows' area.
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

#define WC_LISTVIEWW u"SysListView32"
#define WC_HEADERW u"SysHeader32"

// ---- Common-control notifications (WM_NOTIFY) --------------------------------------
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

#define NM_FIRST 0u
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)  // NMLISTVIEW: iItem -1, iSubItem the column

// ---- Custom draw (NM_CUSTOMDRAW) ---------------------------------------------------
#define CDDS_PREPAINT 0x00000001u
#define CDDS_POSTPAINT 0x00000002u
#define CDDS_ITEM 0x00010000u
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000u

#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020  // the same bit, answered to an item stage

#define CDIS_SELECTED 0x0001u
#define CDIS_DISABLED 0x0004u
#define CDIS_FOCUS 0x0010u

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

// ---- Image lists ---------------------------------------------------------------------
// Pictures of one size (cx x cy), each a copy of its bitmap's cell and, with
// ILC_MASK, of its monochrome mask (white transparent, black opaque). The
// list grows as pictures are added, whatever initial and grow say; it owns
// its copies, the caller keeps the bitmaps it adds. Calls come from one
// thread at a time.
struct _IMAGELIST;
typedef _IMAGELIST* HIMAGELIST;
#define ILC_COLOR32 0x0020
#define ILC_MASK 0x0001
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
KQPLATFORM_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// Frees the list and its copies.
KQPLATFORM_API BOOL ImageList_Destroy(HIMAGELIST list);
KQPLATFORM_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
KQPLATFORM_API int ImageList_GetImageCount(HIMAGELIST list);
// Adds one picture per whole cx of the bitmap's width, from its left, each
// its top cy rows (pixels outside the bitmap black); with ILC_MASK the mask's
// cells go with them (no mask: every pixel opaque), without it the mask is
// ignored. Answers the index of the first picture added; -1 (and nothing
// added) for no list or bitmap, a bitmap narrower than cx, or a bitmap that
// is selected into a context.
KQPLATFORM_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Draws picture index with its top-left corner at (x, y): with a mask only
// its opaque pixels (ILD_NORMAL and ILD_TRANSPARENT alike), else all of it.
// The context's colours are as they were afterwards. FALSE for an index the
// list does not hold.
KQPLATFORM_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

// ---- Styles ----------------------------------------------------------------------------
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_FULLROWSELECT 0x00000020

// ---- Items and columns -------------------------------------------------------------------
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_STATEIMAGEMASK 0xF000
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)

struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
typedef LVITEMW* LPLVITEMW;

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
typedef LVCOLUMNW* LPLVCOLUMNW;

#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};

// LVN_ITEMCHANGING / LVN_ITEMCHANGED come for state changes only: uChanged
// LVIF_STATE, one pair per item whose state changes (a TRUE answer to
// LVN_ITEMCHANGING keeps the old state). Changing the focus or, with
// LVS_SINGLESEL, the selection first takes it from the item that had it.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
typedef NMLISTVIEW* LPNMLISTVIEW;

// NM_CLICK / NM_DBLCLK: iItem -1 when the click was on no item.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

#define LVCDI_ITEM 0x00000000u
#define LVCDI_ITEMSLIST 0x00000002u

// The list view's custom draw, sent to the parent in each paint as Windows
// does and answered by its WM_NOTIFY result (a dialog's DWLP_MSGRESULT):
// CDDS_PREPAINT (rc the client area, dwItemType LVCDI_ITEMSLIST) after the
// header and the empty rows' area are drawn; with CDRF_NOTIFYITEMDRAW, for
// each row shown in order, CDDS_ITEMPREPAINT (rc the row's LVIR_BOUNDS,
// dwItemSpec the item, lItemlParam its value, uItemState CDIS_SELECTED,
// CDIS_FOCUS while the list has the focus, CDIS_DISABLED); with
// CDRF_NOTIFYSUBITEMDRAW to that, for each column in order
// CDDS_ITEMPREPAINT | CDDS_SUBITEM (rc the cell, iSubItem the column's
// sub-item); CDDS_ITEMPOSTPAINT (| CDDS_SUBITEM) after a row or cell whose
// answer held CDRF_NOTIFYPOSTPAINT, CDDS_POSTPAINT at the end when the
// first answer did. Before each item stage the DC holds the list's font,
// clrText as text and clrTextBk as background colour. Answers:
// CDRF_SKIPDEFAULT leaves the row (with its cells and focus rectangle) or
// the cell to the parent, and at CDDS_PREPAINT the whole paint;
// CDRF_NEWFONT draws the row or cell in the font then selected in the DC;
// clrText and clrTextBk as the parent leaves them colour the row or cell,
// except where the selection is shown (clearing CDIS_SELECTED or CDIS_FOCUS
// in uItemState draws the row as not selected or not focused). A cell
// starts from its row's answer.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
    DWORD dwItemType;
};
typedef NMLVCUSTOMDRAW* LPNMLVCUSTOMDRAW;

// Answers a negative number when the first item goes first.
typedef int (*PFNLVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortParameter);

// ---- Messages (wParam, lParam: answer) -----------------------------------------------------
#define LVM_FIRST 0x1000
#define LVM_GETIMAGELIST (LVM_FIRST + 2)          // kind: the list
#define LVM_SETIMAGELIST (LVM_FIRST + 3)          // kind, list: the previous list
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)            // item: TRUE
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)          // start (-1: from the first), LVNI_*: item or -1
#define LVM_GETITEMRECT (LVM_FIRST + 14)          // item, RECT* with left = LVIR_*
#define LVM_HITTEST (LVM_FIRST + 18)              // 0, LVHITTESTINFO*: item or -1
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)        // item, partial ok
#define LVM_SCROLL (LVM_FIRST + 20)               // dx, dy pixels
#define LVM_DELETECOLUMN (LVM_FIRST + 28)         // column
#define LVM_GETHEADER (LVM_FIRST + 31)            // 0, 0: the header window (made on the first ask)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)       // column, MAKELPARAM(width or LVSCW_*, 0)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)               // item
#define LVM_SETITEMSTATE (LVM_FIRST + 43)         // item (-1: all), LVITEMW* state and stateMask
#define LVM_GETITEMSTATE (LVM_FIRST + 44)         // item, mask
#define LVM_SORTITEMS (LVM_FIRST + 48)            // parameter, PFNLVCOMPARE on item values
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)  // mask (0: all), styles: the previous
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)       // item, RECT* with top = sub-item, left = LVIR_*
#define LVM_APPROXIMATEVIEWRECT (LVM_FIRST + 64)  // count (-1: all), MAKELPARAM(cx, cy): MAKELONG(cx, cy)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)     // 0, item: the previous mark
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)          // 0, LVITEMW*: index or -1
#define LVM_FINDITEMW (LVM_FIRST + 83)            // start (-1: from the first), LVFINDINFOW*
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)      // 0, text: pixels in the control's font
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)        // index, LVCOLUMNW*: index or -1
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)        // item, LVITEMW* (iSubItem, pszText, cchTextMax): length
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)        // item, LVITEMW* (iSubItem, pszText)

// ---- Tests ------------------------------------------------------------------------------
// A user's left click at a client point (what the list does with
// WM_LBUTTONDOWN): the list takes the focus; on the scroll bar's arrows it
// scrolls a row, beside its thumb a page, and nothing else happens; on an
// item's check box it toggles the check; elsewhere on an item that item
// alone becomes selected and focused. The parent gets LVN_ITEMCHANGED for
// every change, then NM_CLICK (not for the scroll bar).
// FALSE, and nothing happens, when the list is not a window, disabled or
// hidden.
KQPLATFORM_API BOOL PlatformClickListView(HWND list, POINT point);
// A click on the middle of a column's header: LVN_COLUMNCLICK to the parent
// (no NM_CLICK). FALSE when the list is not clickable, has no header or no
// such column, or the column's middle is scrolled out of sight.
KQPLATFORM_API BOOL PlatformClickListViewHeader(HWND list, int column);
// A click, then NM_DBLCLK with the item under the point (-1: none).
KQPLATFORM_API BOOL PlatformDoubleClickListView(HWND list, POINT point);
// A click on the item's check box when its check state differs from check.
KQPLATFORM_API BOOL PlatformCheckListViewItem(HWND list, int item, BOOL check);
