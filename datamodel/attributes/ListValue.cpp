/*
 * Holds the list operations that need no knowledge of how a concrete list stores its members. They
 * work through the virtual add and iterator methods that the two list syntaxes supply.
 */
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/AttributeValueFactory.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "utilities/ground/ThrowSupport.h"

ListValueIterator::~ListValueIterator() = default;

ListValue::~ListValue() = default;

ListValue& ListValue::AddListAttribute(AttributeId& id, AttributeValueEnum listSyntax) {
    std::unique_ptr<AttributeValue> created = AttributeValueFactory().CreateAttributeValue(listSyntax);
    // Checked before the change scope opens and before anything is added, so a wrong syntax throws
    // with this list unchanged.
    if (!created->IsList()) {
        created.reset();
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"%s is no list syntax to add a list attribute of",
                  GetDebugDisplayString(listSyntax).c_str());
    }
    // Taken before ownership moves into the new attribute; the raw pointer is what the method
    // returns.
    ListValue* list = static_cast<ListValue*>(created.get());
    ChangeScope change(*this);
    Attribute* member = AddAttribute(std::unique_ptr<Attribute>(new Attribute(id, std::move(created))));
    const AttributeId* memberId = member->GetAttributeIdPtr();
    // The list may have stored the member under another index than the one asked for, so the
    // caller's id is brought in line with it.
    if (id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM &&
        memberId->GetAttributeIdType() == AttributeId::AIDE_LISTITEM && !id.IsEqual(*memberId)) {
        static_cast<ListOfValuesItemId&>(id) = static_cast<const ListOfValuesItemId&>(*memberId);
    }
    list->ProcessTransactorChange(member);
    return *list;
}

bool ListValue::ContainsSpecifiedValue() const {
    for (std::unique_ptr<ListValueIterator> it = GetIterator(); IsValid(*it); Increment(*it)) {
        const AttributeValue* value = GetAttribute(*it)->GetAttributeValue();
        if (!value) continue;
        // A specified member counts even if it is an empty list; an unspecified list is searched
        // recursively.
        if (value->IsSpecified() || (value->IsList() && value->GetListValue().ContainsSpecifiedValue())) return true;
    }
    return false;
}
