#pragma once
// The headless window manager: window classes, windows, per-thread message
// queues, timers, window messages and atoms, with Windows numbers and
// semantics. Dialogs are in WinDialog.h, message boxes in WinMessageBox.h.
//
// Geometry: windows have no non-client area, so a window's client rectangle
// is (0, 0, width, height) of its window rectangle. The screen (the desktop
// window) is 1024 x 768 pixels. Top-level windows are placed in screen
// coordinates, child windows in their parent's client coordinates.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

struct HMENU__;
typedef HMENU__* HMENU;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
typedef WORD ATOM;

#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif
#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#define MAKEINTATOM(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);

// ---- Window classes -----------------------------------------------------------
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
typedef WNDCLASSW* LPWNDCLASSW;

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};
typedef WNDCLASSEXW* LPWNDCLASSEXW;

// Class names compare case-insensitively. A class is found by (name,
// instance) first, then among CS_GLOBALCLASS classes, then among the system
// classes ("#32770", "Button", "Edit", "Static", "ListBox", "ComboBox",
// "ScrollBar"). Returns the class atom, or 0 with ERROR_CLASS_ALREADY_EXISTS
// when the name is taken for that instance.
KQPLATFORM_API ATOM RegisterClassW(const WNDCLASSW* windowClass);
KQPLATFORM_API ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Fails with ERROR_CLASS_HAS_WINDOWS while windows of the class exist and
// with ERROR_CLASS_DOES_NOT_EXIST for an unknown (name, instance).
KQPLATFORM_API BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
KQPLATFORM_API BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass);
// Returns the class atom as its BOOL, as Windows does.
KQPLATFORM_API BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSEXW windowClass);
KQPLATFORM_API int GetClassNameW(HWND window, LPWSTR buffer, int size);

// ---- Window styles -------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_LTRREADING 0x00000000L
#define WS_EX_LEFTSCROLLBAR 0x00004000L
#define WS_EX_RIGHTSCROLLBAR 0x00000000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOINHERITLAYOUT 0x00100000L
#define WS_EX_LAYOUTRTL 0x00400000L
#define WS_EX_COMPOSITED 0x02000000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

// ---- Creating and destroying windows ------------------------------------------------
#define CW_USEDEFAULT (static_cast<int>(0x80000000))
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3)))
#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(0xffff)))
#define HWND_TOP (static_cast<HWND>(nullptr))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

// Field order as on Windows.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTW* LPCREATESTRUCTW;

// The window belongs to the calling thread. parent HWND_MESSAGE makes a
// message-only window (never visible, found only by FindWindowExW with
// HWND_MESSAGE). Without WS_CHILD a given parent becomes the owner. Sends
// WM_NCCREATE (FALSE fails the creation), WM_CREATE (-1 fails it), WM_SIZE,
// WM_MOVE, then shows the window when WS_VISIBLE was asked. For a child
// window, menu is its id. CW_USEDEFAULT gives position (0, 0) and, for a
// top-level window, size 640 x 480 (children: 0 x 0).
KQPLATFORM_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                                    int x, int y, int width, int height, HWND parent, HMENU menu,
                                    HINSTANCE instance, LPVOID parameter);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu, instance,
                           parameter);
}
// Only the owning thread may destroy a window (else ERROR_ACCESS_DENIED).
// Owned windows go first; then WM_DESTROY reaches the window and then its
// descendants (parents before children), then WM_NCDESTROY reaches the
// descendants before the window (children first). Its timers die and the
// messages posted to it are dropped; messages sent to it that it has not
// taken yet return 0 to their senders.
// When a thread ends, its windows are dropped without messages (their
// procedures' objects may be gone by then).
KQPLATFORM_API BOOL DestroyWindow(HWND window);
KQPLATFORM_API BOOL IsWindow(HWND window);
// Returns the owning thread's id; *processId (optional) gets this process.
KQPLATFORM_API DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

// ---- Window procedures --------------------------------------------------------------
// Default handling: WM_NCCREATE takes the creation text and answers TRUE;
// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH act on the window text; WM_CLOSE
// destroys the window; WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE for
// what changed; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE; WM_PAINT validates
// (BeginPaint, EndPaint); WM_ERASEBKGND fills the client area with the class
// brush (a COLOR_* index + 1 stands for that colour) or, for a dialog, with
// the brush WM_CTLCOLORDLG answers, and answers 1 when it filled; WM_SETREDRAW
// holds or releases painting; WM_CTLCOLOR* sets the standard text and
// background colours and answers their brush (COLOR_WINDOW for edits and
// list boxes, COLOR_BTNFACE otherwise). Input: WM_SETCURSOR
// and WM_MOUSEACTIVATE ask a child's parent first (then the class cursor is
// set; MA_ACTIVATE), WM_SETCURSOR of HTERROR with a button press beeps,
// Alt+F4 (WM_SYSKEYDOWN) sends WM_SYSCOMMAND SC_CLOSE to the
// top-level window; WM_RBUTTONUP, Shift+F10 (WM_SYSKEYDOWN) and the Apps key (WM_KEYUP of
// VK_APPS) send WM_CONTEXTMENU (screen coordinates; -1 from the keyboard),
// which a child passes to its parent, as it does WM_MOUSEWHEEL.
// Everything else 0.
KQPLATFORM_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the procedure that a subclass replaced (GWLP_WNDPROC); 0 for null.
KQPLATFORM_API LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam);

// ---- Window data ---------------------------------------------------------------------
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)

// Non-negative indexes address the class's cbWndExtra bytes. An index out of
// range fails with ERROR_INVALID_INDEX. A successful call that returns 0 does
// not clear the last error, as on Windows. GWLP_HWNDPARENT sets the owner of
// a top-level window. Setting GWL_STYLE changes WS_VISIBLE and WS_DISABLED
// directly, without messages.
KQPLATFORM_API LONG_PTR GetWindowLongPtrW(HWND window, int index);
KQPLATFORM_API LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// The 32-bit forms: GWLP_WNDPROC, GWLP_HINSTANCE and GWLP_HWNDPARENT do not
// fit and fail with ERROR_INVALID_INDEX, as on 64-bit Windows.
KQPLATFORM_API LONG GetWindowLongW(HWND window, int index);
KQPLATFORM_API LONG SetWindowLongW(HWND window, int index, LONG value);

// Property names compare case-insensitively; an atom (MAKEINTATOM) stands for
// its global atom name.
KQPLATFORM_API BOOL SetPropW(HWND window, LPCWSTR name, HANDLE data);
KQPLATFORM_API HANDLE GetPropW(HWND window, LPCWSTR name);
KQPLATFORM_API HANDLE RemovePropW(HWND window, LPCWSTR name);

// Text through WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH (sent across
// threads). GetWindowTextW copies at most size - 1 characters and always
// terminates; returns the characters copied.
KQPLATFORM_API BOOL SetWindowTextW(HWND window, LPCWSTR text);
KQPLATFORM_API int GetWindowTextW(HWND window, LPWSTR buffer, int size);
KQPLATFORM_API int GetWindowTextLengthW(HWND window);

// ---- Parents, children, owners ---------------------------------------------------------
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// The parent of a child window, the owner of a WS_POPUP window, else null.
KQPLATFORM_API HWND GetParent(HWND window);
KQPLATFORM_API HWND GetAncestor(HWND window, UINT flags);
// Children are kept in creation order (a new child goes to the bottom of
// the order); new top-level windows go to the top.
KQPLATFORM_API HWND GetWindow(HWND window, UINT command);
KQPLATFORM_API BOOL IsChild(HWND parent, HWND window);
// All descendants, depth first in child order; stops when proc answers FALSE.
// A null parent enumerates the top-level windows.
KQPLATFORM_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
KQPLATFORM_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// Class (name or atom) and title both compare case-insensitively; null
// matches anything. FindWindowW searches the top-level windows, top first;
// FindWindowExW the children of parent (null: top-level windows,
// HWND_MESSAGE: message-only windows) after childAfter.
KQPLATFORM_API HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
KQPLATFORM_API HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
KQPLATFORM_API HWND GetDesktopWindow();

// ---- State and placement ----------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;

// Returns nonzero when the window was disabled before. Sends WM_ENABLE when
// the state changes; disabling the focus or an ancestor of it first takes
// the focus away (WM_KILLFOCUS, wParam null).
KQPLATFORM_API BOOL EnableWindow(HWND window, BOOL enable);
KQPLATFORM_API BOOL IsWindowEnabled(HWND window);
// SW_HIDE hides, every other command shows. Sends WM_SHOWWINDOW when the
// state changes. Returns nonzero when the window was visible before.
// SW_MINIMIZE, SW_SHOWMINIMIZED and SW_SHOWMINNOACTIVE also mark the window
// minimised (WS_MINIMIZE, IsIconic); SW_SHOWNORMAL, SW_SHOWMAXIMIZED and
// SW_RESTORE clear the mark. Nothing is moved or resized.
KQPLATFORM_API BOOL ShowWindow(HWND window, int command);
KQPLATFORM_API BOOL IsIconic(HWND window);
// The window and all its ancestors have WS_VISIBLE.
KQPLATFORM_API BOOL IsWindowVisible(HWND window);
// Sends WM_WINDOWPOSCHANGING (unless SWP_NOSENDCHANGING; the receiver may
// change the WINDOWPOS, flags included), applies it, then sends
// WM_WINDOWPOSCHANGED with SWP_NOMOVE / SWP_NOSIZE added for what did not
// change.
KQPLATFORM_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                                 UINT flags);
KQPLATFORM_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
KQPLATFORM_API BOOL BringWindowToTop(HWND window);
// In screen coordinates.
KQPLATFORM_API BOOL GetWindowRect(HWND window, LPRECT rect);
KQPLATFORM_API BOOL GetClientRect(HWND window, LPRECT rect);

#define WS_ACTIVECAPTION 0x0001
struct WINDOWINFO {
    DWORD cbSize;
    RECT rcWindow;  // the screen rectangles; windows have no non-client area,
    RECT rcClient;  // so both are the same and the borders are 0
    DWORD dwStyle;
    DWORD dwExStyle;
    DWORD dwWindowStatus;  // WS_ACTIVECAPTION for the active window of its thread
    UINT cxWindowBorders;
    UINT cyWindowBorders;
    ATOM atomWindowType;  // the class atom
    WORD wCreatorVersion;  // 0
};
typedef WINDOWINFO* PWINDOWINFO;
typedef WINDOWINFO* LPWINDOWINFO;
// FALSE with ERROR_INVALID_PARAMETER unless info->cbSize is sizeof(WINDOWINFO).
KQPLATFORM_API BOOL GetWindowInfo(HWND window, PWINDOWINFO info);
KQPLATFORM_API BOOL ClientToScreen(HWND window, POINT* point);
KQPLATFORM_API BOOL ScreenToClient(HWND window, POINT* point);
// Null stands for the screen. Returns MAKELONG of the horizontal and
// vertical offset added.
KQPLATFORM_API int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// Focus and activation are plain state here: SetFocus sends WM_KILLFOCUS and
// WM_SETFOCUS; activation sends nothing. The focus and the active window are
// per thread, the foreground window per process.
KQPLATFORM_API HWND SetFocus(HWND window);
KQPLATFORM_API HWND GetFocus();
KQPLATFORM_API HWND SetActiveWindow(HWND window);
KQPLATFORM_API HWND GetActiveWindow();
KQPLATFORM_API BOOL SetForegroundWindow(HWND window);
KQPLATFORM_API HWND GetForegroundWindow();

// ---- Messages ----------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_WININICHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
// WM_HELP's lParam.
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
typedef HELPINFO* LPHELPINFO;
#define WM_NOTIFYFORMAT 0x0055
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
// WM_SETICON's and WM_GETICON's wParam (platform/windows/WinIcon.h).
#define ICON_SMALL 0
#define ICON_BIG 1
#define ICON_SMALL2 2
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311
#define WM_HOTKEY 0x0312
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
#define WM_THEMECHANGED 0x031A
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_SIZE
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// WM_SYSCOMMAND
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_LSHIFT 0xA0

// Button and dialog results, shared by dialogs and message boxes.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11
#define IDTIMEOUT 32000

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;
typedef MSG* PMSG;

struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;

// On the window's own thread a direct call of its procedure. Across threads
// the call blocks until the target thread reads its queue (GetMessageW,
// PeekMessageW, or its own SendMessageW), which services sent messages
// first; while blocked, the caller services messages sent to it. Returns
// the target's result; 0 when the window is invalid, or is destroyed or its
// thread ends before it took the message. WM_COPYDATA across threads hands
// the receiver a copy of the COPYDATASTRUCT and its data.
KQPLATFORM_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008
#define SMTO_ERRORONEXIT 0x0020
// As SendMessageW, with a time limit for the cross-thread wait (flags are
// accepted and ignored). On time-out returns 0 with ERROR_TIMEOUT; a message
// the target has not taken yet is withdrawn and never delivered, one it is
// already processing finishes and its result is dropped.
KQPLATFORM_API LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT flags, UINT timeout, PDWORD_PTR result);
// Queues the message for the window's thread (null window: the calling
// thread). WM_COPYDATA, WM_SETTEXT and WM_GETTEXT carry pointers and fail
// with ERROR_MESSAGE_SYNC_ONLY. A queue holds at most 10000 posted
// messages (then ERROR_NOT_ENOUGH_QUOTA).
KQPLATFORM_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Fails with ERROR_INVALID_THREAD_ID when the thread has no queue yet (a
// thread gets one on its first window, message or timer call).
KQPLATFORM_API BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
KQPLATFORM_API void PostQuitMessage(int exitCode);

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Order of retrieval: sent messages (serviced, never returned), posted
// messages, WM_QUIT (once the posted messages matching the filter are
// gone; whatever the filter), input (WinInput.h), WM_PAINT of a window with
// an update rectangle (WinPaint.h), then WM_TIMER of due timers. window null
// takes everything of the thread, (HWND)-1 only thread messages, a window
// its own messages and its descendants'. GetMessageW returns 0 for WM_QUIT
// and -1 for an invalid filter window.
KQPLATFORM_API BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
KQPLATFORM_API BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Posts WM_CHAR for WM_KEYDOWN, WM_SYSCHAR for WM_SYSKEYDOWN, of the
// character the key makes on the United States layout with the calling
// thread's key state (GetKeyState, WinInput.h): Shift and Caps Lock give
// capitals, Shift the shifted digits and signs, Ctrl with a letter its
// control character (Ctrl+X is 24). Returns TRUE when it posted.
KQPLATFORM_API BOOL TranslateMessage(const MSG* message);
// Calls the procedure of the message's window (on its own thread only);
// WM_TIMER with a timer procedure in lParam calls that procedure when the
// timer is still set.
KQPLATFORM_API LRESULT DispatchMessageW(const MSG* message);

// ---- Timers -------------------------------------------------------------------------------
#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF
// WM_TIMER is made when the owning thread reads its queue and the period has
// passed; at most one is pending per timer, and the next period counts from
// its retrieval. A window timer lives on the window's thread and returns its
// id (1 when id is 0); a thread timer (window null) returns a new id.
// Setting an existing (window, id) replaces it.
KQPLATFORM_API UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
KQPLATFORM_API BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Registered messages and atoms ------------------------------------------------------
// 0xC000..0xFFFF; the same name (case-insensitive) gives the same number.
KQPLATFORM_API UINT RegisterWindowMessageW(LPCWSTR name);

// The process's atom table (global atoms are process-wide here). String
// atoms are 0xC000..0xFFFF, compare case-insensitively and are reference
// counted; "#n" and MAKEINTATOM(n) are integer atoms (1..0xBFFF) and need no
// table entry. Names are at most 255 characters.
KQPLATFORM_API ATOM GlobalAddAtomW(LPCWSTR name);
KQPLATFORM_API ATOM GlobalFindAtomW(LPCWSTR name);
// Always 0; on failure the last error says so (ERROR_INVALID_HANDLE).
KQPLATFORM_API ATOM GlobalDeleteAtom(ATOM atom);
// Copies at most size - 1 characters and terminates; returns the length
// copied, 0 for an unknown atom.
KQPLATFORM_API UINT GlobalGetAtomNameW(ATOM atom, LPWSTR buffer, int size);
