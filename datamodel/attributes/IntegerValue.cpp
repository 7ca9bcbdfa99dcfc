/*
 * Implements an attribute value that holds one int beside the specified flag of AttributeValue.
 * Text comes in through ReadInteger, which reads short plain digit strings itself and leaves the
 * rest to Number, and goes out through FormatCpssInteger. Operations that take a general
 * AttributeValue test its type before casting, and SetValue and the assignment operator change the
 * number inside a ChangeScope.
 */
#include "datamodel/attributes/IntegerValue.h"

#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

IntegerValue::IntegerValue() : AttributeValue(AVTE_INTEGER, false) {}
IntegerValue::IntegerValue(int value) : AttributeValue(AVTE_INTEGER, true), m_iValue(value) {}
namespace {

// The number of a text of one to nine digits alone, read as Number reads it
// (no sign, separator or blank to take into account); false for any other text.
bool ReadPlainDigits(const CZString& text, int& value) {
    const int length = text.GetLength();
    // Nine digits give at most 999999999, which fits a 32-bit int, while ten could overflow it.
    if (length < 1 || length > 9) return false;
    const WCHAR* s = text.c_str();
    int number = 0;
    for (int i = 0; i < length; ++i) {
        if (s[i] < u'0' || s[i] > u'9') return false;
        // For the text 042 the number runs 0, 4, 42.
        number = number * 10 + (s[i] - u'0');
    }
    // Written only on success, so a refused text leaves the caller's value alone.
    value = number;
    return true;
}

int ReadInteger(const CZString& text) {
    int value = 0;
    return ReadPlainDigits(text, value) ? value : Number(text).GetIntValue(0.499999);
}

}  // namespace

// The value counts as specified even when the text holds no number.
IntegerValue::IntegerValue(const CZString& text) : AttributeValue(AVTE_INTEGER, true), m_iValue(ReadInteger(text)) {}
IntegerValue::IntegerValue(const IntegerValue& other) = default;
IntegerValue::~IntegerValue() = default;

CZString IntegerValue::FormatCpssInteger(int value) {
    return Number(static_cast<LONG>(value)).GetStringValue(0, 0.499999, false, false, true);
}

CZString IntegerValue::GetAsCpssString() const { return FormatCpssInteger(m_iValue); }

std::unique_ptr<AttributeValue> IntegerValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new IntegerValue(*this));
}
// An int has no parts to share, so both kinds of clone are the same.
std::unique_ptr<AttributeValue> IntegerValue::ShallowClone() const { return Clone(); }

bool IntegerValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_INTEGER) return false;
    const IntegerValue& theirs = static_cast<const IntegerValue&>(other);
    return AttributeValue::operator==(theirs) && m_iValue == theirs.m_iValue;
}

bool IntegerValue::Assign(const AttributeValue& other) {
    // A value of another type is refused and this one stays unchanged.
    if (other.GetAttributeValueType() != AVTE_INTEGER) return false;
    *this = static_cast<const IntegerValue&>(other);
    return true;
}

bool IntegerValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_INTEGER) return AttributeValue::operator<(other);
    // Between two integers the number alone decides; the specified flag plays no part.
    return m_iValue < static_cast<const IntegerValue&>(other).m_iValue;
}

CZString IntegerValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: %ld", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        static_cast<LONG>(m_iValue));
}

void IntegerValue::Dump(bool) const {}

void IntegerValue::SetValue(int value) {
    ChangeScope change(*this);
    m_iValue = value;
    SetSpecifiedFlag(true);
}

IntegerValue& IntegerValue::operator=(const IntegerValue& other) {
    // Returning here keeps a self-assignment from opening a change scope.
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_iValue = other.m_iValue;
    return *this;
}
