#include "constraintengine/state/StateInfoManagerMkII.h"

#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/rules/features/OptionFeatureInfo.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

// The generic item of a list stands for the feature in the list's context.
FeatureIdWithContext Normalise(const FeatureIdWithContext& feature) {
    if (feature.GetNumberOfComponents() == 0 || !feature.GetLeafAttributeId().IsEqual(ListOfValuesItemId(0)))
        return feature;
    std::unique_ptr<FeatureIdWithContext> context = feature.GetContext();
    if (!context) return feature;
    return FeatureIdWithContext(*context, feature.GetFeatureId());
}

std::shared_ptr<InterpretedState> Enabled() {
    return MakeSmallShared<InterpretedState>(false, CZString(), CZString());
}

}  // namespace

bool StateInfoManagerMkII::LinkLess::operator()(const Link& a, const Link& b) const {
    if (a.first.LessThan(b.first)) return true;
    if (b.first.LessThan(a.first)) return false;
    if (a.second.first.LessThan(b.second.first)) return true;
    if (b.second.first.LessThan(a.second.first)) return false;
    return a.second.second.GetValueEnum() < b.second.second.GetValueEnum();
}

StateInfoManagerMkII::StateInfoManagerMkII(IConstraintEngineMkIIHost* host) : m_host(host) {}

StateInfoManagerMkII::~StateInfoManagerMkII() = default;

std::shared_ptr<InterpretedState> StateInfoManagerMkII::GetInterpretedState(const FeatureIdWithContext& feature) const {
    FeatureInfoSharedPtr record = m_host ? m_host->GetFeatureInfo(Normalise(feature), false) : nullptr;
    return record ? record->GetFeatureInterpretedState() : Enabled();
}

std::shared_ptr<InterpretedState> StateInfoManagerMkII::GetUnspecifiedInterpretedState(
    const FeatureIdWithContext& feature) const {
    FeatureInfoSharedPtr record = m_host ? m_host->GetFeatureInfo(Normalise(feature), false) : nullptr;
    return record ? record->GetUnspecifiedInterpretedState() : Enabled();
}

int StateInfoManagerMkII::GetOptionInterpretedStates(const FeatureIdWithContext& feature,
                                                     const std::vector<ValueId>& values,
                                                     std::vector<InterpretedState>& states, bool includeDisabled,
                                                     CZString* infoText, CZString* cbrText) const {
    FeatureInfoSharedPtr record = m_host ? m_host->GetFeatureInfo(Normalise(feature), false) : nullptr;
    if (!record) {
        for (size_t i = 0; i < values.size(); ++i) states.push_back(*Enabled());
        return 0;
    }
    if (record->GetKind() != FeatureInfo::FIK_OPTION) return 0;
    CZString info;
    CZString cbr;
    static_cast<OptionFeatureInfo&>(*record).GetOptionInterpretedStates(values, includeDisabled, states,
                                                                       infoText ? *infoText : info,
                                                                       cbrText ? *cbrText : cbr);
    return 0;
}

void StateInfoManagerMkII::AddOptionLink(const FeatureIdWithContext& feature, const ValueId& value,
                                         const FeatureIdWithContext& otherFeature, const ValueId& otherValue) {
    m_optionLinks[otherValue].insert(LinkLess::Link(otherFeature, std::make_pair(feature, value)));
}

size_t StateInfoManagerMkII::GetOptionLinkCount(const ValueId& otherValue) const {
    auto found = m_optionLinks.find(otherValue);
    return found == m_optionLinks.end() ? 0 : found->second.size();
}
