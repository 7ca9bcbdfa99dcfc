#pragma once
// The PCL text writers of a watermark, both reading back the path the
// layout made on the context and rebuilding it letter by letter: an HP-GL/2
// polygon in Polyline Encoded offsets, filled with the colour or a raster
// fill of the density (PCL 5), and a filled PCL XL path. Without a readable
// path only the opening part is produced.
#include <string>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

struct PCLTextBlock {
    CZString text;          // the text the path was made from
    COLORREF colour = 0;
    int devmodeColour = 1;  // 2 = colour
    int dpi = 600;
    bool transparent = false;
    int halfWidth = 0;      // HW, HH in pixels
    int halfHeight = 0;
    int dx = 0;             // added to every path point
    int dy = 0;
    int density = 100;      // percent, for the raster fill
};

// Value i (0..255) of the 16 x 16 ordered-dither matrix of the raster fill, 1 to 256.
int HpglFillMatrix(int i);
// An HP-GL/2 Polyline Encoded number (base 64, eight-bit form).
std::string HpglEncodeNumber(long value);

// The HP-GL/2 block (entered from PCL and back) for the path on dc.
std::string HPGLTextWatermark(HDC dc, const PCLTextBlock& block);
void HPGLWriteTextWatermark(HANDLE file, HDC dc, const PCLTextBlock& block);

// The PCL XL operators for the path on dc, appended to out; false when an
// operator could not be written.
bool PCLXLTextWatermark(HDC dc, const PCLTextBlock& block, ByteBuffer& out);
void PCLXLWriteTextWatermark(HANDLE file, HDC dc, const PCLTextBlock& block);
