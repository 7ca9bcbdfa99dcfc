#pragma once
// Text helpers of the path and file calls: UTF-8 <-> UTF-16 for file names,
// the case folding used for case-insensitive names, and the Windows rules
// for copying a result into a caller's buffer.
#include <string>
#include <string_view>
#include "platform/system/WinTypes.h"

namespace kqplatform {

// Lossless for valid text; invalid sequences become U+FFFD.
std::string NarrowPath(std::u16string_view text);
std::u16string WidePath(std::string_view text);
std::u16string WideFrom(const WCHAR* text);  // null gives ""

// Folds the letters of the common alphabets (ASCII, Latin-1, Greek,
// Cyrillic) to upper case, as file systems compare names.
char16_t FoldCase(char16_t c);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
std::u16string FoldedCopy(std::u16string_view text);

// The convention of GetCurrentDirectoryW, GetTempPathW and friends: when
// the text and its terminator fit, copy it and answer its length; otherwise
// answer the size needed, terminator included, and copy nothing.
DWORD CopyOutText(const std::u16string& text, WCHAR* buffer, DWORD size);

}  // namespace kqplatform
