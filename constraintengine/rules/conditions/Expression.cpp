/*
 * Calculates an integer from two feature operands and, in the other direction, finds the operand
 * value that gives a wanted result. EvaluateExpression reads both records and leaves the
 * arithmetic to Compute. AttemptToSatisfyExpression chooses the operand to change by priority,
 * lets Solve invert the operator and applies the solution to that operand's record. Both
 * directions depend on the two records that Specialize binds; the operands themselves serve for
 * identity and participation.
 */
#include "constraintengine/rules/conditions/Expression.h"

#include <climits>
#include <cmath>
#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/IntegerValue.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

constexpr double kThreshold = 0.499999;

// Leaves out untouched on failure. With a 32-bit int, 2147483647 passes and 2147483648 is refused.
bool ToInt(long long value, int& out) {
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// Rounded as the data model rounds numbers; false outside int.
bool RoundToInt(double value, int& out) {
    // NaN and the infinities must go first, since they have no valid conversion to an integer
    // type.
    if (!std::isfinite(value)) return false;
    const double rounded = Number::Round(value, 0, kThreshold);
    // Checked while still a double, because casting a value beyond the range of long long is
    // undefined. ToInt then makes the exact check.
    if (rounded < static_cast<double>(INT_MIN) - 0.5 || rounded > static_cast<double>(INT_MAX) + 0.5) return false;
    return ToInt(static_cast<long long>(rounded), out);
}

// Guards IntegerOf, whose cast is unchecked: the type must be known to be AVTE_INTEGER before that
// call.
bool IsSpecifiedInteger(const AttributeValue* v) {
    return v && v->IsSpecified() && v->GetAttributeValueType() == AttributeValue::AVTE_INTEGER;
}
int IntegerOf(const AttributeValue& v) { return static_cast<const IntegerValue&>(v).GetValue(); }

}  // namespace

Expression::Expression()
    : m_left(MakeSmallShared<ConstrainableFeature>()),
      m_right(MakeSmallShared<ConstrainableFeature>()),
      m_operator(OPERATOR_ADD) {}

Expression::Expression(const ConstrainableFeature& left, OperatorEnum op, const ConstrainableFeature& right)
    : m_left(MakeSmallShared<ConstrainableFeature>(left)),
      m_right(MakeSmallShared<ConstrainableFeature>(right)),
      m_operator(op) {}

// Copies share the operands and records by pointer, so a clone of a specialized expression reads
// the same feature state.
Expression::Expression(const Expression& other) = default;

Expression& Expression::operator=(const Expression& other) {
    if (this != &other) {
        m_left = other.m_left;
        m_right = other.m_right;
        m_leftRecord = other.m_leftRecord;
        m_rightRecord = other.m_rightRecord;
        m_operator = other.m_operator;
    }
    return *this;
}

Expression::~Expression() = default;

CZString Expression::GetDebugDisplayStringForOperatorEnum(OperatorEnum op) {
    switch (op) {
    case OPERATOR_ADD: return CZString(u"OPERATOR_ADD");
    case OPERATOR_SUBTRACT: return CZString(u"OPERATOR_SUBTRACT");
    case OPERATOR_MULTIPLY: return CZString(u"OPERATOR_MULTIPLY");
    case OPERATOR_DIVIDE: return CZString(u"OPERATOR_DIVIDE");
    case OPERATOR_PERCENT: return CZString(u"OPERATOR_PERCENT");
    default: return CZString(u"[not cached]!");
    }
}

bool Expression::DoesFeatureParticipate(const FeatureIdWithContext& feature) const {
    // Once both records are bound, their keys decide. Before that, the question goes to the
    // operands.
    if (m_leftRecord && m_rightRecord)
        return m_rightRecord->GetKey().IsEqual(feature) || m_leftRecord->GetKey().IsEqual(feature);
    return (m_left && m_left->IsRepresented(feature)) || (m_right && m_right->IsRepresented(feature));
}

// Uses the operands even after Specialize, unlike DoesFeatureParticipate.
bool Expression::DoesContextParticipate(const FeatureIdWithContext& context) const {
    return (m_left && m_left->IsContextInvolved(context)) || (m_right && m_right->IsContextInvolved(context));
}

bool Expression::AreFeaturesSupported() const {
    return m_leftRecord && m_rightRecord && m_leftRecord->IsSupported() && m_rightRecord->IsSupported();
}

bool Expression::AreFeaturesApplicable() const {
    // Both operands must be applicable and have their owning values specified; one missing record
    // is enough for false.
    return m_leftRecord && m_rightRecord && m_leftRecord->IsApplicable() && m_rightRecord->IsApplicable() &&
           m_leftRecord->IsOwningValueSpecified() && m_rightRecord->IsOwningValueSpecified();
}

bool Expression::IsValueChanged() const {
    return (m_leftRecord && m_leftRecord->IsValueChanged()) || (m_rightRecord && m_rightRecord->IsValueChanged());
}

Expression::ValueChangeEnum Expression::HasValueChanged() const {
    // A missing record counts as unchanged, so the sum is 0, 1 or 2 and maps directly to the three
    // enum values.
    const int changed = (m_leftRecord && m_leftRecord->IsValueChanged() ? 1 : 0) +
                        (m_rightRecord && m_rightRecord->IsValueChanged() ? 1 : 0);
    return changed == 2 ? VCE_BOTH_OPERANDS_CHANGED : changed == 1 ? VCE_ONE_OPERAND_CHANGED : VCE_NO_OPERAND_CHANGED;
}

void Expression::GetParticipatingFeatureIds(std::vector<FeatureId>& features) const {
    features.push_back(m_left->GetFeatureId());
    features.push_back(m_right->GetFeatureId());
}

FeaturePriority Expression::GetLowestPriority() const {
    // With only one record bound there is no meaningful minimum, so a default priority is
    // returned.
    if (!m_leftRecord || !m_rightRecord) return FeaturePriority();
    const FeaturePriority left = m_leftRecord->GetPriority();
    const FeaturePriority right = m_rightRecord->GetPriority();
    return left < right ? left : right;
}

void Expression::GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const {
    // Left comes before right. Specialize reads its records in the same order, so the two must be
    // changed together.
    for (const auto& operand : {m_left, m_right}) entries.push_back(operand->GetSharedRepresentedFeatures());
}

void Expression::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index) {
    // Two slots are needed, or neither operand is bound. With 4 records, index 2 takes slots 2 and
    // 3, while index 3 returns at once.
    if (index + 1 >= records.size()) return;
    m_leftRecord = records[index];
    m_leftRecord->AddParticipatingConstraint(constraint);
    m_rightRecord = records[index + 1];
    m_rightRecord->AddParticipatingConstraint(constraint);
    // Moves past both slots, so the next reader of the list starts at its own record.
    index += 2;
}

ExpressionSharedPtr Expression::Clone() const { return MakeSmallShared<Expression>(*this); }

// Copies the operands into new objects and leaves both records empty, so the result has to be
// specialized again.
ExpressionSharedPtr Expression::CloneToPreSpecializeState() const {
    return MakeSmallShared<Expression>(*m_left, m_operator, *m_right);
}

bool Expression::IsEqual(const Expression& other) const {
    if (this == &other) return true;
    if (m_leftRecord && m_rightRecord && other.m_leftRecord && other.m_rightRecord)
        return m_leftRecord == other.m_leftRecord && m_rightRecord == other.m_rightRecord;
    if (!m_left || !m_right || !other.m_left || !other.m_right) return false;
    return *m_left == *other.m_left && *m_right == *other.m_right;
}

void Expression::Initialize(IConstraintEngineMkIIContext* engine, ObserverPriorityEnum) {
    if (!engine) return;
    engine->GetHost().ShareConstrainableFeature(m_left);
    engine->GetHost().ShareConstrainableFeature(m_right);
}

void Expression::ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) {
    if (m_leftRecord) m_leftRecord->ClearConstraintStates(constraint, flag);
    if (m_rightRecord) m_rightRecord->ClearConstraintStates(constraint, flag);
}

// Arithmetic -------------------------------------------------------------

bool Expression::Compute(OperatorEnum op, int l, int r, int& result) {
    // Widened before any arithmetic, so that sums and products of two ints cannot overflow. 50000
    // * 50000 gives 2500000000 exactly, which ToInt then refuses for a 32-bit int.
    const long long a = l;
    const long long b = r;
    switch (op) {
    case OPERATOR_ADD: return ToInt(a + b, result);
    case OPERATOR_SUBTRACT: return ToInt(a - b, result);
    case OPERATOR_MULTIPLY: return ToInt(a * b, result);
    case OPERATOR_DIVIDE:
        if (r == 0) return false;
        return RoundToInt(static_cast<double>(a) / static_cast<double>(b), result);
    case OPERATOR_PERCENT:
        if (r == 0) return false;
        // The left operand as a percentage of the right: 1 and 4 give 25.
        return RoundToInt(static_cast<double>(a) / static_cast<double>(b) * 100.0, result);
    default:
        // An unknown operator counts as a success with the value 0, and Solve does the same.
        result = 0;
        return true;
    }
}

bool Expression::Solve(OperatorEnum op, bool changeLeft, int t, int k, int& result) {
    const long long tt = t;
    const long long kk = k;
    const double td = t;
    const double kd = k;
    switch (op) {
    // Addition is symmetric, so changeLeft does not matter: t = 10 with k = 4 gives 6 for either
    // side.
    case OPERATOR_ADD: return ToInt(tt - kk, result);
    // The side matters here. For t = 3 and k = 10, the left operand must be 13 (13 - 10) and the
    // right one 7 (10 - 7).
    case OPERATOR_SUBTRACT: return ToInt(changeLeft ? kk + tt : kk - tt, result);
    case OPERATOR_MULTIPLY:
        // A kept factor of 0 fixes the product at 0 whatever the other operand is, and would be
        // the divisor below.
        if (k == 0) return false;
        return RoundToInt(td / kd, result);
    case OPERATOR_DIVIDE:
        // A changed dividend is t * k, a changed divisor is k / t. For t = 5 and k = 20 this gives
        // 100 on the left and 4 on the right.
        if (changeLeft) return RoundToInt(td * kd, result);
        // The target is the divisor when the right operand is sought, so 0 has to be refused
        // first.
        if (t == 0) return false;
        return RoundToInt(kd / td, result);
    case OPERATOR_PERCENT:
        // For t = 25 and k = 8 the left operand becomes 2, since 2 is 25 percent of 8. Seeking the
        // right operand with k = 2 gives 2 / 25 * 100 = 8.
        if (changeLeft) return RoundToInt(td * kd / 100.0, result);
        if (t == 0) return false;
        return RoundToInt(kd / td * 100.0, result);
    default:
        result = 0;
        return true;
    }
}

std::shared_ptr<AttributeValue> Expression::EvaluateExpression() const {
    if (!m_leftRecord || !m_rightRecord || !m_leftRecord->IsSupported() || !m_rightRecord->IsSupported() ||
        !m_leftRecord->IsValueSpecified() || !m_rightRecord->IsValueSpecified())
        return MakeSmallShared<IntegerValue>();
    const AttributeValueSharedPtr l = m_leftRecord->GetValue();
    const AttributeValueSharedPtr r = m_rightRecord->GetValue();
    // A specified feature value may still be of another type, so both are tested before IntegerOf
    // casts them.
    if (!IsSpecifiedInteger(l.get()) || !IsSpecifiedInteger(r.get())) return MakeSmallShared<IntegerValue>();
    int result = 0;
    // Null is kept for a failed calculation, so callers can tell it from the default integer value
    // that stands for unusable operands.
    if (!Compute(m_operator, IntegerOf(*l), IntegerOf(*r), result)) return nullptr;
    return MakeSmallShared<IntegerValue>(result);
}

bool Expression::AttemptToSatisfyExpression(IConstraintEngineMkIIContext*, ConditionStateEnum wanted,
                                            tagComparisonEnum comparison,
                                            const std::shared_ptr<const AttributeValue>& target,
                                            const ConditionOptions& options, const IConstraintMkII* constraint,
                                            bool, bool perform, FeaturePriority& priorityOut) {
    if (!m_leftRecord || !m_rightRecord) return false;
    // The records take a pointer to a non-const value, so the const target is cloned for them.
    const AttributeValueSharedPtr targetValue = target ? AttributeValueSharedPtr(target->Clone()) : nullptr;
    // A release goes to both records, whichever operand was changed before. It comes ahead of the
    // support and priority checks, ignores perform and the two return values, and reports success.
    if (wanted == CONDITION_RELEASE) {
        m_leftRecord->AttemptToRectify(CONDITION_RELEASE, comparison, targetValue, options, constraint, false, true,
                                       true, priorityOut);
        m_rightRecord->AttemptToRectify(CONDITION_RELEASE, comparison, targetValue, options, constraint, false, true,
                                        true, priorityOut);
        return true;
    }
    if (!m_leftRecord->IsSupported() || !m_rightRecord->IsSupported()) return false;
    // The operand with the lower priority gives way. On a tie the comparison is false, so the
    // right operand is changed.
    const bool changeLeft = m_leftRecord->GetPriority() < m_rightRecord->GetPriority();
    FeatureInfo& changed = changeLeft ? *m_leftRecord : *m_rightRecord;
    FeatureInfo& kept = changeLeft ? *m_rightRecord : *m_leftRecord;
    const AttributeValueSharedPtr keptValue = kept.GetValue();
    // Without a kept value or a target there is nothing to solve; neither operand is touched and
    // the call counts as successful.
    if (!keptValue || !targetValue || !keptValue->IsSpecified() || !targetValue->IsSpecified()) return true;
    // Non-integer operands or target are read as 0, as the value types do.
    const int t = targetValue->GetAttributeValueType() == AttributeValue::AVTE_INTEGER ? IntegerOf(*targetValue) : 0;
    const int k = keptValue->GetAttributeValueType() == AttributeValue::AVTE_INTEGER ? IntegerOf(*keptValue) : 0;
    int solved = 0;
    // For an addition with target 7 and kept value 3, solved becomes 4. If there is no solution,
    // the call ends before either record is asked to change.
    if (!Solve(m_operator, changeLeft, t, k, solved)) return false;
    const AttributeValueSharedPtr newValue = MakeSmallShared<IntegerValue>(solved);
    const AttributeValueSharedPtr current = changed.GetValue();
    // Tells the record whether its operand already has the solved value; a missing current value
    // counts as different.
    const bool holds = current && current->IsEqual(*newValue);
    // The changed operand is asked first, so that a refusal returns before the kept one is
    // involved.
    if (!changed.AttemptToRectify(wanted, comparison, newValue, options, constraint, holds, perform, true,
                                  priorityOut))
        return false;
    // The kept operand is asked to hold its present value, hence the constant true for holding.
    // Its answer is ignored, so success depends on the changed operand alone.
    kept.AttemptToRectify(wanted, comparison, keptValue, options, constraint, true, perform, true, priorityOut);
    return true;
}
