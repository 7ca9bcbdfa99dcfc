#pragma once
// EventNotification: one event as it is sent, with an untyped parameter
// chosen by the sender (not owned, not compared). EventWithFeatureNotification
// adds the feature the event concerns.
#include <memory>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/events/EventObserverSubject.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/Notification.h"

class KQCORE_API EventNotification : public Notification {
public:
    explicit EventNotification(const EventId& event, void* parameter = nullptr);
    EventNotification(const EventNotification& other);
    EventNotification& operator=(const EventNotification& other);
    ~EventNotification() override;

    // Another event notification (or a derived one) with an equal subject.
    bool IsEqual(const INotification& other) const override;
    // By subject; against another kind of notification, by address.
    bool LessThan(const INotification& other) const override;
    std::unique_ptr<INotification> Clone() const override;
    void AboutToBeDeliveredTo(const ObserverRef&, unsigned) const override {}
    void Dump(bool, UINT64) const override {}
    const IObserverSubject& GetObserverSubject() const override { return m_subject; }
    void ProcessMatchingRegisteredObserverSubject(const IObserverSubject&) override {}
    bool IsEqualWithWildcards(const INotification& other) const override;
    bool IsEqualWithWildcardsOnlyOnRight(const INotification& other) const override;

    const EventId& GetEventId() const { return m_subject.GetEventId(); }
    void* GetParam() const { return m_pParameter; }
    const EventObserverSubject& GetEventObserverSubject() const { return m_subject; }

private:
    EventObserverSubject m_subject;
    void* m_pParameter;
};

class KQCORE_API EventWithFeatureNotification : public EventNotification {
public:
    EventWithFeatureNotification(const EventId& event, const FeatureIdWithContext& feature, void* parameter = nullptr);
    EventWithFeatureNotification(const EventWithFeatureNotification& other);
    EventWithFeatureNotification& operator=(const EventWithFeatureNotification& other);
    ~EventWithFeatureNotification() override;

    // Equal events and equal features.
    bool IsEqual(const INotification& other) const override;
    // By event, then by feature; a plain event notification of the same
    // event orders by address.
    bool LessThan(const INotification& other) const override;
    std::unique_ptr<INotification> Clone() const override;

    const FeatureIdWithContext& GetFeatureIdWithContext() const { return m_feature; }
    DataModelIds::tagFeatureEnum GetFeatureEnum() const { return m_feature.GetFeatureId().GetFeatureEnum(); }

private:
    FeatureIdWithContext m_feature;
};
