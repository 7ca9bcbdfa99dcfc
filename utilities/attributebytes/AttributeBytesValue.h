#pragma once
// Values of attribute records. A serialised value is its type byte, a byte
// that is 0 when the value is specified (any other byte: unspecified) and
// the payload of its kind. The list kind nests a whole raw attribute list.
#include <cstddef>
#include <memory>
#include "utilities/attributebytes/AttributeBytesBlockCache.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "platform/system/WinTypes.h"

class AttributeBytesListValue;

class KQUTIL_API AttributeBytesValue {
public:
    KQ_ATTRIBUTE_BYTES_BLOCKS
    // Written as one byte; a fixed underlying type so that any byte read
    // from outside data is a valid value of the enumeration.
    enum AttributeBytesValueEnum : int {
        ABVTE_UNSPECIFIED = 1,
        ABVTE_OPTION = 2,
        ABVTE_INTEGER = 3,
        ABVTE_STRING = 4,
        ABVTE_BOOLEAN = 5,
        ABVTE_RANGE = 6,
        ABVTE_RANGEOFDIMENSION = 7,
        ABVTE_DIMENSION = 8,
        ABVTE_RESOLUTION = 9,
        ABVTE_DATABLOB = 10,
        ABVTE_LIST = 11,
        ABVTE_DATETIME = 12
    };

    virtual ~AttributeBytesValue();
    virtual AttributeBytesValueEnum GetAttributeBytesValueType() const = 0;
    virtual bool IsList() const { return false; }
    virtual std::unique_ptr<AttributeBytesValue> Clone() const = 0;
    // False for values of different kinds; otherwise equal flags and contents.
    virtual bool IsEqual(const AttributeBytesValue& other) const = 0;
    // Kinds order by type code; within a kind the contents decide, the
    // specified flag takes no part.
    virtual bool LessThan(const AttributeBytesValue& other) const = 0;
    virtual CZString GetDumpDisplayString(bool verbose = false) const;
    virtual void Dump(bool verbose = false) const = 0;
    // The payload without type and flag bytes.
    virtual ByteBuffer GetValueState() const = 0;
    // Appends the payload to out; the kinds here write it in place.
    virtual void AppendValueState(ByteBuffer& out) const;
    // Reads the payload; every read advances cursor and lowers remaining.
    virtual void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) = 0;

    bool IsSpecified() const { return m_bIsSpecified; }
    void SetIsSpecified(bool specified) { m_bIsSpecified = specified; }

    ByteBuffer GetTypeAndValueState() const;
    // Appends type byte, flag byte and payload to out; the kinds most written
    // do it in one call.
    virtual void AppendTypeAndValueState(ByteBuffer& out) const;
    // Stores type byte, flag byte and payload at to when they fit in room;
    // the number of bytes stored, 0 when they do not fit or the kind is only
    // appended.
    virtual std::size_t StoreTypeAndValueState(unsigned char* to, std::size_t room) const;
    void GetTypeAndValueState(ByteBuffer& out) const;
    // Raises ExceptionNotEnoughBytesForDesiredDataType when capacity is too
    // small. Returns the number of bytes written.
    unsigned long GetTypeAndValueState(unsigned char* bytes, unsigned long capacity) const;

    // Reads type byte, flag byte and payload; on failure no value is left.
    static std::unique_ptr<AttributeBytesValue> WalkBufferToGetTypeAndCreateValue(unsigned char*& cursor,
                                                                                 unsigned int& remaining);

    // This value as a list value, or ExceptionAttributeValueTypeMismatch.
    const AttributeBytesListValue& GetListValue() const;
    AttributeBytesListValue& GetListValue();

    // "ABVTE_OPTION" and so on, "UNKNOWN!" for other codes.
    static CZString GetDebugDisplayString(AttributeBytesValueEnum code);
    CZString GetTypeDebugDisplayString() const;

protected:
    explicit AttributeBytesValue(bool specified = true) : m_bIsSpecified(specified) {}
    AttributeBytesValue(const AttributeBytesValue&) = default;
    AttributeBytesValue& operator=(const AttributeBytesValue&) = default;
    // Same type code and same specified flag.
    bool operator==(const AttributeBytesValue& other) const;
    bool operator<(const AttributeBytesValue& other) const;

private:
    bool m_bIsSpecified;
};

// Holds one owned identifier, by default the list-of-values item 0.
class KQUTIL_API AttributeBytesOptionValue : public AttributeBytesValue {
public:
    AttributeBytesOptionValue();
    // Takes ownership; id must not be null.
    AttributeBytesOptionValue(std::unique_ptr<AttributeBytesId> id, bool specified = true);
    AttributeBytesOptionValue(const AttributeBytesId& id, bool specified = true);
    AttributeBytesOptionValue(const AttributeBytesOptionValue& other);
    AttributeBytesOptionValue& operator=(const AttributeBytesOptionValue& other);
    ~AttributeBytesOptionValue() override;

    const AttributeBytesId& GetValue() const { return *m_pId; }
    // The identifier as a value or feature identifier, or
    // ExceptionAttributeValueTypeMismatch when it is of another kind.
    const AttributeBytesValueId& GetValueIdValue() const;
    const AttributeBytesFeatureId& GetFeatureIdValue() const;
    void SetValue(std::unique_ptr<AttributeBytesId> id);
    void SetValue(const AttributeBytesId& id);

    bool operator==(const AttributeBytesOptionValue& other) const;
    bool operator<(const AttributeBytesOptionValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_OPTION; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void AppendTypeAndValueState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndValueState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    std::unique_ptr<AttributeBytesId> m_pId;
};

class KQUTIL_API AttributeBytesIntegerValue : public AttributeBytesValue {
public:
    AttributeBytesIntegerValue() = default;
    explicit AttributeBytesIntegerValue(LONG value, bool specified = true)
        : AttributeBytesValue(specified), m_lValue(value) {}
    AttributeBytesIntegerValue(const AttributeBytesIntegerValue&) = default;
    AttributeBytesIntegerValue& operator=(const AttributeBytesIntegerValue&) = default;
    ~AttributeBytesIntegerValue() override;

    LONG GetValue() const { return m_lValue; }
    void SetValue(LONG value) { m_lValue = value; }

    bool operator==(const AttributeBytesIntegerValue& other) const;
    bool operator<(const AttributeBytesIntegerValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_INTEGER; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void AppendTypeAndValueState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndValueState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lValue = 0;
};

class KQUTIL_API AttributeBytesStringValue : public AttributeBytesValue {
public:
    AttributeBytesStringValue() = default;
    explicit AttributeBytesStringValue(const CZString& value, bool specified = true)
        : AttributeBytesValue(specified), m_sValue(value) {}
    AttributeBytesStringValue(const AttributeBytesStringValue&) = default;
    AttributeBytesStringValue& operator=(const AttributeBytesStringValue&) = default;
    ~AttributeBytesStringValue() override;

    CZString GetValue() const { return m_sValue; }
    void SetValue(const CZString& value) { m_sValue = value; }

    bool operator==(const AttributeBytesStringValue& other) const;
    bool operator<(const AttributeBytesStringValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_STRING; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void AppendTypeAndValueState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndValueState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    CZString m_sValue;
};

class KQUTIL_API AttributeBytesBooleanValue : public AttributeBytesValue {
public:
    AttributeBytesBooleanValue() = default;
    explicit AttributeBytesBooleanValue(bool value, bool specified = true)
        : AttributeBytesValue(specified), m_bValue(value) {}
    AttributeBytesBooleanValue(const AttributeBytesBooleanValue&) = default;
    AttributeBytesBooleanValue& operator=(const AttributeBytesBooleanValue&) = default;
    ~AttributeBytesBooleanValue() override;

    bool GetValue() const { return m_bValue; }
    void SetValue(bool value) { m_bValue = value; }

    bool operator==(const AttributeBytesBooleanValue& other) const;
    bool operator<(const AttributeBytesBooleanValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_BOOLEAN; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void AppendTypeAndValueState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndValueState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    bool m_bValue = false;
};

class KQUTIL_API AttributeBytesRangeValue : public AttributeBytesValue {
public:
    AttributeBytesRangeValue() = default;
    AttributeBytesRangeValue(LONG low, LONG high, bool specified = true)
        : AttributeBytesValue(specified), m_lLow(low), m_lHigh(high) {}
    AttributeBytesRangeValue(const AttributeBytesRangeValue&) = default;
    AttributeBytesRangeValue& operator=(const AttributeBytesRangeValue&) = default;
    ~AttributeBytesRangeValue() override;

    void GetValue(LONG& low, LONG& high) const {
        low = m_lLow;
        high = m_lHigh;
    }
    void SetValue(LONG low, LONG high) {
        m_lLow = low;
        m_lHigh = high;
    }

    bool operator==(const AttributeBytesRangeValue& other) const;
    bool operator<(const AttributeBytesRangeValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_RANGE; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void AppendTypeAndValueState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndValueState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lLow = 0;
    LONG m_lHigh = 0;
};

// Stored in thousandths of millimetres, read back in that unit.
class KQUTIL_API AttributeBytesRangeOfDimensionValue : public AttributeBytesValue {
public:
    AttributeBytesRangeOfDimensionValue() = default;
    AttributeBytesRangeOfDimensionValue(const Dimension& low, const Dimension& high, bool specified = true)
        : AttributeBytesValue(specified), m_oLow(low), m_oHigh(high) {}
    AttributeBytesRangeOfDimensionValue(const AttributeBytesRangeOfDimensionValue&) = default;
    AttributeBytesRangeOfDimensionValue& operator=(const AttributeBytesRangeOfDimensionValue&) = default;
    ~AttributeBytesRangeOfDimensionValue() override;

    void GetValue(Dimension& low, Dimension& high) const {
        low = m_oLow;
        high = m_oHigh;
    }
    void SetValue(const Dimension& low, const Dimension& high) {
        m_oLow = low;
        m_oHigh = high;
    }

    bool operator==(const AttributeBytesRangeOfDimensionValue& other) const;
    bool operator<(const AttributeBytesRangeOfDimensionValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_RANGEOFDIMENSION; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    Dimension m_oLow;
    Dimension m_oHigh;
};

// Stored in thousandths of millimetres, read back in that unit.
class KQUTIL_API AttributeBytesDimensionValue : public AttributeBytesValue {
public:
    AttributeBytesDimensionValue() = default;
    explicit AttributeBytesDimensionValue(const Dimension& value, bool specified = true)
        : AttributeBytesValue(specified), m_oValue(value) {}
    AttributeBytesDimensionValue(const AttributeBytesDimensionValue&) = default;
    AttributeBytesDimensionValue& operator=(const AttributeBytesDimensionValue&) = default;
    ~AttributeBytesDimensionValue() override;

    Dimension GetValue() const { return m_oValue; }
    void SetValue(const Dimension& value) { m_oValue = value; }

    bool operator==(const AttributeBytesDimensionValue& other) const;
    bool operator<(const AttributeBytesDimensionValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_DIMENSION; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    Dimension m_oValue;
};

// Serialised feed value first, then cross-feed value, then units.
class KQUTIL_API AttributeBytesResolutionValue : public AttributeBytesValue {
public:
    AttributeBytesResolutionValue() = default;
    AttributeBytesResolutionValue(LONG crossFeed, LONG feed, short units, bool specified = true)
        : AttributeBytesValue(specified), m_lCrossFeed(crossFeed), m_lFeed(feed), m_sUnits(units) {}
    AttributeBytesResolutionValue(const AttributeBytesResolutionValue&) = default;
    AttributeBytesResolutionValue& operator=(const AttributeBytesResolutionValue&) = default;
    ~AttributeBytesResolutionValue() override;

    void GetValue(LONG& crossFeed, LONG& feed, short& units) const {
        crossFeed = m_lCrossFeed;
        feed = m_lFeed;
        units = m_sUnits;
    }
    void SetValue(LONG crossFeed, LONG feed, short units) {
        m_lCrossFeed = crossFeed;
        m_lFeed = feed;
        m_sUnits = units;
    }

    bool operator==(const AttributeBytesResolutionValue& other) const;
    // By feed, then cross-feed; the units take no part.
    bool operator<(const AttributeBytesResolutionValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_RESOLUTION; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void AppendTypeAndValueState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndValueState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lCrossFeed = 0;
    LONG m_lFeed = 0;
    short m_sUnits = 0;
};

class KQUTIL_API AttributeBytesDataBlobValue : public AttributeBytesValue {
public:
    AttributeBytesDataBlobValue() = default;
    explicit AttributeBytesDataBlobValue(const ByteBuffer& value, bool specified = true)
        : AttributeBytesValue(specified), m_oValue(value) {}
    AttributeBytesDataBlobValue(const AttributeBytesDataBlobValue&) = default;
    AttributeBytesDataBlobValue& operator=(const AttributeBytesDataBlobValue&) = default;
    ~AttributeBytesDataBlobValue() override;

    void GetValue(ByteBuffer& value) const { value = m_oValue; }
    void SetValue(const ByteBuffer& value) { m_oValue = value; }

    bool operator==(const AttributeBytesDataBlobValue& other) const;
    // Lexicographic over the unsigned bytes; a proper prefix first.
    bool operator<(const AttributeBytesDataBlobValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_DATABLOB; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    ByteBuffer m_oValue;
};

// A nested raw list with its kind of list. Constructed specified; a value
// read from bytes takes the flag it was written with.
class KQUTIL_API AttributeBytesListValue : public AttributeBytesValue {
public:
    AttributeBytesListValue() = default;
    AttributeBytesListValue(unsigned char kindOfList, const AttributeBytesRawList& list)
        : m_byKindOfList(kindOfList), m_oList(list) {}
    AttributeBytesListValue(unsigned char kindOfList, AttributeBytesRawList&& list)
        : m_byKindOfList(kindOfList), m_oList(std::move(list)) {}
    AttributeBytesListValue(const AttributeBytesListValue&) = default;
    AttributeBytesListValue& operator=(const AttributeBytesListValue&) = default;
    ~AttributeBytesListValue() override;

    void GetValue(AttributeBytesRawList& list) const { list = m_oList; }
    void SetValue(const AttributeBytesRawList& list) { m_oList = list; }
    unsigned char GetKindOfList() const { return m_byKindOfList; }
    // The bytes the list's raw-list state takes.
    unsigned long GetRawListStateSize() const { return m_oList.GetAttributeBytesRawListStateSize(); }
    void SetKindOfList(unsigned char kindOfList) { m_byKindOfList = kindOfList; }

    bool operator==(const AttributeBytesListValue& other) const;
    // Never less: all lists are equivalent in this order.
    bool operator<(const AttributeBytesListValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_LIST; }
    bool IsList() const override { return true; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void AppendTypeAndValueState(ByteBuffer& out) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    unsigned char m_byKindOfList = 0;
    AttributeBytesRawList m_oList;
};

// Stored as signed 64-bit seconds since 1970-01-01 UTC.
class KQUTIL_API AttributeBytesDateTimeValue : public AttributeBytesValue {
public:
    AttributeBytesDateTimeValue() = default;
    explicit AttributeBytesDateTimeValue(const UtcTime& value, bool specified = true)
        : AttributeBytesValue(specified), m_oValue(value) {}
    AttributeBytesDateTimeValue(const AttributeBytesDateTimeValue&) = default;
    AttributeBytesDateTimeValue& operator=(const AttributeBytesDateTimeValue&) = default;
    ~AttributeBytesDateTimeValue() override;

    UtcTime GetValue() const { return m_oValue; }
    void SetValue(const UtcTime& value) { m_oValue = value; }

    bool operator==(const AttributeBytesDateTimeValue& other) const;
    bool operator<(const AttributeBytesDateTimeValue& other) const;

    AttributeBytesValueEnum GetAttributeBytesValueType() const override { return ABVTE_DATETIME; }
    std::unique_ptr<AttributeBytesValue> Clone() const override;
    bool IsEqual(const AttributeBytesValue& other) const override;
    bool LessThan(const AttributeBytesValue& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetValueState() const override;
    void AppendValueState(ByteBuffer& out) const override;
    void WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) override;

private:
    UtcTime m_oValue;
};
