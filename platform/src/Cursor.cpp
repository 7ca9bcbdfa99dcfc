// System cursors and the per-thread current cursor.
#include "platform/WinCursor.h"

#include "platform/WinError.h"

namespace {

struct CursorObject {
    WORD id;
};

// Handles are the addresses of these objects.
CursorObject g_systemCursors[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32642}, {32643},
                                  {32644}, {32645}, {32646}, {32648}, {32649}, {32650}, {32651}};

HCURSOR HandleOf(CursorObject& cursor) { return reinterpret_cast<HCURSOR>(&cursor); }

bool IsSystemCursor(HCURSOR cursor) {
    for (CursorObject& candidate : g_systemCursors) {
        if (HandleOf(candidate) == cursor) return true;
    }
    return false;
}

HCURSOR Arrow() { return HandleOf(g_systemCursors[0]); }

struct ThreadCursor {
    bool set = false;
    HCURSOR cursor = nullptr;
};
thread_local ThreadCursor t_cursor;

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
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
    if (cursor != nullptr && !IsSystemCursor(cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    HCURSOR previous = GetCursor();
    t_cursor.set = true;
    t_cursor.cursor = cursor;
    return previous;
}

HCURSOR GetCursor() { return t_cursor.set ? t_cursor.cursor : Arrow(); }
