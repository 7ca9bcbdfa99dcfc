// SID conversions and the SID calls of the security API.
#include "platform/src/security/IdentitySid.h"

#include <cstdlib>
#include <cstring>
#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"

namespace kqplatform {
namespace {

constexpr size_t kHeaderSize = 8;  // revision, count, six-byte authority

bool ParseNumber(const std::u16string& text, size_t& pos, std::uint64_t limit, std::uint64_t& out) {
    size_t start = pos;
    std::uint64_t value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + static_cast<std::uint64_t>(text[pos] - u'0');
        if (value > limit) return false;
        ++pos;
    }
    out = value;
    return pos > start;
}

}  // namespace

std::vector<BYTE> SidFromText(const std::u16string& text) {
    if (text.size() < 4 || (text[0] != u'S' && text[0] != u's') || text[1] != u'-') return {};
    size_t pos = 2;
    std::uint64_t revision = 0;
    if (!ParseNumber(text, pos, 0xFF, revision) || revision != SID_REVISION) return {};
    if (pos >= text.size() || text[pos] != u'-') return {};
    ++pos;
    std::uint64_t authority = 0;
    if (!ParseNumber(text, pos, 0xFFFFFFFFFFFFull, authority)) return {};
    std::vector<DWORD> subs;
    while (pos < text.size()) {
        if (text[pos] != u'-') return {};
        ++pos;
        std::uint64_t sub = 0;
        if (!ParseNumber(text, pos, 0xFFFFFFFFull, sub)) return {};
        subs.push_back(static_cast<DWORD>(sub));
    }
    if (subs.size() > SID_MAX_SUB_AUTHORITIES) return {};
    std::vector<BYTE> sid(kHeaderSize + 4 * subs.size());
    sid[0] = SID_REVISION;
    sid[1] = static_cast<BYTE>(subs.size());
    for (int i = 0; i < 6; ++i) sid[2 + i] = static_cast<BYTE>(authority >> (8 * (5 - i)));
    for (size_t i = 0; i < subs.size(); ++i) std::memcpy(&sid[kHeaderSize + 4 * i], &subs[i], 4);
    return sid;
}

size_t SidLength(const void* sid) {
    if (sid == nullptr) return 0;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    if (bytes[0] != SID_REVISION || bytes[1] > SID_MAX_SUB_AUTHORITIES) return 0;
    return kHeaderSize + 4 * static_cast<size_t>(bytes[1]);
}

std::u16string SidToText(const void* sid) {
    size_t length = SidLength(sid);
    if (length == 0) return {};
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    std::uint64_t authority = 0;
    for (int i = 0; i < 6; ++i) authority = (authority << 8) | bytes[2 + i];
    std::string text = "S-1-" + std::to_string(authority);
    for (size_t i = 0; i < bytes[1]; ++i) {
        DWORD sub;
        std::memcpy(&sub, bytes + kHeaderSize + 4 * i, 4);
        text += "-" + std::to_string(sub);
    }
    return Utf16FromAscii(text);
}

std::u16string Utf16FromAscii(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out.push_back(static_cast<WCHAR>(static_cast<unsigned char>(c)));
    return out;
}

std::string AsciiFromUtf16(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (WCHAR c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace kqplatform

using kqplatform::SidLength;

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0,
                              DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7,
                              PSID* sid) {
    if (authority == nullptr || sid == nullptr || subAuthorityCount == 0 || subAuthorityCount > 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD subs[8] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
    size_t size = kqplatform::kHeaderSize + 4u * subAuthorityCount;
    BYTE* bytes = static_cast<BYTE*>(std::malloc(size));
    if (bytes == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    bytes[0] = SID_REVISION;
    bytes[1] = subAuthorityCount;
    std::memcpy(bytes + 2, authority->Value, 6);
    std::memcpy(bytes + kqplatform::kHeaderSize, subs, 4u * subAuthorityCount);
    *sid = bytes;
    return TRUE;
}

PVOID FreeSid(PSID sid) {
    std::free(sid);
    return nullptr;
}

BOOL IsValidSid(PSID sid) { return SidLength(sid) != 0 ? TRUE : FALSE; }

DWORD GetLengthSid(PSID sid) { return static_cast<DWORD>(SidLength(sid)); }

BOOL EqualSid(PSID first, PSID second) {
    size_t length = SidLength(first);
    if (length == 0 || SidLength(second) == 0) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return length == SidLength(second) && std::memcmp(first, second, length) == 0 ? TRUE : FALSE;
}

BOOL CopySid(DWORD destinationLength, PSID destination, PSID source) {
    size_t length = SidLength(source);
    if (length == 0) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    if (destination == nullptr || destinationLength < length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(destination, source, length);
    return TRUE;
}

BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text) {
    if (text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string value = kqplatform::SidToText(sid);
    if (value.empty()) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    auto* out = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, (value.size() + 1) * sizeof(WCHAR)));
    if (out == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    std::memcpy(out, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
    *text = out;
    return TRUE;
}

BOOL ConvertStringSidToSidW(LPCWSTR text, PSID* sid) {
    if (text == nullptr || sid == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<BYTE> bytes = kqplatform::SidFromText(text);
    if (bytes.empty()) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    void* out = LocalAlloc(LMEM_FIXED, bytes.size());
    if (out == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    std::memcpy(out, bytes.data(), bytes.size());
    *sid = out;
    return TRUE;
}
