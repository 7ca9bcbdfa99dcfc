#pragma once
// FeatureSelection: a feature stands in a relation to a value.
// FeatureSelectionRelation: a feature stands in a relation to another
// feature (or its negative). Both report whether they hold for a changed
// feature and can be enforced through the engine's value operations.
#include <cstdint>
#include <memory>
#include <vector>
#include "constraintengine/rules/statements/FeatureSelectionBase.h"

class FeatureSelection : public FeatureSelectionBase {
public:
    // A guard value makes the selection bind only while the feature's
    // current value equals it.
    FeatureSelection(const FeatureIdWithContext& feature, std::unique_ptr<AttributeValue> value,
                     OperatorComparisonEnum relation, const CZString& description,
                     std::unique_ptr<AttributeValue> preferred, std::unique_ptr<AttributeValue> guard,
                     std::uint32_t descriptionTextId);
    FeatureSelection(const FeatureSelection& other);
    ~FeatureSelection() override;

    std::unique_ptr<DriverStateResult> Clone() const override;
    void GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) override;
    int GetStatus(IConstraintEngineContext& engine, const FeatureIdWithContext& changed) override;
    int Evaluate(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                 ExplanationMap& explanations) override;
    int EvaluateNegated(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                        ExplanationMap& explanations) override;
    bool Enforce(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool makeHold,
                 ExplanationMap& explanations, const Constraint* constraint, bool retry) override;

    const AttributeValue* GetValue() const { return m_value.get(); }
    const AttributeValue* GetGuardValue() const { return m_guard.get(); }

protected:
    CZString ComposeDescription() const override;

private:
    bool AppliesToListItems() const;
    // The status (negated when asked) and the features tested.
    int Test(IConstraintEngineContext& engine, const FeatureIdWithContext& changed, bool negated,
             std::vector<FeatureIdWithContext>& tested);
    bool ValueTest(IConstraintEngineContext& engine, const SettingIdWithContext* resolved);
    int EvaluateWith(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                     ExplanationMap& explanations, bool negated);

    std::unique_ptr<AttributeValue> m_value;
    std::unique_ptr<AttributeValue> m_guard;
    // The feature's list-item path (kept apart from the base's slot so that
    // both pointers of one call stay valid).
    std::unique_ptr<FeatureIdWithContext> m_itemFeature;
};

class FeatureSelectionRelation : public FeatureSelectionBase {
public:
    enum SignEnum : std::int32_t { SIGN_AS_IS = 1, SIGN_NEGATIVE = 2 };

    FeatureSelectionRelation(const FeatureIdWithContext& feature, const FeatureIdWithContext& otherFeature,
                             OperatorComparisonEnum relation, const CZString& description,
                             std::unique_ptr<AttributeValue> preferred, std::uint32_t descriptionTextId,
                             std::int32_t sign);
    FeatureSelectionRelation(const FeatureSelectionRelation& other);
    ~FeatureSelectionRelation() override;

    std::unique_ptr<DriverStateResult> Clone() const override;
    bool IsRelation() const override { return true; }
    void GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) override;
    int GetContextKey(IConstraintEngineContext& engine, bool polarity, const FeatureIdWithContext& changed) override;
    bool MatchesFeature(const FeatureIdWithContext& feature) const override;
    int GetStatus(IConstraintEngineContext& engine, const FeatureIdWithContext& changed) override;
    int Evaluate(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                 ExplanationMap& explanations) override;
    int EvaluateNegated(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                        ExplanationMap& explanations) override;
    bool Enforce(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool makeHold,
                 ExplanationMap& explanations, const Constraint* constraint, bool retry) override;

    const FeatureIdWithContext& GetOtherFeature() const { return m_otherFeature; }
    std::int32_t GetSign() const { return m_sign; }
    // A copy of the value with the sign applied (sign 2 negates integers
    // and the length of dimensions).
    std::unique_ptr<AttributeValue> ApplySign(const AttributeValue* value) const;

protected:
    CZString ComposeDescription() const override;

private:
    int EvaluateWith(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                     ExplanationMap& explanations, bool negated);
    bool RelateToCounterpart(const FeatureIdWithContext& changed, const SettingIdWithContext* counterpart, bool fromJob,
                             IConstraintEngineContext& engine, bool makeHold, ExplanationMap& explanations,
                             const Constraint* constraint);

    FeatureIdWithContext m_otherFeature;
    std::unique_ptr<FeatureIdWithContext> m_otherListItemFeature;
    std::int32_t m_sign;
};
