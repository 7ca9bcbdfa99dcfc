/*
 * Tests how a condition joined from two parts derives its state from theirs and passes a
 * correction on to them. Parts supplies scripted conditions that write to one shared log; a test
 * sets the scripts, joins them, calls the joined condition and reads from the log which part was
 * asked and in what order. A script has to be set before the call it is meant to influence.
 * Whether a part is asked at all depends on the change preference, which Specialize settles for a
 * target when the options leave it unset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/conditions/ComplexConditionOptions.h"
#include "tests/kqcore/ScriptedCondition.h"

namespace complex_condition_test {

using namespace DataModelIds;
using kqcoretest::ConditionScript;
using kqcoretest::MakeScript;
using kqcoretest::Priority;
using kqcoretest::ScriptedCondition;

namespace {

struct Parts {
    explicit Parts(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            scripts.push_back(MakeScript("p" + std::to_string(i), log));
            // A larger number is a weaker priority here, so by default p1 with 11 is weaker than
            // p0 with 10. Tests overwrite this to choose the part that is asked first.
            scripts.back()->lowest = Priority(unsigned(10 + i));
        }
    }
    // The parts joined with the given options.
    ComplexCondition Join(const ComplexConditionOptions& options = ComplexConditionOptions()) const {
        // Takes the first two scripts whatever the count, so Parts must be made with at least two.
        // Each call builds a new condition, which lets a test alter a script and join again.
        return ComplexCondition{ScriptedCondition(scripts[0]), ScriptedCondition(scripts[1]), options};
    }
    // Drops the evaluation entries and keeps the correction requests in the order they were made,
    // so expectations do not depend on how often a part is evaluated.
    std::vector<std::string> Asks() const {
        std::vector<std::string> out;
        for (const std::string& e : *log)
            if (e.find(":eval") == std::string::npos) out.push_back(e);
        return out;
    }
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<ConditionScript>> scripts;
};

}  // namespace

// The parts are joined with | but must all hold for the whole to be true. One false part makes the
// result false, and it is fixed as soon as one false part is fixed, whereas a true result is fixed
// only if both parts are. For changes, VCE_ALL_CHANGED and VCE_NONE_CHANGED need both parts to
// agree; two partly changed parts still give VCE_SOME_CHANGED.
TEST(ComplexConditionTest, StatesAndValueChangesOfTheParts) {
    const struct {
        std::vector<int> states;
        int expected;
    } states[] = {
        {{CONDITION_TRUE, CONDITION_TRUE_FIXED}, CONDITION_TRUE},
        {{CONDITION_TRUE_FIXED, CONDITION_TRUE_FIXED}, CONDITION_TRUE_FIXED},
        {{CONDITION_TRUE_BY_JOB_LEVEL_VALUE, CONDITION_TRUE}, CONDITION_TRUE_BY_JOB_LEVEL_VALUE},
        {{CONDITION_TRUE_BY_JOB_LEVEL_VALUE, CONDITION_FALSE}, CONDITION_FALSE},
        {{CONDITION_FALSE, CONDITION_FALSE_FIXED}, CONDITION_FALSE_FIXED},
        {{CONDITION_FALSE, CONDITION_RELEASE}, CONDITION_RELEASE},
    };
    for (const auto& c : states) {
        Parts p(c.states.size());
        for (size_t i = 0; i < c.states.size(); ++i) p.scripts[i]->state = ConditionStateEnum(c.states[i]);
        EXPECT_EQ(c.expected, p.Join().EvaluateCondition());
    }
    const struct {
        std::vector<int> changes;
        int expected;
    } changes[] = {
        {{52, 50}, IConditionMkII::VCE_SOME_CHANGED}, {{50, 52}, IConditionMkII::VCE_SOME_CHANGED},
        {{51, 51}, IConditionMkII::VCE_SOME_CHANGED}, {{50, 50}, IConditionMkII::VCE_NONE_CHANGED},
        {{52, 52}, IConditionMkII::VCE_ALL_CHANGED},
    };
    for (const auto& c : changes) {
        Parts p(2);
        for (size_t i = 0; i < 2; ++i) p.scripts[i]->changed = IConditionMkII::ValueChangeEnum(c.changes[i]);
        EXPECT_EQ(c.expected, p.Join().IsValueChanged());
    }
}

TEST(ComplexConditionTest, TargetsRefuseUnlessAskedToChangeTheLowestPart) {
    Parts p(2);
    FeaturePriority blocking;
    IConditionMkIISharedPtr unchanged;
    FeatureInfoVector none;
    unsigned index = 0;

    ComplexCondition target = p.Join();
    // The last argument says whether the condition is specialised as a trigger; false makes it a
    // target. The scripted parts manage without a constraint and records, so null and an empty
    // vector will do.
    target.Specialize(nullptr, none, index, false);
    // Unset options report CHANGE_LOWEST_PRIORITY, so this value shows that specialising as a
    // target replaced the default. With CHANGE_ALL the correction is refused outright.
    EXPECT_EQ(ComplexConditionOptions::CHANGE_ALL, target.GetComplexConditionOptions().GetChangePreferenceEnum());
    EXPECT_EQ(IConditionMkII::RCR_NOT_RECTIFIED,
              target.AttemptToRectifyCondition(CONDITION_TRUE, nullptr, false, IConditionMkII::RCE_ACCEPT_CONFLICTS,
                                               blocking, unchanged));
    EXPECT_TRUE(p.Asks().empty()) << "no part is asked";

    // A trigger (or an explicit preference) rectifies its part of lowest
    // priority (the weakest), always avoiding conflicts.
    p.scripts[1]->lowest = Priority(50);
    ComplexCondition trigger = p.Join();
    trigger.Specialize(nullptr, none, index, true);
    EXPECT_EQ(IConditionMkII::RCR_RECTIFIED,
              trigger.AttemptToRectifyCondition(CONDITION_FALSE, nullptr, false, IConditionMkII::RCE_ACCEPT_CONFLICTS,
                                                blocking, unchanged));
    // p1 has priority 50 against 10 for p0, so it is the weakest part and the single one asked.
    // Making one part false is enough to make the whole false.
    EXPECT_EQ(p.Asks(), (std::vector<std::string>{"p1:0:0:31"}));
}

TEST(ComplexConditionTest, RefusedCorrectionRetriesTheOtherPartsBoundedly) {
    Parts p(2);
    // 20 is weaker than the 11 of p1, so p0 is asked first and p1 becomes the part for the
    // retries.
    p.scripts[0]->lowest = Priority(20);
    for (auto& s : p.scripts) {
        s->answers[CONDITION_TRUE] = IConditionMkII::RCR_NOT_RECTIFIED;
        s->blocker = Priority(50);
    }
    // The preference is given explicitly, so the condition can be corrected without being
    // specialised first.
    ComplexCondition c = p.Join(ComplexConditionOptions(ComplexConditionOptions::CHANGE_LOWEST_PRIORITY));
    FeaturePriority blocking;
    IConditionMkIISharedPtr unchanged;
    EXPECT_EQ(IConditionMkII::RCR_NOT_RECTIFIED,
              c.AttemptToRectifyCondition(CONDITION_TRUE, nullptr, false, IConditionMkII::RCE_ACCEPT_CONFLICTS,
                                          blocking, unchanged));
    // The first ask, then five counted failures of the other part.
    EXPECT_EQ(6u, p.Asks().size());
    EXPECT_EQ("p0:2:0:31", p.Asks()[0]);
    EXPECT_EQ("p1:2:0:31", p.Asks()[1]);
    // A refusal also hands back a condition that could not be changed, so the output must be set
    // by now.
    ASSERT_NE(nullptr, unchanged.Get());

    // The other part gives way: the blocking priority is reset.
    p.log->clear();
    // Without a scripted answer p1 accepts the correction. p0 still refuses, so the expected asks
    // are two: p0, then p1.
    p.scripts[1]->answers.clear();
    ComplexCondition d = p.Join(ComplexConditionOptions(ComplexConditionOptions::CHANGE_LOWEST_PRIORITY));
    EXPECT_EQ(IConditionMkII::RCR_RECTIFIED,
              d.AttemptToRectifyCondition(CONDITION_TRUE, nullptr, false, IConditionMkII::RCE_ACCEPT_CONFLICTS,
                                          blocking, unchanged));
    EXPECT_FALSE(blocking.IsInitialized());
    EXPECT_EQ(2u, p.Asks().size());
}

TEST(ComplexConditionTest, OptionsCompareAndDump) {
    const ComplexConditionOptions unset;
    const ComplexConditionOptions all(ComplexConditionOptions::CHANGE_ALL);
    const ComplexConditionOptions lowest(ComplexConditionOptions::CHANGE_LOWEST_PRIORITY);
    EXPECT_EQ(ComplexConditionOptions::CHANGE_LOWEST_PRIORITY, unset.GetChangePreferenceEnum());
    // The getter falls back to a default, but the pointer stays null when nothing was chosen.
    // Equality respects the difference: unset options and an explicit CHANGE_LOWEST_PRIORITY are
    // not equal although both report the same enum.
    EXPECT_EQ(nullptr, unset.GetChangePreferencePtr());
    EXPECT_TRUE(unset == ComplexConditionOptions());
    EXPECT_FALSE(unset == lowest);
    EXPECT_FALSE(all == lowest);
    EXPECT_TRUE(ComplexConditionOptions(all) == all);
    // The flag asks for implicit values too. Without it unset options give an empty text; with it
    // the default is printed and labelled as implicit.
    EXPECT_EQ(u"", std::u16string(unset.GetDumpDisplayString(false).c_str()));
    EXPECT_EQ(u"Complex Condition Options: CHANGE_LOWEST_PRIORITY (Implicit)",
              std::u16string(unset.GetDumpDisplayString(true).c_str()));
    EXPECT_EQ(u"Complex Condition Options: CHANGE_ALL", std::u16string(all.GetDumpDisplayString(false).c_str()));
}

}  // namespace complex_condition_test
