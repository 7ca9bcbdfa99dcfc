#include "datamodel/attributes/DateTimeValue.h"

#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

DateTimeValue::DateTimeValue() : AttributeValue(AVTE_DATETIME, false) {}
DateTimeValue::DateTimeValue(const UtcTime& value) : AttributeValue(AVTE_DATETIME, true), m_value(value) {}

DateTimeValue::DateTimeValue(const CZString& iso8601Text) : AttributeValue(AVTE_DATETIME, true) {
    // An unreadable text is refused rather than replaced by the current time.
    if (!m_value.SetWithIso8601String(iso8601Text)) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"not an ISO 8601 date and time: '%s'", iso8601Text.c_str());
    }
}

DateTimeValue::DateTimeValue(const DateTimeValue& other) = default;
DateTimeValue::~DateTimeValue() = default;

CZString DateTimeValue::GetAsCpssString() const { return m_value.GetAsIso8601String(); }

std::unique_ptr<AttributeValue> DateTimeValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new DateTimeValue(*this));
}
std::unique_ptr<AttributeValue> DateTimeValue::ShallowClone() const { return Clone(); }

bool DateTimeValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_DATETIME) return false;
    const DateTimeValue& theirs = static_cast<const DateTimeValue&>(other);
    return AttributeValue::operator==(theirs) && m_value == theirs.m_value;
}

bool DateTimeValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_DATETIME) return false;
    *this = static_cast<const DateTimeValue&>(other);
    return true;
}

bool DateTimeValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_DATETIME) return AttributeValue::operator<(other);
    return m_value < static_cast<const DateTimeValue&>(other).m_value;
}

CZString DateTimeValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: '%s'", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        m_value.GetDumpDisplayString(verbose).c_str());
}

void DateTimeValue::Dump(bool) const {}

void DateTimeValue::SetValue(const UtcTime& value) {
    ChangeScope change(*this);
    m_value = value;
    SetSpecifiedFlag(true);
}

void DateTimeValue::SetValue(const CZString& iso8601Text) {
    UtcTime parsed(m_value);
    if (!parsed.SetWithIso8601String(iso8601Text)) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"not an ISO 8601 date and time: '%s'", iso8601Text.c_str());
    }
    SetValue(parsed);
}

DateTimeValue& DateTimeValue::operator=(const DateTimeValue& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_value = other.m_value;
    return *this;
}
