/*
 * Builds, compares and prints the strength vector of a feature. The first three elements each hold
 * one choice of a pair (0 or 1, 2 or 3, 4 or 5) and the ordering numbers follow, so an earlier
 * element outweighs all later ones.
 */
#include "constraintengine/rules/features/FeaturePriority.h"

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

FeaturePriority::FeaturePriority() = default;

FeaturePriority::FeaturePriority(bool immutable, const std::uint32_t* first, const std::uint32_t* last) {
    m_priority.reserve(3 + static_cast<size_t>(last - first));
    m_priority.push_back(immutable ? 0u : 1u);
    m_priority.push_back(FCP_NON_USER_INTENDED_CHANGE);
    m_priority.push_back(FCP_NON_FEATURE_SYNC);
    m_priority.insert(m_priority.end(), first, last);
}

bool FeaturePriority::IsImmutable() const { return IsInitialized() && m_priority[0] == FCP_IMMUTABLE; }

void FeaturePriority::SetFeatureChangePriority(FeatureChangePriorityEnum value) {
    if (!IsInitialized() || value < 0 || value > FCP_NON_FEATURE_SYNC) return;
    // Halving maps each pair to its slot: 0 and 1 go to element 0, 2 and 3 to element 1, 4 and 5
    // to element 2.
    size_t element = static_cast<size_t>(value) / 2;
    if (element < m_priority.size()) m_priority[element] = static_cast<std::uint32_t>(value);
}

bool FeaturePriority::operator<(const FeaturePriority& other) const {
    if (&other == this || !IsInitialized() || !other.IsInitialized()) return false;
    // The operands are swapped because the smaller vector is the stronger one: {1, 3, 5} < {1, 2,
    // 5} is true, since 2 comes before 3.
    return std::lexicographical_compare(other.m_priority.begin(), other.m_priority.end(), m_priority.begin(),
                                        m_priority.end());
}

bool FeaturePriority::operator==(const FeaturePriority& other) const {
    if (&other == this) return true;
    // Two separate uninitialised priorities are not equal, though each equals itself.
    return IsInitialized() && other.IsInitialized() && m_priority == other.m_priority;
}

CZString FeaturePriority::GetDumpDisplayString(bool) const {
    if (!IsInitialized()) return CZString(u"FeaturePriority: NOT INITIALIZED");
    CZString text(m_priority[0] != FCP_IMMUTABLE ? u"FeaturePriority: 1(mutable)" : u"FeaturePriority: 0(immutable)");
    if (m_priority.size() > 1)
        text +=
            m_priority[1] == FCP_USER_INTENDED_CHANGE ? u".2(user-intended-change)" : u".3(non-user-intended-change)";
    if (m_priority.size() > 2)
        text += m_priority[2] == FCP_FEATURE_SYNC ? u".4(feature-sync)" : u".5(non-feature-sync)";
    for (size_t i = 3; i < m_priority.size(); ++i)
        text += ZelorUtilities::formatString(u".%ld", static_cast<std::int32_t>(m_priority[i]));
    return text;
}
