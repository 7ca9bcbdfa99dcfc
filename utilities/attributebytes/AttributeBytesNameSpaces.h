#pragma once
// Several attribute lists side by side, each under a namespace number, written
// out together behind the magic "ABNS" and the driver version of the writing
// build. Each namespace is one record of an inner indexed list: a namespace
// identifier with a specified list value (kind 0) holding the namespace's
// records, so namespaces are unique and kept in ascending number order.
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/ground/KqUtilApi.h"

class KQUTIL_API AttributeBytesNameSpaces {
public:
    // The bytes 41 42 4E 53 ("ABNS") read as one little-endian number.
    static constexpr DWORD kNameSpacesMagic = 0x534E4241;

    AttributeBytesNameSpaces();
    // An "ABNS" state; the version read goes to version when it is not null.
    AttributeBytesNameSpaces(const ByteBuffer& state, DriverVersion* version);
    AttributeBytesNameSpaces(const AttributeBytesNameSpaces& other);
    AttributeBytesNameSpaces& operator=(const AttributeBytesNameSpaces& other);
    ~AttributeBytesNameSpaces();

    bool IsEmpty() const { return m_oNameSpaces.IsEmpty(); }
    unsigned long GetNumberOfNameSpaces() const { return m_oNameSpaces.GetNumberOfAttributeBytes(); }
    // True also for a namespace without records.
    bool Exists(const AttributeBytesNameSpacesId& id) const;
    // ExceptionFeatureNotFound for a missing namespace.
    void GetNameSpaceAttributes(const AttributeBytesNameSpacesId& id, AttributeBytesRawList& out) const;
    // Creates or replaces the namespace.
    void SetNameSpaceAttributes(const AttributeBytesNameSpacesId& id, AttributeBytesRawList list);
    void DeleteNameSpaceAttributes(const AttributeBytesNameSpacesId& id);
    // The namespace at that position in ascending number order;
    // ExceptionIndexOutOfBounds when index is not below the count.
    void GetNameSpaceByIndex(unsigned long index, AttributeBytesRawList& out) const;

    // Always stamped with the running build's version.
    void GetAttributeBytesNameSpacesState(ByteBuffer& out) const;
    // Replaces all namespaces and returns the version stored in the state. A
    // wrong magic leaves the container unchanged; a failure among the
    // namespace records keeps the namespaces read before it. The namespaces'
    // own records are read only when a caller iterates them.
    DriverVersion ImportAttributeBytesNameSpacesState(const ByteBuffer& state);

    void Dump(bool verbose = false) const {}

private:
    // ExceptionAttributeValueTypeMismatch when the record holds no list.
    static void GetAttributeBytesRawList(const AttributeBytes& nameSpace, AttributeBytesRawList& out);

    AttributeBytesIndexedList m_oNameSpaces;
};
