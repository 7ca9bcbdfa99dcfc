#pragma once
// Identifiers of attribute records. A serialised identifier is one type byte
// followed by the payload of its kind; the order defined by LessThan (type
// code first, then the fields) is the key order of the indexed list.
#include <cstddef>
#include <memory>
#include "utilities/attributebytes/AttributeBytesBlockCache.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API AttributeBytesId {
public:
    KQ_ATTRIBUTE_BYTES_BLOCKS
    // Written as one byte; a fixed underlying type so that any byte read
    // from outside data is a valid value of the enumeration.
    enum AttributeBytesIdEnum : int {
        ABIDE_UNSPECIFIED = 1,
        ABIDE_FEATURE = 2,
        ABIDE_NEWFEATURE = 3,
        ABIDE_VALUE = 4,
        ABIDE_NEWVALUE = 5,
        ABIDE_LISTOFVALUESITEM = 6,
        ABIDE_CAPABILITY = 7,
        ABIDE_NEWCAPABILITY = 8,
        ABIDE_NAMESPACE = 9
    };

    virtual ~AttributeBytesId();
    virtual AttributeBytesIdEnum GetAttributeBytesIdType() const = 0;
    virtual std::unique_ptr<AttributeBytesId> Clone() const = 0;
    // False for identifiers of different kinds.
    virtual bool IsEqual(const AttributeBytesId& other) const = 0;
    // Kinds order by type code; within a kind the fields decide.
    virtual bool LessThan(const AttributeBytesId& other) const = 0;
    virtual CZString GetDumpDisplayString(bool verbose = false) const;
    virtual void Dump(bool verbose = false) const = 0;
    // The payload without the type byte.
    virtual ByteBuffer GetIdentifierState() const = 0;
    // Appends the payload to out; the kinds here write it in place.
    virtual void AppendIdentifierState(ByteBuffer& out) const;
    // Reads the payload; every read advances cursor and lowers remaining.
    virtual void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) = 0;

    ByteBuffer GetTypeAndIdentifierState() const;
    // Appends type byte and payload to out.
    virtual void AppendTypeAndIdentifierState(ByteBuffer& out) const;
    // Stores type byte and payload at to when they fit in room; the number
    // of bytes stored, 0 when they do not fit or the kind is only appended.
    virtual std::size_t StoreTypeAndIdentifierState(unsigned char* to, std::size_t room) const;
    void GetTypeAndIdentifierState(ByteBuffer& out) const;
    // Copies the state into bytes; raises ExceptionNotEnoughBytesForDesiredDataType
    // when capacity is too small. Returns the number of bytes written.
    unsigned long GetTypeAndIdentifierState(unsigned char* bytes, unsigned long capacity) const;

    // Reads type byte and payload. On failure no identifier is left, and the
    // cursor has moved past the bytes already taken.
    static std::unique_ptr<AttributeBytesId> WalkBufferToGetTypeAndCreateIdentifier(unsigned char*& cursor,
                                                                                    unsigned int& remaining);

    // "ABIDE_FEATURE" and so on, "UNKNOWN!" for other codes.
    static CZString GetDebugDisplayString(AttributeBytesIdEnum code);
    CZString GetTypeDebugDisplayString() const;

protected:
    AttributeBytesId() = default;
    AttributeBytesId(const AttributeBytesId&) = default;
    AttributeBytesId& operator=(const AttributeBytesId&) = default;
    // Same type code.
    bool operator==(const AttributeBytesId& other) const;
    bool operator<(const AttributeBytesId& other) const;
};

// A feature known to the data model by number.
class KQUTIL_API AttributeBytesFeatureId : public AttributeBytesId {
public:
    AttributeBytesFeatureId() = default;
    explicit AttributeBytesFeatureId(LONG featureId) : m_lFeatureId(featureId) {}
    AttributeBytesFeatureId(const AttributeBytesFeatureId&) = default;
    AttributeBytesFeatureId& operator=(const AttributeBytesFeatureId&) = default;
    ~AttributeBytesFeatureId() override;

    LONG GetFeatureId() const { return m_lFeatureId; }
    void SetFeatureId(LONG featureId) { m_lFeatureId = featureId; }

    bool operator==(const AttributeBytesFeatureId& other) const;
    bool operator<(const AttributeBytesFeatureId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_FEATURE; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    // The same bytes in one call: the most written identifier.
    void AppendTypeAndIdentifierState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndIdentifierState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lFeatureId = 0;
};

// A feature named by a string the data model does not know as a number.
class KQUTIL_API AttributeBytesNewFeatureId : public AttributeBytesId {
public:
    AttributeBytesNewFeatureId() = default;
    explicit AttributeBytesNewFeatureId(const CZString& featureName) : m_sFeatureName(featureName) {}
    AttributeBytesNewFeatureId(const AttributeBytesNewFeatureId&) = default;
    AttributeBytesNewFeatureId& operator=(const AttributeBytesNewFeatureId&) = default;
    ~AttributeBytesNewFeatureId() override;

    CZString GetNewFeatureId() const { return m_sFeatureName; }
    void SetNewFeatureId(const CZString& featureName) { m_sFeatureName = featureName; }

    bool operator==(const AttributeBytesNewFeatureId& other) const;
    bool operator<(const AttributeBytesNewFeatureId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_NEWFEATURE; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    CZString m_sFeatureName;
};

class KQUTIL_API AttributeBytesValueId : public AttributeBytesId {
public:
    AttributeBytesValueId() = default;
    explicit AttributeBytesValueId(LONG valueId) : m_lValueId(valueId) {}
    AttributeBytesValueId(const AttributeBytesValueId&) = default;
    AttributeBytesValueId& operator=(const AttributeBytesValueId&) = default;
    ~AttributeBytesValueId() override;

    LONG GetValueId() const { return m_lValueId; }
    void SetValueId(LONG valueId) { m_lValueId = valueId; }

    bool operator==(const AttributeBytesValueId& other) const;
    bool operator<(const AttributeBytesValueId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_VALUE; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    std::size_t StoreTypeAndIdentifierState(unsigned char* to, std::size_t room) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lValueId = 0;
};

class KQUTIL_API AttributeBytesNewValueId : public AttributeBytesId {
public:
    AttributeBytesNewValueId() = default;
    explicit AttributeBytesNewValueId(const CZString& valueName) : m_sValueName(valueName) {}
    AttributeBytesNewValueId(const AttributeBytesNewValueId&) = default;
    AttributeBytesNewValueId& operator=(const AttributeBytesNewValueId&) = default;
    ~AttributeBytesNewValueId() override;

    CZString GetNewValueId() const { return m_sValueName; }
    void SetNewValueId(const CZString& valueName) { m_sValueName = valueName; }

    bool operator==(const AttributeBytesNewValueId& other) const;
    bool operator<(const AttributeBytesNewValueId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_NEWVALUE; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    CZString m_sValueName;
};

// Position of an entry in a list laid out as items 0, 1, 2 ...
class KQUTIL_API AttributeBytesListOfValuesItemId : public AttributeBytesId {
public:
    AttributeBytesListOfValuesItemId() = default;
    explicit AttributeBytesListOfValuesItemId(LONG index) : m_lIndex(index) {}
    AttributeBytesListOfValuesItemId(const AttributeBytesListOfValuesItemId&) = default;
    AttributeBytesListOfValuesItemId& operator=(const AttributeBytesListOfValuesItemId&) = default;
    ~AttributeBytesListOfValuesItemId() override;

    LONG GetIndexValue() const { return m_lIndex; }
    void SetIndexValue(LONG index) { m_lIndex = index; }

    bool operator==(const AttributeBytesListOfValuesItemId& other) const;
    bool operator<(const AttributeBytesListOfValuesItemId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_LISTOFVALUESITEM; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lIndex = 0;
};

// Serialised with the capability type before the feature number.
class KQUTIL_API AttributeBytesCapabilityId : public AttributeBytesId {
public:
    AttributeBytesCapabilityId() = default;
    AttributeBytesCapabilityId(LONG featureId, short capabilityType)
        : m_lFeatureId(featureId), m_sCapabilityType(capabilityType) {}
    AttributeBytesCapabilityId(const AttributeBytesCapabilityId&) = default;
    AttributeBytesCapabilityId& operator=(const AttributeBytesCapabilityId&) = default;
    ~AttributeBytesCapabilityId() override;

    LONG GetFeatureId() const { return m_lFeatureId; }
    void SetFeatureId(LONG featureId) { m_lFeatureId = featureId; }
    short GetCapabilityTypeEnum() const { return m_sCapabilityType; }
    void SetCapabilityTypeEnum(short capabilityType) { m_sCapabilityType = capabilityType; }

    bool operator==(const AttributeBytesCapabilityId& other) const;
    bool operator<(const AttributeBytesCapabilityId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_CAPABILITY; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lFeatureId = 0;
    short m_sCapabilityType = 0;
};

// Serialised with the capability type before the feature name.
class KQUTIL_API AttributeBytesNewCapabilityId : public AttributeBytesId {
public:
    AttributeBytesNewCapabilityId() = default;
    AttributeBytesNewCapabilityId(const CZString& featureName, short capabilityType)
        : m_sFeatureName(featureName), m_sCapabilityType(capabilityType) {}
    AttributeBytesNewCapabilityId(const AttributeBytesNewCapabilityId&) = default;
    AttributeBytesNewCapabilityId& operator=(const AttributeBytesNewCapabilityId&) = default;
    ~AttributeBytesNewCapabilityId() override;

    CZString GetNewFeatureId() const { return m_sFeatureName; }
    void SetNewFeatureId(const CZString& featureName) { m_sFeatureName = featureName; }
    short GetCapabilityTypeEnum() const { return m_sCapabilityType; }
    void SetCapabilityTypeEnum(short capabilityType) { m_sCapabilityType = capabilityType; }

    bool operator==(const AttributeBytesNewCapabilityId& other) const;
    bool operator<(const AttributeBytesNewCapabilityId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_NEWCAPABILITY; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    CZString m_sFeatureName;
    short m_sCapabilityType = 0;
};

// The key of a namespace in the namespaces container.
class KQUTIL_API AttributeBytesNameSpacesId : public AttributeBytesId {
public:
    AttributeBytesNameSpacesId() = default;
    explicit AttributeBytesNameSpacesId(LONG nameSpaceId) : m_lNameSpaceId(nameSpaceId) {}
    AttributeBytesNameSpacesId(const AttributeBytesNameSpacesId&) = default;
    AttributeBytesNameSpacesId& operator=(const AttributeBytesNameSpacesId&) = default;
    ~AttributeBytesNameSpacesId() override;

    LONG GetNameSpaceId() const { return m_lNameSpaceId; }
    void SetNameSpaceId(LONG nameSpaceId) { m_lNameSpaceId = nameSpaceId; }

    bool operator==(const AttributeBytesNameSpacesId& other) const;
    bool operator<(const AttributeBytesNameSpacesId& other) const;

    AttributeBytesIdEnum GetAttributeBytesIdType() const override { return ABIDE_NAMESPACE; }
    std::unique_ptr<AttributeBytesId> Clone() const override;
    bool IsEqual(const AttributeBytesId& other) const override;
    bool LessThan(const AttributeBytesId& other) const override;
    CZString GetDumpDisplayString(bool verbose = false) const override;
    void Dump(bool verbose = false) const override {}
    ByteBuffer GetIdentifierState() const override;
    void AppendIdentifierState(ByteBuffer& out) const override;
    void WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) override;

private:
    LONG m_lNameSpaceId = 0;
};
