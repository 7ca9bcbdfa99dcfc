#include "registration/elements/PageBackground.h"

#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/elements/ElementRect.h"

PageBackground& PageBackgroundInForce() {
    static PageBackground* background = new PageBackground;
    return *background;
}

namespace {

void Fill(HDC hdc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

bool DrawPageBackground(HDC hdc, HBITMAP bitmap, unsigned style, const COLORREF* colour, const RECT& rect) {
    if (hdc == nullptr) return false;
    const bool contrast = AccessibilitySettings::Get().InContrastMode();
    if ((style & kBackgroundContrast) && contrast) {
        Fill(hdc, rect, GetSysColor(COLOR_BTNFACE));
        return true;
    }
    BITMAP size{};
    if (bitmap != nullptr && GetObjectW(bitmap, sizeof size, &size) != 0) {
        RECT drawn{rect.left, rect.top, rect.left + size.bmWidth, rect.top + size.bmHeight};
        if (style & kBackgroundStretch) {
            drawn = rect;
        } else {
            RECT scaled{0, 0, size.bmWidth, size.bmHeight};
            ScaleToScreen(scaled);
            drawn.right = rect.left + (scaled.right - scaled.left);
            drawn.bottom = rect.top + (scaled.bottom - scaled.top);
        }
        HDC source = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(source, bitmap);
        SetStretchBltMode(hdc, COLORONCOLOR);
        StretchBlt(hdc, drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top, source, 0, 0,
                   size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        if (colour != nullptr && drawn.bottom < rect.bottom) {
            Fill(hdc, RECT{rect.left, drawn.bottom, rect.right, rect.bottom},
                 contrast ? GetSysColor(COLOR_BTNFACE) : *colour);
        }
    } else if (colour != nullptr) {
        Fill(hdc, rect, contrast ? GetSysColor(COLOR_BTNFACE) : *colour);
    } else {
        // The erase is answered as done, so without a bitmap or colour the
        // dialog colour stands in: a hidden element leaves no pixels behind.
        Fill(hdc, rect, GetSysColor(COLOR_BTNFACE));
    }
    return true;
}
