#pragma once
// ListValue: the base of the two list syntaxes, which give the settings
// tree its shape. Every list starts specified. Changing operations run
// between the list's BeginChange and EndChange, which reach the attribute
// that holds the list.
#include <memory>
#include <vector>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/ListValueIterator.h"
#include "utilities/ground/SharedPtr.h"
#include "datamodel/ground/KqCoreApi.h"

class Attribute;

class KQCORE_API ListValue : public AttributeValue {
public:
    using IdVector = std::vector<SharedPtr<AttributeId, AttributeIdCompare>>;

    ~ListValue() override;
    bool IsList() const override { return true; }
    // A list has no CPSS text of its own; the translators write its items.
    CZString GetAsCpssString() const override { return CZString(); }

    virtual bool IsEmpty() const = 0;
    virtual unsigned GetNumItems() const = 0;
    // The iterator must be valid.
    virtual const Attribute* GetAttribute(const ListValueIterator& it) const = 0;
    virtual Attribute* GetAttribute(const ListValueIterator& it) = 0;
    // Null when absent.
    virtual const Attribute* FindAttribute(const AttributeId& id) const = 0;
    virtual Attribute* FindAttribute(const AttributeId& id) = 0;
    virtual const Attribute* FindAttributeByIndex(unsigned index) const = 0;
    virtual Attribute* FindAttributeByIndex(unsigned index) = 0;
    // Throws ExceptionIndexOutOfBounds for an index not below GetNumItems().
    virtual Attribute& GetAttributeByIndex(unsigned index) = 0;
    virtual const Attribute& GetAttributeByIndex(unsigned index) const = 0;
    // Adds a copy / the attribute itself.
    virtual Attribute* AddAttribute(const Attribute& attribute) = 0;
    virtual Attribute* AddAttribute(std::unique_ptr<Attribute> attribute) = 0;
    // Removes that very attribute, if it is a member.
    virtual void DeleteAttribute(const Attribute* attribute) = 0;
    virtual void DeleteAllAttributes() = 0;
    virtual std::unique_ptr<ListValueIterator> GetIterator() const = 0;
    virtual void Increment(ListValueIterator& it) const = 0;
    virtual bool IsValid(const ListValueIterator& it) const = 0;
    // Removes the member under the iterator and moves it on; no change
    // bracket and no renumbering.
    virtual void DeleteAttribute(ListValueIterator& it) = 0;
    virtual bool IsEqualIgnoringAttributeIds(const AttributeValue& other, const IdVector& ignoredIds,
                                             bool ignoreAtTopLevelOnly) const = 0;

    // Adds a member holding a new empty list of that syntax and returns the
    // list; a list of values writes the index it gave into the caller's id.
    ListValue& AddListAttribute(AttributeId& id, AttributeValueEnum listSyntax);
    // Some member's value is specified, or is a list that contains one.
    bool ContainsSpecifiedValue() const;

protected:
    explicit ListValue(AttributeValueEnum listSyntax) : AttributeValue(listSyntax, true) {}
    ListValue(const ListValue& other) : AttributeValue(other) {}
    bool OkToSetToSpecified() const override { return true; }
};
