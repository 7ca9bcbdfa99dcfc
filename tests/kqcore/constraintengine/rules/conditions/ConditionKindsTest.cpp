/*
 * Tests the simple, multi-value, relation, complex and disable conditions, through the Condition
 * wrapper where that is enough and through a constraint where records are needed. Live makes that
 * constraint: both conditions are specialised on the fixture's records, the trigger's first, and
 * are then reached through Trigger() and Target(). Tests set values, support and immutability on
 * the fixture's host and ask the specialised condition for its state. Where support matters, the
 * validity check comes before the evaluation, because it sets the override that the evaluation
 * then obeys.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/rules/conditions/FeatureRelationCondition.h"
#include "constraintengine/rules/conditions/MultiValueCondition.h"
#include "constraintengine/rules/features/OptionFeatureInfo.h"
#include "constraintengine/rules/conditions/SingleValueCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "tests/kqcore/ConditionFixture.h"
#include "tests/kqcore/ScriptedCondition.h"

namespace condition_kinds_test {

using namespace DataModelIds;
using kqcoretest::ConditionFixture;
using kqcoretest::MakeScript;
using kqcoretest::Priority;
using kqcoretest::ScriptedCondition;

namespace {

typedef ConstraintMkIIOptions O;
typedef ConditionOptions CO;
constexpr tagFeatureEnum kA = ConditionFixture::kA;
constexpr tagFeatureEnum kB = ConditionFixture::kB;
constexpr tagFeatureEnum kCount = tagFeatureEnum(43);  // an integer feature

ValSet Set(std::initializer_list<int> values) {
    ValSet set;
    for (int v : values) set.Add(ValueId(tagValueEnum(v)));
    return set;
}

// A live constraint over the fixture's records, with its conditions
// specialised on (trigger records..., target records...).
struct Live {
    // The records must match the features of the trigger and then of the target, one for each
    // operand. The constraint is given a pointer to the fixture's engine, so the fixture has to be
    // declared before the Live and outlive it.
    Live(ConditionFixture& f, const Condition& trigger, const Condition& target, const FeatureInfoVector& records,
         const O& options = O(O::CT_INTERATTRIBUTE_RESTRICTION))
        : constraint(new ConstraintMkII(&f.t.engine, *trigger.GetConditionMkII().Get(),
                                        *target.GetConditionMkII().Get(), options, CZString(), CZString(), records)) {}
    IConditionMkII& Trigger() const { return *constraint->GetTriggerCondition().Get(); }
    IConditionMkII& Target() const { return *constraint->GetTargetCondition().Get(); }
    std::unique_ptr<ConstraintMkII> constraint;
};

}  // namespace

// A comparison and its inverse cover all outcomes between them, so LESS_THAN is paired with
// GREATER_THAN_OR_EQUAL_TO and not with GREATER_THAN. A number that is no known comparison, 0
// included, falls back to NOT_EQUAL_TO and a placeholder name.
TEST(ConditionKindsTest, ComparisonHelpers) {
    const struct {
        int comparison;
        int inverse;
        const char* name;
    } cases[] = {
        {EQUAL_TO, NOT_EQUAL_TO, "EQUAL_TO"},
        {NOT_EQUAL_TO, EQUAL_TO, "NOT_EQUAL_TO"},
        {LESS_THAN, GREATER_THAN_OR_EQUAL_TO, "LESS_THAN"},
        {GREATER_THAN, LESS_THAN_OR_EQUAL_TO, "GREATER_THAN"},
        {EQUAL_TO_INVERSE_OF, NOT_EQUAL_TO_INVERSE_OF, "EQUAL_TO_INVERSE_OF"},
        {CONTAINS, DOES_NOT_CONTAIN, "CONTAINS"},
        {DOES_NOT_CONTAIN, CONTAINS, "DOES_NOT_CONTAIN"},
        {12345, NOT_EQUAL_TO, "[not cached]!"},
        {0, NOT_EQUAL_TO, "[not cached]!"},
    };
    for (const auto& c : cases) {
        const tagComparisonEnum comparison = tagComparisonEnum(c.comparison);
        EXPECT_EQ(c.inverse, SimpleCondition::GetInverseComparisonEnum(comparison)) << c.comparison;
        EXPECT_EQ(std::u16string(CZString(c.name).c_str()),
                  std::u16string(SimpleCondition::GetDebugDisplayStringForComparisonEnum(comparison).c_str()));
    }
    ConditionFixture f;
    Live restriction(f, Condition(kA, EQUAL_TO, tagValueEnum(11)), Condition(kB, EQUAL_TO, Set({12})),
                     {f.Record(f.a), f.Record(f.b)});
    Live preference(f, Condition(kA, EQUAL_TO, tagValueEnum(11)), Condition(kB, EQUAL_TO, Set({12})),
                    {f.Record(f.a), f.Record(f.b)}, O(O::CT_INTERATTRIBUTE_PREFERENCE));
    // Two things must come together for a capability constraint: a fixed state, true or false, and
    // a constraint of the restriction type. The same fixed states give false for a preference, and
    // a plain CONDITION_TRUE gives false even for the restriction.
    for (int state : {CONDITION_TRUE_FIXED, CONDITION_FALSE_FIXED}) {
        EXPECT_TRUE(SimpleCondition::IsCapabilityConstraint(ConditionStateEnum(state), restriction.constraint.get()));
        EXPECT_FALSE(SimpleCondition::IsCapabilityConstraint(ConditionStateEnum(state), preference.constraint.get()));
    }
    EXPECT_FALSE(SimpleCondition::IsCapabilityConstraint(CONDITION_TRUE, restriction.constraint.get()));
}

TEST(ConditionKindsTest, ConstructorsMakeTheKindsAndJoinFlattens) {
    const ConstrainableFeature a(kA);
    const struct {
        const char* name;
        Condition condition;
        int kind;
    } cases[] = {
        {"feature", Condition(a, EQUAL_TO, ConstrainableFeature(kB)), IConditionMkII::DCE_FEATURE_RELATION_CONDITION},
        {"feature enum", Condition(a, EQUAL_TO, kB), IConditionMkII::DCE_FEATURE_RELATION_CONDITION},
        {"value enum", Condition(a, EQUAL_TO, tagValueEnum(11)), IConditionMkII::DCE_SIMPLE_CONDITION},
        {"value id", Condition(a, EQUAL_TO, ValueId(tagValueEnum(11))), IConditionMkII::DCE_SIMPLE_CONDITION},
        {"int", Condition(a, EQUAL_TO, 3), IConditionMkII::DCE_SIMPLE_CONDITION},
        {"range", Condition(a, EQUAL_TO, RangeOfInteger(1, 3)), IConditionMkII::DCE_SIMPLE_CONDITION},
        {"text", Condition(a, EQUAL_TO, CZString("x")), IConditionMkII::DCE_SIMPLE_CONDITION},
        {"bool", Condition(a, EQUAL_TO, true), IConditionMkII::DCE_SIMPLE_CONDITION},
        {"set", Condition(a, EQUAL_TO, Set({11})), IConditionMkII::DCE_MULTI_VALUE_CONDITION},
        {"disable", Condition(DisableCondition(a, SET_INCLUDE, ValSet())), IConditionMkII::DCE_DISABLE_CONDITION},
    };
    for (const auto& c : cases) {
        // The wrapper must hold a condition before the next line may dereference it.
        ASSERT_FALSE(c.condition.IsEmpty()) << c.name;
        EXPECT_EQ(c.kind, c.condition.GetConditionMkII()->GetDerivedClassEnum()) << c.name;
    }
    // Values of different syntaxes, comparisons and include forms differ.
    EXPECT_TRUE(Condition(a, EQUAL_TO, 3) == Condition(a, EQUAL_TO, 3));
    EXPECT_FALSE(Condition(a, EQUAL_TO, 3) == Condition(a, EQUAL_TO, 4));
    EXPECT_FALSE(Condition(a, EQUAL_TO, 3) == Condition(a, NOT_EQUAL_TO, 3));
    // The kind counts in the comparison: a set holding just 11 is not equal to the single value
    // 11, although both accept the same value.
    EXPECT_FALSE(Condition(a, EQUAL_TO, Set({11})) == Condition(a, EQUAL_TO, tagValueEnum(11)));
    EXPECT_FALSE(Condition(DisableCondition(a, SET_INCLUDE, Set({11}))) ==
                 Condition(DisableCondition(a, SET_EXCLUDE, Set({11}))));

    const Condition x(a, EQUAL_TO, tagValueEnum(11));
    const Condition y(kB, EQUAL_TO, tagValueEnum(12));
    const Condition z(kB, NOT_EQUAL_TO, tagValueEnum(10));
    // Joining with an empty Condition returns the other operand's own object, which is why the
    // pointers are compared and not the contents.
    EXPECT_EQ(x.GetConditionMkII().Get(), (Condition() | x).GetConditionMkII().Get());
    EXPECT_EQ(x.GetConditionMkII().Get(), (x | Condition()).GetConditionMkII().Get());
    EXPECT_TRUE((Condition() | Condition()).IsEmpty());
    // Three ways of nesting the same join. Each has to end up as one flat list of three parts in
    // the written order, x first and z last, with no complex condition inside another.
    const std::vector<Condition> joins = {x | y | z, x | (y | z), x.GetConditionMkII()->operator|(y | z)};
    for (const Condition& joined : joins) {
        ASSERT_EQ(IConditionMkII::DCE_COMPLEX_CONDITION, joined.GetConditionMkII()->GetDerivedClassEnum());
        const auto& parts = static_cast<const ComplexCondition&>(*joined.GetConditionMkII().Get()).GetConditions();
        ASSERT_EQ(3u, parts.size());
        EXPECT_TRUE(parts[0]->IsEqual(*x.GetConditionMkII().Get()));
        EXPECT_TRUE(parts[2]->IsEqual(*z.GetConditionMkII().Get()));
    }
    // Condition | shares the parts; IConditionMkII | copies this one.
    const Condition xy = x | y;
    const auto& shared = static_cast<const ComplexCondition&>(*xy.GetConditionMkII().Get()).GetConditions();
    // Compares pointers, so a later change to a shared part would be seen through both x and xy.
    EXPECT_EQ(x.GetConditionMkII().Get(), shared[0].Get());
}

TEST(ConditionKindsTest, MultiValueTreatmentOfUnspecified) {
    ConditionFixture f;
    // An explicit OR treatment adds "unspecified" to an EQUAL_TO set at once.
    MultiValueCondition withOr(kA, EQUAL_TO, Set({11}), CO(CO::OR_VALUE_IS_UNSPECIFIED),
                               IConditionMkII::DCE_MULTI_VALUE_CONDITION);
    // "In {11} or unspecified" is the same as "in {11, 5001}", so the set itself can carry the
    // treatment.
    EXPECT_TRUE(withOr.GetValSet()->Contains(tagValueEnum(5001)));
    MultiValueCondition notAnd(kA, NOT_EQUAL_TO, Set({11}), CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED),
                               IConditionMkII::DCE_MULTI_VALUE_CONDITION);
    // The mirrored case: "not in {11} and not unspecified" is the same as "not in {11, 5001}".
    EXPECT_TRUE(notAnd.GetValSet()->Contains(tagValueEnum(5001)));
    MultiValueCondition onInteger(kCount, EQUAL_TO, Set({11}), CO(CO::OR_VALUE_IS_UNSPECIFIED),
                                  IConditionMkII::DCE_MULTI_VALUE_CONDITION);
    // An integer feature has no such option value, so its set stays as it was given.
    EXPECT_FALSE(onInteger.GetValSet()->Contains(tagValueEnum(5001)));

    // Without a treatment, Specialize derives it from the set and comparison.
    const struct {
        int comparison;
        ValSet values;
        int treatment;
    } cases[] = {
        {EQUAL_TO, Set({11}), CO::AND_VALUE_IS_NOT_UNSPECIFIED},
        {EQUAL_TO, Set({11, 5001}), CO::OR_VALUE_IS_UNSPECIFIED},
        {NOT_EQUAL_TO, Set({11}), CO::OR_VALUE_IS_UNSPECIFIED},
        {NOT_EQUAL_TO, Set({5001}), CO::AND_VALUE_IS_NOT_UNSPECIFIED},
    };
    for (const auto& c : cases) {
        Live live(f, Condition(kB, EQUAL_TO, tagValueEnum(10)), Condition(kA, tagComparisonEnum(c.comparison), c.values),
                  {f.Record(f.b), f.Record(f.a)});
        // The cast holds because a ValSet always makes a multi-value condition. The treatment is
        // read through a pointer, which specialising has filled in by now.
        auto& target = static_cast<MultiValueCondition&>(live.Target());
        EXPECT_EQ(c.treatment, *target.GetConditionOptions()->GetTreatmentOfUnspecified()) << c.comparison;
    }
    // Single values follow the same rule: EQUAL_TO 5001 admits an unspecified feature and EQUAL_TO
    // 11 does not.
    Live single(f, Condition(kB, EQUAL_TO, tagValueEnum(5001)), Condition(kA, EQUAL_TO, tagValueEnum(11)),
                {f.Record(f.b), f.Record(f.a)});
    EXPECT_EQ(CO::OR_VALUE_IS_UNSPECIFIED,
              *static_cast<SimpleCondition&>(single.Trigger()).GetConditionOptions()->GetTreatmentOfUnspecified());
    EXPECT_EQ(CO::AND_VALUE_IS_NOT_UNSPECIFIED,
              *static_cast<SimpleCondition&>(single.Target()).GetConditionOptions()->GetTreatmentOfUnspecified());
}

TEST(ConditionKindsTest, MultiValueEvaluation) {
    ConditionFixture f;
    // A holds 12 for the whole table. EQUAL_TO needs one member to match, so {11, 12} holds
    // through its second value; NOT_EQUAL_TO needs every member to differ, so {12, 13} fails on
    // its first.
    f.host.SetOption(f.a, 12);
    const struct {
        const char* name;
        int comparison;
        ValSet values;
        int state;
    } cases[] = {
        {"empty, equal", EQUAL_TO, ValSet(), CONDITION_FALSE_FIXED},
        {"empty, not equal", NOT_EQUAL_TO, ValSet(), CONDITION_TRUE_FIXED},
        {"empty, does not contain", DOES_NOT_CONTAIN, ValSet(), CONDITION_TRUE_FIXED},
        {"second value holds", EQUAL_TO, Set({11, 12}), CONDITION_TRUE},
        {"no value holds", EQUAL_TO, Set({10, 11}), CONDITION_FALSE},
        {"not equal, member", NOT_EQUAL_TO, Set({12, 13}), CONDITION_FALSE},
        {"not equal, no member", NOT_EQUAL_TO, Set({10, 11}), CONDITION_TRUE},
    };
    for (const auto& c : cases) {
        Live live(f, Condition(kA, tagComparisonEnum(c.comparison), c.values), Condition(kB, EQUAL_TO, Set({10})),
                  {f.Record(f.a), f.Record(f.b)});
        EXPECT_EQ(c.state, live.Trigger().EvaluateCondition()) << c.name;
    }
    ConditionFixture g;
    // The value of an immutable feature cannot change any more, which turns the plain
    // CONDITION_TRUE of the table into a fixed one.
    g.host.At(g.a).immutable = true;
    g.host.SetOption(g.a, 12);
    Live fixed(g, Condition(kA, EQUAL_TO, Set({11, 12})), Condition(kB, EQUAL_TO, Set({10})),
               {g.Record(g.a), g.Record(g.b)});
    EXPECT_EQ(CONDITION_TRUE_FIXED, fixed.Trigger().EvaluateCondition());
}

TEST(ConditionKindsTest, UnsupportedTreatmentsSetTheOverride) {
    ConditionFixture f;
    f.host.At(f.a).isSupported = false;
    const struct {
        CO options;
        bool invalid;
        int state;
    } cases[] = {
        {CO(), true, -1},
        {CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED), false, CONDITION_TRUE_FIXED},
        {CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED), false, CONDITION_FALSE_FIXED},
    };
    for (const auto& c : cases) {
        for (const Condition& trigger :
             {Condition(kA, EQUAL_TO, tagValueEnum(10), c.options), Condition(kA, EQUAL_TO, Set({10}), c.options),
              Condition(kA, EQUAL_TO, kB, c.options)}) {
            // A relation has two operands of its own, so it takes the records of A and B, and B is
            // listed once more for the target. The other two kinds take A alone.
            Live live(f, trigger, Condition(kB, EQUAL_TO, Set({10})),
                      trigger.GetConditionMkII()->GetDerivedClassEnum() == IConditionMkII::DCE_FEATURE_RELATION_CONDITION
                          ? FeatureInfoVector{f.Record(f.a), f.Record(f.b), f.Record(f.b)}
                          : FeatureInfoVector{f.Record(f.a), f.Record(f.b)});
            // Has to run before the evaluation: finding the feature unsupported sets the override
            // from which the fixed state comes.
            EXPECT_EQ(c.invalid, live.Trigger().IsConditionInvalidDueToUnsupportedFeatures());
            if (c.state >= 0) {
                EXPECT_EQ(c.state, live.Trigger().EvaluateCondition());
            }
        }
    }
    // The next test on a supported feature lets the comparison decide again.
    f.host.At(f.a).isSupported = true;
    ConditionFixture g;
    Live live(g, Condition(kA, EQUAL_TO, tagValueEnum(11), CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)),
              Condition(kB, EQUAL_TO, Set({10})), {g.Record(g.a), g.Record(g.b)});
    // Plants an override by hand. The check on the next line finds A supported and must clear it;
    // otherwise the evaluation would report true although A does not hold 11.
    live.Trigger().SetConditionEvaluationOverrideEnum(IConditionMkII::CEO_CONDITION_TRUE);
    EXPECT_FALSE(live.Trigger().IsConditionInvalidDueToUnsupportedFeatures());
    EXPECT_EQ(CONDITION_FALSE, live.Trigger().EvaluateCondition());

    // Only unsupported values: an EQUAL_TO on a value outside the capabilities.
    g.host.SetSupported(g.a, {10, 11});
    Live values(g, Condition(kA, EQUAL_TO, tagValueEnum(12)), Condition(kB, EQUAL_TO, Set({10})),
                {g.Record(g.a), g.Record(g.b)});
    EXPECT_TRUE(values.Trigger().IsConditionInvalidDueToInvolvingOnlyUnsupportedValues());
    // Admitting "unspecified" leaves one way to satisfy the condition, so it stays valid although
    // 12 is unsupported.
    Live orUnspecified(g, Condition(kA, EQUAL_TO, tagValueEnum(12), CO(CO::OR_VALUE_IS_UNSPECIFIED)),
                       Condition(kB, EQUAL_TO, Set({10})), {g.Record(g.a), g.Record(g.b)});
    EXPECT_FALSE(orUnspecified.Trigger().IsConditionInvalidDueToInvolvingOnlyUnsupportedValues());
    Live set(g, Condition(kA, EQUAL_TO, Set({12}), CO(CO::CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED)),
             Condition(kB, EQUAL_TO, Set({10})), {g.Record(g.a), g.Record(g.b)});
    // With this option the condition stays valid and becomes false for good. As above, the check
    // comes first and the evaluation reports its outcome.
    EXPECT_FALSE(set.Trigger().IsConditionInvalidDueToInvolvingOnlyUnsupportedValues());
    EXPECT_EQ(CONDITION_FALSE_FIXED, set.Trigger().EvaluateCondition());
}

TEST(ConditionKindsTest, FixedTriggersRemoveCapabilitiesOfTheTarget) {
    // Runs the same restriction with a set and with a single value as the target, since the two
    // are different condition classes.
    for (bool single : {false, true}) {
        ConditionFixture f;
        f.host.At(f.a).immutable = true;
        Live live(f, Condition(kA, EQUAL_TO, tagValueEnum(10)),
                  single ? Condition(kB, EQUAL_TO, tagValueEnum(12)) : Condition(kB, EQUAL_TO, Set({12})),
                  {f.Record(f.a), f.Record(f.b)},
                  O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(O::CRE_ALLOW_CAPABILITY_REMOVAL));
        // The removal depends on a fixed trigger, so the test stops here if making A immutable did
        // not have that effect.
        ASSERT_EQ(CONDITION_TRUE_FIXED, live.Trigger().EvaluateCondition());
        live.constraint->Run();
        bool removed = false;
        // rfind with position 0 can match only at the start, so this is a prefix test on each log
        // entry. One matching entry is enough.
        for (const std::string& entry : f.host.log) removed |= entry.rfind("remove F36", 0) == 0;
        EXPECT_TRUE(removed) << "single " << single;
        // B must also end up on 12, the one value that the target allows.
        EXPECT_EQ(12, f.host.OptionOf(f.b)) << "single " << single;
    }
}

TEST(ConditionKindsTest, DisableConditionStates) {
    ConditionFixture f;
    // 12 is not among the supported values of B, but disabling an unsupported value is still
    // meaningful, so the condition must not count as invalid.
    f.host.SetSupported(f.b, {10, 11});
    Live values(f, Condition(kA, EQUAL_TO, tagValueEnum(10)),
                Condition(DisableCondition(ConstrainableFeature(kB), SET_INCLUDE, Set({12}))),
                {f.Record(f.a), f.Record(f.b)});
    EXPECT_FALSE(values.Target().IsConditionInvalidDueToInvolvingOnlyUnsupportedValues());
    EXPECT_FALSE(values.Target().IsEqual(*Condition(DisableCondition(ConstrainableFeature(kB), SET_EXCLUDE,
                                                                     Set({12}))).GetConditionMkII().Get()));

    // An empty ValSet makes the condition about the whole feature instead of single values, and
    // DBE_DISABLE_CONTROLS makes the constraint act on the control.
    Live whole(f, Condition(kA, EQUAL_TO, tagValueEnum(10)),
               Condition(DisableCondition(ConstrainableFeature(kB), SET_INCLUDE, ValSet())),
               {f.Record(f.a), f.Record(f.b)}, O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(O::DBE_DISABLE_CONTROLS));
    FeaturePriority blocking;
    IConditionMkIISharedPtr unchanged;
    // The states are checked as a sequence, each step building on the one before: not disabled at
    // first, disabled after a correction to true, and enabled again after a correction to false.
    EXPECT_EQ(CONDITION_FALSE, whole.Target().EvaluateCondition());
    EXPECT_EQ(IConditionMkII::RCR_RECTIFIED,
              whole.Target().AttemptToRectifyCondition(CONDITION_TRUE, whole.constraint.get(), false,
                                                       IConditionMkII::RCE_AVOID_CONFLICTS, blocking, unchanged));
    EXPECT_EQ(CONDITION_TRUE, whole.Target().EvaluateCondition());
    EXPECT_EQ(IConditionMkII::RCR_RECTIFIED,
              whole.Target().AttemptToRectifyCondition(CONDITION_FALSE, whole.constraint.get(), false,
                                                       IConditionMkII::RCE_AVOID_CONFLICTS, blocking, unchanged));
    EXPECT_EQ(CONDITION_FALSE, whole.Target().EvaluateCondition());
    // As a target it is applicable whether or not the owning value is set.
    EXPECT_TRUE(whole.Target().AreFeaturesApplicable());
}

}  // namespace condition_kinds_test
