#pragma once
// IStateInfoManager: the interpreted states the constraints give a feature
// and its options, as the capability nodes ask for them.
#include <vector>
#include "constraintengine/InterpretedState.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/KqCoreApi.h"

class KQCORE_API IStateInfoManager {
public:
    virtual ~IStateInfoManager();
    virtual InterpretedState GetFeatureState(const FeatureIdWithContext& feature) const = 0;
    virtual InterpretedState GetUnspecifiedFeatureState(const FeatureIdWithContext& feature) const = 0;
    // One state per value, in the values' order.
    virtual void GetOptionStates(const FeatureIdWithContext& feature, const std::vector<ValueId>& values,
                                 std::vector<InterpretedState>& states, bool flag, CZString& infoBtnMsg,
                                 CZString& cbrBtnMsg) const = 0;
};
