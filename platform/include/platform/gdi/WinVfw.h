#pragma once
// Video for Windows picture drawing: packed device-independent bitmaps
// drawn stretched into a context, over StretchDIBits.
#include "platform/PlatformApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

struct HDRAWDIB__;
typedef HDRAWDIB__* HDRAWDIB;

#define DDF_BACKGROUNDPAL 0x0200u

KQPLATFORM_API HDRAWDIB DrawDibOpen();
// FALSE for a handle DrawDibOpen did not give or that is closed.
KQPLATFORM_API BOOL DrawDibClose(HDRAWDIB drawDib);
// header: a BITMAPINFOHEADER (BI_RGB) or BITMAPCOREHEADER with its colour
// table behind it; bits null: the rows follow the table. The caller vouches
// that the rows are there. A destination or source width or height of -1 is
// the bitmap's own. The picture is stretched by nearest pixel; the palette
// flags (DDF_BACKGROUNDPAL) change nothing on a true-colour raster.
KQPLATFORM_API BOOL DrawDibDraw(HDRAWDIB drawDib, HDC hdc, int xDest, int yDest, int destWidth, int destHeight,
                                const void* header, const void* bits, int xSrc, int ySrc, int srcWidth,
                                int srcHeight, UINT flags);
// The palette entries that changed: always 0 on a true-colour raster.
KQPLATFORM_API UINT DrawDibRealize(HDRAWDIB drawDib, HDC hdc, BOOL background);
