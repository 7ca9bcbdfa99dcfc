#include "utilities/attributebytes/AttributeBytesRawList.h"

#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesWriting.h"
#include "utilities/ground/ThrowSupport.h"

AttributeBytesRawListIterator::~AttributeBytesRawListIterator() = default;

AttributeBytesRawList::AttributeBytesRawList() : m_dwLength(0) {}

AttributeBytesRawList::AttributeBytesRawList(const AttributeBytesRawList& other)
    : AttributeBytesList(other), m_pRecordBytes(other.m_pRecordBytes), m_dwLength(other.m_dwLength) {}

AttributeBytesRawList::AttributeBytesRawList(AttributeBytesRawList&& other) noexcept
    : AttributeBytesList(other), m_pRecordBytes(std::move(other.m_pRecordBytes)), m_dwLength(other.m_dwLength) {
    other.m_pRecordBytes.reset();
    other.m_dwLength = 0;
}

AttributeBytesRawList::AttributeBytesRawList(const ByteBuffer& state) : m_dwLength(0) {
    ImportAttributeBytesRawListState(state);
}

AttributeBytesRawList& AttributeBytesRawList::operator=(const AttributeBytesRawList& other) {
    m_pRecordBytes = other.m_pRecordBytes;
    m_dwLength = other.m_dwLength;
    return *this;
}

AttributeBytesRawList& AttributeBytesRawList::operator=(AttributeBytesRawList&& other) noexcept {
    if (this == &other) return *this;
    m_pRecordBytes = std::move(other.m_pRecordBytes);
    m_dwLength = other.m_dwLength;
    other.m_pRecordBytes.reset();
    other.m_dwLength = 0;
    return *this;
}

AttributeBytesRawList::~AttributeBytesRawList() = default;

ByteBuffer& AttributeBytesRawList::OwnRecordBytes() {
    if (!m_pRecordBytes) {
        m_pRecordBytes = std::make_shared<ByteBuffer>();
    } else if (m_pRecordBytes.use_count() > 1) {
        m_pRecordBytes = std::make_shared<ByteBuffer>(*m_pRecordBytes);
    }
    return *m_pRecordBytes;
}

bool AttributeBytesRawList::IsEmpty() const { return m_dwLength == 0; }

bool AttributeBytesRawList::LengthIsExactlyOne() const {
    if (IsEmpty()) return false;
    AttributeBytesRawListIterator iterator = GetRawListIterator();
    GetNextAttributeBytesFromRawListIterator(iterator);
    return iterator.GetOffset() == m_dwLength;
}

std::unique_ptr<AttributeBytesListIterator> AttributeBytesRawList::GetIterator() const {
    return std::make_unique<AttributeBytesRawListIterator>(0);
}

bool AttributeBytesRawList::IsValid(const AttributeBytesListIterator& iterator) const {
    return IsValidRawListIterator(GetRawListIteratorFromGenericIterator(iterator));
}

AttributeBytes AttributeBytesRawList::GetNextAttributeBytes(AttributeBytesListIterator& iterator) const {
    return *GetNextAttributeBytesFromRawListIterator(GetRawListIteratorFromGenericIterator(iterator));
}

AttributeBytesSharedPtr AttributeBytesRawList::GetNextAttributeBytesSharedPtr(
    AttributeBytesListIterator& iterator) const {
    return GetNextAttributeBytesFromRawListIterator(GetRawListIteratorFromGenericIterator(iterator));
}

void AttributeBytesRawList::AddAttributeBytes(const AttributeBytesSharedPtr& record) { AddAttributeBytes(*record); }

void AttributeBytesRawList::AddAttributeBytes(const AttributeBytes& record) {
    // A record that cannot be written leaves no part of itself behind.
    ByteBuffer& bytes = OwnRecordBytes();
    const size_t before = bytes.size();
    try {
        record.AppendAttributeBytesState(bytes);
    } catch (...) {
        bytes.resize(before);
        throw;
    }
    m_dwLength = static_cast<DWORD>(bytes.size());
}

void AttributeBytesRawList::DeleteAllAttributeBytes() {
    m_pRecordBytes.reset();
    m_dwLength = 0;
}

ByteBuffer AttributeBytesRawList::GetAttributeBytesRawListState() const {
    ByteBuffer state;
    state.reserve(GetAttributeBytesRawListStateSize());
    AppendAttributeBytesRawListState(state);
    return state;
}

void AttributeBytesRawList::AppendAttributeBytesRawListState(ByteBuffer& out) const {
    attributebyteswriting::AppendLong(out, static_cast<LONG>(kRawListMagic));
    if (m_pRecordBytes) out.insert(out.end(), m_pRecordBytes->begin(), m_pRecordBytes->end());
}

void AttributeBytesRawList::ImportAttributeBytesRawListState(const ByteBuffer& state) {
    ImportAttributeBytesRawListState(state.data(), static_cast<unsigned int>(state.size()));
}

void AttributeBytesRawList::ImportAttributeBytesRawListState(const unsigned char* state, unsigned int size) {
    unsigned char* cursor = const_cast<unsigned char*>(state);
    unsigned int remaining = size;
    DWORD magic = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
    if (magic != kRawListMagic) {
        ZLR_THROW(ExceptionMissingOrBadAttributeBytesFormat,
                  u"the stored list begins with 0x%08lX, not the mark 0x%08lX",
                  magic, static_cast<DWORD>(kRawListMagic));
    }
    auto bytes = std::make_shared<ByteBuffer>();
    bytes->setWithLpbyte(cursor, remaining);
    m_dwLength = static_cast<DWORD>(bytes->size());
    m_pRecordBytes = std::move(bytes);
}

void AttributeBytesRawList::ImportFromIndexedList(const AttributeBytesIndexedList& list) {
    DeleteAllAttributeBytes();
    // Room for typical records at once: growing from empty copies the bytes
    // written so far at every doubling.
    ByteBuffer& bytes = OwnRecordBytes();
    bytes.reserve(kReservedBytesPerRecord * list.GetNumberOfAttributeBytes());
    try {
        list.AppendAttributeBytesRecords(bytes);
    } catch (...) {
        m_dwLength = static_cast<DWORD>(bytes.size());
        throw;
    }
    m_dwLength = static_cast<DWORD>(bytes.size());
}

bool AttributeBytesRawList::IsValidRawListIterator(const AttributeBytesRawListIterator& iterator) const {
    return iterator.GetOffset() < m_dwLength;
}

AttributeBytesSharedPtr AttributeBytesRawList::GetNextAttributeBytesFromRawListIterator(
    AttributeBytesRawListIterator& iterator) const {
    if (!IsValidRawListIterator(iterator)) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    unsigned char* cursor = m_pRecordBytes->data() + iterator.GetOffset();
    unsigned int remaining = m_dwLength - iterator.GetOffset();
    AttributeBytesSharedPtr record = AttributeBytes::WalkBufferToCreateAttributeBytes(cursor, remaining);
    iterator.SetOffset(m_dwLength - remaining);
    return record;
}

bool AttributeBytesRawList::operator==(const AttributeBytesRawList& other) const {
    if (m_dwLength != other.m_dwLength) return false;
    return m_dwLength == 0 || m_pRecordBytes == other.m_pRecordBytes || *m_pRecordBytes == *other.m_pRecordBytes;
}

const AttributeBytesRawListIterator& AttributeBytesRawList::GetRawListIteratorFromGenericIterator(
    const AttributeBytesListIterator& iterator) {
    const AttributeBytesRawListIterator* raw = dynamic_cast<const AttributeBytesRawListIterator*>(&iterator);
    if (raw == nullptr) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return *raw;
}

AttributeBytesRawListIterator& AttributeBytesRawList::GetRawListIteratorFromGenericIterator(
    AttributeBytesListIterator& iterator) {
    AttributeBytesRawListIterator* raw = dynamic_cast<AttributeBytesRawListIterator*>(&iterator);
    if (raw == nullptr) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return *raw;
}
