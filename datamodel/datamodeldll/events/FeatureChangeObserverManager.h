#pragma once
// FeatureChangeObserverManager: the registrations for feature changes and
// the staging and bundling of their notifications. Wildcard instances and
// kinds are expanded at registration into exact subjects, so delivering a
// change is one ordered look-up; only registrations whose setting path
// holds a wildcard are kept whole and scanned.
#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/ObserverManagerWithNotificationBundling.h"

class BaseFeatureChangeRegistrationOperator;

class FeatureChangeObserverManager : public ObserverManagerWithNotificationBundling {
public:
    using SettingPtr = FeatureChangeObserverSubject::SettingPtr;

    explicit FeatureChangeObserverManager(const CZString& name);
    ~FeatureChangeObserverManager() override;

    using ObserverManagerWithNotificationBundling::AddNotification;
    void AddNotification(const Notification& notification, const IObserverSubject& subject) override;
    // Staged for observers of non-zero priority, delivered at once to the others.
    void AddNotification(const SettingsInstanceId& instance, const SettingPtr& setting, const FeatureChangeId& change);
    void AddNotification(const SettingsInstanceId& instance, const std::vector<SettingPtr>& settings,
                         const FeatureChangeId& change);
    using ObserverManagerWithNotificationBundling::ReplaceNotification;
    void ReplaceNotification(const SettingsInstanceId& oldInstance, const SettingIdWithContext& oldSetting,
                             const FeatureChangeId& oldChange, const SettingsInstanceId& newInstance,
                             const SettingIdWithContext& newSetting, const FeatureChangeId& newChange);
    using ObserverManagerWithNotificationBundling::RevokeNotification;
    void RevokeNotification(const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                            const FeatureChangeId& change);

    void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance, const SettingPtr& setting,
                          const FeatureChangeId& change, unsigned priority);
    void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance, const SettingPtr& setting,
                            const FeatureChangeId& change, unsigned priority);
    // As RegisterObserver, with a reference the caller already holds: an
    // observer registering one path for several kinds at one priority
    // shares the reference and the path between them.
    void RegisterObserver(const SharedPtr<ObserverRef>& reference, const SettingsInstanceId& instance,
                          const SettingPtr& setting, const FeatureChangeId& change);
    // The same for each of count kinds, in order: a plain path's subject is
    // made once and each further kind's differs from it in its kind alone.
    // registered counts the kinds done, also when one of them throws.
    void RegisterObserver(const SharedPtr<ObserverRef>& reference, const SettingsInstanceId& instance,
                          const SettingPtr& setting, const DataModelIds::FeatureChangeEnum* kinds, size_t count,
                          size_t& registered);
    // Applies the operator once to a subject whose setting holds wildcards (or
    // that has none), otherwise to every exact subject its wildcard instance
    // and kind stand for.
    void RegistrationOperation(IObserver& observer, const SettingsInstanceId& instance, const SettingPtr& setting,
                               const FeatureChangeId& change, unsigned priority,
                               BaseFeatureChangeRegistrationOperator& apply);
    void Dump(bool) const override {}

private:
    void RegistrationOperation(const SharedPtr<ObserverRef>& reference, const SettingsInstanceId& instance,
                               const SettingPtr& setting, const FeatureChangeId& change,
                               BaseFeatureChangeRegistrationOperator& apply);
    void RegistrationOperationWithFeatureChangeIdWildcardFanOut(const SharedPtr<ObserverRef>& reference,
                                                                const FeatureChangeObserverSubject& subject,
                                                                const SettingsInstanceId& instance,
                                                                BaseFeatureChangeRegistrationOperator& apply);
};
