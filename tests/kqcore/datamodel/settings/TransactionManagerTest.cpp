/*
 * Exercises undo and transaction recording on a small attribute tree, from nested levels and
 * groups down to the backups kept by single attributes. The fixture links the tree to the
 * manager's root transactor, fills it, and only then starts recording, so the starting values are
 * the baseline every undo returns to. Tests change values inside a transaction, close it with keep
 * or discard, and then compare values, backup counts and the undo state. A recorder registered
 * with the same services collects the notifications, so tests can also check what observers are
 * told. The last two tests need no fixture and check transactor ids and the begin/end bookkeeping
 * on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/PropertyFeatureDictionary.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace transaction_manager_test {

using namespace DataModelIds;
using kqcoretest::PropertyRow;
using AV = AttributeValue;

namespace {

// The numbers reappear in the expected path strings: "F801" is kCopies, and "F804 F805" is kColA
// inside kCol. Changing a value here means changing those strings too.
enum : int {
    kCopies = 801,
    kSides = 802,
    kNumbers = 803,  // a list of integers
    kCol = 804,      // a collection
    kColA = 805,
    kColB = 806,
    kStatus = 807,  // a status feature: never transacted
};

tagFeatureEnum F(int number) { return static_cast<tagFeatureEnum>(number); }

using TestServices = kqcoretest::TestFeatureServices;

// Value changes (bundles unpacked) and undo-state events.
class Recorder : public IObserver {
public:
    // Value changes are counted only when they arrive inside a bundle; one delivered alone would
    // match neither branch. The reference cast throws if a bundle holds anything other than a
    // feature change, so a foreign item cannot slip through uncounted.
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            ++bundles;
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
                const FeatureChangeNotification& change = dynamic_cast<const FeatureChangeNotification&>(it.GetNext());
                EXPECT_EQ(SETTINGS_CURRENT, change.GetSettingsInstanceId().GetSettingsEnum());
                EXPECT_EQ(FEAT_CHANGE_VALUE_CHANGED, change.GetFeatureChangeId().GetFeatureChangeEnum());
                paths.insert(kqcoretest::Describe(change.GetSettingIdWithContext()));
                ++notifications;
            }
        } else if (dynamic_cast<const EventNotification*>(&notification)) {
            // The state is read while the event is being delivered, so this also checks that
            // CanUndo already has its new value when observers hear of the change.
            undoStates.push_back(services->GetTransactionManagerRef().CanUndo());
        }
    }
    // Must be set before the recorder is registered, because the event branch dereferences it.
    TestServices* services = nullptr;
    // A set hides repeats, so tests compare it together with the notification count: four paths
    // and four notifications mean that no path was reported twice.
    std::set<std::string> paths;
    int notifications = 0;
    int bundles = 0;
    std::vector<bool> undoStates;
};

class TransactionTest : public ::testing::Test {
protected:
    // The order of the steps matters: observers first, then the root's link to the manager, then
    // the children, and recording last.
    TransactionTest()
        : dictionary({PropertyRow(kCopies), PropertyRow(kSides),
                      PropertyRow(kNumbers, AV::AVTE_INTEGER, AV::AVTE_LISTOFVALUES),
                      PropertyRow(kCol, AV::AVTE_LISTOFATTRIBUTES), PropertyRow(kColA), PropertyRow(kColB),
                      PropertyRow(kStatus).Set(FeatureDictionaryRow::PROP_STATUS, SE_IS_STATUS)}) {
        recorder.services = &services;
        services.RegisterObserver(recorder, EventId(EVENT_SETTINGS_UNDO_STATE_CHANGED), 1);
        services.RegisterObserver(recorder, SETTINGS_ANY, FeatureIdWithContext(FeatureId(FEATURE_ANY)), FEAT_CHANGE_ANY,
                                  OBSERVER_PRIORITY_FEATURE_SYNC);
        root.reset(
            new Attribute(FeatureId(FEATURE_JOB_LEVEL), std::unique_ptr<AttributeValue>(new ListOfAttributes())));
        // Gives the tree its route to the manager. An attribute without such a link records
        // nothing, as the detached one in a later test shows.
        root->ProcessParentTransactorChange(Manager().GetRootTransactor().Get());
        copies = Job().AddAttribute(Attribute(FeatureId(F(kCopies)), IntegerValue(1)));
        sides = Job().AddAttribute(Attribute(FeatureId(F(kSides)), IntegerValue(1)));
        status = Job().AddAttribute(Attribute(FeatureId(F(kStatus)), IntegerValue(1)));
        std::unique_ptr<ListOfValues> numbers(new ListOfValues(AV::AVTE_INTEGER));
        numbers->AddAttributeValue(IntegerValue(10));
        numbers->AddAttributeValue(IntegerValue(20));
        list =
            Job().AddAttribute(std::unique_ptr<Attribute>(new Attribute(FeatureId(F(kNumbers)), std::move(numbers))));
        std::unique_ptr<ListOfAttributes> members(new ListOfAttributes());
        members->AddAttribute(Attribute(FeatureId(F(kColA)), IntegerValue(5)));
        col = Job().AddAttribute(std::unique_ptr<Attribute>(new Attribute(FeatureId(F(kCol)), std::move(members))));
        // Comes after the tree is filled, so adding the attributes does not become an undo step.
        // Every test starts with copies, sides and status at 1, the list at 10, 20 and the
        // collection holding kColA at 5.
        services.RecordTransactions();
    }
    // Drops the tree while the services, and the manager it is linked to, are still alive.
    ~TransactionTest() override { root.reset(); }

    TransactionManager& Manager() { return services.GetTransactionManagerRef(); }
    // The cast is unchecked and relies on the constructor having given the root a
    // ListOfAttributes.
    ListOfAttributes& Job() { return static_cast<ListOfAttributes&>(*root->GetAttributeValue()); }
    // Valid only for attributes holding an IntegerValue, since the cast does not check the type.
    static int Int(const Attribute* a) { return static_cast<const IntegerValue*>(a->GetAttributeValue())->GetValue(); }
    static void Set(Attribute* a, int value) { static_cast<IntegerValue*>(a->GetAttributeValue())->SetValue(value); }
    // Fetches the list through its attribute on each call, so no reference to the value is held
    // across an undo.
    ListOfValues& Numbers() { return static_cast<ListOfValues&>(*list->GetAttributeValue()); }
    ListOfAttributes& Members() { return static_cast<ListOfAttributes&>(*col->GetAttributeValue()); }
    std::vector<int> NumberValues() {
        std::vector<int> values;
        for (unsigned i = 0; i < Numbers().GetNumItems(); ++i) values.push_back(Int(&Numbers().GetAttributeByIndex(i)));
        return values;
    }
    // Makes one change in a transaction of its own. If a level is already open, the transaction
    // nests in it, and the change is not committed until the outermost level ends.
    void Commit(Attribute* a, int value) {
        std::unique_ptr<TransactionRef> ref = services.GetOpenTransactionRef();
        Set(a, value);
        ref->Close(true);
    }

    // Being the first member, it is constructed before the services and the tree that use it and
    // destroyed after them.
    kqcoretest::PropertyDictionaryScope dictionary;
    TestServices services;
    Recorder recorder;
    std::unique_ptr<Attribute> root;
    // These five point into the tree owned by root and are valid only as long as it is.
    Attribute* copies = nullptr;
    Attribute* sides = nullptr;
    Attribute* status = nullptr;
    Attribute* list = nullptr;
    Attribute* col = nullptr;
};

// A single discard settles the whole level: the inner false outweighs the outer true, and copies
// goes from 2 back to 1, but only at the outer end. The second half shows that the discard does
// not carry over to the next level, where 3 is kept.
TEST_F(TransactionTest, NestedEndsCommitOnlyAtTheOutermostAndOneUndoDecides) {
    Manager().BeginTransaction();
    Manager().BeginTransaction();
    Set(copies, 2);
    Manager().EndTransaction(false);
    EXPECT_EQ(2, Int(copies));  // the level is still open
    EXPECT_FALSE(Manager().CanUndo());
    Manager().EndTransaction(true);
    EXPECT_EQ(1, Int(copies));
    EXPECT_FALSE(Manager().CanUndo());

    Manager().BeginTransaction();
    Manager().BeginTransaction();
    Set(copies, 3);
    Manager().EndTransaction(true);
    Manager().EndTransaction(true);
    EXPECT_EQ(3, Int(copies));
    EXPECT_TRUE(Manager().CanUndo());
}

TEST_F(TransactionTest, LimitOneKeepsOnlyTheLastCommit) {
    Commit(copies, 2);
    Commit(sides, 3);
    Commit(copies, 4);
    EXPECT_EQ(1u, Manager().GetNumberOfTransactions());
    // copies went 1, 2, 4 and so made two backups. Only the one holding 2 belongs to the remaining
    // transaction, which is why the undo below gives 2 and not 1.
    EXPECT_EQ(1u, copies->GetNumberOfPreviousVersionsRecorded());  // older backups cut off
    EXPECT_EQ(0u, sides->GetNumberOfPreviousVersionsRecorded());
    services.UndoLastTransaction();
    EXPECT_EQ(2, Int(copies));
    EXPECT_EQ(3, Int(sides));
    EXPECT_EQ(0u, copies->GetNumberOfPreviousVersionsRecorded());
    EXPECT_FALSE(Manager().CanUndo());
    services.UndoLastTransaction();  // nothing left
    EXPECT_EQ(2, Int(copies));
    EXPECT_EQ(3, Int(sides));
}

// The second round relies on the first one having undone its group, so both start from 1 and 1.
// With keep, one undo takes back all three commits; without it, closing the group does so at once.
TEST_F(TransactionTest, AGroupIsOneUndoStep) {
    for (bool keep : {true, false}) {
        std::unique_ptr<TransactionRef> group = services.GetOpenGroupTransactionRef();
        Commit(copies, 7);
        Commit(sides, 8);
        Commit(copies, 9);
        // One group exists as soon as recording has started, and the open one is the second.
        EXPECT_EQ(2u, Manager().GetNumberOfGroups());
        group->Close(keep);
        EXPECT_EQ(1u, Manager().GetNumberOfGroups());
        if (keep) {
            EXPECT_EQ(9, Int(copies));
            EXPECT_EQ(8, Int(sides));
            EXPECT_EQ(1u, Manager().GetNumberOfTransactions());
            services.UndoLastTransaction();
        }
        // copies went 1, 7, 9 within the group, so getting back to 1 needs its oldest backup. The
        // limit of one transaction therefore does not cut backups while the group is open.
        EXPECT_EQ(1, Int(copies)) << keep;
        EXPECT_EQ(1, Int(sides)) << keep;
        EXPECT_FALSE(Manager().CanUndo());
    }
}

// The backup is taken at the first change and holds 1; the second change adds none, so undo skips
// the intermediate 5.
TEST_F(TransactionTest, AScalarChangedTwiceRecordsOnceAndUndoesWithOneNotification) {
    std::unique_ptr<TransactionRef> ref = services.GetOpenTransactionRef();
    Set(copies, 5);
    Set(copies, 7);
    ref->Close(true);
    EXPECT_EQ(1u, copies->GetNumberOfPreviousVersionsRecorded());
    recorder.paths.clear();
    services.UndoLastTransaction();
    EXPECT_EQ(1, Int(copies));
    // The counters were not reset before the undo, so a total of one also shows that neither the
    // two changes nor the commit sent a bundle.
    EXPECT_EQ(1, recorder.bundles);
    EXPECT_EQ(1, recorder.notifications);
    EXPECT_EQ(std::set<std::string>{"F801"}, recorder.paths);
}

TEST_F(TransactionTest, RestoredListsNotifyTheListAndRemovedMembersButNothingBelowAListOfValues) {
    // The list goes from 10, 20 to 11, 20, then 11, 20, 30, and the deletion at index 1 leaves 11,
    // 30. Undo must therefore restore a changed item, a deleted one and an added one together.
    std::unique_ptr<TransactionRef> ref = services.GetOpenTransactionRef();
    Members().AddAttribute(Attribute(FeatureId(F(kColB)), IntegerValue(6)));
    Set(Members().FindAttribute(FeatureId(F(kColA))), 50);
    Set(&Numbers().GetAttributeByIndex(0), 11);
    Numbers().AddAttributeValue(IntegerValue(30));
    Numbers().DeleteAttributeByIndex(1);
    ref->Close(true);
    ASSERT_EQ((std::vector<int>{11, 30}), NumberValues());

    services.UndoLastTransaction();
    EXPECT_EQ((std::vector<int>{10, 20}), NumberValues());
    // The item ids must match their positions again: 20 was deleted and has to come back as item
    // 1.
    for (unsigned i = 0; i < Numbers().GetNumItems(); ++i)
        EXPECT_EQ(i, static_cast<const ListOfValuesItemId*>(Numbers().GetAttributeByIndex(i).GetAttributeIdPtr())
                         ->GetItemIndex());
    EXPECT_EQ(1u, Members().GetNumItems());
    EXPECT_EQ(5, Int(Members().FindAttribute(FeatureId(F(kColA)))));
    // F806 is reported although undo has removed it, because for observers its value has changed
    // too. The restored items of the list have no paths of their own; F803 stands for them.
    EXPECT_EQ((std::set<std::string>{"F803", "F804", "F804 F805", "F804 F806"}), recorder.paths);
    EXPECT_EQ(4, recorder.notifications);
    EXPECT_EQ(1, recorder.bundles);
}

TEST_F(TransactionTest, EmptyTransactionsAreDroppedAndTheUndoStateIsAnnouncedOnChangeOnly) {
    // Leaves nothing to undo before or after, so no event is expected.
    std::unique_ptr<TransactionRef> first = services.GetOpenTransactionRef();
    first->Close(true);
    EXPECT_EQ(0u, Manager().GetNumberOfTransactions());
    EXPECT_TRUE(recorder.undoStates.empty());  // never possible, never announced

    Commit(copies, 2);
    std::unique_ptr<TransactionRef> empty = services.GetOpenTransactionRef();
    empty->Close(true);
    EXPECT_EQ(1u, Manager().GetNumberOfTransactions());
    services.UndoLastTransaction();
    services.UndoLastTransaction();
    // The commit gives true. Opening the empty transaction gives false, since undo is not possible
    // while a level is open, and closing it gives true again because the earlier commit survives.
    // The first undo gives false, and the second changes nothing and so adds no entry.
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), recorder.undoStates);
}

TEST_F(TransactionTest, FeaturesThatAreNotTransactableAndDetachedAttributesNeverRecord) {
    Commit(status, 3);
    EXPECT_EQ(0u, status->GetNumberOfPreviousVersionsRecorded());
    EXPECT_EQ(0u, Manager().GetNumberOfTransactions());
    Attribute elsewhere(FeatureId(F(kCopies)), IntegerValue(1));  // another settings instance: no manager
    // The transaction is opened on the fixture's services, but the attribute has no parent
    // transactor leading there, so its change goes unrecorded.
    Commit(&elsewhere, 2);
    EXPECT_EQ(0u, elsewhere.GetNumberOfPreviousVersionsRecorded());
    EXPECT_EQ(nullptr, elsewhere.GetSettingIdWithContext());
    ASSERT_NE(nullptr, copies->GetSettingIdWithContext());
    EXPECT_EQ("F801", kqcoretest::Describe(*copies->GetSettingIdWithContext()));
}

TEST_F(TransactionTest, ADestroyedTransactorNamedByAnOlderTransactionIsNotTouched) {
    std::unique_ptr<Attribute> loose(new Attribute(FeatureId(F(kSides)), IntegerValue(1)));
    // Hangs the attribute below root without making it part of the job list, so the test can
    // destroy it while its backups are still referred to.
    loose->ProcessParentTransactorChange(root.get());
    // The open group keeps both transactions; without it, the limit of one would drop the older
    // one, and the case would not arise.
    std::unique_ptr<TransactionRef> group = services.GetOpenGroupTransactionRef();
    Commit(loose.get(), 2);  // the group's older transaction names it
    Commit(copies, 3);       // the newest does not
    loose.reset();
    group->Close(false);  // restores both transactions
    EXPECT_EQ(1, Int(copies));
}

// A reference destroyed by stack unwinding discards its level, so copies returns from 9 to 1
// without any call to Close.
TEST_F(TransactionTest, AnExceptionThroughAnOpenReferenceUndoesItsLevel) {
    Commit(sides, 4);
    try {
        std::unique_ptr<TransactionRef> ref = services.GetOpenTransactionRef();
        Set(copies, 9);
        ZLR_THROW_EMPTY(ExceptionFeatureNotFound);
    } catch (const ExceptionFeatureNotFound&) {
    }
    EXPECT_EQ(1, Int(copies));
    EXPECT_EQ(4, Int(sides));
    EXPECT_TRUE(Manager().CanUndo());  // the earlier commit is still the undo step
    // Shows that the level was really closed by the exception: a new commit becomes an undo step
    // of its own instead of nesting.
    Commit(copies, 6);
    services.UndoLastTransaction();
    EXPECT_EQ(1, Int(copies));
}

// In contrast to the exception case, leaving the scope normally neither keeps nor discards
// anything, and the level has to be ended by hand.
TEST_F(TransactionTest, AnUnclosedReferenceInNormalFlowLeavesTheLevelOpen) {
    { std::unique_ptr<TransactionRef> forgotten = services.GetOpenTransactionRef(); }
    Commit(copies, 2);  // nests in the open level
    EXPECT_FALSE(Manager().CanUndo());
    Manager().EndTransaction(true);
    EXPECT_TRUE(Manager().CanUndo());

    std::unique_ptr<TransactionRef> ref = services.GetOpenTransactionRef();
    Set(copies, 3);
    ref->Close(true);
    // The first Close settles the reference. A second one must not end another level or take back
    // the committed 3.
    ref->Close(false);  // does nothing
    EXPECT_EQ(3, Int(copies));
    EXPECT_TRUE(Manager().CanUndo());
}

TEST_F(TransactionTest, NothingIsRecordedBeforeRecordingStarts) {
    // A separate set of services is needed because the fixture's own has already started
    // recording.
    TestServices idle;
    TransactionManager& manager = idle.GetTransactionManagerRef();
    Attribute job(FeatureId(FEATURE_JOB_LEVEL), std::unique_ptr<AttributeValue>(new ListOfAttributes()));
    job.ProcessParentTransactorChange(manager.GetRootTransactor().Get());
    Attribute* a = static_cast<ListOfAttributes*>(job.GetAttributeValue())
                       ->AddAttribute(Attribute(FeatureId(F(kCopies)), IntegerValue(1)));
    std::unique_ptr<TransactionRef> ref = idle.GetOpenTransactionRef();
    Set(a, 2);
    ref->Close(false);
    // Even a discard leaves 2 in place, since no backup was made from which 1 could be restored.
    EXPECT_EQ(2, Int(a));
    EXPECT_EQ(0u, a->GetNumberOfPreviousVersionsRecorded());
    // Not even the base group exists yet; it appears once recording starts.
    EXPECT_EQ(0u, manager.GetNumberOfGroups());
}

// The item is created while nothing is being recorded, yet its later change from 10 to 11 must be
// backed up and undone.
TEST_F(TransactionTest, ListItemsAddedBeforeRecordingStartsAreRecordedAfterwards) {
    TestServices later;
    TransactionManager& manager = later.GetTransactionManagerRef();
    Attribute job(FeatureId(FEATURE_JOB_LEVEL), std::unique_ptr<AttributeValue>(new ListOfAttributes()));
    job.ProcessParentTransactorChange(manager.GetRootTransactor().Get());
    Attribute* numbers = static_cast<ListOfAttributes*>(job.GetAttributeValue())
                             ->AddAttribute(Attribute(FeatureId(F(kNumbers)), ListOfValues(AV::AVTE_INTEGER)));
    Attribute* item = static_cast<ListOfValues*>(numbers->GetAttributeValue())->AddAttributeValue(IntegerValue(10));
    later.RecordTransactions();
    std::unique_ptr<TransactionRef> ref = later.GetOpenTransactionRef();
    Set(item, 11);
    ref->Close(true);
    later.UndoLastTransaction();
    EXPECT_EQ(10, Int(item));
}

TEST(TransactorTest, IdsAreUniqueAcrossThreads) {
    const int kThreads = 4, kEach = 500;
    // Sized up front, so each thread appends to its own inner vector and no lock is needed.
    std::vector<std::vector<UINT32>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&ids, t] {
            // Each transactor is gone before the next is made, so 2000 distinct ids also show that
            // an id is not reused after destruction.
            for (int i = 0; i < kEach; ++i) ids[t].push_back(Transactor(nullptr, nullptr, nullptr).GetTransactorId());
        });
    for (std::thread& thread : threads) thread.join();
    std::set<UINT32> all;
    for (const auto& each : ids) all.insert(each.begin(), each.end());
    EXPECT_EQ(static_cast<size_t>(kThreads * kEach), all.size());
    // All threads have been joined and the two are initialized in order, so nothing can take an id
    // between them.
    const Transactor a(nullptr, nullptr, nullptr), b(nullptr, nullptr, nullptr);
    EXPECT_EQ(a.GetTransactorId() + 1, b.GetTransactorId());
}

TEST(TransactionStatusTest, OneUndoDecidesUntilReset) {
    TransactionStatus status;
    // An end without a begin is ignored and must not leave a discard behind for the next level.
    status.EndTransactionRequested(false);  // closed: nothing
    EXPECT_TRUE(status.KeepChanges());
    status.BeginTransactionRequested();
    status.BeginTransactionRequested();
    status.EndTransactionRequested(false);
    // The final keep does not cancel the earlier discard, and the result stays readable after
    // closing until Reset clears it.
    status.EndTransactionRequested(true);
    EXPECT_FALSE(status.IsOpen());
    EXPECT_FALSE(status.KeepChanges());
    status.Reset();
    EXPECT_TRUE(status.KeepChanges());
    EXPECT_NE(std::string::npos, kqtest::N(status.GetDumpDisplayString()).find("CLOSED with 0 BeginTransaction"));
}

}  // namespace

}  // namespace transaction_manager_test
