#pragma once
// The visual-styles library "UxTheme.dll": built into the platform library
// (WinLibrary.h), with a file of that name in the system folder for code
// that checks it. Themes follow the machine setting "Themes" (WinUserDraw.h,
// KQ_LOOK_SETTINGS_KEY), off by default. Only the push button is themed.
#include "platform/system/WinError.h"
#include "platform/gdi/WinUserDraw.h"

typedef HANDLE HTHEME;

// Parts and states of the "BUTTON" class.
#define BP_PUSHBUTTON 1
#define PBS_NORMAL 1
#define PBS_HOT 2
#define PBS_PRESSED 3
#define PBS_DISABLED 4
#define PBS_DEFAULTED 5

// Whether the machine setting turns themes on.
KQPLATFORM_API BOOL IsThemeActive();
// With themes on and "BUTTON" among the ';'-separated class names (any
// case): the theme data of the push button, freed with CloseThemeData. Null
// otherwise, with the last error E_PROP_ID_UNSUPPORTED (the HRESULT of
// ERROR_NOT_FOUND): no other class is themed, nor a window whose theme
// SetWindowTheme switched off.
#define E_PROP_ID_UNSUPPORTED (static_cast<HRESULT>(0x80070490L))
KQPLATFORM_API HTHEME OpenThemeData(HWND window, LPCWSTR classList);
// Both names empty ("", not null) switch the window's theme off: it is drawn
// unthemed from then on; anything else gives it the one theme back. Sends
// the window WM_THEMECHANGED. S_OK, or E_HANDLE for a window that is none.
KQPLATFORM_API HRESULT SetWindowTheme(HWND window, LPCWSTR subAppName, LPCWSTR subIdList);
// S_OK, or E_HANDLE for a handle OpenThemeData did not give or already closed.
KQPLATFORM_API HRESULT CloseThemeData(HTHEME theme);
// BP_PUSHBUTTON in rect, cut to clip when it is not null: a frame around a
// flat face, each state in its own colours (frame / face): PBS_NORMAL
// RGB(173, 173, 173) / RGB(225, 225, 225); PBS_HOT RGB(0, 120, 215) /
// RGB(229, 241, 251); PBS_PRESSED RGB(0, 84, 153) / RGB(204, 228, 247);
// PBS_DISABLED RGB(191, 191, 191) / RGB(204, 204, 204); PBS_DEFAULTED
// RGB(0, 120, 215) / RGB(225, 225, 225). The frame is one pixel wide, two for
// PBS_DEFAULTED. E_HANDLE for an unknown theme; E_INVALIDARG for another part
// or state, or a null rectangle; E_FAIL for a context that does not exist.
KQPLATFORM_API HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int partId, int stateId, const RECT* rect,
                                           const RECT* clip);
