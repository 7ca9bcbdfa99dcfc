#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/EventObserverSubject.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace settings_notification_manager_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

// Every feature change delivered, as "instance:change:path", bundles unpacked.
class Recorder : public IObserver {
public:
    void ProcessNotification(const INotification& notification, unsigned) override {
        // A delivery may be one notification or a bundle of several, so both forms are flattened
        // into the same list and the tests need not know how changes were grouped.
        if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) Record(it.GetNext());
        } else {
            // The cast is to a reference, so a notification that is neither a bundle nor a
            // Notification throws std::bad_cast instead of being passed over.
            Record(dynamic_cast<const Notification&>(notification));
        }
    }
    // Swapping empties the recorder, so the next call returns only what arrived since this one.
    // Sorting makes comparisons independent of delivery order, while duplicates stay visible.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(received);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> received;

private:
    void Record(const Notification& notification) {
        // Other kinds of notification are ignored here, so an empty result means no feature
        // change, not that nothing at all arrived.
        if (const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&notification))
            received.push_back(std::to_string(change->GetSettingsInstanceId().GetSettingsEnum()) + ":" +
                               std::to_string(change->GetFeatureChangeId().GetFeatureChangeEnum()) + ":" +
                               Describe(change->GetSettingIdWithContext()));
    }
};

// Keeps event ids in arrival order and unsorted, so a test can compare the sequence. Notifications
// of other types are skipped.
class EventRecorder : public IObserver {
public:
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const EventNotification* event = dynamic_cast<const EventNotification*>(&notification))
            events.push_back(event->GetEventId().GetEventEnum());
    }
    std::vector<int> events;
};

// The start of a Recorder entry: settings instance, then change id. Comparing with it also checks
// that a change came from the expected instance with the expected kind, not just the right path.
const std::string kChanged = "23002:22003:";

// Each feature change path as it arrives, unsorted (the trigger of deferred
// changes left out). The first change of copies reports a change of
// media-key while it is being sent, as an observer syncing another feature
// at once does.
class ImmediateRecorder : public IObserver {
public:
    explicit ImmediateRecorder(SettingsNotificationManager& manager) : m_manager(manager) {}
    void ProcessNotification(const INotification& notification, unsigned) override {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
        if (!change) return;
        const std::string path = Describe(change->GetSettingIdWithContext());
        // This observer matches the trigger's change too, so it is filtered out before it can
        // disturb the counts.
        if (path == "F764") return;
        // Recorded before the nested report below, so F330 stands ahead of the F163 it causes.
        received.push_back(path);
        if (path != "F330" || m_bReported) return;
        // Set before reporting, because the report calls back into this method while it is still
        // running. It also keeps a later F330 from causing a second F163.
        m_bReported = true;
        m_manager.ReportSettingChange(Path({Feat(FeatureIds::kMediaKey)}), FEAT_CHANGE_VALUE_CHANGED);
    }
    std::vector<std::string> received;

private:
    SettingsNotificationManager& m_manager;
    bool m_bReported = false;
};

class SettingsNotificationManagerTest : public ::testing::Test {
protected:
    SettingsNotificationManagerTest() {
        // Registered for any instance, feature and change, so unexpected notifications show up as
        // extra entries. At this priority changes are staged until NotifyObservers, which lets
        // tests revoke or renumber them first.
        changes.RegisterObserver(observer, SETTINGS_ANY, SettingPtr(new FeatureIdWithContext(FeatureId(FEATURE_ANY))),
                                 FEAT_CHANGE_ANY, OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    using SettingPtr = FeatureChangeObserverSubject::SettingPtr;

    // Delivers until nothing is left staged (the deferral trigger arrives in
    // one round and the changes it releases in the next).
    std::vector<std::string> Deliver() {
        // A deferred change needs two rounds, one for the trigger and one for what it releases;
        // the remaining rounds would expose a change delivered twice.
        for (int round = 0; round < 4; ++round) changes.NotifyObservers();
        std::vector<std::string> out = observer.Take();
        out.erase(std::remove(out.begin(), out.end(), kChanged + "F764"), out.end());
        return out;
    }
    // An item of the list of collections: media-col-database item i, copies.
    static FeatureIdWithContext InItem(unsigned i) { return Path({Feat(kMediaColDatabase), Item(i), Feat(kCopies)}); }
    static FeatureIdWithContext List() { return Path({Feat(kMediaColDatabase)}); }

    // Declaration order matters from here on: the manager is given pointers to both observer
    // managers, so it is built after them and destroyed before them.
    SmallDictionaryScope dictionaries;
    FeatureChangeObserverManager changes{CZString(u"feature changes")};
    EventObserverManager events{CZString(u"events")};
    Recorder observer;
    SettingsNotificationManager manager{SETTINGS_CURRENT, &changes, &events};
};

TEST_F(SettingsNotificationManagerTest, DisablingReportsNothingAndEnablingDoesNotReplay) {
    {
        DisableSettingsNotifications disable(manager);
        EXPECT_FALSE(manager.IsNotifyingObservers());
        EXPECT_FALSE(manager.IsCollectingNotifications());
        // Reported while disabled without keeping, so it is lost for good: the delivery after the
        // scope is empty, and the next one holds media-key alone.
        manager.ReportSettingChange(Path({Feat(kCopies)}), FEAT_CHANGE_VALUE_CHANGED);
    }
    EXPECT_TRUE(Deliver().empty());
    manager.ReportSettingChange(Path({Feat(FeatureIds::kMediaKey)}), FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_EQ(std::vector<std::string>{kChanged + "F163"}, Deliver());
}

TEST_F(SettingsNotificationManagerTest, DisablingWithKeepCollectsOnlyListsOfCollections) {
    manager.DisableNotifications(true);
    EXPECT_TRUE(manager.IsCollectingNotifications());
    manager.ReportSettingChange(Path({Feat(kCopies)}), FEAT_CHANGE_VALUE_CHANGED);
    manager.ReportSettingChange(List(), FEAT_CHANGE_VALUE_CHANGED);
    SetOfSettingIds both;
    both.InsertSetting(Path({Feat(FeatureIds::kMediaKey)}));
    // An item path inside the list is not kept as such. The list report and this set together come
    // out as a single F300, with no F300 I0 F330 and no F163.
    both.InsertSetting(InItem(0));
    manager.ReportSettingChanges(both, FEAT_CHANGE_VALUE_CHANGED);
    manager.EnableNotifications();
    EXPECT_EQ(std::vector<std::string>{kChanged + "F300"}, Deliver());
}

TEST_F(SettingsNotificationManagerTest, DeferredChangesWaitForTheTriggerAfterTheOutermostScope) {
    {
        DeferSettingsNotifications outer(manager);
        {
            DeferSettingsNotifications inner(manager);
            manager.ReportSettingChange(Path({Feat(kCopies)}), FEAT_CHANGE_VALUE_CHANGED);
        }
        // The inner scope has ended but the outer one still holds, so this change must be deferred
        // as well. Releasing at the inner end would make the following NotifyObservers deliver
        // copies too early.
        manager.ReportSettingChange(Path({Feat(FeatureIds::kMediaKey)}), FEAT_CHANGE_VALUE_CHANGED);
        EXPECT_TRUE(manager.IsDeferredNotificationWaiting(Path({Feat(kCopies)}), FEAT_CHANGE_VALUE_CHANGED));
        changes.NotifyObservers();
        EXPECT_TRUE(observer.Take().empty());
    }
    EXPECT_EQ((std::vector<std::string>{kChanged + "F163", kChanged + "F330"}), Deliver());
    EXPECT_FALSE(manager.IsDeferredNotificationWaiting(Path({Feat(kCopies)}), FEAT_CHANGE_VALUE_CHANGED));
}

// One reported path reaches the observers with the parent items it lacked,
// at once and after a deferral, and the caller's path is left as it was.
TEST_F(SettingsNotificationManagerTest, AReportedPathTakesItsParentItemsInACopy) {
    const FeatureIdWithContext withoutItem = Path({Feat(kMediaColDatabase), Feat(kCopies)});
    manager.ReportSettingChange(withoutItem, FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_EQ(std::vector<std::string>{kChanged + "F300 I0 F330"}, Deliver());
    {
        DeferSettingsNotifications defer(manager);
        manager.ReportSettingChange(withoutItem, FEAT_CHANGE_VALUE_CHANGED);
        // The waiting change is looked up under the completed path, F300 I0 F330, not under the
        // one the caller passed.
        EXPECT_TRUE(manager.IsDeferredNotificationWaiting(InItem(0), FEAT_CHANGE_VALUE_CHANGED));
    }
    EXPECT_EQ(std::vector<std::string>{kChanged + "F300 I0 F330"}, Deliver());
    EXPECT_EQ(Describe(withoutItem), "F300 F330");
}

// A set reported again before delivery is queued once (its paths shared with
// the first report's), its paths given their parent items while the
// caller's set keeps them as they were; a deletion then revokes and
// renumbers each queued path once.
TEST_F(SettingsNotificationManagerTest, ASetReportedAgainIsQueuedOnceAndTheCallersPathsStay) {
    const FeatureIdWithContext withoutItem = Path({Feat(kMediaColDatabase), Feat(kCopies)});
    SetOfSettingIds reported;
    reported.InsertSetting(withoutItem);
    reported.InsertSetting(InItem(1));
    reported.InsertSetting(Path({Feat(FeatureIds::kMediaKey)}));
    manager.ReportSettingChanges(reported, FEAT_CHANGE_VALUE_CHANGED);
    manager.ReportSettingChanges(reported, FEAT_CHANGE_VALUE_CHANGED);
    // Item 0 of 2 goes: the F300 I0 F330 made from withoutItem is revoked and F300 I1 F330 becomes
    // F300 I0 F330. If the path were handled twice, the renumbered one would match the deleted
    // index and vanish too.
    manager.ReportListItemsDeleted(List(), {ListOfValuesItemId(0)}, 2);
    EXPECT_EQ((std::vector<std::string>{kChanged + "F163", kChanged + "F300 I0 F330"}), Deliver());
    EXPECT_EQ(reported.GetSize(), 3u);
    // Would fail if the missing item had been filled in within the caller's own set, since F300
    // F330 would then have become F300 I0 F330.
    EXPECT_TRUE(reported.Contains(withoutItem));
    EXPECT_TRUE(reported.Contains(InItem(1)));
}

TEST_F(SettingsNotificationManagerTest, ACopyRegistersForItsOwnTrigger) {
    { DeferSettingsNotifications registerOriginal(manager); }
    SettingsNotificationManager copy(manager);
    {
        DeferSettingsNotifications defer(copy);
        copy.ReportSettingChange(Path({Feat(kCopies)}), FEAT_CHANGE_VALUE_CHANGED);
    }
    EXPECT_EQ(std::vector<std::string>{kChanged + "F330"}, Deliver());
}

TEST_F(SettingsNotificationManagerTest, DeletingAnItemRevokesItsChangesAndRenumbersTheFollowingOnes) {
    SetOfSettingIds queued;
    for (unsigned i = 0; i < 3; ++i) queued.InsertSetting(InItem(i));
    queued.InsertSetting(List());
    manager.ReportSettingChanges(queued, FEAT_CHANGE_VALUE_CHANGED);
    // Of items 0 to 2, item 1 is removed: I0 stays, the change for I1 is revoked and I2 becomes
    // I1. The change of the list itself, F300, is untouched. The last argument is the item count
    // before the deletion.
    manager.ReportListItemsDeleted(List(), {ListOfValuesItemId(1)}, 3);
    EXPECT_EQ((std::vector<std::string>{kChanged + "F300", kChanged + "F300 I0 F330", kChanged + "F300 I1 F330"}),
              Deliver());
}

TEST_F(SettingsNotificationManagerTest, DeferredChangesAreRenumberedAndSentOnlyOnRelease) {
    {
        DeferSettingsNotifications defer(manager);
        // Item 2 is reported before item 1 on purpose to the test: after the deletion it takes
        // index 1, the very index whose change is revoked, and must survive that.
        manager.ReportSettingChange(InItem(2), FEAT_CHANGE_VALUE_CHANGED);
        manager.ReportSettingChange(InItem(1), FEAT_CHANGE_VALUE_CHANGED);
        manager.ReportListItemsDeleted(List(), {ListOfValuesItemId(1)}, 3);
        changes.NotifyObservers();
        EXPECT_TRUE(observer.Take().empty());
        // This is the former item 2 under its new index, which is why nothing waits under index 2
        // any more.
        EXPECT_TRUE(manager.IsDeferredNotificationWaiting(InItem(1), FEAT_CHANGE_VALUE_CHANGED));
        EXPECT_FALSE(manager.IsDeferredNotificationWaiting(InItem(2), FEAT_CHANGE_VALUE_CHANGED));
    }
    EXPECT_EQ(std::vector<std::string>{kChanged + "F300 I1 F330"}, Deliver());
}

TEST_F(SettingsNotificationManagerTest, SwappingRenumbersQueuedAndDeferredPathsOnce) {
    manager.ReportSettingChange(InItem(0), FEAT_CHANGE_VALUE_CHANGED);
    {
        DeferSettingsNotifications defer(manager);
        manager.ReportSettingChange(InItem(1), FEAT_CHANGE_VALUE_CHANGED);
        // Both moves apply to the old indexes at once. Applied one after the other, a path at 0
        // would go to 1 and straight back to 0. Here the queued I0 becomes I1 and the deferred I1
        // becomes I0.
        manager.ReportListItemsReordered(List(), {{ListOfValuesItemId(0), ListOfValuesItemId(1)},
                                                  {ListOfValuesItemId(1), ListOfValuesItemId(0)}});
        EXPECT_TRUE(manager.IsDeferredNotificationWaiting(InItem(0), FEAT_CHANGE_VALUE_CHANGED));
        changes.NotifyObservers();
        // The queued change is delivered although the deferral is still open; only the change
        // reported inside the scope waits for release.
        EXPECT_EQ(std::vector<std::string>{kChanged + "F300 I1 F330"}, observer.Take());
    }
    EXPECT_EQ(std::vector<std::string>{kChanged + "F300 I0 F330"}, Deliver());
}

TEST_F(SettingsNotificationManagerTest, ListEventsDeletedOnlyForCurrentReorderedForAny) {
    EventRecorder recorder;
    events.RegisterObserver(recorder, EventObserverSubject(EventId(EVENT_ANY)), 0);
    SettingsNotificationManager temp(SETTINGS_TEMP, &changes, &events);
    const SettingsNotificationManager::ItemMoves swap{{ListOfValuesItemId(0), ListOfValuesItemId(1)},
                                                      {ListOfValuesItemId(1), ListOfValuesItemId(0)}};
    // No event is expected from this deletion, as it concerns the temporary instance, while the
    // reorder after it does send one.
    temp.ReportListItemsDeleted(List(), {ListOfValuesItemId(0)}, 2);
    temp.ReportListItemsReordered(List(), swap);
    manager.ReportListItemsDeleted(List(), {ListOfValuesItemId(0)}, 2);
    // With a count of 0 there was nothing to delete, so no second deletion event follows.
    manager.ReportAllListItemsDeleted(List(), 0);
    EXPECT_EQ((std::vector<int>{EVENT_SETTINGS_LIST_ITEMS_REORDERED, EVENT_SETTINGS_LIST_ITEMS_DELETED}),
              recorder.events);
    // The recorder is a local and goes away before the fixture's event manager, so it must not
    // stay registered.
    events.UnregisterObserver(recorder, EventObserverSubject(EventId(EVENT_ANY)), 0);
}

// Every change reaches an observer served at once exactly once a report,
// also one reported while another is being sent (it arrives right after
// it), and the staged observer once a delivery round.
TEST_F(SettingsNotificationManagerTest, ChangesReportedWhileOthersAreSentAreNeitherDroppedNorMoved) {
    ImmediateRecorder immediate(manager);
    const SettingPtr any(new FeatureIdWithContext(FeatureId(FEATURE_ANY)));
    changes.RegisterObserver(immediate, SETTINGS_ANY, any, FEAT_CHANGE_VALUE_CHANGED, 0);
    SetOfSettingIds reported;
    reported.InsertSetting(Path({Feat(kCopies)}));
    reported.InsertSetting(InItem(0));
    reported.InsertSetting(InItem(1));
    manager.ReportSettingChanges(reported, FEAT_CHANGE_VALUE_CHANGED);
    // Repeats a path from the set just reported. The immediate observer sees it again, while the
    // staged one still has it queued and gets it once.
    manager.ReportSettingChange(InItem(0), FEAT_CHANGE_VALUE_CHANGED);
    {
        DeferSettingsNotifications defer(manager);
        manager.ReportSettingChange(InItem(2), FEAT_CHANGE_VALUE_CHANGED);
        manager.ReportSettingChanges(reported, FEAT_CHANGE_VALUE_CHANGED);
    }
    const std::vector<std::string> staged = Deliver();
    // Done ahead of the assertions: a failing ASSERT leaves the test at once, and the local
    // observer would then be destroyed while still registered.
    changes.UnregisterObserver(immediate, SETTINGS_ANY, any, FEAT_CHANGE_VALUE_CHANGED, 0);

    const std::vector<std::string>& seen = immediate.received;
    // Three from the set, one nested F163, one repeated item 0, then item 2 and the three of the
    // deferred set: 3 + 1 + 1 + 1 + 3 = 9. The staged observer gets 8, as its repeated item 0 is
    // merged.
    ASSERT_EQ(9u, seen.size());
    const auto copies = std::find(seen.begin(), seen.end(), "F330");
    ASSERT_NE(seen.end(), copies);
    // Guards the dereference below, in case F330 were the last entry.
    ASSERT_NE(seen.end(), copies + 1);
    EXPECT_EQ("F163", *(copies + 1));
    std::vector<std::string> sorted(seen);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<std::string>{"F163", "F300 I0 F330", "F300 I0 F330", "F300 I0 F330", "F300 I1 F330",
                                        "F300 I1 F330", "F300 I2 F330", "F330", "F330"}),
              sorted);
    // The staged observer takes the deferred set again when it is released.
    EXPECT_EQ((std::vector<std::string>{kChanged + "F163", kChanged + "F300 I0 F330", kChanged + "F300 I0 F330",
                                        kChanged + "F300 I1 F330", kChanged + "F300 I1 F330",
                                        kChanged + "F300 I2 F330", kChanged + "F330", kChanged + "F330"}),
              staged);
}

TEST_F(SettingsNotificationManagerTest, RevokingForgetsAndWithdrawsQueuedChanges) {
    manager.ReportSettingChange(Path({Feat(kCopies)}), FEAT_CHANGE_VALUE_CHANGED);
    manager.ReportSettingChange(Path({Feat(FeatureIds::kMediaKey)}), FEAT_CHANGE_VALUE_CHANGED);
    SetOfSettingIds revoked;
    revoked.InsertSetting(Path({Feat(kCopies)}));
    // Both changes are still queued at this point, so the revocation has to withdraw copies from
    // the observer manager's queue and leave media-key in it.
    manager.RevokeNotificationsForSettings(revoked, FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_EQ(std::vector<std::string>{kChanged + "F163"}, Deliver());
}

}  // namespace

}  // namespace settings_notification_manager_test
