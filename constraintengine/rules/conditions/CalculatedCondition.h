#pragma once
// CalculatedCondition: compares one integer feature with an arithmetic
// expression over two other features. Correcting it changes either the own
// feature to the computed value or one operand of the expression, as the
// options' feature-relation behaviour and the priorities decide. An
// expression without a value (zero divisor, result outside int) cannot be
// corrected towards.
#include "constraintengine/rules/conditions/Expression.h"
#include "constraintengine/rules/conditions/SimpleCondition.h"

class CalculatedCondition : public SimpleCondition {
public:
    CalculatedCondition();
    CalculatedCondition(const ConstrainableFeature& feature, DataModelIds::tagComparisonEnum comparison,
                        const Expression& expression, const ConditionOptions& options, DerivedClassEnum derivedClass);
    ~CalculatedCondition() override;

    bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const override;
    bool DoesContextParticipate(const FeatureIdWithContext& context) const override;
    bool IsConditionInvalidDueToUnsupportedFeatures() override;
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
    // A calculated condition gives no explanations.
    void GetDriverStateResults(DriverStateResults& results) const override { results.clear(); }
    IConditionMkIISharedPtr Clone() const override;
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override;
    bool IsEqual(const IConditionMkII& other) const override;
    void ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) override;
    void Dump(bool verbose, std::uint64_t categories) const override {}

    const Expression& GetExpression() const { return m_expression; }

private:
    CalculatedCondition(const CalculatedCondition& other);
    CalculatedCondition& operator=(const CalculatedCondition& other);

    Expression m_expression;
};
