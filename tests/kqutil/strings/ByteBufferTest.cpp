#include <gtest/gtest.h>

#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/Exceptions.h"

namespace byte_buffer_test {

namespace {
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }
ByteBuffer Bytes(std::initializer_list<unsigned char> bytes) {
    ByteBuffer out;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}
}  // namespace

TEST(ByteBufferTest, LittleEndianValuesRoundTrip) {
    EXPECT_EQ(ByteBuffer::createFromLongValue(0x12345678), Bytes({0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(ByteBuffer::createFromLongValue(0x12345678).getAsLongValue(), 0x12345678);
    EXPECT_EQ(ByteBuffer::createFromIntValue(-2).getAsIntValue(), -2);
    EXPECT_EQ(ByteBuffer::createFromShortValue(-300).getAsShortValue(), -300);
    EXPECT_EQ(ByteBuffer::createFromWordValue(0xBEEF), Bytes({0xEF, 0xBE}));
    EXPECT_EQ(ByteBuffer::createFromByteValue(0xAB).getAsByteValue(), 0xAB);
    EXPECT_EQ(ByteBuffer::createFromBoolValue(true), Bytes({1}));
    EXPECT_TRUE(Bytes({2}).getAsBoolValue());
    __int64 time = -0x123456789ALL;
    EXPECT_EQ(ByteBuffer::createFromTime64Value(time).size(), 8u);
    EXPECT_EQ(ByteBuffer::createFromTime64Value(time).getAsTime64Value(), time);
}

TEST(ByteBufferTest, ShortReadsRaiseAndLeaveTheCursor) {
    EXPECT_THROW(Bytes({1}).getAsShortValue(), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_THROW(ByteBuffer().getAsBoolValue(), ExceptionNotEnoughBytesForDesiredDataType);
    ByteBuffer three = Bytes({1, 2, 3});
    unsigned char* cursor = three.data();
    unsigned int remaining = 3;
    try {
        ByteBuffer::WalkBufferToGetLong(cursor, remaining);
        FAIL();
    } catch (const ExceptionNotEnoughBytesForDesiredDataType& e) {
        EXPECT_EQ(S(e.GetExceptionLocationFunctionName()), u"ByteBuffer::WalkBufferToGetLong");
        EXPECT_TRUE(e.GetExceptionMesage().IsEmpty());
    }
    EXPECT_EQ(cursor, three.data());
    EXPECT_EQ(remaining, 3u);
    EXPECT_EQ(ByteBuffer::WalkBufferToGetWord(cursor, remaining), 0x0201);
    EXPECT_EQ(remaining, 1u);
    EXPECT_EQ(ByteBuffer::WalkBufferToGetByte(cursor, remaining), 3);
    EXPECT_EQ(remaining, 0u);
}

TEST(ByteBufferTest, CountedStrings) {
    ByteBuffer ab = ByteBuffer::createCountedStringFormatFromString(CZString(u"ab"));
    EXPECT_EQ(ab, Bytes({2, 0, 0x61, 0, 0x62, 0}));
    unsigned char* cursor = ab.data();
    unsigned int remaining = static_cast<unsigned int>(ab.size());
    EXPECT_EQ(S(ByteBuffer::WalkBufferToGetCountedString(cursor, remaining)), u"ab");
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(S(ab.getAsStringValueFromCountedStringFormat()), u"ab");

    // A count of 0xFFFF is negative: never enough bytes, however many remain.
    ByteBuffer huge(200000, 0);
    huge[0] = 0xFF;
    huge[1] = 0xFF;
    cursor = huge.data();
    remaining = static_cast<unsigned int>(huge.size());
    EXPECT_THROW(ByteBuffer::WalkBufferToGetCountedString(cursor, remaining), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(cursor, huge.data());

    // The longest text that reads back; a longer one is refused, not wrapped.
    CZString longest(u'x', 32767);
    EXPECT_EQ(ByteBuffer::createCountedStringFormatFromString(longest).getAsStringValueFromCountedStringFormat().GetLength(),
              32767);
    EXPECT_THROW(ByteBuffer::createCountedStringFormatFromString(CZString(u'x', 65537)), ExceptionInvalidArgument);

    ByteBuffer truncated = Bytes({3, 0, 0x61, 0});
    EXPECT_THROW(truncated.getAsStringValueFromCountedStringFormat(), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(S(Bytes({0, 0}).getAsStringValueFromCountedStringFormat()), u"");
}

TEST(ByteBufferTest, CountedBytesAndRecords) {
    EXPECT_EQ(ByteBuffer::createCountedBytesFormat(ByteBuffer()), Bytes({0, 0, 0, 0}));
    ByteBuffer counted = ByteBuffer::createCountedBytesFormat(Bytes({9, 8}));
    unsigned char* cursor = counted.data();
    unsigned int remaining = static_cast<unsigned int>(counted.size());
    ByteBuffer out;
    ByteBuffer::WalkBufferToGetCountedBytes(cursor, remaining, out);
    EXPECT_EQ(out, Bytes({9, 8}));
    EXPECT_EQ(remaining, 0u);

    ByteBuffer negative = Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
    cursor = negative.data();
    remaining = 6;
    EXPECT_THROW(ByteBuffer::WalkBufferToGetCountedBytes(cursor, remaining, out), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(remaining, 6u);

    ByteBuffer record;
    Bytes({1, 2, 3}).persistToByteStream(record);
    EXPECT_EQ(record, Bytes({3, 0, 1, 2, 3}));
    ByteBuffer space(5, 0);
    unsigned char* writer = space.data();
    Bytes({1, 2, 3}).persistToByteStream(writer);
    EXPECT_EQ(space, record);
    EXPECT_EQ(writer, space.data() + 5);

    ByteBuffer read;
    unsigned char* reader = record.data();
    read.initializeFromByteStream(reader);
    EXPECT_EQ(read, Bytes({1, 2, 3}));

    // The checked form refuses a record longer than the bytes left.
    ByteBuffer shortRecord = Bytes({9, 0, 1});
    reader = shortRecord.data();
    remaining = 3;
    EXPECT_THROW(read.initializeFromByteStream(reader, remaining), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(reader, shortRecord.data());
}

TEST(ByteBufferTest, HexBinaryText) {
    struct Case {
        const char16_t* text;
        bool ok;
        ByteBuffer bytes;
    };
    const Case cases[] = {
        {u"", true, ByteBuffer()},
        {u"0A1B", true, Bytes({0x0A, 0x1B})},
        {u"abc", true, Bytes({0x0A, 0xBC})},
        {u"G1", false, ByteBuffer()},
        {u":0", false, ByteBuffer()},
        {u"0a0", true, Bytes({0x00, 0xA0})},
    };
    for (const Case& c : cases) {
        ByteBuffer out = Bytes({7});
        EXPECT_EQ(ByteBuffer::ConvertHexBinaryStringToByteBuffer(CZString(c.text), out), c.ok);
        EXPECT_EQ(out, c.bytes);
    }
    EXPECT_EQ(S(Bytes({0x0A, 0x1B, 0xFF}).getAsHexBinaryString()), u"0A1BFF");
    EXPECT_EQ(S(ByteBuffer::ConvertByteBufferToHexBinaryString(ByteBuffer())), u"");
    WCHAR ch = 0;
    EXPECT_TRUE(ByteBuffer::ConvertValueToSingleHexChar(11, ch, true));
    EXPECT_EQ(ch, u'b');
    EXPECT_FALSE(ByteBuffer::ConvertValueToSingleHexChar(16, ch, false));
    EXPECT_EQ(ch, u'0');
    unsigned char value = 9;
    EXPECT_FALSE(ByteBuffer::ConvertSingleHexCharToValue(u'g', value));
    EXPECT_EQ(value, 0);
}

TEST(ByteBufferTest, TextForms) {
    EXPECT_EQ(S(Bytes({0x61, 0, 0x62, 0, 0, 0}).getAsStringValue()), u"ab");
    EXPECT_EQ(S(Bytes({0x61, 0, 0x62}).getAsStringValue()), u"a");
    EXPECT_EQ(S(Bytes({0x61}).getAsStringValue()), u"");
    EXPECT_EQ(S(Bytes({0x61, 0, 0, 0, 0x62, 0}).getAsStringValue()), std::u16string(u"a\0b", 3));
    EXPECT_EQ(ByteBuffer(CZString(u"ab")), Bytes({0x61, 0, 0x62, 0}));
    ByteBuffer ansi;
    ansi.appendAscii(CZString(u"\u00E9\u20AC"));
    EXPECT_EQ(ansi, Bytes({0xE9, 0x80}));
    EXPECT_EQ(S(ansi.getAsStringValueFromAnsiBuffer()), u"\u00E9\u20AC");
    ByteBuffer nul;
    nul.appendNullChar();
    EXPECT_EQ(nul, Bytes({0, 0}));

    unsigned long size = 99;
    std::unique_ptr<unsigned char[]> copy(ByteBuffer().copyAsLpbyte(size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(copy[0], 0);
    std::unique_ptr<unsigned char[]> copy2(Bytes({5, 6}).copyAsLpbyte(size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(copy2[1], 6);
    EXPECT_EQ(ByteBuffer().getLpbyte(), nullptr);
    ByteBuffer self = Bytes({1, 2});
    self.append(self);
    EXPECT_EQ(self, Bytes({1, 2, 1, 2}));
}

}  // namespace byte_buffer_test
