#include "utilities/attributebytes/PersistentAttributes.h"

#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/attributebytes/PersistentAttributesBody.h"
#include "utilities/ground/ThrowSupport.h"

const AttributeBytesNameSpacesId PersistentAttributes::skoDataModelDocPropNameSpace(1);
const AttributeBytesNameSpacesId PersistentAttributes::skoDataModelDevicePropNameSpace(2);
const AttributeBytesNameSpacesId PersistentAttributes::skoMsDeviceCapabilitiesNameSpace(3);

PersistentAttributes::PersistentAttributes() { DoDefaultConstruction(); }

PersistentAttributes::PersistentAttributes(const ByteBuffer& blob, bool keepCompressed, DriverVersion* version) {
    DriverVersion read;
    ImportPersistentAttributesState(blob, read, keepCompressed);
    if (version != nullptr) *version = read;
}

PersistentAttributes::PersistentAttributes(const AttributeBytesNameSpaces& nameSpaces) {
    SetAttributeBytesNameSpaces(nameSpaces);
}

PersistentAttributes::PersistentAttributes(const PersistentAttributes& other)
    : m_oStateData(other.m_oStateData),
      m_pNameSpaces(other.m_pNameSpaces ? std::make_unique<AttributeBytesNameSpaces>(*other.m_pNameSpaces) : nullptr) {}

PersistentAttributes& PersistentAttributes::operator=(const PersistentAttributes& other) {
    if (this != &other) {
        std::unique_ptr<AttributeBytesNameSpaces> nameSpaces =
            other.m_pNameSpaces ? std::make_unique<AttributeBytesNameSpaces>(*other.m_pNameSpaces) : nullptr;
        m_oStateData = other.m_oStateData;
        m_pNameSpaces = std::move(nameSpaces);
    }
    return *this;
}

PersistentAttributes::~PersistentAttributes() = default;

// ---- Header ----------------------------------------------------------------------------

bool PersistentAttributes::IsCurrentVersionHeader(const PersistentAttributesHeaderType& header) {
    return header.dwHeaderSize == kHeaderSize && header.dwFormatVersion == kFormatVersion;
}

void PersistentAttributes::InitializeHeaderStructure(PersistentAttributesHeaderType& header) {
    header.dwHeaderSize = kHeaderSize;
    header.dwFormatVersion = kFormatVersion;
    gkoCurrentBuildDriverVersion.GetWordComponents(header.wDriverVersion[0], header.wDriverVersion[1],
                                                   header.wDriverVersion[2], header.wDriverVersion[3]);
}

// ---- Blob components -------------------------------------------------------------------

void PersistentAttributes::GetMajorComponentsFromStateDataBuffer(const ByteBuffer& blob,
                                                                 PersistentAttributesHeaderType& header,
                                                                 ByteBuffer& body) {
    if (blob.size() < kHeaderSize) {
        ZLR_THROW(ExceptionMissingOrBadPersistentAttributesFormat,
                  u"the stored state has %lu bytes, fewer than its %lu-byte header", static_cast<DWORD>(blob.size()),
                  static_cast<DWORD>(kHeaderSize));
    }
    unsigned char* cursor = const_cast<unsigned char*>(blob.data());
    unsigned int remaining = static_cast<unsigned int>(blob.size());
    header.dwHeaderSize = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
    header.dwFormatVersion = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
    for (WORD& component : header.wDriverVersion) component = ByteBuffer::WalkBufferToGetWord(cursor, remaining);
    body.setWithLpbyte(cursor, remaining);
}

void PersistentAttributes::GetComponentsFromCompressedDataBuffer(const ByteBuffer& body, ByteBuffer& original) {
    LONG statedSize = 0;
    ByteBuffer data;
    PersistentAttributesBody::GetOriginalData(body, data, statedSize);
    if (statedSize < 0 || data.size() != static_cast<size_t>(statedSize)) {
        ZLR_THROW(ExceptionMissingOrBadPersistentAttributesFormat,
                  u"the stored state's body gives %ld bytes where it states %ld", static_cast<LONG>(data.size()),
                  statedSize);
    }
    original = data;
}

void PersistentAttributes::ValidateCompressedData(const ByteBuffer& body) {
    ByteBuffer original;
    GetComponentsFromCompressedDataBuffer(body, original);
}

void PersistentAttributes::GetComponentsFromStateDataBuffer(const ByteBuffer& blob,
                                                            PersistentAttributesHeaderType& header,
                                                            ByteBuffer& original) {
    ByteBuffer body;
    GetMajorComponentsFromStateDataBuffer(blob, header, body);
    GetComponentsFromCompressedDataBuffer(body, original);
}

void PersistentAttributes::CreateStateDataFromComponents(const PersistentAttributesHeaderType& header,
                                                         const ByteBuffer& original, ByteBuffer& blob) {
    ByteBuffer state = ByteBuffer::createFromLongValue(static_cast<LONG>(header.dwHeaderSize));
    state.append(ByteBuffer::createFromLongValue(static_cast<LONG>(header.dwFormatVersion)));
    for (WORD component : header.wDriverVersion) state.append(ByteBuffer::createFromWordValue(component));
    state.append(PersistentAttributesBody::CreateBodyState(original));
    blob = state;
}

ByteBuffer PersistentAttributes::UpgradeOldStateDataVersionIfNecessary(const ByteBuffer& blob) { return blob; }

void PersistentAttributes::DumpStateData(const ByteBuffer& blob, bool check) {
    if (!check) return;
    PersistentAttributesHeaderType header;
    ByteBuffer original;
    GetComponentsFromStateDataBuffer(UpgradeOldStateDataVersionIfNecessary(blob), header, original);
    AttributeBytesNameSpaces nameSpaces(original, nullptr);
    if (IsCurrentVersionHeader(header)) nameSpaces.Dump(check);
}

// ---- Object state ----------------------------------------------------------------------

void PersistentAttributes::DoDefaultConstruction() {
    PersistentAttributesHeaderType header;
    InitializeHeaderStructure(header);
    ByteBuffer empty;
    AttributeBytesNameSpaces().GetAttributeBytesNameSpacesState(empty);
    SetStateData(header, empty);
    m_pNameSpaces.reset();
}

void PersistentAttributes::GetStateData(PersistentAttributesHeaderType& header, ByteBuffer& original) const {
    GetComponentsFromStateDataBuffer(m_oStateData, header, original);
}

void PersistentAttributes::SetStateData(const PersistentAttributesHeaderType& header, const ByteBuffer& original) {
    CreateStateDataFromComponents(header, original, m_oStateData);
}

bool PersistentAttributes::ImportPersistentAttributesState(const ByteBuffer& blob, DriverVersion& version,
                                                           bool keepCompressed, bool) {
    PersistentAttributesHeaderType header;
    ByteBuffer body;
    GetMajorComponentsFromStateDataBuffer(blob, header, body);
    if (!IsCurrentVersionHeader(header)) {
        ZLR_THROW(ExceptionMissingOrBadPersistentAttributesFormat,
                  u"the stored state's header is not one of the current version");
    }
    DriverVersion stamped(header.wDriverVersion[0], header.wDriverVersion[1], header.wDriverVersion[2],
                          header.wDriverVersion[3]);
    std::unique_ptr<AttributeBytesNameSpaces> nameSpaces;
    if (!keepCompressed) {
        ByteBuffer original;
        GetComponentsFromCompressedDataBuffer(body, original);
        nameSpaces = std::make_unique<AttributeBytesNameSpaces>(original, nullptr);
    }
    m_oStateData = blob;
    m_pNameSpaces = std::move(nameSpaces);
    version = stamped;
    return true;
}

const AttributeBytesNameSpaces& PersistentAttributes::GetDecodedNameSpaces() const {
    if (!m_pNameSpaces) {
        PersistentAttributesHeaderType header;
        ByteBuffer original;
        GetStateData(header, original);
        m_pNameSpaces = original.empty() ? std::make_unique<AttributeBytesNameSpaces>()
                                         : std::make_unique<AttributeBytesNameSpaces>(original, nullptr);
    }
    return *m_pNameSpaces;
}

AttributeBytesNameSpaces PersistentAttributes::GetAttributeBytesNameSpaces() const { return GetDecodedNameSpaces(); }

void PersistentAttributes::GetAttributeBytesListForNameSpace(const AttributeBytesNameSpacesId& id,
                                                             AttributeBytesRawList& out) const {
    const AttributeBytesNameSpaces& nameSpaces = GetDecodedNameSpaces();
    if (nameSpaces.Exists(id))
        nameSpaces.GetNameSpaceAttributes(id, out);
    else
        out = AttributeBytesRawList();
}

void PersistentAttributes::SetAttributeBytesNameSpaces(const AttributeBytesNameSpaces& nameSpaces) {
    std::unique_ptr<AttributeBytesNameSpaces> copy = std::make_unique<AttributeBytesNameSpaces>(nameSpaces);
    PersistentAttributesHeaderType header;
    InitializeHeaderStructure(header);
    ByteBuffer original;
    copy->GetAttributeBytesNameSpacesState(original);
    SetStateData(header, original);
    m_pNameSpaces = std::move(copy);
}
