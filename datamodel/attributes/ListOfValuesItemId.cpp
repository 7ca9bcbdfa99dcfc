/*
 * Implements a list position as an attribute id, so that code holding only the AttributeId base
 * can clone, compare and order list entries. Equality and ordering check the type tag first and
 * then look at the index, which is the one piece of state the class adds.
 */
#include "datamodel/attributes/ListOfValuesItemId.h"

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

ListOfValuesItemId::ListOfValuesItemId(unsigned int index) : AttributeId(AIDE_LISTITEM), m_uIndex(index) {}
ListOfValuesItemId::ListOfValuesItemId(const ListOfValuesItemId& other) = default;
// Copies the index alone; the type tag needs no copying because the constructor gives both sides
// AIDE_LISTITEM.
ListOfValuesItemId& ListOfValuesItemId::operator=(const ListOfValuesItemId& other) {
    m_uIndex = other.m_uIndex;
    return *this;
}
ListOfValuesItemId::~ListOfValuesItemId() = default;

CZString ListOfValuesItemId::GetAsCpssString() const { return CZString(u"value"); }

std::unique_ptr<AttributeId> ListOfValuesItemId::Clone() const {
    return std::unique_ptr<AttributeId>(new ListOfValuesItemId(*this));
}

bool ListOfValuesItemId::IsEqual(const AttributeId& other) const {
    return other.GetAttributeIdType() == AIDE_LISTITEM &&
           static_cast<const ListOfValuesItemId&>(other).m_uIndex == m_uIndex;
}

bool ListOfValuesItemId::LessThan(const AttributeId& other) const {
    // Ids of different kinds are ordered by type tag, so the cast below is reached for list item
    // ids alone.
    if (other.GetAttributeIdType() != AIDE_LISTITEM) return GetAttributeIdType() < other.GetAttributeIdType();
    return m_uIndex < static_cast<const ListOfValuesItemId&>(other).m_uIndex;
}

CZString ListOfValuesItemId::GetDumpDisplayString(bool) const {
    return ZelorUtilities::formatString("ListOfValuesItemId %ld", static_cast<LONG>(m_uIndex));
}

void ListOfValuesItemId::Dump(bool) const {}
