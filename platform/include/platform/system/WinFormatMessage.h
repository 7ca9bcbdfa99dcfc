#pragma once
// Message formatting with %1..%99 inserts, and the system's message texts.
#include <cstdarg>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

// Inserts: %n or %n!printf-format! (default !s!, UTF-16 text); escapes %0 (end,
// no line break), %%, %n... digits only for inserts; %t tab, %r CR, %. %!
// and "% " give the character. With a va_list the arguments are read in
// insert-number order, each with the type its format names. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, *(LPWSTR*)buffer receives a LocalAlloc
// block that LocalFree releases. Returns the characters stored without the
// terminator, 0 on failure (last error set). FORMAT_MESSAGE_FROM_HMODULE
// reads the texts of "wbem\wmiutils.dll" (WinWbem.h); another module, or a
// code it lacks, fails with ERROR_MR_MID_NOT_FOUND.
KQPLATFORM_API DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                    LPWSTR buffer, DWORD size, va_list* arguments);
