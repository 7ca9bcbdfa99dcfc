#include "utilities/attributebytes/AttributeBytesValue.h"

#include <algorithm>
#include <cstring>
#include "utilities/attributebytes/AttributeBytesValueFactory.h"
#include "utilities/attributebytes/AttributeBytesWriting.h"
#include "utilities/ground/ThrowSupport.h"

namespace {

// Dimensions travel as whole thousandths of millimetres.
const Dimension::UnitsEnum kStoredDimensionUnits = Dimension::THOUSANDTHS_OF_MILLIMETERS;
const double kDimensionRounding = 0.499999;

using namespace attributebyteswriting;

LONG StoredDimension(const Dimension& value) {
    return value.GetValue(kStoredDimensionUnits).GetIntValue(kDimensionRounding);
}

Dimension WalkBufferToGetDimension(unsigned char*& cursor, unsigned int& remaining) {
    LONG thousandths = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
    return Dimension(Number(thousandths), kStoredDimensionUnits);
}

template <class T>
bool EqualAsKind(const T& self, const AttributeBytesValue& other) {
    if (other.GetAttributeBytesValueType() != self.GetAttributeBytesValueType()) return false;
    return self == static_cast<const T&>(other);
}

template <class T>
bool LessAsKind(const T& self, const AttributeBytesValue& other) {
    if (self.GetAttributeBytesValueType() != other.GetAttributeBytesValueType())
        return self.GetAttributeBytesValueType() < other.GetAttributeBytesValueType();
    return self < static_cast<const T&>(other);
}

// The type byte and the flag byte (0 when specified) ahead of a payload.
void AppendTypeAndFlag(ByteBuffer& out, AttributeBytesValue::AttributeBytesValueEnum type,
                       const AttributeBytesValue& value) {
    AppendByte(out, static_cast<unsigned char>(type));
    AppendByte(out, value.IsSpecified() ? 0 : 1);
}

// The same two bytes stored at to; the place after them.
unsigned char* StoreTypeAndFlag(unsigned char* to, AttributeBytesValue::AttributeBytesValueEnum type,
                                const AttributeBytesValue& value) {
    to[0] = static_cast<unsigned char>(type);
    to[1] = value.IsSpecified() ? 0 : 1;
    return to + 2;
}

// Payloads written by both appends of their kind, inlined there (a call of
// the exported append is not).
void AppendRangePayload(ByteBuffer& out, LONG low, LONG high) {
    AppendLong(out, low);
    AppendLong(out, high);
}

void AppendResolutionPayload(ByteBuffer& out, LONG feed, LONG crossFeed, short units) {
    AppendLong(out, feed);
    AppendLong(out, crossFeed);
    AppendShort(out, units);
}

}  // namespace

// ---- AttributeBytesValue ---------------------------------------------------------------

AttributeBytesValue::~AttributeBytesValue() = default;

CZString AttributeBytesValue::GetDumpDisplayString(bool) const {
    CZString text;
    text.Format(u"%s value %s", GetTypeDebugDisplayString().c_str(),
                m_bIsSpecified ? u"<specified>" : u"<unspecified>");
    return text;
}

void AttributeBytesValue::AppendValueState(ByteBuffer& out) const { out.append(GetValueState()); }

void AttributeBytesValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, GetAttributeBytesValueType(), *this);
    AppendValueState(out);
}

std::size_t AttributeBytesValue::StoreTypeAndValueState(unsigned char*, std::size_t) const { return 0; }

ByteBuffer AttributeBytesValue::GetTypeAndValueState() const {
    ByteBuffer state;
    AppendTypeAndValueState(state);
    return state;
}

void AttributeBytesValue::GetTypeAndValueState(ByteBuffer& out) const {
    out.clear();
    out = GetTypeAndValueState();
}

unsigned long AttributeBytesValue::GetTypeAndValueState(unsigned char* bytes, unsigned long capacity) const {
    ByteBuffer state = GetTypeAndValueState();
    if (capacity < state.size()) ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    std::memcpy(bytes, state.data(), state.size());
    return static_cast<unsigned long>(state.size());
}

std::unique_ptr<AttributeBytesValue> AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(unsigned char*& cursor,
                                                                                           unsigned int& remaining) {
    unsigned char code = ByteBuffer::WalkBufferToGetByte(cursor, remaining);
    if (code == ABVTE_OPTION) {
        // Made with the identifier read, not a placeholder replaced at once.
        const bool specified = ByteBuffer::WalkBufferToGetByte(cursor, remaining) == 0;
        std::unique_ptr<AttributeBytesId> id = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(cursor, remaining);
        return std::make_unique<AttributeBytesOptionValue>(std::move(id), specified);
    }
    std::unique_ptr<AttributeBytesValue> value =
        AttributeBytesValueFactory().CreateAttributeBytesValue(static_cast<AttributeBytesValueEnum>(code));
    value->SetIsSpecified(ByteBuffer::WalkBufferToGetByte(cursor, remaining) == 0);
    value->WalkBufferToSetValue(cursor, remaining);
    return value;
}

const AttributeBytesListValue& AttributeBytesValue::GetListValue() const {
    if (!IsList()) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<const AttributeBytesListValue&>(*this);
}

AttributeBytesListValue& AttributeBytesValue::GetListValue() {
    if (!IsList()) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<AttributeBytesListValue&>(*this);
}

CZString AttributeBytesValue::GetDebugDisplayString(AttributeBytesValueEnum code) {
    switch (code) {
        case ABVTE_UNSPECIFIED: return CZString(u"ABVTE_UNSPECIFIED");
        case ABVTE_OPTION: return CZString(u"ABVTE_OPTION");
        case ABVTE_INTEGER: return CZString(u"ABVTE_INTEGER");
        case ABVTE_STRING: return CZString(u"ABVTE_STRING");
        case ABVTE_BOOLEAN: return CZString(u"ABVTE_BOOLEAN");
        case ABVTE_RANGE: return CZString(u"ABVTE_RANGE");
        case ABVTE_RANGEOFDIMENSION: return CZString(u"ABVTE_RANGEOFDIMENSION");
        case ABVTE_DIMENSION: return CZString(u"ABVTE_DIMENSION");
        case ABVTE_RESOLUTION: return CZString(u"ABVTE_RESOLUTION");
        case ABVTE_DATABLOB: return CZString(u"ABVTE_DATABLOB");
        case ABVTE_LIST: return CZString(u"ABVTE_LIST");
        case ABVTE_DATETIME: return CZString(u"ABVTE_DATETIME");
    }
    return CZString(u"UNKNOWN!");
}

CZString AttributeBytesValue::GetTypeDebugDisplayString() const {
    return GetDebugDisplayString(GetAttributeBytesValueType());
}

bool AttributeBytesValue::operator==(const AttributeBytesValue& other) const {
    return GetAttributeBytesValueType() == other.GetAttributeBytesValueType() &&
           m_bIsSpecified == other.m_bIsSpecified;
}

bool AttributeBytesValue::operator<(const AttributeBytesValue& other) const {
    return GetAttributeBytesValueType() < other.GetAttributeBytesValueType();
}

// ---- AttributeBytesOptionValue ---------------------------------------------------------

AttributeBytesOptionValue::AttributeBytesOptionValue()
    : m_pId(std::make_unique<AttributeBytesListOfValuesItemId>(0)) {}

AttributeBytesOptionValue::AttributeBytesOptionValue(std::unique_ptr<AttributeBytesId> id, bool specified)
    : AttributeBytesValue(specified), m_pId(std::move(id)) {}

AttributeBytesOptionValue::AttributeBytesOptionValue(const AttributeBytesId& id, bool specified)
    : AttributeBytesValue(specified), m_pId(id.Clone()) {}

AttributeBytesOptionValue::AttributeBytesOptionValue(const AttributeBytesOptionValue& other)
    : AttributeBytesValue(other), m_pId(other.m_pId->Clone()) {}

AttributeBytesOptionValue& AttributeBytesOptionValue::operator=(const AttributeBytesOptionValue& other) {
    if (this != &other) {
        m_pId = other.m_pId->Clone();
        AttributeBytesValue::operator=(other);
    }
    return *this;
}

AttributeBytesOptionValue::~AttributeBytesOptionValue() = default;

const AttributeBytesValueId& AttributeBytesOptionValue::GetValueIdValue() const {
    if (m_pId->GetAttributeBytesIdType() != AttributeBytesId::ABIDE_VALUE)
        ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<const AttributeBytesValueId&>(*m_pId);
}

const AttributeBytesFeatureId& AttributeBytesOptionValue::GetFeatureIdValue() const {
    if (m_pId->GetAttributeBytesIdType() != AttributeBytesId::ABIDE_FEATURE)
        ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return static_cast<const AttributeBytesFeatureId&>(*m_pId);
}

void AttributeBytesOptionValue::SetValue(std::unique_ptr<AttributeBytesId> id) { m_pId = std::move(id); }
void AttributeBytesOptionValue::SetValue(const AttributeBytesId& id) { m_pId = id.Clone(); }

bool AttributeBytesOptionValue::operator==(const AttributeBytesOptionValue& other) const {
    return AttributeBytesValue::operator==(other) && m_pId->IsEqual(*other.m_pId);
}
bool AttributeBytesOptionValue::operator<(const AttributeBytesOptionValue& other) const {
    return m_pId->LessThan(*other.m_pId);
}
std::unique_ptr<AttributeBytesValue> AttributeBytesOptionValue::Clone() const {
    return std::make_unique<AttributeBytesOptionValue>(*this);
}
bool AttributeBytesOptionValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesOptionValue::LessThan(const AttributeBytesValue& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesOptionValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Value=%s", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(),
                m_pId->GetDumpDisplayString(verbose).c_str());
    return text;
}
ByteBuffer AttributeBytesOptionValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesOptionValue::AppendValueState(ByteBuffer& out) const {
    m_pId->AppendTypeAndIdentifierState(out);
}
void AttributeBytesOptionValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, AttributeBytesOptionValue::GetAttributeBytesValueType(), *this);
    m_pId->AppendTypeAndIdentifierState(out);
}
std::size_t AttributeBytesOptionValue::StoreTypeAndValueState(unsigned char* to, std::size_t room) const {
    if (room < 2) return 0;
    const std::size_t id = m_pId->StoreTypeAndIdentifierState(to + 2, room - 2);
    if (id == 0) return 0;
    StoreTypeAndFlag(to, AttributeBytesOptionValue::GetAttributeBytesValueType(), *this);
    return 2 + id;
}
void AttributeBytesOptionValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    m_pId = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(cursor, remaining);
}

// ---- AttributeBytesIntegerValue --------------------------------------------------------

AttributeBytesIntegerValue::~AttributeBytesIntegerValue() = default;

bool AttributeBytesIntegerValue::operator==(const AttributeBytesIntegerValue& other) const {
    return AttributeBytesValue::operator==(other) && m_lValue == other.m_lValue;
}
bool AttributeBytesIntegerValue::operator<(const AttributeBytesIntegerValue& other) const {
    return m_lValue < other.m_lValue;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesIntegerValue::Clone() const {
    return std::make_unique<AttributeBytesIntegerValue>(*this);
}
bool AttributeBytesIntegerValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesIntegerValue::LessThan(const AttributeBytesValue& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesIntegerValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Value=%ld (0x%lx)", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(), m_lValue,
                m_lValue);
    return text;
}
ByteBuffer AttributeBytesIntegerValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesIntegerValue::AppendValueState(ByteBuffer& out) const {
    AppendLong(out, m_lValue);
}
void AttributeBytesIntegerValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, AttributeBytesIntegerValue::GetAttributeBytesValueType(), *this);
    AppendLong(out, m_lValue);
}
std::size_t AttributeBytesIntegerValue::StoreTypeAndValueState(unsigned char* to, std::size_t room) const {
    if (room < 6) return 0;
    StoreLong(StoreTypeAndFlag(to, AttributeBytesIntegerValue::GetAttributeBytesValueType(), *this), m_lValue);
    return 6;
}
void AttributeBytesIntegerValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    m_lValue = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
}

// ---- AttributeBytesStringValue ---------------------------------------------------------

AttributeBytesStringValue::~AttributeBytesStringValue() = default;

bool AttributeBytesStringValue::operator==(const AttributeBytesStringValue& other) const {
    return AttributeBytesValue::operator==(other) && m_sValue.Compare(other.m_sValue) == 0;
}
bool AttributeBytesStringValue::operator<(const AttributeBytesStringValue& other) const {
    return m_sValue.Compare(other.m_sValue) < 0;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesStringValue::Clone() const {
    return std::make_unique<AttributeBytesStringValue>(*this);
}
bool AttributeBytesStringValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesStringValue::LessThan(const AttributeBytesValue& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesStringValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Value='%s'", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(), m_sValue.c_str());
    return text;
}
ByteBuffer AttributeBytesStringValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesStringValue::AppendValueState(ByteBuffer& out) const {
    AppendCountedString(out, m_sValue);
}
void AttributeBytesStringValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, AttributeBytesStringValue::GetAttributeBytesValueType(), *this);
    AppendCountedString(out, m_sValue);
}
std::size_t AttributeBytesStringValue::StoreTypeAndValueState(unsigned char* to, std::size_t room) const {
    const int length = m_sValue.GetLength();
    const std::size_t size = 4 + 2 * static_cast<std::size_t>(length);
    // Longer texts take the append, which raises for a count too large.
    if (length > 32767 || room < size) return 0;
    to = StoreShort(StoreTypeAndFlag(to, AttributeBytesStringValue::GetAttributeBytesValueType(), *this),
                    static_cast<short>(length));
    const WCHAR* from = m_sValue.c_str();
    for (int i = 0; i < length; ++i) to = StoreLittleEndian<std::uint16_t>(to, static_cast<std::uint16_t>(from[i]));
    return size;
}
void AttributeBytesStringValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    m_sValue = ByteBuffer::WalkBufferToGetCountedString(cursor, remaining);
}

// ---- AttributeBytesBooleanValue --------------------------------------------------------

AttributeBytesBooleanValue::~AttributeBytesBooleanValue() = default;

bool AttributeBytesBooleanValue::operator==(const AttributeBytesBooleanValue& other) const {
    return AttributeBytesValue::operator==(other) && m_bValue == other.m_bValue;
}
bool AttributeBytesBooleanValue::operator<(const AttributeBytesBooleanValue& other) const {
    return !m_bValue && other.m_bValue;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesBooleanValue::Clone() const {
    return std::make_unique<AttributeBytesBooleanValue>(*this);
}
bool AttributeBytesBooleanValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesBooleanValue::LessThan(const AttributeBytesValue& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesBooleanValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Value=%s", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(),
                m_bValue ? u"TRUE" : u"FALSE");
    return text;
}
ByteBuffer AttributeBytesBooleanValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesBooleanValue::AppendValueState(ByteBuffer& out) const {
    AppendByte(out, m_bValue ? 1 : 0);
}
void AttributeBytesBooleanValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, AttributeBytesBooleanValue::GetAttributeBytesValueType(), *this);
    AppendByte(out, m_bValue ? 1 : 0);
}
std::size_t AttributeBytesBooleanValue::StoreTypeAndValueState(unsigned char* to, std::size_t room) const {
    if (room < 3) return 0;
    *StoreTypeAndFlag(to, AttributeBytesBooleanValue::GetAttributeBytesValueType(), *this) = m_bValue ? 1 : 0;
    return 3;
}
void AttributeBytesBooleanValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    m_bValue = ByteBuffer::WalkBufferToGetBool(cursor, remaining);
}

// ---- AttributeBytesRangeValue ----------------------------------------------------------

AttributeBytesRangeValue::~AttributeBytesRangeValue() = default;

bool AttributeBytesRangeValue::operator==(const AttributeBytesRangeValue& other) const {
    return AttributeBytesValue::operator==(other) && m_lLow == other.m_lLow && m_lHigh == other.m_lHigh;
}
bool AttributeBytesRangeValue::operator<(const AttributeBytesRangeValue& other) const {
    if (m_lLow != other.m_lLow) return m_lLow < other.m_lLow;
    return m_lHigh < other.m_lHigh;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesRangeValue::Clone() const {
    return std::make_unique<AttributeBytesRangeValue>(*this);
}
bool AttributeBytesRangeValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesRangeValue::LessThan(const AttributeBytesValue& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesRangeValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Low Value=%ld High Value=%ld", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(),
                m_lLow, m_lHigh);
    return text;
}
ByteBuffer AttributeBytesRangeValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesRangeValue::AppendValueState(ByteBuffer& out) const { AppendRangePayload(out, m_lLow, m_lHigh); }
void AttributeBytesRangeValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, AttributeBytesRangeValue::GetAttributeBytesValueType(), *this);
    AppendRangePayload(out, m_lLow, m_lHigh);
}
std::size_t AttributeBytesRangeValue::StoreTypeAndValueState(unsigned char* to, std::size_t room) const {
    if (room < 10) return 0;
    StoreLong(StoreLong(StoreTypeAndFlag(to, AttributeBytesRangeValue::GetAttributeBytesValueType(), *this), m_lLow),
              m_lHigh);
    return 10;
}
void AttributeBytesRangeValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    LONG low = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
    LONG high = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
    SetValue(low, high);
}

// ---- AttributeBytesRangeOfDimensionValue -----------------------------------------------

AttributeBytesRangeOfDimensionValue::~AttributeBytesRangeOfDimensionValue() = default;

bool AttributeBytesRangeOfDimensionValue::operator==(const AttributeBytesRangeOfDimensionValue& other) const {
    return AttributeBytesValue::operator==(other) && m_oLow == other.m_oLow && m_oHigh == other.m_oHigh;
}
bool AttributeBytesRangeOfDimensionValue::operator<(const AttributeBytesRangeOfDimensionValue& other) const {
    if (m_oLow != other.m_oLow) return m_oLow < other.m_oLow;
    return m_oHigh < other.m_oHigh;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesRangeOfDimensionValue::Clone() const {
    return std::make_unique<AttributeBytesRangeOfDimensionValue>(*this);
}
bool AttributeBytesRangeOfDimensionValue::IsEqual(const AttributeBytesValue& other) const {
    return EqualAsKind(*this, other);
}
bool AttributeBytesRangeOfDimensionValue::LessThan(const AttributeBytesValue& other) const {
    return LessAsKind(*this, other);
}
CZString AttributeBytesRangeOfDimensionValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: [%s, %s]", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(),
                m_oLow.GetDumpDisplayString(verbose).c_str(), m_oHigh.GetDumpDisplayString(verbose).c_str());
    return text;
}
ByteBuffer AttributeBytesRangeOfDimensionValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesRangeOfDimensionValue::AppendValueState(ByteBuffer& out) const {
    AppendLong(out, StoredDimension(m_oLow));
    AppendLong(out, StoredDimension(m_oHigh));
}
void AttributeBytesRangeOfDimensionValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    Dimension low = WalkBufferToGetDimension(cursor, remaining);
    Dimension high = WalkBufferToGetDimension(cursor, remaining);
    SetValue(low, high);
}

// ---- AttributeBytesDimensionValue ------------------------------------------------------

AttributeBytesDimensionValue::~AttributeBytesDimensionValue() = default;

bool AttributeBytesDimensionValue::operator==(const AttributeBytesDimensionValue& other) const {
    return AttributeBytesValue::operator==(other) && m_oValue == other.m_oValue;
}
bool AttributeBytesDimensionValue::operator<(const AttributeBytesDimensionValue& other) const {
    return m_oValue < other.m_oValue;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesDimensionValue::Clone() const {
    return std::make_unique<AttributeBytesDimensionValue>(*this);
}
bool AttributeBytesDimensionValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesDimensionValue::LessThan(const AttributeBytesValue& other) const {
    return LessAsKind(*this, other);
}
CZString AttributeBytesDimensionValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Value=%s", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(),
                m_oValue.GetDumpDisplayString(verbose).c_str());
    return text;
}
ByteBuffer AttributeBytesDimensionValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesDimensionValue::AppendValueState(ByteBuffer& out) const {
    AppendLong(out, StoredDimension(m_oValue));
}
void AttributeBytesDimensionValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    m_oValue = WalkBufferToGetDimension(cursor, remaining);
}

// ---- AttributeBytesResolutionValue -----------------------------------------------------

AttributeBytesResolutionValue::~AttributeBytesResolutionValue() = default;

bool AttributeBytesResolutionValue::operator==(const AttributeBytesResolutionValue& other) const {
    return AttributeBytesValue::operator==(other) && m_lCrossFeed == other.m_lCrossFeed &&
           m_lFeed == other.m_lFeed && m_sUnits == other.m_sUnits;
}
bool AttributeBytesResolutionValue::operator<(const AttributeBytesResolutionValue& other) const {
    if (m_lFeed != other.m_lFeed) return m_lFeed < other.m_lFeed;
    return m_lCrossFeed < other.m_lCrossFeed;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesResolutionValue::Clone() const {
    return std::make_unique<AttributeBytesResolutionValue>(*this);
}
bool AttributeBytesResolutionValue::IsEqual(const AttributeBytesValue& other) const {
    return EqualAsKind(*this, other);
}
bool AttributeBytesResolutionValue::LessThan(const AttributeBytesValue& other) const {
    return LessAsKind(*this, other);
}
CZString AttributeBytesResolutionValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Cross-Feed Value=%ld, Feed Value=%ld, Units Value=%ld",
                AttributeBytesValue::GetDumpDisplayString(verbose).c_str(), m_lCrossFeed, m_lFeed,
                static_cast<LONG>(m_sUnits));
    return text;
}
ByteBuffer AttributeBytesResolutionValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesResolutionValue::AppendValueState(ByteBuffer& out) const {
    AppendResolutionPayload(out, m_lFeed, m_lCrossFeed, m_sUnits);
}
void AttributeBytesResolutionValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, AttributeBytesResolutionValue::GetAttributeBytesValueType(), *this);
    AppendResolutionPayload(out, m_lFeed, m_lCrossFeed, m_sUnits);
}
std::size_t AttributeBytesResolutionValue::StoreTypeAndValueState(unsigned char* to, std::size_t room) const {
    if (room < 12) return 0;
    to = StoreTypeAndFlag(to, AttributeBytesResolutionValue::GetAttributeBytesValueType(), *this);
    StoreShort(StoreLong(StoreLong(to, m_lFeed), m_lCrossFeed), m_sUnits);
    return 12;
}
void AttributeBytesResolutionValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    LONG feed = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
    LONG crossFeed = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
    short units = ByteBuffer::WalkBufferToGetShort(cursor, remaining);
    SetValue(crossFeed, feed, units);
}

// ---- AttributeBytesDataBlobValue -------------------------------------------------------

AttributeBytesDataBlobValue::~AttributeBytesDataBlobValue() = default;

bool AttributeBytesDataBlobValue::operator==(const AttributeBytesDataBlobValue& other) const {
    return AttributeBytesValue::operator==(other) && m_oValue == other.m_oValue;
}
bool AttributeBytesDataBlobValue::operator<(const AttributeBytesDataBlobValue& other) const {
    return std::lexicographical_compare(m_oValue.begin(), m_oValue.end(), other.m_oValue.begin(),
                                        other.m_oValue.end());
}
std::unique_ptr<AttributeBytesValue> AttributeBytesDataBlobValue::Clone() const {
    return std::make_unique<AttributeBytesDataBlobValue>(*this);
}
bool AttributeBytesDataBlobValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesDataBlobValue::LessThan(const AttributeBytesValue& other) const {
    return LessAsKind(*this, other);
}
CZString AttributeBytesDataBlobValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    LONG size = static_cast<LONG>(m_oValue.size());
    if (m_oValue.size() >= 80)
        text.Format(u"%s: Value=%ld bytes", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(), size);
    else
        text.Format(u"%s: Value=%ld bytes, '%s'", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(), size,
                    m_oValue.getAsStringValue().c_str());
    return text;
}
ByteBuffer AttributeBytesDataBlobValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesDataBlobValue::AppendValueState(ByteBuffer& out) const {
    AppendCountedBytes(out, m_oValue);
}
void AttributeBytesDataBlobValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    ByteBuffer::WalkBufferToGetCountedBytes(cursor, remaining, m_oValue);
}

// ---- AttributeBytesListValue -----------------------------------------------------------

AttributeBytesListValue::~AttributeBytesListValue() = default;

bool AttributeBytesListValue::operator==(const AttributeBytesListValue& other) const {
    return AttributeBytesValue::operator==(other) && m_byKindOfList == other.m_byKindOfList &&
           m_oList == other.m_oList;
}
bool AttributeBytesListValue::operator<(const AttributeBytesListValue&) const { return false; }
std::unique_ptr<AttributeBytesValue> AttributeBytesListValue::Clone() const {
    return std::make_unique<AttributeBytesListValue>(*this);
}
bool AttributeBytesListValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesListValue::LessThan(const AttributeBytesValue& other) const { return LessAsKind(*this, other); }
CZString AttributeBytesListValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Value is a list (of type %d / 0x%lx)", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(),
                static_cast<int>(m_byKindOfList), static_cast<LONG>(m_byKindOfList));
    return text;
}
ByteBuffer AttributeBytesListValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesListValue::AppendValueState(ByteBuffer& out) const {
    AppendByte(out, m_byKindOfList);
    AppendLong(out, static_cast<LONG>(m_oList.GetAttributeBytesRawListStateSize()));
    m_oList.AppendAttributeBytesRawListState(out);
}
void AttributeBytesListValue::AppendTypeAndValueState(ByteBuffer& out) const {
    AppendTypeAndFlag(out, AttributeBytesListValue::GetAttributeBytesValueType(), *this);
    // The items outweigh the call.
    AttributeBytesListValue::AppendValueState(out);
}
void AttributeBytesListValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    unsigned char kindOfList = ByteBuffer::WalkBufferToGetByte(cursor, remaining);
    DWORD length = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
    if (length > remaining) ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    m_oList.ImportAttributeBytesRawListState(cursor, length);
    cursor += length;
    remaining -= length;
    m_byKindOfList = kindOfList;
}

// ---- AttributeBytesDateTimeValue -------------------------------------------------------

AttributeBytesDateTimeValue::~AttributeBytesDateTimeValue() = default;

bool AttributeBytesDateTimeValue::operator==(const AttributeBytesDateTimeValue& other) const {
    return AttributeBytesValue::operator==(other) && m_oValue == other.m_oValue;
}
bool AttributeBytesDateTimeValue::operator<(const AttributeBytesDateTimeValue& other) const {
    return m_oValue < other.m_oValue;
}
std::unique_ptr<AttributeBytesValue> AttributeBytesDateTimeValue::Clone() const {
    return std::make_unique<AttributeBytesDateTimeValue>(*this);
}
bool AttributeBytesDateTimeValue::IsEqual(const AttributeBytesValue& other) const { return EqualAsKind(*this, other); }
bool AttributeBytesDateTimeValue::LessThan(const AttributeBytesValue& other) const {
    return LessAsKind(*this, other);
}
CZString AttributeBytesDateTimeValue::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"%s: Value='%s'", AttributeBytesValue::GetDumpDisplayString(verbose).c_str(),
                m_oValue.GetDumpDisplayString(verbose).c_str());
    return text;
}
ByteBuffer AttributeBytesDateTimeValue::GetValueState() const {
    ByteBuffer state;
    AppendValueState(state);
    return state;
}
void AttributeBytesDateTimeValue::AppendValueState(ByteBuffer& out) const {
    AppendLittleEndian<std::uint64_t>(out, static_cast<std::uint64_t>(m_oValue.GetAsTime64()));
}
void AttributeBytesDateTimeValue::WalkBufferToSetValue(unsigned char*& cursor, unsigned int& remaining) {
    __int64 seconds = ByteBuffer::WalkBufferToGetTime64(cursor, remaining);
    m_oValue.SetWithTime64(seconds);
}
