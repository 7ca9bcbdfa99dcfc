#pragma once
// Security identifiers between their text form ("S-1-5-32-544") and the
// binary form a PSID points at.
#include <string>
#include <vector>
#include "platform/system/WinTypes.h"

namespace kqplatform {

// The binary SID of a text, or empty when the text is not a SID.
std::vector<BYTE> SidFromText(const std::u16string& text);
// The text of a binary SID, or empty when it is not valid.
std::u16string SidToText(const void* sid);
// Length in bytes of a valid binary SID, 0 otherwise.
size_t SidLength(const void* sid);

std::u16string Utf16FromAscii(const std::string& text);
std::string AsciiFromUtf16(const std::u16string& text);

}  // namespace kqplatform
