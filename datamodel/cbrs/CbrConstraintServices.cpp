/*
 * Turns restriction data into conditions and finished rows for the constraint engine. The
 * BuildCondition overloads differ in the kind of value they compare and share Operand, which
 * settles where the feature is looked up. Callers join the results with AddOrAssignCondition and
 * pass a trigger and a target to AddConstraintToSystem. The integrator is held by reference and
 * receives the rows, so it must outlive this object.
 */
#include "datamodel/cbrs/CbrConstraintServices.h"

#include "constraintengine/rules/conditions/ComplexConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

CbrConstraintServices::CbrConstraintServices(IConstraintsIntegratorMkII& integrator,
                                             SharedPtr<IConstraintMsgGenerator>& generator)
    : m_integrator(integrator) {
    m_integrator.AddConstraintMsgGenerator(generator);
}

tagComparisonEnum CbrConstraintServices::GetCbrComparisonEnum(tagComparisonEnum comparison, bool invert) {
    if (!invert) return comparison;
    // The inversion is exact for the equal and not-equal pair; any comparison other than EQUAL_TO
    // comes back as EQUAL_TO.
    return comparison == EQUAL_TO ? NOT_EQUAL_TO : EQUAL_TO;
}

FeatureIdWithContext CbrConstraintServices::JobLevel() { return FeatureIdWithContext(FeatureId(FEATURE_ANY)); }

ConstrainableFeature CbrConstraintServices::Operand(const FeatureIdWithContext& context, const FeatureId& feature) {
    // IsFeatJob is tested first, so a context that reports itself as the job takes the plain path
    // below whatever its leaf is. Only a non-job context ending in the marker is widened to the
    // context set.
    if (!context.IsFeatJob() && context.GetSetting().GetFeatureEnum() == FEATURE_ANY)
        return ConstrainableFeature(feature, ContextSet::AnyJobOrSpecialPage(), SET_INCLUDE);
    return ConstrainableFeature(FeatureIdWithContext(context, feature));
}

SharedPtr<Condition> CbrConstraintServices::BuildCondition(const FeatureIdWithContext& context, const FeatureId& feature,
                                                           tagComparisonEnum comparison,
                                                           const std::vector<ValueId>& values,
                                                           const ConditionOptions& options) const {
    return SharedPtr<Condition>(new Condition(Operand(context, feature), comparison, ValSet(values), options));
}

SharedPtr<Condition> CbrConstraintServices::BuildCondition(const FeatureIdWithContext& context, const FeatureId& feature,
                                                           tagComparisonEnum comparison, bool value,
                                                           const ConditionOptions& options) const {
    return SharedPtr<Condition>(new Condition(Operand(context, feature), comparison, value, options));
}

SharedPtr<Condition> CbrConstraintServices::BuildCondition(const FeatureIdWithContext& context, const FeatureId& feature,
                                                           tagComparisonEnum comparison, const ValueId& value,
                                                           const ConditionOptions& options) const {
    return SharedPtr<Condition>(new Condition(Operand(context, feature), comparison, value, options));
}

SharedPtr<Condition> CbrConstraintServices::BuildOneSidedMediaTypeCondition() const {
    // media-type not transparency, envelope or labels, on any effective media.
    const std::vector<ValueId> kinds = {ValueId(ValueIds::kMediaType_Transparency),
                                        ValueId(ValueIds::kMediaType_Envelope), ValueId(ValueIds::kMediaType_Labels)};
    return SharedPtr<Condition>(new Condition(
        ConstrainableFeature(FeatureId(FeatureIds::kMediaType), ContextSet::AnyJobOrExceptionEffectiveMediaCol(),
                             SET_INCLUDE),
        NOT_EQUAL_TO, ValSet(kinds), ConditionOptions()));
}

void CbrConstraintServices::AddOrAssignCondition(SharedPtr<Condition>& accumulated, SharedPtr<Condition>& added) {
    // Callers start with an empty pointer and add conditions one by one: the first is taken over
    // as it is, and later ones are wrapped together with what was collected so far. From the
    // second call on, added is dereferenced and must not be null.
    if (accumulated.Get())
        accumulated = SharedPtr<Condition>(new Condition(*accumulated, *added, ComplexConditionOptions()));
    else
        accumulated = added;
}

void CbrConstraintServices::AddConstraintToSystem(SharedPtr<IConstraintMsgRequest>& request, const Condition& trigger,
                                                  const Condition& target) {
    // The request travels inside the options next to the fixed flag, which ties the row to the
    // restriction it came from.
    const ConstraintMkIIOptions options = ConstraintMkIIOptions(ConstraintMkIIOptions::CRE_PREVENT_CAPABILITY_REMOVAL) |
                                          ConstraintMkIIOptions(request);
    ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, options));
    m_integrator.AddConstraintDefinition(row);
}

std::vector<ValueId> CbrConstraintServices::ConvertTrayValuesToPrivateUiTrayValues(const std::vector<ValueId>& trays) {
    std::vector<ValueId> out;
    for (const ValueId& tray : trays) {
        const int n = tray.GetValueEnum();
        // One tray can give several values, or none. 7151 gives 20168 to 20171. For 7153 to 7161
        // the offset from 7153 picks one value from each of two adjacent blocks: 7155 has offset 2
        // and gives 20152 and 20161. Other numbers are dropped, so the result can be empty, and
        // repeated trays give repeated values.
        if (n == 7151) {
            for (int v = 20168; v <= 20171; ++v) out.push_back(ValueId(tagValueEnum(v)));
        } else if (n >= 7153 && n <= 7161) {
            out.push_back(ValueId(tagValueEnum(20150 + n - 7153)));
            out.push_back(ValueId(tagValueEnum(20159 + n - 7153)));
        } else if (n == 7165) {
            out.push_back(ValueId(VALUE_ANY));
        }
    }
    return out;
}
