#pragma once
// One fuzz input through the hosted browser's page path: the bytes through
// the sanitizer, laid out by litehtml at two widths and painted onto a
// memory context each time.
#include <cstddef>
#include <cstdint>
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinOleEmbedding.h"

namespace webpagefuzz {

// The laid-out height at the wider width.
inline int Run(const uint8_t* data, size_t size) {
    HDC canvas = CreateCompatibleDC(nullptr);
    HBITMAP pixels = CreateBitmap(320, 240, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(canvas, pixels);
    const char* bytes = reinterpret_cast<const char*>(data);
    int height = PlatformWebPageRender(bytes, size, 320, 240, canvas);
    PlatformWebPageRender(bytes, size, 37, 240, canvas);
    SelectObject(canvas, old);
    DeleteObject(pixels);
    DeleteDC(canvas);
    return height;
}

}  // namespace webpagefuzz
