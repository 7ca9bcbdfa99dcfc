// MultiByteToWideChar / WideCharToMultiByte for the pages the system uses:
// Windows-1252, Latin-1 and UTF-8, plus CP_ACP, the configured "ANSI" page.
#include "platform/src/files/CodePage.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system/WinError.h"
#include "platform/system/WinString.h"

namespace kqplatform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F. The five bytes Windows leaves unassigned
// (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 controls of the same value, so
// every byte survives a round trip.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsPageValue(UINT page) {
    return page == CP_WINDOWS_1252 || page == CP_ISO_8859_1 || page == CP_UTF8;
}

UINT InitialAnsiPage() {
    const char* configured = std::getenv("KQ_ANSI_CODEPAGE");
    if (configured != nullptr && *configured != '\0') {
        char* end = nullptr;
        unsigned long value = std::strtoul(configured, &end, 10);
        if (*end == '\0' && value <= UINT_MAX && IsPageValue(static_cast<UINT>(value))) {
            return static_cast<UINT>(value);
        }
    }
    return CP_WINDOWS_1252;
}

std::atomic<UINT>& AnsiPage() {
    static std::atomic<UINT> page{InitialAnsiPage()};
    return page;
}

// One byte of Windows-1252 or -1 when the page lacks the character.
int Encode1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == c) return 0x80 + i;
    }
    return -1;
}

void AppendUtf16(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes UTF-8. An ill-formed sequence becomes one U+FFFD per maximal
// subpart (the bytes that could still have begun a valid sequence).
bool DecodeUtf8(const unsigned char* in, size_t n, bool strict, std::u16string& out) {
    out.reserve(out.size() + n);
    size_t i = 0;
    while (i < n) {
        unsigned char lead = in[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t cp = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;       // no overlong forms
            else if (lead == 0xED) high = 0x9F;  // no encoded surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            else if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        }
        size_t used = 1;
        bool valid = length != 0;
        while (valid && used < length) {
            if (i + used >= n) {
                valid = false;
                break;
            }
            unsigned char b = in[i + used];
            bool inRange = used == 1 ? (b >= low && b <= high) : IsContinuation(b);
            if (!inRange) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            ++used;
        }
        if (!valid) {
            if (strict) return false;
            out.push_back(kReplacement);
            i += used;
            continue;
        }
        AppendUtf16(cp, out);
        i += length;
    }
    return true;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

UINT ResolveCodePage(UINT codePage) {
    return codePage == CP_ACP ? AnsiPage().load(std::memory_order_relaxed) : codePage;
}

bool IsSupportedCodePage(UINT codePage) { return IsPageValue(ResolveCodePage(codePage)); }

bool DecodeCodePage(UINT codePage, const char* in, size_t n, bool strict, std::u16string& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    switch (ResolveCodePage(codePage)) {
    case CP_UTF8:
        return DecodeUtf8(bytes, n, strict, out);
    case CP_WINDOWS_1252:
        for (size_t i = 0; i < n; ++i) {
            unsigned char b = bytes[i];
            out.push_back(b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char16_t{b});
        }
        return true;
    default:  // Latin-1
        for (size_t i = 0; i < n; ++i) out.push_back(bytes[i]);
        return true;
    }
}

void EncodeCodePage(UINT codePage, const WCHAR* in, size_t n, char defaultChar, bool& usedDefault,
                    std::string& out) {
    UINT page = ResolveCodePage(codePage);
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n; ++i) {
        char16_t c = in[i];
        if (c < 0x80) {  // the same byte in every page
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (page == CP_UTF8) {
            if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(in[i + 1])) {
                char32_t cp = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (in[i + 1] - 0xDC00);
                AppendUtf8(cp, out);
                ++i;
            } else {
                AppendUtf8(IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c, out);
            }
            continue;
        }
        int byte = page == CP_WINDOWS_1252 ? Encode1252(c) : (c <= 0xFF ? int{c} : -1);
        if (byte >= 0) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        // A surrogate pair is one character, so it gets one default character.
        if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(in[i + 1])) ++i;
        out.push_back(defaultChar);
        usedDefault = true;
    }
}

std::u16string AnsiToWide(const char* in, size_t n) {
    std::u16string out;
    DecodeCodePage(CP_ACP, in, n, false, out);
    return out;
}

std::string WideToAnsi(const WCHAR* in, size_t n) {
    std::string out;
    bool usedDefault = false;
    EncodeCodePage(CP_ACP, in, n, '?', usedDefault, out);
    return out;
}

}  // namespace kqplatform

using kqplatform::IsSupportedCodePage;

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* in, int count, WCHAR* out,
                        int outCount) {
    if (in == nullptr || count == 0 || count < -1 || outCount < 0 ||
        (out == nullptr && outCount > 0) || !IsSupportedCodePage(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = count == -1 ? std::strlen(in) + 1 : static_cast<size_t>(count);
    std::u16string text;
    if (!kqplatform::DecodeCodePage(codePage, in, length, (flags & MB_ERR_INVALID_CHARS) != 0, text)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (text.size() > INT_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int needed = static_cast<int>(text.size());
    if (outCount == 0) return needed;
    if (needed > outCount) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
    return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* in, int count, char* out,
                        int outCount, const char* defaultChar, BOOL* usedDefault) {
    if (in == nullptr || count == 0 || count < -1 || outCount < 0 ||
        (out == nullptr && outCount > 0) || !IsSupportedCodePage(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = count == -1 ? wcslen(in) + 1 : static_cast<size_t>(count);
    std::string bytes;
    bool defaulted = false;
    char fallback = defaultChar != nullptr && *defaultChar != '\0' ? *defaultChar : '?';
    kqplatform::EncodeCodePage(codePage, in, length, fallback, defaulted, bytes);
    if (bytes.size() > INT_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int needed = static_cast<int>(bytes.size());
    if (outCount != 0) {
        if (needed > outCount) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(out, bytes.data(), bytes.size());
    }
    if (usedDefault != nullptr) *usedDefault = defaulted ? TRUE : FALSE;
    return needed;
}

UINT GetACP() { return kqplatform::AnsiPage().load(std::memory_order_relaxed); }

BOOL PlatformSetAnsiCodePage(UINT codePage) {
    if (!kqplatform::IsPageValue(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    kqplatform::AnsiPage().store(codePage, std::memory_order_relaxed);
    return TRUE;
}
