#include "utilities/attributebytes/AttributeBytesNameSpaces.h"

#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/attributebytes/AttributeBytesWriting.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/ground/ThrowSupport.h"

AttributeBytesNameSpaces::AttributeBytesNameSpaces() = default;

AttributeBytesNameSpaces::AttributeBytesNameSpaces(const ByteBuffer& state, DriverVersion* version) {
    DriverVersion read = ImportAttributeBytesNameSpacesState(state);
    if (version != nullptr) *version = read;
}

AttributeBytesNameSpaces::AttributeBytesNameSpaces(const AttributeBytesNameSpaces& other) = default;

AttributeBytesNameSpaces& AttributeBytesNameSpaces::operator=(const AttributeBytesNameSpaces& other) = default;

AttributeBytesNameSpaces::~AttributeBytesNameSpaces() = default;

bool AttributeBytesNameSpaces::Exists(const AttributeBytesNameSpacesId& id) const {
    return m_oNameSpaces.GetAttributeBytesPtr(id) != nullptr;
}

void AttributeBytesNameSpaces::GetNameSpaceAttributes(const AttributeBytesNameSpacesId& id,
                                                      AttributeBytesRawList& out) const {
    GetAttributeBytesRawList(m_oNameSpaces.GetAttributeBytesRef(id), out);
}

void AttributeBytesNameSpaces::SetNameSpaceAttributes(const AttributeBytesNameSpacesId& id,
                                                      AttributeBytesRawList list) {
    // As SetAttributeBytes, with the list moved into the record.
    AttributeBytesSharedPtr record(
        new AttributeBytes(id.Clone(), std::unique_ptr<AttributeBytesValue>(new AttributeBytesListValue(0, std::move(list)))));
    m_oNameSpaces.DeleteAttributesBytes(id);
    m_oNameSpaces.AddAttributeBytes(record);
}

void AttributeBytesNameSpaces::DeleteNameSpaceAttributes(const AttributeBytesNameSpacesId& id) {
    m_oNameSpaces.DeleteAttributesBytes(id);
}

void AttributeBytesNameSpaces::GetNameSpaceByIndex(unsigned long index, AttributeBytesRawList& out) const {
    if (index >= GetNumberOfNameSpaces()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    AttributeBytesIndexedListIterator iterator = m_oNameSpaces.GetIndexedListIterator();
    for (unsigned long step = 0; step < index; ++step) m_oNameSpaces.IncrementIndexedListIterator(iterator);
    GetAttributeBytesRawList(m_oNameSpaces.GetAttributeBytesRefFromIndexedListIterator(iterator), out);
}

void AttributeBytesNameSpaces::GetAttributeBytesNameSpacesState(ByteBuffer& out) const {
    // Written into one buffer, which replaces out only once complete.
    const ByteBuffer version = gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer();
    size_t size = 4 + version.size() + 8;
    AttributeBytesIndexedListIterator iterator = m_oNameSpaces.GetIndexedListIterator();
    while (m_oNameSpaces.IsValidIndexedListIterator(iterator)) {
        const AttributeBytesValue& value =
            m_oNameSpaces.GetAttributeBytesRefFromIndexedListIterator(iterator).GetAttributeBytesValue();
        if (value.IsList()) size += 32 + static_cast<const AttributeBytesListValue&>(value).GetRawListStateSize();
        m_oNameSpaces.IncrementIndexedListIterator(iterator);
    }
    ByteBuffer state;
    state.reserve(size);
    attributebyteswriting::AppendLong(state, static_cast<LONG>(kNameSpacesMagic));
    state.insert(state.end(), version.begin(), version.end());
    m_oNameSpaces.AppendAttributeBytesIndexedListState(state);
    out.swap(state);
}

DriverVersion AttributeBytesNameSpaces::ImportAttributeBytesNameSpacesState(const ByteBuffer& state) {
    unsigned char* cursor = const_cast<unsigned char*>(state.data());
    unsigned int remaining = static_cast<unsigned int>(state.size());
    DWORD magic = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
    if (magic != kNameSpacesMagic) {
        ZLR_THROW(ExceptionMissingOrBadAttributeBytesFormat,
                  u"the stored namespaces begin with 0x%08lX, not the mark 0x%08lX", magic,
                  static_cast<DWORD>(kNameSpacesMagic));
    }
    DriverVersion version = DriverVersion::WalkBufferToGetDriverVersion(cursor, remaining);
    m_oNameSpaces.ImportAttributeBytesIndexedListState(cursor, remaining);
    return version;
}

void AttributeBytesNameSpaces::GetAttributeBytesRawList(const AttributeBytes& nameSpace, AttributeBytesRawList& out) {
    nameSpace.GetAttributeBytesValue().GetListValue().GetValue(out);
}
