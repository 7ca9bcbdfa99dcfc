#pragma once
// An attribute record: one identifier and one value, both owned. Its state
// is the identifier's state followed directly by the value's; the end of a
// record is found only by reading it.
#include <memory>
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SharedPtr.h"

class AttributeBytesValue;

class KQUTIL_API AttributeBytes {
public:
    // Pointers handed in must not be null; ownership is taken.
    AttributeBytes(std::unique_ptr<AttributeBytesId> id, std::unique_ptr<AttributeBytesValue> value);
    AttributeBytes(std::unique_ptr<AttributeBytesId> id, const AttributeBytesValue& value);
    AttributeBytes(const AttributeBytesId& id, const AttributeBytesValue& value);
    AttributeBytes(const AttributeBytes& other);
    // One record state; see ImportAttributeBytesState.
    explicit AttributeBytes(const ByteBuffer& state);
    ~AttributeBytes();
    AttributeBytes& operator=(const AttributeBytes& other);

    const AttributeBytesId& GetAttributeBytesId() const { return *m_pId; }
    AttributeBytesId& GetAttributeBytesId() { return *m_pId; }
    const AttributeBytesValue& GetAttributeBytesValue() const { return *m_pValue; }
    AttributeBytesValue& GetAttributeBytesValue() { return *m_pValue; }

    // The old part is destroyed. A record held by an indexed list must keep
    // its identifier.
    void SetAttributeBytesId(std::unique_ptr<AttributeBytesId> id);
    void SetAttributeBytesId(const AttributeBytesId& id);
    void SetAttributeBytesValue(std::unique_ptr<AttributeBytesValue> value);
    void SetAttributeBytesValue(const AttributeBytesValue& value);

    // Identifiers and values IsEqual.
    bool operator==(const AttributeBytes& other) const;
    // The identifiers' order alone.
    bool operator<(const AttributeBytes& other) const;

    ByteBuffer GetAttributeBytesState() const;
    void GetAttributeBytesState(ByteBuffer& out) const;
    // Appends the record state to out.
    void AppendAttributeBytesState(ByteBuffer& out) const;
    // Reads one record from the first byte; later bytes are ignored. On
    // failure the record keeps its parts.
    void ImportAttributeBytesState(const ByteBuffer& state);
    // Reads one record at the walk position and advances past it.
    static SharedPtr<AttributeBytes> WalkBufferToCreateAttributeBytes(unsigned char*& cursor, unsigned int& remaining);

    CZString GetDumpDisplayString(bool verbose = false) const;
    void Dump(bool verbose = false) const {}

private:
    std::unique_ptr<AttributeBytesId> m_pId;
    std::unique_ptr<AttributeBytesValue> m_pValue;
};

typedef SharedPtr<AttributeBytes> AttributeBytesSharedPtr;
