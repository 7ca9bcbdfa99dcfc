#pragma once
// The tool bar control ("ToolbarWindow32"), available from the start as
// after InitCommonControlsEx: a strip along the top of its parent's client
// area (it places itself there when created, on TB_AUTOSIZE and whenever it
// is sent WM_SIZE) holding a row of buttons, each an image of the bitmap
// strips added to it and a command id, and separators. A click (the left
// button going down and up over an enabled button) sends its parent
// WM_COMMAND with the id (HIWORD 0) and the tool bar in lParam. Images are
// drawn with the strip's light gray (192, 192, 192) left out, as the button
// face shows through; a disabled button's image in the shadow colour.
#include "platform/windows/WinUser.h"

#define TOOLBARCLASSNAMEW u"ToolbarWindow32"

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_FLAT 0x0800

struct TBBUTTON {
    int iBitmap;  // the image's index over the added strips
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};
typedef TBBUTTON* LPTBBUTTON;

// A strip of images side by side: nID the bitmap resource of module hInst
// (the tool bar's own copy), or with hInst null an HBITMAP the caller keeps
// while the tool bar lives.
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;
};

#define TB_ENABLEBUTTON (WM_USER + 1)       // wParam id; LOWORD(lParam) enabled; FALSE for no such id
#define TB_CHECKBUTTON (WM_USER + 2)        // wParam id; LOWORD(lParam) checked
#define TB_PRESSBUTTON (WM_USER + 3)        // wParam id; LOWORD(lParam) pressed
#define TB_ISBUTTONENABLED (WM_USER + 9)    // wParam id; nonzero when enabled
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_SETSTATE (WM_USER + 17)          // wParam id; LOWORD(lParam) the state
#define TB_GETSTATE (WM_USER + 18)          // wParam id; the state, -1 for no such id
#define TB_ADDBITMAP (WM_USER + 19)         // wParam images in the strip; lParam TBADDBITMAP*; the first index, -1
#define TB_DELETEBUTTON (WM_USER + 22)      // wParam index
#define TB_GETBUTTON (WM_USER + 23)         // wParam index; lParam TBBUTTON*
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)    // wParam id; -1 for none
#define TB_GETITEMRECT (WM_USER + 29)       // wParam index; lParam RECT* (client coordinates)
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)  // wParam sizeof(TBBUTTON)
#define TB_SETBUTTONSIZE (WM_USER + 31)     // lParam MAKELONG(width, height)
#define TB_SETBITMAPSIZE (WM_USER + 32)     // lParam MAKELONG(width, height) of an image (default 16 x 15)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETBUTTONSIZE (WM_USER + 58)     // MAKELONG(width, height)
#define TB_ADDBUTTONSW (WM_USER + 68)       // wParam count; lParam TBBUTTON[]; FALSE when refused
