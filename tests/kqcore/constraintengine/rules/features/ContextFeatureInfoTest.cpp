/*
 * Drives the record of a context, such as a cover or a list, against a scripted host. A fixture
 * puts values into the host, fetches the record and builds constraints that act on it; the tests
 * then read the host's log to see which changes and notifications really happened. The log and the
 * restrictions on the record build up during a test, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/features/ContextFeatureInfo.h"
#include "datamodel/attributes/BooleanValue.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/ScriptedCondition.h"
#include "tests/kqcore/TestEngineHost.h"

namespace context_feature_info_test {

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

struct ContextFixture {
    // The values go into the host before the records are fetched, so a record finds them whenever
    // it first reads.
    ContextFixture() {
        host.At(FeatureIdWithContext()).value = std::make_shared<BooleanValue>(true);
        host.At(key).value = std::make_shared<BooleanValue>(true);  // a specified collection
        record = std::static_pointer_cast<ContextFeatureInfo>(host.GetFeatureInfo(key, true));
        other = host.GetFeatureInfo(Path({Feat(37)}), true);
    }
    // Builds a constraint whose trigger reads the other record and whose target is the record
    // under test. The trigger's lowest priority is what a restriction from this constraint later
    // reports as its own. The fixture owns the constraint; the returned pointer stays valid when
    // more are made, since the vector moves the owning pointers and not the constraints.
    const ConstraintMkII* Make(std::uint32_t triggerPriority) {
        auto trigger = MakeScript("trigger", log);
        trigger->entries = {{other}};
        trigger->lowest = Priority(triggerPriority);
        auto target = MakeScript("target", log);
        target->entries = {{record}};
        constraints.emplace_back(new ConstraintMkII(&t.engine, ScriptedCondition(trigger), ScriptedCondition(target),
                                                    O(O::CT_INTERATTRIBUTE_RESTRICTION), CZString(), CZString(),
                                                    {other, record}));
        return constraints.back().get();
    }
    // Always asks about being equal to option 5001, so CONDITION_TRUE means leave the collection
    // unspecified and CONDITION_FALSE means specify it. The blocking priority is handed out on
    // success as well as on refusal.
    bool Rectify(ConditionStateEnum wanted, const ConstraintMkII* k, bool perform, FeaturePriority* out = nullptr) {
        FeaturePriority blocked;
        bool ok = record->AttemptToRectify(wanted, EQUAL_TO, TestEngineHost::Option(5001), ConditionOptions(), k,
                                           false, perform, false, blocked);
        if (out) *out = blocked;
        return ok;
    }
    // Counts whole entries equal to the text since the fixture was made, so later expectations
    // include earlier calls.
    int Count(const std::string& entry) const { return int(std::count(host.log.begin(), host.log.end(), entry)); }

    // Declared first because the host reference below is bound through it. Members are destroyed
    // in reverse order, so the constraints go before the engine they point to.
    TestEngine t;
    TestEngineHost& host = *t.host;
    const FeatureIdWithContext key = Path({Feat(197)});
    std::shared_ptr<ContextFeatureInfo> record;
    FeatureInfoSharedPtr other;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::unique_ptr<ConstraintMkII>> constraints;
};

}  // namespace

// Option 5001 stands for unspecified: a specified collection differs from it and equals option 12
// instead.
TEST(ContextFeatureInfoTest, ComparesAgainstTheUnspecifiedValue) {
    ContextFixture f;
    const ConditionOptions none;
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, TestEngineHost::Option(5001), none), FeatureInfo::CO_FALSE);
    EXPECT_EQ(f.record->EvaluateComparison(NOT_EQUAL_TO, TestEngineHost::Option(5001), none), FeatureInfo::CO_TRUE);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, TestEngineHost::Option(12), none), FeatureInfo::CO_TRUE);
    f.host.At(f.key).value->SetIsSpecified(false);
    // The value was changed directly in the host, so the record has to drop what it read before it
    // is asked again.
    f.record->InvalidateValue();
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, TestEngineHost::Option(5001), none), FeatureInfo::CO_TRUE);
    // The collection equals 5001 at this point; the question is whether it could be made to
    // differ, not whether it does.
    EXPECT_TRUE(f.record->CanComparisonBeSatisfied(NOT_EQUAL_TO, nullptr, none));
}

TEST(ContextFeatureInfoTest, RestrictionsKeepACollectionUnspecified) {
    ContextFixture f;
    const ConstraintMkII* keepUnspecified = f.Make(15);
    // The host logs the change even though perform is false.
    EXPECT_TRUE(f.Rectify(CONDITION_TRUE, keepUnspecified, false));
    EXPECT_EQ(f.Count("unspecify F197"), 1);
    EXPECT_TRUE(f.record->IsUnspecifiedRestricted());
    EXPECT_EQ(f.Count("notify 22004 F197"), 1);
    EXPECT_FALSE(f.record->IsValueSpecified());

    // Already unspecified: nothing is set, the bookkeeping still runs.
    const ConstraintMkII* again = f.Make(16);
    EXPECT_TRUE(f.Rectify(CONDITION_TRUE, again, false));
    EXPECT_EQ(f.Count("unspecify F197"), 1);
    EXPECT_EQ(f.Count("notify 22004 F197"), 2);

    // Specifying it is refused while probing, with the restriction's priority.
    const ConstraintMkII* wantsIt = f.Make(20);
    FeaturePriority blocked;
    // Of the two restrictions in place, with priorities 15 and 16, the refusal reports 15, not the
    // 20 of the constraint asking.
    EXPECT_FALSE(f.Rectify(CONDITION_FALSE, wantsIt, false, &blocked));
    EXPECT_TRUE(blocked == Priority(15));
    // The same request succeeds once perform is true, although the restrictions were not lifted.
    // The single log entry also shows that the refused attempt changed nothing.
    EXPECT_TRUE(f.Rectify(CONDITION_FALSE, wantsIt, true));
    EXPECT_EQ(f.Count("specify F197"), 1);
}

// The record reads the count from the host once and then keeps it: with 5 in the host it still
// answers 3 until InvalidateValue, after which the next read fetches 5.
TEST(ContextFeatureInfoTest, ListsKeepTheirItemCount) {
    TestEngine t;
    const FeatureIdWithContext list = Path({Feat(199)});
    t.host->At(list).items = 3;
    // The cast is unchecked and relies on the host creating a context record for this key.
    auto record = std::static_pointer_cast<ContextFeatureInfo>(t.host->GetFeatureInfo(list, true));
    EXPECT_EQ(record->GetListItemCount(), 3u);
    t.host->At(list).items = 5;
    EXPECT_EQ(record->GetListItemCount(), 3u) << "kept";
    EXPECT_EQ(record->GetKeptListItemCount(), 3);
    record->InvalidateValue();
    EXPECT_EQ(record->GetListItemCount(), 5u);
    EXPECT_EQ(record->GetKeptListItemCount(), 5);
    // A cover is not a list, so its count is zero and no error is raised.
    auto cover = std::static_pointer_cast<ContextFeatureInfo>(t.host->GetFeatureInfo(Path({Feat(197)}), true));
    EXPECT_EQ(cover->GetListItemCount(), 0u);
}

}  // namespace context_feature_info_test
