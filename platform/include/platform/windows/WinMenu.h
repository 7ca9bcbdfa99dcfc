#pragma once
// Popup menus: made, filled and tracked with Windows numbers and semantics.
// Nobody is there to pick an item: TrackPopupMenu answers from a recorded
// script (PlatformQueueMenuPick), by default the dismissal (Escape). While
// it tracks, the owner gets WM_INITMENUPOPUP, WM_MEASUREITEM for every
// owner-drawn item and WM_DRAWITEM for every owner-drawn item, drawn into a
// memory context the size of the menu that tests can read
// (PlatformLastMenuDC) and write as PNG.
//
// Layout: a 3-pixel border, then the items top to bottom; an owner-drawn
// item is as wide and high as WM_MEASUREITEM said, a separator 8 pixels
// high, a text item the font's height + 4. An item with MF_MENUBREAK or
// MF_MENUBARBREAK starts a new column 6 pixels to the right (the bar break
// draws a line between them); every item is as wide as the widest of its
// column. A sub-menu (MF_POPUP: the id is its HMENU) shows an arrow; its
// items are picked through it: the owner then gets WM_INITMENUPOPUP for each
// sub-menu on the way (lParam the item's position), and the sub-menu's item
// is drawn highlighted in the tracked menu's drawing.
#include <string>
#include <vector>
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

#define MF_INSERT 0x00000000u
#define MF_CHANGE 0x00000080u
#define MF_BYCOMMAND 0x00000000u
#define MF_BYPOSITION 0x00000400u
#define MF_SEPARATOR 0x00000800u
#define MF_ENABLED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_UNCHECKED 0x00000000u
#define MF_CHECKED 0x00000008u
#define MF_STRING 0x00000000u
#define MF_BITMAP 0x00000004u
#define MF_OWNERDRAW 0x00000100u
#define MF_POPUP 0x00000010u
#define MF_HILITE 0x00000080u
#define MF_DEFAULT 0x00001000u
#define MF_MENUBARBREAK 0x00000020u
#define MF_MENUBREAK 0x00000040u

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

// WM_MEASUREITEM / WM_DRAWITEM (wParam 0 for menus; CtlType ODT_MENU).
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

// For a menu item hwndItem is the menu's handle.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Active Accessibility: the start of an owner-drawn item's data, so that
// accessibility clients can read its text.
#define MSAA_MENU_SIG 0xAA0DF00Du
struct MSAAMENUINFO {
    DWORD dwMSAASignature;
    DWORD cchWText;  // characters, without the terminator
    LPWSTR pszWText;
};
typedef MSAAMENUINFO* LPMSAAMENUINFO;

// Menus belong to no thread; a handle stays valid until DestroyMenu.
KQPLATFORM_API HMENU CreatePopupMenu();
KQPLATFORM_API HMENU CreateMenu();
// Destroys the sub-menus it holds too.
KQPLATFORM_API BOOL DestroyMenu(HMENU menu);
KQPLATFORM_API BOOL IsMenu(HMENU menu);
// newItem is the text (MF_STRING), the item data (MF_OWNERDRAW) or ignored
// (MF_SEPARATOR). A separator's id is 0.
KQPLATFORM_API BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
// The bitmaps drawn beside a text item for its checked and unchecked
// state; null for both gives the standard mark. Not drawn for owner-drawn
// items (their owner draws the mark).
KQPLATFORM_API BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
KQPLATFORM_API int GetMenuItemCount(HMENU menu);
// -1 for a separator, a sub-menu or a position out of range.
KQPLATFORM_API UINT GetMenuItemID(HMENU menu, int position);
// The sub-menu at a position; null for another item or none.
KQPLATFORM_API HMENU GetSubMenu(HMENU menu, int position);
// A text item's text (flags MF_BYCOMMAND or MF_BYPOSITION), cut to most - 1
// characters; the characters copied, or the length when text is null; 0 for
// a separator, an owner-drawn item or none.
KQPLATFORM_API int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int most, UINT flags);
// The item's MF_* state flags; (UINT)-1 when there is no such item.
KQPLATFORM_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The recorded pick, when it is an enabled item of the menu, is answered
// (TPM_RETURNCMD) or sent to the owner as WM_COMMAND; else the menu is
// dismissed and 0 answered. The key that answers it (WM_KEYDOWN to the
// owner: VK_RETURN for a pick, VK_ESCAPE for a dismissal) first passes the
// thread's WH_MSGFILTER hooks with MSGF_MENU (platform/windows/WinHook.h); a hook
// that swallows Enter leaves the menu dismissed. Fails with
// ERROR_INVALID_WINDOW_HANDLE for an owner that is not a window of the
// calling thread.
KQPLATFORM_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                   const RECT* rect);

// Menu bars. A template (RT_MENU) is a header of two words (version 0, the
// offset of the items after it), then items: a flags word (MF_POPUP,
// MF_SEPARATOR, MF_GRAYED ..., 0x80 on the last item of its level), an id
// word unless a sub-menu, the text; a sub-menu's items follow it. Null with
// ERROR_INVALID_DATA for a template that ends early or is another version.
#define RT_MENU MAKEINTRESOURCEW(4)
KQPLATFORM_API HMENU LoadMenuW(HINSTANCE module, LPCWSTR name);
// A top-level window's bar (a child has none: ERROR_CHILD_WINDOW_MENU). The
// previous menu is not destroyed. WM_SYSCOMMAND SC_KEYMENU (lParam the
// mnemonic, as Alt and a letter give; 0 the first) reaching DefWindowProc
// sends WM_INITMENU and tracks that sub-menu with the window as its owner,
// so a pick arrives as WM_COMMAND.
KQPLATFORM_API BOOL SetMenu(HWND window, HMENU menu);
KQPLATFORM_API HMENU GetMenu(HWND window);
KQPLATFORM_API BOOL DrawMenuBar(HWND window);

// ---- Tests ---------------------------------------------------------------------------------
// The next tracked menus pick these command ids in order (0: dismiss with
// Escape); once they are used up menus are dismissed again. The pick is
// searched through the sub-menus too.
KQPLATFORM_API void PlatformQueueMenuPick(UINT commandId);
// The same by the item's text (exactly, or as shown: without its '&' marks
// and the accelerator after a tab; the first enabled item depth first).
KQPLATFORM_API void PlatformQueueMenuPickText(LPCWSTR text);
struct PlatformMenuRecord {
    HWND owner;
    POINT position;                 // screen coordinates as given
    std::vector<UINT> commandIds;   // the items' ids in order (0 for separators, -1 for sub-menus)
    std::vector<std::u16string> texts;  // the items' texts in order (empty for separators)
    UINT picked;                    // the id the script chose (0: dismissal or a pick by text)
    UINT answered;                  // what TrackPopupMenu answered
};
// Oldest first; the last 100 tracked menus.
KQPLATFORM_API std::vector<PlatformMenuRecord> PlatformMenuRecords();
// The memory context the last tracked menu was drawn into (the platform
// owns it; it lives until the next menu is tracked); null before any.
KQPLATFORM_API HDC PlatformLastMenuDC();
// Forgets the records, the script and the last drawing.
KQPLATFORM_API void PlatformResetMenus();
