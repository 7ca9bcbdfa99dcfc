/*
 * Holds a text as an attribute value. Comparing or assigning across types is settled by a type
 * check before any cast to StringValue, and the text is rewritten inside a ChangeScope.
 */
#include "datamodel/attributes/StringValue.h"

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

StringValue::StringValue() : AttributeValue(AVTE_STRING, false) {}
StringValue::StringValue(const CZString& value) : AttributeValue(AVTE_STRING, true), m_value(value) {}
StringValue::StringValue(const StringValue& other) = default;
StringValue::~StringValue() = default;

CZString StringValue::GetAsCpssString() const { return m_value; }

std::unique_ptr<AttributeValue> StringValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new StringValue(*this));
}
std::unique_ptr<AttributeValue> StringValue::ShallowClone() const { return Clone(); }

bool StringValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_STRING) return false;
    const StringValue& theirs = static_cast<const StringValue&>(other);
    // The base parts must match too, so two values with the same text can still be unequal.
    return AttributeValue::operator==(theirs) && m_value.Compare(theirs.m_value) == 0;
}

bool StringValue::Assign(const AttributeValue& other) {
    // A value of another type is refused and this one stays unchanged.
    if (other.GetAttributeValueType() != AVTE_STRING) return false;
    *this = static_cast<const StringValue&>(other);
    return true;
}

bool StringValue::LessThan(const AttributeValue& other) const {
    // Only two strings are ordered by text; against another type the base class decides.
    if (other.GetAttributeValueType() != AVTE_STRING) return AttributeValue::operator<(other);
    return m_value.Compare(static_cast<const StringValue&>(other).m_value) < 0;
}

CZString StringValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: '%s'", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        m_value.c_str());
}

void StringValue::Dump(bool) const {}

void StringValue::SetValue(const CZString& value) {
    // The scope must open before the text is written, so that the old state is what gets recorded
    // for undo.
    ChangeScope change(*this);
    m_value = value;
    SetSpecifiedFlag(true);
}

StringValue& StringValue::operator=(const StringValue& other) {
    // Self-assignment leaves before the scope opens, so it does not count as a change.
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_value = other.m_value;
    return *this;
}
