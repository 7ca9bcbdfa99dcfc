#include "datamodel/datamodeldll/capabilities/StringCapability.h"

#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"

StringCapability::StringCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                                   const CapabilitiesManager& capabilities, const IStateInfoManager* states)
    : CapabilitiesNode(feature, policies, capabilities, states) {
    // The look-ups change only the manager's caches.
    auto& manager = const_cast<CapabilitiesManager&>(capabilities);
    m_supportedCharacters = manager.GetSupportedCharacters(feature);
    int lower = m_iMin, upper = m_iMax;
    if (manager.GetIntRange(feature, lower, upper)) {
        m_iMin = lower;
        m_iMax = upper;
    }
}

StringCapability::~StringCapability() = default;
