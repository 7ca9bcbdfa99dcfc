#pragma once
// ByteBuffer: the little-endian byte vector of every binary format. Creators
// build encoded values; readers take values from the start; the static
// walking readers advance a cursor and a remaining count and raise
// ExceptionNotEnoughBytesForDesiredDataType instead of reading past the end.
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API ByteBuffer : public std::vector<unsigned char> {
public:
    typedef std::vector<unsigned char> Base;

    ByteBuffer() = default;
    explicit ByteBuffer(const allocator_type& allocator) : Base(allocator) {}
    ByteBuffer(size_type count, unsigned char value, const allocator_type& allocator = allocator_type())
        : Base(count, value, allocator) {}
    ByteBuffer(const_iterator first, const_iterator last) : Base(first, last) {}
    ByteBuffer(const ByteBuffer&) = default;
    ByteBuffer(ByteBuffer&&) = default;
    ByteBuffer& operator=(const ByteBuffer&) = default;
    ByteBuffer& operator=(ByteBuffer&&) = default;
    ~ByteBuffer() = default;
    // The UTF-16 code units of the text, no terminator.
    explicit ByteBuffer(const CZString& text);
    ByteBuffer(const unsigned char* bytes, unsigned long length);

    ByteBuffer& setWithLpbyte(const unsigned char* bytes, unsigned long length);
    ByteBuffer& appendLpbyte(const unsigned char* bytes, unsigned long length);
    void append(const ByteBuffer& other);
    void append(const CZString& text);
    void appendNullChar();
    // The text in the ANSI code page, no terminator; nothing when it does not convert.
    void appendAscii(const CZString& text);
    unsigned char* getLpbyte();
    const unsigned char* getLpbyte() const;
    // A new[] array owned by the caller (at least one byte, 0 when empty).
    unsigned char* copyAsLpbyte(unsigned long& size) const;

    // Creators
    static ByteBuffer createFromLongValue(LONG value);
    static ByteBuffer createFromIntValue(int value);
    static ByteBuffer createFromShortValue(short value);
    static ByteBuffer createFromWordValue(unsigned short value);
    static ByteBuffer createFromByteValue(unsigned char value);
    static ByteBuffer createFromBoolValue(bool value);
    static ByteBuffer createFromTime64Value(const __int64& value);
    // 16-bit count, then the UTF-16LE code units.
    static ByteBuffer createCountedStringFormatFromString(const CZString& text);
    // 32-bit length, then the bytes.
    static ByteBuffer createCountedBytesFormat(const ByteBuffer& bytes);

    // Readers from the start
    LONG getAsLongValue() const;
    int getAsIntValue() const;
    short getAsShortValue() const;
    unsigned short getAsWordValue() const;
    unsigned char getAsByteValue() const;
    bool getAsBoolValue() const;
    __int64 getAsTime64Value() const;
    CZString getAsStringValueFromCountedStringFormat() const;

    // Walking readers: on success advance cursor and lower remaining.
    static LONG WalkBufferToGetLong(unsigned char*& cursor, unsigned int& remaining);
    static int WalkBufferToGetInt(unsigned char*& cursor, unsigned int& remaining);
    static short WalkBufferToGetShort(unsigned char*& cursor, unsigned int& remaining);
    static unsigned short WalkBufferToGetWord(unsigned char*& cursor, unsigned int& remaining);
    static unsigned char WalkBufferToGetByte(unsigned char*& cursor, unsigned int& remaining);
    static bool WalkBufferToGetBool(unsigned char*& cursor, unsigned int& remaining);
    static __int64 WalkBufferToGetTime64(unsigned char*& cursor, unsigned int& remaining);
    static CZString WalkBufferToGetCountedString(unsigned char*& cursor, unsigned int& remaining);
    static void WalkBufferToGetCountedBytes(unsigned char*& cursor, unsigned int& remaining, ByteBuffer& out);

    // Text
    CZString getAsStringValue() const;
    CZString getAsStringValueFromAnsiBuffer() const;

    // Byte-stream records: 16-bit length, then the bytes.
    bool persistToByteStream(ByteBuffer& out) const;
    // The caller provides room for 2 + size() bytes at the cursor.
    bool persistToByteStream(unsigned char*& cursor) const;
    // Trusts the cursor; prefer the checked form below for outside data.
    void initializeFromByteStream(unsigned char*& cursor);
    // Checks the record against the bytes remaining.
    void initializeFromByteStream(unsigned char*& cursor, unsigned int& remaining);

    // Hex-binary text: two upper-case digits per byte.
    static CZString ConvertByteBufferToHexBinaryString(const ByteBuffer& bytes);
    CZString getAsHexBinaryString() const { return ConvertByteBufferToHexBinaryString(*this); }
    CZString GetDumpDisplayString() const { return ConvertByteBufferToHexBinaryString(*this); }
    static bool ConvertHexBinaryStringToByteBuffer(const CZString& text, ByteBuffer& out, bool unused = false);
    static ByteBuffer createFromHexBinaryString(const CZString& text);
    static bool ConvertValueToSingleHexChar(unsigned char value, WCHAR& out, bool lowerCase, bool unused = false);
    static bool ConvertSingleHexCharToValue(WCHAR ch, unsigned char& out, bool unused = false);

    void dumpAsCharacters() const {}
    void DumpAsHexBinary() const {}
};
