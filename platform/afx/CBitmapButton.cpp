#include "platform/afx/CBitmapButton.h"

#include "platform/gdi/WinBitmapResource.h"
#include "platform/afx/CWinApp.h"

void CBitmapButton::FreeBitmaps() {
    for (HBITMAP& bitmap : m_bitmaps) {
        if (bitmap != nullptr) ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

BOOL CBitmapButton::LoadBitmaps(LPCWSTR normal, LPCWSTR pressed, LPCWSTR focused, LPCWSTR disabled) {
    FreeBitmaps();
    const LPCWSTR names[kSlots] = {normal, pressed, focused, disabled};
    for (int slot = 0; slot < kSlots; ++slot) {
        if (names[slot] != nullptr && names[slot][0] != u'\0')
            m_bitmaps[slot] = ::LoadBitmapW(AfxGetResourceHandle(), names[slot]);
    }
    return m_bitmaps[kNormal] != nullptr;
}

void CBitmapButton::SizeToContent() {
    BITMAP size{};
    if (m_hWnd == nullptr || m_bitmaps[kNormal] == nullptr ||
        ::GetObjectW(m_bitmaps[kNormal], sizeof size, &size) != static_cast<int>(sizeof size))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.bmWidth, size.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item == nullptr || item->hDC == nullptr) return;
    HBITMAP bitmap = m_bitmaps[kNormal];
    if (item->itemState & ODS_SELECTED)
        bitmap = m_bitmaps[kPressed];
    else if ((item->itemState & ODS_DISABLED) && m_bitmaps[kDisabled] != nullptr)
        bitmap = m_bitmaps[kDisabled];
    else if ((item->itemState & ODS_FOCUS) && m_bitmaps[kFocused] != nullptr)
        bitmap = m_bitmaps[kFocused];
    if (bitmap == nullptr) return;
    HDC memory = ::CreateCompatibleDC(item->hDC);
    if (memory == nullptr) return;
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    const RECT& r = item->rcItem;
    ::BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
}
