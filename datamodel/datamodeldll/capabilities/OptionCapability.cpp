/*
 * Builds the option list of a feature by pairing each supported value with a state. Option-syntax
 * features with a state manager get their states and two combined messages from it; otherwise
 * every value is enabled and the messages stay empty. Both paths keep the order in which the
 * values were returned.
 */
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"

#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "utilities/ground/ThrowSupport.h"

OptionWithState& OptionWithState::operator=(const OptionWithState& other) {
    if (this != &other) {
        m_value = other.m_value;
        m_state = other.m_state;
    }
    return *this;
}

OptionWithState::~OptionWithState() = default;

OptionCapability::OptionCapability(const FeatureIdWithContext& feature, const FeaturePolicies& policies,
                                   const CapabilitiesManager& capabilities, const IStateInfoManager* states)
    : CapabilitiesNode(feature, policies, capabilities, states) {
    // The look-ups change only the manager's caches.
    auto& manager = const_cast<CapabilitiesManager&>(capabilities);
    const FeatureIdWithContext& self = GetFeatureIdWithContextRef();
    m_bUserDefined = manager.IsUserDefinable(self, true);
    std::vector<ValueId> values;
    manager.GetSupportedValues(self, values);
    if (states && self.GetFeatureId().GetUniqueSyntax() == AttributeValue::AVTE_OPTION) {
        std::vector<InterpretedState> found;
        states->GetOptionInterpretedStates(self, values, found, true, &m_infoMsg, &m_cbrMsg);
        // Pairs by position and stops at the shorter list: five values with three states give
        // three options.
        for (size_t i = 0; i < values.size() && i < found.size(); ++i) m_options.emplace_back(values[i], found[i]);
        return;
    }
    const InterpretedState enabled(false, CZString(), CZString());
    for (const ValueId& value : values) m_options.emplace_back(value, enabled);
}

OptionCapability::~OptionCapability() = default;

const OptionWithState& OptionCapability::GetOptionWithState(unsigned index) const {
    if (index >= m_options.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return m_options[index];
}

// Compares value numbers only, so a ValueId with another display string still matches. Disabled
// options count as supported too.
bool OptionCapability::ValueIsSupported(const ValueId& value) const {
    for (const OptionWithState& option : m_options)
        if (option.GetValueId().GetValueEnum() == value.GetValueEnum()) return true;
    return false;
}
