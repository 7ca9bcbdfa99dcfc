// System cursors and the per-thread current cursor.
#include "platform/windows/WinCursor.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/system/WinError.h"
#include "platform/windows/WinResource.h"

namespace {

struct CursorObject {
    WORD id;
};

// Handles are the addresses of these objects.
CursorObject g_systemCursors[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32642}, {32643},
                                  {32644}, {32645}, {32646}, {32648}, {32649}, {32650}, {32651}};

HCURSOR HandleOf(CursorObject& cursor) { return reinterpret_cast<HCURSOR>(&cursor); }

// A module's cursors, one shared object per module and name, never freed.
std::mutex g_moduleCursorsLock;
std::map<std::pair<HINSTANCE, std::u16string>, CursorObject*>& ModuleCursors() {
    static auto* cursors = new std::map<std::pair<HINSTANCE, std::u16string>, CursorObject*>();
    return *cursors;
}

bool IsSystemCursor(HCURSOR cursor) {
    for (CursorObject& candidate : g_systemCursors) {
        if (HandleOf(candidate) == cursor) return true;
    }
    return false;
}

bool IsKnownCursor(HCURSOR cursor) {
    if (IsSystemCursor(cursor)) return true;
    std::lock_guard<std::mutex> guard(g_moduleCursorsLock);
    for (const auto& entry : ModuleCursors()) {
        if (HandleOf(*entry.second) == cursor) return true;
    }
    return false;
}

std::u16string CursorKey(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) {
        const std::string digits = std::to_string(reinterpret_cast<ULONG_PTR>(name));
        return u"#" + std::u16string(digits.begin(), digits.end());
    }
    std::u16string key(name);
    for (char16_t& c : key) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return key;
}

HCURSOR Arrow() { return HandleOf(g_systemCursors[0]); }

struct ThreadCursor {
    bool set = false;
    HCURSOR cursor = nullptr;
};
thread_local ThreadCursor t_cursor;

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance != nullptr && name != nullptr) {
        if (FindResourceW(instance, name, RT_GROUP_CURSOR) == nullptr) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(g_moduleCursorsLock);
        CursorObject*& cursor = ModuleCursors()[{instance, CursorKey(name)}];
        if (cursor == nullptr) cursor = new CursorObject{IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)) : WORD(0)};
        return HandleOf(*cursor);
    }
    if (instance == nullptr && IS_INTRESOURCE(name)) {
        WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        for (CursorObject& cursor : g_systemCursors) {
            if (cursor.id == id) return HandleOf(cursor);
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (cursor != nullptr && !IsKnownCursor(cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    HCURSOR previous = GetCursor();
    t_cursor.set = true;
    t_cursor.cursor = cursor;
    return previous;
}

HCURSOR GetCursor() { return t_cursor.set ? t_cursor.cursor : Arrow(); }
