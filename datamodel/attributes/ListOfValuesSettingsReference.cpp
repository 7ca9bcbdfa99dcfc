/*
 * Reads a list of option values as plain value ids. One helper takes the value id out of an item,
 * and the lookup, copy, text and iterator methods all go through it, so they agree on which items
 * count. The list is reached through one pointer that the constructor never leaves null.
 */
#include "datamodel/attributes/ListOfValuesSettingsReference.h"

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/OptionValue.h"

namespace {

// Returns a pointer into the item, or null when the item is null, holds no OptionValue, or its
// option holds another kind of id. The pointer is usable only while the item keeps that value.
const ValueId* ItemValueId(const Attribute* item) {
    const OptionValue* option = item ? dynamic_cast<const OptionValue*>(item->GetAttributeValue()) : nullptr;
    if (!option || option->GetValue().GetAttributeIdType() != AttributeId::AIDE_VALUE) return nullptr;
    return &static_cast<const ValueId&>(option->GetValue());
}

}  // namespace

ListOfValuesSettingsReferenceIterator::~ListOfValuesSettingsReferenceIterator() = default;

ListOfValuesSettingsReference::ListOfValuesSettingsReference() : ListOfValuesSettingsReference(nullptr, false) {}

// m_pList reads m_spEmpty here, so m_spEmpty must stay declared before it: members are initialised
// in declaration order.
ListOfValuesSettingsReference::ListOfValuesSettingsReference(const ListOfValues* list, bool flag)
    : m_spEmpty(new ListOfValues()), m_pList(list ? list : m_spEmpty.Get()), m_bFlag(flag) {}

ListOfValuesSettingsReference::~ListOfValuesSettingsReference() = default;

// Matches by checksum value, not by IsEqual; items without a value id are passed over.
bool ListOfValuesSettingsReference::IsValueIdInList(const ValueId& value) const {
    for (unsigned i = 0; i < m_pList->GetNumItems(); ++i)
        if (const ValueId* item = ItemValueId(m_pList->FindAttributeByIndex(i)))
            if (item->GetValueForChecksum() == value.GetValueForChecksum()) return true;
    return false;
}

// Appends to what the caller already has. With 2 entries in the vector and 5 items, one without a
// value id, it reserves 7 and ends with 6.
void ListOfValuesSettingsReference::GetVectorOfValues(std::vector<ValueId>& out) const {
    out.reserve(out.size() + m_pList->GetNumItems());
    for (unsigned i = 0; i < m_pList->GetNumItems(); ++i)
        if (const ValueId* item = ItemValueId(m_pList->FindAttributeByIndex(i))) out.push_back(*item);
}

SharedPtr<std::vector<ValueId>> ListOfValuesSettingsReference::GetSharedVectorOfValues() const {
    SharedPtr<std::vector<ValueId>> values(new std::vector<ValueId>());
    GetVectorOfValues(*values);
    return values;
}

CZString ListOfValuesSettingsReference::GetCpssDisplayStringForValueList() const {
    CZString text;
    for (unsigned i = 0; i < m_pList->GetNumItems(); ++i) {
        const ValueId* item = ItemValueId(m_pList->FindAttributeByIndex(i));
        if (!item) continue;
        // Testing the text rather than the index avoids a leading separator when the first items
        // were skipped.
        if (!text.IsEmpty()) text += CZString(u", ");
        text += item->GetAsCpssString();
    }
    return text;
}

std::unique_ptr<ListOfValuesSettingsReferenceIterator> ListOfValuesSettingsReference::GetIterator() const {
    return std::unique_ptr<ListOfValuesSettingsReferenceIterator>(
        new ListOfValuesSettingsReferenceIterator(m_pList->GetIterator()));
}

bool ListOfValuesSettingsReference::IsValid(const ListOfValuesSettingsReferenceIterator& it) const {
    return m_pList->IsValid(*it.m_it);
}

void ListOfValuesSettingsReference::Increment(ListOfValuesSettingsReferenceIterator& it) const {
    m_pList->Increment(*it.m_it);
}

ValueId ListOfValuesSettingsReference::GetValue(const ListOfValuesSettingsReferenceIterator& it) const {
    const ValueId* item = ItemValueId(m_pList->GetAttribute(*it.m_it));
    return item ? *item : ValueId();
}
