#pragma once
// Page-description macros of a watermark: Gen5xGenerateWmPDL draws the
// watermark once (zWmDraw into a temporary file) and wraps it for the job's
// language as a PostScript procedure, a PCL macro or a PCL XL user stream.
// The result is one allocation the caller gives back to
// Gen5xGenerateWmPDLCleanup. Nothing throws.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinTypes.h"

class ProductData;

// A 32-byte header of eight 32-bit little-endian words, then the blocks
// without gaps, A first: A is sent on every page, B removes the macro (PCL
// only; offset and length 0 when absent), C is sent once before the first
// page.
struct PDLMACRO {
    DWORD totalSize;
    DWORD drawFlags;
    DWORD offsetA;
    DWORD lengthA;
    DWORD offsetB;
    DWORD lengthB;
    DWORD offsetC;
    DWORD lengthC;
};
static_assert(sizeof(PDLMACRO) == 32, "PDLMACRO header layout");

// Language flags of Gen5xGenerateWmPDL.
enum WatermarkLanguageFlags : DWORD { kWmPdlPostScript = 0x200, kWmPdlPcl = 0x80, kWmPdlPclXl = 0x40 };

// The driver's private escapes and paper capability.
const DWORD kWmEscapeSetup = 0xF43574AA;
const DWORD kWmEscapeMarker = 0xF4357504;
const WORD kWmPaperCapability = 0xFFF5;
const DWORD kWmPaperRecordSize = 152;

// dc is not used. productData (may be null) gives the PCL XL stream
// header's language levels. Null on any failure.
PDLMACRO* Gen5xGenerateWmPDL(HDC dc, const DEVMODEW* devmode, const WCHAR* printerName,
                                         const WCHAR* storePath, int id, int scalePercent, DWORD drawFlags,
                                         DWORD languageFlags, const ByteBuffer* matrix,
                                         const ProductData* productData, int useScreen);
// Frees the macro (null is allowed); answers null.
PDLMACRO* Gen5xGenerateWmPDLCleanup(PDLMACRO* macro);
