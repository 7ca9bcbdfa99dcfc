#pragma once
// The interface of attribute lists (raw and indexed) and of their iterators.
// Each list accepts only its own iterator class.
#include <memory>
#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SharedPtr.h"

class KQUTIL_API AttributeBytesListIterator {
public:
    virtual ~AttributeBytesListIterator();

protected:
    AttributeBytesListIterator() = default;
    AttributeBytesListIterator(const AttributeBytesListIterator&) = default;
    AttributeBytesListIterator& operator=(const AttributeBytesListIterator&) = default;
};

class KQUTIL_API AttributeBytesList {
public:
    virtual ~AttributeBytesList();
    virtual bool IsEmpty() const = 0;
    virtual bool LengthIsExactlyOne() const = 0;
    // A new iterator at the first record.
    virtual std::unique_ptr<AttributeBytesListIterator> GetIterator() const = 0;
    virtual bool IsValid(const AttributeBytesListIterator& iterator) const = 0;
    // A copy of the designated record; the iterator moves to the next.
    virtual AttributeBytes GetNextAttributeBytes(AttributeBytesListIterator& iterator) const = 0;
    virtual void AddAttributeBytes(const AttributeBytesSharedPtr& record) = 0;
    virtual void AddAttributeBytes(const AttributeBytes& record) = 0;
    virtual void DeleteAllAttributeBytes() = 0;
    virtual void Dump(bool verbose = false) const = 0;

    // Replaces this list's records by the other list's, in its order, through
    // this list's shared-pointer AddAttributeBytes.
    void ImportFromOtherList(const AttributeBytesList& other);

protected:
    AttributeBytesList() = default;
    AttributeBytesList(const AttributeBytesList&) = default;
    AttributeBytesList& operator=(const AttributeBytesList&) = default;
    virtual AttributeBytesSharedPtr GetNextAttributeBytesSharedPtr(AttributeBytesListIterator& iterator) const = 0;
};
