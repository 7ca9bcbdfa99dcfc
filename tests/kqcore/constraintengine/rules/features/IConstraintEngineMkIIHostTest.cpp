/*
 * Tests the host that owns the feature records: how records are created and linked, the order in
 * which pending ones run their constraints, and how they follow changed values and moved list
 * items. HostFixture attaches scripted constraints to records; a test then schedules the records
 * or reports changes, runs one observer priority and reads the order back from a shared log. Keys
 * are paths of features and item ids, printed as in "F199 I1 F36". Order numbers are given out at
 * the first request, so the order in which a test asks for priorities is part of its setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "datamodel/attributes/IntegerValue.h"
#include "constraintengine/rules/features/ContextFeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/ScriptedCondition.h"
#include "tests/kqcore/TestEngineHost.h"

namespace i_constraint_engine_mk_ii_host_test {

using namespace DataModelIds;
using kqcoretest::Describe;
using kqcoretest::Feat;
using kqcoretest::Item;
using kqcoretest::MakeScript;
using kqcoretest::Path;
using kqcoretest::ScriptedCondition;
using kqcoretest::TestEngine;

namespace {

typedef ConstraintMkIIOptions O;

// Takes its argument by value, so the caller's vector keeps its order; used where the order of the
// entries is not what is being tested.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// One engine with its host, plus a log that the scripts of its constraints write to. Tests make a
// fresh fixture, so records, order numbers and pending work do not carry over.
struct HostFixture {
    TestEngine t;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();

    // Passes true to create the record if it does not exist yet; tests that must not create one
    // call GetFeatureInfo with false themselves.
    FeatureInfoSharedPtr Record(const FeatureIdWithContext& key) { return t.host->GetFeatureInfo(key, true); }
    // A restriction at the priority whose trigger is the record; its trigger
    // logs "<name>:eval" when it runs. Returns the trigger's script.
    std::shared_ptr<kqcoretest::ConditionScript> Constrain(const FeatureInfoSharedPtr& record,
                                                           ObserverPriorityEnum priority, const std::string& name) {
        auto trigger = MakeScript(name, log);
        // Names the record as the trigger's operand, which ties the constraint to the record that
        // is later scheduled.
        trigger->entries = {{record}};
        auto target = MakeScript("target", log);
        ConstraintMkIISharedPtr constraint(new ConstraintMkII(&t.engine, ScriptedCondition(trigger),
                                                              ScriptedCondition(target),
                                                              O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(priority),
                                                              CZString(), CZString(), {record}));
        t.engine.AddLiveConstraint(constraint);
        return trigger;
    }
    // Reduces the log to the names of the triggers in the order they ran. With "job:eval",
    // "job:eval", "target:eval", "item1:eval" the result is job, item1. Neighbouring repeats are
    // merged, so two consecutive runs of one constraint look like one, and a trigger must not have
    // a name that starts with "target".
    std::vector<std::string> Runs() const {
        std::vector<std::string> out;
        for (const std::string& entry : *log)
            if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ":eval") == 0 && entry.rfind("target", 0) != 0) {
                // The clearing before a run asks the trigger too.
                std::string name = entry.substr(0, entry.size() - 5);
                if (out.empty() || out.back() != name) out.push_back(name);
            }
        return out;
    }
    // Besides listing the map's keys, this checks that each entry is stored under the key its
    // record holds, so a call after a move also tests the map.
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const auto& entry : t.host->GetFeatureInfoMap()) {
            EXPECT_TRUE(entry.first.IsEqual(entry.second->GetKey())) << Describe(entry.first);
            out.push_back(Describe(entry.first));
        }
        return out;
    }
};

}  // namespace

TEST(IConstraintEngineMkIIHostTest, RecordsAreMadeWithTheirLinks) {
    HostFixture f;
    const FeatureIdWithContext key = Path({Feat(199), Item(1), Feat(36)});
    // Asking without the create flag returns null and leaves the map empty.
    EXPECT_EQ(f.t.host->GetFeatureInfo(key, false), nullptr);
    EXPECT_TRUE(f.t.host->GetFeatureInfoMap().empty());

    FeatureInfoSharedPtr record = f.Record(key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), FeatureInfo::FIK_OPTION);
    EXPECT_EQ(f.t.host->GetFeatureInfo(key, false), record);
    // The generic record stands for the feature in whichever item it occurs and has item id 0 in
    // its key.
    EXPECT_EQ(Describe(record->GetGenericFeatureInfo()->GetKey()), "F199 I0 F36");
    ASSERT_NE(record->GetOwningFeatureInfo(), nullptr);
    EXPECT_EQ(record->GetOwningFeatureInfo()->GetKind(), FeatureInfo::FIK_CONTEXT);
    FeatureInfoSharedPtr job = record->GetJobLevelFeatureInfo();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(Describe(job->GetKey()), "F36");
    // Creating the record for item 1 also made the generic one, and both are listed as dependants
    // of the job-level record. Their order is not tested, hence the sorting.
    std::vector<std::string> dependants;
    for (const auto& d : job->GetDependants()) dependants.push_back(Describe(*d));
    EXPECT_EQ(Sorted(dependants), (std::vector<std::string>{"F199 I0 F36", "F199 I1 F36"}));
    // Items of one list and records without items register for changes; the
    // item's feature goes through its generic record.
    const std::vector<std::string>& registered = f.t.host->registered;
    EXPECT_EQ(std::count(registered.begin(), registered.end(), "F199 I1 F36"), 0);
    EXPECT_EQ(std::count(registered.begin(), registered.end(), "F36"), 1);
    EXPECT_EQ(std::count(registered.begin(), registered.end(), "F199 I0 F36"), 1);

    // Two items share the generic record's capability answer.
    FeatureInfoSharedPtr other = f.Record(Path({Feat(199), Item(2), Feat(36)}));
    // The answers themselves are dropped. The first call lets the host be asked, and the counter
    // is read after it, so a further question for item 2 would show as a higher count.
    record->IsSupported();
    int asked = f.t.host->supportQuestions;
    other->IsSupported();
    EXPECT_EQ(f.t.host->supportQuestions, asked);
}

// Feature 94 gets no record, either alone or inside an item. The map must not grow at all, so a
// refused request may not leave records for the features on its path behind either.
TEST(IConstraintEngineMkIIHostTest, SyntaxesWithoutRecordsStoreNothing) {
    HostFixture f;
    const FeatureIdWithContext resolution = Path({Feat(94)});
    const FeatureIdWithContext inException = Path({Feat(199), Item(1), Feat(94)});
    size_t before = f.t.host->GetFeatureInfoMap().size();
    EXPECT_EQ(f.t.host->GetFeatureInfo(resolution, true), nullptr);
    EXPECT_EQ(f.t.host->GetFeatureInfo(inException, true), nullptr);
    // A reported change goes through the same keys by another route and must not create records.
    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(resolution),
                               std::make_shared<FeatureIdWithContext>(inException)});
    EXPECT_EQ(f.t.host->GetFeatureInfo(resolution, false), nullptr);
    EXPECT_EQ(f.t.host->GetFeatureInfo(inException, false), nullptr);
    EXPECT_EQ(f.t.host->GetFeatureInfoMap().size(), before);

    // An operand over such a feature stands for no record.
    auto operand = std::make_shared<ConstrainableFeature>(FeatureId(tagFeatureEnum(94)));
    f.t.host->ShareConstrainableFeature(operand);
    // The operand is shared with the host first, and asking it for its records must then yield
    // none, not a null entry.
    FeatureInfoVector records;
    operand->GetAllRepresentedFeatures(records);
    EXPECT_TRUE(records.empty());
}

TEST(IConstraintEngineMkIIHostTest, PendingRecordsRunStrongestFirstThenInKeyOrder) {
    HostFixture f;
    FeatureInfoSharedPtr job = f.Record(Path({Feat(37)}));
    job->GetPriority();  // numbered first: the strongest
    // Item 2 is created, constrained and scheduled before item 1, so running item 1 first can only
    // come from the key order and not from the order of arrival.
    FeatureInfoSharedPtr second = f.Record(Path({Feat(199), Item(2), Feat(36)}));
    FeatureInfoSharedPtr first = f.Record(Path({Feat(199), Item(1), Feat(36)}));
    f.Constrain(second, OBSERVER_PRIORITY_CONSTRAINTS, "item2");
    f.Constrain(job, OBSERVER_PRIORITY_CONSTRAINTS, "job");
    f.Constrain(first, OBSERVER_PRIORITY_CONSTRAINTS, "item1");
    f.Constrain(first, OBSERVER_PRIORITY_CONSTRAINTS_LOW, "item1-low");
    // A record is scheduled once for each priority it has constraints at, and "new" marks the
    // first one waiting there. The third record, with two constraints, therefore logs 26012
    // without "new" and 26013 with it.
    for (const FeatureInfoSharedPtr& r : {second, job, first}) f.t.host->ScheduleFeatureInfo(r);
    EXPECT_EQ(f.t.host->log, (std::vector<std::string>{"schedule 26012 new", "schedule 26012", "schedule 26012",
                                                       "schedule 26013 new"}));
    FeaturePriority one = first->GetPriority();
    FeaturePriority two = second->GetPriority();
    EXPECT_TRUE(one == two) << "records of one feature share their numbers";
    // A run empties the priority it is given and no other: item 1 still waits at the low priority
    // afterwards.
    f.t.host->RunConstraintsAtPriority(OBSERVER_PRIORITY_CONSTRAINTS);
    EXPECT_EQ(f.Runs(), (std::vector<std::string>{"job", "item1", "item2"}));
    EXPECT_TRUE(f.t.host->GetPendingRecords(OBSERVER_PRIORITY_CONSTRAINTS).empty());
    EXPECT_EQ(f.t.host->GetPendingRecords(OBSERVER_PRIORITY_CONSTRAINTS_LOW).size(), 1u);

    // A user-intended change outranks the order numbers.
    f.log->clear();
    // In a user change the reported record gets the mark 2 where the job keeps 3. That element is
    // compared before the order numbers, so item 2 now runs ahead of the job, although the job was
    // numbered first. Reporting the change also schedules item 2.
    f.t.host->BeginUserChange();
    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(second->GetKey())});
    f.t.host->ScheduleFeatureInfo(job);
    f.t.host->RunConstraintsAtPriority(OBSERVER_PRIORITY_CONSTRAINTS);
    EXPECT_EQ(f.Runs(), (std::vector<std::string>{"item2", "job"}));
}

// What a turn's run changes decides the next turn: a waiting record marked
// user-intended runs next, and a record scheduled meanwhile takes its place
// by priority among those still waiting.
TEST(IConstraintEngineMkIIHostTest, WhatARunChangesDecidesTheNextTurn) {
    // The two flags choose what the job's trigger does while it runs: mark item 2 as
    // user-intended, or schedule the record that was left out until then.
    struct Case {
        const char* name;
        bool markSecond;
        bool scheduleEarly;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"nothing changed", false, false, {"job", "early", "item1", "item2"}},
        {"item 2 marked user-intended", true, false, {"job", "item2", "early", "item1"}},
        {"early scheduled by the job's run", false, true, {"job", "early", "item1", "item2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostFixture f;
        FeatureInfoSharedPtr job = f.Record(Path({Feat(37)}));
        job->GetPriority();  // numbered first, then early
        FeatureInfoSharedPtr early = f.Record(Path({Feat(38)}));
        early->GetPriority();
        FeatureInfoSharedPtr second = f.Record(Path({Feat(199), Item(2), Feat(36)}));
        FeatureInfoSharedPtr first = f.Record(Path({Feat(199), Item(1), Feat(36)}));
        std::shared_ptr<kqcoretest::ConditionScript> jobs = f.Constrain(job, OBSERVER_PRIORITY_CONSTRAINTS, "job");
        f.Constrain(early, OBSERVER_PRIORITY_CONSTRAINTS, "early");
        f.Constrain(first, OBSERVER_PRIORITY_CONSTRAINTS, "item1");
        f.Constrain(second, OBSERVER_PRIORITY_CONSTRAINTS, "item2");
        // The scheduling order differs from the expected running order, so the result has to come
        // from the priorities. In the third case early is held back here and added from inside the
        // job's run.
        for (const FeatureInfoSharedPtr& r : {second, job, first}) f.t.host->ScheduleFeatureInfo(r);
        if (!c.scheduleEarly) f.t.host->ScheduleFeatureInfo(early);
        HostFixture* fixture = &f;
        // The callback refers to the case and the fixture without owning them; both outlive the
        // run that calls it. It may be called more than once in a turn, because the clearing
        // before a run asks the trigger too.
        jobs->onEvaluate = [&c, fixture, second, early]() {
            if (c.markSecond) second->SetUserIntendedChange();
            // While the job runs, it has left the pending records and the two items are waiting.
            // Once early is added there are three, so a repeated evaluation does not schedule it
            // again.
            if (c.scheduleEarly && fixture->t.host->GetPendingRecords(OBSERVER_PRIORITY_CONSTRAINTS).size() == 2)
                fixture->t.host->ScheduleFeatureInfo(early);
        };
        f.t.host->RunConstraintsAtPriority(OBSERVER_PRIORITY_CONSTRAINTS);
        EXPECT_EQ(f.Runs(), c.runs);
        EXPECT_TRUE(f.t.host->GetPendingRecords(OBSERVER_PRIORITY_CONSTRAINTS).empty());
    }
}

// The order numbers in a record's priority: the longest numbered head of the
// key (without item ids), then the same for the part below it, innermost
// first; in a rest without a numbered head its outermost feature is numbered.
TEST(IConstraintEngineMkIIHostTest, OrderNumbersOfFeaturesInsideCollections) {
    HostFixture f;
    // Numbering starts at 11 on a new engine. These three calls fix the numbers that the first
    // rows rely on, including one for a whole path, 197 then 37.
    ASSERT_EQ(f.t.engine.AssignFeatureOrderNumber(Path({Feat(36)})), 11u);
    ASSERT_EQ(f.t.engine.AssignFeatureOrderNumber(Path({Feat(199)})), 12u);
    ASSERT_EQ(f.t.engine.AssignFeatureOrderNumber(Path({Feat(197), Feat(37)})), 13u);
    // The rows depend on their order. The fourth gives 37 the number 14 and the fifth reads it
    // back; the sixth gives 198 the number 15, and the last combines both.
    struct Case {
        FeatureIdWithContext key;
        std::vector<std::uint32_t> numbers;
    } cases[] = {
        {Path({Feat(199), Item(0), Feat(36)}), {11, 12}},  // the exception's job type ranks as the job type
        {Path({Feat(199), Item(3), Feat(36)}), {11, 12}},
        {Path({Feat(197), Feat(37)}), {13}},               // numbered as a path
        {Path({Feat(199), Item(1), Feat(37)}), {14, 12}},  // the rest numbered now
        {Path({Feat(37)}), {14}},
        {Path({Feat(198), Feat(36)}), {11, 15}},           // no numbered head: 198 numbered now
        {Path({Feat(198), Feat(37)}), {14, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.key));
        const FeaturePriority::Elements& vector = f.Record(c.key)->GetPriority().GetVector();
        // The first three elements are the marks, so the vector must have at least that many
        // before the order numbers after them are cut out.
        ASSERT_GE(vector.size(), 3u);
        EXPECT_EQ(std::vector<std::uint32_t>(vector.begin() + 3, vector.end()), c.numbers);
    }
}

// A feature inside a context takes its own (job-level) number, then the
// context's: an exception item's job type ranks just after the job's, above
// the job features numbered after it, whichever record is asked first.
TEST(IConstraintEngineMkIIHostTest, AFeatureInAContextRanksByItsOwnNumberThenTheContexts) {
    HostFixture f;
    FeatureInfoSharedPtr inItem = f.Record(Path({Feat(199), Item(0), Feat(36)}));
    FeatureInfoSharedPtr job = f.Record(Path({Feat(36)}));
    FeatureInfoSharedPtr later = f.Record(Path({Feat(37)}));
    FeatureInfoSharedPtr list = f.Record(Path({Feat(199)}));
    FeaturePriority item = inItem->GetPriority();  // asked first: numbers 36, then 199
    // The numbers are compared with those of the job and list records instead of constants, so the
    // test does not depend on where numbering starts.
    std::vector<std::uint32_t> numbers(item.GetVector().begin() + 3, item.GetVector().end());
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{job->GetPriority().GetVector()[3],
                                                   list->GetPriority().GetVector()[3]}));
    // The job's numbers are a prefix of the item's, and the shorter vector ranks first. Taking 36
    // as 11, 199 as 12 and 37 as 13, the order is {11}, {11, 12}, {13}.
    EXPECT_TRUE(job->GetPriority() > item);
    EXPECT_TRUE(item > later->GetPriority()) << "numbered after the item's feature";
    // Item ids do not enter the numbers, so item 3 ranks equal to item 0.
    EXPECT_TRUE(f.Record(Path({Feat(199), Item(3), Feat(36)}))->GetPriority() == item);
}

// Follows the two phases through one user change. A new host starts in the user phase, so the
// first report is marked as user-intended without a call to BeginUserChange.
TEST(IConstraintEngineMkIIHostTest, PhasesMarkFeatureSyncAndUserIntent) {
    HostFixture f;
    FeatureInfoSharedPtr synced = f.Record(Path({Feat(36)}));
    FeatureInfoSharedPtr later = f.Record(Path({Feat(37)}));
    f.Constrain(synced, OBSERVER_PRIORITY_FEATURE_SYNC, "sync");
    f.Constrain(synced, OBSERVER_PRIORITY_CONSTRAINTS, "constraint");
    f.Constrain(later, OBSERVER_PRIORITY_CONSTRAINTS, "later");

    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(synced->GetKey())});
    EXPECT_EQ(synced->GetPriority().GetVector()[1], unsigned(FeaturePriority::FCP_USER_INTENDED_CHANGE));
    EXPECT_EQ(synced->GetPriority().GetVector()[2], unsigned(FeaturePriority::FCP_FEATURE_SYNC));
    EXPECT_EQ(f.t.host->GetSyncMarkedRecords().count(synced), 1u);
    // Running the feature sync priority keeps both phases open, and the record stays among the
    // sync-marked ones.
    f.t.host->RunConstraintsAtPriority(OBSERVER_PRIORITY_FEATURE_SYNC);
    EXPECT_TRUE(f.t.host->IsSyncPhase());
    EXPECT_TRUE(f.t.host->IsUserPhase());
    EXPECT_EQ(f.t.host->GetSyncMarkedRecords().count(synced), 1u);

    // Running the constraints priority ends both phases. The list of sync-marked records is
    // emptied and the mark on the record itself goes back from 4 to 5.
    f.t.host->RunConstraintsAtPriority(OBSERVER_PRIORITY_CONSTRAINTS);
    EXPECT_FALSE(f.t.host->IsSyncPhase());
    EXPECT_FALSE(f.t.host->IsUserPhase());
    EXPECT_TRUE(f.t.host->GetSyncMarkedRecords().empty());
    EXPECT_EQ(synced->GetPriority().GetVector()[2], unsigned(FeaturePriority::FCP_NON_FEATURE_SYNC));

    // After the user phase a change still counts as a changed value, but it gets the weaker mark
    // 3.
    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(later->GetKey())});
    EXPECT_EQ(later->GetPriority().GetVector()[1], unsigned(FeaturePriority::FCP_NON_USER_INTENDED_CHANGE));
    EXPECT_TRUE(later->IsValueChanged());
    // Beginning a new user change forgets which values had changed and opens the user phase again.
    f.t.host->BeginUserChange();
    EXPECT_FALSE(later->IsValueChanged());
    EXPECT_TRUE(f.t.host->IsUserPhase());
}

TEST(IConstraintEngineMkIIHostTest, DeletingAndReorderingItemsKeepKeysSetsAndMapConsistent) {
    HostFixture f;
    const FeatureIdWithContext list = Path({Feat(199)});
    f.t.host->At(list).items = 3;
    FeatureInfoSharedPtr listRecord = f.Record(list);
    // The count is dropped; the call makes the list's record ask for its items before any are
    // moved. The cast is unchecked and relies on this key giving a ContextFeatureInfo.
    static_cast<ContextFeatureInfo&>(*listRecord).GetListItemCount();
    std::vector<FeatureInfoSharedPtr> items;
    for (unsigned i = 0; i < 3; ++i) {
        items.push_back(f.Record(Path({Feat(199), Item(i), Feat(36)})));
        f.Constrain(items.back(), OBSERVER_PRIORITY_CONSTRAINTS, "item" + std::to_string(i));
        f.t.host->ScheduleFeatureInfo(items.back());
    }
    FeatureInfoSharedPtr job = items[1]->GetJobLevelFeatureInfo();
    ASSERT_NE(job, nullptr);
    // Reads the dependants anew at each call, so it shows the keys as they stand after each move.
    auto dependants = [&job] {
        std::vector<std::string> out;
        for (const auto& key : job->GetDependants()) out.push_back(Describe(*key));
        return Sorted(out);
    };
    // Returns the number of pending records after checking that their keys are strictly ascending.
    // The records have equal priority, so the key decides their place, and a key changed in place
    // without sorting again would show up here.
    auto pendingConsistent = [&f] {
        std::vector<FeatureInfoSharedPtr> pending = f.t.host->GetPendingRecords(OBSERVER_PRIORITY_CONSTRAINTS);
        for (size_t i = 1; i < pending.size(); ++i)
            EXPECT_TRUE(pending[i - 1]->GetKey().ConceptuallyLessThan(pending[i]->GetKey()));
        return pending.size();
    };
    const std::vector<std::string> keys = f.Keys();

    // Deleting item 1 moves item 2 down to id 1. The record of the deleted item is not removed: it
    // takes the freed id 2 at the end and counts as changed, so the set of keys stays the same.
    f.t.host->OnListItemsDeleted(list, {ListOfValuesItemId(1)});
    EXPECT_EQ(Describe(items[0]->GetKey()), "F199 I0 F36");
    EXPECT_EQ(Describe(items[2]->GetKey()), "F199 I1 F36");
    EXPECT_EQ(Describe(items[1]->GetKey()), "F199 I2 F36");
    EXPECT_TRUE(items[1]->IsValueChanged());
    EXPECT_EQ(Sorted(f.Keys()), Sorted(keys));
    // Looking up the key must find the record that moved there, not the one that held it before.
    EXPECT_EQ(f.t.host->GetFeatureInfo(Path({Feat(199), Item(1), Feat(36)}), false), items[2]);
    EXPECT_EQ(pendingConsistent(), 3u);
    EXPECT_EQ(dependants(), (std::vector<std::string>{"F199 I0 F36", "F199 I1 F36", "F199 I2 F36"}));

    // The pairs run from the old id to the new one. The two moves swap ids 0 and 2, so they have
    // to be applied together; the record at id 1 keeps its key.
    f.t.host->OnListItemsReordered(list, {{0, 2}, {2, 0}});
    EXPECT_EQ(Describe(items[0]->GetKey()), "F199 I2 F36");
    EXPECT_EQ(Describe(items[1]->GetKey()), "F199 I0 F36");
    EXPECT_EQ(Sorted(f.Keys()), Sorted(keys));
    EXPECT_EQ(pendingConsistent(), 3u);
    EXPECT_EQ(dependants(), (std::vector<std::string>{"F199 I0 F36", "F199 I1 F36", "F199 I2 F36"}));

    // The constraint names still follow the records and not their present ids, so the names are
    // sorted and the test asks that none was lost or left unrun by the moves.
    f.t.host->RunConstraintsAtPriority(OBSERVER_PRIORITY_CONSTRAINTS);
    EXPECT_EQ(Sorted(f.Runs()), (std::vector<std::string>{"item0", "item1", "item2"}));
}

TEST(IConstraintEngineMkIIHostTest, ChangedCollectionsTellTheRecordsInside) {
    HostFixture f;
    FeatureInfoSharedPtr inCover = f.Record(Path({Feat(197), Feat(36)}));
    FeatureInfoSharedPtr outside = f.Record(Path({Feat(198), Feat(36)}));
    const FeatureIdWithContext list = Path({Feat(199)});
    f.t.host->At(list).items = 2;
    // The list's record learns of two items here, before the host's list is emptied further down.
    static_cast<ContextFeatureInfo&>(*f.Record(list)).GetListItemCount();
    FeatureInfoSharedPtr item0 = f.Record(Path({Feat(199), Item(0), Feat(36)}));
    FeatureInfoSharedPtr item1 = f.Record(Path({Feat(199), Item(1), Feat(36)}));
    // Clears the changed flags, so that a flag seen later comes from the report under test.
    f.t.host->BeginUserChange();
    for (const FeatureInfoSharedPtr& r : {inCover, outside, item0, item1}) EXPECT_FALSE(r->IsValueChanged());

    // Reporting the collection 197 reaches the record below it, but not the same feature under
    // 198.
    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(Path({Feat(197)}))});
    EXPECT_TRUE(inCover->IsValueChanged());
    EXPECT_FALSE(outside->IsValueChanged());

    // An emptied list tells the records of the items it had.
    f.t.host->At(list).items = 0;
    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(list)});
    // The host now holds no items, yet the records of the two former ones must still learn that
    // their values are gone.
    EXPECT_TRUE(item0->IsValueChanged());
    EXPECT_TRUE(item1->IsValueChanged());
}

// A member set in a collection that was unspecified: the collection's record
// reads the collection's value again and counts as changed; a record of
// another collection stays as it was.
TEST(IConstraintEngineMkIIHostTest, AMembersChangeRereadsTheCollectionsItStandsIn) {
    HostFixture f;
    const FeatureIdWithContext cover = Path({Feat(197)}), other = Path({Feat(198)});
    // Makes a new value at each call, so the two collections do not share one object.
    auto unspecified = [] {
        auto value = std::make_shared<IntegerValue>(0);
        value->SetIsSpecified(false);
        return value;
    };
    f.t.host->At(cover).value = unspecified();
    f.t.host->At(other).value = unspecified();
    FeatureInfoSharedPtr collection = f.Record(cover), elsewhere = f.Record(other);
    // These checks make both records read the unspecified value first; a specified value seen
    // later therefore has to come from another read.
    EXPECT_FALSE(collection->IsValueSpecified());
    EXPECT_FALSE(elsewhere->IsValueSpecified());
    f.t.host->BeginUserChange();

    // Both values change on the host without a report. Only a member of 197 is reported next, so
    // the record of 198 must not be marked as changed although its stored value differs.
    f.t.host->At(cover).value = std::make_shared<IntegerValue>(1);
    f.t.host->At(other).value = std::make_shared<IntegerValue>(1);
    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(Path({Feat(197), Feat(36)}))});
    EXPECT_TRUE(collection->IsValueSpecified());
    EXPECT_TRUE(collection->IsValueChanged());
    EXPECT_FALSE(elsewhere->IsValueChanged());
    // A second member's change leaves the collection as it is.
    f.t.host->BeginUserChange();
    // By now the collection's value is specified and the host still holds the same one, so reading
    // it again finds no difference and the record is not marked.
    f.t.host->OnValuesChanged({std::make_shared<FeatureIdWithContext>(Path({Feat(197), Feat(37)}))});
    EXPECT_FALSE(collection->IsValueChanged());
}

}  // namespace i_constraint_engine_mk_ii_host_test
