#pragma once
// The installer's hidden main window: its class and window procedure.
#include "platform/windows/WinUser.h"

inline constexpr WCHAR kInstallerWindowClass[] = u"Zelor Installer";
// The HTTP client's download-progress notice (wParam: the percentage).
inline constexpr UINT kDownloadProgressMessage = WM_APP + 201;

// Keeps the data module of WM_NCCREATE as the window's user data, hands
// the download notice to the progress page; answers 1
// to WM_NCCREATE, WM_NCDESTROY and the download notice, 0 to the rest.
LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
