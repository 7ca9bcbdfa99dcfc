#include "datamodel/datamodeldll/events/EventObserverManager.h"

#include <exception>
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/ObserverManager.h"
#include "utilities/observermanager/ObserverRef.h"

// The framework's manager with the event rule for throwing observers. One
// frame per send in progress records the observers already served under
// the event itself: the exact subject is served before EVENT_ANY.
class EventObserverManager::Delivery : public ObserverManager {
public:
    Delivery(const CZString& name, std::set<Registration>& exact) : ObserverManager(name, true), m_exact(exact) {}

    struct Frame {
        const EventObserverSubject* subject;
        std::set<std::pair<UINT32, UINT32>> servedExactly;
    };
    std::vector<Frame> frames;

protected:
    void DeliverNotification(const SharedPtr<ObserverRef>& reference, const Notification& notification) override {
        if (frames.empty()) {
            ObserverManager::DeliverNotification(reference, notification);
            return;
        }
        const EventObserverSubject served = ServedSubject(*reference);
        try {
            ObserverManager::DeliverNotification(reference, notification);
        } catch (const std::exception&) {
            throw;
        } catch (...) {
            UnregisterObserver(reference, served);
            m_exact.erase(Registration(served.GetEnum(), reference->GetObserverId(), reference->GetObserverPriority()));
        }
    }

private:
    EventObserverSubject ServedSubject(const ObserverRef& reference) {
        Frame& frame = frames.back();
        const EventId& event = frame.subject->GetEventId();
        const std::pair<UINT32, UINT32> key(reference.GetObserverId(), reference.GetObserverPriority());
        if (!event.IsWildcard() && m_exact.count(Registration(event.GetEventEnum(), key.first, key.second)) &&
            frame.servedExactly.insert(key).second)
            return *frame.subject;
        return EventObserverSubject(EventId(DataModelIds::EVENT_ANY));
    }

    std::set<Registration>& m_exact;
};

EventObserverManager::EventObserverManager(const CZString& name)
    : m_manager(new Delivery(name, m_exactRegistrations)) {}

EventObserverManager::~EventObserverManager() = default;

void EventObserverManager::RegisterObserver(IObserver& observer, const EventObserverSubject& subject,
                                            unsigned priority) {
    m_manager->RegisterObserver(observer.GetObserverRef(priority), subject);
    if (!subject.GetEventId().IsWildcard())
        m_exactRegistrations.insert(Registration(subject.GetEnum(), observer.GetObserverId(), priority));
}

void EventObserverManager::UnregisterObserver(IObserver& observer, const EventObserverSubject& subject,
                                              unsigned priority) {
    m_manager->UnregisterObserver(observer.GetObserverRef(priority), subject);
    m_exactRegistrations.erase(Registration(subject.GetEnum(), observer.GetObserverId(), priority));
}

void EventObserverManager::ProcessEventNotification(const EventNotification& notification) {
    ProcessEventNotification(notification, notification.GetEventObserverSubject());
}

void EventObserverManager::ProcessEventNotification(const EventNotification& notification,
                                                    const EventObserverSubject& subject) {
    struct FrameScope {
        explicit FrameScope(Delivery& d, const EventObserverSubject& s) : delivery(d) {
            delivery.frames.push_back(Delivery::Frame{&s, {}});
        }
        ~FrameScope() { delivery.frames.pop_back(); }
        Delivery& delivery;
    } frame(*m_manager, subject);
    m_manager->SendNotification(notification, subject);
}

bool EventObserverManager::HasObservers() const { return m_manager->HasObservers(); }
