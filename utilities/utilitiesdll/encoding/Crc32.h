#pragma once
// Crc32: the standard CRC-32 (IEEE 802.3, reflected polynomial 0xEDB88320)
// with the running value passed by the caller. Hash32: a cache key of byte
// blocks, the CRC combined with a shift-and-fold hash. Checksum: a 16-bit
// one's-complement sum.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API Crc32 {
public:
    // Runs crc over the bytes and returns its complement. To continue over a
    // second block, pass the complement of the previous result.
    static ULONG GetCrc(const BYTE* bytes, unsigned long length, ULONG crc);
    // The standard CRC-32 of the bytes ("123456789" gives 0xCBF43926).
    static ULONG GetCrc(const BYTE* bytes, unsigned long length) { return GetCrc(bytes, length, 0xFFFFFFFFu); }
};

class KQUTIL_API Hash32 {
public:
    // 0 for no bytes; never 0 otherwise.
    static ULONG GetHash32(const BYTE* bytes, unsigned long length);
    static ULONG GetHash32(const ByteBuffer& bytes);
    // Over the UTF-16 code units as little-endian bytes, no terminator.
    static ULONG GetHash32(const CZString& text);
    static WORD Hash16FromHash32(ULONG hash) { return static_cast<WORD>(hash + (hash >> 16)); }
    static WORD GetHash16(const BYTE* bytes, unsigned long length) { return Hash16FromHash32(GetHash32(bytes, length)); }
};

class KQUTIL_API Checksum {
public:
    // The complement of the little-endian 16-bit words (an odd last byte
    // alone) plus the length, carries folded back in.
    static WORD GetChecksum(const BYTE* bytes, unsigned long length);
};
