#pragma once
// The print system's common property sheet: a host that asks a plug-in
// (PFNPROPSHEETUI) for its pages through the sheet function
// (PFNCOMPROPSHEET), shows them as one modal property sheet
// (WinPropSheet.h) and tells the plug-in when it ends.
//
// Handles: the sheet handle the plug-in is given (the root), a group for
// each COMPROPSHEETUI added, and a page handle for each page; pages are
// shown in the order they were added.
//
// A COMPROPSHEETUI with pDlgPage CPSUI_PDLGPAGE_TREEVIEWONLY becomes one
// page of kTreeViewPageWidth by kTreeViewPageHeight dialog units, its tab
// reading kTreeViewPageTitle: the tree view kTreeViewId filling it, headed
// by pOptItemName (pCallerName when that is null or empty), lists the caller's OPTITEMs (which must outlive the
// sheet) by Level, each "pName: value" (the OPTPARAM's pData at Sel for
// TVOT_COMBOBOX, Sel and the OPTPARAM[0] postfix for TVOT_UDARROW, pSel for
// TVOT_EDITBOX; pName alone for headings, push buttons and other types);
// OPTIF_HIDE leaves an item and the items below it out, OPTIF_COLLAPSE
// keeps an item's children folded, OPTIF_DISABLED greys it (and disables
// its editor).
//
// Choosing an item's row opens its editor, a child of the tree right of the
// row's text that follows the row as the tree scrolls: a drop-down list of
// the OPTPARAMs not OPTPF_HIDE (TVOT_COMBOBOX; an OPTPF_DISABLED one cannot
// be chosen), an edit with an up-down over OPTPARAM[1]'s IconID to lParam
// (TVOT_UDARROW), an edit of at most OPTPARAM[1].IconID - 1 characters
// writing into pSel (TVOT_EDITBOX), or the push-button area
// kTreeViewPushButtonId (a child of the tree, hidden until then), labelled
// pName with WM_SETTEXT (wParam 0) and placed with SetWindowPos each time
// (TVOT_PUSHBUTTON); with OPTIF_EXT_IS_EXTPUSH and pExtPush also a button
// reading pTitle ("..." added unless EPF_NO_DOT_DOT_DOT), disabled with
// OPTIF_EXT_DISABLED, hidden with OPTIF_EXT_HIDE.
//
// Callbacks (CPSUICBPARAM: hDlg the page, the caller's items, pCurItem the
// chosen item or the first, UserData the COMPROPSHEETUI's): pfnCallBack
// with CPSUICB_REASON_SETACTIVE and _KILLACTIVE as the page is shown and
// left; for items with OPTIF_CALLBACK, _OPTITEM_SETFOCUS when chosen (before
// the editor opens) and _SEL_CHANGED once the user's change is written to
// Sel or pSel (OldSel or pOldSel the value before); _PUSHBUTTON to
// OPTPARAM[0].pData of a PUSHBUTTON_TYPE_CALLBACK button (else pfnCallBack);
// _EXTPUSH to the EXTPUSH's pfnCallBack (else pfnCallBack). An answer of
// CPSUICB_ACTION_OPTIF_CHANGED re-reads the items marked OPTIF_CHANGED,
// CPSUICB_ACTION_REINIT_ITEMS every item; the marks are cleared as read.
#include "platform/controls/WinPropSheet.h"

inline constexpr WORD kTreeViewId = 9110;
inline constexpr WORD kTreeViewPushButtonId = 9020;
inline constexpr short kTreeViewPageWidth = 227;
inline constexpr short kTreeViewPageHeight = 215;
inline constexpr const char16_t* kTreeViewPageTitle = u"Advanced";

// ---- Items --------------------------------------------------------------------------
#define TVOT_2STATES 0
#define TVOT_3STATES 1
#define TVOT_UDARROW 2
#define TVOT_TRACKBAR 3
#define TVOT_SCROLLBAR 4
#define TVOT_LISTBOX 5
#define TVOT_COMBOBOX 6
#define TVOT_EDITBOX 7
#define TVOT_PUSHBUTTON 8
#define TVOT_CHKBOX 9

#define OPTPF_HIDE 0x01
#define OPTPF_DISABLED 0x02

#define PUSHBUTTON_TYPE_DLGPROC 0
#define PUSHBUTTON_TYPE_CALLBACK 1

#define OPTIF_COLLAPSE 0x00000001u
#define OPTIF_HIDE 0x00000002u
#define OPTIF_CALLBACK 0x00000004u
#define OPTIF_CHANGED 0x00000008u
#define OPTIF_CHANGEONCE 0x00000010u
#define OPTIF_DISABLED 0x00000020u
#define OPTIF_ECB_CHECKED 0x00000040u
#define OPTIF_EXT_HIDE 0x00000080u
#define OPTIF_EXT_DISABLED 0x00000100u
#define OPTIF_SEL_AS_HICON 0x00000200u
#define OPTIF_EXT_IS_EXTPUSH 0x00000400u

#define EPF_PUSH_TYPE_DLGPROC 0x0001
#define EPF_INCL_SETUPTITLE 0x0002
#define EPF_NO_DOT_DOT_DOT 0x0004

struct _CPSUICBPARAM;
typedef LONG (*_CPSUICALLBACK)(_CPSUICBPARAM* param);

typedef struct _OPTPARAM {
    WORD cbSize;
    BYTE Flags;
    BYTE Style;
    LPWSTR pData;
    ULONG_PTR IconID;
    LPARAM lParam;
    ULONG_PTR dwReserved[2];
} OPTPARAM, *POPTPARAM;

typedef struct _OPTTYPE {
    WORD cbSize;
    BYTE Type;
    BYTE Flags;
    WORD Count;
    WORD BegCtrlID;
    POPTPARAM pOptParam;
    WORD Style;
    WORD wReserved[3];
    ULONG_PTR dwReserved[3];
} OPTTYPE, *POPTTYPE;

typedef struct _EXTPUSH {
    WORD cbSize;
    WORD Flags;
    LPWSTR pTitle;
    union {
        DLGPROC DlgProc;
        _CPSUICALLBACK pfnCallBack;
    };
    ULONG_PTR IconID;
    union {
        WORD DlgTemplateID;
        HANDLE hDlgTemplate;
    };
    ULONG_PTR dwReserved[3];
} EXTPUSH, *PEXTPUSH;

typedef struct _OPTITEM {
    WORD cbSize;
    BYTE Level;
    BYTE DlgPageIdx;
    DWORD Flags;
    ULONG_PTR UserData;
    LPWSTR pName;
    union {
        LONG Sel;
        LPWSTR pSel;
    };
    union {
        void* pExtChkBox;
        PEXTPUSH pExtPush;
    };
    POPTTYPE pOptType;
    DWORD HelpIndex;
    BYTE DMPubID;
    BYTE UserItemID;
    WORD wReserved;
    void* pOIExt;
    ULONG_PTR dwReserved[3];
} OPTITEM, *POPTITEM;

// ---- Callbacks of the items --------------------------------------------------------
#define CPSUICB_REASON_SEL_CHANGED 0
#define CPSUICB_REASON_PUSHBUTTON 1
#define CPSUICB_REASON_EXTPUSH 5
#define CPSUICB_REASON_OPTITEM_SETFOCUS 7
#define CPSUICB_REASON_SETACTIVE 10
#define CPSUICB_REASON_KILLACTIVE 11

#define CPSUICB_ACTION_NONE 0
#define CPSUICB_ACTION_OPTIF_CHANGED 1
#define CPSUICB_ACTION_REINIT_ITEMS 2

typedef struct _CPSUICBPARAM {
    WORD cbSize;
    WORD Reason;
    HWND hDlg;
    POPTITEM pOptItem;
    WORD cOptItem;
    WORD Flags;
    POPTITEM pCurItem;
    union {
        LONG OldSel;
        LPWSTR pOldSel;
    };
    ULONG_PTR UserData;
    ULONG_PTR Result;
} CPSUICBPARAM, *PCPSUICBPARAM;

// ---- A caller's items as a page -----------------------------------------------------
#define CPSUIF_UPDATE_PERMISSION 0x0001
#define CPSUI_PDLGPAGE_TREEVIEWONLY (reinterpret_cast<void*>(static_cast<ULONG_PTR>(4)))

typedef struct _COMPROPSHEETUI {
    WORD cbSize;
    WORD Flags;
    HINSTANCE hInstCaller;
    LPWSTR pCallerName;
    ULONG_PTR UserData;
    LPWSTR pHelpFile;
    _CPSUICALLBACK pfnCallBack;
    POPTITEM pOptItem;
    void* pDlgPage;
    WORD cOptItem;
    WORD cDlgPage;
    ULONG_PTR IconID;
    LPWSTR pOptItemName;
    WORD CallerVersion;
    WORD OptItemVersion;
    ULONG_PTR dwReserved[4];
} COMPROPSHEETUI, *PCOMPROPSHEETUI;

// ---- The sheet function -------------------------------------------------------------
// lParam1 the PROPSHEETPAGEW (CreatePropertySheetPageW's rules), lParam2 0:
// a page of the group or root handle; answers its handle, 0 when it cannot be made.
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
// lParam1 the COMPROPSHEETUI (cbSize its size, pDlgPage
// CPSUI_PDLGPAGE_TREEVIEWONLY, cOptItem items at pOptItem, pOptItemName),
// lParam2 a LONG* (may be null) told the pages added (1), or -1 with the
// last error set when refused: answers the new group's handle, or 0.
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
// The number of pages under the handle (a page: 1).
#define CPSFUNC_GET_PAGECOUNT 8
// lParam1 a HANDLE array, lParam2 its length: filled with the handles of
// the pages under the handle in sheet order; answers how many were written.
#define CPSFUNC_GET_HPSUIPAGES 10
// The handle is the page's parent (or an ancestor); lParam1 the page
// handle, lParam2 the new tab text: answers 1, or 0 for a handle that is
// not such a page or no text. An open sheet shows it at once.
#define CPSFUNC_SET_PSUIPAGE_TITLEW 19
// Functions other than these answer 0 with ERROR_NOT_SUPPORTED.
typedef LONG_PTR (*PFNCOMPROPSHEET)(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2);

// ---- The plug-in ---------------------------------------------------------------------
#define PROPSHEETUI_INFO_VERSION 0x0100
#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2

typedef struct _PROPSHEETUI_INFO {
    WORD cbSize;
    WORD Version;
    WORD Flags;
    WORD Reason;
    HANDLE hComPropSheet;
    PFNCOMPROPSHEET pfnComPropSheet;
    LPARAM lParamInit;
    ULONG_PTR UserData;
    ULONG_PTR Result;
} PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;

#define PSUIHDRF_NOAPPLYNOW 0x0002

typedef struct _PROPSHEETUI_INFO_HEADER {
    WORD cbSize;
    WORD Flags;
    LPWSTR pTitle;
    HWND hWndParent;
    HINSTANCE hInst;
    union {
        HICON hIcon;
        ULONG_PTR IconID;
    };
} PROPSHEETUI_INFO_HEADER, *PPROPSHEETUI_INFO_HEADER;

typedef LONG (*PFNPROPSHEETUI)(PPROPSHEETUI_INFO info, LPARAM lParam);

#define CPSUI_CANCEL 0
#define CPSUI_OK 1
#define ERR_CPSUI_GETLASTERROR (-1)

// Calls the plug-in with PROPSHEETUI_REASON_INIT (lParam and lParamInit
// the caller's lParam; above 0 is success), during which it adds its pages;
// then with PROPSHEETUI_REASON_GET_INFO_HEADER (lParam the
// PROPSHEETUI_INFO_HEADER: pTitle the caption, hWndParent the owner, in
// place of owner, PSUIHDRF_NOAPPLYNOW; other flags and the icon change
// nothing); runs the sheet; last with PROPSHEETUI_REASON_DESTROY (lParam 1
// when an OK or Apply was accepted, else 0). *result (may be null) gets the
// plug-in's Result. Answers CPSUI_OK or CPSUI_CANCEL as the sheet ended,
// ERR_CPSUI_GETLASTERROR with the cause as the last error when the plug-in
// failed INIT, added no page or the sheet could not be made (the plug-in
// still hears DESTROY).
KQPLATFORM_API LONG CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI plugIn, LPARAM lParam, LPDWORD result);
