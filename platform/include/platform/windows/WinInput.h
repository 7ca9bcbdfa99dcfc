#pragma once
// Mouse and keyboard input. Input comes from the scripted user
// (PlatformTesting.h) and is queued as Windows queues it: a thread takes it
// after its posted messages and WM_QUIT, before timers. Mouse messages go to
// the capture, else to the deepest visible, enabled window under the pointer
// that does not answer WM_NCHITTEST with HTTRANSPARENT (none when that is a
// disabled top-level window: it gets WM_SETCURSOR with HTERROR and a button
// press beeps); a button press within 500 ms and 2 pixels of the last one on
// the same window of a CS_DBLCLKS class is a double click. Keys go to the
// focus, or as WM_SYSKEY* to the active window when nothing has the focus,
// and to no one when the focus is hidden; so does the wheel
// (WM_MOUSEWHEEL, which DefWindowProcW passes to the parent).
#include "platform/PlatformApi.h"
#include "platform/windows/WinUser.h"

// Virtual keys beyond those of WinUser.h.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_CLEAR 0x0C
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_INSERT 0x2D
#define VK_APPS 0x5D
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA       // ;:
#define VK_OEM_PLUS 0xBB    // =+
#define VK_OEM_COMMA 0xBC   // ,<
#define VK_OEM_MINUS 0xBD   // -_
#define VK_OEM_PERIOD 0xBE  // .>
#define VK_OEM_2 0xBF       // /?
#define VK_OEM_3 0xC0       // `~
#define VK_OEM_4 0xDB       // [{
#define VK_OEM_5 0xDC       // \|
#define VK_OEM_6 0xDD       // ]}
#define VK_OEM_7 0xDE       // '"

// wParam of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_MOUSEWHEEL: wParam the MK_* keys and, in the high word, the turn in
// WHEEL_DELTA units a notch; lParam the pointer in screen coordinates.
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wParam) (static_cast<short>(HIWORD(wParam)))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))

// Hit-test codes (low word of WM_SETCURSOR and WM_MOUSEACTIVATE).
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1

// Answers to WM_MOUSEACTIVATE.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// The pointer's last position played, in screen coordinates (the screen's
// centre until the first mouse input).
KQPLATFORM_API BOOL GetCursorPos(POINT* point);
// As of the last input message the calling thread took from its queue: the
// high bit set while the key is down, the low bit toggled by each press.
KQPLATFORM_API SHORT GetKeyState(int key);
// As of the input played so far, whichever thread took it.
KQPLATFORM_API SHORT GetAsyncKeyState(int key);

// The top-level window the point is in (top of the order first), then the
// deepest visible, enabled child there; null over the bare screen.
KQPLATFORM_API HWND WindowFromPoint(POINT point);
// The direct child of parent (hidden and disabled ones too) containing the
// point in parent's client coordinates; parent itself when none does; null
// when the point is outside parent.
KQPLATFORM_API HWND ChildWindowFromPoint(HWND parent, POINT point);

// Mouse input goes to window (of the calling thread) wherever the pointer
// is, until ReleaseCapture, until another window takes it or until the
// window is destroyed. The window losing the capture gets WM_CAPTURECHANGED.
KQPLATFORM_API HWND SetCapture(HWND window);
KQPLATFORM_API BOOL ReleaseCapture();
// The calling thread's capture.
KQPLATFORM_API HWND GetCapture();

#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

// One window of the calling thread is tracked at a time. TME_LEAVE posts one
// WM_MOUSELEAVE when the pointer leaves the window (at once when it is not
// over it); TME_HOVER posts one WM_MOUSEHOVER once the pointer has rested
// over it for the hover time (HOVER_DEFAULT: 400 ms) within 4 pixels. Both
// end the request. TME_NONCLIENT fails (there is no non-client area),
// TME_QUERY fills the structure with the current request.
KQPLATFORM_API BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
