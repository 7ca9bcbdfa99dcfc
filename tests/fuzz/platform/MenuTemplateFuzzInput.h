#pragma once
// One fuzz input through the menu-template reader: the bytes are an RT_MENU
// resource, loaded by LoadMenuW; a menu made is walked (every item's id,
// state and text, each sub-menu in turn) and destroyed with its sub-menus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinResource.h"

namespace menutemplatefuzz {

inline HMODULE FuzzModule() { return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x77400000)); }

// The items below menu; aborts on a sub-menu deeper than the reader allows.
inline int Walk(HMENU menu, int depth) {
    if (depth > 9) std::abort();
    int items = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        WCHAR text[32];
        GetMenuStringW(menu, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
        GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        GetMenuItemID(menu, i);
        ++items;
        if (HMENU sub = GetSubMenu(menu, i)) items += Walk(sub, depth + 1);
    }
    return items;
}

// Whether the bytes made a menu.
inline bool Run(const uint8_t* data, size_t size) {
    PlatformRegisterResource(FuzzModule(), MAKEINTRESOURCEW(1), RT_MENU, data, static_cast<DWORD>(size));
    HMENU menu = LoadMenuW(FuzzModule(), MAKEINTRESOURCEW(1));
    PlatformUnregisterResources(FuzzModule());
    if (menu == nullptr) return false;
    if (Walk(menu, 0) == 0) std::abort();  // a template holds at least one item
    if (!DestroyMenu(menu)) std::abort();
    return true;
}

}  // namespace menutemplatefuzz
