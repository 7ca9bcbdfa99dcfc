#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/rules/conditions/SimpleCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "tests/kqcore/ConditionFixture.h"

namespace condition_rows_test {

using namespace DataModelIds;
using kqcoretest::ConditionFixture;

namespace {

typedef ConstraintMkIIOptions O;
typedef ConditionOptions CO;
constexpr tagFeatureEnum kA = ConditionFixture::kA;
constexpr tagFeatureEnum kB = ConditionFixture::kB;

ValSet Set(std::initializer_list<int> values) {
    ValSet set;
    for (int v : values) set.Add(ValueId(tagValueEnum(v)));
    return set;
}

}  // namespace

// Rows built from the public constructors run on the engine: a user change of
// the trigger is followed by the correction of the target.
TEST(ConditionRowsTest, RestrictionsCorrectTheTargetAfterAUserChange) {
    const struct {
        const char* name;
        Condition target;
        int expected;
    } cases[] = {
        {"single value", Condition(kB, EQUAL_TO, tagValueEnum(12)), 12},
        {"set", Condition(kB, EQUAL_TO, Set({12})), 12},
        {"not in set", Condition(kB, NOT_EQUAL_TO, Set({10, 11})), 12},
        {"preferred", Condition(kB, NOT_EQUAL_TO, tagValueEnum(10), CO(tagValueEnum(11))), 11},
    };
    for (const auto& c : cases) {
        ConditionFixture f;
        f.Row(Condition(kA, EQUAL_TO, tagValueEnum(11)), c.target);
        f.Initialize();
        f.UserSets(f.a, 11);
        EXPECT_EQ(c.expected, f.host.OptionOf(f.b)) << c.name;
        EXPECT_EQ(11, f.host.OptionOf(f.a)) << c.name;
    }
}

TEST(ConditionRowsTest, UserChangeOfTheTargetWinsOverTheTrigger) {
    ConditionFixture f;
    f.host.SetOption(f.a, 11);
    f.host.SetOption(f.b, 12);
    f.Row(Condition(kA, EQUAL_TO, tagValueEnum(11)), Condition(kB, EQUAL_TO, tagValueEnum(12)));
    f.Initialize();
    f.UserSets(f.b, 10);
    EXPECT_EQ(10, f.host.OptionOf(f.b));
    EXPECT_NE(11, f.host.OptionOf(f.a)) << "the trigger gave way";
}

TEST(ConditionRowsTest, AndTriggerNeedsEveryPart) {
    ConditionFixture f;
    const FeatureIdWithContext c = kqcoretest::Path({kqcoretest::Feat(41)});
    f.host.SetSupported(c, {10, 11, 12});
    f.host.SetOption(c, 10);
    f.Row(Condition(kA, EQUAL_TO, tagValueEnum(11)) | Condition(kB, EQUAL_TO, tagValueEnum(11)),
          Condition(tagFeatureEnum(41), EQUAL_TO, tagValueEnum(12)));
    f.Initialize();
    f.UserSets(f.a, 11);
    EXPECT_EQ(10, f.host.OptionOf(c)) << "one part holds";
    f.UserSets(f.b, 11);
    EXPECT_EQ(12, f.host.OptionOf(c)) << "both parts hold";
}

TEST(ConditionRowsTest, FeatureRelationCorrectsTheUnchangedSide) {
    const struct {
        const char* name;
        CO options;
        bool userChangesLeft;
        int a;
        int b;
    } cases[] = {
        // B EQUAL_TO A: the user's side stays, the other follows.
        {"right changed", CO(), false, 11, 11},
        {"left changed", CO(), true, 12, 12},
        {"only left, right changed", CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE), false, 11, 11},
        // Only B may change, but the user just set it: the trigger gives way.
        {"only left, left changed", CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE), true, 5001, 12},
    };
    for (const auto& c : cases) {
        ConditionFixture f;
        f.Row(Condition(kA, NOT_EQUAL_TO, tagValueEnum(5001)), Condition(kB, EQUAL_TO, kA, c.options));
        f.Initialize();
        if (c.userChangesLeft)
            f.UserSets(f.b, 12);
        else
            f.UserSets(f.a, 11);
        EXPECT_EQ(c.a, f.host.OptionOf(f.a)) << c.name;
        EXPECT_EQ(c.b, f.host.OptionOf(f.b)) << c.name;
    }
}

TEST(ConditionRowsTest, DisableRowsDisableAndReleaseFeatureAndValues) {
    const struct {
        const char* name;
        tagSetIncludeOrExcludeEnum includeOrExclude;
        ValSet values;
        O::DisableBehaviorEnum behavior;
    } cases[] = {
        {"control", SET_INCLUDE, ValSet(), O::DBE_DISABLE_CONTROLS},
        {"include", SET_INCLUDE, Set({12}), O::DBE_DISABLE_VALUES_ONLY},
        {"exclude", SET_EXCLUDE, Set({10, 11}), O::DBE_DISABLE_VALUES_ONLY},
    };
    for (const auto& c : cases) {
        ConditionFixture f;
        f.Row(Condition(kA, EQUAL_TO, tagValueEnum(11)),
              Condition(DisableCondition(ConstrainableFeature(kB), c.includeOrExclude, c.values)),
              O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(c.behavior));
        f.Initialize();
        FeatureInfoSharedPtr b = f.Record(f.b);
        f.UserSets(f.a, 11);
        if (c.values.GetSize() == 0) {
            EXPECT_TRUE(b->IsDisabledByConstraint()) << c.name;
            EXPECT_TRUE(b->GetFeatureInterpretedState()->IsDisabled()) << c.name;
        } else {
            EXPECT_TRUE(b->AreValuesDisabled(Set({12}), SET_INCLUDE)) << c.name;
            EXPECT_FALSE(b->AreValuesDisabled(Set({10}), SET_INCLUDE)) << c.name;
        }
        EXPECT_EQ(10, f.host.OptionOf(f.b)) << c.name << ": nothing is set";
        f.UserSets(f.a, 10);
        EXPECT_FALSE(b->IsDisabledByConstraint()) << c.name;
        EXPECT_FALSE(b->AreValuesDisabled(Set({12}), SET_INCLUDE)) << c.name;
    }
}

}  // namespace condition_rows_test
