#include "datamodel/attributes/RangeOfDimensionValue.h"

#include <utility>

#include "datamodel/attributes/DimensionValue.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

RangeOfDimensionValue::RangeOfDimensionValue() : AttributeValue(AVTE_RANGEOFDIMENSION, false) {}

RangeOfDimensionValue::RangeOfDimensionValue(const Dimension& lower, const Dimension& upper)
    : AttributeValue(AVTE_RANGEOFDIMENSION, true), m_lower(lower), m_upper(upper) {
    Normalise();
}

RangeOfDimensionValue::RangeOfDimensionValue(const CZString& lower, const CZString& upper, Dimension::UnitsEnum units)
    : RangeOfDimensionValue(Dimension(lower, units), Dimension(upper, units)) {}

RangeOfDimensionValue::RangeOfDimensionValue(const RangeOfDimensionValue& other) = default;
RangeOfDimensionValue::~RangeOfDimensionValue() = default;

void RangeOfDimensionValue::Normalise() {
    if (m_upper < m_lower) std::swap(m_lower, m_upper);
}

CZString RangeOfDimensionValue::GetAsCpssString() const {
    return ZelorUtilities::formatString("%sx%s", DimensionValue::FormatCpssDimension(m_lower).c_str(),
                                        DimensionValue::FormatCpssDimension(m_upper).c_str());
}

std::unique_ptr<AttributeValue> RangeOfDimensionValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new RangeOfDimensionValue(*this));
}
std::unique_ptr<AttributeValue> RangeOfDimensionValue::ShallowClone() const { return Clone(); }

bool RangeOfDimensionValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_RANGEOFDIMENSION) return false;
    const RangeOfDimensionValue& theirs = static_cast<const RangeOfDimensionValue&>(other);
    return AttributeValue::operator==(theirs) && m_lower == theirs.m_lower && m_upper == theirs.m_upper;
}

bool RangeOfDimensionValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_RANGEOFDIMENSION) return false;
    *this = static_cast<const RangeOfDimensionValue&>(other);
    return true;
}

bool RangeOfDimensionValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_RANGEOFDIMENSION) return AttributeValue::operator<(other);
    const RangeOfDimensionValue& theirs = static_cast<const RangeOfDimensionValue&>(other);
    if (!(m_lower == theirs.m_lower)) return m_lower < theirs.m_lower;
    return m_upper < theirs.m_upper;
}

CZString RangeOfDimensionValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: (%s, %s)", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        m_lower.GetDumpDisplayString(verbose).c_str(),
                                        m_upper.GetDumpDisplayString(verbose).c_str());
}

void RangeOfDimensionValue::Dump(bool) const {}

void RangeOfDimensionValue::SetValue(const Dimension& lower, const Dimension& upper) {
    ChangeScope change(*this);
    m_lower = lower;
    m_upper = upper;
    SetSpecifiedFlag(true);
    Normalise();
}

RangeOfDimensionValue& RangeOfDimensionValue::operator=(const RangeOfDimensionValue& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_lower = other.m_lower;
    m_upper = other.m_upper;
    return *this;
}
