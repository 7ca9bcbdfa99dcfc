#pragma once
// Printer device contexts and their escapes. A printer's device context
// talks to the stand-in driver, which records what it is sent and answers
// what a test set (PlatformSpoolSetEscapeAnswer).
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinTypes.h"

struct HDC__;
typedef HDC__* HDC;

// Escapes.
#define QUERYESCSUPPORT 8
#define PASSTHROUGH 19

// A device context for a printer queue: pwszDriver "WINSPOOL" (or null),
// pwszDevice the queue's name; null with ERROR_INVALID_PRINTER_NAME for an
// unknown queue.
KQPLATFORM_API HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR pszPort, const DEVMODEW* pdm);
KQPLATFORM_API BOOL DeleteDC(HDC hdc);
// PASSTHROUGH: the data is a 16-bit little-endian count followed by that
// many bytes (cjInput is not read, as drivers read the count); the bytes are
// recorded and the answer is the count (or the answer set). QUERYESCSUPPORT:
// lpInData holds a 32-bit escape number; the answer is 1 for PASSTHROUGH,
// QUERYESCSUPPORT and escapes with an answer set, else 0. Any other escape
// records cjInput bytes and answers what was set for it, else 0 (not
// implemented). An invalid device context answers -1 (SP_ERROR).
KQPLATFORM_API int ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData);

// ---- Tests -----------------------------------------------------------------------------
struct PlatformEscapeRecord {
    std::u16string device;   // the queue's name
    int escape;
    std::vector<BYTE> data;  // PASSTHROUGH: the counted bytes, without the count
};
// Oldest first; the process keeps the last 1000.
KQPLATFORM_API std::vector<PlatformEscapeRecord> PlatformEscapeRecords();
// What the driver answers an escape from now on: the result and the bytes it
// writes to the output buffer (at most cjOutput of them).
KQPLATFORM_API void PlatformSpoolSetEscapeAnswer(int escape, int result, const std::vector<BYTE>& output);
// The printer device contexts not yet deleted.
KQPLATFORM_API size_t PlatformPrinterDCCount();
// Forgets the records and the answers set.
KQPLATFORM_API void PlatformResetEscapes();
