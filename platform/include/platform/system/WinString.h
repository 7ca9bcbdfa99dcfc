#pragma once
// UTF-16 text primitives, the Windows-convention printf formatter and the
// code-page conversions. All WCHAR text is UTF-16 (char16_t).
#include <cstdarg>
// The C library's wide functions first: the standard library takes their
// addresses through std::, which must not see the UTF-16 overloads below.
#include <cwchar>
#include <cwctype>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// ---- C run-time style primitives on UTF-16 text ---------------------------
// Case folding is ASCII-only, as the "C" locale does it.
KQPLATFORM_API size_t wcslen(const WCHAR* s);
KQPLATFORM_API size_t wcsnlen(const WCHAR* s, size_t max);
KQPLATFORM_API int wcscmp(const WCHAR* a, const WCHAR* b);
KQPLATFORM_API int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
KQPLATFORM_API int _wcsicmp(const WCHAR* a, const WCHAR* b);
KQPLATFORM_API int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
KQPLATFORM_API WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
KQPLATFORM_API WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n);
KQPLATFORM_API WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
KQPLATFORM_API const WCHAR* wcschr(const WCHAR* s, WCHAR c);
KQPLATFORM_API WCHAR* wcschr(WCHAR* s, WCHAR c);
KQPLATFORM_API const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
KQPLATFORM_API WCHAR* wcsrchr(WCHAR* s, WCHAR c);
KQPLATFORM_API const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
KQPLATFORM_API WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
KQPLATFORM_API size_t wcsspn(const WCHAR* s, const WCHAR* set);
KQPLATFORM_API size_t wcscspn(const WCHAR* s, const WCHAR* set);
KQPLATFORM_API const WCHAR* wcspbrk(const WCHAR* s, const WCHAR* set);
KQPLATFORM_API WCHAR* _wcsupr(WCHAR* s);
KQPLATFORM_API WCHAR* _wcslwr(WCHAR* s);
KQPLATFORM_API WCHAR* _wcsrev(WCHAR* s);
KQPLATFORM_API WCHAR* _wcsdup(const WCHAR* s);  // free() releases it
KQPLATFORM_API WCHAR towupper(WCHAR c);
KQPLATFORM_API WCHAR towlower(WCHAR c);
// Space, tab, CR, LF, VT, FF and the other Unicode white space (U+0085,
// U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
KQPLATFORM_API int iswspace(WCHAR c);
KQPLATFORM_API int iswdigit(WCHAR c);  // '0'-'9'
// ASCII and Latin-1 letters.
KQPLATFORM_API int iswalpha(WCHAR c);
KQPLATFORM_API int iswalnum(WCHAR c);
KQPLATFORM_API int iswxdigit(WCHAR c);
// Windows' long is 32-bit: wcstol, wcstoul, _wtol and _wtoi clamp to the
// 32-bit limits (errno ERANGE), and wcstoul("-1") is 0xFFFFFFFF. No digits:
// 0 with *end = s. wcstod reads the "C" locale's decimal point.
KQPLATFORM_API long wcstol(const WCHAR* s, WCHAR** end, int base);
KQPLATFORM_API unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base);
KQPLATFORM_API long long _wcstoi64(const WCHAR* s, WCHAR** end, int base);
KQPLATFORM_API unsigned long long _wcstoui64(const WCHAR* s, WCHAR** end, int base);
KQPLATFORM_API double wcstod(const WCHAR* s, WCHAR** end);
KQPLATFORM_API int _wtoi(const WCHAR* s);
KQPLATFORM_API long _wtol(const WCHAR* s);
KQPLATFORM_API double _wtof(const WCHAR* s);

// ---- printf with Windows conventions ---------------------------------------
// Wide formats: %s and %ls take UTF-16 text, %S and %hs narrow text (decoded
// from the ANSI code page); %c a WCHAR, %C/%hc a narrow char. %ld/%lu/%lx
// are 32-bit (LONG/DWORD); I64, ll and j mark 64-bit, I32 32-bit, I/z/t
// pointer-size integers; '*' takes the width or precision from the arguments
// (a negative width left-justifies). %p prints 16 upper-case hex digits, %a
// 13 hex digits unless a precision is given; numbers use the "C" locale. A
// null string prints "(null)"; the '0' flag pads strings with zeros too.
// Narrow formats swap the string roles (%s narrow, %S wide, wide text
// encoded to the ANSI code page with '?' for what it lacks). %n and unknown
// conversions make the format malformed: the call fails with -1.
//
// _vsnwprintf writes at most count characters. It returns the number of
// characters of the text; when that is less than count a terminator follows,
// when it equals count there is no terminator. When the text is longer it
// returns -1 with exactly count characters written and no terminator, as on
// Windows. A null buffer with count 0 measures. A malformed format returns
// -1 and leaves an empty string when count > 0.
KQPLATFORM_API int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
KQPLATFORM_API int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
// Returns the length written, always terminated; when the text does not fit
// (or the format is malformed) the buffer holds an empty string and the
// result is -1, as on Windows.
KQPLATFORM_API int swprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, ...);
KQPLATFORM_API int vswprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
// The length the formatted text would have, without terminator; -1 for a
// malformed format.
KQPLATFORM_API int _vscwprintf(const WCHAR* format, va_list args);
KQPLATFORM_API int _scwprintf(const WCHAR* format, ...);
// Narrow counterparts (%s narrow, %S wide, text written in the ANSI code page).
KQPLATFORM_API int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
KQPLATFORM_API int _snprintf(char* buffer, size_t count, const char* format, ...);
KQPLATFORM_API int _vscprintf(const char* format, va_list args);

// ---- Code pages ---------------------------------------------------------------
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define CP_WINDOWS_1252 1252
#define CP_ISO_8859_1 28591
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Supported pages: CP_ACP, CP_WINDOWS_1252, CP_ISO_8859_1 and CP_UTF8; any
// other (CP_OEMCP included) fails with ERROR_INVALID_PARAMETER.
//
// Converts count bytes (-1: up to and including the terminator) to UTF-16.
// outCount 0 asks for the size needed. Returns the characters written, or 0
// with ERROR_INSUFFICIENT_BUFFER (nothing written) / ERROR_INVALID_PARAMETER
// as last error. Ill-formed UTF-8 becomes U+FFFD, or fails with
// ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS.
KQPLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, const char* in, int count,
                                       WCHAR* out, int outCount);
// The other direction. A character the code page lacks becomes the first
// byte of defaultChar (or '?') and sets *usedDefault; there is no best-fit
// mapping. UTF-8 encodes an unpaired surrogate as U+FFFD, ignores
// defaultChar and reports *usedDefault FALSE.
KQPLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* in, int count,
                                       char* out, int outCount, const char* defaultChar,
                                       BOOL* usedDefault);
// The "ANSI" code page: a setting (KQ_ANSI_CODEPAGE, default 1252). Every
// byte of Windows-1252 round-trips, the five unassigned bytes included.
// The environment variable is read once, at first use; a value other than
// 1252, 28591 or 65001 is ignored.
KQPLATFORM_API UINT GetACP();
// Switches the ANSI page for the whole process (tests). FALSE with
// ERROR_INVALID_PARAMETER for a page other than the three above.
KQPLATFORM_API BOOL PlatformSetAnsiCodePage(UINT codePage);
