/*
 * Checks how a constraint decides which of its two conditions to change, with scripted conditions
 * in place of real ones. A table row becomes two scripts that write to one shared log, a
 * constraint is built on them and run, and the requests in the log are compared with those the row
 * expects. Sharing the log is what makes the order of requests across both sides visible. Further
 * tests cover the stop after fifty runs and the uniqueness of ids taken on several threads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "tests/kqcore/ScriptedCondition.h"
#include "tests/kqcore/TestEngineHost.h"

namespace constraint_mk_ii_test {

using namespace DataModelIds;
using kqcoretest::MakeScript;
using kqcoretest::Priority;
using kqcoretest::ScriptedCondition;
using kqcoretest::TestEngine;

namespace {

typedef ConstraintMkIIOptions O;

// One side of the constraint as a row describes it. The lower order number is the stronger
// priority: with trigger 11 and target 12, the target is asked to change. The last two fields have
// defaults, so a row may stop after the refusals.
struct Side {
    ConditionStateEnum state;
    int lowest;                   // order number of the lowest priority
    std::map<int, int> refuses;   // wanted state -> blocker order number
    IConditionMkII::DerivedClassEnum kind = IConditionMkII::DCE_SIMPLE_CONDITION;
    IConditionMkII::ValueChangeEnum changed = IConditionMkII::VCE_ALL_CHANGED;
};

struct RunCase {
    const char* name;
    ConstraintMkIIOptions options;
    Side trigger;
    Side target;
    // States of the trigger for runs before the one looked at.
    std::vector<ConditionStateEnum> earlierTriggerStates;
    std::vector<std::string> asks;  // rectifications of the last run
    // Not the same as the target having been asked: the preference and release rows send a request
    // to the target and still expect false.
    bool corrected;
    bool triggered;
};

std::shared_ptr<kqcoretest::ConditionScript> Script(const char* name, const Side& side,
                                                    const std::shared_ptr<std::vector<std::string>>& log) {
    auto script = MakeScript(name, log);
    script->state = side.state;
    script->lowest = Priority(side.lowest);
    script->kind = side.kind;
    script->changed = side.changed;
    for (const auto& refusal : side.refuses) {
        // Answers are kept per wanted state, but the script has a single blocker. With several
        // refusals the one for the highest wanted state would stay, because a map is walked in
        // ascending key order.
        script->answers[refusal.first] = IConditionMkII::RCR_NOT_RECTIFIED;
        // Order number 0: no blocker reported.
        script->blocker = refusal.second ? Priority(refusal.second) : FeaturePriority();
    }
    return script;
}

std::vector<std::string> Asks(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& entry : log)
        if (entry.find(":eval") == std::string::npos && entry.find(":clear") == std::string::npos) out.push_back(entry);
    return out;
}

}  // namespace

TEST(ConstraintMkIITest, RunCorrectsTheSideThePrioritiesName) {
    const O restriction(O::CT_INTERATTRIBUTE_RESTRICTION);
    const ConditionStateEnum F = CONDITION_FALSE, T = CONDITION_TRUE, TF = CONDITION_TRUE_FIXED;
    // An expected request starts with the side and the wanted state, the same number that keys the
    // refusals. In the equal blockers row the target refuses state 2, the trigger refuses state 0,
    // both name blocker 11, and the tie goes to the trigger, which is asked again with 30 in place
    // of 31 at the end. With blocker 10 on the trigger, its refusal is the stronger one and the
    // target gets the repeated request instead.
    const RunCase cases[] = {
        {"weaker target corrected", restriction, {T, 11, {}}, {F, 12, {}}, {}, {"target:2:0:31"}, true, true},
        {"weaker trigger corrected", restriction, {T, 12, {}}, {F, 11, {}}, {}, {"trigger:0:0:31"}, false, false},
        {"equal priorities: target first", restriction, {T, 11, {}}, {F, 11, {}}, {}, {"target:2:0:31"}, true, true},
        {"both refused, equal blockers: trigger forced", restriction, {T, 12, {{0, 11}}}, {F, 12, {{2, 11}}}, {},
         {"target:2:0:31", "trigger:0:0:31", "trigger:0:0:30"}, false, false},
        {"both refused, stronger trigger blocker: target forced", restriction, {T, 12, {{0, 10}}}, {F, 12, {{2, 11}}},
         {}, {"target:2:0:31", "trigger:0:0:31", "target:2:0:30"}, true, true},
        {"target refused without a blocker: target forced", restriction, {T, 11, {}}, {F, 12, {{2, 0}}}, {},
         {"target:2:0:31", "target:2:0:30"}, true, true},
        {"disable target first although stronger", restriction, {T, 12, {}},
         {F, 11, {}, IConditionMkII::DCE_DISABLE_CONDITION}, {}, {"target:2:0:31"}, true, true},
        {"fixed trigger removes capabilities", restriction, {TF, 11, {}}, {T, 12, {}}, {}, {"target:3:1:30"}, true,
         true},
        {"fixed trigger keeps capabilities", restriction | O(O::CRE_PREVENT_CAPABILITY_REMOVAL), {TF, 11, {}},
         {F, 12, {}}, {}, {"target:2:0:30"}, true, true},
        {"fixed trigger, disable target", restriction, {TF, 11, {}}, {F, 12, {}, IConditionMkII::DCE_DISABLE_CONDITION},
         {}, {"target:2:0:30"}, true, true},
        {"true trigger, true target: held", restriction, {T, 11, {}}, {T, 12, {}}, {}, {"target:2:1:31"}, true, true},
        {"first run with a false trigger releases nothing", restriction, {F, 11, {}}, {F, 12, {}}, {}, {}, false,
         false},
        {"false after true releases", restriction, {F, 11, {}}, {T, 12, {}}, {T}, {"target:5:0:31"}, false, false},
        {"target fixed false: trigger made fixed false", restriction, {T, 12, {}}, {CONDITION_FALSE_FIXED, 11, {}}, {},
         {"trigger:1:0:30"}, false, true},
        {"preference follows the trigger", O(O::CT_INTERATTRIBUTE_PREFERENCE), {T, 11, {}},
         {F, 12, {}, IConditionMkII::DCE_SIMPLE_CONDITION, IConditionMkII::VCE_NONE_CHANGED}, {},
         {"target:2:0:31"}, false, true},
        {"preference releases when the trigger changed to false", O(O::CT_INTERATTRIBUTE_PREFERENCE), {F, 11, {}},
         {T, 12, {}, IConditionMkII::DCE_SIMPLE_CONDITION, IConditionMkII::VCE_NONE_CHANGED}, {T},
         {"target:5:0:31"}, false, false},
        {"synchronisation only evaluates", O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION), {F, 11, {}}, {F, 12, {}}, {}, {},
         false, false},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        auto log = std::make_shared<std::vector<std::string>>();
        auto trigger = Script("trigger", c.trigger, log);
        auto target = Script("target", c.target, log);
        ConstraintMkII constraint(&t.engine, ScriptedCondition(trigger), ScriptedCondition(target), c.options,
                                  CZString(), CZString(), {});
        EXPECT_FALSE(constraint.DoesTargetOutrankTrigger());
        for (ConditionStateEnum earlier : c.earlierTriggerStates) {
            trigger->state = earlier;
            constraint.Run();
        }
        // The loop leaves the last earlier state in the script, so the row's own state must be put
        // back. In the release rows this turns true into false, the change that leads to the
        // request for state 5.
        trigger->state = c.trigger.state;
        log->clear();
        constraint.Run();
        EXPECT_EQ(Asks(*log), c.asks);
        EXPECT_EQ(constraint.IsTargetCorrected(), c.corrected);
        EXPECT_EQ(constraint.WasTriggered(), c.triggered);
        EXPECT_TRUE(constraint.HasRun());
        EXPECT_EQ(t.host->massSets, t.host->massSetsEnded);
    }
}

TEST(ConstraintMkIITest, OutrankingTargetIsNeverCorrectedAndRunsStopAfterFifty) {
    TestEngine t;
    auto log = std::make_shared<std::vector<std::string>>();
    auto trigger = Script("trigger", {CONDITION_TRUE, 12, {}}, log);
    // Same states and priorities as the row where the weaker trigger is corrected. The difference
    // is VCE_NONE_CHANGED: with it the target outranks the trigger, and neither side is asked for
    // anything.
    auto target = Script("target", {CONDITION_FALSE, 11, {}, IConditionMkII::DCE_SIMPLE_CONDITION,
                                    IConditionMkII::VCE_NONE_CHANGED},
                         log);
    ConstraintMkII constraint(&t.engine, ScriptedCondition(trigger), ScriptedCondition(target),
                              O(O::CT_INTERATTRIBUTE_RESTRICTION), CZString(), CZString(), {});
    EXPECT_TRUE(constraint.DoesTargetOutrankTrigger());
    for (int i = 0; i < 50; ++i) constraint.Run();
    EXPECT_TRUE(Asks(*log).empty());
    EXPECT_EQ(t.host->massSets, 50);
    EXPECT_EQ(constraint.GetTotalExecutionsForUserInitiatedChange(), 50u);
    // Emptied first, so that an empty log after run 51 shows that the conditions were not even
    // evaluated.
    log->clear();
    constraint.Run();
    EXPECT_EQ(t.host->massSets, 50);
    EXPECT_TRUE(log->empty());
    constraint.ClearTotalExecutionsForUserInitiatedChange();
    constraint.Run();
    EXPECT_EQ(t.host->massSets, 51);
}

TEST(ConstraintMkIITest, IdsTakenOnManyThreadsAreDistinct) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // One list per thread, created before the threads start, so no two threads write to the same
    // vector and no lock is needed.
    std::vector<std::vector<std::uint32_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&ids, i] {
            for (int n = 0; n < kEach; ++n) {
                ConstraintMkIIDefinition definition;
                ConstraintMkII constraint;
                ids[i].push_back(definition.GetDefinitionId());
                // The top bit keeps the two kinds of id apart in one set: a definition and a
                // constraint that both have id 5 count as two values. This relies on ids staying
                // below 0x80000000.
                ids[i].push_back(constraint.GetConstraintId() | 0x80000000u);
            }
        });
    for (std::thread& thread : threads) thread.join();
    std::set<std::uint32_t> distinct;
    for (const auto& list : ids) distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), size_t(2 * kThreads * kEach));
}

}  // namespace constraint_mk_ii_test
