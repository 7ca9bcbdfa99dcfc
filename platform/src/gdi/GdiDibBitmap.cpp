// CreateDIBitmap: a compatible bitmap with a device-independent picture
// copied in.
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/process/WinThread.h"

// Creates a bitmap compatible with hdc, or with the screen when hdc is null, and with CBM_INIT
// draws the picture into it through a temporary memory context. The size comes from header alone,
// a negative height counting as its absolute value, and the bitmap is returned even if drawing
// fails.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (header == nullptr || header->biWidth <= 0 || header->biHeight == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int width = header->biWidth;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HDC screen = hdc != nullptr ? hdc : GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    if (bitmap != nullptr && (init & CBM_INIT) != 0 && bits != nullptr && info != nullptr) {
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                          static_cast<UINT>(height), bits, info, usage);
        // Takes the new bitmap out of the context, so the caller can select it elsewhere or delete
        // it.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (hdc == nullptr) ReleaseDC(nullptr, screen);
    return bitmap;
}
