#pragma once
// The text conversions and byte-order routines the whole program shares.
// Every returned buffer is new[]-allocated and terminated; the caller frees
// it with delete[].
#include <cstdint>

#include "platform/system/WinTypes.h"

// UTF-8 form of a terminated wide text; null or empty gives "".
char* WideToUtf8(const WCHAR* text);
// Wide form of a terminated UTF-8 text; ill-formed bytes become U+FFFD.
WCHAR* Utf8ToWide(const char* text);
// The text in the ANSI code page, in a buffer of length + 1 bytes: when the
// page needs more bytes than that, the conversion stops at the last whole
// character that fits. A character the page lacks becomes '?'.
char* WideToAnsi(const WCHAR* text);
// The whole text in the ANSI code page, however many bytes it takes (paths
// and names); a character the page lacks becomes '?'.
char* WideToAnsiWhole(const WCHAR* text);
// Wide form of a terminated text in the ANSI code page, length + 1 characters.
WCHAR* AnsiToWide(const char* text);

// Reverse the bytes of a value in place (big-endian packet fields).
void SwapBytes16(uint16_t& value);
void SwapBytes32(uint32_t& value);
