#pragma once
// The common-controls library "comctl32.dll": built into the platform
// library (WinLibrary.h), with a file of that name in the system folder. Its
// window classes ("SysListView32", "msctls_progress32", WinListView.h,
// WinProgressBar.h; "msctls_updown32", WinUpDown.h; "msctls_trackbar32",
// WinTrackbar.h) exist from the start, as after InitCommonControlsEx.
#include "platform/windows/WinInput.h"
#include "platform/windows/WinUser.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001u
#define ICC_TREEVIEW_CLASSES 0x00000002u
#define ICC_BAR_CLASSES 0x00000004u
#define ICC_TAB_CLASSES 0x00000008u
#define ICC_UPDOWN_CLASS 0x00000010u
#define ICC_PROGRESS_CLASS 0x00000020u
#define ICC_HOTKEY_CLASS 0x00000040u
#define ICC_ANIMATE_CLASS 0x00000080u
#define ICC_WIN95_CLASSES 0x000000FFu
#define ICC_DATE_CLASSES 0x00000100u
#define ICC_USEREX_CLASSES 0x00000200u
#define ICC_COOL_CLASSES 0x00000400u
#define ICC_INTERNET_CLASSES 0x00000800u
#define ICC_PAGESCROLLER_CLASS 0x00001000u
#define ICC_NATIVEFNTCTL_CLASS 0x00002000u
#define ICC_STANDARD_CLASSES 0x00004000u
#define ICC_LINK_CLASS 0x00008000u

// TRUE for a record whose dwSize is its size (the classes are there
// already); FALSE with ERROR_INVALID_PARAMETER otherwise.
KQPLATFORM_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// TrackMouseEvent (WinInput.h) under its comctl32 name.
KQPLATFORM_API BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track);
