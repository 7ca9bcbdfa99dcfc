#pragma once
// The page background in force (set by the page-script directives, copied
// into each page when it is made) and the drawing of a page's or the
// wizard's background.
#include <optional>

#include "platform/gdi/WinGdi.h"
#include "registration/script/PmString.h"

constexpr unsigned kBackgroundStretch = 0x1;   // the bitmap stretched over the page
constexpr unsigned kBackgroundContrast = 0x2;  // button face instead in high-contrast mode

struct PageBackground {
    PmString bitmapName;  // empty: none
    unsigned style = 0;
    std::optional<COLORREF> colour;
};

// The process-wide background in force.
PageBackground& PageBackgroundInForce();

// Paints rect: the button-face colour in contrast mode (style 0x2), else the
// bitmap at the rectangle's origin (stretched over it with 0x1, else at its
// own size scaled to the screen) with the colour below it, or the colour
// alone. False without a context.
bool DrawPageBackground(HDC hdc, HBITMAP bitmap, unsigned style, const COLORREF* colour, const RECT& rect);
