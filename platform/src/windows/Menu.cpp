// Popup menus: the menu table, owner-drawn measuring and drawing while a
// menu is tracked, and the recorded picks that answer it.
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "platform/src/windows/Hooks.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinMenu.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

// Keeps menus in a process-wide table and tracks them without a live user: picks queued beforehand
// answer the calls to TrackPopupMenu. Such a call takes the front pick, resolves it to a path of
// positions, has the owner measure and draw its items into a memory bitmap, offers the answering
// key to the hooks, and leaves the drawing and a record behind for inspection. One mutex guards
// all of this state. It is not recursive, so it is released before messages go to the owner, whose
// handlers may call the menu functions here.
constexpr int kBorder = 3;
constexpr int kSeparatorHeight = 8;
constexpr int kColumnGap = 6;  // between columns; a bar break's line in its middle
constexpr size_t kRecordsKept = 100;

// With MF_POPUP, id holds the sub-menu's handle instead of a command. Owner-drawn items keep the
// caller's value in data and leave text empty. The bitmaps stay the caller's: nothing here deletes
// them.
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

// A scripted pick: a command id, or (id 0 and a text) the item of that text.
struct MenuPick {
    UINT id = 0;
    std::u16string text;
};

struct Menus {
    std::mutex lock;
    std::map<HMENU, Menu> menus;
    // Raised by 4 before each use, so the first handle is 0x4D0004 and the handle of a destroyed
    // menu is not given out again.
    ULONG_PTR next = 0x4D0000;
    std::deque<MenuPick> picks;
    std::deque<PlatformMenuRecord> records;
    // Null when there is no drawing. Otherwise lastBitmap is still selected into it, and
    // lastOldBitmap is what has to go back before either is deleted.
    HDC lastDc = nullptr;
    HBITMAP lastBitmap = nullptr;
    HGDIOBJ lastOldBitmap = nullptr;
};

Menus& TheMenus() {
    // Never deleted, so menu calls made while static objects are being destroyed still find the
    // table.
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
    // Without MF_BYPOSITION the item is a command id, and the first match wins among duplicates.
    // The pointer leads into the vector, so it holds only under the lock and until an item is
    // appended.
    if (flags & MF_BYPOSITION) return item < menu.items.size() ? &menu.items[item] : nullptr;
    for (MenuItem& entry : menu.items)
        if (!(entry.flags & MF_SEPARATOR) && entry.id == item) return &entry;
    return nullptr;
}

// The text as shown: '&' marks taken out, the accelerator after a tab left off.
std::u16string ShownText(const std::u16string& text) {
    std::u16string shown;
    for (size_t i = 0; i < text.size() && text[i] != u'\t'; ++i) {
        // Skips the mark and keeps the character after it, so "Save && E&xit" followed by a tab
        // and "Alt+X" gives "Save & Exit". A lone '&' at the very end is kept.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// An item that opens a sub-menu is not choosable itself; FindPick goes through it instead.
bool Choosable(const MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP));
}

// The path to the choosable item the pick names, searched depth first
// through the sub-menus (at most 8 deep, so a menu inside itself ends):
// the positions from the tracked menu down, empty when there is none.
bool FindPick(Menus& m, HMENU menu, const MenuPick& pick, std::vector<size_t>& path, int depth = 0) {
    auto found = m.menus.find(menu);
    if (found == m.menus.end() || depth > 8) return false;
    const std::vector<MenuItem>& items = found->second.items;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        path.push_back(i);
        // An id takes precedence over a text. A text may be given with its marks or as shown, so
        // both "E&xit" and "Exit" find the same item. Returning here leaves this position on the
        // path.
        if (Choosable(item) && (pick.id != 0 ? item.id == pick.id : (item.text == pick.text || ShownText(item.text) == pick.text))) return true;
        // A grayed or disabled sub-menu is not entered, as a user could not open it.
        if ((item.flags & MF_POPUP) && !(item.flags & (MF_GRAYED | MF_DISABLED)) &&
            FindPick(m, reinterpret_cast<HMENU>(item.id), pick, path, depth + 1))
            return true;
        // Takes back this level's push, so a failed search leaves the path as it was on entry.
        path.pop_back();
    }
    return false;
}

void DropLastDrawing(Menus& m) {
    if (m.lastDc == nullptr) return;
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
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
    // Gray wins over selected: a disabled item under the highlight keeps its gray text.
    COLORREF fore = GetSysColor(gray ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetBkColor(dc, back);
    SetTextColor(dc, fore);
    int check = GetSystemMetrics(SM_CXMENUCHECK);
    // ETO_OPAQUE fills the whole rectangle with the back colour, so the mark and the sub-menu
    // arrow have to be drawn after it.
    ExtTextOutW(dc, rect.left + check, rect.top + 2, ETO_OPAQUE, &rect, item.text.c_str(),
                static_cast<UINT>(item.text.size()), nullptr);
    // An item that is not checked also shows its bitmap if it has one. The drawn tick below is
    // only for checked items without a bitmap.
    HBITMAP mark = (item.flags & MF_CHECKED) ? item.checked : item.unchecked;
    if (mark != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, mark);
        BitBlt(dc, rect.left, rect.top, check, rect.bottom - rect.top, source, 0, 0, SRCCOPY);
        // A bitmap can be selected into only one DC at a time, so the caller's is let go before
        // this DC is deleted.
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

// The sub-menu arrow at an item's right end.
void DrawSubMenuArrow(HDC dc, const RECT& rect, bool selected) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    const LONG middle = (rect.top + rect.bottom) / 2;
    const LONG tip = rect.right - 6;
    // Four vertical strokes, each a pixel further right, form the triangle. LineTo leaves out its
    // end point, so they are 7, 5, 3 and 1 pixels high, the last one at tip.
    for (LONG d = 0; d <= 3; ++d) {
        MoveToEx(dc, tip - 3 + d, middle - 3 + d, nullptr);
        LineTo(dc, tip - 3 + d, middle + 4 - d);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

HMENU CreatePopupMenu() { return Create(true); }

HMENU CreateMenu() { return Create(false); }

namespace {

// The menu and, as Windows does, the sub-menus it holds (a menu held twice
// or inside itself goes once).
void DestroyWithSubMenus(Menus& m, HMENU menu) {
    auto found = m.menus.find(menu);
    if (found == m.menus.end()) return;
    const std::vector<MenuItem> items = std::move(found->second.items);
    // The entry goes before its sub-menus are visited. A menu that contains itself is then no
    // longer found, which ends the recursion; the items were moved out first because erasing
    // destroys them. The caller holds the lock.
    m.menus.erase(found);
    for (const MenuItem& item : items)
        if (item.flags & MF_POPUP) DestroyWithSubMenus(m, reinterpret_cast<HMENU>(item.id));
}

}  // namespace

BOOL DestroyMenu(HMENU menu) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    // Checked here because DestroyWithSubMenus passes silently over a handle it does not find.
    if (m.menus.count(menu) == 0) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    DestroyWithSubMenus(m, menu);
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
    // These two bits describe the call and not the item, so they are kept out of the stored flags
    // that the rest of the code tests.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE);
    // A separator keeps id 0 and no text. For an owner-drawn item newItem is an opaque value
    // handed back in the measure and draw messages, and is not read as a string; otherwise the
    // text is copied.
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
        // Tells an unknown menu from a known menu that lacks the item.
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
    // Separators and sub-menus have no command id and give -1, the same answer as a bad menu or
    // position.
    return (item.flags & (MF_SEPARATOR | MF_POPUP)) ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    if (found == m.menus.end() || position < 0 || static_cast<size_t>(position) >= found->second.items.size())
        return nullptr;
    const MenuItem& item = found->second.items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int most, UINT flags) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    const MenuItem* entry = found != m.menus.end() ? FindItem(found->second, item, flags) : nullptr;
    if (entry == nullptr || (entry->flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP))) return 0;
    const int length = static_cast<int>(entry->text.size());
    // Without a buffer the call only asks for the length, which does not count the terminator.
    if (text == nullptr || most <= 0) return length;
    // The terminator takes one place of most: "Open" with most 3 is cut to "Op" and 2 is returned.
    const int copied = std::min(length, most - 1);
    std::copy(entry->text.begin(), entry->text.begin() + copied, text);
    text[copied] = 0;
    return copied;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto found = m.menus.find(menu);
    MenuItem* entry = found != m.menus.end() ? FindItem(found->second, item, flags) : nullptr;
    // To be tested before any single flag, as -1 has all bits set. A plain enabled item gives 0.
    if (entry == nullptr) return static_cast<UINT>(-1);
    return entry->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_OWNERDRAW | MF_POPUP |
                           MF_MENUBARBREAK | MF_MENUBREAK);
}

namespace {

// A key the menu loop reads: offered to the thread's hooks with MSGF_MENU;
// true when one swallowed it.
bool MenuKeySwallowed(HWND owner, WPARAM key, int x, int y) {
    // Built by hand and not taken from the queue, so the hooks see a key press that was never
    // posted. An lParam of 1 means a repeat count of one.
    MSG message{};
    message.hwnd = owner;
    message.message = WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1;
    message.time = GetTickCount();
    message.pt = POINT{x, y};
    return kqplatform::wm::CallMessageFilter(&message, MSGF_MENU);
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    // The owner has to belong to the calling thread, as this call plays the part of that thread's
    // menu loop.
    if (!IsWindow(owner) || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Menus& m = TheMenus();
    std::vector<MenuItem> items;
    MenuPick pick;
    std::vector<size_t> path;        // to the picked item; empty: dismissed
    std::vector<HMENU> opened;       // the sub-menus on the way to it
    UINT answered = 0;
    {
        std::lock_guard<std::mutex> guard(m.lock);
        auto found = m.menus.find(menu);
        if (found == m.menus.end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // A copy, so measuring and drawing can go on after the lock is released.
        items = found->second.items;
        // One pick is used up per tracked menu, even if it matches nothing. With none queued, pick
        // stays empty and the menu counts as dismissed. A call refused above leaves the queue
        // untouched.
        if (!m.picks.empty()) {
            pick = m.picks.front();
            m.picks.pop_front();
        }
        if ((pick.id != 0 || !pick.text.empty()) && FindPick(m, menu, pick, path)) {
            HMENU level = menu;
            // Every step but the last opens a sub-menu. For the path 2, 0 the sub-menu at position
            // 2 goes into opened, and answered is the id of the first item inside it.
            for (size_t step = 0; step + 1 < path.size(); ++step) {
                level = reinterpret_cast<HMENU>(m.menus[level].items[path[step]].id);
                opened.push_back(level);
            }
            answered = static_cast<UINT>(m.menus[level].items[path.back()].id);
        }
        // The previous drawing goes now, so PlatformLastMenuDC gives null until this menu has been
        // drawn.
        DropLastDrawing(m);
    }
    // The tracked menu is announced first, then each sub-menu on the way to the pick, with its
    // position in its parent as lParam.
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    for (size_t step = 0; step < opened.size(); ++step)
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(opened[step]), static_cast<LPARAM>(path[step]));

    HDC screen = GetDC(nullptr);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    std::vector<SIZE> sizes;
    for (const MenuItem& item : items) {
        SIZE size{0, 0};
        if (item.flags & MF_SEPARATOR) {
            size.cy = kSeparatorHeight;
        } else if (item.flags & MF_OWNERDRAW) {
            // Width and height start at 0, so an item the owner does not measure takes no room.
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, static_cast<UINT>(item.id), 0, 0, item.data};
            SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            size = SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
        } else {
            SIZE text{0, 0};
            GetTextExtentPoint32W(screen, item.text.c_str(), static_cast<int>(item.text.size()), &text);
            // One check width is the column before the text, the other is room at the right end.
            // Text is drawn 2 pixels below the top, and the 4 leave as much beneath it.
            size = SIZE{text.cx + 2 * GetSystemMetrics(SM_CXMENUCHECK), metrics.tmHeight + 4};
        }
        sizes.push_back(size);
    }
    // Columns: MF_MENUBREAK or MF_MENUBARBREAK starts one (the bar break
    // with a line before it); each is as wide as its widest item.
    std::vector<size_t> columnOf(items.size(), 0);
    // One column exists from the start, so back() is valid and an empty menu still gets a bitmap
    // made of its borders.
    std::vector<LONG> columnWidth(1, 0), columnHeight(1, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        // A break on the first item is ignored, as it would leave an empty column before it.
        if (i > 0 && (items[i].flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
            columnWidth.push_back(0);
            columnHeight.push_back(0);
        }
        columnOf[i] = columnWidth.size() - 1;
        columnWidth.back() = std::max(columnWidth.back(), sizes[i].cx);
        columnHeight.back() += sizes[i].cy;
    }
    std::vector<LONG> columnLeft;
    LONG width = 0, height = 0;
    // Columns 50 and 70 wide start at 3 and 3 + 50 + 6 = 59. The width comes to 126, and to 132
    // with both borders.
    for (size_t c = 0; c < columnWidth.size(); ++c) {
        if (c > 0) width += kColumnGap;
        columnLeft.push_back(kBorder + width);
        width += columnWidth[c];
        height = std::max(height, columnHeight[c]);
    }
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width + 2 * kBorder, height + 2 * kBorder);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
    RECT all{0, 0, width + 2 * kBorder, height + 2 * kBorder};
    FillRect(dc, &all, face);
    DeleteObject(face);

    auto line = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    std::vector<RECT> rects;
    LONG top = kBorder;
    for (size_t i = 0; i < items.size(); ++i) {
        // A new column starts again at the top.
        if (i > 0 && columnOf[i] != columnOf[i - 1]) {
            top = kBorder;
            if (items[i].flags & MF_MENUBARBREAK) {
                // With a column starting at 59 the line stands at 56, in the middle of the gap.
                const LONG middle = columnLeft[columnOf[i]] - kColumnGap / 2;
                line(middle, kBorder, middle, kBorder + height);
            }
        }
        const LONG left = columnLeft[columnOf[i]];
        // Takes the column's width and not the item's own, so a highlight fills the whole column.
        rects.push_back(RECT{left, top, left + columnWidth[columnOf[i]], top + sizes[i].cy});
        top += sizes[i].cy;
    }
    auto draw = [&](size_t i, UINT action, bool selected) {
        const MenuItem& item = items[i];
        if (item.flags & MF_SEPARATOR) {
            const LONG middle = (rects[i].top + rects[i].bottom) / 2;
            line(rects[i].left + 1, middle, rects[i].right - 1, middle);
        } else if (item.flags & MF_OWNERDRAW) {
            // The owner draws straight into the memory DC, and hwndItem carries the menu handle,
            // as it does for menus in Windows.
            DRAWITEMSTRUCT drawItem{ODT_MENU, 0, static_cast<UINT>(item.id), action,
                                    DrawState(item) | (selected ? ODS_SELECTED : 0u), reinterpret_cast<HWND>(menu),
                                    dc, rects[i], item.data};
            SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&drawItem));
        } else {
            DrawTextItem(dc, item, rects[i], selected);
            if (item.flags & MF_POPUP) DrawSubMenuArrow(dc, rects[i], selected);
        }
    };
    // The items are all drawn unselected first, so that the highlighted drawing of the picked one
    // lies on top.
    for (size_t i = 0; i < items.size(); ++i) draw(i, ODA_DRAWENTIRE, false);
    // The picked item (or the sub-menu holding it) is drawn highlighted, as
    // the pointer over it would show it.
    if (!path.empty()) draw(path.front(), ODA_SELECT, true);
    // The keys that answer the menu pass the thread's message-filter hooks
    // first (MSGF_MENU): Enter for a pick, Escape for a dismissal. A hook
    // that swallows Enter leaves the item unchosen and Escape follows; the
    // script holding no further input, the menu ends dismissed either way.
    if (answered != 0 && MenuKeySwallowed(owner, VK_RETURN, x, y)) answered = 0;
    // Also runs when a hook has just swallowed Enter, since that set answered to 0. Whether Escape
    // is swallowed changes nothing.
    if (answered == 0) MenuKeySwallowed(owner, VK_ESCAPE, x, y);
    {
        std::lock_guard<std::mutex> guard(m.lock);
        // Dropped a second time because the lock was free while messages were sent: a handler or
        // another thread may have tracked a menu meanwhile, and its drawing would leak.
        DropLastDrawing(m);
        // From here the table owns the DC and bitmap, until the next tracked menu or
        // PlatformResetMenus frees them.
        m.lastDc = dc;
        m.lastBitmap = bitmap;
        m.lastOldBitmap = oldBitmap;
        PlatformMenuRecord record{owner, POINT{x, y}, {}, {}, pick.id, answered};
        for (const MenuItem& item : items) {
            // The id of a sub-menu item is a handle, so -1 is recorded in its place. A separator
            // is recorded as 0.
            record.commandIds.push_back((item.flags & MF_POPUP) ? static_cast<UINT>(-1) : static_cast<UINT>(item.id));
            record.texts.push_back(item.text);
        }
        m.records.push_back(record);
        if (m.records.size() > kRecordsKept) m.records.pop_front();
    }
    // The caller gets the command itself, 0 for a dismissal, and no WM_COMMAND is posted.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(answered);
    // Posted and not sent, so the owner handles the command from its message queue. A dismissal
    // still returns TRUE below.
    if (answered != 0 && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, answered, 0);
    return TRUE;
}

// An id of 0 queues a dismissal, since a pick with neither id nor text matches nothing but still
// uses up its turn.
void PlatformQueueMenuPick(UINT commandId) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    m.picks.push_back(MenuPick{commandId, {}});
}

void PlatformQueueMenuPickText(LPCWSTR text) {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    // A null or empty text queues a dismissal in the same way.
    m.picks.push_back(MenuPick{0, text != nullptr ? std::u16string(text) : std::u16string()});
}

std::vector<PlatformMenuRecord> PlatformMenuRecords() {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    // A copy, oldest first, which later menus do not change.
    return std::vector<PlatformMenuRecord>(m.records.begin(), m.records.end());
}

// The DC stays owned by the table, so the caller must not delete it, and it is gone once another
// menu is tracked or the menus are reset.
HDC PlatformLastMenuDC() {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.lastDc;
}

// The menus themselves and their handles stay valid; only the script, the records and the last
// drawing go.
void PlatformResetMenus() {
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    m.picks.clear();
    m.records.clear();
    DropLastDrawing(m);
}
