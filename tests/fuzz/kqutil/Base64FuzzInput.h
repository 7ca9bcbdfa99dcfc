#pragma once
// One fuzz input through the Base64 reader: the bytes, taken two by two as
// UTF-16 characters, are decoded into a buffer of exactly the size the
// reader asks for and into one a byte too small (the sanitizers see any
// write past either); what was decoded is encoded and decoded again and
// must come back the same, and the raw bytes must survive an encoding in
// each flag combination. A breach aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace base64fuzz {

namespace detail {

// The decoded bytes of text, in a buffer of exactly their size.
inline std::vector<BYTE> Decode(const WCHAR* text, int count) {
    int needed = 0;
    if (ZelorUtilities::Base64Decode(text, count, nullptr, &needed) != FALSE || needed < 0) std::abort();
    std::unique_ptr<BYTE[]> exact(new BYTE[static_cast<size_t>(needed) + (needed == 0 ? 1 : 0)]);
    int length = needed;
    if (!ZelorUtilities::Base64Decode(text, count, exact.get(), &length) || length != needed) std::abort();
    if (needed > 0) {
        std::unique_ptr<BYTE[]> small(new BYTE[static_cast<size_t>(needed - 1) + 1]);
        int room = needed - 1;
        if (ZelorUtilities::Base64Decode(text, count, small.get(), &room) || room != needed) std::abort();
        if (std::memcmp(small.get(), exact.get(), static_cast<size_t>(needed - 1)) != 0) std::abort();
    }
    return std::vector<BYTE>(exact.get(), exact.get() + needed);
}

inline std::vector<WCHAR> Encode(const std::vector<BYTE>& bytes, DWORD flags) {
    const int count = static_cast<int>(bytes.size());
    int room = ZelorUtilities::Base64EncodeGetRequiredLength(count, flags);
    std::vector<WCHAR> text(static_cast<size_t>(room) + 1, 0);
    const BYTE none = 0;
    if (!ZelorUtilities::Base64Encode(count > 0 ? bytes.data() : &none, count, text.data(), &room, flags))
        std::abort();
    text.resize(static_cast<size_t>(room) + 1, 0);  // keeps a terminator, so the text is never null
    return text;
}

}  // namespace detail

// The number of bytes the input decodes to.
inline size_t Run(const uint8_t* data, size_t size) {
    std::vector<WCHAR> text(size / 2 + 1, 0);  // never empty: a null text is refused
    if (size >= 2) std::memcpy(text.data(), data, (size / 2) * sizeof(WCHAR));
    const std::vector<BYTE> decoded = detail::Decode(text.data(), static_cast<int>(size / 2));
    const std::vector<WCHAR> again = detail::Encode(decoded, 0);
    if (detail::Decode(again.data(), static_cast<int>(again.size() - 1)) != decoded) std::abort();
    const std::vector<BYTE> raw(data, data + size);
    for (DWORD flags : {0u, 1u, 2u, 3u}) {
        const std::vector<WCHAR> encoded = detail::Encode(raw, flags);
        if (detail::Decode(encoded.data(), static_cast<int>(encoded.size() - 1)) != raw) std::abort();
    }
    return decoded.size();
}

}  // namespace base64fuzz
