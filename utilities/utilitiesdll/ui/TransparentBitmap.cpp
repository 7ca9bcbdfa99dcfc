// ZelorUtilities: drawing a bitmap with a transparent colour over a window.
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

#include "platform/windows/WinUser.h"

namespace ZelorUtilities {

bool DrawTransparentBmp(HDC dc, HWND reference, HBITMAP bitmap, HWND target, COLORREF transparent, bool stretch) {
    RECT origin{};
    RECT client{};
    RECT place{};
    if (dc == nullptr || bitmap == nullptr || !GetWindowRect(reference, &origin) ||
        !GetClientRect(reference, &client) || !GetWindowRect(target, &place))
        return false;
    origin.top = origin.bottom - client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) == 0 && info.bmiHeader.biWidth == 0) return false;
    int bitmapWidth = info.bmiHeader.biWidth;
    int bitmapHeight = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight;
    if (bitmapWidth <= 0 || bitmapHeight <= 0) return false;
    int width = stretch ? place.right - place.left : bitmapWidth;
    int height = stretch ? place.bottom - place.top : bitmapHeight;
    HDC source = CreateCompatibleDC(dc);
    if (source == nullptr) return false;
    HGDIOBJ old = SelectObject(source, bitmap);
    bool drawn = old != nullptr && TransparentBlt(dc, place.left - origin.left, place.top - origin.top, width, height,
                                                  source, 0, 0, bitmapWidth, bitmapHeight, transparent);
    if (old != nullptr) SelectObject(source, old);
    DeleteDC(source);
    return drawn;
}

bool DrawTransparentBmp(HWND reference, HBITMAP bitmap, HWND target, COLORREF transparent, bool stretch) {
    HDC dc = GetDC(reference);
    if (dc == nullptr) return false;
    bool drawn = DrawTransparentBmp(dc, reference, bitmap, target, transparent, stretch);
    ReleaseDC(reference, dc);
    return drawn;
}

}  // namespace ZelorUtilities
