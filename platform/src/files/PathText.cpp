#include "platform/src/files/PathText.h"

#include "platform/src/files/CodePage.h"
#include "platform/system/WinString.h"

namespace kqplatform {

std::string NarrowPath(std::u16string_view text) {
    std::string out;
    bool usedDefault = false;
    EncodeCodePage(CP_UTF8, text.data(), text.size(), '?', usedDefault, out);
    return out;
}

std::u16string WidePath(std::string_view text) {
    std::u16string out;
    DecodeCodePage(CP_UTF8, text.data(), text.size(), false, out);
    return out;
}

std::u16string WideFrom(const WCHAR* text) {
    return text == nullptr ? std::u16string() : std::u16string(text);
}

char16_t FoldCase(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF) return 0x178;
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x3B1 && c <= 0x3C9) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
    return c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

std::u16string FoldedCopy(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = FoldCase(c);
    return out;
}

DWORD CopyOutText(const std::u16string& text, WCHAR* buffer, DWORD size) {
    if (buffer == nullptr || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
}

}  // namespace kqplatform
