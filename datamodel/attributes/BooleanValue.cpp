/*
 * Implements the true/false value: reading it from text, writing it back, comparing, copying and
 * assigning. Assign checks the syntax and then hands over to the assignment operator, which does
 * the change inside one change bracket. Reading accepts several spellings, but writing gives only
 * "true" or "false", so "yes" comes back as "true".
 */
#include "datamodel/attributes/BooleanValue.h"

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {
// Unlisted spellings, such as "True" or an empty text, read as false; they are not reported as
// errors.
bool ReadsAsTrue(const CZString& text) {
    return text.Compare(u"true") == 0 || text.Compare(u"TRUE") == 0 || text.Compare(u"1") == 0 ||
           text.Compare(u"yes") == 0;
}
}  // namespace

BooleanValue::BooleanValue() : AttributeValue(AVTE_BOOLEAN, false) {}
BooleanValue::BooleanValue(bool value) : AttributeValue(AVTE_BOOLEAN, true), m_bValue(value) {}
BooleanValue::BooleanValue(const CZString& text) : AttributeValue(AVTE_BOOLEAN, true), m_bValue(ReadsAsTrue(text)) {}
BooleanValue::BooleanValue(const BooleanValue& other) = default;
BooleanValue::~BooleanValue() = default;

CZString BooleanValue::GetAsCpssString() const { return CZString(m_bValue ? u"true" : u"false"); }

std::unique_ptr<AttributeValue> BooleanValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new BooleanValue(*this));
}
std::unique_ptr<AttributeValue> BooleanValue::ShallowClone() const { return Clone(); }

// The syntax test must come first, since it is what makes the static_cast valid. An unspecified
// value differs from a specified false.
bool BooleanValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_BOOLEAN) return false;
    const BooleanValue& theirs = static_cast<const BooleanValue&>(other);
    return AttributeValue::operator==(theirs) && m_bValue == theirs.m_bValue;
}

bool BooleanValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_BOOLEAN) return false;
    *this = static_cast<const BooleanValue&>(other);
    return true;
}

// Only false before true counts as less. The specified flag plays no part, so an unspecified value
// and a specified false order as equivalent although IsEqual tells them apart.
bool BooleanValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_BOOLEAN) return AttributeValue::operator<(other);
    return !m_bValue && static_cast<const BooleanValue&>(other).m_bValue;
}

CZString BooleanValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: %s", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        m_bValue ? u"true" : u"false");
}

void BooleanValue::Dump(bool) const {}

BooleanValue& BooleanValue::operator=(const BooleanValue& other) {
    // Self-assignment leaves before the bracket opens, so it is not announced as a change.
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_bValue = other.m_bValue;
    return *this;
}
