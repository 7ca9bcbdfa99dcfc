/*
 * Declares a condition made of one operand, a value set with its include or exclude reading, and a
 * feature record. The operand and values come with construction, while the record and the trigger
 * or target role come with Specialize. Queries about participation use the operand; those about
 * support, change and state use the record.
 */
#pragma once
// DisableCondition: the target of a restriction that disables a feature, or
// some of its values, while the trigger holds. Its state is whether a
// constraint disables them now; rectifying it registers or withdraws the
// constraint in the feature's record.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

// The default constructor and the assignment are private, so code outside the class creates
// instances from a feature and values, or by copying and cloning.
class KQCORE_API DisableCondition : public IConditionMkII {
public:
    // An empty set stands for the whole feature.
    DisableCondition(const ConstrainableFeature& feature, DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude,
                     const ValSet& values);
    DisableCondition(const DisableCondition& other);
    ~DisableCondition() override;

    bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const override;
    bool DoesContextParticipate(const FeatureIdWithContext& context) const override;
    bool IsConditionInvalidDueToUnsupportedFeatures() override;
    // Constant: this class does not look at the support of the single values, only at that of the
    // feature.
    bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
    bool AreFeaturesApplicable() const override;
    ValueChangeEnum IsValueChanged() const override;
    void GetParticipatingFeatureIds(std::vector<FeatureId>& features) const override;
    void Initialize(IConstraintEngineMkIIContext* engine, DataModelIds::ObserverPriorityEnum priority) override;
    DataModelIds::ConditionStateEnum EvaluateCondition() const override;
    RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum wanted,
                                                         const IConstraintMkII* constraint, bool valueHolds,
                                                         RectifyConditionEnum mode, FeaturePriority& blockingPriority,
                                                         IConditionMkIISharedPtr& unchangedCondition) override;
    FeaturePriority GetLowestPriority() const override;
    void GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const override;
    void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                    bool isTrigger) override;
    IConditionMkIISharedPtr Clone() const override;
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override;
    bool IsEqual(const IConditionMkII& other) const override;
    void ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) override;
    // A disable condition gives no explanations; the vector stays as it was.
    void GetDriverStateResults(DriverStateResults&) const override {}
    void Dump(bool verbose, std::uint64_t categories) const override {}

    const std::shared_ptr<ConstrainableFeature>& GetConstrainableFeature() const { return m_operand; }
    // Empty until Specialize has assigned a record, so callers must test it before use.
    const FeatureInfoSharedPtr& GetFeatureInfo() const { return m_record; }
    DataModelIds::tagSetIncludeOrExcludeEnum GetIncludeOrExcludeEnum() const { return m_includeOrExclude; }
    const ValSet& GetValSet() const { return m_values; }

private:
    DisableCondition();
    DisableCondition& operator=(const DisableCondition& other);

    // Shared between copies of the condition. The methods dereference it without a test, so it
    // must stay non-null.
    std::shared_ptr<ConstrainableFeature> m_operand;
    // Empty before Specialize, and again in the result of CloneToPreSpecializeState. Methods that
    // use it test it first.
    FeatureInfoSharedPtr m_record;
    // Tells whether m_values lists the affected values or the exceptions. It counts in IsEqual
    // even when the set is empty.
    DataModelIds::tagSetIncludeOrExcludeEnum m_includeOrExclude;
    ValSet m_values;
    // Set by Specialize to the opposite of isTrigger and false before that. AreFeaturesApplicable
    // asks less of a target.
    bool m_isTarget;
};
