/*
 * Joins several conditions into one that holds only when all its parts hold. The constructors
 * flatten complex operands into a single list of parts, and most queries walk that list and
 * combine the answers: one part is enough for participation or invalidity, while applicability
 * needs all of them. Evaluation folds the part states into one state. Correction starts with the
 * part of lowest priority and then retries the others within fixed limits. Specializing a target
 * settles an unset change preference, which decides whether a later correction does anything.
 */
#include "constraintengine/rules/conditions/ComplexCondition.h"

using namespace DataModelIds;

namespace {

// Failed retries of a correction before it gives up, and the bound on all
// retries (those that find a stronger blocker are not counted as failures).
constexpr int kMaxFailedRetries = 5;
constexpr int kMaxRetries = 32;

// Returns null for other kinds of condition, so callers can test and convert in one step. The kind
// tag is compared first, and the cast runs only when it matches.
const ComplexCondition* AsComplex(const IConditionMkII& condition) {
    return condition.GetDerivedClassEnum() == IConditionMkII::DCE_COMPLEX_CONDITION
               ? dynamic_cast<const ComplexCondition*>(&condition)
               : nullptr;
}

}  // namespace

// Starts without parts; CloneToPreSpecializeState fills the object afterwards.
ComplexCondition::ComplexCondition() : IConditionMkII(DCE_COMPLEX_CONDITION) {}

// Only the options passed in apply to the result; those of a complex operand are dropped when its
// parts are taken over. Unpacking one level is enough, because a complex operand was itself
// flattened when it was built. Joining (a, b) with c therefore gives the parts a, b, c.
ComplexCondition::ComplexCondition(IConditionMkIISharedPtr& a, IConditionMkIISharedPtr& b,
                                   const ComplexConditionOptions& options)
    : IConditionMkII(DCE_COMPLEX_CONDITION), m_options(options) {
    for (const IConditionMkIISharedPtr* operand : {&a, &b}) {
        // An empty operand adds nothing, and it must be skipped before the dereference below. Two
        // empty operands leave a condition without parts.
        if (operand->Get() == nullptr) continue;
        if (const ComplexCondition* complex = AsComplex(**operand)) {
            for (const IConditionMkIISharedPtr& part : complex->m_parts) Append(part);
        } else {
            Append(*operand);
        }
    }
}

ComplexCondition::ComplexCondition(const IConditionMkII& a, const IConditionMkII& b,
                                   const ComplexConditionOptions& options)
    : IConditionMkII(DCE_COMPLEX_CONDITION), m_options(options) {
    for (const IConditionMkII* operand : {&a, &b}) {
        if (const ComplexCondition* complex = AsComplex(*operand)) {
            for (const IConditionMkIISharedPtr& part : complex->m_parts) Append(part);
        } else {
            Append(operand->Clone());
        }
    }
}

// Copies the list of handles, not the conditions behind them, so both objects refer to the same
// parts.
ComplexCondition::ComplexCondition(const ComplexCondition& other)
    : IConditionMkII(other), m_parts(other.m_parts), m_options(other.m_options) {}

ComplexCondition& ComplexCondition::operator=(const ComplexCondition& other) {
    if (this == &other) return *this;
    IConditionMkII::operator=(other);
    m_parts = other.m_parts;
    m_options = other.m_options;
    return *this;
}

ComplexCondition::~ComplexCondition() = default;

// Dropping empty handles here is what lets the loops over m_parts dereference each part without a
// check.
void ComplexCondition::Append(const IConditionMkIISharedPtr& part) {
    if (part.Get() != nullptr) m_parts.push_back(part);
}

bool ComplexCondition::DoesFeatureParticipate(const FeatureIdWithContext& feature) const {
    for (const IConditionMkIISharedPtr& part : m_parts)
        if (part->DoesFeatureParticipate(feature)) return true;
    return false;
}

bool ComplexCondition::DoesContextParticipate(const FeatureIdWithContext& context) const {
    for (const IConditionMkIISharedPtr& part : m_parts)
        if (part->DoesContextParticipate(context)) return true;
    return false;
}

bool ComplexCondition::IsConditionInvalidDueToUnsupportedFeatures() {
    for (IConditionMkIISharedPtr& part : m_parts)
        if (part->IsConditionInvalidDueToUnsupportedFeatures()) return true;
    return false;
}

// One such part invalidates the whole, since the joined condition needs every part to hold.
bool ComplexCondition::IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() {
    for (IConditionMkIISharedPtr& part : m_parts)
        if (part->IsConditionInvalidDueToInvolvingOnlyUnsupportedValues()) return true;
    return false;
}

bool ComplexCondition::AreFeaturesApplicable() const {
    for (const IConditionMkIISharedPtr& part : m_parts)
        if (!part->AreFeaturesApplicable()) return false;
    return true;
}

// Reports all or none only when the parts agree. One part with VCE_ALL_CHANGED and one with
// VCE_NONE_CHANGED clear both flags and give VCE_SOME_CHANGED, as does a single part that is
// itself partly changed. Without parts both flags stay set and the result is VCE_ALL_CHANGED.
IConditionMkII::ValueChangeEnum ComplexCondition::IsValueChanged() const {
    bool all = true;
    bool none = true;
    for (const IConditionMkIISharedPtr& part : m_parts) {
        const ValueChangeEnum changed = part->IsValueChanged();
        if (changed != VCE_ALL_CHANGED) all = false;
        if (changed != VCE_NONE_CHANGED) none = false;
    }
    if (all) return VCE_ALL_CHANGED;
    return none ? VCE_NONE_CHANGED : VCE_SOME_CHANGED;
}

void ComplexCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& features) const {
    for (const IConditionMkIISharedPtr& part : m_parts) part->GetParticipatingFeatureIds(features);
}

void ComplexCondition::Initialize(IConstraintEngineMkIIContext* engine, ObserverPriorityEnum priority) {
    IConditionMkII::Initialize(engine, priority);
    for (IConditionMkIISharedPtr& part : m_parts) part->Initialize(engine, priority);
}

// Folds the part states by precedence: release, then all fixed true, then fixed false, then false,
// then the remaining true states. For example, TRUE_FIXED with TRUE gives TRUE, and TRUE with
// FALSE and FALSE_FIXED gives FALSE_FIXED.
ConditionStateEnum ComplexCondition::EvaluateCondition() const {
    if (m_parts.empty()) return CONDITION_TRUE_FIXED;
    bool allTrueFixed = true;
    bool anyFalse = false;
    bool anyFalseFixed = false;
    bool anyJobLevel = false;
    for (const IConditionMkIISharedPtr& part : m_parts) {
        const ConditionStateEnum state = part->EvaluateCondition();
        // A released part decides the result at once, even if an earlier part was already false.
        if (state == CONDITION_RELEASE) return CONDITION_RELEASE;
        if (state != CONDITION_TRUE_FIXED) allTrueFixed = false;
        if (state == CONDITION_FALSE) anyFalse = true;
        if (state == CONDITION_FALSE_FIXED) anyFalseFixed = true;
        if (state == CONDITION_TRUE_BY_JOB_LEVEL_VALUE) anyJobLevel = true;
    }
    if (allTrueFixed) return CONDITION_TRUE_FIXED;
    // No part is false here, but at least one is not fixed. A single job-level value among the
    // parts is enough to mark the whole as true by job level.
    if (!anyFalse && !anyFalseFixed) return anyJobLevel ? CONDITION_TRUE_BY_JOB_LEVEL_VALUE : CONDITION_TRUE;
    // One part that is fixed false keeps the whole false whatever the other parts become, so it
    // outranks a plain false.
    return anyFalseFixed ? CONDITION_FALSE_FIXED : CONDITION_FALSE;
}

IConditionMkIISharedPtr ComplexCondition::FindLowestPriorityConditionInVector(
    const std::vector<IConditionMkIISharedPtr>& parts, FeaturePriority& priority) const {
    IConditionMkIISharedPtr candidate;
    for (const IConditionMkIISharedPtr& part : parts) {
        FeaturePriority p = part->GetLowestPriority();
        // The first part is taken without a comparison, so the caller's incoming priority has no
        // influence. The strict comparison keeps the earlier part on a tie: priorities ordered as
        // 5, 3, 3 select the second part. With no parts, priority is left untouched.
        if (candidate.Get() == nullptr || p < priority) {
            candidate = part;
            priority = p;
        }
    }
    return candidate;
}

FeaturePriority ComplexCondition::GetLowestPriority() const {
    FeaturePriority priority;
    FindLowestPriorityConditionInVector(m_parts, priority);
    return priority;
}

// Tries the lowest-priority part first and the others after it. The caller's mode is not used;
// parts are always asked with RCE_AVOID_CONFLICTS. On failure, blockingPriority and
// unchangedCondition tell the caller what stood in the way.
IConditionMkII::RectifyConditionResultEnum ComplexCondition::AttemptToRectifyCondition(
    ConditionStateEnum wanted, const IConstraintMkII* constraint, bool valueHolds, RectifyConditionEnum /*mode*/,
    FeaturePriority& blockingPriority, IConditionMkIISharedPtr& unchangedCondition) {
    if (m_options.GetChangePreferenceEnum() != ComplexConditionOptions::CHANGE_LOWEST_PRIORITY)
        return RCR_NOT_RECTIFIED;
    IConditionMkIISharedPtr lowest = FindLowestPriorityConditionInVector(m_parts, blockingPriority);
    if (lowest.Get() == nullptr) return RCR_NOT_RECTIFIED;
    // A fixed false is passed on only while fewer than two parts can still change. With two or
    // more parts that are not immutable, the request is weakened to CONDITION_FALSE, and this
    // weaker state also applies to the retries below.
    if (wanted == CONDITION_FALSE_FIXED) {
        int mutableParts = 0;
        for (const IConditionMkIISharedPtr& part : m_parts)
            if (!part->GetLowestPriority().IsImmutable() && ++mutableParts == 2) {
                wanted = CONDITION_FALSE;
                break;
            }
    }
    RectifyConditionResultEnum result = lowest->AttemptToRectifyCondition(wanted, constraint, valueHolds,
                                                                          RCE_AVOID_CONFLICTS, blockingPriority,
                                                                          unchangedCondition);
    if (result != RCR_NOT_RECTIFIED) return result;
    unchangedCondition = lowest;

    // The retries try the other parts in turn.
    std::vector<IConditionMkIISharedPtr> others;
    // Compares object identity, so a part that is listed twice through shared handles is left out
    // both times.
    for (const IConditionMkIISharedPtr& part : m_parts)
        if (part.Get() != lowest.Get()) others.push_back(part);
    if (others.empty()) return result;
    FeaturePriority localPriority;
    IConditionMkIISharedPtr localCondition;
    int failures = 0;
    // Visits the other parts round robin. With two of them and no lower blocking priority found,
    // the attempts go 0, 1, 0, 1, 0 and stop at the fifth failure. An attempt that lowers the
    // blocking priority is not counted as a failure, so kMaxRetries is what bounds the loop in
    // that case.
    for (int attempt = 0; attempt < kMaxRetries && failures < kMaxFailedRetries; ++attempt) {
        IConditionMkIISharedPtr& candidate = others[static_cast<size_t>(attempt) % others.size()];
        result = candidate->AttemptToRectifyCondition(wanted, constraint, valueHolds, RCE_AVOID_CONFLICTS,
                                                      localPriority, localCondition);
        if (result == RCR_RECTIFIED) {
            // A successful retry leaves no blocker, so the priority recorded from the first
            // attempt is reset.
            blockingPriority = FeaturePriority();
            break;
        }
        if (localPriority < blockingPriority) {
            blockingPriority = localPriority;
            unchangedCondition = localCondition;
        } else {
            ++failures;
        }
    }
    return result;
}

void ComplexCondition::GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const {
    for (const IConditionMkIISharedPtr& part : m_parts) part->GetRepresentedFeatures(entries);
}

// The index is passed by reference from part to part, so each part starts from the value the
// previous one left; the order of m_parts matters here.
void ComplexCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                                  bool isTrigger) {
    for (IConditionMkIISharedPtr& part : m_parts) part->Specialize(constraint, records, index, isTrigger);
    // A target whose preference is unset becomes CHANGE_ALL, after which AttemptToRectifyCondition
    // returns at its first check. The pointer is tested because the enum getter reads unset as
    // CHANGE_LOWEST_PRIORITY and could not tell the two apart.
    if (!isTrigger && m_options.GetChangePreferencePtr() == nullptr)
        m_options = ComplexConditionOptions(ComplexConditionOptions::CHANGE_ALL);
}

IConditionMkIISharedPtr ComplexCondition::Clone() const { return IConditionMkIISharedPtr(new ComplexCondition(*this)); }

IConditionMkIISharedPtr ComplexCondition::CloneToPreSpecializeState() const {
    ComplexCondition* copy = new ComplexCondition();
    // The handle takes the new object before any part is cloned, so it is released if a clone
    // throws.
    IConditionMkIISharedPtr result(copy);
    copy->m_options = m_options;
    copy->m_parts.reserve(m_parts.size());
    for (const IConditionMkIISharedPtr& part : m_parts) copy->Append(part->CloneToPreSpecializeState());
    return result;
}

// Parts are compared position by position, so the same parts joined in a different order are not
// equal.
bool ComplexCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const ComplexCondition* o = dynamic_cast<const ComplexCondition*>(&other);
    if (o == nullptr || m_parts.size() != o->m_parts.size()) return false;
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (!m_parts[i]->IsEqual(*o->m_parts[i])) return false;
    return m_options == o->m_options;
}

void ComplexCondition::ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) {
    for (IConditionMkIISharedPtr& part : m_parts) part->ClearCachedFeatureAndValueStates(constraint, flag);
}
