#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/features/OptionFeatureInfo.h"
#include "datamodel/attributes/BooleanValue.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/ScriptedCondition.h"
#include "tests/kqcore/TestEngineHost.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace option_feature_info_test {

using namespace DataModelIds;
using kqcoretest::Feat;
using kqcoretest::MakeScript;
using kqcoretest::Path;
using kqcoretest::Priority;
using kqcoretest::ScriptedCondition;
using kqcoretest::TestEngine;
using kqcoretest::TestEngineHost;

namespace {

typedef ConstraintMkIIOptions O;

class Request : public IConstraintMsgRequest {
public:
    Request(int type, std::string name)
        : IConstraintMsgRequest(IConstraintMsgGenerator::ConstraintMsgTypeEnum(type)), name(std::move(name)) {}
    bool IsEqual(const IConstraintMsgRequest& other) const override { return this == &other; }
    bool LessThan(const IConstraintMsgRequest& other) const override { return this < &other; }
    std::string name;
};

// Joins the names of the requests of each call.
class Generator : public IConstraintMsgGenerator {
public:
    explicit Generator(int type) : IConstraintMsgGenerator(ConstraintMsgTypeEnum(type)) {}
    CZString GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>& requests) const override {
        std::string text;
        for (const auto& r : requests) text += static_cast<const Request&>(*r).name;
        calls->push_back(text);
        return CZString(text.c_str());
    }
    bool IsEqual(const IConstraintMsgGenerator& other) const override { return this == &other; }
    bool LessThan(const IConstraintMsgGenerator& other) const override { return this < &other; }
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

O WithRequest(int type, const char* name) { return O(IConstraintMsgRequestSharedPtr(new Request(type, name))); }

std::u16string Text(const CZString& text) { return text.c_str(); }

struct OptionFixture {
    OptionFixture() {
        // The job collection that owns the feature is specified.
        host.At(FeatureIdWithContext()).value = std::make_shared<BooleanValue>(true);
        host.SetSupported(key, {10, 11, 12});
        host.SetOption(key, 10);
        record = std::static_pointer_cast<OptionFeatureInfo>(host.GetFeatureInfo(key, true));
        other = host.GetFeatureInfo(Path({Feat(37)}), true);
    }
    // A constraint over (other, record): record in the target.
    const ConstraintMkII* Make(const O& options, std::uint32_t triggerPriority = 20) {
        auto trigger = MakeScript("trigger", log);
        trigger->entries = {{other}};
        trigger->lowest = Priority(triggerPriority);
        auto target = MakeScript("target", log);
        target->entries = {{record}};
        constraints.emplace_back(new ConstraintMkII(&t.engine, ScriptedCondition(trigger), ScriptedCondition(target),
                                                    options, CZString(), CZString(), {other, record}));
        return constraints.back().get();
    }
    // Leaves the user and sync phases, as the first constraint priority does.
    void EndPhases() { host.RunConstraintsAtPriority(OBSERVER_PRIORITY_CONSTRAINTS); }
    bool Choose(ConditionStateEnum wanted, tagComparisonEnum comparison, std::initializer_list<int> values,
                const ConstraintMkII* k, bool perform, FeaturePriority* blocked = nullptr) {
        ValSet set;
        for (int v : values) set.Add(ValueId(tagValueEnum(v)));
        FeaturePriority out;
        bool ok = record->ChooseOption(wanted, comparison, set, ConditionOptions(), k, false, perform, false, out);
        if (blocked) *blocked = out;
        return ok;
    }

    TestEngine t;
    TestEngineHost& host = *t.host;
    const FeatureIdWithContext key = Path({Feat(36)});
    std::shared_ptr<OptionFeatureInfo> record;
    FeatureInfoSharedPtr other;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::unique_ptr<ConstraintMkII>> constraints;
};

}  // namespace

TEST(OptionFeatureInfoTest, CandidatesAreChosenInOrderAroundDisabledOptions) {
    OptionFixture f;
    const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION));
    const ConstraintMkII* blocker = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION), 15);
    f.host.At(f.key).defaultValue = TestEngineHost::Option(12);

    // Away from 10: the default comes before the table.
    EXPECT_TRUE(f.Choose(CONDITION_TRUE, NOT_EQUAL_TO, {10}, k, false));
    EXPECT_EQ(f.host.OptionOf(f.key), 12);
    // A disabled default is passed over for the next acceptable option.
    f.record->ApplyDisableOutcome(CONDITION_TRUE, blocker, ValSet(tagValueEnum(12)), SET_INCLUDE);
    f.host.SetOption(f.key, 10);
    f.record->InvalidateValue();
    EXPECT_TRUE(f.Choose(CONDITION_TRUE, NOT_EQUAL_TO, {10, 11, ValueIds::kAny_Unspecified}, k, false) == false);
    FeaturePriority blocked;
    EXPECT_FALSE(f.Choose(CONDITION_TRUE, NOT_EQUAL_TO, {10, 11, ValueIds::kAny_Unspecified}, k, false, &blocked));
    EXPECT_TRUE(blocked == Priority(15));
    EXPECT_EQ(f.host.OptionOf(f.key), 10) << "a probe changes nothing";
    EXPECT_TRUE(f.Choose(CONDITION_TRUE, NOT_EQUAL_TO, {10, 11, ValueIds::kAny_Unspecified}, k, true));
    EXPECT_EQ(f.host.OptionOf(f.key), 12) << "forced: the disabled fallback";
    // The restriction now disables the values it kept the feature from.
    FeaturePriority kept;
    EXPECT_FALSE(f.Choose(CONDITION_TRUE, EQUAL_TO, {11}, k, false, &kept));
    EXPECT_TRUE(kept == Priority(20));
    f.record->ClearConstraintStates(k, false);
    // One wanted value is the only candidate.
    EXPECT_TRUE(f.Choose(CONDITION_TRUE, EQUAL_TO, {11}, k, false));
    EXPECT_EQ(f.host.OptionOf(f.key), 11);
    // A preference constraint prefers what it asks for, and its preferred
    // options are tried before the default.
    const ConstraintMkII* preference = f.Make(O(O::CT_INTERATTRIBUTE_PREFERENCE));
    f.record->ClearConstraintStates(k, false);
    EXPECT_TRUE(f.Choose(CONDITION_TRUE, EQUAL_TO, {10}, preference, false));
    EXPECT_EQ(f.record->GetPreferences().size(), 1u);
    EXPECT_EQ(f.record->GetPreferences().count(ValueId(tagValueEnum(10))), 1u);
    EXPECT_EQ(f.host.OptionOf(f.key), 10);
}

TEST(OptionFeatureInfoTest, RestrictionsDisableTheOtherOptionsAndReleaseRollsBack) {
    for (O::AllowOrPreventRollbackEnum rollback : {O::RB_ALLOW_ROLLBACK, O::RB_PREVENT_ROLLBACK}) {
        SCOPED_TRACE(rollback);
        OptionFixture f;
        f.EndPhases();
        const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(rollback));
        EXPECT_TRUE(f.Choose(CONDITION_TRUE, EQUAL_TO, {11}, k, true));
        EXPECT_EQ(f.host.OptionOf(f.key), 11);
        ASSERT_TRUE(f.record->GetRememberedValue());
        EXPECT_TRUE(f.record->IsDisabledByConstraint());
        EXPECT_TRUE(f.record->IsUnspecifiedDisallowed());
        EXPECT_TRUE(f.record->AreValuesDisabled(ValSet(tagValueEnum(10), tagValueEnum(12)), SET_INCLUDE));
        EXPECT_FALSE(f.record->AreValuesDisabled(ValSet(tagValueEnum(11)), SET_INCLUDE));
        const std::vector<std::string>& log = f.host.log;
        EXPECT_NE(std::find(log.begin(), log.end(), "notify 22004 F36"), log.end());
        EXPECT_NE(std::find(log.begin(), log.end(), "notify 22002 F36"), log.end());

        f.record->ClearConstraintStates(k, false);
        EXPECT_FALSE(f.record->IsDisabledByConstraint());
        EXPECT_TRUE(f.Choose(CONDITION_RELEASE, EQUAL_TO, {11}, k, true));
        EXPECT_EQ(f.host.OptionOf(f.key), rollback == O::RB_ALLOW_ROLLBACK ? 10 : 11);
    }
}

// Each way a constraint registers on the options is withdrawn by clearing
// it, also once it was cleared before; clearing another constraint leaves it.
TEST(OptionFeatureInfoTest, ClearingWithdrawsEachRegistrationEveryTime) {
    enum Way { kDisable, kRestriction, kPreference };
    for (Way way : {kDisable, kRestriction, kPreference}) {
        SCOPED_TRACE(way);
        OptionFixture f;
        f.EndPhases();
        const ConstraintMkII* bystander = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION));
        const ConstraintMkII* k =
            f.Make(O(way == kPreference ? O::CT_INTERATTRIBUTE_PREFERENCE : O::CT_INTERATTRIBUTE_RESTRICTION));
        auto registered = [&]() {
            return way == kPreference ? f.record->GetPreferences().size() == 1u
                                      : f.record->AreValuesDisabled(ValSet(tagValueEnum(12)), SET_INCLUDE);
        };
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            switch (way) {
            case kDisable:
                f.record->ApplyDisableOutcome(CONDITION_TRUE, k, ValSet(tagValueEnum(12)), SET_INCLUDE);
                break;
            case kRestriction:
                EXPECT_TRUE(f.Choose(CONDITION_TRUE, EQUAL_TO, {11}, k, true));
                break;
            case kPreference:
                EXPECT_TRUE(f.Choose(CONDITION_TRUE, EQUAL_TO, {10}, k, false));
                break;
            }
            EXPECT_TRUE(registered());
            f.record->ClearConstraintStates(bystander, false);
            EXPECT_TRUE(registered()) << "clearing another constraint leaves it";
            f.record->ClearConstraintStates(k, false);
            EXPECT_FALSE(registered());
        }
    }
}

TEST(OptionFeatureInfoTest, InterpretedStateFollowsTheDisableBehaviour) {
    struct Case {
        O::DisableBehaviorEnum behaviour;
        bool supported;
        bool disabled, cleared, hidden;
    };
    const Case cases[] = {
        {O::DBE_DISABLE_VALUES_ONLY, true, true, false, false},
        {O::DBE_DISABLE_CONTROLS, true, true, false, false},
        {O::DBE_DISABLE_CONTROLS_AND_HIDE, true, true, false, true},
        {O::DBE_DISABLE_CONTROLS_AND_CLEAR, true, true, true, false},
        {O::DBE_DISABLE_NOTHING, true, false, false, false},
        {O::DBE_DISABLE_NOTHING, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.behaviour) + (c.supported ? "" : " unsupported"));
        OptionFixture f;
        f.host.At(f.key).isSupported = c.supported;
        f.record->AddDisablingConstraint(f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(c.behaviour)));
        std::shared_ptr<InterpretedState> state = f.record->GetFeatureInterpretedState();
        EXPECT_EQ(state->IsDisabled(), c.disabled);
        EXPECT_EQ(state->IsCleared(), c.cleared);
        EXPECT_EQ(state->IsHidden(), c.hidden);
    }
}

TEST(OptionFeatureInfoTest, ReasonTextsAreCombinedOnceInConstraintOrder) {
    TextResourceLoader::ResetForTesting();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    const std::u16string first = TextResourceLoader::LoadStringW(35003).c_str();
    const std::u16string second = TextResourceLoader::LoadStringW(35004).c_str();
    OptionFixture f;
    auto cbr = std::make_shared<Generator>(IConstraintMsgGenerator::CMT_CBR_MESSAGE);
    auto info = std::make_shared<Generator>(7);
    IConstraintMsgGeneratorSharedPtr cbrShared(cbr.get(), false);
    IConstraintMsgGeneratorSharedPtr infoShared(info.get(), false);
    f.t.engine.AddConstraintMsgGenerator(cbrShared);
    f.t.engine.AddConstraintMsgGenerator(infoShared);
    const O restriction(O::CT_INTERATTRIBUTE_RESTRICTION);
    const ConstraintMkII* k1 = f.Make(restriction | O(35003u) | WithRequest(0, "a"));
    const ConstraintMkII* k2 = f.Make(restriction | O(35004u) | WithRequest(0, "b"));
    const ConstraintMkII* k3 = f.Make(restriction | O(35003u) | WithRequest(7, "c"));
    // Registered in another order than the ids'.
    for (const ConstraintMkII* k : {k3, k1, k2}) {
        f.record->AddDisablingConstraint(k);
        f.record->ApplyDisableOutcome(CONDITION_TRUE, k, ValSet(tagValueEnum(11)), SET_INCLUDE);
    }
    std::shared_ptr<InterpretedState> state = f.record->GetFeatureInterpretedState();
    EXPECT_EQ(Text(state->GetInfoBtnMsg()), first + u"\n\n" + second + u"\n\nc");
    EXPECT_EQ(Text(state->GetCbrBtnMsg()), u"ab");
    EXPECT_EQ(*cbr->calls, (std::vector<std::string>{"ab"}));

    std::vector<InterpretedState> states;
    CZString infoText;
    CZString cbrText;
    const std::vector<ValueId> values = {ValueId(tagValueEnum(10)), ValueId(tagValueEnum(11)),
                                         ValueId(tagValueEnum(12))};
    f.record->GetOptionInterpretedStates(values, true, states, infoText, cbrText);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].IsDisabled());
    EXPECT_TRUE(states[1].IsDisabled());
    EXPECT_EQ(Text(states[1].GetInfoBtnMsg()), u"TESTING: INFO BTN MSG");
    EXPECT_EQ(Text(states[1].GetCbrBtnMsg()), u"TESTING: CBR MSG");
    EXPECT_FALSE(states[2].IsDisabled());
    EXPECT_EQ(Text(infoText), first + u"\n\n" + second + u"\n\nc");
    EXPECT_EQ(Text(cbrText), u"ab");
    states.clear();
    f.record->GetOptionInterpretedStates(values, false, states, infoText, cbrText);
    EXPECT_EQ(states.size(), 2u);
}

}  // namespace option_feature_info_test
