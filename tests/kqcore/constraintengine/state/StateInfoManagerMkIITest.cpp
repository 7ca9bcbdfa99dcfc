/*
 * Drives the state manager through a constraint engine fixture and checks that the states it hands
 * out follow the restriction records left by constraint rows. Where rows are used, they are added
 * first, Initialize runs next, and user sets then switch them on and off between queries. The last
 * test needs no engine: it builds a manager on a null pointer and works on its option links alone.
 */
#include <gtest/gtest.h>

#include <vector>
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/state/StateInfoManagerMkII.h"
#include "constraintengine/rules/features/ValSet.h"
#include "tests/kqcore/ConditionFixture.h"

namespace state_info_manager_mk_ii_test {

using namespace DataModelIds;
using kqcoretest::ConditionFixture;

namespace {

typedef ConstraintMkIIOptions O;

std::vector<ValueId> Values(std::initializer_list<int> values) {
    std::vector<ValueId> out;
    for (int v : values) out.push_back(ValueId(tagValueEnum(v)));
    return out;
}

}  // namespace

TEST(StateInfoManagerMkIITest, FeaturesWithoutRecordsAreEnabled) {
    ConditionFixture f;
    std::shared_ptr<IStateInfoManager> manager = f.t.engine.GetStateInfoManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, f.t.engine.GetStateInfoManager()) << "made once";
    for (const auto& state : {manager->GetInterpretedState(f.a), manager->GetUnspecifiedInterpretedState(f.a)}) {
        EXPECT_FALSE(state->IsDisabled());
        EXPECT_FALSE(state->IsCleared());
        EXPECT_FALSE(state->IsHidden());
        EXPECT_EQ(10000000, state->GetMaxConstrainingFeatPriority());
    }
    EXPECT_EQ(nullptr, f.host.GetFeatureInfo(f.a, false)) << "no record is made";

    std::vector<InterpretedState> states;
    CZString info(u"kept");
    // The info text is filled beforehand so that the check below can tell it was left alone when
    // no option is restricted.
    EXPECT_EQ(0, manager->GetOptionInterpretedStates(f.a, Values({10, 11, 12}), states, false, &info, nullptr));
    ASSERT_EQ(3u, states.size());
    for (const InterpretedState& s : states) EXPECT_FALSE(s.IsDisabled());
    EXPECT_EQ(std::u16string(u"kept"), std::u16string(info.c_str()));
}

TEST(StateInfoManagerMkIITest, StatesComeFromTheRecordsTheRowsLeave) {
    ConditionFixture f;
    // Both rows fire on the same condition, A equal to 11, but the first carries an empty value
    // set and the disable-controls option, while the second names value 12 alone.
    f.Row(Condition(ConditionFixture::kA, EQUAL_TO, tagValueEnum(11)),
          Condition(DisableCondition(ConstrainableFeature(ConditionFixture::kB), SET_INCLUDE, ValSet())),
          O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(O::DBE_DISABLE_CONTROLS));
    f.Row(Condition(ConditionFixture::kA, EQUAL_TO, tagValueEnum(11)),
          Condition(DisableCondition(ConstrainableFeature(ConditionFixture::kB), SET_INCLUDE,
                                     ValSet(tagValueEnum(12)))));
    f.Initialize();
    std::shared_ptr<IStateInfoManager> manager = f.t.engine.GetStateInfoManager();
    EXPECT_FALSE(manager->GetInterpretedState(f.b)->IsDisabled());
    f.UserSets(f.a, 11);
    EXPECT_TRUE(manager->GetInterpretedState(f.b)->IsDisabled());
    // 10000000 is what a feature without records reports, so a smaller number shows that a row was
    // counted.
    EXPECT_LT(manager->GetInterpretedState(f.b)->GetMaxConstrainingFeatPriority(), 10000000);

    std::vector<InterpretedState> states;
    EXPECT_EQ(0, manager->GetOptionInterpretedStates(f.b, Values({10, 11, 12}), states, true, nullptr, nullptr));
    ASSERT_EQ(3u, states.size());
    // States come back in the order of the values asked for: index 0 is value 10, index 2 is value
    // 12. Value 10 stays enabled although the feature itself is disabled.
    EXPECT_FALSE(states[0].IsDisabled());
    EXPECT_TRUE(states[2].IsDisabled());

    // The rows' condition no longer holds, so their restriction has to be withdrawn, not just left
    // in place.
    f.UserSets(f.a, 10);
    EXPECT_FALSE(manager->GetInterpretedState(f.b)->IsDisabled());
}

TEST(StateInfoManagerMkIITest, OptionLinksAreKeptOnce) {
    StateInfoManagerMkII manager(nullptr);
    const FeatureIdWithContext a = kqcoretest::Path({kqcoretest::Feat(36)});
    const FeatureIdWithContext b = kqcoretest::Path({kqcoretest::Feat(37)});
    manager.AddOptionLink(a, ValueId(tagValueEnum(10)), b, ValueId(tagValueEnum(20)));
    manager.AddOptionLink(a, ValueId(tagValueEnum(10)), b, ValueId(tagValueEnum(20)));
    manager.AddOptionLink(a, ValueId(tagValueEnum(11)), b, ValueId(tagValueEnum(20)));
    // Links are counted by the value in the last argument: 10 to 20, added twice, counts once, and
    // 11 to 20 adds the second. Value 10 occurs just as a source, hence 0 below.
    EXPECT_EQ(2u, manager.GetOptionLinkCount(ValueId(tagValueEnum(20))));
    EXPECT_EQ(0u, manager.GetOptionLinkCount(ValueId(tagValueEnum(10))));
    EXPECT_FALSE(manager.GetInterpretedState(a)->IsDisabled());
}

}  // namespace state_info_manager_mk_ii_test
