/*
 * Implements an ordered list of attributes whose values share one syntax, kept as a vector of
 * shared item pointers. The public adds, apart from the bulk one, check their input and end in the
 * AddAttribute that takes a shared pointer, which fixes the syntax on the first item and numbers
 * the item by its position. Deletions by index or pointer, sorting and explicit renumbering go
 * through Renumber, which brings the indexes in the item ids back in line with the positions.
 * Comparison sorts copies of scalar lists, and walks lists of lists position by position. The
 * release methods strip the values out of the items and then clear the list, so no item stays
 * behind without its value.
 */
#include "datamodel/attributes/ListOfValues.h"
#include <algorithm>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/AttributeValueLessComparison.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

// Gives access to the id object inside the item, so setting an index through it renumbers the item
// in place although the item is passed as const. The type tag is tested first because the
// static_cast does no check of its own. Null means the item has some other kind of id, or none,
// and callers then leave its number alone.
ListOfValuesItemId* ItemIdOf(const Attribute& item) {
    AttributeId* id = item.GetSharedAttributeId().Get();
    if (!id || id->GetAttributeIdType() != AttributeId::AIDE_LISTITEM) return nullptr;
    return static_cast<ListOfValuesItemId*>(id);
}

bool IsItemId(const AttributeId& id) { return id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM; }

// Takes a caller's value for the list: its own object when no one else holds
// it, a copy otherwise. The caller's pointer is emptied either way.
std::unique_ptr<AttributeValue> TakeValue(SharedPtr<AttributeValue>& holder) {
    std::unique_ptr<AttributeValue> value;
    // Ownership can pass to a unique_ptr only when no other pointer counts on the object. If one
    // value sits in a vector twice, the first pointer sees a count of 2, yields a clone and lets
    // go; the second then sees 1 and gives up the object itself. The holder must not be null.
    if (holder.GetReferenceCount() == 1)
        value.reset(holder.ReleaseOwnership());
    else
        value = holder->Clone();
    holder.Reset(nullptr);
    return value;
}

}  // namespace

ListOfValuesIterator::~ListOfValuesIterator() = default;

ListOfValues::ListOfValues() : ListValue(AVTE_LISTOFVALUES), m_eElementSyntax(AVTE_UNSPECIFIED) {}

ListOfValues::ListOfValues(AttributeValueEnum elementSyntax)
    : ListValue(AVTE_LISTOFVALUES), m_eElementSyntax(elementSyntax) {}

ListOfValues::ListOfValues(const ListOfValues& other) : ListValue(other), m_eElementSyntax(other.m_eElementSyntax) {
    // Each item is copied and numbered afresh from 0, so the copy's indexes match its positions
    // even where the source's did not.
    for (const SharedPtr<Attribute>& item : other.m_items) AddAttribute(*item);
    // Set after the adds, so the copy ends with the source's flag whatever adding did to it.
    SetSpecifiedFlag(other.IsSpecified());
}

ListOfValues& ListOfValues::operator=(const ListOfValues& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    SetSpecifiedFlag(other.IsSpecified());
    // Taken over before the items are added again: with the old syntax still in place,
    // AddAttribute would throw on items of a different type.
    m_eElementSyntax = other.m_eElementSyntax;
    std::vector<SharedPtr<Attribute>> source = other.m_items;  // other may be a shallow clone of this
    DeleteAllAttributes();
    for (const SharedPtr<Attribute>& item : source) AddAttribute(*item);
    SetSpecifiedFlag(other.IsSpecified());
    for (SharedPtr<Attribute>& item : m_items) item->ProcessParentTransactorChange(GetTransactor());
    return *this;
}

ListOfValues::~ListOfValues() = default;

void ListOfValues::ProcessTransactorChange(Transactor* transactor) {
    AttributeValue::ProcessTransactorChange(transactor);
    for (SharedPtr<Attribute>& item : m_items) item->ProcessParentTransactorChange(transactor);
}

std::unique_ptr<AttributeValue> ListOfValues::Clone() const {
    return std::unique_ptr<AttributeValue>(new ListOfValues(*this));
}

// The copy has its own vector but points to the same items. Adding to or removing from one list
// leaves the other's membership alone, while a new index or value set on a shared item shows in
// both. The vector is assigned directly because AddAttribute would renumber the shared items.
std::unique_ptr<AttributeValue> ListOfValues::ShallowClone() const {
    std::unique_ptr<ListOfValues> copy(new ListOfValues(m_eElementSyntax));
    copy->SetSpecifiedFlag(IsSpecified());
    copy->m_items = m_items;
    return copy;
}

bool ListOfValues::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_LISTOFVALUES) return false;
    return IsEqualIgnoringAttributeIds(other, IdVector(), true);
}

// A value of another type gives false and leaves this list as it was.
bool ListOfValues::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_LISTOFVALUES) return false;
    *this = static_cast<const ListOfValues&>(other);
    return true;
}

// Orders by value type alone, so of two lists of values neither is less than the other, whatever
// they hold.
bool ListOfValues::LessThan(const AttributeValue& other) const {
    return GetAttributeValueType() < other.GetAttributeValueType();
}

CZString ListOfValues::GetDumpDisplayString(bool verbose) const {
    // Both strings are held in locals so that their c_str() pointers stay valid during the
    // formatting call.
    CZString base = AttributeValue::GetDumpDisplayString(verbose);
    CZString syntax = GetDebugDisplayString(m_eElementSyntax);
    return ZelorUtilities::formatString(
        u"%s: ListOfValues contains %ld elements of type %s. More info available from Dump() method.", base.c_str(),
        static_cast<LONG>(m_items.size()), syntax.c_str());
}

// ---- access

const ListOfValuesIterator& ListOfValues::GetListOfValuesIterator(const ListValueIterator& it) {
    if (it.GetListSyntax() != AVTE_LISTOFVALUES) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<const ListOfValuesIterator&>(it);
}

ListOfValuesIterator& ListOfValues::GetListOfValuesIterator(ListValueIterator& it) {
    if (it.GetListSyntax() != AVTE_LISTOFVALUES) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<ListOfValuesIterator&>(it);
}

// The position is not range-checked, so IsValid must hold for the iterator first.
const Attribute* ListOfValues::GetAttribute(const ListValueIterator& it) const {
    return m_items[GetListOfValuesIterator(it).GetPosition()].Get();
}

Attribute* ListOfValues::GetAttribute(const ListValueIterator& it) {
    return m_items[GetListOfValuesIterator(it).GetPosition()].Get();
}

const Attribute* ListOfValues::FindAttribute(const AttributeId& id) const {
    // An item is mostly found at the position its index names.
    if (id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM) {
        const unsigned index = static_cast<const ListOfValuesItemId&>(id).GetItemIndex();
        // The id is still compared, because an index can differ from the position, for instance
        // when items are shared with a shallow clone that was renumbered. Id 2 is tried at
        // position 2 first; on a mismatch the scan below looks through the whole list.
        if (index < m_items.size() && m_items[index]->GetAttributeIdPtr()->IsEqual(id)) return m_items[index].Get();
    }
    for (const SharedPtr<Attribute>& item : m_items)
        if (item->GetAttributeIdPtr()->IsEqual(id)) return item.Get();
    return nullptr;
}

Attribute* ListOfValues::FindAttribute(const AttributeId& id) {
    return const_cast<Attribute*>(static_cast<const ListOfValues&>(*this).FindAttribute(id));
}

// Returns null past the end, where GetAttributeByIndex throws.
const Attribute* ListOfValues::FindAttributeByIndex(unsigned index) const {
    return index < m_items.size() ? m_items[index].Get() : nullptr;
}

Attribute* ListOfValues::FindAttributeByIndex(unsigned index) {
    return index < m_items.size() ? m_items[index].Get() : nullptr;
}

const Attribute& ListOfValues::GetAttributeByIndex(unsigned index) const {
    if (index >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_items[index];
}

Attribute& ListOfValues::GetAttributeByIndex(unsigned index) {
    if (index >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_items[index];
}

AttributeValue& ListOfValues::GetAttributeValueByIndex(unsigned index) const {
    if (index >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_items[index]->GetAttributeValue();
}

bool ListOfValues::IsElementTypeCompatible(AttributeValueEnum syntax) const {
    return m_eElementSyntax == AVTE_UNSPECIFIED || m_eElementSyntax == syntax;
}

std::unique_ptr<ListValueIterator> ListOfValues::GetIterator() const {
    return std::unique_ptr<ListValueIterator>(new ListOfValuesIterator(0));
}

// Moves on without a bound; IsValid turns false once the position reaches the item count, which
// ends a loop.
void ListOfValues::Increment(ListValueIterator& it) const {
    ListOfValuesIterator& own = GetListOfValuesIterator(it);
    own.SetPosition(own.GetPosition() + 1);
}

bool ListOfValues::IsValid(const ListValueIterator& it) const {
    return GetListOfValuesIterator(it).GetPosition() < m_items.size();
}

// ---- adding

Attribute* ListOfValues::AddAttribute(SharedPtr<Attribute> item) {
    // The item must already hold a value. The syntax is checked before anything changes, so a
    // throw leaves the list and the item's index untouched.
    AttributeValueEnum syntax = item->GetAttributeValue()->GetAttributeValueType();
    if (m_eElementSyntax != AVTE_UNSPECIFIED && m_eElementSyntax != syntax) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"a list of values of %s takes no %s item",
                  GetDebugDisplayString(m_eElementSyntax).c_str(), GetDebugDisplayString(syntax).c_str());
    }
    ChangeScope change(*this);
    if (m_eElementSyntax == AVTE_UNSPECIFIED) m_eElementSyntax = syntax;
    // The size before the push is the position the item is about to take: in a list of three items
    // the new one gets index 3. An index the item brought along is overwritten.
    if (ListOfValuesItemId* id = ItemIdOf(*item)) id->SetItemIndex(static_cast<unsigned>(m_items.size()));
    m_items.push_back(item);
    item->ProcessParentTransactorChangeOnNewTransaction(GetTransactor());
    return item.Get();
}

Attribute* ListOfValues::AddAttribute(const Attribute& attribute) {
    if (!IsItemId(*attribute.GetAttributeIdPtr())) ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
    return AddAttribute(SharedPtr<Attribute>(new Attribute(attribute)));
}

Attribute* ListOfValues::AddAttribute(std::unique_ptr<Attribute> attribute) {
    // The checks run while the unique_ptr still owns the attribute, so a throw destroys it rather
    // than leaking it.
    if (!attribute) ZLR_THROW_EMPTY(ExceptionInvalidAttributeOperationParamter);
    if (!IsItemId(*attribute->GetAttributeIdPtr())) ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
    AttributeValueEnum syntax = attribute->GetAttributeValue()->GetAttributeValueType();
    if (!IsElementTypeCompatible(syntax)) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"a list of values of %s takes no %s item",
                  GetDebugDisplayString(m_eElementSyntax).c_str(), GetDebugDisplayString(syntax).c_str());
    }
    return AddAttribute(SharedPtr<Attribute>(attribute.release()));
}

Attribute* ListOfValues::AddAttributeValue(std::unique_ptr<AttributeValue> value) {
    if (!value) ZLR_THROW_EMPTY(ExceptionInvalidAttributeOperationParamter);
    if (!IsElementTypeCompatible(value->GetAttributeValueType())) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"a list of values of %s takes no %s item",
                  GetDebugDisplayString(m_eElementSyntax).c_str(),
                  GetDebugDisplayString(value->GetAttributeValueType()).c_str());
    }
    // The 0 is a placeholder; the add replaces it with the real position.
    return AddAttribute(SharedPtr<Attribute>(new Attribute(ListOfValuesItemId(0), std::move(value))));
}

Attribute* ListOfValues::AddAttributeValue(const AttributeValue& value) { return AddAttributeValue(value.Clone()); }

bool ListOfValues::HasItemEqualTo(const AttributeValue& value) const {
    for (const SharedPtr<Attribute>& item : m_items)
        if (item->GetAttributeValue()->IsEqual(value)) return true;
    return false;
}

Attribute* ListOfValues::AddAttributeValueIfNotPresent(std::unique_ptr<AttributeValue> value) {
    // A null value skips the search and reaches AddAttributeValue, which throws for it.
    if (value && HasItemEqualTo(*value)) return nullptr;
    return AddAttributeValue(std::move(value));
}

// Fills the list directly, numbering as it goes: three values added to a list of two items get
// indexes 2, 3 and 4. The pointers must not be null. Syntax is checked value by value, so a
// mismatch throws midway: the values before it are already items and their pointers are empty,
// while the rest stay with the caller.
void ListOfValues::AddSharedAttributeValues(std::vector<SharedPtr<AttributeValue>>& values) {
    if (values.empty()) return;
    ChangeScope change(*this);
    m_items.reserve(m_items.size() + values.size());
    for (SharedPtr<AttributeValue>& holder : values) {
        AttributeValueEnum syntax = holder->GetAttributeValueType();
        if (m_eElementSyntax != AVTE_UNSPECIFIED && m_eElementSyntax != syntax) {
            ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"a list of values of %s takes no %s item",
                      GetDebugDisplayString(m_eElementSyntax).c_str(), GetDebugDisplayString(syntax).c_str());
        }
        if (m_eElementSyntax == AVTE_UNSPECIFIED) m_eElementSyntax = syntax;
        SharedPtr<Attribute> item(
            new Attribute(ListOfValuesItemId(static_cast<unsigned>(m_items.size())), TakeValue(holder)));
        m_items.push_back(item);
        item->ProcessParentTransactorChangeOnNewTransaction(GetTransactor());
    }
}

// Uses one of two methods by the size of the input. Fewer than five values are compared with
// IsEqual and added in the order given; from five on, LessThan decides what counts as a duplicate,
// and the new items are appended in that order instead of the caller's. Null pointers are skipped
// in both.
bool ListOfValues::AddMissingAttributeValues(std::vector<SharedPtr<AttributeValue>>& values) {
    bool added = false;
    if (values.size() < 5) {
        for (SharedPtr<AttributeValue>& holder : values) {
            // Values added earlier in this loop are items by now, so a repetition within the input
            // is caught too. A skipped pointer keeps its value.
            if (!holder.Get() || HasItemEqualTo(*holder)) continue;
            AddAttributeValue(TakeValue(holder));
            added = true;
        }
        return added;
    }
    struct Less {
        bool operator()(const std::unique_ptr<AttributeValue>& a, const std::unique_ptr<AttributeValue>& b) const {
            return a->LessThan(*b);
        }
    };
    std::set<std::unique_ptr<AttributeValue>, Less> ordered;
    // Each non-null pointer is emptied here, before it is known whether the list already has an
    // equivalent value.
    for (SharedPtr<AttributeValue>& holder : values) {
        if (!holder.Get()) continue;
        ordered.insert(TakeValue(holder));  // an equivalent value already there is dropped
    }
    auto equivalentToAnItem = [this](const AttributeValue& value) {
        for (const SharedPtr<Attribute>& item : m_items) {
            const AttributeValue& present = *item->GetAttributeValue();
            if (!value.LessThan(present) && !present.LessThan(value)) return true;
        }
        return false;
    };
    std::vector<std::unique_ptr<AttributeValue>> toAdd;
    for (auto it = ordered.begin(); it != ordered.end();) {
        // Elements of a set are const, so a unique_ptr can be moved out only through an extracted
        // node. The iterator is advanced first because extraction invalidates it for the set. A
        // node that is not moved from destroys its value at the end of the pass.
        auto node = ordered.extract(it++);
        if (!equivalentToAnItem(*node.value())) toAdd.push_back(std::move(node.value()));
    }
    for (std::unique_ptr<AttributeValue>& value : toAdd) {
        AddAttributeValue(std::move(value));
        added = true;
    }
    return added;
}

// ---- removing and renumbering

bool ListOfValues::Renumber(unsigned firstIndex, size_t from, ItemIdChanges* changes) {
    ChangeScope change(*this);
    bool changed = false;
    unsigned running = firstIndex;
    for (size_t i = from; i < m_items.size(); ++i, ++running) {
        if (ListOfValuesItemId* id = ItemIdOf(*m_items[i])) {
            if (id->GetItemIndex() != running) {
                // Copied before the update, since id points at the live object and would otherwise
                // show the new index in both halves of the pair.
                ListOfValuesItemId old = *id;
                id->SetItemIndex(running);
                if (changes) changes->emplace_back(old, *id);
                changed = true;
            }
        }
        m_items[i]->ProcessParentTransactorChange(GetTransactor());
    }
    return changed;
}

void ListOfValues::RemoveAt(size_t position) {
    ChangeScope change(*this);
    const ListOfValuesItemId* id = ItemIdOf(*m_items[position]);
    // Read before the erase, which may destroy the item. The following items continue from this
    // index: removing position 1 from ids 0, 1, 2, 3 renumbers the old 2 and 3 to 1 and 2.
    unsigned index = id ? id->GetItemIndex() : 0;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
    Renumber(index, position, nullptr);
}

void ListOfValues::DeleteAttributeByIndex(unsigned index) {
    if (index >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    RemoveAt(index);
}

// Matches by address, not by id or value; a pointer that is null or not in the list changes
// nothing.
void ListOfValues::DeleteAttribute(const Attribute* attribute) {
    if (!attribute) return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].Get() == attribute) {
            RemoveAt(i);
            return;
        }
    }
}

void ListOfValues::DeleteAttribute(ListValueIterator& it) {
    ListOfValuesIterator& own = GetListOfValuesIterator(it);
    // The position now names the item after the erased one.
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(own.GetPosition()));
}

// The element syntax stays as it was, so an emptied list still refuses values of another type.
void ListOfValues::DeleteAllAttributes() {
    ChangeScope change(*this);
    m_items.clear();
}

bool ListOfValues::RenumberItems(ItemIdChanges& changes) { return Renumber(0, 0, &changes); }

// The recorded pairs let a caller translate old ids. Values 30, 10, 20 with ids 0, 1, 2 become 10,
// 20, 30 in ascending order, and the changes are (1, 0), (2, 1), (0, 2). The result is false when
// no index had to change.
bool ListOfValues::Sort(const AttributeValueLessComparison& comparison, ItemIdChanges& changes) {
    ChangeScope change(*this);
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&comparison](const SharedPtr<Attribute>& a, const SharedPtr<Attribute>& b) {
                         return comparison(*a->GetAttributeValue(), *b->GetAttributeValue());
                     });
    return RenumberItems(changes);
}

void ListOfValues::SwapAttributes(unsigned a, unsigned b) {
    if (a >= m_items.size() || b >= m_items.size()) return;
    ChangeScope change(*this);
    // Each item gets an id with the index of the place it is going to, then the pointers trade
    // places, so index and position agree afterwards.
    m_items[a]->SetAttributeId(std::unique_ptr<AttributeId>(new ListOfValuesItemId(b)));
    m_items[b]->SetAttributeId(std::unique_ptr<AttributeId>(new ListOfValuesItemId(a)));
    swap(m_items[a], m_items[b]);
}

void ListOfValues::MoveFeatureIdsToSet(SharedFeatureIdSet::Set& out) {
    if (m_items.empty()) return;
    const AttributeValue* first = m_items.front()->GetAttributeValue();
    // The first item decides: unless it is an option holding a feature id, the list is left
    // untouched. Past this point the list will be emptied, and later items that are not such
    // options are dropped without reaching the set.
    if (!first || first->GetAttributeValueType() != AVTE_OPTION ||
        static_cast<const OptionValue*>(first)->GetValue().GetAttributeIdType() != AttributeId::AIDE_FEATURE)
        return;
    ChangeScope change(*this);
    for (SharedPtr<Attribute>& item : m_items) {
        SharedPtr<AttributeValue> value = item->ReleaseValue();
        if (!value.Get() || value->GetAttributeValueType() != AVTE_OPTION) continue;
        const OptionValue& option = static_cast<const OptionValue&>(*value);
        if (option.GetValue().GetAttributeIdType() != AttributeId::AIDE_FEATURE) continue;
        // Option values share their id as an AttributeId; the set takes its own copy.
        out.insert(SharedPtr<const FeatureId>(new FeatureId(option.GetFeatureIdValue())));
    }
    DeleteAllAttributes();
}

void ListOfValues::MoveValuesToVector(std::vector<SharedPtr<AttributeValue>>& out) {
    ChangeScope change(*this);
    // Values are appended behind what the vector already holds. The items have lost their values
    // here, so the list must be cleared next.
    for (SharedPtr<Attribute>& item : m_items) out.push_back(item->ReleaseValue());
    DeleteAllAttributes();
}

// ---- equality

bool ListOfValues::IsEqualIgnoringAttributeIds(const AttributeValue& other, const IdVector& ignoredIds,
                                               bool ignoreAtTopLevelOnly) const {
    if (other.GetAttributeValueType() != AVTE_LISTOFVALUES || IsSpecified() != other.IsSpecified()) return false;
    // Two unspecified lists are equal whatever items they hold.
    if (!IsSpecified()) return true;
    const ListOfValues& list = static_cast<const ListOfValues&>(other);
    if (m_items.size() != list.m_items.size()) return false;
    // Asked in both directions, this passes only for identical element syntaxes: an untyped list
    // accepts any syntax, but a typed one refuses AVTE_UNSPECIFIED. An empty untyped list
    // therefore differs from an empty typed one.
    if (!IsElementTypeCompatible(list.m_eElementSyntax) || !list.IsElementTypeCompatible(m_eElementSyntax))
        return false;
    if (m_items.empty()) return true;
    if (!m_items.front()->GetAttributeValue()->IsList()) {
        // Scalar items: the same values in any order, repetitions counted.
        ListOfValues mine(*this);
        ListOfValues theirs(list);
        ItemIdChanges ignored;
        AttributeValueLessComparison byValue;
        mine.Sort(byValue, ignored);
        theirs.Sort(byValue, ignored);
        for (size_t i = 0; i < mine.m_items.size(); ++i) {
            const Attribute& a = *mine.m_items[i];
            const Attribute& b = *theirs.m_items[i];
            if (!a.GetAttributeIdPtr()->IsEqual(*b.GetAttributeIdPtr())) return false;
            if (!a.GetAttributeValue()->IsEqual(*b.GetAttributeValue())) return false;
        }
        return true;
    }
    // Nested lists are compared in order, without their item ids; the ignored ids are handed down
    // to the inner comparison.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const AttributeValue& a = *m_items[i]->GetAttributeValue();
        const AttributeValue& b = *list.m_items[i]->GetAttributeValue();
        if (!b.IsList()) return false;
        if (!a.GetListValue().IsEqualIgnoringAttributeIds(b, ignoredIds, ignoreAtTopLevelOnly)) return false;
    }
    return true;
}
