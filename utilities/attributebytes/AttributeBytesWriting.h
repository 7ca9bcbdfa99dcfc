#pragma once
// Appending the little-endian fields of attribute bytes straight onto the
// output buffer, in the layouts ByteBuffer's creators give. Short fields go
// byte by byte: a resize zero-fills out of line, a range insert moves.
#include <cstdint>
#include <cstring>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

namespace attributebyteswriting {

template <class T>
inline void AppendLittleEndian(ByteBuffer& out, T value) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

inline void AppendByte(ByteBuffer& out, unsigned char value) { out.push_back(value); }
inline void AppendLong(ByteBuffer& out, LONG value) { AppendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(value)); }
inline void AppendShort(ByteBuffer& out, short value) {
    AppendLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(value));
}

// 16-bit count, then the UTF-16LE code units; a text too long for the count
// raises as ByteBuffer::createCountedStringFormatFromString does.
inline void AppendCountedString(ByteBuffer& out, const CZString& text) {
    const int length = text.GetLength();
    if (length > 32767) {
        out.append(ByteBuffer::createCountedStringFormatFromString(text));
        return;
    }
    AppendLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(length));
    const std::size_t at = out.size();
    out.resize(at + 2 * static_cast<std::size_t>(length));
    unsigned char* to = out.data() + at;
    const WCHAR* from = text.c_str();
    for (int i = 0; i < length; ++i) {
        to[2 * i] = static_cast<unsigned char>(from[i]);
        to[2 * i + 1] = static_cast<unsigned char>(from[i] >> 8);
    }
}

// The same little-endian fields stored at a place the caller has room at;
// each returns the place after it.
template <class T>
inline unsigned char* StoreLittleEndian(unsigned char* to, T value) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) to[i] = static_cast<unsigned char>(bits >> (8 * i));
    return to + sizeof(T);
}

inline unsigned char* StoreLong(unsigned char* to, LONG value) {
    return StoreLittleEndian<std::uint32_t>(to, static_cast<std::uint32_t>(value));
}
inline unsigned char* StoreShort(unsigned char* to, short value) {
    return StoreLittleEndian<std::uint16_t>(to, static_cast<std::uint16_t>(value));
}

// 32-bit length, then the bytes.
inline void AppendCountedBytes(ByteBuffer& out, const ByteBuffer& bytes) {
    AppendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace attributebyteswriting
