// The explanations the condition classes give of their state
// (GetDriverStateResults): first-generation statements built from the
// operands, comparisons and values.
#include <utility>
#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/ContextSetIterator.h"
#include "constraintengine/rules/conditions/FeatureRelationCondition.h"
#include "constraintengine/rules/statements/FeatureSelection.h"
#include "constraintengine/rules/statements/FeatureSelectionCombination.h"
#include "constraintengine/rules/conditions/MultiValueCondition.h"
#include "constraintengine/rules/conditions/SingleValueCondition.h"
#include "constraintengine/rules/features/ValSetIterator.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

// Short name for the relation that ExplainComparison fills in and that each selection or relation
// statement below carries.
typedef IDriverStateResult::OperatorComparisonEnum Relation;

// The preferred alternate value goes with the first explanation only.
class Preferred {
public:
    // The value is cloned, so the explanation that receives it owns its own copy and the options
    // stay unchanged. Null options or a missing preferred value leave m_value empty, and Take then
    // returns null from the first call on.
    explicit Preferred(const ConditionOptions* options) {
        ConditionOptions::ValuePtr value = options ? options->GetPreferredAlternateValue() : nullptr;
        if (value) m_value = value->Clone();
    }
    // Moving out of the unique_ptr leaves it null, so the first call hands over the value and
    // later calls return null. With three selections in a row, the first gets the alternate and
    // the other two get none.
    std::unique_ptr<AttributeValue> Take() { return std::move(m_value); }

private:
    std::unique_ptr<AttributeValue> m_value;
};

// An operand that is not an include set is refused before ExplainComparison runs, which leaves
// relation and sign unset. Callers must therefore return on false before they read either.
bool Explains(const ConstrainableFeature& operand, int comparison, Relation& relation, std::int32_t& sign) {
    return operand.GetIncludeOrExcludeEnum() == DataModelIds::SET_INCLUDE &&
           DriverStateResult::ExplainComparison(comparison, relation, sign);
}

// Works on clones, so both inputs stay intact and may still belong to another result list.
std::shared_ptr<DriverStateResult> Join(const DriverStateResult& first, const DriverStateResult& second) {
    std::unique_ptr<IDriverStateResult> a(first.Clone().release());
    std::unique_ptr<IDriverStateResult> b(second.Clone().release());
    return MakeSmallShared<FeatureSelectionCombination>(a, b, IDriverStateResult::LOGICAL_AND);
}

// The operand's feature in each of its contexts, in iterator order.
std::vector<FeatureIdWithContext> FeaturesInContexts(const ConstrainableFeature& operand) {
    std::vector<FeatureIdWithContext> features;
    // The loop header has no increment because GetItemThenIncrement advances the iterator. An
    // operand without contexts gives an empty vector, and so no explanations.
    for (ContextSetIterator it = operand.GetContextSetIterator(); it.MoreContexts();)
        features.emplace_back(it.GetItemThenIncrement(), operand.GetFeatureId());
    return features;
}

std::unique_ptr<AttributeValue> OptionOf(const ValueId& value) {
    return std::unique_ptr<AttributeValue>(new OptionValue(value));
}

}  // namespace

// Builds one selection for each pair of context and value. With 2 contexts and 3 values this gives
// 6 separate results, or 2 results of 3 joined selections each when the relation is IS_NOT_SET_TO.
void MultiValueCondition::GetDriverStateResults(DriverStateResults& results) const {
    // Cleared before the checks, so that an early return leaves an empty list, which
    // ComplexCondition skips.
    results.clear();
    const ConstrainableFeature& operand = *GetConstrainableFeature();
    Relation relation;
    std::int32_t sign;
    if (!Explains(operand, GetComparisonEnum(), relation, sign)) return;
    // Created outside both loops, so the alternate value is used once for the whole condition and
    // not once per context.
    Preferred preferred(GetConditionOptions().get());
    for (const FeatureIdWithContext& feature : FeaturesInContexts(operand)) {
        std::shared_ptr<DriverStateResult> joined;
        for (ValSetIterator values = GetValSet()->GetIterator(); values.MoreValues();) {
            std::shared_ptr<DriverStateResult> selection = MakeSmallShared<FeatureSelection>(
                feature, OptionOf(values.GetItemThenIncrement()), relation, CZString(), preferred.Take(), nullptr, 0);
            // Being set to one of the values is enough, so those selections stand alone; being set
            // to none of them needs every part, so they are joined with AND. Values a, b, c become
            // ((a AND b) AND c), and a single value stays a plain selection.
            if (relation != IDriverStateResult::IS_NOT_SET_TO)
                results.push_back(selection);
            else
                joined = joined ? Join(*joined, *selection) : selection;
        }
        // An empty value set leaves joined null. It must not be pushed, because ComplexCondition
        // dereferences the elements of the list.
        if (joined) results.push_back(joined);
    }
}

void SingleValueCondition::GetDriverStateResults(DriverStateResults& results) const {
    results.clear();
    const ConstrainableFeature& operand = *GetConstrainableFeature();
    Relation relation;
    std::int32_t sign;
    if (!Explains(operand, GetComparisonEnum(), relation, sign)) return;
    Preferred preferred(GetConditionOptions().get());
    for (const FeatureIdWithContext& feature : FeaturesInContexts(operand)) {
        // Each context needs its own clone, since the selection takes the value by move. Without a
        // value to compare, the selection is built with a null value.
        std::unique_ptr<AttributeValue> value = GetValueToCompare() ? GetValueToCompare()->Clone() : nullptr;
        results.push_back(MakeSmallShared<FeatureSelection>(feature, std::move(value), relation, CZString(),
                                                             preferred.Take(), nullptr, 0));
    }
}

void FeatureRelationCondition::GetDriverStateResults(DriverStateResults& results) const {
    results.clear();
    const ConstrainableFeature& left = *GetConstrainableFeature();
    const ConstrainableFeature& right = *GetRightConstrainableFeature();
    Relation relation;
    std::int32_t sign;
    // Explains looks at one operand only, so the right one is checked here for being an include
    // set as well.
    if (right.GetIncludeOrExcludeEnum() != DataModelIds::SET_INCLUDE ||
        !Explains(left, GetComparisonEnum(), relation, sign))
        return;
    const std::vector<FeatureIdWithContext> lefts = FeaturesInContexts(left), rights = FeaturesInContexts(right);
    std::vector<std::pair<size_t, size_t>> pairs;
    // A side with a single context is paired with each context of the other: 1 left and 3 right
    // contexts give (0,0), (0,1), (0,2).
    if (lefts.size() == 1 || rights.size() == 1) {
        for (size_t i = 0; i < lefts.size(); ++i)
            for (size_t j = 0; j < rights.size(); ++j) pairs.emplace_back(i, j);
    } else if (lefts.size() == rights.size()) {
        // Equal counts above one are paired by position, so 3 and 3 give (0,0), (1,1), (2,2).
        // Unequal counts such as 2 and 3 match neither branch, and the result stays empty.
        for (size_t i = 0; i < lefts.size(); ++i) pairs.emplace_back(i, i);
    }
    Preferred preferred(GetConditionOptions().get());
    for (const auto& p : pairs)
        results.push_back(MakeSmallShared<FeatureSelectionRelation>(lefts[p.first], rights[p.second], relation,
                                                                     CZString(), preferred.Take(), 0, sign));
}

void ComplexCondition::GetDriverStateResults(DriverStateResults& results) const {
    results.clear();
    std::vector<DriverStateResults> lists;
    size_t n = 0;
    for (const IConditionMkIISharedPtr& part : GetConditions()) {
        // Each part gets a fresh list, because the parts clear or ignore the vector they are
        // given. A disable condition leaves it untouched, so its list stays empty.
        lists.emplace_back();
        part->GetDriverStateResults(lists.back());
        if (lists.back().size() > n) n = lists.back().size();
    }
    // A part without explanations contributes nothing; the others are
    // joined index by index, a shorter list repeating its first element.
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<DriverStateResult> joined;
        for (const DriverStateResults& list : lists) {
            if (list.empty()) continue;
            // With lists of 3 and 1 elements, index 2 joins the third element of the first list
            // with the only element of the second.
            const DriverStateResult& element = *(i < list.size() ? list[i] : list.front());
            // Even a lone element is cloned, so the result shares no object with the list of the
            // part.
            joined = joined ? Join(*joined, element) : std::shared_ptr<DriverStateResult>(element.Clone());
        }
        // Not null here: i is below the longest list's size, so at least one list had an element
        // to give.
        results.push_back(joined);
    }
}
