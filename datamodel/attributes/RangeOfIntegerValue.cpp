#include "datamodel/attributes/RangeOfIntegerValue.h"

#include <climits>
#include <utility>

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

RangeOfIntegerValue::RangeOfIntegerValue() : AttributeValue(AVTE_RANGEOFINTEGER, false) {}

RangeOfIntegerValue::RangeOfIntegerValue(int lower, int upper)
    : AttributeValue(AVTE_RANGEOFINTEGER, true), m_iLower(lower), m_iUpper(upper) {
    Normalise();
}

RangeOfIntegerValue::RangeOfIntegerValue(const CZString& lower, const CZString& upper)
    : RangeOfIntegerValue(ReadLeadingInteger(lower), ReadLeadingInteger(upper)) {}

RangeOfIntegerValue::RangeOfIntegerValue(const RangeOfIntegerValue& other) = default;
RangeOfIntegerValue::~RangeOfIntegerValue() = default;

int RangeOfIntegerValue::ReadLeadingInteger(const CZString& text) {
    const WCHAR* p = text.c_str();
    while (*p == u' ' || *p == u'\t' || *p == u'\n' || *p == u'\r' || *p == u'\v' || *p == u'\f') ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (*p - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

void RangeOfIntegerValue::Normalise() {
    if (m_iUpper < m_iLower) std::swap(m_iLower, m_iUpper);
}

namespace {

// The value's decimal digits (and sign) before end, as "%ld" writes them.
char16_t* WriteDecimal(char16_t* end, long long value) {
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        *--end = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--end = u'-';
    return end;
}

}  // namespace

// "<lower>x<upper>", as formatString("%ldx%ld") writes it.
CZString RangeOfIntegerValue::GetAsCpssString() const {
    char16_t text[48];
    char16_t* const end = text + 48;
    char16_t* upper = WriteDecimal(end, static_cast<LONG>(m_iUpper));
    *--upper = u'x';
    const char16_t* start = WriteDecimal(upper, static_cast<LONG>(m_iLower));
    return CZString(start, static_cast<int>(end - start));
}

std::unique_ptr<AttributeValue> RangeOfIntegerValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new RangeOfIntegerValue(*this));
}
std::unique_ptr<AttributeValue> RangeOfIntegerValue::ShallowClone() const { return Clone(); }

bool RangeOfIntegerValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_RANGEOFINTEGER) return false;
    const RangeOfIntegerValue& theirs = static_cast<const RangeOfIntegerValue&>(other);
    return AttributeValue::operator==(theirs) && m_iLower == theirs.m_iLower && m_iUpper == theirs.m_iUpper;
}

bool RangeOfIntegerValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_RANGEOFINTEGER) return false;
    *this = static_cast<const RangeOfIntegerValue&>(other);
    return true;
}

bool RangeOfIntegerValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_RANGEOFINTEGER) return AttributeValue::operator<(other);
    const RangeOfIntegerValue& theirs = static_cast<const RangeOfIntegerValue&>(other);
    if (m_iLower != theirs.m_iLower) return m_iLower < theirs.m_iLower;
    return m_iUpper < theirs.m_iUpper;
}

CZString RangeOfIntegerValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: (%ld, %ld)", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        static_cast<LONG>(m_iLower), static_cast<LONG>(m_iUpper));
}

void RangeOfIntegerValue::Dump(bool) const {}

void RangeOfIntegerValue::SetValue(int lower, int upper) {
    ChangeScope change(*this);
    m_iLower = lower;
    m_iUpper = upper;
    SetSpecifiedFlag(true);
    Normalise();
}

RangeOfIntegerValue& RangeOfIntegerValue::operator=(const RangeOfIntegerValue& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_iLower = other.m_iLower;
    m_iUpper = other.m_iUpper;
    return *this;
}
