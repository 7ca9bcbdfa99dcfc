// Blits between contexts: BitBlt, StretchBlt and TransparentBlt.
#include "platform/src/gdi/GdiBlit.h"

#include <algorithm>
#include <cmath>
#include "platform/system/WinError.h"

namespace kqplatform::gdi {

namespace {

// A logical edge in device pixels; mirrored, the edge lands one pixel right
// of the mirrored point, as ToDeviceRect places it.
void Edge(const DcState& s, int x, int y, long& dx, long& dy) {
    double fx, fy;
    ToDevice(s, x, y, fx, fy);
    // Unscaled at a mirroring width of 100, logical edge 0 maps to pixel 99 and lands on 100, edge
    // 10 lands on 90, so cells [0, 10) cover device pixels [90, 100).
    dx = std::lround(fx) + (MirrorWidth(s) ? 1 : 0);
    dy = std::lround(fy);
}

// The pixel standing for source cells [x0, x1) x [y0, y1) (never empty) by
// the stretch mode: the first cell, or the cells ANDed (BLACKONWHITE), ORed
// (WHITEONBLACK) or averaged (HALFTONE).
uint32_t Sample(const Surface& s, int x0, int x1, int y0, int y1, int mode) {
    const uint32_t first = s.pixels[static_cast<size_t>(y0) * s.width + x0];
    if (mode == COLORONCOLOR || (x1 - x0 == 1 && y1 - y0 == 1)) return first;
    // The neutral start for each operation: all ones for AND, zero for OR.
    uint32_t all = mode == BLACKONWHITE ? 0xFFFFFF : 0;
    uint64_t r = 0, g = 0, b = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = s.pixels[static_cast<size_t>(y) * s.width + x];
            if (mode == BLACKONWHITE) all &= p;
            else if (mode == WHITEONBLACK) all |= p;
            r += p >> 16 & 0xFF;
            g += p >> 8 & 0xFF;
            b += p & 0xFF;
        }
    if (mode != HALFTONE) return all;
    // At least 1, as the cell range is never empty. The divisions truncate, so 0 and 255 average
    // to 127.
    uint64_t n = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
    return static_cast<uint32_t>((r / n) << 16 | (g / n) << 8 | (b / n));
}

// Source cells [from, to) of destination cell i of span cells stretched over
// size source cells.
void Cells(int i, int span, int size, int& from, int& to) {
    // Shrinking 10 cells to 3 gives [0, 3), [3, 6) and [6, 10), without gap or overlap. Enlarging
    // 2 cells to 5 would give empty ranges, so the end is held at least one past the start. The
    // products are 64-bit to avoid overflow.
    from = static_cast<int>(static_cast<int64_t>(i) * size / span);
    to = std::max(from + 1, static_cast<int>(static_cast<int64_t>(i + 1) * size / span));
}

// The pixels a context reads: a memory context's bitmap or its raster.
const Surface* SourceSurface(Dc& dc) {
    if (dc.kind == DcKind::Memory) return &static_cast<Bitmap*>(dc.state.bitmap.get())->surface;
    return Target(dc);
}

bool ValidRop(DWORD rop) { return rop == SRCCOPY || rop == SRCINVERT || rop == SRCAND; }

// A blit between two contexts with the logical rectangles given; the source
// read through its own transform and layout.
BOOL Blit(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
          int srcHeight, DWORD rop, const BlitSource* keyed, int mode) {
    // Tested before the handles are looked up, so an unsupported operation is reported even when a
    // context is invalid.
    if (!ValidRop(rop)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto guard = Lock();
    Dc* to = FindDc(dest);
    Dc* from = FindDc(source);
    if (to == nullptr || from == nullptr) return FALSE;
    const Surface* read = SourceSurface(*from);
    if (read == nullptr || Target(*to) == nullptr) return FALSE;
    // Only the key and hidden settings of keyed survive; pixels, mono and background are
    // overwritten from the source context below.
    BlitSource s = keyed ? *keyed : BlitSource{};
    // A context blitting onto itself reads the pixels as they were.
    Surface copy;
    // Without the copy, moving a picture down by one row would read rows already overwritten.
    if (read == Target(*to)) {
        copy = *read;
        read = &copy;
    }
    s.pixels = read;
    s.mono = IsMono(*from);
    s.background = from->state.bkColour;
    long x0, y0, x1, y1;
    Edge(from->state, xSrc, ySrc, x0, y0);
    Edge(from->state, xSrc + srcWidth, ySrc + srcHeight, x1, y1);
    // Zero stands for the destination's own stretch mode; StretchBlt passes it, the other two
    // calls force COLORONCOLOR.
    if (mode == 0) mode = to->state.stretchMode;
    // The extents keep their sign: a mirrored source gives a negative width, which StretchOnto
    // weighs against the destination's direction.
    return StretchOnto(*to, x, y, width, height, s, static_cast<int>(x0), static_cast<int>(y0),
                       static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), rop, mode)
               ? TRUE
               : FALSE;
}

}  // namespace

bool IsMono(const Dc& dc) {
    // The kind is tested first because the bitmap is only looked at for memory contexts.
    return dc.kind == DcKind::Memory && static_cast<const Bitmap*>(dc.state.bitmap.get())->bitCount == 1;
}

// Walks the destination pixels inside the clip and maps each one back to a range of source cells,
// so enlarging leaves no holes and clipped parts cost nothing.
bool StretchOnto(Dc& dc, int x, int y, int width, int height, const BlitSource& source, int xSrc, int ySrc,
                 int srcWidth, int srcHeight, DWORD rop, int stretchMode) {
    if (!ValidRop(rop)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    Surface* target = Target(dc);
    const Surface* src = source.pixels;
    if (target == nullptr || src == nullptr) return false;
    long dx0, dy0, dx1, dy1;
    Edge(dc.state, x, y, dx0, dy0);
    Edge(dc.state, x + width, y + height, dx1, dy1);
    // Turned only when exactly one side runs backwards; two mirrored contexts cancel out.
    bool flipX = (dx1 < dx0) != (srcWidth < 0);
    bool flipY = (dy1 < dy0) != (srcHeight < 0);
    // A mirrored context turns pictures unless it preserves their orientation.
    if (MirrorWidth(dc.state) && (dc.state.layout & LAYOUT_BITMAPORIENTATIONPRESERVED)) flipX = !flipX;
    const long left = std::min(dx0, dx1), top = std::min(dy0, dy1);
    const int dw = static_cast<int>(std::labs(dx1 - dx0)), dh = static_cast<int>(std::labs(dy1 - dy0));
    // The lower edge whatever the sign: xSrc 20 with width -8 covers [12, 20).
    const int sx = std::min(xSrc, xSrc + srcWidth), sy = std::min(ySrc, ySrc + srcHeight);
    const int sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return true;
    // Starting from the surface's bounds keeps every target index below in range, even if the
    // context's clip reaches further.
    RECT clip{0, 0, target->width, target->height};
    if (dc.state.clipped) {
        clip.left = std::max(clip.left, dc.state.clip.left);
        clip.top = std::max(clip.top, dc.state.clip.top);
        clip.right = std::min(clip.right, dc.state.clip.right);
        clip.bottom = std::min(clip.bottom, dc.state.clip.bottom);
    }
    const bool toMono = IsMono(dc);
    const uint32_t sourceBack = ToPixel(source.background);
    const uint32_t white = ToPixel(dc.state.bkColour), black = ToPixel(dc.state.textColour);
    const long yEnd = std::min<long>(top + dh, clip.bottom), xEnd = std::min<long>(left + dw, clip.right);
    for (long ty = std::max<long>(top, clip.top); ty < yEnd; ++ty) {
        // Counted from the unclipped top, so a clipped blit shows the same pixels as a whole one:
        // with top at -5, row 0 takes picture row 5.
        int fy = static_cast<int>(ty - top);
        if (flipY) fy = dh - 1 - fy;
        int r0, r1;
        Cells(fy, dh, sh, r0, r1);
        r0 += sy;
        r1 = std::min(r1 + sy, src->height);
        // Rows outside the source leave the destination untouched. Passing this test also means r1
        // is above r0, which Sample needs; the columns below work alike.
        if (r0 < 0 || r0 >= src->height) continue;
        for (long tx = std::max<long>(left, clip.left); tx < xEnd; ++tx) {
            int fx = static_cast<int>(tx - left);
            if (flipX) fx = dw - 1 - fx;
            int c0, c1;
            Cells(fx, dw, sw, c0, c1);
            c0 += sx;
            c1 = std::min(c1 + sx, src->width);
            if (c0 < 0 || c0 >= src->width) continue;
            // The first cell alone decides whether the pixel is hidden or keyed out, even when the
            // stretch mode combines several cells.
            const size_t at = static_cast<size_t>(r0) * src->width + c0;
            // Pixels past the end of a short hidden list count as visible.
            if (source.hidden != nullptr && at < source.hidden->size() && (*source.hidden)[at]) continue;
            if (source.keyed && src->pixels[at] == source.key) continue;
            uint32_t p = Sample(*src, c0, c1, r0, r1, stretchMode);
            if (source.mono && !toMono) p = p != 0 ? white : black;
            else if (!source.mono && toMono) p = p == sourceBack ? 0xFFFFFF : 0;
            uint32_t& d = target->pixels[static_cast<size_t>(ty) * target->width + tx];
            // The last branch is SRCINVERT, the one operation left after the check at the top.
            d = rop == SRCCOPY ? p : rop == SRCAND ? (d & p) : (d ^ p);
        }
    }
    return true;
}

}  // namespace kqplatform::gdi

using namespace kqplatform::gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop) {
    // An empty or negative size succeeds without looking at either context, so negative sizes do
    // not mirror here as they do in StretchBlt. An unsupported operation still goes on to Blit for
    // its error.
    if (ValidRop(rop) && (width <= 0 || height <= 0)) return TRUE;
    return Blit(dest, x, y, width, height, source, xSrc, ySrc, width, height, rop, nullptr, COLORONCOLOR);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
    return Blit(dest, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop, nullptr, 0);
}

BOOL TransparentBlt(HDC dest, int xDest, int yDest, int destWidth, int destHeight, HDC source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, UINT transparent) {
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BlitSource keyed;
    keyed.keyed = true;
    // Reordered to match surface pixels: RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as
    // a pixel.
    keyed.key = ToPixel(transparent);
    // COLORONCOLOR takes single source pixels, so the key colour is not blended into its
    // neighbours when shrinking.
    return Blit(dest, xDest, yDest, destWidth, destHeight, source, xSrc, ySrc, srcWidth, srcHeight, SRCCOPY, &keyed,
                COLORONCOLOR);
}
