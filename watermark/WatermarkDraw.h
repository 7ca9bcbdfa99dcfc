#pragma once
// The drawing entries of the watermark module: zWmDraw writes a watermark
// for the printer's language (PostScript, PCL with HP-GL/2, PCL XL) to an
// output file, UIzWmDraw draws it on a device context (or as PostScript),
// zWmDrawPreview draws it scaled into a rectangle. The output file handle
// passes to the call, which closes it on every path (an invalid handle, all
// bits set, is never closed). Nothing throws.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinTypes.h"

// Language byte of zWmDraw: PCL XL; otherwise PCL 5 unless draw flag 0x4 asks for PostScript.
const BYTE kWmLanguagePclXl = 0x40;
// Draw flags chosen by the caller, besides those of WatermarkLayout.h.
enum WatermarkEntryFlags : DWORD {
    kWmScreen = 0x1,
    kWmPostScript = 0x4,
    kWmStyleOutlineFlag = 0x10000000,
    kWmStylePatternFill = 0x20000000,
    kWmStyleFillOutlined = 0x40000000,
};

// 1 when drawn. matrix: the 16 x 16 threshold matrix of black-and-white PCL
// pictures (may be null for the other languages). The caller's dmOrientation
// changes for booklet pictures (0x80 | 0x100 without 0x1).
KQUTIL_API int zWmDraw(HANDLE printer, HDC dc, int id, DWORD flags, FILETIME time, DEVMODEW* devmode,
                       int scalePercent, const WCHAR* storePath, HANDLE outputFile, BYTE language,
                       const ByteBuffer* matrix, int useScreen);
KQUTIL_API int UIzWmDraw(HANDLE printer, HDC dc, int id, DWORD flags, FILETIME time, DEVMODEW* devmode,
                         int scalePercent, const WCHAR* storePath, HANDLE outputFile);
// paper in tenths of a millimetre (pictures); printable (tenths of a
// millimetre on the paper) may be null. 0 for an empty target or a zero
// paper size.
KQUTIL_API int zWmDrawPreview(HDC dc, HANDLE printer, const RECT* target, SIZE paper, const RECT* printable, int id,
                              DWORD flags, const WCHAR* storePath);
