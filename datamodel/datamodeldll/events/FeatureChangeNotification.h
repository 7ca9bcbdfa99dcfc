#pragma once
// FeatureChangeNotification: one change of a setting. The copy delivered to
// a registration carries the registered setting that matched, so an
// observer of a wildcard path learns which pattern it was served under.
#include <memory>
#include "datamodel/datamodeldll/events/FeatureChangeObserverSubject.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/Notification.h"

class KQCORE_API FeatureChangeNotification : public Notification {
public:
    using SettingPtr = FeatureChangeObserverSubject::SettingPtr;

    FeatureChangeNotification(const SettingsInstanceId& instance, const SettingPtr& setting,
                              const FeatureChangeId& change);
    FeatureChangeNotification(const FeatureChangeNotification& other);
    FeatureChangeNotification& operator=(const FeatureChangeNotification& other);
    ~FeatureChangeNotification() override;

    // Equal subjects and equal (or both missing) registered settings.
    bool IsEqual(const INotification& other) const override;
    // By subject, then registered setting (a missing one first); another kind
    // of notification by address.
    bool LessThan(const INotification& other) const override;
    std::unique_ptr<INotification> Clone() const override;
    void AboutToBeDeliveredTo(const ObserverRef&, unsigned) const override {}
    void Dump(bool, UINT64) const override {}
    const IObserverSubject& GetObserverSubject() const override { return m_subject; }
    // Keeps the registered subject's setting (shared: paths in subjects are
    // never changed).
    void ProcessMatchingRegisteredObserverSubject(const IObserverSubject& registered) override;
    bool IsEqualWithWildcards(const INotification& other) const override;
    bool IsEqualWithWildcardsOnlyOnRight(const INotification& other) const override;

    const FeatureChangeObserverSubject& GetFeatureChangeObserverSubject() const { return m_subject; }
    const SettingsInstanceId& GetSettingsInstanceId() const { return m_subject.GetSettingsInstanceId(); }
    const SettingIdWithContext& GetSettingIdWithContext() const { return m_subject.GetSettingIdWithContext(); }
    const FeatureChangeId& GetFeatureChangeId() const { return m_subject.GetFeatureChangeId(); }
    // Null until the notification is delivered.
    const SettingIdWithContext* GetOriginallyRegisteredSetting() const { return m_spRegisteredSetting.Get(); }

    bool operator==(const FeatureChangeNotification& other) const { return IsEqual(other); }
    bool operator<(const FeatureChangeNotification& other) const { return LessThan(other); }

private:
    FeatureChangeObserverSubject m_subject;
    // The registered subject's own path, shared (paths in subjects are never
    // changed); copies of the notification share it too.
    SettingPtr m_spRegisteredSetting;
};
