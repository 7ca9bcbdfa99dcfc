#pragma once
// A window's pixels, for tests that look at what a control drew: one pixel
// of its client area as it is now, or a picture read back from a PNG of it.
#include <algorithm>
#include <cstddef>
#include <vector>
#include "platform/gdi/WinGdi.h"

namespace kqtest {

// The colour of the window's client pixel (x, y), read through its DC.
inline COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// The pixels of a picture, row by row, as PlatformGdiReadPng reads them.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The centre of the pixels of colour inside area; (-1, -1) when none.
    POINT CentreOf(const RECT& area, COLORREF colour) const {
        int left = area.right, top = area.bottom, right = area.left - 1, bottom = area.top - 1;
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height); ++y)
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width); ++x)
                if (At(x, y) == colour) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < left) return POINT{-1, -1};
        return POINT{(left + right) / 2, (top + bottom) / 2};
    }
};

}  // namespace kqtest
