#pragma once
// Dialogs from in-memory templates (DLGTEMPLATE and DLGTEMPLATEEX), dialog
// procedures, the modal loop, dialog items and dialog units.
//
// Dialog units: every dialog uses the same base units, 8 x 16 pixels (one
// average character), so 4 horizontal dialog units are 8 pixels and 8
// vertical ones 16 pixels: one dialog unit is 2 pixels either way, whatever
// font the template names. Tests may change the base units
// (PlatformSetDialogBaseUnits, PlatformTesting.h).
//
// Controls: "Edit" is the edit control (WinEdit.h), "ListBox" and
// "ComboBox" the list controls (WinListBox.h); "Button" and "Static" are the
// full controls described below; "ScrollBar" keeps its window text only.
#include "platform/windows/WinUser.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- Templates ------------------------------------------------------------------
// Laid out as in resource files: the structures are followed by the menu,
// class and title (0x0000 none, 0xFFFF and an ordinal, or a terminated
// UTF-16 string), then with DS_SETFONT the point size (and, extended: weight,
// italic, character set) and the typeface; each item starts on a DWORD
// boundary and ends with its creation-data count. DLGTEMPLATEEX is marked by
// dlgVer 1 and signature 0xFFFF in its first two words.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef DLGTEMPLATE* LPDLGTEMPLATEW;

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// The dialog class.
#define WC_DIALOG MAKEINTATOM(0x8002)

// Window data of dialogs (64-bit layout).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DWL_MSGRESULT 0
#define DLGWINDOWEXTRA 48

#define WM_NEXTDLGCTL 0x0028
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// ---- Buttons --------------------------------------------------------------------------
// "Button" as Windows' classic control, painted in the colours its parent
// answers (WM_CTLCOLORBTN for push buttons, owner-drawn and BS_PUSHLIKE
// ones, WM_CTLCOLORSTATIC for check boxes, radio buttons and group boxes;
// the standard colours when it answers null); "&" underlines the next
// character. Push buttons have a raised frame, a heavier one for
// BS_DEFPUSHBUTTON, a sunken one while pressed, a focus rectangle while
// focused, grey text while disabled; with themes on (WinTheme.h) their face
// is the theme's PBS_* state (pressed, disabled, hot while the pointer is
// over it, defaulted for BS_DEFPUSHBUTTON, else normal). Check boxes and
// radio buttons draw their mark (a tick, a grey tick when indeterminate, a
// dot) beside the text, BS_PUSHLIKE ones a push button pressed while
// checked. Labels sit as BS_LEFT, BS_CENTER, BS_RIGHT and BS_TOP,
// BS_VCENTER, BS_BOTTOM say (push buttons centred, the others at the left,
// all centred vertically by default), on one line unless BS_MULTILINE;
// BS_LEFTTEXT puts the box after the text. BS_BITMAP draws the BM_SETIMAGE
// bitmap in place of the text;
// icons are not offered (BM_SETIMAGE IMAGE_ICON answers 0 and keeps
// nothing). BS_OWNERDRAW sends WM_DRAWITEM (ODT_BUTTON) to the parent:
// ODA_DRAWENTIRE when painted, ODA_SELECT when pressed or released,
// ODA_FOCUS when the focus comes or goes, drawn at once. A change of look
// of a WS_EX_TRANSPARENT button (not owner-drawn) repaints what is beneath
// it first, from its top-level window down, so a hollow brush from
// WM_CTLCOLORSTATIC leaves nothing of the last look behind.
// The mouse: a press focuses the button, takes the capture and presses it
// (BM_SETSTATE TRUE); while the button is down it is pressed only while the
// pointer is over it; the release over it releases it (BM_SETSTATE FALSE),
// changes an automatic button's check (BM_SETCHECK: check boxes toggle,
// three-state ones cycle unchecked, checked, indeterminate, radio buttons
// are checked and the other automatic radio buttons of their WS_GROUP
// unchecked) and sends BN_CLICKED; released elsewhere nothing is clicked.
// Space does the same from the keyboard. BM_CLICK is WM_LBUTTONDOWN and
// WM_LBUTTONUP sent to the button (nothing for a disabled one). A double
// click of BS_RADIOBUTTON, BS_USERBUTTON, BS_OWNERDRAW and BS_NOTIFY buttons
// sends BN_DBLCLK instead of pressing; BS_NOTIFY also sends BN_SETFOCUS and
// BN_KILLFOCUS. BM_SETCHECK notifies nothing.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_PUSHBOX 0x0000000AL
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_RIGHTBUTTON BS_LEFTTEXT
#define BS_TEXT 0x00000000L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BST_HOT 0x0200

// BM_GETSTATE: the check state with BST_PUSHED, BST_FOCUS and BST_HOT.
// BM_SETSTYLE: wParam the new low word of the style, lParam TRUE redraws.
// BM_SETIMAGE: wParam IMAGE_BITMAP, lParam the bitmap (the caller's; the
// button keeps the handle); answers the previous one.
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7

#define BN_CLICKED 0
#define BN_DBLCLK 5
#define BN_DOUBLECLICKED BN_DBLCLK
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// ---- Static controls ----------------------------------------------------------------
// "Static" paints its text styles (SS_LEFT, SS_CENTER, SS_RIGHT wrapped at
// words; SS_SIMPLE, SS_LEFTNOWORDWRAP on one line; SS_CENTERIMAGE centred
// vertically on one line) with DrawTextW in its WM_SETFONT font: the client
// area filled with the brush the parent answers to WM_CTLCOLORSTATIC (else
// the standard colours), "&" prefixes unless SS_NOPREFIX, COLOR_GRAYTEXT
// while disabled. WM_SETTEXT and WM_ENABLE repaint it.
// SS_BITMAP draws the STM_SETIMAGE bitmap (the caller's; the control keeps
// the handle) at its top left and takes the bitmap's size; SS_CENTERIMAGE
// keeps the control's size and centres the bitmap, SS_REALSIZECONTROL keeps
// it and stretches the bitmap over it. SS_ICON draws the STM_SETICON (or
// STM_SETIMAGE IMAGE_ICON) icon at SM_CXICON x SM_CYICON and takes that size,
// with the same two styles; the control text names no icon. SS_OWNERDRAW sends
// WM_DRAWITEM (ODT_STATIC, ODA_DRAWENTIRE) to the parent. The rectangles and
// frames: SS_BLACK*, SS_GRAY*, SS_WHITE* in COLOR_WINDOWFRAME,
// COLOR_BTNSHADOW and COLOR_WINDOW; SS_ETCHEDHORZ, SS_ETCHEDVERT and
// SS_ETCHEDFRAME an etched line along the top, the left or all round.
// Without SS_NOTIFY a static lets the mouse through (HTTRANSPARENT); with it
// a click sends STN_CLICKED, a double click STN_DBLCLK, and enabling or
// disabling it STN_ENABLE or STN_DISABLE.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
#define SS_TYPEMASK 0x0000001FL
#define SS_REALSIZECONTROL 0x00000040L
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_REALSIZEIMAGE 0x00000800L

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3

// ---- Creating and running dialogs ----------------------------------------------------
// Makes the dialog window (class WC_DIALOG unless the template names one)
// and its controls, in template order, with positions mapped from dialog
// units; a control class that cannot be found fails the dialog unless
// DS_NOFAILCREATE. Without WS_CHILD the dialog is placed relative to its
// owner's client area (DS_ABSALIGN: the screen; DS_CENTER: centred on the
// owner or the screen). The procedure does not see WM_NCCREATE / WM_CREATE;
// it gets WM_INITDIALOG with the first WS_TABSTOP control as wParam and
// parameter as lParam; TRUE puts the focus on that control. A WS_VISIBLE
// template is shown afterwards. Null when creation fails.
KQPLATFORM_API HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate,
                                               HWND parent, DLGPROC procedure, LPARAM parameter);
// Modal: creates the dialog, disables the owner (the top-level window of
// parent), shows the dialog unless it already ended, and runs the modal
// loop: GetMessageW on the thread's queue, the thread's WH_MSGFILTER hooks
// with MSGF_DIALOGBOX (non-zero swallows the message), IsDialogMessageW,
// dispatch, until EndDialog. A loop still running when the bound of a
// scripted user that has ended passes (PlatformScriptedUser) destroys the
// dialog and returns -1 with ERROR_TIMEOUT. Then re-enables the owner, destroys the dialog and
// returns EndDialog's result. -1 when the dialog cannot be created, 0 with
// ERROR_INVALID_WINDOW_HANDLE for an invalid parent. WM_QUIT ends the loop,
// is posted again for the caller's loop, and the result is 0.
KQPLATFORM_API INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate,
                                               HWND parent, DLGPROC procedure, LPARAM parameter);
// Module dialogs: templates a module registers under a name or an integer
// id (MAKEINTRESOURCEW); the template bytes are copied. Unknown names fail
// with ERROR_RESOURCE_NAME_NOT_FOUND.
KQPLATFORM_API void PlatformRegisterDialogTemplate(HINSTANCE module, LPCWSTR name, const void* dialogTemplate,
                                                   size_t size);
KQPLATFORM_API void PlatformUnregisterDialogTemplates(HINSTANCE module);
KQPLATFORM_API HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent,
                                       DLGPROC procedure, LPARAM parameter);
KQPLATFORM_API INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent,
                                       DLGPROC procedure, LPARAM parameter);
// Marks the dialog ended with result and wakes its modal loop (from any
// thread). A modeless dialog is only marked; its owner destroys it.
KQPLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);

// The window procedure of dialogs. Before each message DWLP_MSGRESULT is
// cleared and the dialog procedure called. When it answers nonzero the
// message is handled: the answer itself is the result for WM_INITDIALOG,
// WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and
// WM_QUERYDRAGICON, DWLP_MSGRESULT for every other message. When it answers
// FALSE, the default: WM_CLOSE posts WM_COMMAND IDCANCEL / BN_CLICKED
// (beeps instead when the IDCANCEL control is disabled), DM_GETDEFID /
// DM_SETDEFID (IDOK at first; DM_SETDEFID gives the new default push button
// BS_DEFPUSHBUTTON and the old one BS_PUSHBUTTON with BM_SETSTYLE),
// everything else DefWindowProcW.
KQPLATFORM_API LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// WM_GETDLGCODE answers: what a control handles itself, and what it is.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5

// Takes every message meant for the dialog or its controls. Keys are first
// offered to the control (WM_GETDLGCODE with the key and the message); what
// it does not want is the dialog's: Tab and Shift+Tab move the focus among
// the WS_TABSTOP controls (WM_NEXTDLGCTL), the arrows within the control's
// WS_GROUP (clicking an automatic radio button reached), the return key
// sends WM_COMMAND of the focused push button or of the default button
// (DM_GETDEFID), the escape key WM_COMMAND IDCANCEL, both with BN_CLICKED
// unless that control is disabled; a character (with Alt, or one the
// control does not want) that is a control's "&" mnemonic acts on that
// control: a label or group box focuses the control after it, a push
// button is clicked, a check box or radio button focused and clicked, any
// other control focused. All else is translated and dispatched. FALSE for
// other messages.
KQPLATFORM_API BOOL IsDialogMessageW(HWND dialog, LPMSG message);
// The WS_TABSTOP control after (previous: before) control in tab order, the
// visible and enabled ones only, the children of WS_EX_CONTROLPARENT
// children included, wrapping round; control itself when no other; the first
// (previous: last) for a null control. A WS_EX_CONTROLPARENT control is
// placed where its controls are: the one after its last (previous: before
// its first); a control's own child (a combo box's edit field) where the
// control is.
KQPLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) visible, enabled control of control's group: the run
// of siblings from a WS_GROUP control to the next one, wrapping round.
KQPLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---- Dialog items -----------------------------------------------------------------------
// The direct child with that id; null with ERROR_CONTROL_ID_NOT_FOUND.
KQPLATFORM_API HWND GetDlgItem(HWND dialog, int id);
KQPLATFORM_API int GetDlgCtrlID(HWND window);
KQPLATFORM_API BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
KQPLATFORM_API UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);
KQPLATFORM_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Leading and trailing blanks are skipped; a minus sign is accepted when
// isSigned; any other character, no digits or a value out of range give 0
// and *translated FALSE.
KQPLATFORM_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
KQPLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
KQPLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks check and unchecks the other ids in first..last.
KQPLATFORM_API BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
KQPLATFORM_API LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Dialog units --------------------------------------------------------------------------
// Horizontal: value * baseX / 4, vertical: value * baseY / 8, rounded.
// FALSE with ERROR_WINDOW_NOT_DIALOG for a window that is not a dialog.
KQPLATFORM_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
// MAKELONG(baseX, baseY).
KQPLATFORM_API LONG GetDialogBaseUnits();
