#pragma once
// IStateInfoManager: the interpreted states the constraints give a feature,
// its unspecified choice and its options, as the user interface and the
// capability nodes ask for them.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class KQCORE_API IStateInfoManager {
public:
    virtual ~IStateInfoManager();
    virtual std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext& feature) const = 0;
    virtual std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(
        const FeatureIdWithContext& feature) const = 0;
    // Appends the states of the values (with includeDisabled exactly one per
    // value, in order) and fills the texts; answers the largest constraining
    // priority among them.
    virtual int GetOptionInterpretedStates(const FeatureIdWithContext& feature, const std::vector<ValueId>& values,
                                           std::vector<InterpretedState>& states, bool includeDisabled,
                                           CZString* infoText, CZString* cbrText) const = 0;
    // The other option counts as disabled whenever (feature, value) is.
    virtual void AddOptionLink(const FeatureIdWithContext& feature, const ValueId& value,
                               const FeatureIdWithContext& otherFeature, const ValueId& otherValue) = 0;
};
