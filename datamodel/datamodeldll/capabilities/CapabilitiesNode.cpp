/*
 * Sets up what every capability node shares. The four policy flags and both interpreted states are
 * stored by value while the node is built, so neither the policies nor the state manager is
 * consulted afterwards.
 */
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"

#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"

// m_feature is declared ahead of the flags, so it is ready when the policy queries read it; keep
// that order in the class.
CapabilitiesNode::CapabilitiesNode(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                                   const CapabilitiesManager&, const IStateInfoManager* states)
    : m_feature(*feature.GetFeatureWithoutCpssContextSettings()),
      m_bRequired(policies.IsRequired(m_feature, true)),
      m_bReadOnly(policies.IsReadOnly(m_feature, false)),
      m_bUnknown(policies.IsUnknownFeature(m_feature)),
      m_bStateOnly(policies.IsStateOnlyFeature(m_feature)),
      m_state(false, CZString(), CZString()),
      m_unspecifiedState(false, CZString(), CZString()) {
    if (states) {
        // A null result keeps the enabled state set in the initializer list.
        if (std::shared_ptr<InterpretedState> state = states->GetInterpretedState(m_feature)) m_state = *state;
        if (std::shared_ptr<InterpretedState> state = states->GetUnspecifiedInterpretedState(m_feature))
            m_unspecifiedState = *state;
    }
}

CapabilitiesNode::~CapabilitiesNode() = default;

BooleanCapability::~BooleanCapability() = default;
