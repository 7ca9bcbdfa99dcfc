#pragma once
// A menu owned by its object: made, filled and tracked by the menu calls,
// destroyed with the object unless detached.
#include <string>
#include "platform/afx/CWnd.h"
#include "platform/windows/WinMenu.h"

class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    ~CMenu() { DestroyMenu(); }

    // False when the object already holds a menu.
    BOOL CreatePopupMenu() {
        if (m_hMenu != nullptr) return FALSE;
        m_hMenu = ::CreatePopupMenu();
        return m_hMenu != nullptr;
    }
    BOOL DestroyMenu() {
        if (m_hMenu == nullptr) return FALSE;
        const BOOL destroyed = ::DestroyMenu(m_hMenu);
        m_hMenu = nullptr;
        return destroyed;
    }
    // The menu is the caller's from then on.
    HMENU Detach() {
        HMENU menu = m_hMenu;
        m_hMenu = nullptr;
        return menu;
    }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr) {
        return ::AppendMenuW(m_hMenu, flags, id, text);
    }
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    std::u16string GetMenuString(UINT item, UINT flags) const {
        const int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
        if (length <= 0) return {};
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        ::GetMenuStringW(m_hMenu, item, text.data(), length + 1, flags);
        text.resize(static_cast<size_t>(length));
        return text;
    }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr) {
        return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, rect);
    }

    HMENU m_hMenu = nullptr;
};
