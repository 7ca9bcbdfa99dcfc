#pragma once
// The raw attribute list: records kept as their serialised bytes one after
// another, parsed only when iteration reaches them, written out behind the
// magic "ABRL". Importing a state or adding a record is a byte copy; a
// damaged record shows when iteration reaches it. Copying a list shares its
// bytes until one of the two changes.
#include <memory>
#include "utilities/attributebytes/AttributeBytesList.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class AttributeBytesIndexedList;

// An offset into the record bytes.
class KQUTIL_API AttributeBytesRawListIterator : public AttributeBytesListIterator {
public:
    explicit AttributeBytesRawListIterator(DWORD offset = 0) : m_dwOffset(offset) {}
    AttributeBytesRawListIterator(const AttributeBytesRawListIterator&) = default;
    AttributeBytesRawListIterator& operator=(const AttributeBytesRawListIterator&) = default;
    ~AttributeBytesRawListIterator() override;

    DWORD GetOffset() const { return m_dwOffset; }
    void SetOffset(DWORD offset) { m_dwOffset = offset; }

private:
    DWORD m_dwOffset;
};

class KQUTIL_API AttributeBytesRawList : public AttributeBytesList {
public:
    // The bytes 41 42 52 4C ("ABRL") read as one little-endian number.
    static constexpr DWORD kRawListMagic = 0x4C524241;

    AttributeBytesRawList();
    AttributeBytesRawList(const AttributeBytesRawList& other);
    // Takes other's records; other is left empty.
    AttributeBytesRawList(AttributeBytesRawList&& other) noexcept;
    // A raw-list state ("ABRL" and the records).
    explicit AttributeBytesRawList(const ByteBuffer& state);
    AttributeBytesRawList& operator=(const AttributeBytesRawList& other);
    AttributeBytesRawList& operator=(AttributeBytesRawList&& other) noexcept;
    ~AttributeBytesRawList() override;

    bool IsEmpty() const override;
    // Reads the first record to find out.
    bool LengthIsExactlyOne() const override;
    std::unique_ptr<AttributeBytesListIterator> GetIterator() const override;
    bool IsValid(const AttributeBytesListIterator& iterator) const override;
    AttributeBytes GetNextAttributeBytes(AttributeBytesListIterator& iterator) const override;
    // Appends without any check: equal identifiers may repeat.
    void AddAttributeBytes(const AttributeBytesSharedPtr& record) override;
    void AddAttributeBytes(const AttributeBytes& record) override;
    void DeleteAllAttributeBytes() override;
    void Dump(bool verbose = false) const override {}

    ByteBuffer GetAttributeBytesRawListState() const;
    // Appends the same bytes to out.
    void AppendAttributeBytesRawListState(ByteBuffer& out) const;
    unsigned long GetAttributeBytesRawListStateSize() const { return 4 + m_dwLength; }
    // Raises ExceptionNotEnoughBytesForDesiredDataType for fewer than 4 bytes
    // and ExceptionMissingOrBadAttributeBytesFormat without the magic; the
    // list is unchanged then.
    void ImportAttributeBytesRawListState(const ByteBuffer& state);
    // The same from size bytes at state.
    void ImportAttributeBytesRawListState(const unsigned char* state, unsigned int size);
    // The indexed list's records in its key order.
    void ImportFromIndexedList(const AttributeBytesIndexedList& list);

    AttributeBytesRawListIterator GetRawListIterator() const { return AttributeBytesRawListIterator(0); }
    bool IsValidRawListIterator(const AttributeBytesRawListIterator& iterator) const;
    // Raises ExceptionIndexOutOfBounds at the end; a record that fails to
    // read leaves the iterator where it was.
    AttributeBytesSharedPtr GetNextAttributeBytesFromRawListIterator(AttributeBytesRawListIterator& iterator) const;

    // Byte-for-byte equality of the records.
    bool operator==(const AttributeBytesRawList& other) const;
    bool operator!=(const AttributeBytesRawList& other) const { return !(*this == other); }

protected:
    AttributeBytesSharedPtr GetNextAttributeBytesSharedPtr(AttributeBytesListIterator& iterator) const override;

private:
    // What ImportFromIndexedList reserves per record: a settings record (an
    // identifier, a value and its flags) mostly fits in it.
    static constexpr unsigned long kReservedBytesPerRecord = 32;

    static const AttributeBytesRawListIterator& GetRawListIteratorFromGenericIterator(
        const AttributeBytesListIterator& iterator);
    static AttributeBytesRawListIterator& GetRawListIteratorFromGenericIterator(AttributeBytesListIterator& iterator);

    // The bytes to change, made this list's own first.
    ByteBuffer& OwnRecordBytes();

    // Null without records. A copy of the list shares them until either
    // list changes its records.
    std::shared_ptr<ByteBuffer> m_pRecordBytes;
    DWORD m_dwLength;
};
