#include "datamodel/attributes/PageSizeValue.h"

#include "datamodel/attributes/DimensionValue.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

PageSizeValue::PageSizeValue() : AttributeValue(AVTE_PAGESIZE, false) {}
PageSizeValue::PageSizeValue(const PageSizeValue& other) = default;
PageSizeValue::~PageSizeValue() = default;

CZString PageSizeValue::GetAsCpssString() const {
    return ZelorUtilities::formatString("%sx%s", DimensionValue::FormatCpssDimension(m_first).c_str(),
                                        DimensionValue::FormatCpssDimension(m_second).c_str());
}

std::unique_ptr<AttributeValue> PageSizeValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new PageSizeValue(*this));
}
std::unique_ptr<AttributeValue> PageSizeValue::ShallowClone() const { return Clone(); }

bool PageSizeValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_PAGESIZE) return false;
    const PageSizeValue& theirs = static_cast<const PageSizeValue&>(other);
    return AttributeValue::operator==(theirs) && m_first == theirs.m_first && m_second == theirs.m_second;
}

bool PageSizeValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_PAGESIZE) return false;
    *this = static_cast<const PageSizeValue&>(other);
    return true;
}

bool PageSizeValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_PAGESIZE) return AttributeValue::operator<(other);
    const PageSizeValue& theirs = static_cast<const PageSizeValue&>(other);
    if (!(m_first == theirs.m_first)) return m_first < theirs.m_first;
    return m_second < theirs.m_second;
}

CZString PageSizeValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString(
        "%s: (%s,%s) in millimeters", AttributeValue::GetDumpDisplayString(verbose).c_str(),
        m_first.GetStringValue(Dimension::MILLIMETERS, 2, 0.499999, false, true).c_str(),
        m_second.GetStringValue(Dimension::MILLIMETERS, 2, 0.499999, false, true).c_str());
}

void PageSizeValue::Dump(bool) const {}

PageSizeValue& PageSizeValue::operator=(const PageSizeValue& other) {
    // Deliberately outside any change bracket.
    if (this == &other) return *this;
    AttributeValue::operator=(other);
    m_first = other.m_first;
    m_second = other.m_second;
    return *this;
}
