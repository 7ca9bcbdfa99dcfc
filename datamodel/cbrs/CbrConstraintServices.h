#pragma once
// CbrConstraintServices: builds the conditions of the restriction rows and
// hands the rows to the second-generation engine. Registers the restriction
// message generator when made.
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"

class CbrConstraintServices {
public:
    CbrConstraintServices(IConstraintsIntegratorMkII& integrator, SharedPtr<IConstraintMsgGenerator>& generator);
    CbrConstraintServices(const CbrConstraintServices&) = delete;
    CbrConstraintServices& operator=(const CbrConstraintServices&) = delete;

    static DataModelIds::tagComparisonEnum GetCbrComparisonEnum(DataModelIds::tagComparisonEnum comparison, bool invert);
    // A context whose leaf is the no-feature marker means the job and every
    // special page.
    SharedPtr<Condition> BuildCondition(const FeatureIdWithContext& context, const FeatureId& feature,
                                        DataModelIds::tagComparisonEnum comparison,
                                        const std::vector<ValueId>& values, const ConditionOptions& options) const;
    SharedPtr<Condition> BuildCondition(const FeatureIdWithContext& context, const FeatureId& feature,
                                        DataModelIds::tagComparisonEnum comparison, bool value,
                                        const ConditionOptions& options) const;
    SharedPtr<Condition> BuildCondition(const FeatureIdWithContext& context, const FeatureId& feature,
                                        DataModelIds::tagComparisonEnum comparison, const ValueId& value,
                                        const ConditionOptions& options) const;
    SharedPtr<Condition> BuildOneSidedMediaTypeCondition() const;
    static void AddOrAssignCondition(SharedPtr<Condition>& accumulated, SharedPtr<Condition>& added);
    void AddConstraintToSystem(SharedPtr<IConstraintMsgRequest>& request, const Condition& trigger,
                               const Condition& target);
    // The job-level context: the no-feature marker.
    static FeatureIdWithContext JobLevel();
    // The UI-private tray values of a device tray value, in order.
    static std::vector<ValueId> ConvertTrayValuesToPrivateUiTrayValues(const std::vector<ValueId>& trays);

private:
    static ConstrainableFeature Operand(const FeatureIdWithContext& context, const FeatureId& feature);

    IConstraintsIntegratorMkII& m_integrator;
};
