#include "datamodel/datamodeldll/settings/RangeOfInteger.h"

#include <utility>

#include "platform/system/WinTypes.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

RangeOfInteger::RangeOfInteger(int lower, int upper) { SetValue(lower, upper); }

void RangeOfInteger::SetValue(int lower, int upper) {
    m_iLower = lower;
    m_iUpper = upper;
    if (m_iUpper < m_iLower) std::swap(m_iLower, m_iUpper);
}

bool RangeOfInteger::IsInRange(int value) const { return m_iLower <= value && value <= m_iUpper; }

DataModelIds::RangeCompareEnum RangeOfInteger::Compare(const RangeOfInteger& other) const {
    if (*this == other) return DataModelIds::RANGE_COMPARE_EQUAL;
    // Ranges without a common value do not overlap.
    if (m_iUpper < other.m_iLower || other.m_iUpper < m_iLower) return DataModelIds::RANGE_COMPARE_NO_OVERLAP;
    if (m_iLower > other.m_iLower)
        return m_iUpper > other.m_iUpper ? DataModelIds::RANGE_COMPARE_A_AFTER_B : DataModelIds::RANGE_COMPARE_A_INSIDE_B;
    return m_iUpper < other.m_iUpper ? DataModelIds::RANGE_COMPARE_A_BEFORE_B : DataModelIds::RANGE_COMPARE_A_COVERS_B;
}

bool RangeOfInteger::operator==(const RangeOfInteger& other) const {
    return m_iLower == other.m_iLower && m_iUpper == other.m_iUpper;
}

bool RangeOfInteger::operator<(const RangeOfInteger& other) const {
    if (m_iLower != other.m_iLower) return m_iLower < other.m_iLower;
    return m_iUpper < other.m_iUpper;
}

CZString RangeOfInteger::GetDumpDisplayString(bool) const {
    return ZelorUtilities::formatString("(%ld, %ld)", static_cast<LONG>(m_iLower), static_cast<LONG>(m_iUpper));
}
