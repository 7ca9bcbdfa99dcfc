#pragma once
// EventObserverManager: the registrations for events and their delivery.
// Every event is delivered when it is sent, to the observers of the event
// and then to those of EVENT_ANY, each in priority order. An observer that
// throws a std::exception has the exception passed to the sender; an
// observer that throws anything else is unregistered from the subject it
// was served under, and sending goes on.
#include <memory>
#include <set>
#include <tuple>
#include <vector>
#include "utilities/ground/CZString.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/EventObserverSubject.h"
#include "datamodel/ground/KqCoreApi.h"

class IObserver;

class EventObserverManager {
public:
    explicit EventObserverManager(const CZString& name);
    ~EventObserverManager();
    EventObserverManager(const EventObserverManager&) = delete;
    EventObserverManager& operator=(const EventObserverManager&) = delete;

    void RegisterObserver(IObserver& observer, const EventObserverSubject& subject, unsigned priority);
    void UnregisterObserver(IObserver& observer, const EventObserverSubject& subject, unsigned priority);
    // Sends the notification under its own subject.
    void ProcessEventNotification(const EventNotification& notification);
    bool HasObservers() const;
    void Dump(bool) const {}

private:
    class Delivery;
    // Observer id and priority of one registration under one event.
    using Registration = std::tuple<int, UINT32, UINT32>;

    void ProcessEventNotification(const EventNotification& notification, const EventObserverSubject& subject);

    std::unique_ptr<Delivery> m_manager;
    // The registrations under single events (not EVENT_ANY), so that a
    // delivery knows which subject it serves.
    std::set<Registration> m_exactRegistrations;
};
