/*
 * Pairs option values with their states and offers them by index. The list is filled by the
 * constructor and has no call that changes it, so a count read once stays right for the node's
 * life and references to its entries last as long as the node.
 */
#pragma once
// OptionCapability: the options the printer supports for a feature, each
// with its interpreted state, in the order of the supported values.
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "utilities/ground/CZString.h"

// Holds its own copies of the value and the state, so it depends on neither source after
// construction.
class KQCORE_API OptionWithState {
public:
    OptionWithState(const ValueId& value, const InterpretedState& state) : m_value(value), m_state(state) {}
    OptionWithState(const OptionWithState& other) = default;
    OptionWithState& operator=(const OptionWithState& other);
    virtual ~OptionWithState();

    const ValueId& GetValueId() const { return m_value; }
    const InterpretedState& GetInterpretedState() const { return m_state; }
    CZString GetOptionDisplayString() const { return m_value.GetDisplayString(); }

private:
    bool IsDisabled() const { return m_state.IsDisabled(); }

    ValueId m_value;
    InterpretedState m_state;
};

class KQCORE_API OptionCapability : public CapabilitiesNode {
public:
    OptionCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                     const CapabilitiesManager& capabilities, const IStateInfoManager* states);
    ~OptionCapability() override;
    CapabilityEnum GetCapabilityType() const override { return OPTION_CAPABILITY; }

    bool SupportsUserDefinedValues() const { return m_bUserDefined; }
    // Signed, while GetOptionWithState takes an unsigned index; valid indexes run from 0 to this
    // count minus one.
    int GetNumberOfValues() const { return static_cast<int>(m_options.size()); }
    // ExceptionIndexOutOfBounds for an index not below the count.
    const OptionWithState& GetOptionWithState(unsigned index) const;
    bool ValueIsSupported(const ValueId& value) const;
    // One message for the whole feature, not per option; it is filled only when the constructor
    // asked the state manager for option states.
    const CZString& GetCombinedOptionInfoButtonMsg() const { return m_infoMsg; }
    const CZString& GetCombinedOptionCbrButtonMsg() const { return m_cbrMsg; }

private:
    bool m_bUserDefined = false;
    std::vector<OptionWithState> m_options;
    CZString m_infoMsg;
    CZString m_cbrMsg;
};
