#include "utilities/utilitiesdll/strings/ByteBuffer.h"

#include <cstring>
#include <type_traits>
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinString.h"

namespace {

template <class T>
T ReadLittleEndian(const unsigned char* bytes) {
    typedef typename std::make_unsigned<T>::type U;
    U value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return static_cast<T>(value);
}

template <class T>
void AppendLittleEndian(ByteBuffer& out, T value) {
    typedef typename std::make_unsigned<T>::type U;
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

template <class T>
ByteBuffer Encode(T value) {
    ByteBuffer out;
    out.reserve(sizeof(T));
    AppendLittleEndian(out, value);
    return out;
}

}  // namespace

// The value of width sizeof(T) at the cursor, or the exception with cursor
// and count unchanged.
#define KQ_WALK(T, qualifiedName)                                                                       \
    do {                                                                                                \
        if (remaining < sizeof(T)) ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);          \
        T value = ReadLittleEndian<T>(cursor);                                                          \
        cursor += sizeof(T);                                                                            \
        remaining -= static_cast<unsigned int>(sizeof(T));                                              \
        return value;                                                                                   \
    } while (0)

// The value at the start of this buffer.
#define KQ_READ_START(T)                                                                                \
    do {                                                                                                \
        if (size() < sizeof(T)) ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);             \
        return ReadLittleEndian<T>(data());                                                             \
    } while (0)

ByteBuffer::ByteBuffer(const CZString& text) { append(text); }

ByteBuffer::ByteBuffer(const unsigned char* bytes, unsigned long length) { appendLpbyte(bytes, length); }

ByteBuffer& ByteBuffer::setWithLpbyte(const unsigned char* bytes, unsigned long length) {
    clear();
    return appendLpbyte(bytes, length);
}

ByteBuffer& ByteBuffer::appendLpbyte(const unsigned char* bytes, unsigned long length) {
    if (length > 0 && bytes != nullptr) insert(end(), bytes, bytes + length);
    return *this;
}

void ByteBuffer::append(const ByteBuffer& other) {
    if (&other == this) {
        ByteBuffer copy(other);
        insert(end(), copy.begin(), copy.end());
    } else {
        insert(end(), other.begin(), other.end());
    }
}

void ByteBuffer::append(const CZString& text) {
    int length = text.GetLength();
    reserve(size() + 2 * static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) AppendLittleEndian<unsigned short>(*this, text[i]);
}

void ByteBuffer::appendNullChar() {
    push_back(0);
    push_back(0);
}

void ByteBuffer::appendAscii(const CZString& text) {
    if (text.IsEmpty()) return;
    int needed = WideCharToMultiByte(CP_ACP, 0, text.c_str(), text.GetLength(), nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return;
    std::vector<char> converted(static_cast<size_t>(needed));
    int written = WideCharToMultiByte(CP_ACP, 0, text.c_str(), text.GetLength(), converted.data(), needed, nullptr,
                                      nullptr);
    if (written <= 0) return;
    insert(end(), converted.begin(), converted.begin() + written);
}

unsigned char* ByteBuffer::getLpbyte() { return empty() ? nullptr : data(); }

const unsigned char* ByteBuffer::getLpbyte() const { return empty() ? nullptr : data(); }

unsigned char* ByteBuffer::copyAsLpbyte(unsigned long& size) const {
    size = static_cast<unsigned long>(this->size());
    unsigned char* copy = new unsigned char[empty() ? 1 : this->size()];
    if (empty()) {
        copy[0] = 0;
    } else {
        std::memcpy(copy, data(), this->size());
    }
    return copy;
}

ByteBuffer ByteBuffer::createFromLongValue(LONG value) { return Encode<int32_t>(value); }
ByteBuffer ByteBuffer::createFromIntValue(int value) { return Encode<int32_t>(value); }
ByteBuffer ByteBuffer::createFromShortValue(short value) { return Encode<int16_t>(value); }
ByteBuffer ByteBuffer::createFromWordValue(unsigned short value) { return Encode<uint16_t>(value); }
ByteBuffer ByteBuffer::createFromByteValue(unsigned char value) { return Encode<uint8_t>(value); }
ByteBuffer ByteBuffer::createFromBoolValue(bool value) { return Encode<uint8_t>(value ? 1 : 0); }
ByteBuffer ByteBuffer::createFromTime64Value(const __int64& value) { return Encode<int64_t>(value); }

// The reader takes the count as signed, so longer texts could never be read
// back; they are refused rather than written with a wrapped count.
ByteBuffer ByteBuffer::createCountedStringFormatFromString(const CZString& text) {
    if (text.GetLength() > 32767) ZLR_THROW(ExceptionInvalidArgument, u"text of %d characters", text.GetLength());
    ByteBuffer out;
    AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(text.GetLength()));
    out.append(text);
    return out;
}

ByteBuffer ByteBuffer::createCountedBytesFormat(const ByteBuffer& bytes) {
    ByteBuffer out;
    out.reserve(4 + bytes.size());
    AppendLittleEndian<uint32_t>(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

LONG ByteBuffer::getAsLongValue() const { KQ_READ_START(int32_t); }
int ByteBuffer::getAsIntValue() const { KQ_READ_START(int32_t); }
short ByteBuffer::getAsShortValue() const { KQ_READ_START(int16_t); }
unsigned short ByteBuffer::getAsWordValue() const { KQ_READ_START(uint16_t); }
unsigned char ByteBuffer::getAsByteValue() const { KQ_READ_START(uint8_t); }
bool ByteBuffer::getAsBoolValue() const {
    if (empty()) ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    return front() != 0;
}
__int64 ByteBuffer::getAsTime64Value() const { KQ_READ_START(int64_t); }

CZString ByteBuffer::getAsStringValueFromCountedStringFormat() const {
    unsigned char* cursor = const_cast<unsigned char*>(data());
    unsigned int remaining = static_cast<unsigned int>(size());
    return WalkBufferToGetCountedString(cursor, remaining);
}

LONG ByteBuffer::WalkBufferToGetLong(unsigned char*& cursor, unsigned int& remaining) { KQ_WALK(int32_t, ); }
int ByteBuffer::WalkBufferToGetInt(unsigned char*& cursor, unsigned int& remaining) { KQ_WALK(int32_t, ); }
short ByteBuffer::WalkBufferToGetShort(unsigned char*& cursor, unsigned int& remaining) { KQ_WALK(int16_t, ); }
unsigned short ByteBuffer::WalkBufferToGetWord(unsigned char*& cursor, unsigned int& remaining) {
    KQ_WALK(uint16_t, );
}
unsigned char ByteBuffer::WalkBufferToGetByte(unsigned char*& cursor, unsigned int& remaining) {
    KQ_WALK(uint8_t, );
}
bool ByteBuffer::WalkBufferToGetBool(unsigned char*& cursor, unsigned int& remaining) {
    return WalkBufferToGetByte(cursor, remaining) != 0;
}
__int64 ByteBuffer::WalkBufferToGetTime64(unsigned char*& cursor, unsigned int& remaining) { KQ_WALK(int64_t, ); }

CZString ByteBuffer::WalkBufferToGetCountedString(unsigned char*& cursor, unsigned int& remaining) {
    unsigned char* start = cursor;
    unsigned int startRemaining = remaining;
    short count = WalkBufferToGetShort(cursor, remaining);
    // A negative count (32768 and more) never fits.
    long long need = 2LL * count;
    if (count < 0 || need > static_cast<long long>(remaining)) {
        cursor = start;
        remaining = startRemaining;
        ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    }
    CZString text;
    if (count > 0) {
        WCHAR* buffer = text.GetBufferSetLength(count);
        for (int i = 0; i < count; ++i) buffer[i] = ReadLittleEndian<uint16_t>(cursor + 2 * i);
    }
    cursor += need;
    remaining -= static_cast<unsigned int>(need);
    return text;
}

void ByteBuffer::WalkBufferToGetCountedBytes(unsigned char*& cursor, unsigned int& remaining, ByteBuffer& out) {
    unsigned char* start = cursor;
    unsigned int startRemaining = remaining;
    LONG length = WalkBufferToGetLong(cursor, remaining);
    if (remaining < static_cast<unsigned int>(length)) {
        cursor = start;
        remaining = startRemaining;
        ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    }
    out.setWithLpbyte(cursor, static_cast<unsigned long>(length));
    cursor += length;
    remaining -= static_cast<unsigned int>(length);
}

CZString ByteBuffer::getAsStringValue() const {
    int units = static_cast<int>(size() / 2);
    if (units > 0 && data()[2 * units - 2] == 0 && data()[2 * units - 1] == 0) --units;
    if (units == 0) return CZString();
    CZString text;
    WCHAR* buffer = text.GetBufferSetLength(units);
    for (int i = 0; i < units; ++i) buffer[i] = ReadLittleEndian<uint16_t>(data() + 2 * i);
    return text;
}

CZString ByteBuffer::getAsStringValueFromAnsiBuffer() const {
    if (empty()) return CZString();
    return CZString(reinterpret_cast<const char*>(data()), static_cast<int>(size()));
}

bool ByteBuffer::persistToByteStream(ByteBuffer& out) const {
    AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(size()));
    out.insert(out.end(), begin(), end());
    return true;
}

bool ByteBuffer::persistToByteStream(unsigned char*& cursor) const {
    uint16_t length = static_cast<uint16_t>(size());
    cursor[0] = static_cast<unsigned char>(length);
    cursor[1] = static_cast<unsigned char>(length >> 8);
    if (!empty()) std::memcpy(cursor + 2, data(), size());
    cursor += 2 + size();
    return true;
}

void ByteBuffer::initializeFromByteStream(unsigned char*& cursor) {
    uint16_t length = ReadLittleEndian<uint16_t>(cursor);
    setWithLpbyte(cursor + 2, length);
    cursor += 2 + length;
}

void ByteBuffer::initializeFromByteStream(unsigned char*& cursor, unsigned int& remaining) {
    unsigned char* start = cursor;
    unsigned int startRemaining = remaining;
    unsigned short length = WalkBufferToGetWord(cursor, remaining);
    if (remaining < length) {
        cursor = start;
        remaining = startRemaining;
        ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    }
    setWithLpbyte(cursor, length);
    cursor += length;
    remaining -= length;
}

CZString ByteBuffer::ConvertByteBufferToHexBinaryString(const ByteBuffer& bytes) {
    if (bytes.empty()) return CZString();
    CZString text;
    WCHAR* out = text.GetBufferSetLength(static_cast<int>(2 * bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) {
        ConvertValueToSingleHexChar(bytes[i] >> 4, out[2 * i], false);
        ConvertValueToSingleHexChar(bytes[i] & 0x0F, out[2 * i + 1], false);
    }
    return text;
}

bool ByteBuffer::ConvertHexBinaryStringToByteBuffer(const CZString& text, ByteBuffer& out, bool) {
    out.clear();
    if (text.IsEmpty()) return true;
    CZString digits = text.GetLength() % 2 == 1 ? CZString(u"0") + text : text;
    out.reserve(static_cast<size_t>(digits.GetLength() / 2));
    for (int i = 0; i < digits.GetLength(); i += 2) {
        unsigned char high = 0;
        unsigned char low = 0;
        if (!ConvertSingleHexCharToValue(digits[i], high) || !ConvertSingleHexCharToValue(digits[i + 1], low)) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return true;
}

ByteBuffer ByteBuffer::createFromHexBinaryString(const CZString& text) {
    ByteBuffer out;
    ConvertHexBinaryStringToByteBuffer(text, out);
    return out;
}

bool ByteBuffer::ConvertValueToSingleHexChar(unsigned char value, WCHAR& out, bool lowerCase, bool) {
    if (value <= 9) {
        out = static_cast<WCHAR>(u'0' + value);
        return true;
    }
    if (value <= 15) {
        out = static_cast<WCHAR>((lowerCase ? u'a' : u'A') + value - 10);
        return true;
    }
    out = u'0';
    return false;
}

bool ByteBuffer::ConvertSingleHexCharToValue(WCHAR ch, unsigned char& out, bool) {
    if (ch >= u'0' && ch <= u'9') {
        out = static_cast<unsigned char>(ch - u'0');
    } else if (ch >= u'a' && ch <= u'f') {
        out = static_cast<unsigned char>(ch - u'a' + 10);
    } else if (ch >= u'A' && ch <= u'F') {
        out = static_cast<unsigned char>(ch - u'A' + 10);
    } else {
        out = 0;
        return false;
    }
    return true;
}
