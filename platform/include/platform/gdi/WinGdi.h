#pragma once
// GDI on a software raster: records with their Windows layout, device
// contexts (screen, memory and the printer contexts of WinPrinterDC.h),
// objects, paths, text from glyph outlines and device-independent bitmaps.
// A context's raster is made only when something is drawn on it. Every face
// name maps to one of the fonts the system ships (fixed mapping), so glyph
// outlines and metrics are alike on every machine.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"
#include <string>
#include <vector>

struct POINTL {
    LONG x;
    LONG y;
};
typedef POINTL* PPOINTL;

struct POINTS {
    SHORT x;
    SHORT y;
};
typedef POINTS* PPOINTS;

struct XFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
};
typedef XFORM* LPXFORM;

#define LF_FACESIZE 32

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW* LPLOGFONTW;

#define FW_BOLD 700
#define NONANTIALIASED_QUALITY 3
// Font request fields: accepted and kept in the font's record; the raster
// matches fonts by face, height, weight and the style flags alone.
#ifndef DEFAULT_CHARSET
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define OUT_CHARACTER_PRECIS 2
#define CLIP_DEFAULT_PRECIS 0
#define PROOF_QUALITY 2
#define VARIABLE_PITCH 2
#define FF_SWISS 0x20
#endif
#ifndef FW_NORMAL
#define FW_NORMAL 400
#endif

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;

// palNumEntries entries follow the header; palPalEntry is the first.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;

struct HDC__;
typedef HDC__* HDC;
// Any object converts to HGDIOBJ, as in Windows; brushes have the type the
// window classes use (WinUser.h).
typedef HANDLE HGDIOBJ;
typedef HGDIOBJ HPEN;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HPALETTE;
typedef DWORD COLORREF;
#define RGB(r, g, b) \
    (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>(c))
#define GetGValue(c) (static_cast<BYTE>((c) >> 8))
#define GetBValue(c) (static_cast<BYTE>((c) >> 16))
#define CLR_INVALID 0xFFFFFFFFu
#define GDI_ERROR 0xFFFFFFFFu
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(-1)))

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;
struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICW* LPTEXTMETRICW;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

// ---- Device contexts ------------------------------------------------------------------
// GetDC(nullptr): a screen context (the look setting "ScreenDpi" of
// WinUserDraw.h, 96 unless set; 1024 x 768, 32 bits, the
// window manager's screen; its pixels are its own), released with
// ReleaseDC. GetDC(window): a context on the window's client area in client
// coordinates, a view into the raster of the window's top-level window (see
// WinPaint.h): every context of the windows of one top-level window draws on
// the same pixels, which stay until that window is destroyed; a child's
// context is clipped to the child and its ancestors, and reading outside
// that gives CLR_INVALID. Null with ERROR_INVALID_WINDOW_HANDLE for a window
// that does not exist. A window with WS_EX_LAYOUTRTL gets a LAYOUT_RTL
// context. CreateCompatibleDC: a memory context holding a 1 x 1
// monochrome bitmap until another is selected; null compatible means the
// screen. Contexts belong to the thread that made them.
KQPLATFORM_API HDC GetDC(HWND window);
KQPLATFORM_API int ReleaseDC(HWND window, HDC hdc);
KQPLATFORM_API HDC CreateCompatibleDC(HDC hdc);
// Memory and printer contexts (also declared in WinPrinterDC.h).
KQPLATFORM_API BOOL DeleteDC(HDC hdc);

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define RC_PALETTE 0x0100
// Printer contexts: 600 dpi, Letter (5100 x 6600 pixels) with a printable
// area 100 pixels in on every side.
KQPLATFORM_API int GetDeviceCaps(HDC hdc, int index);

// State saved by SaveDC: objects, modes, colours, origins, transform, clip
// and text alignment. RestoreDC(-1) is the last saved state; a positive
// number restores that state and drops the later ones.
KQPLATFORM_API int SaveDC(HDC hdc);
KQPLATFORM_API BOOL RestoreDC(HDC hdc, int savedDc);

#define LAYOUT_RTL 0x00000001u
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008u
// LAYOUT_RTL mirrors the context: logical x runs from the right edge (of the
// window, the selected bitmap, the screen or the page) leftwards, so logical
// pixel x is pixel width - 1 - x. Text is laid out left to right from its
// mirrored reference point, not reversed; pictures blitted onto the context
// are mirrored unless LAYOUT_BITMAPORIENTATIONPRESERVED. Answers the previous
// layout (GDI_ERROR for an invalid context).
KQPLATFORM_API DWORD SetLayout(HDC hdc, DWORD layout);
KQPLATFORM_API DWORD GetLayout(HDC hdc);

#define MM_TEXT 1
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
// MM_TEXT (a logical unit a device pixel), MM_LOENGLISH (0.01 inch) and
// MM_HIENGLISH (0.001 inch), both with y upwards; text stays upright and its
// font height is in logical units. Another mode answers 0 and changes nothing.
KQPLATFORM_API int SetMapMode(HDC hdc, int mode);
KQPLATFORM_API int GetMapMode(HDC hdc);
KQPLATFORM_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
KQPLATFORM_API BOOL GetWindowOrgEx(HDC hdc, POINT* origin);
KQPLATFORM_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
KQPLATFORM_API BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous);
KQPLATFORM_API BOOL GetViewportOrgEx(HDC hdc, POINT* origin);
#define GM_COMPATIBLE 1
#define GM_ADVANCED 2
KQPLATFORM_API int SetGraphicsMode(HDC hdc, int mode);
KQPLATFORM_API int GetGraphicsMode(HDC hdc);
// Needs GM_ADVANCED (false and ERROR_INVALID_PARAMETER otherwise).
KQPLATFORM_API BOOL SetWorldTransform(HDC hdc, const XFORM* transform);
KQPLATFORM_API BOOL GetWorldTransform(HDC hdc, LPXFORM transform);
KQPLATFORM_API BOOL LPtoDP(HDC hdc, POINT* points, int count);
KQPLATFORM_API BOOL DPtoLP(HDC hdc, POINT* points, int count);

#define NULLREGION 1
#define SIMPLEREGION 2
#define RGN_ERROR 0
// The clip is a rectangle in device pixels; the whole surface when none was set.
KQPLATFORM_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
KQPLATFORM_API int GetClipBox(HDC hdc, LPRECT rect);

#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
KQPLATFORM_API UINT SetTextAlign(HDC hdc, UINT align);
KQPLATFORM_API UINT GetTextAlign(HDC hdc);
KQPLATFORM_API COLORREF SetTextColor(HDC hdc, COLORREF colour);
KQPLATFORM_API COLORREF GetTextColor(HDC hdc);
KQPLATFORM_API COLORREF SetBkColor(HDC hdc, COLORREF colour);
KQPLATFORM_API COLORREF GetBkColor(HDC hdc);
#define TRANSPARENT 1
#define OPAQUE 2
KQPLATFORM_API int SetBkMode(HDC hdc, int mode);
KQPLATFORM_API int GetBkMode(HDC hdc);
#define R2_MASKPEN 9
#define R2_COPYPEN 13
// R2_COPYPEN and R2_MASKPEN are drawn; another mix answers 0.
KQPLATFORM_API int SetROP2(HDC hdc, int mix);
KQPLATFORM_API int GetROP2(HDC hdc);
#define ALTERNATE 1
#define WINDING 2
KQPLATFORM_API int SetPolyFillMode(HDC hdc, int mode);
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
// How StretchBlt shrinks: source pixels falling on one destination pixel are
// ANDed (BLACKONWHITE, the default), ORed (WHITEONBLACK), averaged
// (HALFTONE), or all but one dropped (COLORONCOLOR). Answers the previous
// mode; 0 with ERROR_INVALID_PARAMETER for another mode.
KQPLATFORM_API int SetStretchBltMode(HDC hdc, int mode);
KQPLATFORM_API int GetStretchBltMode(HDC hdc);

// ---- Objects --------------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DOT 2
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1
#define BS_PATTERN 3
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_PALETTE 15
#define DEFAULT_GUI_FONT 17
// Pens of width 1 draw one pixel per step along the longer axis of each
// line, leaving out its end pixel (a closed figure's corners are drawn
// once). PS_DOT of width 1 draws 3 pixels on, 3 off along each line or
// figure, starting afresh with every drawing call; the gaps take the
// background colour in OPAQUE mode and are left alone in TRANSPARENT mode.
// A wider PS_DOT pen, and every other style but PS_NULL, draws solid.
KQPLATFORM_API HPEN CreatePen(int style, int width, COLORREF colour);
KQPLATFORM_API HBRUSH CreateSolidBrush(COLORREF colour);
// The bitmap's top 8 x 8 pixels, copied: 0 bits paint the text colour, 1
// bits the background colour; aligned to the device origin.
KQPLATFORM_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
// Monochrome bitmaps (planes 1, bits 1): rows of 16-bit words, top row first.
KQPLATFORM_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
KQPLATFORM_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// lfHeight < 0: the character height; > 0: the cell height; 0: 16 pixels.
KQPLATFORM_API HFONT CreateFontIndirectW(const LOGFONTW* font);
KQPLATFORM_API HPALETTE CreatePalette(const LOGPALETTE* palette);
// Brushes, pens, the palette and two fonts: SYSTEM_FONT is the font every
// context starts with (face "System", character height 13, weight 400);
// DEFAULT_GUI_FONT is "MS Shell Dlg" at 8 points (character height 11).
KQPLATFORM_API HGDIOBJ GetStockObject(int object);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
typedef BITMAP* LPBITMAP;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// An object's description: a font's LOGFONTW (a smaller buffer takes its
// first bytes), a bitmap's BITMAP (no bits pointer here: bmBits is null;
// rows of bmWidthBytes, a multiple of 2), a pen's LOGPEN, a brush's LOGBRUSH,
// a palette's number of entries (a WORD). A null buffer answers the size the
// description needs. Answers the bytes written; 0 for an unknown handle
// (ERROR_INVALID_HANDLE) or a buffer too small for a bitmap, pen or brush.
KQPLATFORM_API int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
KQPLATFORM_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Objects selected into a context are not deleted (false).
KQPLATFORM_API BOOL DeleteObject(HGDIOBJ object);
// Palettes: the previous one is answered; realising maps nothing here and
// answers the number of entries.
KQPLATFORM_API HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
KQPLATFORM_API UINT RealizePalette(HDC hdc);
KQPLATFORM_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);

KQPLATFORM_API int MulDiv(int number, int numerator, int denominator);

// ---- Drawing --------------------------------------------------------------------------
KQPLATFORM_API COLORREF GetPixel(HDC hdc, int x, int y);
KQPLATFORM_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
KQPLATFORM_API BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
KQPLATFORM_API BOOL LineTo(HDC hdc, int x, int y);
KQPLATFORM_API BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count);
KQPLATFORM_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// A rectangle (right and bottom edges left out, as Rectangle) whose corners
// are quarters of an ellipse width x height, filled with the brush and
// framed with the pen. Corners of 2 x 2 cut the corner pixels; sizes below
// 2 draw a Rectangle; larger ones than the rectangle are cut to it.
KQPLATFORM_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
KQPLATFORM_API BOOL Polygon(HDC hdc, const POINT* points, int count);
// Fills with a brush, without mix or pen.
KQPLATFORM_API int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// Text from the selected font's glyph outlines (filled, not smoothed), or
// added to the open path; escapement turns the baseline (tenths of degrees).
// The background mode is kept but no background box is painted. Every
// character is drawn as it is: "&" is no prefix here (DrawTextW's). A font with
// lfUnderline has the face's underline, at least a pixel thick, under the
// whole advance.
KQPLATFORM_API BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
KQPLATFORM_API BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics);
KQPLATFORM_API BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size);
#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u
// TextOutW, after filling rect with the background colour (ETO_OPAQUE) and
// clipped to rect (ETO_CLIPPED). Character spacing (dx) is not offered:
// non-null fails with ERROR_NOT_SUPPORTED.
KQPLATFORM_API BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                                const INT* dx);

// ---- Paths ----------------------------------------------------------------------------
#define PT_CLOSEFIGURE 0x01
#define PT_LINETO 0x02
#define PT_BEZIERTO 0x04
#define PT_MOVETO 0x06
KQPLATFORM_API BOOL BeginPath(HDC hdc);
KQPLATFORM_API BOOL EndPath(HDC hdc);
KQPLATFORM_API BOOL AbortPath(HDC hdc);
KQPLATFORM_API BOOL CloseFigure(HDC hdc);
// The closed path in logical coordinates; count 0 answers the number of
// points. -1 with ERROR_CAN_NOT_COMPLETE when no path is closed, or
// ERROR_BUFFER_OVERFLOW when count is too small.
KQPLATFORM_API int GetPath(HDC hdc, POINT* points, BYTE* types, int count);
KQPLATFORM_API BOOL FlattenPath(HDC hdc);
// These consume the path.
KQPLATFORM_API BOOL FillPath(HDC hdc);
KQPLATFORM_API BOOL StrokePath(HDC hdc);
KQPLATFORM_API BOOL StrokeAndFillPath(HDC hdc);

// ---- Device-independent bitmaps -------------------------------------------------------
#define SRCCOPY 0x00CC0020u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
// The bitmap must not be selected into a context other than hdc. bits null
// fills the header (bit count 0 in: the bitmap's own format with biSizeImage)
// and for 8 bits and less the colour table. Rows are converted to 1, 4, 8
// (own format only), 16 (5-5-5), 24 or 32 bits. Answers the rows copied.
KQPLATFORM_API int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, LPBITMAPINFO info,
                             UINT usage);
// SRCCOPY and SRCAND, nearest-pixel scaling; a bottom-up picture's source
// origin is its lower-left corner. DIB_PAL_COLORS: the colour table holds
// 16-bit indices into the selected palette.
KQPLATFORM_API int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                 int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                                 DWORD rop);
// The source rectangle at its size, SRCCOPY. bits holds lines scan lines
// from startScan on, counted in storage order (from the bottom of a
// bottom-up picture); ySrc is the source's lower-left corner counted from
// the bottom for a bottom-up picture, its top row from the top for a
// top-down one. Pixels outside the lines given or the picture are left
// alone. Answers the scan lines given that the picture has; 0 on failure.
KQPLATFORM_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                                     UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                                     UINT usage);

#define CBM_INIT 0x04L
// A device-dependent bitmap of the header's size, compatible with hdc; with
// CBM_INIT the picture bits (described by info) are copied in, otherwise
// it is black. Null for a header without a positive width and a height.
KQPLATFORM_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                      const BITMAPINFO* info, UINT usage);

// Copies the source rectangle (memory, screen or window context) onto the
// destination one, stretched by nearest pixel, leaving out source pixels of
// the transparent colour. Sizes must be positive.
KQPLATFORM_API BOOL TransparentBlt(HDC dest, int xDest, int yDest, int destWidth, int destHeight, HDC source,
                                   int xSrc, int ySrc, int srcWidth, int srcHeight, UINT transparent);
// Blits from a memory, screen or window context with SRCCOPY, SRCINVERT
// (XOR) or SRCAND; another rop fails with ERROR_NOT_SUPPORTED. Between a
// colour and a monochrome context (a memory context holding a 1-bit bitmap)
// pixels convert as in Windows: onto monochrome, the source's background
// colour gives white and every other colour black; from monochrome, white
// takes the destination's background colour and black its text colour.
// StretchBlt stretches by the destination's stretch mode (enlarging repeats
// pixels) and mirrors when a source and destination size differ in sign.
KQPLATFORM_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop);
KQPLATFORM_API BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
                               int srcWidth, int srcHeight, DWORD rop);

// ---- Tests ----------------------------------------------------------------------------
// The context's raster (or the bitmap selected into a memory context) as an
// RGB PNG file; false when nothing was drawn or the file cannot be written.
KQPLATFORM_API BOOL PlatformGdiWritePng(HDC hdc, LPCWSTR path);
// An 8-bit RGB or RGBA PNG read back as 0x00BBGGRR pixels, top row first.
KQPLATFORM_API BOOL PlatformGdiReadPng(LPCWSTR path, int* width, int* height, std::vector<COLORREF>* pixels);
// Whether the context holds a raster yet.
KQPLATFORM_API BOOL PlatformGdiHasRaster(HDC hdc);
// The font file a face name maps to (bold and italic chosen by weight and italic).
KQPLATFORM_API std::string PlatformGdiFontFile(const LOGFONTW& font);

static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(BITMAPFILEHEADER) == 14, "DIB layout");
static_assert(sizeof(POINTL) == 8 && sizeof(POINTS) == 4 && sizeof(XFORM) == 24, "GDI point and transform layout");
static_assert(sizeof(LOGFONTW) == 92 && sizeof(LOGPALETTE) == 8, "GDI font and palette layout");
