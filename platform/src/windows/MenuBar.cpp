// Menus from RT_MENU templates, the menu bars of top-level windows, and the
// bar's sub-menus opened from the keyboard.
#include <string>
#include "platform/src/windows/MenuBar.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinResource.h"

namespace {

// Reads a binary menu template into a live menu and keeps a window's bar as a window property
// rather than in the window itself. LoadMenuW checks the template's header and lets TemplateReader
// build the tree by recursion, one call for each level. SetMenu stores the handle under this
// property name, and GetMenu reads it back for DrawMenuBar and TrackMenuBar. The property holds
// only the handle, so GetMenu checks it again on each call.
const char16_t kMenuBarProp[] = u"KqPlatformMenuBar";
constexpr WORD kEnd = 0x80;
constexpr int kMostDepth = 8;
// Template flags pass through this mask before AppendMenuW, so the end mark 0x80 does not reach
// the menu as an item state.
constexpr UINT kKeptFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK | MF_MENUBARBREAK;

struct TemplateReader {
    const BYTE* bytes;
    DWORD size;
    DWORD at = 0;

    // Reads one little-endian word: bytes 34 12 give 0x1234. With fewer than two bytes left it
    // fails and leaves the position where it was.
    bool Word(WORD& out) {
        if (at + 2 > size) return false;
        out = static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return true;
    }
    bool Text(std::u16string& out) {
        for (WORD c = 0; Word(c);) {
            if (c == 0) return true;
            out += static_cast<char16_t>(c);
        }
        return false;
    }
    // One level of items up to the one marked as its end, appended to menu.
    bool Level(HMENU menu, int depth) {
        // The top level is depth 0, so nine nested levels pass and a tenth fails. This bounds the
        // recursion whatever the resource holds.
        if (depth > kMostDepth) return false;
        for (;;) {
            WORD flags = 0, id = 0;
            std::u16string text;
            // The order of the reads is the layout of an item: flags, then an id that pop-ups do
            // not have, then the text.
            if (!Word(flags) || (!(flags & MF_POPUP) && !Word(id)) || !Text(text)) return false;
            if (flags & MF_POPUP) {
                HMENU sub = CreatePopupMenu();
                if (!Level(sub, depth + 1) ||
                    !AppendMenuW(menu, MF_POPUP | (flags & kKeptFlags), reinterpret_cast<UINT_PTR>(sub), text.c_str())) {
                    // The sub-menu is not attached to its parent yet, so destroying the parent
                    // would not free it.
                    DestroyMenu(sub);
                    return false;
                }
            } else if ((flags & MF_SEPARATOR) || (id == 0 && text.empty())) {
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            } else {
                AppendMenuW(menu, MF_STRING | (flags & kKeptFlags), id, text.c_str());
            }
            // Tested after the item is added, because the mark sits on the last item of the level
            // itself.
            if (flags & kEnd) return true;
        }
    }
};

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The character after the text's single '&', or 0.
char16_t Mnemonic(const std::u16string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        // A doubled && is a literal ampersand and is skipped as a pair: "A && &b" gives B, "R&&D"
        // gives 0.
        if (text[i + 1] != u'&') return Upper(text[i + 1]);
        ++i;
    }
    return 0;
}

}  // namespace

HMENU LoadMenuW(HINSTANCE module, LPCWSTR name) {
    HRSRC found = FindResourceW(module, name, RT_MENU);
    if (found == nullptr) return nullptr;
    TemplateReader reader{static_cast<const BYTE*>(LockResource(LoadResource(module, found))),
                          SizeofResource(module, found)};
    WORD version = 1, offset = 0;
    if (reader.bytes == nullptr || !reader.Word(version) || !reader.Word(offset) || version != 0) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The offset counts from the end of the four-byte header, so 0 means that the items start at
    // byte 4. An offset past the end makes the first read in Level fail.
    reader.at += offset;
    HMENU menu = CreateMenu();
    if (!reader.Level(menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

BOOL SetMenu(HWND window, HMENU menu) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
        SetLastError(ERROR_CHILD_WINDOW_MENU);
        return FALSE;
    }
    if (menu != nullptr && !IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (menu == nullptr) {
        // Only the property goes; the menu itself is not destroyed, here or when another one
        // replaces it.
        RemovePropW(window, kMenuBarProp);
        return TRUE;
    }
    return SetPropW(window, kMenuBarProp, menu);
}

HMENU GetMenu(HWND window) {
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) return nullptr;
    HMENU menu = static_cast<HMENU>(GetPropW(window, kMenuBarProp));
    // The menu may have been destroyed since SetMenu, and such a handle counts as no menu.
    return menu != nullptr && IsMenu(menu) ? menu : nullptr;
}

BOOL DrawMenuBar(HWND window) {
    if (GetMenu(window) != nullptr) return TRUE;
    SetLastError(IsWindow(window) ? ERROR_INVALID_MENU_HANDLE : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

namespace kqplatform::menu {

void TrackMenuBar(HWND window, WCHAR key) {
    HMENU bar = GetMenu(window);
    if (bar == nullptr) return;
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(bar, i);
        if (sub == nullptr) continue;
        // The first call asks only for the length; the buffer then has one more character for the
        // terminator, which resize cuts off again.
        const int length = GetMenuStringW(bar, static_cast<UINT>(i), nullptr, 0, MF_BYPOSITION);
        std::u16string title(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
        GetMenuStringW(bar, static_cast<UINT>(i), title.data(), length + 1, MF_BYPOSITION);
        title.resize(static_cast<size_t>(length > 0 ? length : 0));
        if (key != 0 && Mnemonic(title) != Upper(key)) continue;
        // A disabled match ends the search, so no later item with the same mnemonic opens instead.
        // With key 0 this applies to the first item that has a sub-menu.
        if (GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) return;
        // Sent before the sub-menu opens, so the window can still update its items.
        SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        // The sub-menu opens at the top left of the client area, whichever item it belongs to.
        POINT corner{0, 0};
        ClientToScreen(window, &corner);
        TrackPopupMenu(sub, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, corner.x, corner.y, 0, window, nullptr);
        return;
    }
}

}  // namespace kqplatform::menu
