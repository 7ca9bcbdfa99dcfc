/*
 * Drives the second-generation engine over a test host: a row pairs a trigger condition with a
 * target condition, AddConstraintDefinition hands it over, and Initialize expands it into
 * constraints whose sides hold feature records. Several tests build the conditions from scripts,
 * whose operands or ready-made entries decide the records, and read the result back as text such
 * as " F197 F36 | F37". Scripts have to be filled in before Initialize, and rows added after it do
 * not count. List growth reaches the engine in two steps: the host is changed first, then the
 * change is reported. Other tests cover definition ids, participation and the engine's registries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/conditions/SimpleCondition.h"
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ContextFeatureInfo.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/ScriptedCondition.h"
#include "tests/kqcore/TestEngineHost.h"

namespace constraint_engine_mk_ii_test {

using namespace DataModelIds;
using kqcoretest::ConditionScript;
using kqcoretest::Describe;
using kqcoretest::Feat;
using kqcoretest::Item;
using kqcoretest::MakeScript;
using kqcoretest::Path;
using kqcoretest::ScriptedCondition;
using kqcoretest::TestEngine;

namespace {

// The two numbers reappear in the expected texts, where Describe writes feature 36 as F36 and
// feature 37 as F37.
constexpr tagFeatureEnum kJobType = tagFeatureEnum(36);
constexpr tagFeatureEnum kSavedAndPrint = tagFeatureEnum(37);
typedef ConstraintMkIIOptions O;

// An operand bound to contexts can stand for several records. With AnyCover it gives one under
// F197 and one under F198, so its row expands into two constraints; with a set that holds list
// F199 it gives one record per list item.
std::shared_ptr<ConstrainableFeature> Operand(tagFeatureEnum feature, const ContextSet& contexts) {
    return std::make_shared<ConstrainableFeature>(FeatureId(feature), contexts, SET_INCLUDE);
}

// Without contexts the operand gives a single record with no cover or item in its path, such as
// F37. When the other side has two records, both constraints use this one.
std::shared_ptr<ConstrainableFeature> JobOperand(tagFeatureEnum feature) {
    return std::make_shared<ConstrainableFeature>(FeatureId(feature));
}

// Both sides are wrapped as ScriptedCondition, which Pairings depends on when it casts them back.
ConstraintMkIIDefinitionSharedPtr Row(const std::shared_ptr<ConditionScript>& trigger,
                                      const std::shared_ptr<ConditionScript>& target) {
    return ConstraintMkIIDefinitionSharedPtr(new ConstraintMkIIDefinition(
        Condition(ScriptedCondition(trigger)), Condition(ScriptedCondition(target)),
        O(O::CT_INTERATTRIBUTE_RESTRICTION)));
}

// "trigger records | target records" of every live constraint, in id order.
std::vector<std::string> Pairings(const ConstraintEngineMkII& engine) {
    // The static_cast below is unchecked, so this may be used only on engines whose rows came from
    // Row. The test with SimpleCondition rows builds its texts itself for that reason.
    std::vector<std::string> out;
    for (const ConstraintMkIISharedPtr& c : engine.GetConstraints()) {
        std::string text;
        for (const auto* side : {c->GetTriggerCondition().Get(), c->GetTargetCondition().Get()}) {
            // The bar goes in only once the trigger has written something. One record on each side
            // gives " F197 F36", then " |", then " F37"; the leading space of each record is part
            // of the expected strings.
            if (!text.empty()) text += " |";
            for (const FeatureInfoSharedPtr& r : static_cast<const ScriptedCondition*>(side)->Records())
                text += " " + Describe(r->GetKey());
        }
        out.push_back(text);
    }
    return out;
}

// Bundles an engine, its host and the log that the scripts of one test share. Each test case needs
// a fresh one, because an engine stops taking rows once it has been initialised.
struct Fixture {
    TestEngine t;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    FeatureInfoSharedPtr Record(const FeatureIdWithContext& key) { return t.host->GetFeatureInfo(key, true); }
    // Returns one inner vector holding a record per number, not one vector per number: {1, 2}
    // becomes a single entry with F197 F36 I1 and F197 F36 I2. The pairing cases depend on this,
    // as they compare the lengths of two such entries.
    std::vector<FeatureInfoVector> Records(std::initializer_list<int> covers) {
        FeatureInfoVector records;
        for (int n : covers) records.push_back(Record(Path({Feat(197), Feat(36), Item(unsigned(n))})));
        return {records};
    }
};

}  // namespace

TEST(ConstraintEngineMkIITest, RowsExpandIntoPairedInstances) {
    struct Case {
        const char* name;
        std::function<void(Fixture&, ConditionScript&, ConditionScript&)> setUp;
        std::vector<std::string> pairings;
    };
    // The last two cases show that unequal lengths are not treated alike. Two trigger records
    // against three target records give no constraint. Three against two give three constraints:
    // I1 with I4, I2 with I5, and I3 with I5 again, because the target has run out and repeats its
    // last record.
    const Case cases[] = {
        {"covers with job",
         [](Fixture&, ConditionScript& trigger, ConditionScript& target) {
             trigger.operands = {Operand(kJobType, ContextSet::AnyCover())};
             target.operands = {JobOperand(kSavedAndPrint)};
         },
         {" F197 F36 | F37", " F198 F36 | F37"}},
        {"covers with covers",
         [](Fixture&, ConditionScript& trigger, ConditionScript& target) {
             trigger.operands = {Operand(kJobType, ContextSet::AnyCover())};
             target.operands = {Operand(kSavedAndPrint, ContextSet::AnyCover())};
         },
         {" F197 F36 | F197 F37", " F198 F36 | F198 F37"}},
        {"2 against 3: none",
         [](Fixture& f, ConditionScript& trigger, ConditionScript& target) {
             trigger.entries = f.Records({1, 2});
             target.entries = f.Records({4, 5, 6});
         },
         {}},
        {"3 against 2: the shorter lends its last",
         [](Fixture& f, ConditionScript& trigger, ConditionScript& target) {
             trigger.entries = f.Records({1, 2, 3});
             target.entries = f.Records({4, 5});
         },
         {" F197 F36 I1 | F197 F36 I4", " F197 F36 I2 | F197 F36 I5", " F197 F36 I3 | F197 F36 I5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto trigger = MakeScript("trigger", f.log);
        auto target = MakeScript("target", f.log);
        // The scripts must be filled before the row is added and the engine initialised, since the
        // expansion reads the operands and entries from them.
        c.setUp(f, *trigger, *target);
        ConstraintMkIIDefinitionSharedPtr row = Row(trigger, target);
        f.t.engine.AddConstraintDefinition(row);
        f.t.engine.Initialize();
        EXPECT_EQ(Pairings(f.t.engine), c.pairings);
        // Pairing alone is not enough: each record must also list the constraint among its
        // participants. The search compares raw pointers, so it proves that this very instance was
        // registered and not an equal one.
        for (const ConstraintMkIISharedPtr& constraint : f.t.engine.GetConstraints())
            for (const auto* side : {constraint->GetTriggerCondition().Get(), constraint->GetTargetCondition().Get()})
                for (const FeatureInfoSharedPtr& r : static_cast<const ScriptedCondition*>(side)->Records()) {
                    const auto& registered = r->GetParticipatingConstraints();
                    EXPECT_NE(std::find(registered.begin(), registered.end(), constraint.get()), registered.end());
                }
    }
}

// Rows of the product's own conditions naming one operand (shared by the
// host) on both sides and in two rows: each instance still pairs the
// operand's records at its own place, and every row gets its instances.
TEST(ConstraintEngineMkIITest, OperandsSharedByRowsAndSidesPairTheirOwnRecords) {
    Fixture f;
    // One operand object is used in four conditions over three rows. If an instance looked up its
    // record by operand alone, it could pick up the F198 record while it stands for F197; the
    // expected list below would then differ.
    const ConstrainableFeature covers(FeatureId(kJobType), ContextSet::AnyCover(), SET_INCLUDE);
    const ConstrainableFeature savedCovers(FeatureId(kSavedAndPrint), ContextSet::AnyCover(), SET_INCLUDE);
    const ConstrainableFeature job{FeatureId(kSavedAndPrint)};
    const Condition trigger(covers, EQUAL_TO, tagValueEnum(3));
    const ConstraintMkIIDefinitionSharedPtr rows[] = {
        ConstraintMkIIDefinitionSharedPtr(new ConstraintMkIIDefinition(
            trigger, Condition(covers, NOT_EQUAL_TO, tagValueEnum(4)), O(O::CT_INTERATTRIBUTE_RESTRICTION))),
        ConstraintMkIIDefinitionSharedPtr(new ConstraintMkIIDefinition(
            Condition(covers, EQUAL_TO, tagValueEnum(3)), Condition(savedCovers, EQUAL_TO, tagValueEnum(5)),
            O(O::CT_INTERATTRIBUTE_RESTRICTION))),
        ConstraintMkIIDefinitionSharedPtr(new ConstraintMkIIDefinition(
            Condition(covers, EQUAL_TO, tagValueEnum(4)), Condition(job, EQUAL_TO, tagValueEnum(5)),
            O(O::CT_INTERATTRIBUTE_RESTRICTION))),
    };
    for (ConstraintMkIIDefinitionSharedPtr row : rows) f.t.engine.AddConstraintDefinition(row);
    f.t.engine.Initialize();
    std::vector<std::string> pairings;
    for (const ConstraintMkIISharedPtr& c : f.t.engine.GetConstraints()) {
        std::string text;
        for (const auto* side : {c->GetTriggerCondition().Get(), c->GetTargetCondition().Get()}) {
            const FeatureInfoSharedPtr& record = static_cast<const SimpleCondition*>(side)->GetFeatureInfo();
            // Stops the test before the null record would be dereferenced in the next step.
            ASSERT_TRUE(record);
            text += (text.empty() ? "" : " |") + (" " + Describe(record->GetKey()));
            const auto& registered = record->GetParticipatingConstraints();
            EXPECT_NE(std::find(registered.begin(), registered.end(), c.get()), registered.end());
        }
        pairings.push_back(text);
    }
    // The order is row by row, and within a row F197 before F198. In the last row the target has
    // no cover, so F37 appears opposite both covers.
    const std::vector<std::string> expected = {
        " F197 F36 | F197 F36", " F198 F36 | F198 F36", " F197 F36 | F197 F37",
        " F198 F36 | F198 F37", " F197 F36 | F37",      " F198 F36 | F37",
    };
    EXPECT_EQ(pairings, expected);
}

TEST(ConstraintEngineMkIITest, RowsCountOnlyBeforeInitialize) {
    Fixture f;
    auto trigger = MakeScript("trigger", f.log);
    trigger->operands = {JobOperand(kJobType)};
    auto target = MakeScript("target", f.log);
    target->operands = {JobOperand(kSavedAndPrint)};
    ConstraintMkIIDefinitionSharedPtr before = Row(trigger, target);
    // A null row must be ignored: after two calls the engine still holds one definition.
    ConstraintMkIIDefinitionSharedPtr empty;
    f.t.engine.AddConstraintDefinition(before);
    f.t.engine.AddConstraintDefinition(empty);
    f.t.engine.Initialize();
    EXPECT_EQ(f.t.engine.GetDefinitions().size(), 1u);
    EXPECT_EQ(f.t.engine.GetConstraints().size(), 1u);
    // This row uses the same scripts as the accepted one, so its content cannot be the reason for
    // turning it away; only the moment of the call differs.
    ConstraintMkIIDefinitionSharedPtr after = Row(trigger, target);
    f.t.engine.AddConstraintDefinition(after);
    EXPECT_EQ(f.t.engine.GetDefinitions().size(), 1u);

    // An initialisation that made no constraint refuses later rows too.
    TestEngine none;
    // Initialised with no rows at all, so the refusal cannot depend on whether constraints exist.
    none.engine.Initialize();
    ConstraintMkIIDefinitionSharedPtr late = Row(trigger, target);
    none.engine.AddConstraintDefinition(late);
    EXPECT_TRUE(none.engine.GetDefinitions().empty());
}

TEST(ConstraintEngineMkIITest, DefinitionIdsOrderAndTexts) {
    ConstraintMkIIDefinition first;
    ConstraintMkIIDefinition second;
    ConstraintMkIIDefinition copy(first);
    // Ids come from a running count that copying advances as well. The checks use differences,
    // because the starting number depends on the definitions built earlier in the same process.
    // With first at n, second is n + 1 and the copy n + 2, and the order of definitions follows.
    EXPECT_EQ(second.GetDefinitionId(), first.GetDefinitionId() + 1);
    EXPECT_EQ(copy.GetDefinitionId(), first.GetDefinitionId() + 2);
    EXPECT_TRUE(first < copy && second < copy);
    std::uint32_t id = second.GetDefinitionId();
    // Assignment takes over the content but leaves the id, so a definition keeps its place in the
    // order even when it is overwritten.
    second = first;
    EXPECT_EQ(second.GetDefinitionId(), id);

    first.SetDebugOriginStrings(u"rows.cpp", 12, u"A", u"B");
    EXPECT_EQ(std::u16string(first.GetDebugOriginLocationString().c_str()), u"Added in rows.cpp - Line: 12");
    EXPECT_EQ(std::u16string(first.GetDebugOriginMacroString().c_str()), u"ADD_CONSTRAINT( A, B );");
}

TEST(ConstraintEngineMkIITest, ParticipationAndListInvolvementAreAnsweredFromTheConditions) {
    Fixture f;
    auto trigger = MakeScript("trigger", f.log);
    trigger->operands = {JobOperand(kJobType)};
    auto target = MakeScript("target", f.log);
    ContextSet exceptions;
    // The set names list F199 itself, without an item number. The check below shows that a path
    // with an item, F199 I0 F37, still counts as part of the target.
    exceptions.Add(Path({Feat(199)}));
    target->operands = {Operand(kSavedAndPrint, exceptions)};
    ConstraintMkIIDefinitionSharedPtr row = Row(trigger, target);
    f.t.engine.AddConstraintDefinition(row);
    f.t.engine.Initialize();
    const ConstraintMkII& constraint = **f.t.engine.GetConstraints().begin();
    EXPECT_EQ(constraint.DoesFeatureParticipate(Path({Feat(36)})), FPC_IN_TRIGGER);
    EXPECT_EQ(constraint.DoesFeatureParticipate(Path({Feat(199), Item(0), Feat(37)})), FPC_IN_TARGET);
    EXPECT_EQ(constraint.DoesFeatureParticipate(Path({Feat(63)})), FPC_NOT_PARTICIPATING);

    FeatureInfoSharedPtr list = f.Record(Path({Feat(199)}));
    EXPECT_TRUE(row->IsListOfCollectionsFeatureInvolved(list));
    // The list's answer must stay true although the operand that led to it has left the script.
    // F197 was not named by either side and is answered with false.
    target->operands.clear();
    EXPECT_TRUE(row->IsListOfCollectionsFeatureInvolved(list));
    EXPECT_FALSE(row->IsListOfCollectionsFeatureInvolved(f.Record(Path({Feat(197)}))));
}

TEST(ConstraintEngineMkIITest, ListGrowthAddsConstraintsOncePerNewItem) {
    Fixture f;
    const FeatureIdWithContext list = Path({Feat(199)});
    // Keeps two host facts in step: the item count of the list and the contexts in which feature
    // 36 exists. For two items the contexts are the job itself, F199 I0 and F199 I1. It does not
    // tell the engine, which learns of the growth through changed.
    auto grow = [&f, &list](unsigned items) {
        f.t.host->At(list).items = items;
        std::vector<FeatureIdWithContext>& contexts = f.t.host->contexts[kJobType];
        contexts = {FeatureIdWithContext()};
        for (unsigned i = 0; i < items; ++i) contexts.push_back(Path({Feat(199), Item(i)}));
    };
    grow(1);
    auto trigger = MakeScript("trigger", f.log);
    ContextSet exceptions;
    exceptions.Add(list);
    trigger->operands = {Operand(kJobType, exceptions)};
    auto target = MakeScript("target", f.log);
    target->operands = {JobOperand(kSavedAndPrint)};
    ConstraintMkIIDefinitionSharedPtr row = Row(trigger, target);
    f.t.engine.AddConstraintDefinition(row);
    f.t.engine.Initialize();
    // The host also offers feature 36 at job level, yet there is one constraint, because the
    // operand is bound to the list's contexts.
    EXPECT_EQ(Pairings(f.t.engine), (std::vector<std::string>{" F199 I0 F36 | F37"}));

    auto changed = [&f, &list] {
        f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(list)});
    };
    // Growing from one item to three adds I1 and I2 behind the existing I0 constraint, which must
    // be neither repeated nor moved.
    grow(3);
    changed();
    EXPECT_EQ(Pairings(f.t.engine), (std::vector<std::string>{" F199 I0 F36 | F37", " F199 I1 F36 | F37",
                                                              " F199 I2 F36 | F37"}));
    EXPECT_EQ(f.t.engine.GetListSize(list), 3);
    // The same report with an unchanged count must add nothing. Without this check, an engine that
    // expanded every item again on each report would pass the earlier step only by luck of the
    // order.
    changed();
    EXPECT_EQ(f.t.engine.GetConstraints().size(), 3u);
    grow(4);
    changed();
    EXPECT_EQ(Pairings(f.t.engine).size(), 4u);
    EXPECT_EQ(Pairings(f.t.engine).back(), " F199 I3 F36 | F37");
}

TEST(ConstraintEngineMkIITest, RegistriesOfTheEngine) {
    TestEngine t;
    // 0 means that no number was assigned. Assigned numbers start at 11, and a repeated assignment
    // still uses one up: feature 36 gets 11, then 13 is returned, but the lookup keeps answering
    // 11.
    EXPECT_EQ(t.engine.GetFeatureOrderNumber(Path({Feat(36)})), 0u);
    EXPECT_EQ(t.engine.AssignFeatureOrderNumber(Path({Feat(36)})), 11u);
    EXPECT_EQ(t.engine.AssignFeatureOrderNumber(Path({Feat(37)})), 12u);
    EXPECT_EQ(t.engine.AssignFeatureOrderNumber(Path({Feat(36)})), 13u);
    EXPECT_EQ(t.engine.GetFeatureOrderNumber(Path({Feat(36)})), 11u);

    // A minimal generator compared by address, so two instances of the same type are never equal
    // and the test can tell which one the engine kept.
    struct Generator : IConstraintMsgGenerator {
        explicit Generator(const char16_t* text) : IConstraintMsgGenerator(CMT_CBR_MESSAGE), text(text) {}
        CZString GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>&) const override {
            return CZString(text);
        }
        bool IsEqual(const IConstraintMsgGenerator& other) const override { return this == &other; }
        bool LessThan(const IConstraintMsgGenerator& other) const override { return this < &other; }
        const char16_t* text;
    };
    IConstraintMsgGeneratorSharedPtr first(new Generator(u"first"));
    IConstraintMsgGeneratorSharedPtr second(new Generator(u"second"));
    t.engine.AddConstraintMsgGenerator(first);
    t.engine.AddConstraintMsgGenerator(second);
    // Both generators have the same type; the one added first is kept. A type nobody registered
    // gives null.
    EXPECT_EQ(t.engine.GetConstraintMsgGenerator(IConstraintMsgGenerator::CMT_CBR_MESSAGE).Get(), first.Get());
    EXPECT_EQ(t.engine.GetConstraintMsgGenerator(IConstraintMsgGenerator::ConstraintMsgTypeEnum(3)).Get(), nullptr);

    // The answer depends on whether the host supports feature 722 and is kept after the first
    // call. That is why the switch back to supported changes nothing here, and why a new engine is
    // needed to see false.
    t.host->At(Path({Feat(722)})).isSupported = false;
    EXPECT_TRUE(t.engine.IsMkIIEngineEnabled());
    t.host->At(Path({Feat(722)})).isSupported = true;
    EXPECT_TRUE(t.engine.IsMkIIEngineEnabled());  // cached
    TestEngine firstGeneration;
    EXPECT_FALSE(firstGeneration.engine.IsMkIIEngineEnabled());
    // An engine without a host must answer false and not dereference the null pointer.
    ConstraintEngineMkII hostless(nullptr);
    EXPECT_FALSE(hostless.IsMkIIEngineEnabled());
}

}  // namespace constraint_engine_mk_ii_test
