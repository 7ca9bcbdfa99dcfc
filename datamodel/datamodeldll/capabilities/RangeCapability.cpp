/*
 * Reads integer ranges, a dimension range or resolutions from the capabilities manager while a
 * node is built, then answers from the stored copies. RangeCapability always ends up with at least
 * one range, and its getters without an index rely on that by using the first entry. Getters with
 * an index check it and throw instead. The integer bounds can also be read as dimensions, in
 * thousandths of a millimeter.
 */
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"

#include <climits>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "utilities/ground/ThrowSupport.h"

namespace {
// The look-ups change only the manager's caches.
CapabilitiesManager& Manager(const CapabilitiesManager& capabilities) {
    return const_cast<CapabilitiesManager&>(capabilities);
}

// Scales nothing, only attaches the unit: 210000 becomes a dimension of 210 mm.
Dimension Thousandths(int value) {
    return Dimension(Number(static_cast<LONG>(value)), Dimension::THOUSANDTHS_OF_MILLIMETERS);
}
}  // namespace

RangeCapability::RangeCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                                 const CapabilitiesManager& capabilities, const IStateInfoManager* states)
    : CapabilitiesNode(feature, policies, capabilities, states) {
    Manager(capabilities).GetListOfRanges(feature, m_ranges);
    // Fallback to the single range when no list exists. Whatever that look-up does, one entry is
    // added, which keeps front() valid in the getters below.
    if (m_ranges.empty()) {
        // Preset to the widest int range because the result of GetIntRange is not checked; bounds
        // it leaves alone mean no limit.
        int lower = INT_MIN, upper = INT_MAX;
        Manager(capabilities).GetIntRange(feature, lower, upper);
        m_ranges.emplace_back(lower, upper);
    }
}

RangeCapability::~RangeCapability() = default;

RangeOfInteger RangeCapability::GetRangeValueByIndex(unsigned index) const {
    if (index >= m_ranges.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return m_ranges[index];
}

// Gives the first range only. For a feature with several, use the index or
// GetLargestAndSmallestRangeValues.
void RangeCapability::GetRangeValues(int& lower, int& upper) const {
    lower = m_ranges.front().GetLowerBound();
    upper = m_ranges.front().GetUpperBound();
}

void RangeCapability::GetDimensionRangeValues(Dimension& lower, Dimension& upper) const {
    lower = Thousandths(m_ranges.front().GetLowerBound());
    upper = Thousandths(m_ranges.front().GetUpperBound());
}

void RangeCapability::GetDimensionRangeValuesByIndex(Dimension& lower, Dimension& upper, unsigned index) const {
    if (index >= m_ranges.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    lower = Thousandths(m_ranges[index].GetLowerBound());
    upper = Thousandths(m_ranges[index].GetUpperBound());
}

// Spans all ranges, including gaps between them: 1 to 5 and 10 to 20 give 1 to 20, though 7 lies
// in neither. A value inside the result is therefore not proven to be supported.
RangeOfInteger RangeCapability::GetLargestAndSmallestRangeValues() const {
    int lower = m_ranges.front().GetLowerBound(), upper = m_ranges.front().GetUpperBound();
    for (const RangeOfInteger& range : m_ranges) {
        if (range.GetLowerBound() < lower) lower = range.GetLowerBound();
        if (range.GetUpperBound() > upper) upper = range.GetUpperBound();
    }
    return RangeOfInteger(lower, upper);
}

RangeOfDimensionCapability::RangeOfDimensionCapability(const FeatureIdWithContext& feature,
                                                       const FeaturePolicies& policies,
                                                       const CapabilitiesManager& capabilities,
                                                       const IStateInfoManager* states)
    : CapabilitiesNode(feature, policies, capabilities, states) {
    Dimension lower, upper;
    // The bounds are taken over only on success; otherwise the members keep their initial values,
    // whatever the look-up wrote to the locals.
    if (Manager(capabilities).GetDimensionRange(feature, lower, upper)) {
        m_lower = lower;
        m_upper = upper;
    }
}

RangeOfDimensionCapability::~RangeOfDimensionCapability() = default;

ResolutionCapability::ResolutionCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                                           const CapabilitiesManager& capabilities, const IStateInfoManager* states)
    : CapabilitiesNode(feature, policies, capabilities, states) {
    // The result is not checked: if the look-up adds nothing, the list stays empty and every index
    // throws.
    Manager(capabilities).GetSupportedResolutions(feature, m_resolutions);
}

ResolutionCapability::~ResolutionCapability() = default;

Resolution ResolutionCapability::GetResolutionByIndex(unsigned index) const {
    if (index >= m_resolutions.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return m_resolutions[index];
}
