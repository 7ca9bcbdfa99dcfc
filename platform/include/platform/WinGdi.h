#pragma once
// Drawing records of GDI with their Windows layout: points of both widths,
// world transforms, logical fonts and logical palettes. The drawing calls
// that use them join this header.
#include "platform/WinTypes.h"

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

static_assert(sizeof(POINTL) == 8 && sizeof(POINTS) == 4 && sizeof(XFORM) == 24, "GDI point and transform layout");
static_assert(sizeof(LOGFONTW) == 92 && sizeof(LOGPALETTE) == 8, "GDI font and palette layout");
