#include "utilities/utilitiesdll/ui/MouseCursor.h"

#include "platform/windows/WinCursor.h"

MouseCursor::MouseCursor(LPCWSTR name, HINSTANCE instance) : m_previous(nullptr), m_restore(false) {
    if (GetCursor() == nullptr) return;
    HCURSOR cursor = LoadCursorW(instance, name);
    if (cursor == nullptr) return;
    m_previous = SetCursor(cursor);
    m_restore = true;
}

MouseCursor::~MouseCursor() {
    if (m_restore) SetCursor(m_previous);
}
