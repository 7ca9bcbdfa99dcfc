#include "utilities/attributebytes/AttributeBytesId.h"

#include <cstring>
#include "utilities/attributebytes/AttributeBytesIdFactory.h"
#include "utilities/attributebytes/AttributeBytesWriting.h"
#include "utilities/ground/ThrowSupport.h"

namespace {

using namespace attributebyteswriting;

// Shared by the kinds: equal kind, then the class's own comparison.
template <class T>
bool EqualAsKind(const T& self, const AttributeBytesId& other) {
    if (other.GetAttributeBytesIdType() != self.GetAttributeBytesIdType()) return false;
    return self == static_cast<const T&>(other);
}

template <class T>
bool LessAsKind(const T& self, const AttributeBytesId& other) {
    if (self.GetAttributeBytesIdType() != other.GetAttributeBytesIdType())
        return self.GetAttributeBytesIdType() < other.GetAttributeBytesIdType();
    return self < static_cast<const T&>(other);
}

}  // namespace

// ---- AttributeBytesId ------------------------------------------------------------------

AttributeBytesId::~AttributeBytesId() = default;

CZString AttributeBytesId::GetDumpDisplayString(bool) const {
    CZString text;
    text.Format(u"%s AttributeBytes Id", GetTypeDebugDisplayString().c_str());
    return text;
}

void AttributeBytesId::AppendIdentifierState(ByteBuffer& out) const { out.append(GetIdentifierState()); }

std::size_t AttributeBytesId::StoreTypeAndIdentifierState(unsigned char*, std::size_t) const { return 0; }

void AttributeBytesId::AppendTypeAndIdentifierState(ByteBuffer& out) const {
    AppendByte(out, static_cast<unsigned char>(GetAttributeBytesIdType()));
    AppendIdentifierState(out);
}

ByteBuffer AttributeBytesId::GetTypeAndIdentifierState() const {
    ByteBuffer state;
    AppendTypeAndIdentifierState(state);
    return state;
}

void AttributeBytesId::GetTypeAndIdentifierState(ByteBuffer& out) const {
    out.clear();
    out = GetTypeAndIdentifierState();
}

unsigned long AttributeBytesId::GetTypeAndIdentifierState(unsigned char* bytes, unsigned long capacity) const {
    ByteBuffer state = GetTypeAndIdentifierState();
    if (capacity < state.size()) ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    std::memcpy(bytes, state.data(), state.size());
    return static_cast<unsigned long>(state.size());
}

std::unique_ptr<AttributeBytesId> AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(unsigned char*& cursor,
                                                                                           unsigned int& remaining) {
    unsigned char code = ByteBuffer::WalkBufferToGetByte(cursor, remaining);
    std::unique_ptr<AttributeBytesId> id =
        AttributeBytesIdFactory().CreateAttributeBytesId(static_cast<AttributeBytesIdEnum>(code));
    id->WalkBufferToSetIdentifier(cursor, remaining);
    return id;
}

CZString AttributeBytesId::GetDebugDisplayString(AttributeBytesIdEnum code) {
    switch (code) {
        case ABIDE_UNSPECIFIED: return CZString(u"ABIDE_UNSPECIFIED");
        case ABIDE_FEATURE: return CZString(u"ABIDE_FEATURE");
        case ABIDE_NEWFEATURE: return CZString(u"ABIDE_NEWFEATURE");
        case ABIDE_VALUE: return CZString(u"ABIDE_VALUE");
        case ABIDE_NEWVALUE: return CZString(u"ABIDE_NEWVALUE");
        case ABIDE_LISTOFVALUESITEM: return CZString(u"ABIDE_LISTOFVALUESITEM");
        case ABIDE_CAPABILITY: return CZString(u"ABIDE_CAPABILITY");
        case ABIDE_NEWCAPABILITY: return CZString(u"ABIDE_NEWCAPABILITY");
        case ABIDE_NAMESPACE: return CZString(u"ABIDE_NAMESPACE");
    }
    return CZString(u"UNKNOWN!");
}

CZString AttributeBytesId::GetTypeDebugDisplayString() const { return GetDebugDisplayString(GetAttributeBytesIdType()); }

bool AttributeBytesId::operator==(const AttributeBytesId& other) const {
    return GetAttributeBytesIdType() == other.GetAttributeBytesIdType();
}

bool AttributeBytesId::operator<(const AttributeBytesId& other) const {
    return GetAttributeBytesIdType() < other.GetAttributeBytesIdType();
}

// ---- AttributeBytesFeatureId -----------------------------------------------------------

AttributeBytesFeatureId::~AttributeBytesFeatureId() = default;

bool AttributeBytesFeatureId::operator==(const AttributeBytesFeatureId& other) const {
    return AttributeBytesId::operator==(other) && m_lFeatureId == other.m_lFeatureId;
}
bool AttributeBytesFeatureId::operator<(const AttributeBytesFeatureId& other) const {
    return m_lFeatureId < other.m_lFeatureId;
}
std::unique_ptr<AttributeBytesId> AttributeBytesFeatureId::Clone() const {
    return std::make_unique<AttributeBytesFeatureId>(*this);
}
bool AttributeBytesFeatureId::IsEqual(const AttributeBytesId& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesFeatureId::LessThan(const AttributeBytesId& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesFeatureId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: %ld (0x%lx)", AttributeBytesId::GetDumpDisplayString(verbose).c_str(), m_lFeatureId,
                m_lFeatureId);
    return text;
}
ByteBuffer AttributeBytesFeatureId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesFeatureId::AppendIdentifierState(ByteBuffer& out) const {
    AppendLong(out, m_lFeatureId);
}
void AttributeBytesFeatureId::AppendTypeAndIdentifierState(ByteBuffer& out) const {
    AppendByte(out, static_cast<unsigned char>(ABIDE_FEATURE));
    AppendLong(out, m_lFeatureId);
}
std::size_t AttributeBytesFeatureId::StoreTypeAndIdentifierState(unsigned char* to, std::size_t room) const {
    if (room < 5) return 0;
    *to = static_cast<unsigned char>(ABIDE_FEATURE);
    StoreLong(to + 1, m_lFeatureId);
    return 5;
}
void AttributeBytesFeatureId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_lFeatureId = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
}

// ---- AttributeBytesNewFeatureId --------------------------------------------------------

AttributeBytesNewFeatureId::~AttributeBytesNewFeatureId() = default;

bool AttributeBytesNewFeatureId::operator==(const AttributeBytesNewFeatureId& other) const {
    return AttributeBytesId::operator==(other) && m_sFeatureName.Compare(other.m_sFeatureName) == 0;
}
bool AttributeBytesNewFeatureId::operator<(const AttributeBytesNewFeatureId& other) const {
    return m_sFeatureName.Compare(other.m_sFeatureName) < 0;
}
std::unique_ptr<AttributeBytesId> AttributeBytesNewFeatureId::Clone() const {
    return std::make_unique<AttributeBytesNewFeatureId>(*this);
}
bool AttributeBytesNewFeatureId::IsEqual(const AttributeBytesId& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesNewFeatureId::LessThan(const AttributeBytesId& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesNewFeatureId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: %s", AttributeBytesId::GetDumpDisplayString(verbose).c_str(), m_sFeatureName.c_str());
    return text;
}
ByteBuffer AttributeBytesNewFeatureId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesNewFeatureId::AppendIdentifierState(ByteBuffer& out) const {
    AppendCountedString(out, m_sFeatureName);
}
void AttributeBytesNewFeatureId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_sFeatureName = ByteBuffer::WalkBufferToGetCountedString(cursor, remaining);
}

// ---- AttributeBytesValueId -------------------------------------------------------------

AttributeBytesValueId::~AttributeBytesValueId() = default;

bool AttributeBytesValueId::operator==(const AttributeBytesValueId& other) const {
    return AttributeBytesId::operator==(other) && m_lValueId == other.m_lValueId;
}
bool AttributeBytesValueId::operator<(const AttributeBytesValueId& other) const {
    return m_lValueId < other.m_lValueId;
}
std::unique_ptr<AttributeBytesId> AttributeBytesValueId::Clone() const {
    return std::make_unique<AttributeBytesValueId>(*this);
}
bool AttributeBytesValueId::IsEqual(const AttributeBytesId& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesValueId::LessThan(const AttributeBytesId& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesValueId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: %ld (0x%lx)", AttributeBytesId::GetDumpDisplayString(verbose).c_str(), m_lValueId, m_lValueId);
    return text;
}
ByteBuffer AttributeBytesValueId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesValueId::AppendIdentifierState(ByteBuffer& out) const {
    AppendLong(out, m_lValueId);
}
std::size_t AttributeBytesValueId::StoreTypeAndIdentifierState(unsigned char* to, std::size_t room) const {
    if (room < 5) return 0;
    *to = static_cast<unsigned char>(ABIDE_VALUE);
    StoreLong(to + 1, m_lValueId);
    return 5;
}
void AttributeBytesValueId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_lValueId = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
}

// ---- AttributeBytesNewValueId ----------------------------------------------------------

AttributeBytesNewValueId::~AttributeBytesNewValueId() = default;

bool AttributeBytesNewValueId::operator==(const AttributeBytesNewValueId& other) const {
    return AttributeBytesId::operator==(other) && m_sValueName.Compare(other.m_sValueName) == 0;
}
bool AttributeBytesNewValueId::operator<(const AttributeBytesNewValueId& other) const {
    return m_sValueName.Compare(other.m_sValueName) < 0;
}
std::unique_ptr<AttributeBytesId> AttributeBytesNewValueId::Clone() const {
    return std::make_unique<AttributeBytesNewValueId>(*this);
}
bool AttributeBytesNewValueId::IsEqual(const AttributeBytesId& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesNewValueId::LessThan(const AttributeBytesId& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesNewValueId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: %s", AttributeBytesId::GetDumpDisplayString(verbose).c_str(), m_sValueName.c_str());
    return text;
}
ByteBuffer AttributeBytesNewValueId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesNewValueId::AppendIdentifierState(ByteBuffer& out) const {
    AppendCountedString(out, m_sValueName);
}
void AttributeBytesNewValueId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_sValueName = ByteBuffer::WalkBufferToGetCountedString(cursor, remaining);
}

// ---- AttributeBytesListOfValuesItemId --------------------------------------------------

AttributeBytesListOfValuesItemId::~AttributeBytesListOfValuesItemId() = default;

bool AttributeBytesListOfValuesItemId::operator==(const AttributeBytesListOfValuesItemId& other) const {
    return AttributeBytesId::operator==(other) && m_lIndex == other.m_lIndex;
}
bool AttributeBytesListOfValuesItemId::operator<(const AttributeBytesListOfValuesItemId& other) const {
    return m_lIndex < other.m_lIndex;
}
std::unique_ptr<AttributeBytesId> AttributeBytesListOfValuesItemId::Clone() const {
    return std::make_unique<AttributeBytesListOfValuesItemId>(*this);
}
bool AttributeBytesListOfValuesItemId::IsEqual(const AttributeBytesId& other) const {
    return EqualAsKind(*this, other);
}
bool AttributeBytesListOfValuesItemId::LessThan(const AttributeBytesId& other) const {
    return LessAsKind(*this, other);
}
CZString AttributeBytesListOfValuesItemId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: index %ld", AttributeBytesId::GetDumpDisplayString(verbose).c_str(), m_lIndex);
    return text;
}
ByteBuffer AttributeBytesListOfValuesItemId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesListOfValuesItemId::AppendIdentifierState(ByteBuffer& out) const {
    AppendLong(out, m_lIndex);
}
void AttributeBytesListOfValuesItemId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_lIndex = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
}

// ---- AttributeBytesCapabilityId --------------------------------------------------------

AttributeBytesCapabilityId::~AttributeBytesCapabilityId() = default;

bool AttributeBytesCapabilityId::operator==(const AttributeBytesCapabilityId& other) const {
    return AttributeBytesId::operator==(other) && m_lFeatureId == other.m_lFeatureId &&
           m_sCapabilityType == other.m_sCapabilityType;
}
bool AttributeBytesCapabilityId::operator<(const AttributeBytesCapabilityId& other) const {
    if (m_lFeatureId != other.m_lFeatureId) return m_lFeatureId < other.m_lFeatureId;
    return m_sCapabilityType < other.m_sCapabilityType;
}
std::unique_ptr<AttributeBytesId> AttributeBytesCapabilityId::Clone() const {
    return std::make_unique<AttributeBytesCapabilityId>(*this);
}
bool AttributeBytesCapabilityId::IsEqual(const AttributeBytesId& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesCapabilityId::LessThan(const AttributeBytesId& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesCapabilityId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: feature %ld (0x%x), type %d (0x%x)", AttributeBytesId::GetDumpDisplayString(verbose).c_str(),
                m_lFeatureId, m_lFeatureId, static_cast<int>(m_sCapabilityType), static_cast<int>(m_sCapabilityType));
    return text;
}
ByteBuffer AttributeBytesCapabilityId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesCapabilityId::AppendIdentifierState(ByteBuffer& out) const {
    AppendShort(out, m_sCapabilityType);
    AppendLong(out, m_lFeatureId);
}
void AttributeBytesCapabilityId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_sCapabilityType = ByteBuffer::WalkBufferToGetShort(cursor, remaining);
    m_lFeatureId = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
}

// ---- AttributeBytesNewCapabilityId -----------------------------------------------------

AttributeBytesNewCapabilityId::~AttributeBytesNewCapabilityId() = default;

bool AttributeBytesNewCapabilityId::operator==(const AttributeBytesNewCapabilityId& other) const {
    return AttributeBytesId::operator==(other) && m_sFeatureName.Compare(other.m_sFeatureName) == 0 &&
           m_sCapabilityType == other.m_sCapabilityType;
}
bool AttributeBytesNewCapabilityId::operator<(const AttributeBytesNewCapabilityId& other) const {
    int order = m_sFeatureName.Compare(other.m_sFeatureName);
    if (order != 0) return order < 0;
    return m_sCapabilityType < other.m_sCapabilityType;
}
std::unique_ptr<AttributeBytesId> AttributeBytesNewCapabilityId::Clone() const {
    return std::make_unique<AttributeBytesNewCapabilityId>(*this);
}
bool AttributeBytesNewCapabilityId::IsEqual(const AttributeBytesId& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesNewCapabilityId::LessThan(const AttributeBytesId& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesNewCapabilityId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: feature %s, type %d (0x%x)", AttributeBytesId::GetDumpDisplayString(verbose).c_str(),
                m_sFeatureName.c_str(), static_cast<int>(m_sCapabilityType), static_cast<int>(m_sCapabilityType));
    return text;
}
ByteBuffer AttributeBytesNewCapabilityId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesNewCapabilityId::AppendIdentifierState(ByteBuffer& out) const {
    AppendShort(out, m_sCapabilityType);
    AppendCountedString(out, m_sFeatureName);
}
void AttributeBytesNewCapabilityId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_sCapabilityType = ByteBuffer::WalkBufferToGetShort(cursor, remaining);
    m_sFeatureName = ByteBuffer::WalkBufferToGetCountedString(cursor, remaining);
}

// ---- AttributeBytesNameSpacesId --------------------------------------------------------

AttributeBytesNameSpacesId::~AttributeBytesNameSpacesId() = default;

bool AttributeBytesNameSpacesId::operator==(const AttributeBytesNameSpacesId& other) const {
    return AttributeBytesId::operator==(other) && m_lNameSpaceId == other.m_lNameSpaceId;
}
bool AttributeBytesNameSpacesId::operator<(const AttributeBytesNameSpacesId& other) const {
    return m_lNameSpaceId < other.m_lNameSpaceId;
}
std::unique_ptr<AttributeBytesId> AttributeBytesNameSpacesId::Clone() const {
    return std::make_unique<AttributeBytesNameSpacesId>(*this);
}
bool AttributeBytesNameSpacesId::IsEqual(const AttributeBytesId& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesNameSpacesId::LessThan(const AttributeBytesId& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesNameSpacesId::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: %ld", AttributeBytesId::GetDumpDisplayString(verbose).c_str(), m_lNameSpaceId);
    return text;
}
ByteBuffer AttributeBytesNameSpacesId::GetIdentifierState() const {
    ByteBuffer state;
    AppendIdentifierState(state);
    return state;
}
void AttributeBytesNameSpacesId::AppendIdentifierState(ByteBuffer& out) const {
    AppendLong(out, m_lNameSpaceId);
}
void AttributeBytesNameSpacesId::WalkBufferToSetIdentifier(unsigned char*& cursor, unsigned int& remaining) {
    m_lNameSpaceId = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
}
