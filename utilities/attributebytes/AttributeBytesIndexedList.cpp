#include "utilities/attributebytes/AttributeBytesIndexedList.h"

#include <algorithm>
#include <iterator>
#include "utilities/attributebytes/AttributeBytesWriting.h"
#include "utilities/ground/ThrowSupport.h"

namespace {

// The features of a paper-size collection that hold its two dimensions.
const LONG kPaperSizeFirstFeatureId = 172;
const LONG kPaperSizeSecondFeatureId = 173;

AttributeBytesIndexKey KeyOf(const AttributeBytes& record) {
    return AttributeBytesIndexKey{&record.GetAttributeBytesId()};
}

}  // namespace

AttributeBytesIndexedListIterator::~AttributeBytesIndexedListIterator() = default;

AttributeBytesIndexedList::AttributeBytesIndexedList() = default;

AttributeBytesIndexedList::AttributeBytesIndexedList(const ByteBuffer& state) {
    ImportAttributeBytesIndexedListState(state);
}

AttributeBytesIndexedList::AttributeBytesIndexedList(const AttributeBytesIndexedList& other)
    : AttributeBytesList(other), m_oRecords(other.m_oRecords) {}

AttributeBytesIndexedList& AttributeBytesIndexedList::operator=(const AttributeBytesIndexedList& other) {
    if (this != &other) m_oRecords = other.m_oRecords;
    return *this;
}

AttributeBytesIndexedList::~AttributeBytesIndexedList() = default;

// ---- Iterating -------------------------------------------------------------------------

std::unique_ptr<AttributeBytesListIterator> AttributeBytesIndexedList::GetIterator() const {
    return std::make_unique<AttributeBytesIndexedListIterator>(m_oRecords.begin());
}

bool AttributeBytesIndexedList::IsValid(const AttributeBytesListIterator& iterator) const {
    return IsValidIndexedListIterator(GetIndexedListIteratorFromGenericIterator(iterator));
}

AttributeBytes AttributeBytesIndexedList::GetNextAttributeBytes(AttributeBytesListIterator& iterator) const {
    return GetNextAttributeBytesFromIndexedListIterator(GetIndexedListIteratorFromGenericIterator(iterator));
}

AttributeBytesSharedPtr AttributeBytesIndexedList::GetNextAttributeBytesSharedPtr(
    AttributeBytesListIterator& iterator) const {
    AttributeBytesIndexedListIterator& indexed = GetIndexedListIteratorFromGenericIterator(iterator);
    if (!IsValidIndexedListIterator(indexed)) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    AttributeBytesSharedPtr record = indexed.GetPosition()->second;
    IncrementIndexedListIterator(indexed);
    return record;
}

AttributeBytesIndexedListIterator AttributeBytesIndexedList::GetIndexedListIterator() const {
    return AttributeBytesIndexedListIterator(m_oRecords.begin());
}

bool AttributeBytesIndexedList::IsValidIndexedListIterator(const AttributeBytesIndexedListIterator& iterator) const {
    return iterator.GetPosition() != m_oRecords.end();
}

void AttributeBytesIndexedList::IncrementIndexedListIterator(AttributeBytesIndexedListIterator& iterator) const {
    if (IsValidIndexedListIterator(iterator)) iterator.SetPosition(std::next(iterator.GetPosition()));
}

void AttributeBytesIndexedList::Increment(AttributeBytesListIterator& iterator) const {
    IncrementIndexedListIterator(GetIndexedListIteratorFromGenericIterator(iterator));
}

AttributeBytes AttributeBytesIndexedList::GetNextAttributeBytesFromIndexedListIterator(
    AttributeBytesIndexedListIterator& iterator) const {
    AttributeBytes record(GetAttributeBytesRefFromIndexedListIterator(iterator));
    IncrementIndexedListIterator(iterator);
    return record;
}

const AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRefFromIndexedListIterator(
    const AttributeBytesIndexedListIterator& iterator) const {
    if (!IsValidIndexedListIterator(iterator)) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *iterator.GetPosition()->second;
}

AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRefFromIndexedListIterator(
    const AttributeBytesIndexedListIterator& iterator) {
    if (!IsValidIndexedListIterator(iterator)) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return GetOwnRecord(iterator.GetPosition());
}

const AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRef(
    const AttributeBytesListIterator& iterator) const {
    return GetAttributeBytesRefFromIndexedListIterator(GetIndexedListIteratorFromGenericIterator(iterator));
}

AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRef(const AttributeBytesListIterator& iterator) {
    return GetAttributeBytesRefFromIndexedListIterator(GetIndexedListIteratorFromGenericIterator(iterator));
}

const AttributeBytesIndexedListIterator& AttributeBytesIndexedList::GetIndexedListIteratorFromGenericIterator(
    const AttributeBytesListIterator& iterator) {
    const AttributeBytesIndexedListIterator* indexed = dynamic_cast<const AttributeBytesIndexedListIterator*>(&iterator);
    if (indexed == nullptr) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return *indexed;
}

AttributeBytesIndexedListIterator& AttributeBytesIndexedList::GetIndexedListIteratorFromGenericIterator(
    AttributeBytesListIterator& iterator) {
    AttributeBytesIndexedListIterator* indexed = dynamic_cast<AttributeBytesIndexedListIterator*>(&iterator);
    if (indexed == nullptr) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return *indexed;
}

// ---- Adding, removing, finding ---------------------------------------------------------

void AttributeBytesIndexedList::AddAttributeBytes(const AttributeBytesSharedPtr& record) {
    const AttributeBytesId& id = record->GetAttributeBytesId();
    // Records mostly come in key order (stored lists are written so): one
    // compare with the last key, and the new node goes at the end.
    if (m_oRecords.empty() || std::prev(m_oRecords.end())->first.m_pId->LessThan(id)) {
        m_oRecords.emplace_hint(m_oRecords.end(), KeyOf(*record), record);
        return;
    }
    AttributeBytesIndexMap::const_iterator position = m_oRecords.lower_bound(id);
    if (position != m_oRecords.end() && !id.LessThan(*position->first.m_pId)) {
        ZLR_THROW(ExceptionDuplicateAttributeId, u"the list holds %s already", id.GetDumpDisplayString().c_str());
    }
    m_oRecords.emplace_hint(position, KeyOf(*record), record);
}

void AttributeBytesIndexedList::AddAttributeBytes(const AttributeBytes& record) {
    AddAttributeBytes(AttributeBytesSharedPtr::Make(record));
}

void AttributeBytesIndexedList::SetAttributeBytes(const AttributeBytesId& id, const AttributeBytesValue& value) {
    AttributeBytesSharedPtr record = AttributeBytesSharedPtr::Make(id, value);
    DeleteAttributesBytes(id);
    AddAttributeBytes(record);
}

void AttributeBytesIndexedList::DeleteAttributesBytes(const AttributeBytesId& id) {
    AttributeBytesIndexMap::const_iterator position = m_oRecords.find(id);
    if (position != m_oRecords.end()) m_oRecords.erase(position);
}

const AttributeBytes* AttributeBytesIndexedList::GetAttributeBytesPtr(const AttributeBytesId& id) const {
    AttributeBytesIndexMap::const_iterator position = m_oRecords.find(id);
    return position == m_oRecords.end() ? nullptr : position->second.Get();
}

AttributeBytes* AttributeBytesIndexedList::GetAttributeBytesPtr(const AttributeBytesId& id) {
    AttributeBytesIndexMap::const_iterator position = m_oRecords.find(id);
    return position == m_oRecords.end() ? nullptr : &GetOwnRecord(position);
}

const AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRef(const AttributeBytesId& id) const {
    const AttributeBytes* record = GetAttributeBytesPtr(id);
    if (record == nullptr) {
        ZLR_THROW(ExceptionFeatureNotFound, u"the list holds no %s", id.GetDumpDisplayString().c_str());
    }
    return *record;
}

AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRef(const AttributeBytesId& id) {
    AttributeBytes* record = GetAttributeBytesPtr(id);
    if (record == nullptr) {
        ZLR_THROW(ExceptionFeatureNotFound, u"the list holds no %s", id.GetDumpDisplayString().c_str());
    }
    return *record;
}

AttributeBytes& AttributeBytesIndexedList::GetOwnRecord(AttributeBytesIndexMap::const_iterator position) {
    // erase of an empty range turns the position into a mutable one.
    AttributeBytesIndexMap::iterator own = m_oRecords.erase(position, position);
    if (own->second.GetReferenceCount() > 1) {
        AttributeBytesSharedPtr copy = AttributeBytesSharedPtr::Make(*own->second);
        // The key moves first: the shared original may be freed by others later.
        own->first.m_pId = KeyOf(*copy).m_pId;
        own->second = copy;
    }
    return *own->second;
}

// ---- State -----------------------------------------------------------------------------

void AttributeBytesIndexedList::ImportFromRawList(const AttributeBytesRawList& list) {
    DeleteAllAttributeBytes();
    AttributeBytesRawListIterator iterator = list.GetRawListIterator();
    while (list.IsValidRawListIterator(iterator)) AddAttributeBytes(list.GetNextAttributeBytesFromRawListIterator(iterator));
}

void AttributeBytesIndexedList::ImportRecordBytes(const unsigned char* records, unsigned int size) {
    DeleteAllAttributeBytes();
    unsigned char* cursor = const_cast<unsigned char*>(records);
    unsigned int remaining = size;
    while (remaining > 0) AddAttributeBytes(AttributeBytes::WalkBufferToCreateAttributeBytes(cursor, remaining));
}

void AttributeBytesIndexedList::GetAttributeBytesIndexedListState(ByteBuffer& out) const {
    // Written into one buffer, which replaces out only once complete.
    ByteBuffer state;
    state.reserve(std::max<size_t>(out.capacity(), 8 + 16 * m_oRecords.size()));
    AppendAttributeBytesIndexedListState(state);
    out.swap(state);
}

void AttributeBytesIndexedList::AppendAttributeBytesIndexedListState(ByteBuffer& out) const {
    attributebyteswriting::AppendLong(out, static_cast<LONG>(kIndexedListMagic));
    attributebyteswriting::AppendLong(out, static_cast<LONG>(AttributeBytesRawList::kRawListMagic));
    AppendAttributeBytesRecords(out);
}

void AttributeBytesIndexedList::AppendAttributeBytesRecords(ByteBuffer& out) const {
    // Records of fixed-size kinds are stored into a block on the stack, which
    // goes onto out in one insert when full; the other kinds are appended
    // after it.
    unsigned char block[512];
    std::size_t used = 0;
    for (const auto& entry : m_oRecords) {
        const AttributeBytesId& id = entry.second->GetAttributeBytesId();
        const AttributeBytesValue& value = entry.second->GetAttributeBytesValue();
        const std::size_t idSize = id.StoreTypeAndIdentifierState(block + used, sizeof(block) - used);
        if (idSize != 0) {
            const std::size_t valueSize =
                value.StoreTypeAndValueState(block + used + idSize, sizeof(block) - used - idSize);
            if (valueSize != 0) {
                used += idSize + valueSize;
                continue;
            }
        }
        const bool retry = used != 0;
        out.insert(out.end(), block, block + used);
        used = 0;
        // Stored again when it only lacked room, else appended.
        const std::size_t storedId = retry ? id.StoreTypeAndIdentifierState(block, sizeof(block)) : 0;
        if (storedId != 0) {
            const std::size_t storedValue = value.StoreTypeAndValueState(block + storedId, sizeof(block) - storedId);
            if (storedValue != 0) {
                used = storedId + storedValue;
                continue;
            }
        }
        const size_t before = out.size();
        try {
            // AppendAttributeBytesState's two parts, without a call per record.
            id.AppendTypeAndIdentifierState(out);
            value.AppendTypeAndValueState(out);
        } catch (...) {
            out.resize(before);
            throw;
        }
    }
    out.insert(out.end(), block, block + used);
}

void AttributeBytesIndexedList::ImportAttributeBytesIndexedListState(const ByteBuffer& state) {
    ImportAttributeBytesIndexedListState(state.data(), static_cast<unsigned int>(state.size()));
}

void AttributeBytesIndexedList::ImportAttributeBytesIndexedListState(const unsigned char* state, unsigned int size) {
    unsigned char* cursor = const_cast<unsigned char*>(state);
    unsigned int remaining = size;
    DWORD magic = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
    if (magic != kIndexedListMagic) {
        ZLR_THROW(ExceptionMissingOrBadAttributeBytesFormat,
                  u"the stored indexed list begins with 0x%08lX, not the mark 0x%08lX", magic,
                  static_cast<DWORD>(kIndexedListMagic));
    }
    magic = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
    if (magic != AttributeBytesRawList::kRawListMagic) {
        ZLR_THROW(ExceptionMissingOrBadAttributeBytesFormat,
                  u"the stored indexed list's records begin with 0x%08lX, not the mark 0x%08lX", magic,
                  static_cast<DWORD>(AttributeBytesRawList::kRawListMagic));
    }
    ImportRecordBytes(cursor, remaining);
}

// ---- Typed getters ---------------------------------------------------------------------

const AttributeBytesValue* AttributeBytesIndexedList::GetAttributeBytesValue(
    const AttributeBytesId& id, AttributeBytesValue::AttributeBytesValueEnum expected, bool* specified) const {
    const AttributeBytes* record = GetAttributeBytesPtr(id);
    if (record == nullptr) {
        if (specified != nullptr) *specified = false;
        return nullptr;
    }
    const AttributeBytesValue& value = record->GetAttributeBytesValue();
    if (value.GetAttributeBytesValueType() != expected) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"the value of %s is of the type %s, not %s",
                  id.GetDumpDisplayString().c_str(),
                  AttributeBytesValue::GetDebugDisplayString(value.GetAttributeBytesValueType()).c_str(),
                  AttributeBytesValue::GetDebugDisplayString(expected).c_str());
    }
    if (specified != nullptr) *specified = value.IsSpecified();
    return &value;
}

LONG AttributeBytesIndexedList::GetIntegerValue(const AttributeBytesFeatureId& id, bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_INTEGER, specified);
    if (value == nullptr || !value->IsSpecified()) return 0;
    return static_cast<const AttributeBytesIntegerValue*>(value)->GetValue();
}

CZString AttributeBytesIndexedList::GetStringValue(const AttributeBytesFeatureId& id, bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_STRING, specified);
    if (value == nullptr || !value->IsSpecified()) return CZString();
    return static_cast<const AttributeBytesStringValue*>(value)->GetValue();
}

bool AttributeBytesIndexedList::GetBooleanValue(const AttributeBytesFeatureId& id, bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_BOOLEAN, specified);
    if (value == nullptr || !value->IsSpecified()) return false;
    return static_cast<const AttributeBytesBooleanValue*>(value)->GetValue();
}

void AttributeBytesIndexedList::GetRangeOfIntegerValue(const AttributeBytesFeatureId& id, LONG& low, LONG& high,
                                                       bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_RANGE, specified);
    if (value == nullptr || !value->IsSpecified()) {
        low = 0;
        high = 0;
        return;
    }
    static_cast<const AttributeBytesRangeValue*>(value)->GetValue(low, high);
}

Dimension AttributeBytesIndexedList::GetDimensionValue(const AttributeBytesFeatureId& id, bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_DIMENSION, specified);
    if (value == nullptr || !value->IsSpecified()) return Dimension();
    return static_cast<const AttributeBytesDimensionValue*>(value)->GetValue();
}

void AttributeBytesIndexedList::GetDataBlobValue(const AttributeBytesFeatureId& id, ByteBuffer& out,
                                                 bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_DATABLOB, specified);
    if (value == nullptr || !value->IsSpecified()) return;
    static_cast<const AttributeBytesDataBlobValue*>(value)->GetValue(out);
}

UtcTime AttributeBytesIndexedList::GetDateTimeValue(const AttributeBytesFeatureId& id, bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_DATETIME, specified);
    if (value == nullptr || !value->IsSpecified()) return UtcTime();
    return static_cast<const AttributeBytesDateTimeValue*>(value)->GetValue();
}

const AttributeBytesOptionValue* AttributeBytesIndexedList::GetSpecifiedOption(const AttributeBytesId& id,
                                                                              bool* specified) const {
    const AttributeBytesValue* value = GetAttributeBytesValue(id, AttributeBytesValue::ABVTE_OPTION, specified);
    if (value == nullptr || !value->IsSpecified()) return nullptr;
    return static_cast<const AttributeBytesOptionValue*>(value);
}

LONG AttributeBytesIndexedList::GetOptionValue(const AttributeBytesId& id, bool* specified) const {
    const AttributeBytesOptionValue* option = GetSpecifiedOption(id, specified);
    if (option == nullptr || option->GetValue().GetAttributeBytesIdType() != AttributeBytesId::ABIDE_VALUE)
        return kNoValueId;
    return option->GetValueIdValue().GetValueId();
}

LONG AttributeBytesIndexedList::GetOptionValue(const AttributeBytesFeatureId& id, bool* specified) const {
    return GetOptionValue(static_cast<const AttributeBytesId&>(id), specified);
}

LONG AttributeBytesIndexedList::GetOptionValueByIndex(LONG index, bool* specified) const {
    return GetOptionValue(AttributeBytesListOfValuesItemId(index), specified);
}

LONG AttributeBytesIndexedList::GetOptionValueOrNewIdByAnyId(const AttributeBytesId& id, CZString& name,
                                                             bool* specified) const {
    const AttributeBytesOptionValue* option = GetSpecifiedOption(id, specified);
    if (option == nullptr) return kNoValueId;
    const AttributeBytesId& held = option->GetValue();
    switch (held.GetAttributeBytesIdType()) {
        case AttributeBytesId::ABIDE_VALUE: return static_cast<const AttributeBytesValueId&>(held).GetValueId();
        case AttributeBytesId::ABIDE_NEWVALUE:
            name = static_cast<const AttributeBytesNewValueId&>(held).GetNewValueId();
            return kValueNamedByStringId;
        default: return kNoValueId;
    }
}

LONG AttributeBytesIndexedList::GetOptionValueOrNewId(const AttributeBytesFeatureId& id, CZString& name,
                                                      bool* specified) const {
    return GetOptionValueOrNewIdByAnyId(id, name, specified);
}

CZString AttributeBytesIndexedList::GetNewOptionValueId(const AttributeBytesFeatureId& id, bool* specified) const {
    const AttributeBytesOptionValue* option = GetSpecifiedOption(id, specified);
    if (option == nullptr || option->GetValue().GetAttributeBytesIdType() != AttributeBytesId::ABIDE_NEWVALUE)
        return CZString();
    return static_cast<const AttributeBytesNewValueId&>(option->GetValue()).GetNewValueId();
}

// ---- Collections and list-of-values layout ---------------------------------------------

bool AttributeBytesIndexedList::GetCollection(const AttributeBytesId& id, AttributeBytesIndexedList& out) const {
    const AttributeBytes* record = GetAttributeBytesPtr(id);
    if (record == nullptr) return false;
    const AttributeBytesValue& value = record->GetAttributeBytesValue();
    if (!value.IsList() || !value.IsSpecified()) return false;
    // A copy first: out may be this list.
    AttributeBytesRawList nested;
    value.GetListValue().GetValue(nested);
    out.ImportFromRawList(nested);
    return true;
}

bool AttributeBytesIndexedList::GetCollectionByIndex(LONG index, AttributeBytesIndexedList& out) const {
    return GetCollection(AttributeBytesListOfValuesItemId(index), out);
}

std::vector<std::pair<LONG, CZString>> AttributeBytesIndexedList::GetListOfValues() const {
    std::vector<std::pair<LONG, CZString>> values;
    LONG count = static_cast<LONG>(m_oRecords.size());
    for (LONG index = 0; index < count; ++index) {
        CZString name;
        LONG value = GetOptionValueOrNewIdByAnyId(AttributeBytesListOfValuesItemId(index), name);
        values.emplace_back(value, value == kValueNamedByStringId ? name : CZString());
    }
    return values;
}

std::vector<LONG> AttributeBytesIndexedList::GetListOfFeatures() const {
    std::vector<LONG> features;
    LONG count = static_cast<LONG>(m_oRecords.size());
    for (LONG index = 0; index < count; ++index) {
        const AttributeBytesOptionValue* option = GetSpecifiedOption(AttributeBytesListOfValuesItemId(index), nullptr);
        if (option != nullptr && option->GetValue().GetAttributeBytesIdType() == AttributeBytesId::ABIDE_FEATURE)
            features.push_back(option->GetFeatureIdValue().GetFeatureId());
    }
    return features;
}

void AttributeBytesIndexedList::GetPaperSizeValues(const AttributeBytesFeatureId& id, Dimension& first,
                                                   Dimension& second, bool* specified) const {
    AttributeBytesIndexedList collection;
    if (!GetCollection(id, collection)) {
        if (specified != nullptr) *specified = false;
        return;
    }
    first = collection.GetDimensionValue(AttributeBytesFeatureId(kPaperSizeFirstFeatureId));
    second = collection.GetDimensionValue(AttributeBytesFeatureId(kPaperSizeSecondFeatureId), specified);
}
