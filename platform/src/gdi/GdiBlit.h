#pragma once
// The blit core shared by BitBlt, StretchBlt, TransparentBlt and picture
// rendering: stretching by the stretch mode, the raster operations offered,
// and the conversions between colour and monochrome contexts.
#include <cstdint>
#include <vector>
#include "platform/src/gdi/GdiContext.h"

namespace kqplatform::gdi {

struct BlitSource {
    const Surface* pixels = nullptr;
    // A monochrome source: white pixels take the destination's background
    // colour, black ones its text colour.
    bool mono = false;
    // Onto a monochrome destination this colour gives white, every other black.
    COLORREF background = RGB(255, 255, 255);
    // Per pixel, non-zero: left out (a picture's transparent colour).
    const std::vector<uint8_t>* hidden = nullptr;
    // Source pixels of this colour are left out.
    bool keyed = false;
    uint32_t key = 0;
};

// Stretches the source rectangle (surface pixels; a width or height of the
// other sign than the destination's mirrors) onto the logical rectangle of
// dc with rop (SRCCOPY, SRCINVERT or SRCAND) and the stretch mode given.
// Clipped to the surface and the context's clip. False with
// ERROR_NOT_SUPPORTED for another rop.
bool StretchOnto(Dc& dc, int x, int y, int width, int height, const BlitSource& source, int xSrc, int ySrc,
                 int srcWidth, int srcHeight, DWORD rop, int stretchMode);

// Whether the context draws on a monochrome bitmap.
bool IsMono(const Dc& dc);

}  // namespace kqplatform::gdi
