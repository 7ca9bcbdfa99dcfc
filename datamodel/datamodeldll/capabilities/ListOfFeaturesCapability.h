#pragma once
// ListOfFeaturesCapability: the members a collection supports, and which of
// them a ZPIF ticket loads, saves and prints.
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"

class KQCORE_API ListOfFeaturesCapability : public CapabilitiesNode {
public:
    ListOfFeaturesCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                             const CapabilitiesManager& capabilities, const IStateInfoManager* states);
    ~ListOfFeaturesCapability() override;
    CapabilityEnum GetCapabilityType() const override { return LIST_OF_FEATURES_CAPABILITY; }

    bool IsSupported(FeatureId feature) const { return m_supported.IsFeatureIdInSet(feature); }
    unsigned GetNumberOfFeatures() const { return m_supported.GetSize(); }
    // In the set's order; ExceptionIndexOutOfBounds for an index not below the count.
    const FeatureId& GetFeatureId(unsigned index) const;
    bool IsLoadedFromZpif(const FeatureId& feature) const { return m_loaded.IsFeatureIdInSet(feature); }
    bool IsSavedInZpif(const FeatureId& feature) const { return m_saved.IsFeatureIdInSet(feature); }
    bool IsPrintedInZpif(const FeatureId& feature) const { return m_printed.IsFeatureIdInSet(feature); }

private:
    SharedFeatureIdSet m_supported;
    SharedFeatureIdSet m_loaded;
    SharedFeatureIdSet m_saved;
    SharedFeatureIdSet m_printed;
};
