#pragma once
// One fuzz input as the startup menu's background file: the check, and when
// it keeps the file, one paint of its bitmap into a memory context as the
// menu draws it. Nothing may be read past the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinVfw.h"
#include "startup/StartupBackground.h"

namespace startupbackgroundfuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy: a read past the file is a sanitizer finding.
    const std::vector<unsigned char> file(data, data + size);
    if (!IsDrawableBackgroundFile(file)) return true;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 64, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, canvas);
    HDRAWDIB drawDib = nullptr;
    const bool drawn = DrawBackgroundFile(drawDib, memory, file);
    DrawDibClose(drawDib);
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    return drawn;
}

}  // namespace startupbackgroundfuzz
