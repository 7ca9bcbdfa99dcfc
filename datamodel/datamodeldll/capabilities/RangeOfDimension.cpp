#include "datamodel/datamodeldll/capabilities/RangeOfDimension.h"

#include <utility>

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

RangeOfDimension::RangeOfDimension()
    : m_lower(0.0, Dimension::MILLIMETERS), m_upper(0.0, Dimension::MILLIMETERS) {}

RangeOfDimension::RangeOfDimension(const Dimension& lower, const Dimension& upper) { SetValue(lower, upper); }

RangeOfDimension::~RangeOfDimension() = default;

bool RangeOfDimension::AreEquivalent(const Dimension& a, const Dimension& b) {
    return Dimension::IsEquivalent(a, b, Dimension::THOUSANDTHS_OF_MILLIMETERS, 0, 0.499999);
}

void RangeOfDimension::SetValue(const Dimension& lower, const Dimension& upper) {
    m_lower = lower;
    m_upper = upper;
    if (m_upper < m_lower) std::swap(m_lower, m_upper);
}

bool RangeOfDimension::IsInRange(const Dimension& value) const {
    return (AreEquivalent(value, m_lower) || value > m_lower) && (AreEquivalent(value, m_upper) || value < m_upper);
}

DataModelIds::RangeCompareEnum RangeOfDimension::Compare(const RangeOfDimension& other) const {
    const bool upperEquivalent = AreEquivalent(m_upper, other.m_upper);
    // Ranges without a common length do not overlap.
    if ((m_upper < other.m_lower && !AreEquivalent(m_upper, other.m_lower)) ||
        (other.m_upper < m_lower && !AreEquivalent(other.m_upper, m_lower)))
        return DataModelIds::RANGE_COMPARE_NO_OVERLAP;
    if (AreEquivalent(m_lower, other.m_lower)) {
        if (upperEquivalent) return DataModelIds::RANGE_COMPARE_EQUAL;
        return m_upper > other.m_upper ? DataModelIds::RANGE_COMPARE_A_COVERS_B : DataModelIds::RANGE_COMPARE_A_BEFORE_B;
    }
    if (m_lower < other.m_lower)
        return upperEquivalent || m_upper > other.m_upper ? DataModelIds::RANGE_COMPARE_A_COVERS_B
                                                          : DataModelIds::RANGE_COMPARE_A_BEFORE_B;
    if (m_lower > other.m_lower)
        return upperEquivalent || m_upper < other.m_upper ? DataModelIds::RANGE_COMPARE_A_INSIDE_B
                                                          : DataModelIds::RANGE_COMPARE_A_AFTER_B;
    return DataModelIds::RANGE_COMPARE_NO_OVERLAP;
}

RangeOfDimension RangeOfDimension::Intersect(const RangeOfDimension& other) const {
    if (Compare(other) == DataModelIds::RANGE_COMPARE_NO_OVERLAP) return RangeOfDimension();
    Dimension lower = m_lower;
    Dimension upper = m_upper;
    if (lower < other.m_lower) lower = other.m_lower;
    if (upper > other.m_upper) upper = other.m_upper;
    return RangeOfDimension(lower, upper);
}

bool RangeOfDimension::operator==(const RangeOfDimension& other) const {
    return AreEquivalent(m_lower, other.m_lower) && AreEquivalent(m_upper, other.m_upper);
}

bool RangeOfDimension::operator<(const RangeOfDimension& other) const {
    if (AreEquivalent(m_lower, other.m_lower)) return m_upper < other.m_upper;
    return m_lower < other.m_lower;
}

CZString RangeOfDimension::GetDumpDisplayString(bool) const {
    return ZelorUtilities::formatString("(%s, %s)", m_lower.GetDumpDisplayString(false).c_str(),
                                        m_upper.GetDumpDisplayString(false).c_str());
}
