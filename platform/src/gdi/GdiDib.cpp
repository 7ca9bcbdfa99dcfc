// Device-independent bitmaps: GetDIBits, StretchDIBits and SetDIBitsToDevice.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/src/gdi/GdiContext.h"
#include "platform/system/WinError.h"

using namespace kqplatform::gdi;

namespace {

// Moves pixels between caller-supplied DIB memory and the surfaces of this GDI layer, which hold
// one 0xRRGGBB value per pixel, top row first. GetDIBits reads a bitmap out into the caller's
// format. StretchDIBits and SetDIBitsToDevice share one path in the other direction: ReadSource
// checks the header and resolves colours into a SourceDib, Target picks the surface, and
// DrawSource samples the one onto the other. The exported functions hold Lock() throughout, since
// contexts and objects come from shared tables. Row sizes are rounded up to 4 bytes, so 10 pixels
// at 24 bits take 32 bytes.
size_t Stride(LONG width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

// Entries in the colour table after the header. A biClrUsed above what the depth can index is cut
// down: 20 at 4 bits gives 16, and 0 means the full 16.
int TableSize(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    if (h.biClrUsed != 0) return static_cast<int>(std::min<DWORD>(h.biClrUsed, 1u << h.biBitCount));
    return 1 << h.biBitCount;
}

// 5-5-5 channels to 8 bits.
uint32_t From555(uint16_t v) {
    // Repeats the top bits in the low ones so that the range ends stay exact: 31 becomes 248 | 7 =
    // 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
    auto c = [](int x) { return static_cast<uint32_t>((x << 3) | (x >> 2)); };
    return (c((v >> 10) & 31) << 16) | (c((v >> 5) & 31) << 8) | c(v & 31);
}

// A checked view of the caller's picture. h and bits point into the caller's memory and are not
// owned, so a SourceDib must not outlive the call that filled it.
struct SourceDib {
    const BITMAPINFOHEADER* h;
    const uint8_t* bits;
    std::vector<uint32_t> colours;  // resolved colour table
    size_t stride;
    bool bottomUp;
    LONG width, height;
    // The scan lines bits holds, in storage order (from the bottom of a
    // bottom-up picture): the first and how many.
    LONG firstScan, scanCount;

    // Whether bits holds row y, counted from the top of the picture.
    bool Holds(LONG y) const {
        // With height 10, bottom-up, firstScan 2 and scanCount 3, row 7 is scan 2 and is held,
        // while row 4 is scan 5 and is not.
        LONG scan = bottomUp ? height - 1 - y : y;
        return y >= 0 && y < height && scan >= firstScan && scan < firstScan + scanCount;
    }
    uint32_t Colour(unsigned index) const { return index < colours.size() ? colours[index] : 0; }
    // (x, y) with y counted from the top of the picture; Holds(y) must be true.
    uint32_t At(LONG x, LONG y) const {
        // bits starts at firstScan, not at the picture's first scan line, so firstScan is taken
        // off before the stride is applied. A row that Holds refuses would read outside the
        // buffer.
        LONG row = (bottomUp ? height - 1 - y : y) - firstScan;
        const uint8_t* r = bits + stride * row;
        switch (h->biBitCount) {
        // A colour table may be shorter than the depth allows (biClrUsed):
        // indexes past it are black.
        case 1: return Colour((r[x / 8] >> (7 - x % 8)) & 1);
        case 4: return Colour((r[x / 2] >> (x % 2 ? 0 : 4)) & 15);
        case 8: return Colour(r[x]);
        case 16: {
            uint16_t v;
            std::memcpy(&v, r + x * 2, 2);
            return From555(v);
        }
        // Bytes are stored blue, green, red; the result is 0xRRGGBB like the surface pixels. The
        // default case is 32 bits, because ReadSource lets no other depth through, and its fourth
        // byte is ignored.
        case 24: return (r[x * 3 + 2] << 16) | (r[x * 3 + 1] << 8) | r[x * 3];
        default: return (r[x * 4 + 2] << 16) | (r[x * 4 + 1] << 8) | r[x * 4];
        }
    }
};

}  // namespace

int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, void* bits, LPBITMAPINFO info, UINT usage) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    auto object = FindObject(handle);
    if (dc == nullptr || !object || object->kind != Kind::Bitmap || info == nullptr ||
        info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto* bitmap = static_cast<Bitmap*>(object.get());
    // A bitmap selected into another context is refused; one selected into hdc itself can be read.
    if (bitmap->selectedInto != nullptr && bitmap->selectedInto != hdc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    const Surface& s = bitmap->surface;
    bool indexed = !bitmap->indices.empty();
    // A zero bit count asks for the bitmap's own description. With no bits buffer the call ends
    // here with 1; with one, it goes on and copies in the format just filled in.
    if (h.biBitCount == 0) {
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(indexed || bitmap->bitCount == 24 ? bitmap->bitCount
                                                                           : (bitmap->bitCount == 1 ? 1 : 32));
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(Stride(s.width, h.biBitCount) * s.height);
        h.biXPelsPerMeter = bitmap->xPelsPerMeter;
        h.biYPelsPerMeter = bitmap->yPelsPerMeter;
        h.biClrUsed = indexed ? static_cast<DWORD>(bitmap->table.size()) : 0;
        h.biClrImportant = 0;
        if (bits == nullptr) return 1;
    }
    // The caller named a depth but gave no buffer: only the size fields are filled in, for that
    // depth, and the return value is the bitmap's height.
    if (bits == nullptr) {
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        h.biSizeImage = static_cast<DWORD>(Stride(s.width, h.biBitCount) * s.height);
    }
    int bitCount = h.biBitCount;
    // In the bitmap's own depth the stored indexes and table are handed out unchanged. Depths 4
    // and 8 pass the next check only this way, as there is no conversion from colours to a palette
    // here.
    bool ownFormat = indexed && bitCount == bitmap->bitCount;
    if (bitCount != 1 && bitCount != 16 && bitCount != 24 && bitCount != 32 && !ownFormat) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The colour table.
    if (bitCount <= 8) {
        if (ownFormat) {
            // Writes every entry of the bitmap's table, so the caller's BITMAPINFO needs room for
            // all of them, whatever biClrUsed held on entry.
            for (size_t i = 0; i < bitmap->table.size(); ++i) info->bmiColors[i] = bitmap->table[i];
            h.biClrUsed = static_cast<DWORD>(bitmap->table.size());
        } else {
            // Only 1 bit per pixel gets here, so two entries are enough: index 0 black and index 1
            // white, matching the threshold used below.
            info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
            info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
            h.biClrUsed = 0;
        }
    }
    if (bits == nullptr) return static_cast<int>(s.height);
    // The smaller of the requested and real heights limits the scan lines; a requested height of 0
    // copies none.
    LONG height = std::abs(h.biHeight) < s.height ? std::abs(h.biHeight) : s.height;
    bool bottomUp = h.biHeight > 0;
    size_t stride = Stride(s.width, bitCount);
    auto* out = static_cast<uint8_t*>(bits);
    UINT copied = 0;
    for (UINT line = start; line < start + lines && static_cast<LONG>(line) < height; ++line, ++copied) {
        // line counts from the bottom for a bottom-up request, as rows are stored.
        LONG y = bottomUp ? s.height - 1 - static_cast<LONG>(line) : static_cast<LONG>(line);
        uint8_t* row = out + stride * (line - start);
        // The 1 and 4 bit cases OR their pixels into the row, so it must be zero first; this also
        // clears the padding bytes.
        std::memset(row, 0, stride);
        for (LONG x = 0; x < s.width; ++x) {
            uint32_t p = s.pixels[static_cast<size_t>(y) * s.width + x];
            size_t at = static_cast<size_t>(y) * s.width + x;
            switch (bitCount) {
            case 1: {
                // White when the channels average 128 or more: 128+128+128 = 384 is white, 127
                // three times is 381 and black.
                bool white = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) >= 384;
                // The stored index wins over brightness, because the table copied out above may
                // give index 0 or 1 any colour.
                if (ownFormat) white = bitmap->indices[at] != 0;
                if (white) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                break;
            }
            case 4: row[x / 2] |= static_cast<uint8_t>(bitmap->indices[at] << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = bitmap->indices[at]; break;
            case 16: {
                // Keeps the top five bits of each channel: 0xFF8000 gives 31, 16 and 0, stored as
                // 0x7E00.
                uint16_t v = static_cast<uint16_t>(((p >> 19 & 31) << 10) | ((p >> 11 & 31) << 5) | (p >> 3 & 31));
                std::memcpy(row + x * 2, &v, 2);
                break;
            }
            case 24:
                row[x * 3] = p & 0xFF;
                row[x * 3 + 1] = p >> 8 & 0xFF;
                row[x * 3 + 2] = p >> 16 & 0xFF;
                break;
            default:
                row[x * 4] = p & 0xFF;
                row[x * 4 + 1] = p >> 8 & 0xFF;
                row[x * 4 + 2] = p >> 16 & 0xFF;
                row[x * 4 + 3] = 0;
            }
        }
    }
    // A size the caller or the query above already set is left alone.
    if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(stride * height);
    return static_cast<int>(copied);
}

namespace {

// Checks the header and resolves the colour table; false (last error set)
// for what cannot be drawn.
bool ReadSource(Dc& dc, const void* bits, const BITMAPINFO* info, UINT usage, SourceDib& src) {
    if (bits == nullptr || info == nullptr || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int bc = h.biBitCount;
    // Compressed pictures and other depths stop here, which is what lets SourceDib::At pick a
    // layout from the bit count alone.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Starts out as if bits held the whole picture; SetDIBitsToDevice narrows firstScan and
    // scanCount afterwards.
    src = SourceDib{&h, static_cast<const uint8_t*>(bits), {}, Stride(h.biWidth, bc), h.biHeight > 0, h.biWidth,
                    std::abs(h.biHeight), 0, std::abs(h.biHeight)};
    int tableSize = TableSize(h);
    if (tableSize > 0) {
        const auto* palette = static_cast<Palette*>(dc.state.palette.get());
        for (int i = 0; i < tableSize; ++i) {
            // With DIB_PAL_COLORS the table holds 16-bit indexes into the context's selected
            // palette instead of RGBQUADs, hence the step of 2 bytes.
            if (usage == DIB_PAL_COLORS) {
                WORD index;
                std::memcpy(&index, reinterpret_cast<const uint8_t*>(info->bmiColors) + i * 2, 2);
                // An index past the palette's end falls back to entry 0. CreatePalette refuses an
                // empty palette and the stock one has 20 entries, so that entry exists for both.
                const PALETTEENTRY& e = palette->entries[index < palette->entries.size() ? index : 0];
                src.colours.push_back((e.peRed << 16) | (e.peGreen << 8) | e.peBlue);
            } else {
                const RGBQUAD& q = info->bmiColors[i];
                src.colours.push_back((q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue);
            }
        }
    }
    return true;
}

// The source rectangle (ySrc from the picture's top) onto the destination
// one in logical units, nearest pixel, clipped to the context.
void DrawSource(Dc& dc, Surface& surface, const SourceDib& src, int xDest, int yDest, int destWidth, int destHeight,
                int xSrc, int top, int srcWidth, int srcHeight, DWORD rop) {
    double x0, y0, x1, y1;
    ToDevice(dc.state, xDest, yDest, x0, y0);
    ToDevice(dc.state, xDest + destWidth, yDest + destHeight, x1, y1);
    // The clip starts as the whole surface and is only ever narrowed, which keeps the pixel index
    // in the inner loop inside the surface.
    RECT clip{0, 0, surface.width, surface.height};
    if (dc.state.clipped) {
        clip.left = std::max(clip.left, dc.state.clip.left);
        clip.top = std::max(clip.top, dc.state.clip.top);
        clip.right = std::min(clip.right, dc.state.clip.right);
        clip.bottom = std::min(clip.bottom, dc.state.clip.bottom);
    }
    // The corners can come out of ToDevice in either order; sorting them gives a rectangle with
    // exclusive right and bottom edges, and flipX and flipY remember the direction.
    int dx0 = static_cast<int>(std::lround(std::min(x0, x1))), dx1 = static_cast<int>(std::lround(std::max(x0, x1)));
    int dy0 = static_cast<int>(std::lround(std::min(y0, y1))), dy1 = static_cast<int>(std::lround(std::max(y0, y1)));
    // The picture turns only when exactly one of destination and source runs backwards; two
    // reversals cancel out.
    bool flipX = (x1 < x0) != (srcWidth < 0), flipY = (y1 < y0) != (srcHeight < 0);
    if (MirrorWidth(dc.state)) {
        // Mirrored: the exclusive edge moves one pixel; pictures turn unless preserved.
        ++dx0;
        ++dx1;
        if (dc.state.layout & LAYOUT_BITMAPORIENTATIONPRESERVED) flipX = !flipX;
    }
    int sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    int dw = dx1 - dx0, dh = dy1 - dy0;
    // An empty destination draws nothing, and dw and dh are divisors below.
    if (dw == 0 || dh == 0) return;
    for (int y = std::max(dy0, static_cast<int>(clip.top)); y < std::min(dy1, static_cast<int>(clip.bottom)); ++y) {
        // Maps each destination row to the source row at the same fraction: 2 rows onto 4 give 0,
        // 0, 1, 1, and 4 onto 2 give 0, 2. The product is 64-bit so that large sizes do not
        // overflow, and the offset counts from dy0, not from the clip, so clipping does not shift
        // the picture.
        int fy = static_cast<int>((static_cast<int64_t>(y - dy0) * sh) / dh);
        if (flipY) fy = sh - 1 - fy;
        int sy = top + fy;
        // Rows that bits does not hold, like columns outside the picture below, leave the
        // destination as it was.
        if (!src.Holds(sy)) continue;
        for (int x = std::max(dx0, static_cast<int>(clip.left)); x < std::min(dx1, static_cast<int>(clip.right));
             ++x) {
            int fx = static_cast<int>((static_cast<int64_t>(x - dx0) * sw) / dw);
            if (flipX) fx = sw - 1 - fx;
            int sx = xSrc + fx;
            if (sx < 0 || sx >= src.width) continue;
            uint32_t p = src.At(sx, sy);
            uint32_t& d = surface.pixels[static_cast<size_t>(y) * surface.width + x];
            // SRCAND combines channel bits: a white source pixel keeps the destination and a black
            // one blackens it.
            d = rop == SRCAND ? (d & p) : p;
        }
    }
}

}  // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr || (rop != SRCCOPY && rop != SRCAND) || srcWidth == 0 || srcHeight == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SourceDib src;
    // Must come before Target, which drops a selected bitmap's colour indexes; a refused picture
    // thus leaves the bitmap untouched.
    if (!ReadSource(*dc, bits, info, usage, src)) return 0;
    Surface* surface = Target(*dc);
    if (surface == nullptr) return 0;
    // A bottom-up picture's source origin is its lower-left corner.
    int top = src.bottomUp ? static_cast<int>(src.height) - ySrc - srcHeight : ySrc;
    DrawSource(*dc, *surface, src, xDest, yDest, destWidth, destHeight, xSrc, top, srcWidth, srcHeight, rop);
    return std::abs(srcHeight);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    // Both sizes are cast to int further down, so values that would turn negative are refused.
    if (dc == nullptr || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SourceDib src;
    if (!ReadSource(*dc, bits, info, usage, src)) return 0;
    // A first scan line past the picture returns 0 without setting the last error.
    if (startScan >= static_cast<UINT>(src.height)) return 0;
    src.firstScan = static_cast<LONG>(startScan);
    src.scanCount = static_cast<LONG>(std::min<UINT>(lines, static_cast<UINT>(src.height) - startScan));
    Surface* surface = Target(*dc);
    if (surface == nullptr) return 0;
    if (width == 0 || height == 0) return src.scanCount;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    int top = src.bottomUp ? static_cast<int>(src.height) - ySrc - h : ySrc;
    DrawSource(*dc, *surface, src, xDest, yDest, w, h, xSrc, top, w, h, SRCCOPY);
    return src.scanCount;
}
