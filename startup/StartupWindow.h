#pragma once
// The startup menu's start, its window (class "NAVIGATOR") and the window's
// procedure.
#include "platform/system/WinTypes.h"
#include "platform/windows/WinUser.h"
#include "startup/StartupDefinition.h"

// The four buttons of the window.
inline constexpr int kAboutButton = 2000;
inline constexpr int kLanguageButton = 2001;
inline constexpr int kExitButton = 2002;
inline constexpr int kBrowseButton = 2003;
// The timer that minimises the window 750 ms after it was shown.
inline constexpr UINT_PTR kMinimizeTimer = 1;
inline constexpr UINT kMinimizeMilliseconds = 750;

// Registers the program's resources: pictures, icon, cursor, class name,
// accelerators and the language dialog.
void RegisterStartupResources(HINSTANCE instance);
// Registers the window class "NAVIGATOR" (its name from string 109).
bool RegisterStartupWindowClass(HINSTANCE instance);
// Creates, reads, checks and shows the window; false when the program is to
// end at once (the Add Printer wizard opened, a shut-down window found, or
// no window).
bool CreateStartupWindow(HINSTANCE instance, int show, StartupDocument& document);
LRESULT StartupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// With fewer than two languages, button 2001 is disabled and hidden.
void HideLanguageButtonWhenAlone(const CZString& mediaRoot);
// Runs the messages (accelerator table 109 first) until WM_QUIT; its code.
int RunStartupMessageLoop(HINSTANCE instance);
// The whole program: the start, the window and the loop; the exit code.
int RunStartupUtility(HINSTANCE instance, int show);
