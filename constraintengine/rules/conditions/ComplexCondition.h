#pragma once
// ComplexCondition: two or more conditions joined into one that holds when
// every part holds. Complex operands are flattened into their parts. As a
// target it is corrected only through its part of lowest priority, and only
// when its options ask for that.
#include <vector>
#include "constraintengine/rules/conditions/ComplexConditionOptions.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"

class ComplexCondition : public IConditionMkII {
public:
    // Non-complex operands are shared.
    ComplexCondition(IConditionMkIISharedPtr& a, IConditionMkIISharedPtr& b, const ComplexConditionOptions& options);
    // Non-complex operands are cloned; the parts of complex ones are shared.
    ComplexCondition(const IConditionMkII& a, const IConditionMkII& b, const ComplexConditionOptions& options);
    ComplexCondition(const ComplexCondition& other);
    ~ComplexCondition() override;

    bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const override;
    bool DoesContextParticipate(const FeatureIdWithContext& context) const override;
    bool IsConditionInvalidDueToUnsupportedFeatures() override;
    bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override;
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
    void GetDriverStateResults(DriverStateResults& results) const override;
    void Dump(bool verbose, std::uint64_t categories) const override {}

    const std::vector<IConditionMkIISharedPtr>& GetConditions() const { return m_parts; }
    const ComplexConditionOptions& GetComplexConditionOptions() const { return m_options; }

private:
    ComplexCondition();
    ComplexCondition& operator=(const ComplexCondition& other);
    void Append(const IConditionMkIISharedPtr& part);
    // The first part of smallest lowest priority; empty for no parts.
    IConditionMkIISharedPtr FindLowestPriorityConditionInVector(const std::vector<IConditionMkIISharedPtr>& parts,
                                                                FeaturePriority& priority) const;

    std::vector<IConditionMkIISharedPtr> m_parts;
    ComplexConditionOptions m_options;
};
