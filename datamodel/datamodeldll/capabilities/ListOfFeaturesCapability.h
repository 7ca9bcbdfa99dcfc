#pragma once
// ListOfFeaturesCapability: the members a collection supports, and which of
// them a ZPIF ticket loads, saves and prints. Those are asked of the
// capabilities manager the node was made from (which outlives it) for a
// member the first time it is asked about, not for every member at once;
// whether it prints, which reads a capability list, only when asked.
#include <map>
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
    // False for a member the collection does not support.
    bool IsLoadedFromZpif(const FeatureId& feature) const { return ZpifUseOf(feature).loaded; }
    bool IsSavedInZpif(const FeatureId& feature) const { return ZpifUseOf(feature).saved; }
    bool IsPrintedInZpif(const FeatureId& feature) const;

private:
    struct ZpifUse {
        bool loaded = false;
        bool saved = false;
        // Asked when first wanted: -1 until then.
        signed char printed = -1;
    };
    ZpifUse& ZpifUseOf(const FeatureId& feature) const;
    // The member's path in the collection's context.
    FeatureIdWithContext MemberContext(const FeatureId& member) const;

    // The collection as given, its context settings kept.
    FeatureIdWithContext m_collection;
    SharedFeatureIdSet m_supported;
    CapabilitiesManager* m_manager;
    // Whether the ZPIF ticket is supported at all.
    bool m_zpif = false;
    mutable std::map<FeatureId, ZpifUse> m_zpifUse;
};
