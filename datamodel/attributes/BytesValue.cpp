/*
 * Implements the value that holds raw bytes and exchanges them as hexadecimal text. Text is
 * converted once, on construction, and the comparisons then work on the bytes, so the spelling of
 * the digits does not matter. Assign checks the syntax before it uses the assignment operator,
 * which changes flag and bytes within one change bracket.
 */
#include "datamodel/attributes/BytesValue.h"

#include <algorithm>

#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

BytesValue::BytesValue() : AttributeValue(AVTE_BYTES, false) {}
BytesValue::BytesValue(const ByteBuffer& value) : AttributeValue(AVTE_BYTES, true), m_value(value) {}

// Reading and writing normalise the text: "1ff" is stored as the bytes 01 and FF and is written as
// "01FF".
BytesValue::BytesValue(const CZString& hexText) : AttributeValue(AVTE_BYTES, true) {
    // Malformed text is refused rather than stored as an empty value that
    // would pass for real data.
    if (!ByteBuffer::ConvertHexBinaryStringToByteBuffer(hexText, m_value)) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"not hexadecimal text: '%s'", hexText.c_str());
    }
}

BytesValue::BytesValue(const BytesValue& other) = default;
BytesValue::~BytesValue() = default;

CZString BytesValue::GetAsCpssString() const { return ByteBuffer::ConvertByteBufferToHexBinaryString(m_value); }

std::unique_ptr<AttributeValue> BytesValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new BytesValue(*this));
}
std::unique_ptr<AttributeValue> BytesValue::ShallowClone() const { return Clone(); }

// Both the specified flag and the bytes must match, so an unspecified value differs from a
// specified one of no bytes.
bool BytesValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_BYTES) return false;
    const BytesValue& theirs = static_cast<const BytesValue&>(other);
    return AttributeValue::operator==(theirs) && m_value == theirs.m_value;
}

bool BytesValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_BYTES) return false;
    *this = static_cast<const BytesValue&>(other);
    return true;
}

// Compares byte by byte, not by length: 01 7F comes before 02, and 01 comes before 01 00 because a
// prefix is less. The specified flag is ignored.
bool BytesValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_BYTES) return AttributeValue::operator<(other);
    const ByteBuffer& theirs = static_cast<const BytesValue&>(other).m_value;
    return std::lexicographical_compare(m_value.begin(), m_value.end(), theirs.begin(), theirs.end());
}

CZString BytesValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: '%s'", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        GetAsCpssString().c_str());
}

void BytesValue::Dump(bool) const {}

BytesValue& BytesValue::operator=(const BytesValue& other) {
    if (this == &other) return *this;
    // Opened before the first member changes; it closes on return, once flag and bytes are both in
    // place.
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_value = other.m_value;
    return *this;
}
