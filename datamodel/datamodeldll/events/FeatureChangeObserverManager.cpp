/*
 * Turns calls given as instance, setting and kind into notifications and subjects for the bundling
 * base class, and expands wildcard registrations into exact ones. Registering and unregistering
 * take the same path through RegistrationOperation and differ only in the operator applied to each
 * resulting subject, so both reach the same set of subjects. Subjects are normalised by their
 * constructor before any expansion, which keeps registrations and notifications keyed alike.
 * Setting pointers must not be null, because building a subject dereferences them.
 */
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeRegistrationOperator.h"

#include "utilities/observermanager/IObserver.h"

using namespace DataModelIds;

FeatureChangeObserverManager::FeatureChangeObserverManager(const CZString& name)
    : ObserverManagerWithNotificationBundling(name, true) {}

FeatureChangeObserverManager::~FeatureChangeObserverManager() = default;

void FeatureChangeObserverManager::AddNotification(const Notification& notification, const IObserverSubject& subject) {
    ObserverManagerWithNotificationBundling::AddNotification(notification, subject);
}

void FeatureChangeObserverManager::AddNotification(const SettingsInstanceId& instance, const SettingPtr& setting,
                                                   const FeatureChangeId& change) {
    const FeatureChangeNotification notification(instance, setting, change);
    // The subject passed on is the notification's own, already normalised, so a change reported on
    // a capability path is looked up under its feature path. This call goes to the virtual
    // two-argument overload.
    AddNotification(notification, notification.GetObserverSubject());
}

void FeatureChangeObserverManager::AddNotification(const SettingsInstanceId& instance,
                                                   const std::vector<SettingPtr>& settings,
                                                   const FeatureChangeId& change) {
    // Each setting becomes a notification of its own, in the vector's order; an empty vector does
    // nothing.
    for (const SettingPtr& setting : settings) AddNotification(instance, setting, change);
}

void FeatureChangeObserverManager::ReplaceNotification(
    const SettingsInstanceId& oldInstance, const SettingIdWithContext& oldSetting, const FeatureChangeId& oldChange,
    const SettingsInstanceId& newInstance, const SettingIdWithContext& newSetting, const FeatureChangeId& newChange) {
    // The settings come in as plain references, but a subject shares ownership of its path, so
    // each is cloned and the clone's ownership handed to the shared pointer. Both notifications
    // pass through the same normalising constructor as AddNotification uses.
    const FeatureChangeNotification old(oldInstance, SettingPtr(oldSetting.Clone().release()), oldChange);
    const FeatureChangeNotification replacement(newInstance, SettingPtr(newSetting.Clone().release()), newChange);
    ObserverManagerWithNotificationBundling::ReplaceNotification(old, replacement);
}

void FeatureChangeObserverManager::RevokeNotification(const SettingsInstanceId& instance,
                                                      const SettingIdWithContext& setting,
                                                      const FeatureChangeId& change) {
    const FeatureChangeNotification notification(instance, SettingPtr(setting.Clone().release()), change);
    ObserverManagerWithNotificationBundling::RevokeNotification(notification);
}

void FeatureChangeObserverManager::RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                    const SettingPtr& setting, const FeatureChangeId& change,
                                                    unsigned priority) {
    FeatureChangeRegisterOperator apply(*this);
    RegistrationOperation(observer, instance, setting, change, priority, apply);
}

void FeatureChangeObserverManager::UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                      const SettingPtr& setting, const FeatureChangeId& change,
                                                      unsigned priority) {
    // Give the same instance, setting, kind and priority as at registration: the first three
    // decide which subjects the expansion yields, and the priority selects the observer reference.
    FeatureChangeUnregisterOperator apply(*this);
    RegistrationOperation(observer, instance, setting, change, priority, apply);
}

void FeatureChangeObserverManager::RegisterObserver(const SharedPtr<ObserverRef>& reference,
                                                    const SettingsInstanceId& instance, const SettingPtr& setting,
                                                    const FeatureChangeId& change) {
    FeatureChangeRegisterOperator apply(*this);
    RegistrationOperation(reference, instance, setting, change, apply);
}

void FeatureChangeObserverManager::RegisterObserver(const SharedPtr<ObserverRef>& reference,
                                                    const SettingsInstanceId& instance, const SettingPtr& setting,
                                                    const FeatureChangeEnum* kinds, size_t count, size_t& registered) {
    // Must come before the first subject is built, which reads kinds[0]. The counter is left
    // untouched, since it is added to here and never reset.
    if (count == 0) return;
    FeatureChangeRegisterOperator apply(*this);
    // A capability path is registered as its feature's, its kind mapped.
    const bool plain = !instance.IsWildcard() && setting->GetSettingIdType() != AttributeId::AIDE_CAPABILITY;
    // Also built when the short way is not open, as its wildcard flag helps to decide that. With
    // kinds[0] a wildcard the flag is set, and every kind then takes the long way, which gives the
    // same subjects at more cost.
    const FeatureChangeObserverSubject first(instance, setting, FeatureChangeId(kinds[0]));
    for (size_t i = 0; i < count; ++i) {
        const FeatureChangeId change(kinds[i]);
        // The short way needs an exact instance, path and kind, which is why the wildcard flag may
        // be cleared below without computing it. For the kinds state changed, any, value changed
        // on a plain path, the first uses the ready subject, the second is fanned out and the
        // third shares the first one's path.
        if (!plain || first.HasWildcards() || change.IsWildcard())
            RegistrationOperation(reference, instance, setting, change, apply);
        else if (i == 0)
            apply(reference, first);
        else
            apply(reference, FeatureChangeObserverSubject(first, instance, change, true));
        // Counted only after the kind is fully applied: if the third kind throws, the count has
        // risen by 2. Subjects already applied for the failing kind are not part of it.
        ++registered;
    }
}

void FeatureChangeObserverManager::RegistrationOperation(IObserver& observer, const SettingsInstanceId& instance,
                                                         const SettingPtr& setting, const FeatureChangeId& change,
                                                         unsigned priority,
                                                         BaseFeatureChangeRegistrationOperator& apply) {
    RegistrationOperation(observer.GetObserverRef(priority), instance, setting, change, apply);
}

void FeatureChangeObserverManager::RegistrationOperation(const SharedPtr<ObserverRef>& reference,
                                                         const SettingsInstanceId& instance, const SettingPtr& setting,
                                                         const FeatureChangeId& change,
                                                         BaseFeatureChangeRegistrationOperator& apply) {
    const FeatureChangeObserverSubject subject(instance, setting, change);
    // A path with wildcards cannot be listed as exact paths, so its subject is applied whole, with
    // any wildcard instance or kind still in it. Past this test the path is exact and at least one
    // of instance and kind is a wildcard.
    if (!subject.HasWildcards() || subject.GetSettingIdWithContext().ContainsWildcards()) {
        apply(reference, subject);
        return;
    }
    if (subject.GetSettingsInstanceId().IsWildcard()) {
        // The loop counts through the enumeration, so the concrete instances must stay contiguous
        // from SETTINGS_CURRENT to SETTINGS_TEMP; one placed outside that range would be missed by
        // wildcard registrations.
        for (int each = SETTINGS_CURRENT; each <= SETTINGS_TEMP; ++each)
            RegistrationOperationWithFeatureChangeIdWildcardFanOut(reference, subject, static_cast<SettingsEnum>(each),
                                                                   apply);
    } else {
        RegistrationOperationWithFeatureChangeIdWildcardFanOut(reference, subject, subject.GetSettingsInstanceId(),
                                                               apply);
    }
}

void FeatureChangeObserverManager::RegistrationOperationWithFeatureChangeIdWildcardFanOut(
    const SharedPtr<ObserverRef>& reference, const FeatureChangeObserverSubject& subject,
    const SettingsInstanceId& instance, BaseFeatureChangeRegistrationOperator& apply) {
    const FeatureChangeId& change = subject.GetFeatureChangeId();
    if (!change.IsWildcard()) {
        // The caller passes an exact instance and a path without wildcards, and the kind was just
        // tested, so the flag can be cleared unseen.
        apply(reference, FeatureChangeObserverSubject(subject, instance, change, true));
        return;
    }
    const bool skipParentChanges = change == FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED;
    for (int each = FEAT_CHANGE_STATE_CHANGED; each <= FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED; ++each) {
        // The narrower wildcard has a number inside the range but is no exact kind, so it is
        // passed over. Going by the order of the debug names, FEAT_CHANGE_ANY yields twelve
        // subjects for each instance and the narrower wildcard eleven.
        if (each == FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED) continue;
        if (skipParentChanges && each == FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED) continue;
        apply(reference, FeatureChangeObserverSubject(subject, instance, static_cast<FeatureChangeEnum>(each), false));
    }
}
