// The explanations conditions give of their state: one statement per
// context (and value), pairs of contexts for relations, joined parts for
// complex conditions, none for exclude operands and CONTAINS.
#include <gtest/gtest.h>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/rules/statements/FeatureSelection.h"
#include "constraintengine/rules/statements/FeatureSelectionCombination.h"
#include "constraintengine/rules/features/ValSet.h"
#include "tests/kqcore/PathBuilder.h"

namespace condition_explanations_test {

using namespace kqcoretest;

namespace {

typedef ValSet::V V;
const DataModelIds::tagFeatureEnum kA = DataModelIds::tagFeatureEnum(37);
const DataModelIds::tagFeatureEnum kB = DataModelIds::tagFeatureEnum(36);

ConstrainableFeature InContexts(DataModelIds::tagFeatureEnum feature, std::initializer_list<int> roots,
                                DataModelIds::tagSetIncludeOrExcludeEnum form = DataModelIds::SET_INCLUDE) {
    ContextSet contexts;
    // The number 2 stands for the empty context, so the feature appears without a parent; another
    // number becomes a parent feature. {2, 197} for feature 37 therefore yields the paths "F37"
    // and "F197 F37".
    for (int r : roots) contexts.Add(r == 2 ? FeatureIdWithContext() : Path({Feat(r)}));
    return ConstrainableFeature(FeatureId(feature), contexts, form);
}

// "<relation>:<feature path>[+preferred]" per statement; "(a & b)" for joins.
std::string Shape(const DriverStateResult& r) {
    // Combinations are tested first and written recursively, operand by operand, since they carry
    // no relation or feature of their own to print.
    if (auto c = dynamic_cast<const FeatureSelectionCombination*>(&r)) {
        std::string text = "(";
        for (size_t i = 0; i < c->GetOperands().size(); ++i)
            text += (i ? " & " : "") + Shape(*c->GetOperands()[i]);
        return text + ")";
    }
    // Whatever is not a combination must be a FeatureSelectionBase, as the result of the cast is
    // used without a check.
    auto s = dynamic_cast<const FeatureSelectionBase*>(&r);
    std::string text = std::to_string(int(s->GetRelation())) + ":" + Describe(s->GetFeature());
    // A relation is printed as a selection with the other feature and the sign appended, as in
    // "1:F37~F36/2".
    if (auto rel = dynamic_cast<const FeatureSelectionRelation*>(&r))
        text += "~" + Describe(rel->GetOtherFeature()) + "/" + std::to_string(rel->GetSign());
    if (s->GetPreferredValue()) text += "+p";
    return text;
}

std::vector<std::string> Explain(const Condition& condition) {
    // Starting with one null entry separates two outcomes that would otherwise look alike: an
    // empty result means that the condition cleared the vector, while "-" means that it never
    // touched it.
    DriverStateResults results{nullptr};
    condition.GetConditionMkII()->GetDriverStateResults(results);
    std::vector<std::string> shapes;
    // A null entry is the one the vector started with.
    for (const auto& r : results) shapes.push_back(r ? Shape(*r) : "-");
    return shapes;
}

}  // namespace

// The number of statements follows from contexts and values. Two contexts with two values give 2 *
// 2 = 4 statements, context by context. Not-equal values must all hold together, so they form one
// joined statement per context. A relation pairs its single context with each of the three others,
// but two against three explains nothing. A complex condition combines its parts' explanations,
// here 2 * 1 = 2 pairs.
TEST(ConditionExplanationsTest, EachConditionKindExplainsItsOperands) {
    // The preferred value is the second one in the set it is used with, yet the mark is expected
    // on the first statement alone.
    const ConditionOptions preferred{ValueId(DataModelIds::tagValueEnum(5421))};
    struct Case {
        const char* name;
        Condition condition;
        std::vector<std::string> expected;
    } cases[] = {
        {"values in two contexts, preferred value first only",
         Condition(InContexts(kA, {2, 197}), DataModelIds::EQUAL_TO, ValSet(V(5420), V(5421)), preferred),
         {"1:F37+p", "1:F37", "1:F197 F37", "1:F197 F37"}},
        {"not-equal values are joined per context",
         Condition(InContexts(kA, {2}), DataModelIds::NOT_EQUAL_TO, ValSet(V(5420), V(5421))), {"(2:F37 & 2:F37)"}},
        {"exclude operands and CONTAINS explain nothing",
         Condition(InContexts(kA, {2}, DataModelIds::SET_EXCLUDE), DataModelIds::EQUAL_TO, ValSet(V(5420))), {}},
        {"contains", Condition(InContexts(kA, {2}), DataModelIds::CONTAINS, ValSet(V(5420))), {}},
        {"single value", Condition(InContexts(kA, {197, 198}), DataModelIds::LESS_THAN, 3),
         {"4:F197 F37", "4:F198 F37"}},
        {"relation: one context against three",
         Condition(InContexts(kA, {2}), DataModelIds::EQUAL_TO_INVERSE_OF, InContexts(kB, {2, 197, 198})),
         {"1:F37~F36/2", "1:F37~F197 F36/2", "1:F37~F198 F36/2"}},
        {"relation: two contexts against three",
         Condition(InContexts(kA, {2, 197}), DataModelIds::EQUAL_TO, InContexts(kB, {2, 197, 198})), {}},
        {"complex: two and one explanations",
         Condition(InContexts(kA, {2, 197}), DataModelIds::EQUAL_TO, ValSet(V(5420))) |
             Condition(InContexts(kB, {2}), DataModelIds::EQUAL_TO, ValSet(V(5421))),
         {"(1:F37 & 1:F36)", "(1:F197 F37 & 1:F36)"}},
        {"a disable condition leaves the vector as it was",
         Condition(DisableCondition(ConstrainableFeature(kA), DataModelIds::SET_INCLUDE, ValSet())), {"-"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Explain(c.condition)) << c.name;
}

}  // namespace condition_explanations_test
