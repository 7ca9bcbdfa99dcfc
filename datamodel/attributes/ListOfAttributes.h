#pragma once
// ListOfAttributes: a collection of attributes found by id (at most one per
// id; never a list item id). Members have no order of their own: index
// access and iteration follow the hash map's order, stable while the map
// is unchanged.
#include <memory>
#include <unordered_map>
#include "datamodel/attributes/ListValue.h"
#include "utilities/ground/SmallBlockCache.h"

struct ListOfAttributesKeyHash {
    size_t operator()(const SharedPtr<AttributeId, AttributeIdCompare>& id) const { return id->GetValueForChecksum(); }
};
// Keys are the same when neither is LessThan the other.
struct ListOfAttributesKeyEqual {
    bool operator()(const SharedPtr<AttributeId, AttributeIdCompare>& a,
                    const SharedPtr<AttributeId, AttributeIdCompare>& b) const {
        return !a->LessThan(*b) && !b->LessThan(*a);
    }
};

class ListOfAttributes;

class ListOfAttributesIterator : public ListValueIterator {
public:
    // Its nodes are blocks of the per-thread cache: lists are copied whole.
    using Map = std::unordered_map<
        SharedPtr<AttributeId, AttributeIdCompare>, SharedPtr<Attribute>, ListOfAttributesKeyHash,
        ListOfAttributesKeyEqual,
        SmallBlockAllocator<std::pair<const SharedPtr<AttributeId, AttributeIdCompare>, SharedPtr<Attribute>>>>;
    explicit ListOfAttributesIterator(Map::const_iterator position)
        : ListValueIterator(AttributeValue::AVTE_LISTOFATTRIBUTES), m_position(position) {}
    ~ListOfAttributesIterator() override;

private:
    friend class ListOfAttributes;
    Map::const_iterator m_position;
};

class ListOfAttributes : public ListValue {
public:
    using Map = ListOfAttributesIterator::Map;

    ListOfAttributes();
    // A deep copy, as Clone.
    ListOfAttributes(const ListOfAttributes& other);
    ListOfAttributes& operator=(const ListOfAttributes& other);
    ~ListOfAttributes() override;

    // AttributeValue
    void ProcessTransactorChange(Transactor* transactor) override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool) const override {}

    // ListValue
    bool IsEmpty() const override { return m_members.empty(); }
    unsigned GetNumItems() const override { return static_cast<unsigned>(m_members.size()); }
    // Calls visit with every member in the iterator's order, without the
    // iterator's allocation and calls.
    template <class Visit>
    void ForEachMember(Visit&& visit) const {
        for (const Map::value_type& entry : m_members) visit(entry.second.Get());
    }
    template <class Visit>
    void ForEachMember(Visit&& visit) {
        for (Map::value_type& entry : m_members) visit(entry.second.Get());
    }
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

    // The add under the two virtual ones; the key shares the member's id.
    Attribute* AddAttribute(SharedPtr<Attribute> member);
    // Stores the value under the id: true when a member was there (its
    // value replaced), false when one was added or the value is null.
    bool SetAttribute(const AttributeId& id, std::unique_ptr<AttributeValue> value);
    bool SetAttribute(std::unique_ptr<Attribute> attribute);

private:
    static ListOfAttributesIterator& GetListOfAttributesIterator(ListValueIterator& it);
    static const ListOfAttributesIterator& GetListOfAttributesIterator(const ListValueIterator& it);
    // One direction of the equality; adds the compared ids to compared.
    bool MembersMatch(const ListOfAttributes& other, const IdVector& skip, IdVector& compared,
                      const IdVector& ignoredIds, bool ignoreAtTopLevelOnly) const;

    Map m_members;
};
