// Popup menus: the menu table, owner-drawn measuring and drawing while a
// menu is tracked, and the recorded picks that answer it.
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "platform/WinError.h"
#include "platform/WinMenu.h"
#include "platform/WinThread.h"
#include "platform/WinUserDraw.h"

namespace {

constexpr int kBorder = 3;
constexpr int kSeparatorHeight = 8;
constexpr size_t kRecordsKept = 100;

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
    ULONG_PTR data = 0;
    HBITMAP unchecked = nullptr;
    HBITMAP checked = nullptr;
};

struct Menu {
    bool popup = true;
    std::vector<MenuItem> items;
};

struct Menus {
    std::mutex lock;
    std::map<HMENU, Menu> menus;
    ULONG_PTR next = 0x4D0000;
    std::deque<UINT> picks;
    std::deque<PlatformMenuRecord> records;
    HDC lastDc = nullptr;
    HBITMAP lastBitmap = nullptr;
    HGDIOBJ lastOldBitmap = nullptr;
};

Menus& TheMenus() {
    static Menus* menus = new Menus;
    return *menus;
}

HMENU Create(bool popup) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    m.next += 4;
    HMENU handle = reinterpret_cast<HMENU>(m.next);
    m.menus[handle].popup = popup;
    return handle;
}

// The item at a position (MF_BYPOSITION) or with a command id.
MenuItem* FindItem(Menu& menu, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) return item < menu.items.size() ? &menu.items[item] : nullptr;
    for (MenuItem& entry : menu.items)
        if (!(entry.flags & MF_SEPARATOR) && entry.id == item) return &entry;
    return nullptr;
}

void DropLastDrawing(Menus& m) {
    if (m.lastDc == nullptr) return;
    SelectObject(m.lastDc, m.lastOldBitmap);
    DeleteObject(m.lastBitmap);
    DeleteDC(m.lastDc);
    m.lastDc = nullptr;
    m.lastBitmap = nullptr;
    m.lastOldBitmap = nullptr;
}

UINT DrawState(const MenuItem& item) {
    return ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0u) | ((item.flags & MF_DISABLED) ? ODS_DISABLED : 0u) |
           ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0u);
}

// A text item as the system draws it: the mark (or its bitmap) in the
// check column, the text after it.
void DrawTextItem(HDC dc, const MenuItem& item, const RECT& rect, bool selected) {
    bool gray = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF fore = GetSysColor(gray ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetBkColor(dc, back);
    SetTextColor(dc, fore);
    int check = GetSystemMetrics(SM_CXMENUCHECK);
    ExtTextOutW(dc, rect.left + check, rect.top + 2, ETO_OPAQUE, &rect, item.text.c_str(),
                static_cast<UINT>(item.text.size()), nullptr);
    HBITMAP mark = (item.flags & MF_CHECKED) ? item.checked : item.unchecked;
    if (mark != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, mark);
        BitBlt(dc, rect.left, rect.top, check, rect.bottom - rect.top, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else if (item.flags & MF_CHECKED) {
        HPEN pen = CreatePen(PS_SOLID, 1, fore);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        int m = (rect.top + rect.bottom) / 2;
        MoveToEx(dc, rect.left + 3, m, nullptr);
        LineTo(dc, rect.left + 5, m + 2);
        LineTo(dc, rect.left + 10, m - 3);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
}

}  // namespace

HMENU CreatePopupMenu() { return Create(true); }

HMENU CreateMenu() { return Create(false); }

BOOL DestroyMenu(HMENU menu) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    if (m.menus.erase(menu) == 0) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.menus.count(menu) != 0 ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    if (found == m.menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE);
    if (!(flags & MF_SEPARATOR)) {
        item.id = idNewItem;
        if (flags & MF_OWNERDRAW)
            item.data = reinterpret_cast<ULONG_PTR>(newItem);
        else if (newItem != nullptr)
            item.text = newItem;
    }
    found->second.items.push_back(item);
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    MenuItem* item = found != m.menus.end() ? FindItem(found->second, position, flags) : nullptr;
    if (item == nullptr) {
        SetLastError(found == m.menus.end() ? ERROR_INVALID_MENU_HANDLE : ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    item->unchecked = unchecked;
    item->checked = checked;
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    if (found == m.menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(found->second.items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    if (found == m.menus.end() || position < 0 || static_cast<size_t>(position) >= found->second.items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = found->second.items[static_cast<size_t>(position)];
    return (item.flags & MF_SEPARATOR) ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    MenuItem* entry = found != m.menus.end() ? FindItem(found->second, item, flags) : nullptr;
    if (entry == nullptr) return static_cast<UINT>(-1);
    return entry->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_OWNERDRAW | MF_POPUP);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsWindow(owner) || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Menus& m = TheMenus();
    std::vector<MenuItem> items;
    UINT pick = 0;
    {
        std::lock_guard<std::mutex> guard(m.lock);
        auto found = m.menus.find(menu);
        if (found == m.menus.end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        items = found->second.items;
        if (!m.picks.empty()) {
            pick = m.picks.front();
            m.picks.pop_front();
        }
        DropLastDrawing(m);
    }
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);

    HDC screen = GetDC(nullptr);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    std::vector<SIZE> sizes;
    for (const MenuItem& item : items) {
        SIZE size{0, 0};
        if (item.flags & MF_SEPARATOR) {
            size.cy = kSeparatorHeight;
        } else if (item.flags & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, static_cast<UINT>(item.id), 0, 0, item.data};
            SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            size = SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
        } else {
            SIZE text{0, 0};
            GetTextExtentPoint32W(screen, item.text.c_str(), static_cast<int>(item.text.size()), &text);
            size = SIZE{text.cx + 2 * GetSystemMetrics(SM_CXMENUCHECK), metrics.tmHeight + 4};
        }
        sizes.push_back(size);
    }
    LONG width = 0, height = 0;
    for (const SIZE& size : sizes) {
        width = std::max(width, size.cx);
        height += size.cy;
    }
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width + 2 * kBorder, height + 2 * kBorder);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
    RECT all{0, 0, width + 2 * kBorder, height + 2 * kBorder};
    FillRect(dc, &all, face);
    DeleteObject(face);

    std::vector<RECT> rects;
    LONG top = kBorder;
    for (size_t i = 0; i < items.size(); ++i) {
        rects.push_back(RECT{kBorder, top, kBorder + width, top + sizes[i].cy});
        top += sizes[i].cy;
    }
    auto draw = [&](size_t i, UINT action, bool selected) {
        const MenuItem& item = items[i];
        if (item.flags & MF_SEPARATOR) {
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            HGDIOBJ old = SelectObject(dc, pen);
            LONG middle = (rects[i].top + rects[i].bottom) / 2;
            MoveToEx(dc, rects[i].left + 1, middle, nullptr);
            LineTo(dc, rects[i].right - 1, middle);
            SelectObject(dc, old);
            DeleteObject(pen);
        } else if (item.flags & MF_OWNERDRAW) {
            DRAWITEMSTRUCT drawItem{ODT_MENU, 0, static_cast<UINT>(item.id), action,
                                    DrawState(item) | (selected ? ODS_SELECTED : 0u), reinterpret_cast<HWND>(menu),
                                    dc, rects[i], item.data};
            SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&drawItem));
        } else {
            DrawTextItem(dc, item, rects[i], selected);
        }
    };
    for (size_t i = 0; i < items.size(); ++i) draw(i, ODA_DRAWENTIRE, false);

    // The pick counts when a user could have chosen it; the item is then
    // drawn highlighted, as the pointer over it would show it.
    UINT answered = 0;
    for (size_t i = 0; pick != 0 && i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if ((item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) || item.id != pick) continue;
        draw(i, ODA_SELECT, true);
        answered = pick;
        break;
    }
    {
        std::lock_guard<std::mutex> guard(m.lock);
        DropLastDrawing(m);
        m.lastDc = dc;
        m.lastBitmap = bitmap;
        m.lastOldBitmap = oldBitmap;
        PlatformMenuRecord record{owner, POINT{x, y}, {}, pick, answered};
        for (const MenuItem& item : items) record.commandIds.push_back(static_cast<UINT>(item.id));
        m.records.push_back(record);
        if (m.records.size() > kRecordsKept) m.records.pop_front();
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(answered);
    if (answered != 0 && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, answered, 0);
    return TRUE;
}

void PlatformQueueMenuPick(UINT commandId) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    m.picks.push_back(commandId);
}

std::vector<PlatformMenuRecord> PlatformMenuRecords() {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    return std::vector<PlatformMenuRecord>(m.records.begin(), m.records.end());
}

HDC PlatformLastMenuDC() {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.lastDc;
}

void PlatformResetMenus() {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    m.picks.clear();
    m.records.clear();
    DropLastDrawing(m);
}
