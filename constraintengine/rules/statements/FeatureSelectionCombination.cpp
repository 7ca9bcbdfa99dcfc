/*
 * Joins statements with AND or OR and evaluates, negates or enforces them as one. Results have
 * three values: a deciding operand ends the loop, while an undecided one only stops the
 * combination from being decided by the rest. Where one operand is enough, operands are mostly
 * tried in context-key order, which GetOrder builds once per context root and polarity. Those
 * cached orders point at the owned operands, so operands should be added before the first
 * evaluation, enforcement or key query.
 */
#include "constraintengine/rules/statements/FeatureSelectionCombination.h"

#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

// The record as a statement of this engine, taken out of the pointer; null
// (and left with the caller) for anything else.
std::unique_ptr<DriverStateResult> TakeStatement(std::unique_ptr<IDriverStateResult>& result) {
    // The type is tested before release, so a failed cast leaves ownership untouched; a null
    // pointer fails the cast too.
    if (!dynamic_cast<DriverStateResult*>(result.get())) return nullptr;
    return std::unique_ptr<DriverStateResult>(static_cast<DriverStateResult*>(result.release()));
}

}  // namespace

FeatureSelectionCombination::FeatureSelectionCombination(std::unique_ptr<IDriverStateResult>& first,
                                                         std::unique_ptr<IDriverStateResult>& second,
                                                         int logicalOperator)
    : m_operator(logicalOperator) {
    // Both are tested before either is taken: if one does not fit, the caller keeps both and the
    // combination starts without operands.
    if (dynamic_cast<DriverStateResult*>(first.get()) && dynamic_cast<DriverStateResult*>(second.get())) {
        m_operands.push_back(TakeStatement(first));
        m_operands.push_back(TakeStatement(second));
    }
}

// The cached orders are not copied, since they hold raw pointers to the other object's operands;
// the copy builds its own when first needed.
FeatureSelectionCombination::FeatureSelectionCombination(const FeatureSelectionCombination& other)
    : DriverStateResult(other), m_operator(other.m_operator) {
    for (const std::unique_ptr<DriverStateResult>& operand : other.m_operands) m_operands.push_back(operand->Clone());
}

FeatureSelectionCombination::~FeatureSelectionCombination() = default;

std::unique_ptr<DriverStateResult> FeatureSelectionCombination::Clone() const {
    return std::unique_ptr<DriverStateResult>(new FeatureSelectionCombination(*this));
}

void FeatureSelectionCombination::AddOperand(std::unique_ptr<IDriverStateResult>& result) {
    std::unique_ptr<DriverStateResult> statement = TakeStatement(result);
    if (statement) m_operands.push_back(std::move(statement));
}

void FeatureSelectionCombination::GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) {
    for (const std::unique_ptr<DriverStateResult>& operand : m_operands) operand->GetRepresentedFeatures(features);
}

const FeatureSelectionCombination::OperandOrder& FeatureSelectionCombination::GetOrder(
    IConstraintEngineContext& engine, bool polarity, const FeatureIdWithContext& changed) {
    int kind = 0;
    const int root = engine.GetHost()->GetContextRoot(changed, &kind);
    OrderCache& cache = polarity ? m_positiveOrder : m_negativeOrder;
    std::shared_ptr<OperandOrder>& order = cache[root];
    // The keys are computed with the first changed feature seen for this root and then reused for
    // later features with the same root.
    if (!order) {
        order = MakeSmallShared<OperandOrder>();
        for (const std::unique_ptr<DriverStateResult>& operand : m_operands)
            order->emplace(operand->GetContextKey(engine, polarity, changed), operand.get());
    }
    return *order;
}

int FeatureSelectionCombination::GetContextKey(IConstraintEngineContext& engine, bool polarity,
                                               const FeatureIdWithContext& changed) {
    const OperandOrder& order = GetOrder(engine, polarity, changed);
    // Without operands there is no first or last entry to read, so the key is 0.
    if (order.empty()) return 0;
    // AND with positive polarity and OR with negative polarity take the last key of the order, the
    // other two cases the first. These are the cases in which all operands must agree.
    const bool largest = (m_operator == LOGICAL_AND) == polarity;
    if (m_operator != LOGICAL_AND && m_operator != LOGICAL_OR) return 0;
    return largest ? order.rbegin()->first : order.begin()->first;
}

int FeatureSelectionCombination::Evaluate(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                          ExplanationMap& explanations) {
    ExplanationMap local;
    int status = STATUS_UNDECIDED;
    if (m_operator == LOGICAL_AND) {
        // Starting from "holds" makes an AND without operands hold. Undecided sticks unless a
        // later operand fails: holds, undecided, holds gives undecided, but holds, undecided,
        // fails gives does not hold.
        status = STATUS_HOLDS;
        for (const std::unique_ptr<DriverStateResult>& operand : m_operands) {
            int s = operand->Evaluate(engine, changed, local);
            if (s == STATUS_UNDECIDED) status = STATUS_UNDECIDED;
            if (s == STATUS_DOES_NOT_HOLD) {
                status = STATUS_DOES_NOT_HOLD;
                break;
            }
        }
    } else if (m_operator == LOGICAL_OR) {
        status = STATUS_DOES_NOT_HOLD;
        // The first holding operand ends the search, so the order also determines whose
        // explanations are collected.
        for (const auto& entry : GetOrder(engine, true, changed)) {
            int s = entry.second->Evaluate(engine, changed, local);
            if (s == STATUS_UNDECIDED) status = STATUS_UNDECIDED;
            if (s == STATUS_HOLDS) {
                status = STATUS_HOLDS;
                break;
            }
        }
    }
    // Explanations gathered on the way to a failed or undecided result are dropped, leaving the
    // caller's map unchanged.
    if (status == STATUS_HOLDS) explanations.insert(local.begin(), local.end());
    return status;
}

// STATUS_HOLDS here means that the negation holds. A negated AND needs one operand whose negation
// holds, a negated OR needs all of them, so the two loops swap roles compared with Evaluate.
int FeatureSelectionCombination::EvaluateNegated(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                                 ExplanationMap& explanations) {
    ExplanationMap local;
    int status = STATUS_UNDECIDED;
    if (m_operator == LOGICAL_AND) {
        status = STATUS_DOES_NOT_HOLD;
        for (const auto& entry : GetOrder(engine, true, changed)) {
            int s = entry.second->EvaluateNegated(engine, changed, local);
            if (s == STATUS_UNDECIDED) status = STATUS_UNDECIDED;
            if (s == STATUS_HOLDS) {
                status = STATUS_HOLDS;
                break;
            }
        }
    } else if (m_operator == LOGICAL_OR) {
        status = STATUS_HOLDS;
        for (const std::unique_ptr<DriverStateResult>& operand : m_operands) {
            int s = operand->EvaluateNegated(engine, changed, local);
            if (s == STATUS_UNDECIDED) status = STATUS_UNDECIDED;
            if (s == STATUS_DOES_NOT_HOLD) {
                status = STATUS_DOES_NOT_HOLD;
                break;
            }
        }
    }
    if (status == STATUS_HOLDS) explanations.insert(local.begin(), local.end());
    return status;
}

bool FeatureSelectionCombination::Enforce(const FeatureIdWithContext& changed, IConstraintEngineContext& engine,
                                          bool makeHold, ExplanationMap& explanations, const Constraint* constraint,
                                          bool retry) {
    // Making an AND hold or an OR fail needs every operand, so that path enforces them in turn and
    // stops at the first refusal; operands already enforced are not reverted here.
    const bool oneSuffices = (m_operator == LOGICAL_AND && !makeHold) || (m_operator == LOGICAL_OR && makeHold);
    if (!oneSuffices) {
        for (const std::unique_ptr<DriverStateResult>& operand : m_operands)
            if (!operand->Enforce(changed, engine, makeHold, explanations, constraint, retry)) return false;
        return true;
    }
    // OR to hold looks for a holding operand, AND to fail for a failing one.
    const bool orToHold = m_operator == LOGICAL_OR;
    ExplanationMap collected;
    DriverStateResult* satisfying = nullptr;
    int satisfyingCount = 0;
    for (const std::unique_ptr<DriverStateResult>& operand : m_operands) {
        ExplanationMap fresh;
        int s = orToHold ? operand->Evaluate(engine, changed, fresh) : operand->EvaluateNegated(engine, changed, fresh);
        if (s == STATUS_HOLDS) {
            if (!satisfying) satisfying = operand.get();
            ++satisfyingCount;
            continue;
        }
        // The first evaluation may have left entries, so the map is emptied before the opposite
        // evaluation collects why this operand does not give the wanted result.
        fresh.clear();
        if (orToHold)
            operand->EvaluateNegated(engine, changed, fresh);
        else
            operand->Evaluate(engine, changed, fresh);
        collected.insert(fresh.begin(), fresh.end());
    }
    // For an OR of A, B and C that must hold: if A and C already hold, nothing is enforced and the
    // caller's explanations stay as they were; if only A holds, A alone is enforced; if none
    // holds, each is tried in order until one succeeds.
    if (satisfyingCount >= 2) return true;
    explanations.insert(collected.begin(), collected.end());
    if (satisfyingCount == 1) return satisfying->Enforce(changed, engine, makeHold, collected, constraint, retry);
    bool result = false;
    for (const auto& entry : GetOrder(engine, !orToHold, changed)) {
        result = entry.second->Enforce(changed, engine, makeHold, collected, constraint, retry);
        if (result) break;
    }
    // Still false when every operand refused or there are none.
    return result;
}
