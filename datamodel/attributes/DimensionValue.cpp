#include "datamodel/attributes/DimensionValue.h"

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

DimensionValue::DimensionValue() : AttributeValue(AVTE_DIMENSION, false) {}
DimensionValue::DimensionValue(const Dimension& value) : AttributeValue(AVTE_DIMENSION, true), m_value(value) {}
DimensionValue::DimensionValue(const CZString& text, Dimension::UnitsEnum units)
    : AttributeValue(AVTE_DIMENSION, true), m_value(text, units) {}
DimensionValue::DimensionValue(const DimensionValue& other) = default;
DimensionValue::~DimensionValue() = default;

CZString DimensionValue::FormatCpssDimension(const Dimension& value) {
    return value.GetStringValue(Dimension::HUNDREDTHS_OF_MILLIMETERS, 0, 0.499999, false, true);
}

CZString DimensionValue::GetAsCpssString() const { return FormatCpssDimension(m_value); }

std::unique_ptr<AttributeValue> DimensionValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new DimensionValue(*this));
}
std::unique_ptr<AttributeValue> DimensionValue::ShallowClone() const { return Clone(); }

bool DimensionValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_DIMENSION) return false;
    const DimensionValue& theirs = static_cast<const DimensionValue&>(other);
    return AttributeValue::operator==(theirs) && m_value == theirs.m_value;
}

bool DimensionValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_DIMENSION) return false;
    *this = static_cast<const DimensionValue&>(other);
    return true;
}

bool DimensionValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_DIMENSION) return AttributeValue::operator<(other);
    return m_value < static_cast<const DimensionValue&>(other).m_value;
}

CZString DimensionValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: %s", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        m_value.GetDumpDisplayString(verbose).c_str());
}

void DimensionValue::Dump(bool) const {}

void DimensionValue::SetValue(const Dimension& value) {
    ChangeScope change(*this);
    m_value = value;
    SetSpecifiedFlag(true);
}

DimensionValue& DimensionValue::operator=(const DimensionValue& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_value = other.m_value;
    return *this;
}
