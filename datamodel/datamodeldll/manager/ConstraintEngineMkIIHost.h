#pragma once
// ConstraintEngineMkIIHost: the data model's second-generation host. It
// answers the engine's, conditions' and records' questions from the feature
// services (current settings, capabilities, policies) and, as an observer,
// turns each delivery of changes into constraint runs priority by priority,
// calling itself back through the private notifier feature at exactly the
// priorities that have pending records.
//
// Every registration it makes is remembered and withdrawn when the engine
// detaches or the host is destroyed, so no delivery reaches a destroyed
// engine, host or record. The services must outlive the host.
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/SharedPtr.h"

class DataModelFeatureServices;
class EventNotification;
class FeatureChangeObserverManager;
class NotificationBundle;

class ConstraintEngineMkIIHost : public IConstraintEngineMkIIHost, public IObserver {
public:
    // "zdrv-priv-mkii-notifier": the feature whose notifications call the
    // host back at a given priority.
    enum { NOTIFIER_FEATURE = 2221 };
    // The host's own observer priorities.
    enum : unsigned {
        PRIORITY_FIRST_CHANGE = 0,
        PRIORITY_COLLECT = 26005,
        PRIORITY_END_USER_PHASE = 26009,
        PRIORITY_NEXT_USER_CHANGE = 26020,
        PRIORITY_FORGET = 26021,
        PRIORITY_LIST_ITEMS = 26022,
        PRIORITY_AFTER_LOAD = 26023,
    };

    explicit ConstraintEngineMkIIHost(DataModelFeatureServices& services);
    ~ConstraintEngineMkIIHost() override;

    bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) override;
    bool IsFeatureApplicable(const FeatureIdWithContext& feature) override;
    bool IsFeatureSupported(const FeatureIdWithContext& feature) override;
    bool IsFeatureRequired(const FeatureIdWithContext& feature) override;
    bool AcceptsDynamicValues(const FeatureIdWithContext& feature) override;
    bool IsFeatureReadOnly(const FeatureIdWithContext& feature) override;
    bool IsFeatureStateOnly(const FeatureIdWithContext& feature) override;
    bool IsFeatureImmutable(const FeatureIdWithContext& feature) override;
    bool IsValueSpecified(const SettingIdWithContext& setting) override;
    unsigned GetNumberOfListItems(const SettingIdWithContext& setting) override;
    AttributeValueSharedPtr GetCurrentValue(const FeatureIdWithContext& feature) override;
    AttributeValueSharedPtr GetDefaultValue(const FeatureIdWithContext& feature) override;
    AttributeValueSharedPtr GetUnspecifiedDefaultAsSpecified(const FeatureIdWithContext& feature) override;
    void GetAllContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& contexts) override;
    ListOfValuesSettingsReference GetSupportedValues(const FeatureIdWithContext& feature) override;
    // Without a range capability: one range over every int.
    void GetIntegerRanges(const FeatureIdWithContext& feature, std::vector<RangeOfInteger>& ranges) override;
    // A zero capability range stands for -1000 mm to 1000 mm.
    void GetDimensionRange(const FeatureIdWithContext& feature, Dimension& minimum, Dimension& maximum) override;
    std::unique_ptr<NotificationDeferral> GetDeferSettingsNotifications() override;
    void SetValue(const FeatureIdWithContext& feature, const AttributeValue& value, unsigned constraintId) override;
    void SetIsSpecified(const FeatureIdWithContext& feature, bool specified, unsigned constraintId,
                        bool notify) override;
    // With replace and the single value 5001 the list is only unspecified.
    void SetListOfOptionValues(const FeatureIdWithContext& feature, const std::vector<ValueId>& values, bool replace,
                               unsigned constraintId) override;
    // Defines the notifier feature and registers the host's observers.
    void SetConstraintEngine(IConstraintEngineMkIIContext* engine) override;
    // Withdraws every registration before the base lets the engine go.
    void DetachConstraintEngine(IConstraintEngineMkIIContext* engine) override;
    // For a model being destroyed, whose observer managers go with it: the
    // registrations are dropped here without being withdrawn one by one
    // (the managers skip a reference whose observer is gone).
    void ForgetRegistrations() {
        m_registrations.clear();
        m_recordRegistrations.clear();
        m_recordReference = SharedPtr<ObserverRef>();
    }
    FeatureInfoSharedPtr GetJobLevelFeatureInfo(const FeatureIdWithContext& feature) override;
    void RegisterFeatureForChanges(FeatureInfo& record) override;
    void ScheduleAtPriority(int priority, bool newPriority) override;
    void AddFeatureChangeNotification(const SharedPtr<SettingIdWithContext>& setting,
                                      const FeatureChangeId& change) override;
    void RemoveIntegerRangesFromCapabilities(const FeatureIdWithContext& feature,
                                             const std::vector<RangeOfInteger>& ranges) override;
    void RemoveValuesFromCapabilities(const FeatureIdWithContext& feature, const std::vector<ValueId>& values) override;
    void UnspecifyAndRemoveFeature(const FeatureIdWithContext& feature) override;
    void RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& feature) override;
    void SetDimensionRangeCapability(const FeatureIdWithContext& feature, const Dimension& minimum,
                                     const Dimension& maximum) override;
    void SetIntegerRangeCapability(const FeatureIdWithContext& feature, int minimum, int maximum) override;
    void BeginMassSet() override;
    void EndMassSet() override;
    void Dump() const override {}

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // The registrations the host holds now at the priority.
    size_t GetNumberOfRegistrations(unsigned priority) const;

private:
    struct Registration {
        bool event;
        EventId eventId;
        SettingsInstanceId instance;
        // The registered path; a key of a look-up borrows the caller's. A
        // kept registration is given its own equal copy once in the set
        // (mutable: its order does not change).
        mutable const SettingIdWithContext* setting;
        FeatureChangeId change;
        unsigned priority;
        // Holds the path of a kept registration, shared with the data
        // model's registrations of it.
        mutable std::optional<SharedPtr<SettingIdWithContext>> kept;
    };
    struct RegistrationHash {
        size_t operator()(const Registration& r) const;
    };
    struct RegistrationEqual {
        bool operator()(const Registration& a, const Registration& b) const;
    };

    void Register(const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                  const FeatureChangeId& change, unsigned priority);
    // A record's registrations: one path and one reference for each of the
    // COUNT kinds of change of KINDS (a static list), kept as one entry.
    void RegisterRecord(const SettingsInstanceId& instance, const SharedPtr<SettingIdWithContext>& setting,
                        const DataModelIds::FeatureChangeEnum* kinds, size_t count, unsigned priority);
    bool IsRegistered(const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                      const FeatureChangeId& change, unsigned priority) const;
    void Unregister(const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                    const FeatureChangeId& change, unsigned priority);
    void Register(const EventId& event, unsigned priority);
    void UnregisterAll();
    void QueueNotifierChange();
    void CollectChanges(const NotificationBundle& bundle);
    void ProcessEvent(const EventNotification& event);
    const FeatureIdWithContext& Notifier() const { return static_cast<const FeatureIdWithContext&>(*m_notifier); }
    const FeatureIdWithContext& Root() const { return *m_root; }

    DataModelFeatureServices& m_services;
    // Each registration but the records' once: the data model keeps one per
    // observer, subject and priority however often it is made.
    using Registrations =
        std::unordered_set<Registration, RegistrationHash, RegistrationEqual, SmallBlockAllocator<Registration>>;
    Registrations m_registrations;
    // The records' registrations, eight a record, withdrawn only all
    // together: none is looked up, and one the data model holds already
    // (a record of a path made again) is withdrawn once more, to no effect.
    struct RecordRegistration {
        SettingsInstanceId instance;
        SharedPtr<SettingIdWithContext> setting;
        const DataModelIds::FeatureChangeEnum* kinds;
        size_t count;  // of kinds registered so far
        unsigned priority;
    };
    std::vector<RecordRegistration> m_recordRegistrations;
    SharedPtr<ObserverRef> m_recordReference;
    // Shared by every notifier notification the host queues (paths in
    // notifications are never changed); empty until the engine is set.
    SharedPtr<SettingIdWithContext> m_notifier;
    std::unique_ptr<FeatureIdWithContext> m_root;
    // The manager and its staging generation right after the last notifier
    // change that reached only staged bundles.
    const FeatureChangeObserverManager* m_notifierQueuedAt = nullptr;
    UINT64 m_notifierGeneration = 0;
};
