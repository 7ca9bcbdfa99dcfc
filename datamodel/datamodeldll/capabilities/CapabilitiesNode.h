#pragma once
// CapabilitiesNode: an owned snapshot of one feature's capabilities and
// state, taken when the node is built (it does not follow later changes).
// The base holds what every feature has; subclasses add the capability of
// the feature's syntax.
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"

class CapabilitiesManager;
class FeaturePolicies;
class IStateInfoManager;

class KQCORE_API CapabilitiesNode {
public:
    enum CapabilityEnum : int {
        LIST_OF_FEATURES_CAPABILITY = 1,
        OPTION_CAPABILITY = 2,
        RANGE_CAPABILITY = 3,
        RANGE_OF_DIMENSION_CAPABILITY = 4,
        BOOLEAN_CAPABILITY = 5,
        RESOLUTION_CAPABILITY = 6,
        STRING_CAPABILITY = 7,
    };

    CapabilitiesNode(const CapabilitiesNode&) = delete;
    CapabilitiesNode& operator=(const CapabilitiesNode&) = delete;
    virtual ~CapabilitiesNode();
    virtual CapabilityEnum GetCapabilityType() const = 0;
    virtual void Dump() const {}

    bool IsRequired() const { return m_bRequired; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsUnknownFeature() const { return m_bUnknown; }
    bool IsStateOnlyFeature() const { return m_bStateOnly; }
    const InterpretedState& GetInterpretedState() const { return m_state; }
    const InterpretedState& GetUnspecifiedInterpretedState() const { return m_unspecifiedState; }

protected:
    // The feature is described without its CPSS context settings; the
    // state-information manager may be null (both states then enabled).
    CapabilitiesNode(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                     const CapabilitiesManager& capabilities, const IStateInfoManager* states);
    const FeatureIdWithContext& GetFeatureIdWithContextRef() const { return m_feature; }

private:
    bool IsDisabled() const { return m_state.IsDisabled(); }

    FeatureIdWithContext m_feature;
    bool m_bRequired;
    bool m_bReadOnly;
    bool m_bUnknown;
    bool m_bStateOnly;
    InterpretedState m_state;
    InterpretedState m_unspecifiedState;
};

class KQCORE_API BooleanCapability : public CapabilitiesNode {
public:
    BooleanCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                      const CapabilitiesManager& capabilities, const IStateInfoManager* states)
        : CapabilitiesNode(feature, policies, capabilities, states) {}
    ~BooleanCapability() override;
    CapabilityEnum GetCapabilityType() const override { return BOOLEAN_CAPABILITY; }
};
