#pragma once
// ListValueIterator: a position in a list value, owned by its caller. It
// carries no reference to the list: hand it only to the list that made it,
// and only while that list is unchanged (DeleteAttribute through the same
// iterator aside).
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/ground/KqCoreApi.h"

class ListValueIterator {
public:
    virtual ~ListValueIterator() = 0;
    AttributeValue::AttributeValueEnum GetListSyntax() const { return m_eListSyntax; }

protected:
    explicit ListValueIterator(AttributeValue::AttributeValueEnum listSyntax) : m_eListSyntax(listSyntax) {}

private:
    AttributeValue::AttributeValueEnum m_eListSyntax;
};
