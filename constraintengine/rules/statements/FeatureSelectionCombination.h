#pragma once
// FeatureSelectionCombination: statements joined with AND or OR. Enforced,
// it enforces every operand or the one operand that suffices, ranked by the
// operands' context keys (the order is fixed per context root and polarity
// by the first changed feature seen there).
#include <map>
#include <memory>
#include <vector>
#include "constraintengine/rules/statements/DriverStateResult.h"

class FeatureSelectionCombination : public DriverStateResult {
public:
    enum : int { LOGICAL_OR = 2 };

    // Takes both over when both are given; otherwise neither.
    FeatureSelectionCombination(std::unique_ptr<IDriverStateResult>& first, std::unique_ptr<IDriverStateResult>& second,
                                int logicalOperator);
    FeatureSelectionCombination(const FeatureSelectionCombination& other);
    FeatureSelectionCombination& operator=(const FeatureSelectionCombination&) = delete;
    ~FeatureSelectionCombination() override;

    std::unique_ptr<DriverStateResult> Clone() const override;
    void AddOperand(std::unique_ptr<IDriverStateResult>& result) override;
    void GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) override;
    int GetContextKey(IConstraintEngineContext& engine, bool polarity, const FeatureIdWithContext& changed) override;
    int Evaluate(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                 ExplanationMap& explanations) override;
    int EvaluateNegated(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                        ExplanationMap& explanations) override;
    bool Enforce(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool makeHold,
                 ExplanationMap& explanations, const Constraint* constraint, bool retry) override;

    const std::vector<std::unique_ptr<DriverStateResult>>& GetOperands() const { return m_operands; }
    int GetOperator() const { return m_operator; }

private:
    typedef std::multimap<int, DriverStateResult*> OperandOrder;
    typedef std::map<int, std::shared_ptr<OperandOrder>> OrderCache;

    const OperandOrder& GetOrder(IConstraintEngineContext& engine, bool polarity, const FeatureIdWithContext& changed);

    std::vector<std::unique_ptr<DriverStateResult>> m_operands;
    OrderCache m_positiveOrder;
    OrderCache m_negativeOrder;
    int m_operator;
};
