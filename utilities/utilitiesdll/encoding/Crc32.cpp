#include "utilities/utilitiesdll/encoding/Crc32.h"

#include <array>

namespace {

constexpr std::array<ULONG, 256> MakeCrcTable() {
    std::array<ULONG, 256> table{};
    for (ULONG n = 0; n < 256; ++n) {
        ULONG c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<ULONG, 256> kCrcTable = MakeCrcTable();

}  // namespace

ULONG Crc32::GetCrc(const BYTE* bytes, unsigned long length, ULONG crc) {
    if (bytes == nullptr) length = 0;
    for (unsigned long i = 0; i < length; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFFu];
    return ~crc;
}

ULONG Hash32::GetHash32(const BYTE* bytes, unsigned long length) {
    if (bytes == nullptr || length == 0) return 0;
    ULONG crc = Crc32::GetCrc(bytes, length);
    ULONG hash = 0;
    for (unsigned long i = 0; i < length; ++i) {
        hash = (hash << 4) + bytes[i];
        ULONG high = hash & 0xF0000000u;
        if (high != 0) hash ^= high >> 24;
        hash &= ~high;
    }
    ULONG result = crc ^ hash;
    return result != 0 ? result : 1;
}

ULONG Hash32::GetHash32(const ByteBuffer& bytes) { return GetHash32(bytes.data(), static_cast<unsigned long>(bytes.size())); }

ULONG Hash32::GetHash32(const CZString& text) {
    ByteBuffer bytes;
    bytes.reserve(static_cast<size_t>(text.GetLength()) * 2);
    for (int i = 0; i < text.GetLength(); ++i) {
        bytes.push_back(static_cast<BYTE>(text[i] & 0xFF));
        bytes.push_back(static_cast<BYTE>(text[i] >> 8));
    }
    return GetHash32(bytes);
}

WORD Checksum::GetChecksum(const BYTE* bytes, unsigned long length) {
    if (bytes == nullptr) length = 0;
    unsigned long long sum = 0;
    unsigned long even = length & ~1ul;
    for (unsigned long i = 0; i < even; i += 2) sum += static_cast<unsigned>(bytes[i]) | (static_cast<unsigned>(bytes[i + 1]) << 8);
    if (length & 1ul) sum += bytes[length - 1];
    sum += length;
    while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<WORD>(~sum);
}
