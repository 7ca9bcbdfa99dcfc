#pragma once
// Expression: arithmetic over two integer features, the right-hand side of a
// calculated condition. It evaluates from the operands' current values and
// can change one operand so that it yields a wanted integer. Arithmetic is
// done in 64 bits: a zero divisor or a result outside int yields no value.
#include <cstdint>
#include <memory>
#include <vector>
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/FeaturePriority.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class IConstraintEngineMkIIContext;
class IConstraintMkII;
class FeatureInfo;

class Expression;
typedef std::shared_ptr<Expression> ExpressionSharedPtr;

class Expression {
public:
    enum OperatorEnum : int {
        OPERATOR_ADD = 100,
        OPERATOR_SUBTRACT = 101,
        OPERATOR_MULTIPLY = 102,
        OPERATOR_DIVIDE = 103,
        OPERATOR_PERCENT = 104,
    };
    enum ValueChangeEnum : int {
        VCE_NO_OPERAND_CHANGED = 200,
        VCE_ONE_OPERAND_CHANGED = 201,
        VCE_BOTH_OPERANDS_CHANGED = 202,
    };

    Expression();
    Expression(const ConstrainableFeature& left, OperatorEnum op, const ConstrainableFeature& right);
    Expression(const Expression& other);
    Expression& operator=(const Expression& other);
    virtual ~Expression();

    virtual bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const;
    virtual bool DoesContextParticipate(const FeatureIdWithContext& context) const;
    virtual bool AreFeaturesSupported() const;
    virtual bool AreFeaturesApplicable() const;
    virtual bool IsValueChanged() const;
    virtual void GetParticipatingFeatureIds(std::vector<FeatureId>& features) const;
    virtual FeaturePriority GetLowestPriority() const;
    virtual void GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const;
    virtual void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index);
    virtual ExpressionSharedPtr Clone() const;
    virtual ExpressionSharedPtr CloneToPreSpecializeState() const;
    virtual bool IsEqual(const Expression& other) const;
    virtual void Initialize(IConstraintEngineMkIIContext* engine, DataModelIds::ObserverPriorityEnum priority);
    virtual void ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag);
    // Changes one operand so that the expression yields target; false when
    // that operand refuses, or when no integer operand yields it.
    virtual bool AttemptToSatisfyExpression(IConstraintEngineMkIIContext* engine,
                                            DataModelIds::ConditionStateEnum wanted,
                                            DataModelIds::tagComparisonEnum comparison,
                                            const std::shared_ptr<const AttributeValue>& target,
                                            const ConditionOptions& options, const IConstraintMkII* constraint,
                                            bool valueHolds, bool perform, FeaturePriority& priorityOut);
    virtual void Dump(bool verbose, std::uint64_t categories) const {}

    bool operator==(const Expression& other) const { return IsEqual(other); }
    // A default integer value when an operand is unsupported, unspecified or
    // no integer; empty when the result is undefined (zero divisor) or
    // outside int.
    std::shared_ptr<AttributeValue> EvaluateExpression() const;
    ValueChangeEnum HasValueChanged() const;
    OperatorEnum GetOperator() const { return m_operator; }
    static CZString GetDebugDisplayStringForOperatorEnum(OperatorEnum op);

    // l op r rounded to int; false when undefined or outside int.
    static bool Compute(OperatorEnum op, int l, int r, int& result);
    // The operand that makes the expression yield t with the other operand
    // k kept; false when there is none in int.
    static bool Solve(OperatorEnum op, bool changeLeft, int t, int k, int& result);

private:
    std::shared_ptr<ConstrainableFeature> m_left;
    std::shared_ptr<ConstrainableFeature> m_right;
    std::shared_ptr<FeatureInfo> m_leftRecord;
    std::shared_ptr<FeatureInfo> m_rightRecord;
    OperatorEnum m_operator;
};
