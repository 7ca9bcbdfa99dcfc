/*
 * An object lives in two stages: first with operands only, then with records bound by Specialize.
 * Clone keeps the stage, while CloneToPreSpecializeState goes back to the first. The methods that
 * use the right record test it for null, so they can be called in either stage, though
 * rectification achieves nothing until both sides are bound.
 */
#pragma once
// FeatureRelationCondition: relates a feature (the left side) to a second
// feature. Correcting it changes the left or the right feature, as the
// options' feature-relation behaviour and the priorities decide.
#include <memory>
#include "constraintengine/rules/conditions/SimpleCondition.h"

class FeatureRelationCondition : public SimpleCondition {
public:
    FeatureRelationCondition(const ConstrainableFeature& left, DataModelIds::tagComparisonEnum comparison,
                             const ConstrainableFeature& right, const ConditionOptions& options,
                             DerivedClassEnum derivedClass);
    // Shares the right operand and record with the source instead of duplicating them.
    FeatureRelationCondition(const FeatureRelationCondition& other);
    ~FeatureRelationCondition() override;

    bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const override;
    bool DoesContextParticipate(const FeatureIdWithContext& context) const override;
    bool IsConditionInvalidDueToUnsupportedFeatures() override;
    // Values are not tested for support here. Unlike the test above, this one leaves the
    // evaluation override alone, so an override set there survives this call.
    bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
    bool AreFeaturesApplicable() const override;
    ValueChangeEnum IsValueChanged() const override;
    void GetParticipatingFeatureIds(std::vector<FeatureId>& features) const override;
    void Initialize(IConstraintEngineMkIIContext* engine, DataModelIds::ObserverPriorityEnum priority) override;
    DataModelIds::ConditionStateEnum EvaluateCondition() const override;
    // The last parameter is left untouched by this class; a failure is explained through
    // blockingPriority at most.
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

    // Returns a reference to the member itself, so it must not be kept longer than the condition.
    const std::shared_ptr<ConstrainableFeature>& GetRightConstrainableFeature() const { return m_right; }
    // Empty until Specialize has bound a record to the right side.
    const FeatureInfoSharedPtr& GetRightFeatureInfo() const { return m_rightRecord; }

private:
    // Sets first, then second, to the value of the other side (first's
    // rectification decides).
    static bool RectifyPair(const FeatureInfoSharedPtr& first, const FeatureInfoSharedPtr& second,
                            DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                            const ConditionOptions& options, const IConstraintMkII* constraint, bool valueHolds,
                            bool perform, FeaturePriority& blockingPriority);

    // Set by the constructor and held in common by copies, so a change made to the feature through
    // one of them shows in the others.
    std::shared_ptr<ConstrainableFeature> m_right;
    // Null before Specialize, and also afterwards if the records ran out or the entry was null.
    FeatureInfoSharedPtr m_rightRecord;
};
