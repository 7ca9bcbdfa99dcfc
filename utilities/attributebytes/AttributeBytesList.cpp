#include "utilities/attributebytes/AttributeBytesList.h"

AttributeBytesListIterator::~AttributeBytesListIterator() = default;

AttributeBytesList::~AttributeBytesList() = default;

void AttributeBytesList::ImportFromOtherList(const AttributeBytesList& other) {
    // Emptying first would lose the records a self-import is meant to keep.
    if (&other == this) return;
    DeleteAllAttributeBytes();
    std::unique_ptr<AttributeBytesListIterator> iterator = other.GetIterator();
    while (other.IsValid(*iterator)) AddAttributeBytes(other.GetNextAttributeBytesSharedPtr(*iterator));
}
