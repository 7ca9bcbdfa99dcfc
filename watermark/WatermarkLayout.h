#pragma once
// Where a watermark lands on the page, its date-and-time text, its text
// colour, and its text made into a path and drawn through GDI (the screen
// and print entries) or handed to a writer as a path on the context.
#include <functional>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "watermark/CWaterMark.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

// Draw flags of the draw call used by the layout.
enum WatermarkDrawFlags : DWORD {
    kWmTransparent = 0x2,
    kWmOffsetOrigin = 0x8,
    kWmNupFlag = 0x40,
    kWmBookletFlag = 0x80,
    kWmImposition = 0x100,
    kWmGreyPalette = 0x4000,
    kWmPrintableArea = 0x80000,
    kWmPrintableAreaWide = 0x100000,
};

// The page: width W and length L in tenths of a millimetre, resolution R.
struct WmPageFrame {
    LONG width = 0;
    LONG length = 0;
    int dpi = 0;
    int PW() const { return static_cast<int>(static_cast<long long>(width) * dpi / 254); }
    int PH() const { return static_cast<int>(static_cast<long long>(length) * dpi / 254); }
};

// N-up: 0x40 and 0x100 set, 0x1 and 0x4000 clear; booklet likewise with 0x80.
bool WmIsNup(DWORD flags);
bool WmIsBooklet(DWORD flags);

// A picture's place in device pixels: (left, top) and the size U x V on a
// page PW x PH (after the printable-area correction).
struct WmPicturePlacement {
    int left = 0;
    int top = 0;
    int U = 0;
    int V = 0;
    int PW = 0;
    int PH = 0;
    RECT Rect() const { return RECT{left, top, left + U, top + V}; }
};

// pictureWidth and pictureHeight in tenths of a millimetre. The correction
// for flag 0x80000 is made for the print entry only (device may be null
// otherwise); pclForm always centres (the PCL writers' form).
WmPicturePlacement WmPlacePicture(LONG pictureWidth, LONG pictureHeight, int scale, short xOffset,
                                            short yOffset, const WmPageFrame& frame, DWORD flags, BYTE pdl,
                                            HDC device, bool printEntry, bool pclForm);

// Cuts the placement at the page edge. When it leaves the page, keep is the
// part of the picture to keep in its own pixels (the kept tenths of a
// millimetre converted by the picture's own density) and true is answered.
bool WmCutAtPageEdge(WmPicturePlacement& place, int scale, int dpi, LONG pictureWidth,
                                LONG pictureHeight, LONG pixelsWide, LONG pixelsHigh, RECT& keep);

// The date-and-time text of a format (1 to 7, else date and time) for a
// time stamp (UTC; the current time when it cannot be converted), in the
// process's time zone.
CZString WmDateTimeText(BYTE format, const FILETIME& stamp);

// 255 - density x (255 - value) / 100 per channel.
COLORREF WmTextColour(BYTE red, BYTE green, BYTE blue, int density);

// Style codes of a text pass.
enum WmTextStyle : int { kWmStylePlain = 0, kWmStyleFilledOutlined = 1, kWmStyleOutline = 2, kWmStylePattern = 128 };

// Called for each pass with the text's path closed on the context (a
// writer reads it with GetPath): the style code, the text drawn and the
// point it was drawn at. false stops the drawing.
using WmTextPathWriter = std::function<bool(HDC dc, int styleCode, const CZString& text, POINT at)>;

// Draws a text watermark (screen entry: the letters' middle on the point
// and a space appended; print entry: the baseline on the point), or, with
// a writer, hands it the paths instead of filling them. false when nothing
// was drawn.
bool WmDrawText(CTxtWaterMark& watermark, HDC dc, DWORD flags, const WmPageFrame& frame,
                           int scalePercent, bool screenEntry, const WmTextPathWriter& writer = nullptr);

// Draws a picture watermark on a context, whole (the device clips it), with
// the palette and lightening of its density.
bool WmDrawPicture(CBmpWaterMark& watermark, HDC dc, DWORD flags, const WmPageFrame& frame);
