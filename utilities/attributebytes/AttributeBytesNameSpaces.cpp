#include "utilities/attributebytes/AttributeBytesNameSpaces.h"

#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/utilitiesdll/DriverVersion.h"
#include "utilities/debuggingandexceptions/ThrowSupport.h"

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
    m_oNameSpaces.SetAttributeBytes(id, AttributeBytesListValue(0, list));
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
    ByteBuffer inner;
    m_oNameSpaces.GetAttributeBytesIndexedListState(inner);
    out = ByteBuffer::createFromLongValue(static_cast<LONG>(kNameSpacesMagic));
    out.append(gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer());
    out.append(inner);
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
    m_oNameSpaces.ImportAttributeBytesIndexedListState(ByteBuffer(cursor, remaining));
    return version;
}

void AttributeBytesNameSpaces::GetAttributeBytesRawList(const AttributeBytes& nameSpace, AttributeBytesRawList& out) {
    nameSpace.GetAttributeBytesValue().GetListValue().GetValue(out);
}
