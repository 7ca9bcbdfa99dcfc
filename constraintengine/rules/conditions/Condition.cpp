/*
 * Turns the comparisons written in constraint rows into condition objects behind a shared handle.
 * The type of the right-hand argument selects the kind of object: a feature gives a relation, a
 * single value a single-value condition, and a ValSet a multi-value condition. Joining handles
 * builds a ComplexCondition over the objects they already hold. Comparisons look at the held
 * objects, with empty handles dealt with first.
 */
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/conditions/ComplexConditionOptions.h"

#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/conditions/FeatureRelationCondition.h"
#include "constraintengine/rules/conditions/MultiValueCondition.h"
#include "constraintengine/rules/conditions/SingleValueCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/RangeOfDimension.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"

namespace {

// A single-value condition with its count in one block.
template <class Value>
IConditionMkIISharedPtr Single(const ConstrainableFeature& feature, DataModelIds::tagComparisonEnum comparison,
                               const Value& value, const ConditionOptions& options) {
    return IConditionMkIISharedPtr::MakeAs<SingleValueCondition>(feature, comparison, value, options,
                                                                 IConditionMkII::DCE_SIMPLE_CONDITION);
}

}  // namespace

Condition::Condition() = default;

Condition::Condition(const ConstrainableFeature& left, Cmp comparison, const ConstrainableFeature& right,
                     const ConditionOptions& options)
    : m_condition(new FeatureRelationCondition(left, comparison, right, options,
                                               IConditionMkII::DCE_FEATURE_RELATION_CONDITION)) {}
// Wraps the bare feature id in a ConstrainableFeature and delegates, so both relation forms build
// the same kind of object.
Condition::Condition(const ConstrainableFeature& left, Cmp comparison, DataModelIds::tagFeatureEnum right,
                     const ConditionOptions& options)
    : Condition(left, comparison, ConstrainableFeature(right), options) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, DataModelIds::tagValueEnum v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, const ValueId& v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, int v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, const RangeOfInteger& v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, const Dimension& v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, const RangeOfDimension& v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, const CZString& v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, bool v, const ConditionOptions& o)
    : m_condition(Single(f, c, v, o)) {}
Condition::Condition(const ConstrainableFeature& f, Cmp c, const ValSet& values, const ConditionOptions& o)
    : m_condition(new MultiValueCondition(f, c, values, o, IConditionMkII::DCE_MULTI_VALUE_CONDITION)) {}

// Unlike operator|, this always wraps, even when a side is empty: two empty handles give a
// non-empty one whose condition has no parts and evaluates to CONDITION_TRUE_FIXED.
Condition::Condition(const Condition& a, const Condition& b, const ComplexConditionOptions& options) {
    // The ComplexCondition constructor that shares its operands takes non-const references, so
    // local copies of the handles are passed. Passing the held objects themselves would select the
    // cloning constructor.
    IConditionMkIISharedPtr first = a.m_condition;
    IConditionMkIISharedPtr second = b.m_condition;
    m_condition = IConditionMkIISharedPtr(new ComplexCondition(first, second, options));
}
// Cloning makes the handle independent of the lifetime of the argument, which the caller keeps
// owning.
Condition::Condition(const IConditionMkII& condition) : m_condition(condition.Clone()) {}
Condition::Condition(const Condition& other) = default;

Condition& Condition::operator=(const Condition& other) {
    m_condition = other.m_condition;
    return *this;
}

Condition::~Condition() = default;

bool Condition::operator==(const Condition& other) const {
    const IConditionMkII* mine = m_condition.Get();
    const IConditionMkII* theirs = other.m_condition.Get();
    // With at least one side empty, the pointers are equal only if both are null; past this line
    // both can be dereferenced.
    if (mine == nullptr || theirs == nullptr) return mine == theirs;
    return mine->IsEqual(*theirs);
}

bool Condition::operator<(const Condition& other) const {
    const IConditionMkII* mine = m_condition.Get();
    const IConditionMkII* theirs = other.m_condition.Get();
    if (mine == nullptr || theirs == nullptr) return false;
    return mine->HigherPriorityThan(*theirs);
}

// An empty side returns the other handle as it is, so no one-part wrapper arises and rows can be
// built up starting from an empty handle. In a | b | c the first join yields the parts a and b,
// and the second unpacks them and adds c. The options are left unset, so Specialize can still
// settle them for a target.
Condition Condition::operator|(const Condition& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return Condition(*this, other, ComplexConditionOptions());
}

// The left side is cloned into a temporary handle, because a plain object has no handle to share;
// the right side stays shared.
Condition IConditionMkII::operator|(const Condition& other) const { return Condition(*this) | other; }
