#pragma once
// A window's menu bar opened from the keyboard (MenuBar.cpp).
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinUser.h"

namespace kqplatform::menu {

// WM_SYSCOMMAND SC_KEYMENU: the bar's sub-menu whose mnemonic is key (0:
// the first) is tracked with window as its owner.
void TrackMenuBar(HWND window, WCHAR key);

}  // namespace kqplatform::menu
