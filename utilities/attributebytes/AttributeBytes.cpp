/*
 * Keeps an identifier and a value together as one record with value semantics, and converts it to
 * and from a byte state. Copies clone both parts, so two records never share one through copying.
 * Writing and reading both go through the identifier first and the value second, and the reader
 * relies on that order because nothing separates the two.
 */
#include "utilities/attributebytes/AttributeBytes.h"

#include "utilities/attributebytes/AttributeBytesValue.h"

AttributeBytes::AttributeBytes(std::unique_ptr<AttributeBytesId> id, std::unique_ptr<AttributeBytesValue> value)
    : m_pId(std::move(id)), m_pValue(std::move(value)) {}

AttributeBytes::AttributeBytes(std::unique_ptr<AttributeBytesId> id, const AttributeBytesValue& value)
    : m_pId(std::move(id)), m_pValue(value.Clone()) {}

AttributeBytes::AttributeBytes(const AttributeBytesId& id, const AttributeBytesValue& value)
    : m_pId(id.Clone()), m_pValue(value.Clone()) {}

// Both parts of other must be present, as they are dereferenced without a test.
AttributeBytes::AttributeBytes(const AttributeBytes& other)
    : m_pId(other.m_pId->Clone()), m_pValue(other.m_pValue->Clone()) {}

AttributeBytes::AttributeBytes(const ByteBuffer& state) { ImportAttributeBytesState(state); }

// Defined here because the header merely declares AttributeBytesValue, and deleting it needs the
// complete type.
AttributeBytes::~AttributeBytes() {
    m_pValue.reset();
    m_pId.reset();
}

// Both clones are made before either member changes, so an exception while cloning leaves this
// record as it was.
AttributeBytes& AttributeBytes::operator=(const AttributeBytes& other) {
    if (this != &other) {
        std::unique_ptr<AttributeBytesId> id = other.m_pId->Clone();
        std::unique_ptr<AttributeBytesValue> value = other.m_pValue->Clone();
        m_pValue = std::move(value);
        m_pId = std::move(id);
    }
    return *this;
}

// The accessors, comparisons and state functions dereference the part, so a null pointer must not
// be stored here.
void AttributeBytes::SetAttributeBytesId(std::unique_ptr<AttributeBytesId> id) { m_pId = std::move(id); }
void AttributeBytes::SetAttributeBytesId(const AttributeBytesId& id) { m_pId = id.Clone(); }
void AttributeBytes::SetAttributeBytesValue(std::unique_ptr<AttributeBytesValue> value) { m_pValue = std::move(value); }
void AttributeBytes::SetAttributeBytesValue(const AttributeBytesValue& value) { m_pValue = value.Clone(); }

bool AttributeBytes::operator==(const AttributeBytes& other) const {
    return m_pId->IsEqual(*other.m_pId) && m_pValue->IsEqual(*other.m_pValue);
}

// Two records with equal identifiers and different values are neither less than the other, yet
// operator== tells them apart.
bool AttributeBytes::operator<(const AttributeBytes& other) const { return m_pId->LessThan(*other.m_pId); }

ByteBuffer AttributeBytes::GetAttributeBytesState() const {
    ByteBuffer state;
    AppendAttributeBytesState(state);
    return state;
}

// Replaces what out held, unlike AppendAttributeBytesState, which adds to its end.
void AttributeBytes::GetAttributeBytesState(ByteBuffer& out) const { out = GetAttributeBytesState(); }

void AttributeBytes::AppendAttributeBytesState(ByteBuffer& out) const {
    m_pId->AppendTypeAndIdentifierState(out);
    m_pValue->AppendTypeAndValueState(out);
}

void AttributeBytes::ImportAttributeBytesState(const ByteBuffer& state) {
    // The walk functions take a non-const cursor, hence the cast. Cursor and count are local, so
    // the caller does not learn how many bytes were used.
    unsigned char* cursor = const_cast<unsigned char*>(state.data());
    unsigned int remaining = static_cast<unsigned int>(state.size());
    std::unique_ptr<AttributeBytesId> id = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(cursor, remaining);
    std::unique_ptr<AttributeBytesValue> value = AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(cursor, remaining);
    // The members are replaced after both walks have returned, so an exception from either leaves
    // the old parts in place.
    m_pValue = std::move(value);
    m_pId = std::move(id);
}

// The caller's cursor and count are passed on by reference, so consecutive calls read consecutive
// records.
AttributeBytesSharedPtr AttributeBytes::WalkBufferToCreateAttributeBytes(unsigned char*& cursor,
                                                                         unsigned int& remaining) {
    std::unique_ptr<AttributeBytesId> id = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(cursor, remaining);
    std::unique_ptr<AttributeBytesValue> value = AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(cursor, remaining);
    return AttributeBytesSharedPtr::Make(std::move(id), std::move(value));
}

CZString AttributeBytes::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"ID=%s value=%s", m_pId->GetDumpDisplayString(verbose).c_str(),
                m_pValue->GetDumpDisplayString(verbose).c_str());
    return text;
}
