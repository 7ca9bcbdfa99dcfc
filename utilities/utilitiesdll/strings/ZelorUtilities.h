#pragma once
// ZelorUtilities: free functions shared by all libraries.
#include <cstdarg>
#include <cstddef>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/FileNameParts.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/NoHangMessageBox.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

struct DEVMODEW;

namespace ZelorUtilities {

// ---- Character conversion (the ANSI code page) ----------------------------------
// Converts a 0-terminated text. A null buffer with size 0 returns the size
// needed (terminator included); size 0 with a buffer returns 0. Otherwise
// the bytes written with the terminator; 0 and an empty text when it does
// not fit.
KQUTIL_API int WideCharStrToMultiByteStr(const WCHAR* text, char* buffer, int bufferSize);
// The other direction; sizes in characters.
KQUTIL_API int MultiByteStrToWideCharStr(const char* text, WCHAR* buffer, int bufferSize);
// The UTF-8 bytes of count characters (-1: up to and including the
// terminator); nothing is added. Empty for a null text or a failed conversion.
KQUTIL_API ByteBuffer UTF8_Encode(const WCHAR* text, int count);
// The UTF-16LE bytes of count UTF-8 bytes (-1: up to and including the
// terminator), 2 per code unit. When the input's second byte is 0 the result
// is the first byte as a 32-bit little-endian number: that character and a
// UTF-16 terminator. Empty for a null text or a failed conversion.
KQUTIL_API ByteBuffer UTF8_Decode(const char* text, int count);

// ---- Formatting that never throws -------------------------------------------------
// Formats into 2048 characters, or without limit when that is too small; a
// malformed format gives the empty string. args is left to the caller's
// va_end (a va_list cannot be set to null here).
KQUTIL_API CZString formatString(const WCHAR* format, ...);
KQUTIL_API CZString formatString(const WCHAR* format, va_list& args);
// The format is converted from the ANSI code page; %s still takes UTF-16 text.
KQUTIL_API CZString formatString(const char* format, ...);
// Formats with CZString::FormatV; any exception raised while formatting
// gives the empty string.
KQUTIL_API CZString SafeFormatString(const WCHAR* format, ...);
KQUTIL_API CZString SafeFormatString(const WCHAR* format, va_list& args);
KQUTIL_API CZString SafeFormatString(const char* format, ...);
// The format text itself, or "!" when it is null.
KQUTIL_API CZString GetFormatStringSpecificationFromVariableArgList(const char* format, ...);
KQUTIL_API CZString GetFormatStringSpecificationFromVariableArgList(const WCHAR* format, ...);
// "GetLastError() = <code>/0x<code>: <system text>" ("GetLastError(): ..."
// for 0; "Unknown value" when the system has no text, the thread's last
// error then set back to error).
KQUTIL_API CZString FormatLastErrorDisplayString(DWORD error);
// "a.b.c.d" of the four 16-bit parts, most significant first.
KQUTIL_API CZString GetDisplayableFileVersion(ULONGLONG version);

// ---- Text -----------------------------------------------------------------------------
// The first occurrence of pattern lying wholly within the first limit bytes
// of text (which need not be terminated), or null; an empty pattern gives text.
KQUTIL_API const char* SafeStrStrA(const char* text, const char* pattern, size_t limit);
// The string's own characters, unshared first (CZString::GetBuffer).
KQUTIL_API WCHAR* getCharPtr(const CZString& text);
// Replaces the first occurrence of find and searches again from the start
// while one remains ("aaaa", "aa", "a" gives "a"). The source unchanged for
// an empty find or a replace that contains find.
KQUTIL_API CZString replaceSubString(const CZString& source, const CZString& find, const CZString& replace);
// Appends the bytes to out with every non-overlapping occurrence of find
// (left to right) replaced by replace, without terminators; returns the
// number of replacements (0: the bytes appended unchanged).
KQUTIL_API int ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(const BYTE* bytes, unsigned long length,
                                                                      const char* find, const char* replace,
                                                                      ByteBuffer& out);
// Appends the non-empty pieces of text between separators, trimmed of
// blanks at both ends with trim: last piece first, or in the text's order
// with keepOrder. What out held before keeps its place and order.
KQUTIL_API void parseCharacterSeparatedStrings(std::vector<CZString>& out, const CZString& text, WCHAR separator,
                                               bool keepOrder, bool trim);

// Walking readers over characters: false when nothing remains.
KQUTIL_API bool WalkBufferToGetNextCharacter(const WCHAR*& cursor, unsigned int& remaining, WCHAR& out);
enum NegativeNumAllowedEnum {
    NEGATIVE_NUMBER_NOT_ALLOWED = 1,  // a "-" is skipped and ignored
    NEGATIVE_NUMBER_ALLOWED = 2,
};
// An optional sign, then decimal digits while they last. False when nothing
// remains or no digit follows (a sign stays consumed). A value beyond the
// 32-bit range is limited to it.
KQUTIL_API bool WalkBufferToParseWholeDecimalNumber(const WCHAR*& cursor, unsigned int& remaining,
                                                    NegativeNumAllowedEnum negative, int& out);

// ---- File names -----------------------------------------------------------------------
// getFileNameFromFullPath and getPathFromFileName: utilities/ground/FileNameParts.h.
// The part before the last "."; the whole name when there is none.
KQUTIL_API CZString GetNameWithoutExtension(const CZString& name);
// The same with every blank removed.
KQUTIL_API CZString GetNameWithoutExtensionOrSpaces(const CZString& name);
// From the last "." to the end, dot included; empty when there is none.
KQUTIL_API CZString GetExtensionFromFileName(const CZString& name);

// ---- Modules ----------------------------------------------------------------------------
// The module's full file name (null: the program); without a module, kqutil's own.
KQUTIL_API CZString getModuleName(HMODULE module);
KQUTIL_API CZString getModuleName();
// The folder of that file name, ending in a backslash.
KQUTIL_API CZString getModulePath(HMODULE module);
KQUTIL_API CZString getModulePath();

// ---- Base64 (RFC 4648 alphabet, output as UTF-16 characters) -------------------------------
enum : DWORD {
    BASE64_FLAG_NO_PADDING = 1,
    BASE64_FLAG_NO_LINE_BREAKS = 2,
};
// An upper bound of the characters Base64Encode writes for byteCount bytes.
// Raises ExceptionInvalidArgument when byteCount x 4 does not fit in 31 bits.
KQUTIL_API int Base64EncodeGetRequiredLength(int byteCount, DWORD flags);
// Lines of 76 characters separated by CR LF (none after the last line
// unless it is full). *length: the room in characters, then the characters
// written; no terminator. FALSE for null arguments or too little room.
KQUTIL_API BOOL Base64Encode(const BYTE* bytes, int byteCount, WCHAR* out, int* length, DWORD flags);
// Skips every character outside the alphabet ("=", CR, LF included) and
// stops at a 0. *length: the room in bytes, then the bytes of the whole
// text. FALSE when out is null or too small (filled as far as it goes).
KQUTIL_API BOOL Base64Decode(const WCHAR* text, int textLength, BYTE* out, int* length);

// ---- Names of Windows printing constants, for diagnostics ----------------------------------
KQUTIL_API CZString DeviceCapabilitiesString(WORD index);
KQUTIL_API CZString DocumentEventString(int event);
KQUTIL_API CZString XpsDocumentEventString(int event);
KQUTIL_API CZString HkeyString(HKEY key);
KQUTIL_API CZString DevmodeModeString(DWORD mode);
// The names of the bits set in dmFields ("DM_ORIENTATION" ... bit 29
// "DM_DISPLAYFIXEDOUTPUT") in bit order, separated by "|", with "\n" after
// every eighth; "Undefined" for null.
KQUTIL_API CZString DevmodeDmFieldString(const DEVMODEW* devMode);

// ---- Drawing ---------------------------------------------------------------------------
// Draws bitmap with TransparentBlt at the target window's position relative
// to the reference window's client area (its window rectangle with the top
// moved to the bottom minus the client height), at the target's size when
// stretch is set, else at the bitmap's own; pixels of the transparent
// colour are left out. False when a window or the bitmap cannot be read.
KQUTIL_API bool DrawTransparentBmp(HDC dc, HWND reference, HBITMAP bitmap, HWND target, COLORREF transparent,
                                   bool stretch);
// The same on the reference window's own context.
KQUTIL_API bool DrawTransparentBmp(HWND reference, HBITMAP bitmap, HWND target, COLORREF transparent, bool stretch);

// ---- Context-dependent ------------------------------------------------------------------
// MayBeANonInteractiveProcess and NoHangDebugMessageBox: utilities/ground/NoHangMessageBox.h.

// ---- Registry-key names of printers and ports ---------------------------------------------
// HKEY_LOCAL_MACHINE in the spooler, HKEY_CURRENT_USER elsewhere.
KQUTIL_API HKEY GetRegistryHiveByContext();
// "PrinterPorts", then for a named port "\\" and the port name cut before its
// first "," with every backslash turned into "/".
KQUTIL_API CZString ConvertPortNameToRegistryKey(const CZString& portName);
// The printer name cut before its first "," with every backslash turned
// into "/".
KQUTIL_API CZString ConvertPrinterNameToRegistryKey(const CZString& printerName, HANDLE printer);
// The registry-key name in lower case, "http://" as "http_" and each of
// \ / : ? " < > | as "_".
KQUTIL_API CZString ConvertPrinterNameToFilenameCompatible(const CZString& printerName, HANDLE printer);
// Printer key "\\" port key; the port key alone for an empty printer key.
KQUTIL_API CZString CombinePrinterNameAndPortIntoRegistryKey(const CZString& printerName,
                                                             const CZString& portName, HANDLE printer);

}  // namespace ZelorUtilities
