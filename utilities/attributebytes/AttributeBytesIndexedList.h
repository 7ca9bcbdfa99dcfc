#pragma once
// The indexed attribute list: records looked up by identifier, at most one
// per identifier, held in identifier order and written out behind the magic
// "ABIL" followed by the raw-list state of the same records.
//
// Copies of a list share their record objects. Any access that can change a
// record (the non-const GetAttributeBytesRef, GetAttributeBytesPtr and
// GetAttributeBytesRefFromIndexedListIterator) first gives this list its own
// copy of a record that is shared, so changes never show in other lists or
// in shared pointers handed out before.
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "platform/system/WinTypes.h"

// Shared pointers to identifiers compare the identifiers.
struct AttributeBytesIdCompare {
    static bool Equal(const AttributeBytesId& a, const AttributeBytesId& b) { return a.IsEqual(b); }
    static bool Less(const AttributeBytesId& a, const AttributeBytesId& b) { return a.LessThan(b); }
};
typedef SharedPtr<AttributeBytesId, AttributeBytesIdCompare> AttributeBytesIdSharedPtr;

// Refers to the identifier inside the record it indexes, without owning it.
// Mutable only so that copy on write can point it at the identifier of the
// record's copy, which orders exactly as the original.
struct AttributeBytesIndexKey {
    mutable const AttributeBytesId* m_pId;
};

// Identifier order, with lookups by a plain identifier.
struct AttributeBytesIndexOrder {
    typedef void is_transparent;
    bool operator()(const AttributeBytesIndexKey& a, const AttributeBytesIndexKey& b) const {
        return a.m_pId->LessThan(*b.m_pId);
    }
    bool operator()(const AttributeBytesIndexKey& a, const AttributeBytesId& b) const { return a.m_pId->LessThan(b); }
    bool operator()(const AttributeBytesId& a, const AttributeBytesIndexKey& b) const { return a.LessThan(*b.m_pId); }
};

typedef std::map<AttributeBytesIndexKey, AttributeBytesSharedPtr, AttributeBytesIndexOrder> AttributeBytesIndexMap;

// One position in an indexed list; usable only with the list that made it,
// until a record is removed there.
class KQUTIL_API AttributeBytesIndexedListIterator : public AttributeBytesListIterator {
public:
    explicit AttributeBytesIndexedListIterator(AttributeBytesIndexMap::const_iterator position)
        : m_position(position) {}
    AttributeBytesIndexedListIterator(const AttributeBytesIndexedListIterator&) = default;
    AttributeBytesIndexedListIterator& operator=(const AttributeBytesIndexedListIterator&) = default;
    ~AttributeBytesIndexedListIterator() override;

    AttributeBytesIndexMap::const_iterator GetPosition() const { return m_position; }
    void SetPosition(AttributeBytesIndexMap::const_iterator position) { m_position = position; }

private:
    AttributeBytesIndexMap::const_iterator m_position;
};

class KQUTIL_API AttributeBytesIndexedList : public AttributeBytesList {
public:
    // The bytes 41 42 49 4C ("ABIL") read as one little-endian number.
    static constexpr DWORD kIndexedListMagic = 0x4C494241;
    // Value numbers of the data model the option getters answer with: no
    // value, and a value named by a string.
    static constexpr LONG kNoValueId = 5001;
    static constexpr LONG kValueNamedByStringId = 10146;

    AttributeBytesIndexedList();
    // An "ABIL" state; see ImportAttributeBytesIndexedListState.
    explicit AttributeBytesIndexedList(const ByteBuffer& state);
    AttributeBytesIndexedList(const AttributeBytesIndexedList& other);
    AttributeBytesIndexedList& operator=(const AttributeBytesIndexedList& other);
    ~AttributeBytesIndexedList() override;

    bool IsEmpty() const override { return m_oRecords.empty(); }
    bool LengthIsExactlyOne() const override { return m_oRecords.size() == 1; }
    std::unique_ptr<AttributeBytesListIterator> GetIterator() const override;
    bool IsValid(const AttributeBytesListIterator& iterator) const override;
    AttributeBytes GetNextAttributeBytes(AttributeBytesListIterator& iterator) const override;
    // Shares the caller's record. Raises ExceptionDuplicateAttributeId, the
    // list unchanged, when its identifier is present already.
    void AddAttributeBytes(const AttributeBytesSharedPtr& record) override;
    // Adds a copy of the record; duplicates raise as above.
    void AddAttributeBytes(const AttributeBytes& record) override;
    void DeleteAllAttributeBytes() override { m_oRecords.clear(); }
    void Dump(bool verbose = false) const override {}

    unsigned long GetNumberOfAttributeBytes() const { return static_cast<unsigned long>(m_oRecords.size()); }
    // Replaces or adds the record, made of copies of both.
    void SetAttributeBytes(const AttributeBytesId& id, const AttributeBytesValue& value);
    // A missing identifier is not an error.
    void DeleteAttributesBytes(const AttributeBytesId& id);

    // Null when absent.
    const AttributeBytes* GetAttributeBytesPtr(const AttributeBytesId& id) const;
    AttributeBytes* GetAttributeBytesPtr(const AttributeBytesId& id);
    // ExceptionFeatureNotFound when absent. References stay valid until the
    // record is removed or replaced, or the list cleared or destroyed.
    const AttributeBytes& GetAttributeBytesRef(const AttributeBytesId& id) const;
    AttributeBytes& GetAttributeBytesRef(const AttributeBytesId& id);
    // The designated record, the iterator unchanged; ExceptionIndexOutOfBounds
    // at the end.
    const AttributeBytes& GetAttributeBytesRef(const AttributeBytesListIterator& iterator) const;
    AttributeBytes& GetAttributeBytesRef(const AttributeBytesListIterator& iterator);

    AttributeBytesIndexedListIterator GetIndexedListIterator() const;
    bool IsValidIndexedListIterator(const AttributeBytesIndexedListIterator& iterator) const;
    // At the end the iterator stays at the end.
    void IncrementIndexedListIterator(AttributeBytesIndexedListIterator& iterator) const;
    void Increment(AttributeBytesListIterator& iterator) const;
    AttributeBytes GetNextAttributeBytesFromIndexedListIterator(AttributeBytesIndexedListIterator& iterator) const;
    const AttributeBytes& GetAttributeBytesRefFromIndexedListIterator(
        const AttributeBytesIndexedListIterator& iterator) const;
    AttributeBytes& GetAttributeBytesRefFromIndexedListIterator(const AttributeBytesIndexedListIterator& iterator);

    // Replaces all records; an identifier met twice raises
    // ExceptionDuplicateAttributeId, keeping the records added before it.
    void ImportFromRawList(const AttributeBytesRawList& list);
    void GetAttributeBytesIndexedListState(ByteBuffer& out) const;
    // Appends the same bytes to out.
    void AppendAttributeBytesIndexedListState(ByteBuffer& out) const;
    // Appends the records alone, in key order, as a raw list holds them; a
    // record that cannot be written leaves no part of itself behind and
    // raises, the records before it kept.
    void AppendAttributeBytesRecords(ByteBuffer& out) const;
    // A wrong magic raises ExceptionMissingOrBadAttributeBytesFormat with the
    // list unchanged; then the records replace this list's as ImportFromRawList.
    void ImportAttributeBytesIndexedListState(const ByteBuffer& state);
    // The same state read in place from the bytes of a larger buffer.
    void ImportAttributeBytesIndexedListState(const unsigned char* state, unsigned int size);

    // Typed getters: the record's value when it is present and specified,
    // otherwise the default named. A value of another kind raises
    // ExceptionAttributeValueTypeMismatch. specified (may be null) receives
    // the value's flag, false when there is no record.
    LONG GetIntegerValue(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    CZString GetStringValue(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    bool GetBooleanValue(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    // Both outs 0 when not present and specified.
    void GetRangeOfIntegerValue(const AttributeBytesFeatureId& id, LONG& low, LONG& high,
                                bool* specified = nullptr) const;
    Dimension GetDimensionValue(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    // out unchanged when not present and specified.
    void GetDataBlobValue(const AttributeBytesFeatureId& id, ByteBuffer& out, bool* specified = nullptr) const;
    UtcTime GetDateTimeValue(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;

    // The value number of an option holding a value identifier, else kNoValueId.
    LONG GetOptionValue(const AttributeBytesId& id, bool* specified = nullptr) const;
    LONG GetOptionValue(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    LONG GetOptionValueByIndex(LONG index, bool* specified = nullptr) const;
    // As GetOptionValue, and kValueNamedByStringId with the name in name for
    // an option holding a new-value identifier (name unchanged otherwise).
    LONG GetOptionValueOrNewIdByAnyId(const AttributeBytesId& id, CZString& name, bool* specified = nullptr) const;
    LONG GetOptionValueOrNewId(const AttributeBytesFeatureId& id, CZString& name, bool* specified = nullptr) const;
    // The name of an option holding a new-value identifier, else empty.
    CZString GetNewOptionValueId(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;

    // When the record holds a specified list value, out receives its records
    // (earlier ones dropped) and the answer is true; otherwise out is untouched.
    bool GetCollection(const AttributeBytesId& id, AttributeBytesIndexedList& out) const;
    bool GetCollectionByIndex(LONG index, AttributeBytesIndexedList& out) const;

    // Entries kept under list-of-values items 0 .. count - 1: value number
    // and, for kValueNamedByStringId, the name.
    std::vector<std::pair<LONG, CZString>> GetListOfValues() const;
    // The feature numbers of the entries that hold feature identifiers.
    std::vector<LONG> GetListOfFeatures() const;
    // The two page dimensions of the collection under id; both unchanged and
    // specified false when there is no collection.
    void GetPaperSizeValues(const AttributeBytesFeatureId& id, Dimension& first, Dimension& second,
                            bool* specified = nullptr) const;

protected:
    AttributeBytesSharedPtr GetNextAttributeBytesSharedPtr(AttributeBytesListIterator& iterator) const override;

private:
    static const AttributeBytesIndexedListIterator& GetIndexedListIteratorFromGenericIterator(
        const AttributeBytesListIterator& iterator);
    static AttributeBytesIndexedListIterator& GetIndexedListIteratorFromGenericIterator(
        AttributeBytesListIterator& iterator);
    // The value of the record when it has the expected kind; null when there
    // is no record.
    const AttributeBytesValue* GetAttributeBytesValue(const AttributeBytesId& id,
                                                      AttributeBytesValue::AttributeBytesValueEnum expected,
                                                      bool* specified) const;
    // The option value when present and specified, else null.
    const AttributeBytesOptionValue* GetSpecifiedOption(const AttributeBytesId& id, bool* specified) const;
    // Copy on write: the record at position, made this list's own first when shared.
    AttributeBytes& GetOwnRecord(AttributeBytesIndexMap::const_iterator position);
    // Replaces all records by those of the raw-list records in size bytes at
    // records, as ImportFromRawList.
    void ImportRecordBytes(const unsigned char* records, unsigned int size);

    AttributeBytesIndexMap m_oRecords;
};
