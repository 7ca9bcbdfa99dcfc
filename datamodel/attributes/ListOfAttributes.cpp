/*
 * Implements an attribute value made up of other attributes, found by id. Members are shared
 * pointers in m_members, keyed by their own ids. Apart from ShallowClone, which copies the
 * container whole, additions end in the AddAttribute overload that takes a SharedPtr; it checks
 * the id and passes the list's transactor to the member. Equality runs MembersMatch once from each
 * side, so a member that only one list has is noticed as well.
 */
#include "datamodel/attributes/ListOfAttributes.h"
#include <iterator>
#include "datamodel/attributes/Attribute.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

using IdPtr = SharedPtr<AttributeId, AttributeIdCompare>;

// A key that borrows the caller's id for one look-up.
using BorrowedKey = IdPtr::Borrowed;

// Ids are compared with IsEqual, so separate objects for the same id match. The search is linear
// and runs once per member in MembersMatch.
bool IsInList(const ListValue::IdVector& ids, const AttributeId& id) {
    for (const IdPtr& candidate : ids)
        if (candidate->IsEqual(id)) return true;
    return false;
}

// A null attribute, one without a value and one with an unspecified value all give false, which
// lets MembersMatch treat them alike.
bool IsSpecifiedValue(const Attribute* attribute) {
    return attribute && attribute->GetAttributeValue() && attribute->GetAttributeValue()->IsSpecified();
}

}  // namespace

ListOfAttributesIterator::~ListOfAttributesIterator() = default;

ListOfAttributes::ListOfAttributes() : ListValue(AVTE_LISTOFATTRIBUTES) {}

ListOfAttributes::ListOfAttributes(const ListOfAttributes& other) : ListValue(other) {
    // Each member is copied into a new Attribute, so the two lists share no member objects.
    for (const auto& entry : other.m_members) AddAttribute(*entry.second);
    // Set after the members, so the source's flag stands whatever adding them did to it.
    SetSpecifiedFlag(other.IsSpecified());
}

ListOfAttributes& ListOfAttributes::operator=(const ListOfAttributes& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    SetSpecifiedFlag(other.IsSpecified());
    std::vector<SharedPtr<Attribute>> source;  // other may share members with this
    for (const auto& entry : other.m_members) source.push_back(entry.second);
    // The vector above holds a share of each source member, so clearing this list cannot free one
    // before it is copied.
    DeleteAllAttributes();
    for (const SharedPtr<Attribute>& member : source) AddAttribute(*member);
    SetSpecifiedFlag(other.IsSpecified());
    for (auto& entry : m_members) entry.second->ProcessParentTransactorChange(GetTransactor());
    return *this;
}

ListOfAttributes::~ListOfAttributes() = default;

void ListOfAttributes::ProcessTransactorChange(Transactor* transactor) {
    AttributeValue::ProcessTransactorChange(transactor);
    // Present members follow the list to the new transactor; AddAttribute does the same for
    // members that come later.
    for (auto& entry : m_members) entry.second->ProcessParentTransactorChange(transactor);
}

std::unique_ptr<AttributeValue> ListOfAttributes::Clone() const {
    return std::unique_ptr<AttributeValue>(new ListOfAttributes(*this));
}

std::unique_ptr<AttributeValue> ListOfAttributes::ShallowClone() const {
    std::unique_ptr<ListOfAttributes> copy(new ListOfAttributes());
    copy->SetSpecifiedFlag(IsSpecified());
    // The copy gets its own container but the same Attribute objects. A value set on a member
    // through one list shows in the other, while adding or deleting a member affects one list
    // only.
    copy->m_members = m_members;
    return copy;
}

bool ListOfAttributes::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_LISTOFATTRIBUTES) return false;
    return IsEqualIgnoringAttributeIds(other, IdVector(), true);
}

bool ListOfAttributes::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_LISTOFATTRIBUTES) return false;
    *this = static_cast<const ListOfAttributes&>(other);
    return true;
}

bool ListOfAttributes::LessThan(const AttributeValue& other) const {
    // Only the value types are compared, so neither of two attribute lists is less than the other,
    // whatever their members.
    return GetAttributeValueType() < other.GetAttributeValueType();
}

CZString ListOfAttributes::GetDumpDisplayString(bool verbose) const {
    CZString base = AttributeValue::GetDumpDisplayString(verbose);
    return ZelorUtilities::formatString(u"%s: ListOfAttributes: %ld elements. More info available from Dump() method.",
                                        base.c_str(), static_cast<LONG>(m_members.size()));
}

// ---- access

const ListOfAttributesIterator& ListOfAttributes::GetListOfAttributesIterator(const ListValueIterator& it) {
    // The test makes the downcast valid, but it does not tell which list the iterator came from.
    if (it.GetListSyntax() != AVTE_LISTOFATTRIBUTES) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<const ListOfAttributesIterator&>(it);
}

ListOfAttributesIterator& ListOfAttributes::GetListOfAttributesIterator(ListValueIterator& it) {
    if (it.GetListSyntax() != AVTE_LISTOFATTRIBUTES) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<ListOfAttributesIterator&>(it);
}

const Attribute* ListOfAttributes::GetAttribute(const ListValueIterator& it) const {
    // The iterator must not be at the end, as the position is dereferenced unchecked; ask IsValid
    // first.
    return GetListOfAttributesIterator(it).m_position->second.Get();
}

Attribute* ListOfAttributes::GetAttribute(const ListValueIterator& it) {
    return GetListOfAttributesIterator(it).m_position->second.Get();
}

const Attribute* ListOfAttributes::FindAttribute(const AttributeId& id) const {
    auto found = m_members.find(BorrowedKey(id).Get());
    // The pointer is not a share of the member, so it must not be used after the last list holding
    // the member lets go of it.
    return found == m_members.end() ? nullptr : found->second.Get();
}

Attribute* ListOfAttributes::FindAttribute(const AttributeId& id) {
    auto found = m_members.find(BorrowedKey(id).Get());
    return found == m_members.end() ? nullptr : found->second.Get();
}

const Attribute* ListOfAttributes::FindAttributeByIndex(unsigned index) const {
    // The index counts in the iteration order of m_members, so adding or deleting a member can
    // shift the others. With three members, 2 gives the last one and 3 gives null.
    if (index >= m_members.size()) return nullptr;
    return std::next(m_members.begin(), index)->second.Get();
}

Attribute* ListOfAttributes::FindAttributeByIndex(unsigned index) {
    if (index >= m_members.size()) return nullptr;
    return std::next(m_members.begin(), index)->second.Get();
}

const Attribute& ListOfAttributes::GetAttributeByIndex(unsigned index) const {
    // Unlike FindAttributeByIndex, an index past the last member throws.
    if (index >= m_members.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *std::next(m_members.begin(), index)->second;
}

Attribute& ListOfAttributes::GetAttributeByIndex(unsigned index) {
    if (index >= m_members.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *std::next(m_members.begin(), index)->second;
}

std::unique_ptr<ListValueIterator> ListOfAttributes::GetIterator() const {
    return std::unique_ptr<ListValueIterator>(new ListOfAttributesIterator(m_members.begin()));
}

void ListOfAttributes::Increment(ListValueIterator& it) const { ++GetListOfAttributesIterator(it).m_position; }

bool ListOfAttributes::IsValid(const ListValueIterator& it) const {
    // The position is compared with this list's own end, so the iterator has to come from this
    // list.
    return GetListOfAttributesIterator(it).m_position != m_members.end();
}

// ---- changing

Attribute* ListOfAttributes::AddAttribute(SharedPtr<Attribute> member) {
    const IdPtr& id = member->GetSharedAttributeId();
    // Both refusals come before the change scope and the insertion, so a refused member leaves the
    // list as it was.
    if (id->GetAttributeIdType() == AttributeId::AIDE_LISTITEM) ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
    if (m_members.count(id)) ZLR_THROW_EMPTY(ExceptionDuplicateAttributeId);
    ChangeScope change(*this);
    // The key is the member's own shared id, not a clone.
    m_members.emplace(id, member);
    member->ProcessParentTransactorChange(GetTransactor());
    return member.Get();
}

Attribute* ListOfAttributes::AddAttribute(const Attribute& attribute) {
    return AddAttribute(SharedPtr<Attribute>(new Attribute(attribute)));
}

Attribute* ListOfAttributes::AddAttribute(std::unique_ptr<Attribute> attribute) {
    if (!attribute) ZLR_THROW_EMPTY(ExceptionInvalidAttributeOperationParamter);
    // The shared pointer takes ownership before the id is checked, so the attribute is freed if
    // the id is refused.
    return AddAttribute(SharedPtr<Attribute>(attribute.release()));
}

// True means that an existing member received the value. False covers both a newly added member
// and a null value, which changes nothing.
bool ListOfAttributes::SetAttribute(const AttributeId& id, std::unique_ptr<AttributeValue> value) {
    if (!value) return false;
    ChangeScope change(*this);
    Attribute* member = FindAttribute(id);
    if (!member) {
        // The id is cloned because the caller keeps its own.
        AddAttribute(std::unique_ptr<Attribute>(new Attribute(id.Clone(), std::move(value))));
        return false;
    }
    member->SetAttributeValue(std::move(value));
    return true;
}

bool ListOfAttributes::SetAttribute(std::unique_ptr<Attribute> attribute) {
    if (!attribute || !attribute->GetAttributeValue()) return false;
    // Only the id and a clone of the value are used. The attribute passed in is destroyed with the
    // call, so pointers to it must not be kept.
    return SetAttribute(*attribute->GetAttributeIdPtr(), attribute->GetAttributeValue()->Clone());
}

void ListOfAttributes::DeleteAttribute(const Attribute* attribute) {
    if (!attribute) return;
    auto found = m_members.find(BorrowedKey(*attribute->GetAttributeIdPtr()).Get());
    // The id finds the entry and the address confirms it, so an attribute of another list with the
    // same id removes nothing here.
    if (found == m_members.end() || found->second.Get() != attribute) return;
    ChangeScope change(*this);
    m_members.erase(found);
}

void ListOfAttributes::DeleteAttribute(ListValueIterator& it) {
    ListOfAttributesIterator& own = GetListOfAttributesIterator(it);
    // The iterator moves on to the member after the erased one, so a loop that deletes must not
    // call Increment as well.
    own.m_position = m_members.erase(own.m_position);
}

void ListOfAttributes::DeleteAllAttributes() {
    ChangeScope change(*this);
    m_members.clear();
}

// ---- equality

bool ListOfAttributes::MembersMatch(const ListOfAttributes& other, const IdVector& skip, IdVector& compared,
                                    const IdVector& ignoredIds, bool ignoreAtTopLevelOnly) const {
    // Walks this list's members only; those that other alone has are not seen in this pass.
    for (const auto& entry : m_members) {
        const AttributeId& id = *entry.first;
        if (IsInList(skip, id)) continue;
        const Attribute* mine = entry.second.Get();
        const Attribute* theirs = other.FindAttribute(id);
        bool equal;
        if (IsSpecifiedValue(mine) && IsSpecifiedValue(theirs)) {
            const AttributeValue& a = *mine->GetAttributeValue();
            const AttributeValue& b = *theirs->GetAttributeValue();
            // Nested lists recurse. With ignoreAtTopLevelOnly the inner call gets no ids to
            // ignore, so an id ignored here still counts one level down; otherwise the same ids
            // are passed on to the nested list.
            if (a.GetAttributeValueType() != b.GetAttributeValueType())
                equal = false;
            else if (!a.IsList())
                equal = a.IsEqual(b);
            else if (ignoreAtTopLevelOnly)
                equal = a.GetListValue().IsEqualIgnoringAttributeIds(b, IdVector(), true);
            else
                equal = a.GetListValue().IsEqualIgnoringAttributeIds(b, ignoredIds, false);
        } else {
            // An unspecified member equals a missing one.
            equal = !IsSpecifiedValue(mine) && !IsSpecifiedValue(theirs);
        }
        // Recorded so that the pass from the other side can skip this id.
        compared.push_back(entry.first);
        if (!equal) return false;
    }
    return true;
}

bool ListOfAttributes::IsEqualIgnoringAttributeIds(const AttributeValue& other, const IdVector& ignoredIds,
                                                   bool ignoreAtTopLevelOnly) const {
    if (other.GetAttributeValueType() != AVTE_LISTOFATTRIBUTES || IsSpecified() != other.IsSpecified()) return false;
    // Two unspecified lists are equal even when their members differ.
    if (!IsSpecified()) return true;
    const ListOfAttributes& list = static_cast<const ListOfAttributes&>(other);
    IdVector skip = ignoredIds;
    IdVector compared;
    if (!MembersMatch(list, skip, compared, ignoredIds, ignoreAtTopLevelOnly)) return false;
    // Comparing A=1 with A=1, B=2: the first pass matches A, and the second skips A, finds B
    // missing on this side and gives false. If B were unspecified, the lists would be equal.
    skip.insert(skip.end(), compared.begin(), compared.end());
    // Filled by the second pass but not read, as no third pass follows.
    IdVector comparedBack;
    return list.MembersMatch(*this, skip, comparedBack, ignoredIds, ignoreAtTopLevelOnly);
}
