#pragma once
// The capability nodes of ranges and resolutions: RangeCapability (never
// empty; the whole int range without a declared one), RangeOfDimensionCapability
// and ResolutionCapability (possibly empty).
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/settings/Resolution.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class KQCORE_API RangeCapability : public CapabilitiesNode {
public:
    RangeCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                    const CapabilitiesManager& capabilities, const IStateInfoManager* states);
    ~RangeCapability() override;
    CapabilityEnum GetCapabilityType() const override { return RANGE_CAPABILITY; }

    unsigned GetNumberOfValues() const { return static_cast<unsigned>(m_ranges.size()); }
    // ExceptionIndexOutOfBounds for an index not below the count.
    RangeOfInteger GetRangeValueByIndex(unsigned index) const;
    void GetRangeValues(int& lower, int& upper) const;
    // The bounds as thousandths of a millimetre.
    void GetDimensionRangeValues(Dimension& lower, Dimension& upper) const;
    void GetDimensionRangeValuesByIndex(Dimension& lower, Dimension& upper, unsigned index) const;
    // From the smallest lower bound to the largest upper bound.
    RangeOfInteger GetLargestAndSmallestRangeValues() const;

private:
    std::vector<RangeOfInteger> m_ranges;
};

class KQCORE_API RangeOfDimensionCapability : public CapabilitiesNode {
public:
    RangeOfDimensionCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                               const CapabilitiesManager& capabilities, const IStateInfoManager* states);
    ~RangeOfDimensionCapability() override;
    CapabilityEnum GetCapabilityType() const override { return RANGE_OF_DIMENSION_CAPABILITY; }
    void GetRangeValues(Dimension& lower, Dimension& upper) const {
        lower = m_lower;
        upper = m_upper;
    }

private:
    Dimension m_lower;
    Dimension m_upper;
};

class KQCORE_API ResolutionCapability : public CapabilitiesNode {
public:
    ResolutionCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                         const CapabilitiesManager& capabilities, const IStateInfoManager* states);
    ~ResolutionCapability() override;
    CapabilityEnum GetCapabilityType() const override { return RESOLUTION_CAPABILITY; }

    unsigned GetNumberOfValues() const { return static_cast<unsigned>(m_resolutions.size()); }
    // ExceptionIndexOutOfBounds for an index not below the count.
    Resolution GetResolutionByIndex(unsigned index) const;
    void GetResolutions(std::vector<Resolution>& out) const { out = m_resolutions; }

private:
    std::vector<Resolution> m_resolutions;
};
