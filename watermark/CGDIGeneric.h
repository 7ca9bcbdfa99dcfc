#pragma once
// The picture side of a watermark: a picture file as a device-independent
// bitmap in one block of global memory (header, colour table, rows padded to
// 4 bytes, bottom row first), its size, the palette and lightening by the
// watermark's density, cropping, resampling, dithering and drawing on a
// device context. Every bitmap handed out is the caller's to GlobalFree.
// Nothing throws (out of memory aside): failures answer null or false.
#include <vector>
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

class CGDIGeneric {
public:
    CGDIGeneric() = default;
    virtual ~CGDIGeneric();
    CGDIGeneric(const CGDIGeneric&) = delete;
    CGDIGeneric& operator=(const CGDIGeneric&) = delete;

    // The whole file decoded by the platform's picture loader (BMP, JPEG, GIF).
    HGLOBAL LoadPicture(const CZString& path);
    // The same from bytes in memory.
    static HGLOBAL LoadPictureBytes(const BYTE* data, size_t size);
    // Width and height in tenths of a millimetre (0 pixels a metre counts as 10000).
    static bool PictureSize(HGLOBAL dib, LONG& width, LONG& height);
    // For pictures of 8 bits and less: a palette of the colour table,
    // lightened; in colour the lightened colours also go back into the table,
    // in grey (2B + 9G + 5R) / 16 goes into the palette only. The object keeps
    // the palette (and frees the one before); null for other pictures.
    HPALETTE BuildPalette(HGLOBAL dib, int density, bool grey);
    HPALETTE GetPalette() const { return m_palette; }
    // The palette's entries (version 0x300), empty when none was built.
    const std::vector<PALETTEENTRY>& GetPaletteEntries() const { return m_entries; }
    // Lightens a picture without a palette in place: every channel in colour,
    // else each pixel becomes its lightened grey. Nothing happens in colour
    // at density 100.
    static void Lighten(HGLOBAL dib, bool colour, int density);
    // The rectangle of the picture (pixels, from the top) copied 1:1 into a
    // new bitmap of the same format.
    HGLOBAL Crop(HDC output, HGLOBAL dib, HPALETTE palette, const RECT& rect);
    // The picture, or the rectangle of it when cropped, scaled to width x
    // height through a bitmap compatible with the screen (useScreen) or the
    // output context; a 24-bit bitmap.
    HGLOBAL Resample(HDC output, HGLOBAL dib, HPALETTE palette, const RECT& rect, int width, int height,
                     bool useScreen, bool cropped);
    // The whole picture stretched into the rectangle (COLORONCOLOR), with the
    // palette selected: a picture with a colour table is drawn in the
    // palette's colours. rop is SRCCOPY or SRCAND.
    bool StretchDraw(HGLOBAL dib, HPALETTE palette, const RECT& rect, DWORD rop, HDC dc);
    // A 1-bit image (rows of (width + 7) / 8 bytes, top row first, 1 = black)
    // by a 16 x 16 threshold matrix of 256 bytes, row by row; a shorter
    // matrix is refused (false).
    static bool Dither(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const BYTE* matrix, size_t matrixSize,
                       std::vector<BYTE>& image);

    // A picture's channel value lightened by density (percent).
    static int LightenChannel(int value, int max, int density) { return value + (max - value) * (100 - density) / 100; }

private:
    void FreePalette();

    HPALETTE m_palette = nullptr;
    std::vector<PALETTEENTRY> m_entries;
};

// The parts of a locked bitmap block.
struct DibView {
    explicit DibView(HGLOBAL dib);
    ~DibView();
    DibView(const DibView&) = delete;
    DibView& operator=(const DibView&) = delete;
    bool Valid() const { return header != nullptr; }
    LONG Width() const { return header->biWidth; }
    LONG Height() const { return header->biHeight < 0 ? -header->biHeight : header->biHeight; }
    int BitCount() const { return header->biBitCount; }
    size_t Stride() const { return ((static_cast<size_t>(header->biWidth) * header->biBitCount + 31) / 32) * 4; }
    // A row counted from the top of the picture.
    BYTE* Row(LONG y) const;

    HGLOBAL block;
    BITMAPINFOHEADER* header = nullptr;
    RGBQUAD* table = nullptr;
    int tableSize = 0;
    BYTE* bits = nullptr;
};
