#include "registration/record/TextConversion.h"

#include <cstring>

#include "platform/system/WinString.h"

namespace {

char* NarrowFrom(UINT codePage, const WCHAR* text) {
    const int length = text ? static_cast<int>(wcslen(text)) : 0;
    const int size = length > 0 ? WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr) : 0;
    char* out = new char[static_cast<size_t>(size) + 1];
    if (size > 0) WideCharToMultiByte(codePage, 0, text, length, out, size, nullptr, nullptr);
    out[size] = '\0';
    return out;
}

WCHAR* WideFrom(UINT codePage, const char* text) {
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    const int size = length > 0 ? MultiByteToWideChar(codePage, 0, text, length, nullptr, 0) : 0;
    WCHAR* out = new WCHAR[static_cast<size_t>(size) + 1];
    if (size > 0) MultiByteToWideChar(codePage, 0, text, length, out, size);
    out[size] = 0;
    return out;
}

}  // namespace

char* WideToUtf8(const WCHAR* text) { return NarrowFrom(CP_UTF8, text); }

WCHAR* Utf8ToWide(const char* text) { return WideFrom(CP_UTF8, text); }

char* WideToAnsiWhole(const WCHAR* text) { return NarrowFrom(CP_ACP, text); }

char* WideToAnsi(const WCHAR* text) {
    const size_t length = text ? wcslen(text) : 0;
    char* out = new char[length + 1];
    size_t used = 0;
    for (size_t i = 0; i < length;) {
        // A surrogate pair converts as one character.
        const int units = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
                           text[i + 1] < 0xE000)
                              ? 2
                              : 1;
        char bytes[8];
        const int size = WideCharToMultiByte(CP_ACP, 0, text + i, units, bytes, sizeof bytes, nullptr, nullptr);
        if (size <= 0 || used + static_cast<size_t>(size) > length) break;
        std::memcpy(out + used, bytes, static_cast<size_t>(size));
        used += static_cast<size_t>(size);
        i += static_cast<size_t>(units);
    }
    out[used] = '\0';
    return out;
}

WCHAR* AnsiToWide(const char* text) { return WideFrom(CP_ACP, text); }

void SwapBytes16(uint16_t& value) { value = static_cast<uint16_t>((value >> 8) | (value << 8)); }

void SwapBytes32(uint32_t& value) {
    value = (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}
