// The first-generation engine: statements, constraint kinds, value
// operations, the state-information manager, conversion and builders, on a
// host over an in-memory store.
#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/constraints/ConstraintDisableFeature.h"
#include "constraintengine/rules/constraints/ConstraintForceSelection.h"
#include "constraintengine/rules/constraints/ConstraintInvalidCombination.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/rules/features/FeatureFactory.h"
#include "constraintengine/rules/statements/FeatureSelection.h"
#include "constraintengine/rules/statements/FeatureSelectionCombination.h"
#include "constraintengine/engines/IConstraintHelper.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "tests/kqcore/TestEngineHost.h"
#include "tests/kqcore/constraintengine/engines/TestFirstGenHost.h"
#include "tests/support/RowReader.h"
#include "datamodel/ground/FeatureIds.h"

namespace constraint_engine_test {

using namespace kqcoretest;

namespace {

typedef IDriverStateResult R;
// A has the higher number and B the lower, so a text such as 37=5420>36=5422 reads as A forcing B.
const DataModelIds::tagFeatureEnum kA = DataModelIds::tagFeatureEnum(37);
const DataModelIds::tagFeatureEnum kB = DataModelIds::tagFeatureEnum(36);
const DataModelIds::tagFeatureEnum kCopies = DataModelIds::tagFeatureEnum(43);
const DataModelIds::tagFeatureEnum kShift = DataModelIds::tagFeatureEnum(839);

std::unique_ptr<AttributeValue> Opt(int v) {
    return std::unique_ptr<AttributeValue>(new OptionValue(ValueId(DataModelIds::tagValueEnum(v))));
}

// Builds the plain selection most rules here consist of: feature, relation, option. The
// description is empty and the text id 0. A guard, if given, limits the selection to the moments
// when the feature has the guard value.
std::unique_ptr<DriverStateResult> Select(const FeatureIdWithContext& f, int value, R::OperatorComparisonEnum rel,
                                          std::unique_ptr<AttributeValue> guard = nullptr) {
    return std::unique_ptr<DriverStateResult>(
        new FeatureSelection(f, Opt(value), rel, CZString(), nullptr, std::move(guard), 0));
}

// Keeps just the low part of each UTF-16 unit, which is enough for the ASCII texts compared here
// but would garble others.
std::string Narrow(const CZString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
    return out;
}

// Gives each test a first-generation engine on an in-memory host where A and B both support 5420
// to 5422 and both stand at 5420. A rule on 5421 or 5422 therefore does not hold until a test
// changes an option, while a rule on 5420 holds from the start.
struct ConstraintEngineTest : ::testing::Test {
    ConstraintEngineTest() {
        for (const FeatureIdWithContext& f : {a, b}) {
            host.At(f).supported = {5420, 5421, 5422};
            host.SetOption(f, 5420);
        }
    }
    // Takes ownership of the raw pointer and checks that the engine took it over by emptying the
    // unique_ptr. A failing ASSERT here leaves this method only, not the calling test.
    void Add(Constraint* constraint) {
        std::unique_ptr<IConstraint> owned(constraint);
        engine.AddConstraint(owned);
        ASSERT_FALSE(owned);
    }
    // Plays one change by the user: the feature is queued, then the constraints are evaluated in
    // two runs that differ in the last argument. Setting an option on the host does not queue
    // anything, so tests call SetOption first and this afterwards. With started false, rules that
    // wait for the start stay idle.
    void Change(const FeatureIdWithContext& f, bool started = true) {
        engine.NoteFeatureChange(f, true);
        engine.EvaluateConstraints(0, started, false);
        engine.EvaluateConstraints(0, started, true);
    }
    // The options of the feature that show disabled.
    std::vector<int> DisabledOptions(const FeatureIdWithContext& f) {
        std::vector<ValueId> values{ValueId(DataModelIds::tagValueEnum(5420)), ValueId(DataModelIds::tagValueEnum(5421)),
                                    ValueId(DataModelIds::tagValueEnum(5422))};
        // The states come back in the order of the values passed in, so index i names the same
        // option in both vectors.
        std::vector<InterpretedState> states;
        engine.GetStateInfoManager()->GetOptionInterpretedStates(f, values, states, true, nullptr, nullptr);
        std::vector<int> disabled;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].IsDisabled()) disabled.push_back(values[i].GetValueEnum());
        return disabled;
    }

    // Members are initialised in the order of declaration. The fixture must stay first, as host
    // and engine are references into it, and the constructor body already uses a and b.
    FirstGenEngine fixture;
    TestFirstGenHost& host = *fixture.host;
    ConstraintEngine& engine = *fixture.engine;
    const FeatureIdWithContext a = FeatureFactory(kA);
    const FeatureIdWithContext b = FeatureFactory(kB);
};

TEST_F(ConstraintEngineTest, AddModeDecidesWhichOperationKeepsAConstraint) {
    // The engine is not in add mode. AddConstraintForAddMode therefore leaves the constraint with
    // the caller, and the same pointer can still be handed to AddConstraint, which keeps it and
    // gives it index 0.
    std::unique_ptr<IConstraint> c(new ConstraintInvalidCombination(Select(a, 5420, R::IS_SET_TO), CZString(), false,
                                                                   false, false, 0, false));
    engine.AddConstraintForAddMode(c);
    EXPECT_TRUE(c);
    EXPECT_TRUE(engine.GetConstraints().empty());
    engine.AddConstraint(c);
    EXPECT_FALSE(c);
    ASSERT_EQ(1u, engine.GetConstraints().size());
    EXPECT_EQ(0, engine.GetConstraints()[0]->GetIndex());
    std::set<FeatureIdWithContext> represented;
    engine.GetRepresentedFeatures(represented);
    // Only A appears in the rule, so B must not be reported although the host knows it.
    EXPECT_EQ(std::set<FeatureIdWithContext>{a}, represented);
    EXPECT_FALSE(engine.IsMkIIEngineEnabled());
}

TEST_F(ConstraintEngineTest, ForceSelectionSetsTheTargetAndBarsItsOtherOptions) {
    // Reads as: when A is 5421, B has to be 5422. A starts at 5420, so adding the rule alone moves
    // nothing; the change of A to 5421 makes the trigger hold and takes B from 5420 to 5422.
    Add(new ConstraintForceSelection(Select(a, 5421, R::IS_SET_TO), Select(b, 5422, R::IS_SET_TO), CZString(), false,
                                     true, true, 0, false, false, IConstraintMsgRequestSharedPtr(), false, 70));
    host.SetOption(a, 5421);
    Change(a);
    EXPECT_EQ(5422, host.OptionOf(b));
    // Forced to one value, B is disabled as a whole.
    EXPECT_TRUE(engine.GetStateInfoManager()->GetInterpretedState(b)->IsDisabled());
    // Forcing B is a change in itself. After both runs nothing may be left waiting, or the next
    // evaluation would start with stale work.
    EXPECT_TRUE(engine.GetQueuedChanges().empty());
    // The trigger no longer holds: the record goes; B keeps its value, as
    // only A was recorded.
    host.SetOption(a, 5420);
    Change(a);
    EXPECT_FALSE(engine.GetStateInfoManager()->GetInterpretedState(b)->IsDisabled());
    EXPECT_EQ(5422, host.OptionOf(b));
}

TEST_F(ConstraintEngineTest, FirstEnforcementNeverForcesTheChangedFeature) {
    std::unique_ptr<DriverStateResult> selection = Select(a, 5421, R::IS_SET_TO);
    ExplanationMap explanations;
    // The log is cleared so that an empty log afterwards shows that the refused enforcement wrote
    // nothing to the host.
    host.log.clear();
    // The first argument is the feature that was changed and the third marks the first
    // enforcement. The selection is about A, so with A as the changed feature it gives up and
    // returns false, which keeps the user's fresh choice. With B as the changed feature the same
    // selection sets A to 5421.
    EXPECT_FALSE(selection->Enforce(a, engine, true, explanations, nullptr, false));
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(selection->Enforce(b, engine, true, explanations, nullptr, false));
    EXPECT_EQ(5421, host.OptionOf(a));
}

TEST_F(ConstraintEngineTest, GuardValueLeavesOtherValuesAlone) {
    // Asks for 5422, guarded by 5421. A stands at 5420, which is not the guard value, so the
    // selection counts as holding and enforcing it succeeds without touching the host. Once A is
    // 5421 the guard applies, and 5421 is not 5422, so the status turns to not holding.
    std::unique_ptr<DriverStateResult> selection = Select(a, 5422, R::IS_SET_TO, Opt(5421));
    auto& base = static_cast<FeatureSelectionBase&>(*selection);
    EXPECT_EQ(DriverStateResult::STATUS_HOLDS, base.GetStatus(engine, b));
    ExplanationMap explanations;
    host.log.clear();
    EXPECT_TRUE(selection->Enforce(b, engine, true, explanations, nullptr, false));
    EXPECT_TRUE(host.log.empty());
    host.SetOption(a, 5421);
    EXPECT_EQ(DriverStateResult::STATUS_DOES_NOT_HOLD, base.GetStatus(engine, b));
}

TEST_F(ConstraintEngineTest, RelationWithSignTwoForcesTheNegativeIntoACopyOfTheExplanations) {
    const FeatureIdWithContext copies = FeatureFactory(kCopies), shift = FeatureFactory(kShift);
    host.At(copies).value = std::make_shared<IntegerValue>(0);
    host.At(shift).value = std::make_shared<IntegerValue>(5);
    // The last argument is the sign. With 2 the forced value is the negative of the other feature,
    // so a shift of 5 sets the copies to -5.
    FeatureSelectionRelation relation(copies, shift, R::IS_SET_TO, CZString(), nullptr, 0, 2);
    // The status compares the plain values.
    EXPECT_EQ(DriverStateResult::STATUS_DOES_NOT_HOLD, relation.GetStatus(engine, shift));
    ExplanationMap explanations;
    EXPECT_TRUE(relation.Enforce(shift, engine, true, explanations, nullptr, false));
    EXPECT_EQ(-5, static_cast<const IntegerValue&>(*host.At(copies).value).GetValue());
    // The map handed in must come back empty, because the forcing works on its own copy of the
    // explanations.
    EXPECT_TRUE(explanations.empty());
    EXPECT_NE(std::string::npos, Narrow(relation.GetDescription()).find(" negative of "));
    // The negative of the smallest int is out of range: the largest stands in.
    host.At(shift).value = std::make_shared<IntegerValue>(INT_MIN);
    EXPECT_TRUE(relation.Enforce(shift, engine, true, explanations, nullptr, false));
    EXPECT_EQ(INT_MAX, static_cast<const IntegerValue&>(*host.At(copies).value).GetValue());
}

TEST_F(ConstraintEngineTest, CombinationsEvaluateAndCopyExplanationsOnlyWhenTheyHold) {
    std::unique_ptr<IDriverStateResult> x(Select(a, 5420, R::IS_SET_TO).release());
    std::unique_ptr<IDriverStateResult> y(Select(b, 5421, R::IS_SET_TO).release());
    // With both operands present the combination takes them over and leaves x and y empty. A is
    // 5420 as asked, but B is 5420 and not 5421, so the AND fails as a whole.
    FeatureSelectionCombination both(x, y, R::LOGICAL_AND);
    ASSERT_FALSE(x);
    ExplanationMap explanations;
    EXPECT_EQ(DriverStateResult::STATUS_DOES_NOT_HOLD, both.Evaluate(engine, a, explanations));
    // The part about A did hold, yet nothing of it may reach the caller's map when the combination
    // fails.
    EXPECT_TRUE(explanations.empty());
    // The negated form holds for the same values and explains itself with a single entry that is
    // marked as not holding and opens with the negative heading.
    EXPECT_EQ(DriverStateResult::STATUS_HOLDS, both.EvaluateNegated(engine, a, explanations));
    ASSERT_EQ(1u, explanations.size());
    EXPECT_FALSE(explanations.begin()->second.Holds());
    EXPECT_EQ(0u, Narrow(explanations.begin()->second.GetDescription()).find("The following is not true:\n"));

    std::unique_ptr<IDriverStateResult> z(Select(b, 5420, R::IS_SET_TO).release());
    std::unique_ptr<IDriverStateResult> none;
    // With one operand missing the combination takes neither, so z still belongs to the caller. An
    // empty combination evaluates as holding, which matters to code that builds one from optional
    // parts.
    FeatureSelectionCombination half(z, none, R::LOGICAL_AND);
    EXPECT_TRUE(half.GetOperands().empty());
    EXPECT_TRUE(z);
    EXPECT_EQ(DriverStateResult::STATUS_HOLDS, half.Evaluate(engine, a, explanations));
}

TEST_F(ConstraintEngineTest, ListSelectionsAreDecidedByTheirItems) {
    // "media-type" of the finishings kind: a list of options.
    const FeatureIdWithContext list = FeatureFactory(DataModelIds::tagFeatureEnum(FeatureIds::kFinishings));
    ASSERT_EQ(AttributeValue::AVTE_LISTOFVALUES, list.GetFeatureId().GetUniqueSyntax());
    std::unique_ptr<DriverStateResult> selection = Select(list, 5420, R::IS_SET_TO);
    auto& base = static_cast<FeatureSelectionBase&>(*selection);
    // A list without items can neither meet nor break the selection, so the status is undecided
    // and enforcement fails.
    EXPECT_EQ(DriverStateResult::STATUS_UNDECIDED, base.GetStatus(engine, a));
    ExplanationMap explanations;
    EXPECT_FALSE(selection->Enforce(a, engine, true, explanations, nullptr, false));
    host.At(list).items = 3;
    // The items get 5420, 5421 and 5420. One item that differs is enough for the selection of 5420
    // not to hold.
    for (unsigned i = 0; i < 3; ++i) {
        FeatureIdWithContext item(list);
        item.PushListOfValuesItemId(ListOfValuesItemId(i));
        host.SetOption(item, i == 1 ? 5421 : 5420);
    }
    EXPECT_EQ(DriverStateResult::STATUS_DOES_NOT_HOLD, base.GetStatus(engine, a));
}

TEST_F(ConstraintEngineTest, InvalidCombinationBarsTheOptionThatWouldCompleteIt) {
    std::unique_ptr<IDriverStateResult> x(Select(a, 5420, R::IS_SET_TO).release());
    std::unique_ptr<IDriverStateResult> y(Select(b, 5421, R::IS_SET_TO).release());
    // Forbids A at 5420 together with B at 5421. A already meets its part, so the option of B that
    // would complete the pair is barred. B itself stands at 5420 and is left alone, as the
    // combination is not complete.
    Add(new ConstraintInvalidCombination(
        std::unique_ptr<DriverStateResult>(new FeatureSelectionCombination(x, y, R::LOGICAL_AND)), CZString(), false,
        true, true, 0, false));
    Change(a);
    EXPECT_EQ(std::vector<int>{5421}, DisabledOptions(b));
    EXPECT_EQ(5420, host.OptionOf(b));
}

TEST_F(ConstraintEngineTest, DisableKindsShowOrHideTheirRecords) {
    // The first rule aims at B with kind 3, which disables and hides and passes on its text. The
    // second aims at A with kind 4 and has no text.
    const std::vector<FeatureIdWithContext> targets{b};
    Add(new ConstraintDisableFeature(Select(a, 5420, R::IS_SET_TO), targets, CZString(u"blocked"), 3, 0, false,
                                     IConstraintMsgRequestSharedPtr(), false));
    Add(new ConstraintDisableFeature(Select(a, 5420, R::IS_SET_TO), {a}, CZString(), 4, 0, false,
                                     IConstraintMsgRequestSharedPtr(), false));
    // One run is enough here, so the test calls the engine directly and does not go through
    // Change.
    engine.NoteFeatureChange(a, true);
    engine.EvaluateConstraints(0, true, false);
    std::shared_ptr<InterpretedState> state = engine.GetStateInfoManager()->GetInterpretedState(b);
    EXPECT_TRUE(state->IsDisabled());
    EXPECT_TRUE(state->IsHidden());
    EXPECT_EQ("blocked", Narrow(state->GetInfoBtnMsg()));
    // Kind 4 runs in the first pass and only for the engine itself.
    EXPECT_TRUE(engine.IsFeatureDisabled(a));
    EXPECT_FALSE(engine.GetStateInfoManager()->GetInterpretedState(a)->IsDisabled());
}

TEST_F(ConstraintEngineTest, InfoTextsComeFromExplanationsOnlyWhenTheUserAsks) {
    for (bool on : {false, true}) {
        // The setting is given when the engine is built, so each round needs its own engine and
        // host, and the options prepared by the test fixture have to be set again.
        FirstGenEngine other(on);
        other.host->At(b).supported = {5420, 5421, 5422};
        other.host->SetOption(a, 5420);
        // The rule brings no text of its own. Whatever the record shows must then come from the
        // explanation of the trigger, which is present in one round and empty in the other.
        std::unique_ptr<IConstraint> c(new ConstraintDisableFeature(Select(a, 5420, R::IS_SET_TO), {b}, CZString(), 0,
                                                                    0, false, IConstraintMsgRequestSharedPtr(), false));
        other.engine->AddConstraint(c);
        other.engine->NoteFeatureChange(a, true);
        other.engine->EvaluateConstraints(0, true, false);
        const std::string text = Narrow(other.engine->GetStateInfoManager()->GetInterpretedState(b)->GetInfoBtnMsg());
        if (on)
            EXPECT_NE(std::string::npos, text.find(" is set to ")) << text;
        else
            EXPECT_EQ("", text);
    }
}

TEST_F(ConstraintEngineTest, RecordTextsFollowTheOrderOfTheConstraints) {
    // The second constraint is allocated first; the texts still come in the
    // order the engine numbered the constraints.
    std::unique_ptr<Constraint> second(new ConstraintDisableFeature(
        Select(a, 5420, R::IS_SET_TO), {b}, CZString(u"second"), 0, 0, false, IConstraintMsgRequestSharedPtr(), false));
    std::unique_ptr<Constraint> first(new ConstraintDisableFeature(
        Select(a, 5420, R::IS_SET_TO), {b}, CZString(u"first"), 0, 0, false, IConstraintMsgRequestSharedPtr(), false));
    // Has to be read before the pointers are released. The allocator is free to place the two in
    // either order, so the comparison goes into the failure message and is not asserted.
    const bool secondBelow = second.get() < first.get();
    Add(first.release());
    Add(second.release());
    Change(a);
    // Both rules aim at B and both triggers hold, so their texts are joined with an empty line
    // between them, in the order of the Add calls.
    EXPECT_EQ("first\n\nsecond", Narrow(engine.GetStateInfoManager()->GetInterpretedState(b)->GetInfoBtnMsg()))
        << "second allocated below first: " << secondBelow;
}

TEST_F(ConstraintEngineTest, UsabilityRuleWaitsForTheStartAndIgnoresTheTargetSide) {
    Add(new ConstraintForceSelectionUsabilityUnidirection(Select(a, 5421, R::IS_SET_TO), Select(b, 5422, R::IS_SET_TO),
                                                          70));
    host.SetOption(a, 5421);
    // With started false the rule stays idle although A is at 5421 and the trigger holds.
    Change(a, false);
    EXPECT_EQ(5420, host.OptionOf(b));
    // The trigger still holds, but the change came from B, the target side. The rule works in one
    // direction, so B may keep 5420 until A is the changed feature.
    Change(b, true);
    EXPECT_EQ(5420, host.OptionOf(b));
    Change(a, true);
    EXPECT_EQ(5422, host.OptionOf(b));
    // B is set to 5422 without barring 5420 and 5421, unlike the plain force selection, so the
    // user can still choose otherwise.
    EXPECT_TRUE(DisabledOptions(b).empty());  // disableNothing
}

TEST_F(ConstraintEngineTest, ForceValueNeverTriesACandidatePastTheIntLimits) {
    const FeatureIdWithContext copies = FeatureFactory(kCopies);
    host.At(copies).value = std::make_shared<IntegerValue>(0);
    // For "not equal" a neighbour of the reference has to do: INT_MAX leaves 2147483646 and
    // INT_MIN leaves -2147483647, as the other neighbour does not fit an int. Nothing is greater
    // than INT_MAX or smaller than INT_MIN, so those two fail without any write, shown as an empty
    // last entry.
    struct Case {
        int reference;
        int relation;
        bool answer;
        std::string last;
    } cases[] = {
        {INT_MAX, R::IS_NOT_SET_TO, true, "set F1 F43 2147483646"},
        {INT_MIN, R::IS_NOT_SET_TO, true, "set F1 F43 -2147483647"},
        {INT_MAX, R::IS_GREATER_THAN, false, ""},
        {INT_MIN, R::IS_SMALLER_THAN, false, ""},
        {5, R::IS_NOT_SET_TO, true, "set F1 F43 4"},
    };
    // The host refuses 6. For reference 5 this rules out the upper neighbour, and the answer must
    // be 4.
    host.At(copies).refused = {6};
    for (const Case& c : cases) {
        // The default is set to the reference itself, which none of the three relations accepts.
        // The default can therefore not be the answer, and a number has to be searched for.
        host.At(copies).defaultValue = std::make_shared<IntegerValue>(c.reference);
        host.log.clear();
        IntegerValue reference(c.reference);
        EXPECT_EQ(c.answer, engine.ForceValue(copies, &reference, c.relation, nullptr)) << c.reference;
        EXPECT_EQ(c.last, host.log.empty() ? "" : host.log.back()) << c.reference;
    }
}

TEST_F(ConstraintEngineTest, ContextKeysRankImmutableReadOnlyAndRegisteredPaths) {
    const FeatureIdWithContext copies = FeatureFactory(kCopies);
    // The position in this list decides the rank: B is first and gets 2, A is second and gets 3. 0
    // is kept for immutable features and 1 for read-only ones, so registered paths start at 2. The
    // shift is not in the list and gets 1000000, behind the others.
    host.contexts = {b, a};
    host.At(copies).immutable = true;
    EXPECT_EQ(0, engine.GetFeatureContextKey(copies));
    EXPECT_EQ(3, engine.GetFeatureContextKey(a));
    EXPECT_EQ(2, engine.GetFeatureContextKey(b));
    EXPECT_EQ(1000000, engine.GetFeatureContextKey(FeatureFactory(kShift)));
    // Read-only outranks the registered position, so A moves from 3 to 1 on the next call; the
    // flag must not be cached with the rank.
    host.At(a).readOnly = true;
    EXPECT_EQ(1, engine.GetFeatureContextKey(a));
    // Five lookups were made, but the host was asked for its contexts once. The registered list is
    // kept by the engine.
    EXPECT_EQ(1, host.contextRegistrations);
}

TEST_F(ConstraintEngineTest, EvaluationWithNothingQueuedOnlyForgetsValueChanges) {
    // No constraint was added, so the runs have nothing to enforce and the test sees just the
    // bookkeeping. The value change is still known after the first run, with 5420 as the recorded
    // value, because later work may ask for it.
    engine.NoteFeatureChange(a, true);
    engine.EvaluateConstraints(0, true, false);
    EXPECT_TRUE(engine.WasValueChanged(a));
    EXPECT_EQ(5420, static_cast<const OptionValue&>(*engine.GetRecordedValue(a)).GetValueIdValueIncludeUnspecified()
                      .GetValueEnum());
    // By now the queue is empty. This run has nothing to evaluate but still has to drop the
    // remembered change, or A would look changed in the next round.
    engine.EvaluateConstraints(0, true, true);
    EXPECT_FALSE(engine.WasValueChanged(a));
}

// Conversion of second-generation rows.

typedef ValSet::V V;

// Feeds second-generation rows to the first-generation engine. The shared trigger accepts two
// values of A and the shared target three values of B, so a full conversion gives 2 x 3 = 6
// constraints.
struct ConstraintEngineConversionTest : ConstraintEngineTest {
    void Row(const Condition& trigger, const Condition& target, ConstraintMkIIOptions options) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, options));
        engine.AddConstraintDefinition(row);
    }
    // Combines the constraint type with the debug option that makes the first-generation engine
    // convert a row itself. Rows without that option go on to the second-generation engine.
    static ConstraintMkIIOptions FirstGen(ConstraintMkIIOptions::ConstraintType type) {
        return ConstraintMkIIOptions(type) |
               ConstraintMkIIOptions(ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE);
    }
    const Condition trigger{ConstrainableFeature(kA), DataModelIds::EQUAL_TO, ValSet(V(5420), V(5421))};
    const Condition target{ConstrainableFeature(kB), DataModelIds::EQUAL_TO,
                           ValSet(V(5420), V(5421), V(5422))};
};

// Writes a selection as feature=value, for example 37=5420. Null and records of other kinds give
// "?", since dynamic_cast yields null for both. This function hides the Describe of kqcoretest, so
// feature paths have to be written with the qualified name.
std::string Describe(const DriverStateResult* s) {
    auto f = dynamic_cast<const FeatureSelection*>(s);
    if (!f) return "?";
    return std::to_string(f->GetFeature().GetFeatureId().GetFeatureEnum()) + "=" +
           TestFirstGenHost::Text(f->GetValue());
}

TEST_F(ConstraintEngineConversionTest, RestrictionRowsBecomeOneForceSelectionPerPairOfRecords) {
    Row(trigger, target, FirstGen(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION));
    ASSERT_EQ(6u, engine.GetConstraints().size());
    std::vector<std::string> pairs;
    for (const auto& c : engine.GetConstraints()) {
        // The cast to a reference throws if the constraint is of another kind, so it checks the
        // kind as well.
        auto& force = dynamic_cast<ConstraintForceSelection&>(*c);
        pairs.push_back(Describe(force.GetTrigger()) + ">" + Describe(force.GetTarget()));
        // The option bits of the row travel along in the further number, so a converted constraint
        // can be traced to a row that asked for this engine.
        EXPECT_EQ(ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE, c->GetFurtherNumber());
    }
    // The trigger value is the outer loop and the target value the inner one: all three targets
    // for 5420 come first, then the three for 5421.
    const std::vector<std::string> expected{"37=5420>36=5420", "37=5420>36=5421", "37=5420>36=5422",
                                            "37=5421>36=5420", "37=5421>36=5421", "37=5421>36=5422"};
    EXPECT_EQ(expected, pairs);
}

TEST_F(ConstraintEngineConversionTest, DisableTargetsGiveOneConstraintPerTriggerRecordOverEveryContext) {
    // The target disables B and names no values. Each of the two trigger values gives one
    // constraint, so there are two and not six, and the option to hide decides the disable kind.
    Row(trigger, DisableCondition(ConstrainableFeature(kB), DataModelIds::SET_INCLUDE, ValSet()),
        FirstGen(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION) |
            ConstraintMkIIOptions(ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_HIDE));
    ASSERT_EQ(2u, engine.GetConstraints().size());
    auto& disable = dynamic_cast<ConstraintDisableFeature&>(*engine.GetConstraints()[0]);
    EXPECT_EQ(ConstraintDisableFeature::DISABLE_AND_HIDE, disable.GetDisableKind());
    ASSERT_EQ(1u, disable.GetDisabledFeatures().size());
    EXPECT_EQ(kB, disable.GetDisabledFeatures()[0].GetFeatureId().GetFeatureEnum());
}

TEST_F(ConstraintEngineConversionTest, ComplexTargetsSynchronisationAndRowsWithoutExplanationsGiveNothing) {
    // Three rows that cannot be expressed here: a target made of two conditions, a synchronisation
    // between plain selections, and a disabling condition on the trigger side. Each must be
    // dropped without leaving a partial constraint behind.
    Row(trigger, target | target, FirstGen(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION));
    Row(trigger, target, FirstGen(ConstraintMkIIOptions::CT_INTERATTRIBUTE_SYNCHRONIZATION));
    Row(DisableCondition(ConstrainableFeature(kB), DataModelIds::SET_INCLUDE, ValSet()), target,
        FirstGen(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION));
    EXPECT_TRUE(engine.GetConstraints().empty());
}

TEST_F(ConstraintEngineConversionTest, OtherRowsReachTheSecondGenerationEngineUnchanged) {
    // Declared before the front engine, which holds a pointer to it. Locals are destroyed in
    // reverse order, so the second engine outlives the first.
    TestEngine second;
    FirstGenEngine front(false, &second.engine);
    // Neither debug value asks for the first generation. Both rows must turn up as definitions of
    // the second engine, including the one with another debug option set.
    for (auto debug : {ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_NONE, ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_TEST}) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(
            trigger, target, ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION) |
                                 ConstraintMkIIOptions(debug)));
        front.engine->AddConstraintDefinition(row);
    }
    // This row does ask for conversion. It stays out of the second engine, whose count remains 2,
    // and becomes 6 constraints in front. As a preference it works in one direction.
    ConstraintMkIIDefinitionSharedPtr converted(
        new ConstraintMkIIDefinition(trigger, target, FirstGen(ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE)));
    front.engine->AddConstraintDefinition(converted);
    EXPECT_EQ(2u, second.engine.GetDefinitions().size());
    ASSERT_EQ(6u, front.engine->GetConstraints().size());
    EXPECT_TRUE(front.engine->GetConstraints()[0]->IsUnidirectional());
}

// Builders.

TEST_F(ConstraintEngineTest, TheTwoThreeSelectionInvalidCombinationsAreEqual) {
    const ValueFactory none(ValueFactory::VFE_NO_VALUE);
    // Both builders get the same arguments, among them message id 7 and three selections, so any
    // difference between the results comes from the builders.
    engine.AddConstraintInvalidCombinationOfThree(false, false, true, false, 7, kA, R::IS_SET_TO, 10, none, 0, kB,
                                                  R::IS_SET_TO, 11, none, 0, kCopies, R::IS_GREATER_THAN, 3, none, 0,
                                                  false);
    engine.AddConstraintInvalidCombinationOfThreeTwin(false, false, true, false, 7, kA, R::IS_SET_TO, 10, none, 0, kB,
                                                      R::IS_SET_TO, 11, none, 0, kCopies, R::IS_GREATER_THAN, 3, none,
                                                      0, false);
    ASSERT_EQ(2u, engine.GetConstraints().size());
    // Condenses a constraint into operator, message id and operands. "1:7 37=10 36=11 43=3" is
    // operator 1, message 7, then A at 10, B at 11 and the copies at 3.
    std::vector<std::string> shapes;
    for (const auto& c : engine.GetConstraints()) {
        auto& invalid = dynamic_cast<ConstraintInvalidCombination&>(*c);
        auto& combination = dynamic_cast<FeatureSelectionCombination&>(*invalid.GetCombination());
        std::string shape = std::to_string(combination.GetOperator()) + ":" + std::to_string(c->GetInfoBtnMsgId());
        for (const auto& operand : combination.GetOperands()) shape += " " + Describe(operand.get());
        shapes.push_back(shape);
    }
    EXPECT_EQ("1:7 37=10 36=11 43=3", shapes[0]);
    EXPECT_EQ(shapes[0], shapes[1]);
}

TEST_F(ConstraintEngineTest, BuildersDropRowsWithFeaturesNotAllowedAndHonourAddMode) {
    // B is not allowed on this host, so the first row below, which would disable B, must vanish as
    // a whole.
    host.At(FeatureIdWithContext(FeatureId(kB))).allowed = false;
    const ValueFactory none(ValueFactory::VFE_NO_VALUE);
    engine.AddConstraintDisableFeature(false, 0, kA, R::IS_SET_TO, 10, 0, kB);
    // The row itself is fine, but its first argument asks for add mode and the engine is not in
    // it. The same builder with false keeps its row below.
    engine.AddConstraintForceSelection(true, false, false, false, 0, kA, R::IS_SET_TO, 10, none, 0, kCopies,
                                       R::IS_SET_TO, 3, none, 0, false, false);
    EXPECT_TRUE(engine.GetConstraints().empty());
    engine.AddConstraintForceSelection(false, false, false, false, 0, kA, R::IS_SET_TO, 10, ValueFactory(11), 0,
                                       kCopies, R::IS_SET_TO, 3, ValueFactory(4), 0, false, false);
    ASSERT_EQ(1u, engine.GetConstraints().size());
    auto& force = dynamic_cast<ConstraintForceSelection&>(*engine.GetConstraints()[0]);
    auto& trigger = dynamic_cast<FeatureSelection&>(*force.GetTrigger());
    auto& target = dynamic_cast<FeatureSelection&>(*force.GetTarget());
    // The same argument position means different things on the two sides: the extra value 11
    // becomes the preferred value of the trigger, while the extra value 4 becomes the guard of the
    // target.
    EXPECT_TRUE(trigger.GetPreferredValue() && !trigger.GetGuardValue());
    EXPECT_TRUE(!target.GetPreferredValue() && target.GetGuardValue());
}

TEST(DriverStateResultFactoriesTest, BuildTheRecordsTheyName) {
    // An unspecified selection still carries a value object, one that reports itself as not
    // specified, so callers may dereference it.
    IDriverStateResult::Ptr unspecified = IDriverStateResult::CreateFeatureUnspecifiedSelection(FeatureId(kA), R::IS_SET_TO);
    auto& u = dynamic_cast<FeatureSelection&>(*unspecified);
    EXPECT_FALSE(u.GetValue()->IsSpecified());
    IDriverStateResult::Ptr plain =
        IDriverStateResult::CreateFeatureSelection(FeatureId(kA), ValueId(DataModelIds::tagValueEnum(5420)),
                                                   R::IS_NOT_SET_TO, nullptr, nullptr);
    auto& p = dynamic_cast<FeatureSelection&>(*plain);
    EXPECT_TRUE(!p.GetPreferredValue() && !p.GetGuardValue());
    EXPECT_EQ(FeatureIdWithContext(FeatureFactory(kA)), p.GetFeature());
    // A missing operand gives null and no half-built combination. This call gives plain away, and
    // p refers to the object behind it, so p must not be used from here on.
    EXPECT_FALSE(IDriverStateResult::CreateFeatureSelectionCombination(std::move(plain), nullptr, R::LOGICAL_AND));
    EXPECT_TRUE(IDriverStateResult::Validate(FeatureIdWithContext()));
    // The last three checks pin the answers to bare numbers: comparison 7 has an empty text,
    // negating comparison 0 gives IS_NOT_SET_TO, and negating status 0 gives 4.
    EXPECT_EQ("", Narrow(FeatureSelectionBase::GetComparisonText(7)));
    EXPECT_EQ(R::IS_NOT_SET_TO, DriverStateResult::NegateComparison(0));
    EXPECT_EQ(4, DriverStateResult::NegateStatus(0));
}

TEST_F(ConstraintEngineTest, MediaSizeRangesExpandIntoFiveInvalidCombinations) {
    const ValueFactory none(ValueFactory::VFE_NO_VALUE);
    // The four limits differ from one another, so a builder that mixes up two of them is caught by
    // the value check on rule 5.
    const Dimension minX(100, Dimension::MILLIMETERS), maxY(400, Dimension::MILLIMETERS),
        minY(150, Dimension::MILLIMETERS), maxX(300, Dimension::MILLIMETERS);
    // Writes each operand as the feature number directly followed by the relation number: "371" is
    // feature 37 with relation 1, IS_SET_TO. Limits are left out, so they need a check of their
    // own.
    auto shapes = [&]() {
        std::vector<std::string> out;
        for (const auto& c : engine.GetConstraints()) {
            auto& combination = dynamic_cast<FeatureSelectionCombination&>(
                *dynamic_cast<ConstraintInvalidCombination&>(*c).GetCombination());
            std::string shape;
            for (const auto& operand : combination.GetOperands()) {
                auto& s = dynamic_cast<FeatureSelection&>(*operand);
                shape += std::to_string(s.GetFeature().GetFeatureId().GetFeatureEnum()) +
                         std::to_string(int(s.GetRelation())) + " ";
            }
            out.push_back(shape);
        }
        return out;
    };
    IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination(
        engine, false, false, false, false, 0, minX, maxY, minY, maxX, none, 9, kA, R::IS_SET_TO,
        ValueFactory(DataModelIds::tagValueEnum(5420)), none, 0, true, false);
    // One value of A gives five rules. The first four join one size condition with A; the fifth
    // joins two size conditions with A.
    EXPECT_EQ((std::vector<std::string>{"1724 371 ", "1726 371 ", "1734 371 ", "1736 371 ", "1724 1736 371 "}),
              shapes());
    // Rule 5 compares x with the minimum y and y with the maximum x.
    auto& rule5 = dynamic_cast<FeatureSelectionCombination&>(
        *dynamic_cast<ConstraintInvalidCombination&>(*engine.GetConstraints()[4]).GetCombination());
    auto& x = dynamic_cast<FeatureSelection&>(*rule5.GetOperands()[0]);
    EXPECT_TRUE(x.GetValue()->IsEqual(DimensionValue(minY)));
    // The text id 9 belongs to the first size condition alone. The second has 0, so the text is
    // not given twice in one rule.
    EXPECT_EQ(9u, x.GetDescriptionTextId());
    EXPECT_EQ(0u, dynamic_cast<FeatureSelection&>(*rule5.GetOperands()[1]).GetDescriptionTextId());

    FirstGenEngine other;
    // Three values of A times five rules make 15 constraints. The last two flags are swapped
    // compared with the first call, and the rule at index 4 grows from three operands to five, led
    // by one with IS_NOT_SET_TO.
    IConstraintHelper::AddConstraintMediaSizeRangeInvalidCombination(
        *other.engine, false, false, false, false, 0, minX, maxY, minY, maxX, none, 9, kA, R::IS_SET_TO,
        IConstraintHelper::Values{ValueId(DataModelIds::tagValueEnum(5420)), ValueId(DataModelIds::tagValueEnum(5421)),
                                  ValueId(DataModelIds::tagValueEnum(5422))},
        none, 0, false, true);
    ASSERT_EQ(15u, other.engine->GetConstraints().size());
    auto& guarded = dynamic_cast<FeatureSelectionCombination&>(
        *dynamic_cast<ConstraintInvalidCombination&>(*other.engine->GetConstraints()[4]).GetCombination());
    EXPECT_EQ(5u, guarded.GetOperands().size());
    EXPECT_EQ(R::IS_NOT_SET_TO, dynamic_cast<FeatureSelection&>(*guarded.GetOperands()[0]).GetRelation());
}

TEST_F(ConstraintEngineTest, LinkedOptionsAreDisabledByTheSameRecord) {
    const FeatureIdWithContext c = FeatureFactory(kCopies);
    // Ties option 5421 of B to option 5422 of the copies. No rule mentions the copies, so whatever
    // happens to them comes through this link.
    engine.GetStateInfoManager()->AddOptionLink(b, ValueId(DataModelIds::tagValueEnum(5421)), c,
                                                ValueId(DataModelIds::tagValueEnum(5422)));
    std::unique_ptr<IDriverStateResult> x(Select(a, 5420, R::IS_SET_TO).release());
    std::unique_ptr<IDriverStateResult> y(Select(b, 5421, R::IS_SET_TO).release());
    Add(new ConstraintInvalidCombination(
        std::unique_ptr<DriverStateResult>(new FeatureSelectionCombination(x, y, R::LOGICAL_AND)), CZString(), false,
        true, true, 0, false));
    // A at 5420 bars 5421 of B, as in the test without links. The link carries the same record
    // over to 5422 of the copies, and the host must be told about that feature too.
    Change(a);
    EXPECT_EQ(std::vector<int>{5421}, DisabledOptions(b));
    EXPECT_EQ(std::vector<int>{5422}, DisabledOptions(c));
    EXPECT_NE(host.log.end(), std::find(host.log.begin(), host.log.end(), "option state F1 F43"));
}

// Every builder makes one constraint of its kind from its selections.
TEST_F(ConstraintEngineTest, EachBuilderMakesTheConstraintOfItsRow) {
    const ValueFactory none(ValueFactory::VFE_NO_VALUE), v(DataModelIds::tagValueEnum(5420));
    const R::OperatorComparisonEnum eq = R::IS_SET_TO;
    const auto A = kA, B = kB, C = kCopies;
    // The calls are stored as lambdas and run one by one in the loop, so the test can tie each new
    // constraint to its builder. The letter and number in kind are built from the real type and
    // disable kind, for example D3 for disable and hide.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string kind;  // F force, U usability, D<k> disable, I invalid
        size_t triggerParts;  // operands of the trigger (or forbidden) record, 1 for a plain one
    } cases[] = {
        {"ForceSelection", [&] { engine.AddConstraintForceSelection(false, false, false, false, 0, A, eq, v, none, 0, B, eq, v, none, 0, false, false); }, "F", 1},
        {"ForceSelectionTwoTriggers", [&] { engine.AddConstraintForceSelectionTwoTriggers(false, false, false, false, 0, A, eq, v, none, 0, B, eq, v, none, 0, C, eq, 3, none, 0, false, false); }, "F", 2},
        {"ForceSelectionFiveTriggers", [&] { engine.AddConstraintForceSelectionFiveTriggers(false, false, false, false, 0, A, eq, v, none, 0, B, eq, v, none, 0, A, eq, v, none, 0, B, eq, v, none, 0, A, eq, v, none, 0, C, eq, 3, none, 0, false, false); }, "F", 5},
        {"ForceRelationTwoTriggers", [&] { engine.AddConstraintForceRelationTwoTriggers(false, false, false, false, 0, A, eq, v, none, 0, B, eq, v, none, 0, C, eq, C, none, 0, 2, false); }, "F", 2},
        {"UsabilityThreeTriggers", [&] { engine.AddConstraintForceSelectionUsabilityUnidirectionThreeTriggers(false, A, eq, v, B, eq, v, A, eq, v, C, eq, 3); }, "U", 3},
        {"DisableAndHideFeatureTwoTriggers", [&] { engine.AddConstraintDisableAndHideFeatureTwoTriggers(false, A, eq, v, B, eq, v, C); }, "D3", 2},
        {"DisableFeatureValues", [&] { engine.AddConstraintDisableFeatureValues(false, 0, A, eq, v, 0, C); }, "D1", 1},
        {"DisableAndClearFeatureTwoTriggers", [&] { engine.AddConstraintDisableAndClearFeatureTwoTriggers(false, 0, A, eq, v, 0, B, eq, v, 0, C); }, "D2", 2},
        {"DisableFeatureThreeTriggers", [&] { engine.AddConstraintDisableFeatureThreeTriggers(false, 0, A, eq, v, 0, B, eq, v, 0, A, eq, v, 0, C); }, "D0", 3},
        {"DisableFeatureFirstPass", [&] { engine.AddConstraintDisableFeatureFirstPass(A, eq, v, C, false); }, "D4", 1},
        {"InvalidCombinationOfSix", [&] { engine.AddConstraintInvalidCombinationOfSix(false, false, false, false, 0, A, eq, v, none, 0, B, eq, v, none, 0, A, eq, v, none, 0, B, eq, v, none, 0, A, eq, v, none, 0, C, eq, 3, none, 0, false); }, "I", 6},
        {"InvalidRelation", [&] { engine.AddConstraintInvalidRelation(false, false, false, false, 0, A, eq, B, none, 0, false); }, "I", 1},
    };
    // A combination counts its operands and any other record counts as 1, so a two-trigger builder
    // must give 2.
    auto parts = [](DriverStateResult* r) {
        auto* c = dynamic_cast<FeatureSelectionCombination*>(r);
        return c ? c->GetOperands().size() : size_t(1);
    };
    for (const Case& c : cases) {
        const size_t before = engine.GetConstraints().size();
        c.call();
        // Stops here if nothing was added, because back() would then return the constraint of the
        // previous case, or be undefined on an empty vector.
        ASSERT_EQ(before + 1, engine.GetConstraints().size()) << c.name;
        Constraint& made = *engine.GetConstraints().back();
        std::string kind;
        DriverStateResult* trigger = nullptr;
        // Tested before the plain force selection, so a usability constraint is reported as U even
        // if it also passes the cast to ConstraintForceSelection. Keep this order.
        if (auto* u = dynamic_cast<ConstraintForceSelectionUsabilityUnidirection*>(&made)) {
            kind = "U";
            trigger = u->GetTrigger();
        } else if (auto* f = dynamic_cast<ConstraintForceSelection*>(&made)) {
            kind = "F";
            trigger = f->GetTrigger();
        } else if (auto* d = dynamic_cast<ConstraintDisableFeature*>(&made)) {
            kind = "D" + std::to_string(d->GetDisableKind());
            trigger = d->GetTrigger();
        } else if (auto* i = dynamic_cast<ConstraintInvalidCombination*>(&made)) {
            kind = "I";
            trigger = i->GetCombination();
        }
        EXPECT_EQ(c.kind, kind) << c.name;
        EXPECT_EQ(c.triggerParts, parts(trigger)) << c.name;
    }
    // Depends on InvalidRelation being the last entry of the table, as it looks at the last
    // constraint made. A new case has to go above it. Sign 1 is the plain relation, in contrast to
    // sign 2, which forces the negative.
    auto& relation = dynamic_cast<FeatureSelectionRelation&>(
        *dynamic_cast<ConstraintInvalidCombination&>(*engine.GetConstraints().back()).GetCombination());
    EXPECT_EQ(1, relation.GetSign());
}

// The same conversion for rows written as the tables write them.
TEST_F(ConstraintEngineConversionTest, TableRowsThatAskForThisEngineAreConverted) {
    kqrows::RowReader reader(engine);
    // The count returned is that of rows read, not of constraints made. Both rows are read, but
    // row 2 is a synchronisation and converts to nothing.
    EXPECT_EQ(2u, reader.Read(R"(
| Row | Trigger | Target | Options |
|---|---|---|---|
| 1 | `sides` EQUAL_TO {`one-sided`, `two-sided-long-edge`} | disable `copies` in [`zdrv-job`, `cover-front`] | CT_INTERATTRIBUTE_RESTRICTION, CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE |
| 2 | `sides` EQUAL_TO `one-sided` | `copies` EQUAL_TO 1 | CT_INTERATTRIBUTE_SYNCHRONIZATION, CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE |
)"));
    // Both constraints come from row 1, one for each of its two trigger values. Each disables the
    // copies in both contexts the row names, the job first and then the cover: F43 and F197 F43.
    ASSERT_EQ(2u, engine.GetConstraints().size());
    for (const auto& c : engine.GetConstraints()) {
        auto& disable = dynamic_cast<ConstraintDisableFeature&>(*c);
        std::vector<std::string> paths;
        for (const FeatureIdWithContext& f : disable.GetDisabledFeatures()) paths.push_back(kqcoretest::Describe(f));
        EXPECT_EQ((std::vector<std::string>{"F43", "F197 F43"}), paths);
    }
}

}  // namespace

}  // namespace constraint_engine_test
