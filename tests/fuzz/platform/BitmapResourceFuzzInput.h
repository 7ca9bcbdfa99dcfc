#pragma once
// One fuzz input through the RT_BITMAP reader: the bytes, registered as a
// module's bitmap resource, are loaded in the screen's format and as a DIB
// section, and each is stretched onto a small canvas and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinGdi.h"

namespace bitmapresourcefuzz {

inline HMODULE FuzzModule() { return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x77200000)); }

inline void Draw(HBITMAP bitmap) {
    HDC source = CreateCompatibleDC(nullptr);
    HDC canvas = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (GetDIBits(canvas, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) == 0) std::abort();
    const int width = info.bmiHeader.biWidth, height = std::abs(info.bmiHeader.biHeight);
    HBITMAP pixels = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    HGDIOBJ oldCanvas = SelectObject(canvas, pixels);
    StretchBlt(canvas, 0, 0, 8, 8, source, 0, 0, width, height, SRCCOPY);
    BitBlt(canvas, 0, 0, 8, 8, source, width - 4, height - 4, SRCINVERT);
    SelectObject(source, oldSource);
    SelectObject(canvas, oldCanvas);
    DeleteObject(pixels);
    DeleteDC(canvas);
    DeleteDC(source);
}

// Whether the bytes made a bitmap; both loads must agree.
inline bool Run(const uint8_t* data, size_t size) {
    PlatformRegisterResource(FuzzModule(), MAKEINTRESOURCEW(1), RT_BITMAP, data, static_cast<DWORD>(size));
    HBITMAP device = LoadBitmapW(FuzzModule(), MAKEINTRESOURCEW(1));
    HBITMAP section = static_cast<HBITMAP>(LoadImageW(FuzzModule(), MAKEINTRESOURCEW(1), IMAGE_BITMAP, 0, 0,
                                                      LR_CREATEDIBSECTION));
    PlatformUnregisterResources(FuzzModule());
    if ((device == nullptr) != (section == nullptr)) std::abort();
    if (device == nullptr) return false;
    Draw(device);
    Draw(section);
    DeleteObject(device);
    DeleteObject(section);
    return true;
}

}  // namespace bitmapresourcefuzz
