#pragma once
// ListOfValues: an ordered list of items, each an attribute whose id is a
// ListOfValuesItemId carrying its position; all items share one element
// syntax, fixed by the constructor or by the first item added.
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/SharedFeatureIdSet.h"

class AttributeValueLessComparison;

class ListOfValuesIterator : public ListValueIterator {
public:
    explicit ListOfValuesIterator(size_t position = 0)
        : ListValueIterator(AttributeValue::AVTE_LISTOFVALUES), m_position(position) {}
    ~ListOfValuesIterator() override;
    size_t GetPosition() const { return m_position; }
    void SetPosition(size_t position) { m_position = position; }

private:
    size_t m_position;
};

class ListOfValues : public ListValue {
public:
    using ItemIdChanges = std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>>;

    ListOfValues();
    explicit ListOfValues(AttributeValueEnum elementSyntax);
    // A deep copy, as Clone.
    ListOfValues(const ListOfValues& other);
    ListOfValues& operator=(const ListOfValues& other);
    ~ListOfValues() override;

    // AttributeValue
    void ProcessTransactorChange(Transactor* transactor) override;
    std::unique_ptr<AttributeValue> Clone() const override;
    // The same item objects, shared.
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool) const override {}

    // ListValue
    bool IsEmpty() const override { return m_items.empty(); }
    unsigned GetNumItems() const override { return static_cast<unsigned>(m_items.size()); }
    const Attribute* GetAttribute(const ListValueIterator& it) const override;
    Attribute* GetAttribute(const ListValueIterator& it) override;
    const Attribute* FindAttribute(const AttributeId& id) const override;
    Attribute* FindAttribute(const AttributeId& id) override;
    const Attribute* FindAttributeByIndex(unsigned index) const override;
    Attribute* FindAttributeByIndex(unsigned index) override;
    Attribute& GetAttributeByIndex(unsigned index) override;
    const Attribute& GetAttributeByIndex(unsigned index) const override;
    Attribute* AddAttribute(const Attribute& attribute) override;
    Attribute* AddAttribute(std::unique_ptr<Attribute> attribute) override;
    void DeleteAttribute(const Attribute* attribute) override;
    void DeleteAllAttributes() override;
    std::unique_ptr<ListValueIterator> GetIterator() const override;
    void Increment(ListValueIterator& it) const override;
    bool IsValid(const ListValueIterator& it) const override;
    void DeleteAttribute(ListValueIterator& it) override;
    bool IsEqualIgnoringAttributeIds(const AttributeValue& other, const IdVector& ignoredIds,
                                     bool ignoreAtTopLevelOnly) const override;

    AttributeValueEnum GetElementSyntax() const { return m_eElementSyntax; }
    // The element syntax is not fixed yet, or equals the argument.
    bool IsElementTypeCompatible(AttributeValueEnum syntax) const;
    AttributeValue& GetAttributeValueByIndex(unsigned index) const;

    // The add under all others: the item is numbered by the position it takes.
    Attribute* AddAttribute(SharedPtr<Attribute> item);
    Attribute* AddAttributeValue(std::unique_ptr<AttributeValue> value);
    Attribute* AddAttributeValue(const AttributeValue& value);
    // Null, and the value destroyed, when an item's value is equal to it.
    Attribute* AddAttributeValueIfNotPresent(std::unique_ptr<AttributeValue> value);
    // The values themselves become the items. Each pointer of the vector is
    // emptied once the list has taken its value; a value that is also held
    // outside the vector is added as a copy, so no holder is left pointing
    // at a value the list owns.
    void AddSharedAttributeValues(std::vector<SharedPtr<AttributeValue>>& values);
    // Adds the values no item equals; true when one was added. Pointers
    // whose values the list took (or dropped as duplicates) are emptied;
    // the others keep their values.
    bool AddMissingAttributeValues(std::vector<SharedPtr<AttributeValue>>& values);

    void DeleteAttributeByIndex(unsigned index);
    // Nothing unless both positions are below the item count.
    void SwapAttributes(unsigned a, unsigned b);
    // Stable sort by the values, then RenumberItems.
    bool Sort(const AttributeValueLessComparison& comparison, ItemIdChanges& changes);
    // Numbers every item by its position; reports the changed ones.
    bool RenumberItems(ItemIdChanges& changes);
    // Empty the list into the caller's container.
    void MoveFeatureIdsToSet(SharedFeatureIdSet::Set& out);
    void MoveValuesToVector(std::vector<SharedPtr<AttributeValue>>& out);

    using ListValue::AddAttribute;
    using ListValue::DeleteAttribute;

private:
    static ListOfValuesIterator& GetListOfValuesIterator(ListValueIterator& it);
    static const ListOfValuesIterator& GetListOfValuesIterator(const ListValueIterator& it);
    void RemoveAt(size_t position);
    bool HasItemEqualTo(const AttributeValue& value) const;
    bool Renumber(unsigned firstIndex, size_t from, ItemIdChanges* changes);

    AttributeValueEnum m_eElementSyntax;
    std::vector<SharedPtr<Attribute>> m_items;
};
