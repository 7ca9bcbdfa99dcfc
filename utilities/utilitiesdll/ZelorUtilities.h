#pragma once
// ZelorUtilities: free functions shared by all libraries.
#include <cstdarg>
#include "CZString.h"
#include "KqUtilApi.h"
#include "platform/WinTypes.h"

namespace ZelorUtilities {

// ---- Character conversion (the ANSI code page) ----------------------------------
// Converts a 0-terminated text. A null buffer with size 0 returns the size
// needed (terminator included); size 0 with a buffer returns 0. Otherwise
// the bytes written with the terminator; 0 and an empty text when it does
// not fit.
KQUTIL_API int WideCharStrToMultiByteStr(const WCHAR* text, char* buffer, int bufferSize);
// The other direction; sizes in characters.
KQUTIL_API int MultiByteStrToWideCharStr(const char* text, WCHAR* buffer, int bufferSize);

// ---- Formatting that never throws -------------------------------------------------
// Formats with CZString::FormatV; any exception raised while formatting
// gives the empty string.
KQUTIL_API CZString SafeFormatString(const WCHAR* format, ...);
KQUTIL_API CZString SafeFormatString(const WCHAR* format, va_list& args);
KQUTIL_API CZString SafeFormatString(const char* format, ...);

// ---- File names -----------------------------------------------------------------------
// The part after the last backslash; the whole path when there is none.
KQUTIL_API CZString getFileNameFromFullPath(const CZString& path);
// Up to and including the last backslash; empty when there is none.
KQUTIL_API CZString getPathFromFileName(const CZString& path);

// ---- Context-dependent ------------------------------------------------------------------
// True in the spooler and in services: no user sees a box there.
KQUTIL_API bool MayBeANonInteractiveProcess();
// A message box that never blocks a service process: in the spooler or a
// service it is recorded and answered at once; elsewhere it goes to the
// message-box sink. Returns the button pressed (IDNO when nothing answers).
KQUTIL_API int NoHangDebugMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style);

}  // namespace ZelorUtilities
