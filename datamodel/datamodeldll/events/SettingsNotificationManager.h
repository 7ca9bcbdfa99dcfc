#pragma once
// SettingsNotificationManager: reports the changed settings of one settings
// instance to the data model's feature-change observer manager. Reporting
// can be disabled (optionally keeping lists of collections) or deferred;
// deferred changes are released by a value change of the private feature
// 764 in the own instance, which this manager observes. The manager
// remembers which reported paths may still wait undelivered, so that after
// list items are deleted or reordered their notifications are revoked or
// renumbered.
#include <cstdint>
#include <map>
#include <vector>
#include "constraintengine/rules/features/NotificationDeferral.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/SettingIdWithContextOperator.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/IObserver.h"

class EventObserverManager;
class FeatureChangeObserverManager;

class SettingsNotificationManager : public IObserver {
public:
    using PathPtr = SetOfSettingIds::PathPtr;
    using ItemIds = std::vector<ListOfValuesItemId>;
    using ItemMoves = std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>>;

    // The private feature whose value change releases deferred notifications.
    static const DataModelIds::tagFeatureEnum kDeferredTriggerFeature;
    static const unsigned kDeferredTriggerPriority;

    // Either manager may be null.
    SettingsNotificationManager(const SettingsInstanceId& instance, FeatureChangeObserverManager* featureChanges,
                                EventObserverManager* events);
    // Takes the instance, the managers and the queued paths. Counters and the
    // deferred paths start empty, and the copy registers for its own trigger
    // on its first deferral.
    SettingsNotificationManager(const SettingsNotificationManager& other);
    SettingsNotificationManager& operator=(const SettingsNotificationManager&) = delete;
    ~SettingsNotificationManager() override;

    // IObserver: the trigger of deferred notifications, in a bundle.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    const SettingsInstanceId& GetSettingsInstanceId() const { return m_instance; }
    FeatureChangeObserverManager* GetFeatureChangeObserverManager() const { return m_pFeatureChanges; }
    EventObserverManager* GetEventObserverManager() const { return m_pEvents; }

    // Not disabled and someone observes feature changes.
    bool IsNotifyingObservers() const;
    // Someone observes, and not disabled or disabled with keep: then only
    // lists of collections are reported.
    bool IsCollectingNotifications() const;
    void DisableNotifications(bool keep);
    void EnableNotifications();
    void DeferNotifications();
    void ResumeNotifications();
    bool IsDeferring() const { return m_uDeferCount > 0; }

    void AddFeatureChangeNotification(const std::vector<PathPtr>& paths, const FeatureChangeId& change);
    void RevokeFeatureChangeNotification(const SettingIdWithContext& path, const FeatureChangeId& change);

    void ReportSettingChange(const SettingIdWithContext& path, const FeatureChangeId& change);
    void ReportSettingChanges(const SetOfSettingIds& paths, const FeatureChangeId& change);
    // list: the list's own path; oldCount: the item count before the deletion.
    void ReportListItemsDeleted(const SettingIdWithContext& list, const ItemIds& deleted, unsigned oldCount);
    void ReportAllListItemsDeleted(const SettingIdWithContext& list, unsigned count);
    // moves: (old index, new index) pairs.
    void ReportListItemsReordered(const SettingIdWithContext& list, const ItemMoves& moves);
    // Forgets the paths (under every kind equal with wildcards) and revokes
    // their queued notifications of that kind.
    void RevokeNotificationsForSettings(const SetOfSettingIds& paths, const FeatureChangeId& change);
    bool IsDeferredNotificationWaiting(const SettingIdWithContext& path, const FeatureChangeId& change) const;

private:
    using Sets = std::map<FeatureChangeId, SetOfSettingIds>;
    using Renumbering = std::map<unsigned, unsigned>;

    void Queue(const SetOfSettingIds& paths, const FeatureChangeId& change, bool idsReady);
    // Queue's work on its copy of the paths, which it may change. synced: each
    // path of the copy equal to a queued one is that queued object.
    void QueueCopy(SetOfSettingIds& copy, const FeatureChangeId& change, bool notifying, bool idsReady,
                   bool synced = false);
    // QueueCopy of a set holding only the path (given its parent items, and
    // wanted as notifying stands), without making the set.
    void QueueOne(const PathPtr& path, const FeatureChangeId& change);
    // Drops the unshared paths of every queued set; false when neither a
    // queued nor a deferred path is left.
    bool PruneQueued();
    void Renumber(Sets& sets, const PathPtr& list, const Renumbering& renumbering, bool send);
    // The deferral's trigger path, made once: notifications and
    // registrations share their paths and never change them.
    const PathPtr& TriggerPath() const;

    SettingsInstanceId m_instance;
    FeatureChangeObserverManager* m_pFeatureChanges;
    EventObserverManager* m_pEvents;
    unsigned m_uDisableCount = 0;
    bool m_bKeep = true;
    Sets m_queued;
    bool m_bDeferralRegistered = false;
    unsigned m_uDeferCount = 0;
    Sets m_deferred;
    mutable PathPtr m_triggerPath;
};

// Removes the paths inside the given items of a list, revoking their
// queued notifications when asked.
class SettingsNotificationRemover : public SettingIdWithContextOperator {
public:
    SettingsNotificationRemover(SettingsNotificationManager& manager, const FeatureChangeId& change, PathPtr list,
                                std::vector<unsigned> deleted, bool revoke);
    using SettingIdWithContextOperator::operator();
    bool operator()(PathPtr& path) const override;

private:
    SettingsNotificationManager& m_manager;
    FeatureChangeId m_change;
    PathPtr m_list;
    bool m_bItemRestricted = true;
    std::vector<unsigned> m_deleted;  // sorted
    bool m_bRevoke;
    // The checksum of the list's first component, if it has one.
    bool m_bListHasFirst = false;
    uint32_t m_uListFirst = 0;
};

// Re-points paths inside renumbered items of a list to new path objects
// with the new index, revoking the old queued notification when asked.
class SettingsNotificationReorderer : public SettingIdWithContextOperator {
public:
    SettingsNotificationReorderer(SettingsNotificationManager& manager, const FeatureChangeId& change, PathPtr list,
                                  std::map<unsigned, unsigned> renumbering, bool revoke);
    using SettingIdWithContextOperator::operator();
    bool operator()(PathPtr& path) const override;

private:
    SettingsNotificationManager& m_manager;
    FeatureChangeId m_change;
    PathPtr m_list;
    std::map<unsigned, unsigned> m_renumbering;
    bool m_bRevoke;
};

// Revokes the queued notification of each path visited.
class SettingsNotificationRevoker : public SettingIdWithContextOperator {
public:
    SettingsNotificationRevoker(SettingsNotificationManager& manager, const FeatureChangeId& change)
        : m_manager(manager), m_change(change) {}
    using SettingIdWithContextOperator::operator();
    void operator()(const PathPtr& path) const override;

private:
    SettingsNotificationManager& m_manager;
    FeatureChangeId m_change;
};

// Disables the notifications of a settings instance for its lifetime.
class DisableSettingsNotifications {
public:
    explicit DisableSettingsNotifications(SettingsNotificationManager& settings);
    ~DisableSettingsNotifications();
    DisableSettingsNotifications(const DisableSettingsNotifications&) = delete;
    DisableSettingsNotifications& operator=(const DisableSettingsNotifications&) = delete;

private:
    SettingsNotificationManager& m_settings;
    unsigned m_uCount;
};

// Defers the notifications of a settings instance for its lifetime.
class DeferSettingsNotifications : public NotificationDeferral {
public:
    explicit DeferSettingsNotifications(SettingsNotificationManager& settings);
    ~DeferSettingsNotifications() override;
    DeferSettingsNotifications(const DeferSettingsNotifications&) = delete;
    DeferSettingsNotifications& operator=(const DeferSettingsNotifications&) = delete;

private:
    SettingsNotificationManager& m_settings;
    unsigned m_uCount;
};
