#include "datamodel/datamodeldll/events/EventObserverSubject.h"

#include <functional>

namespace {
const EventObserverSubject* AsEventSubject(const IObserverSubject& subject) {
    if (subject.GetIObserverSubjectType() != IObserverSubject::IOSET_EVENT) return nullptr;
    return static_cast<const EventObserverSubject*>(&subject);
}
}  // namespace

EventObserverSubject::EventObserverSubject(const EventId& event)
    : IObserverSubject(IOSET_EVENT, event.IsWildcard()), m_event(event) {}

EventObserverSubject::EventObserverSubject(const EventObserverSubject& other)
    : IObserverSubject(other), m_event(other.m_event) {}

EventObserverSubject& EventObserverSubject::operator=(const EventObserverSubject& other) {
    IObserverSubject::operator=(other);
    m_event = other.m_event;
    return *this;
}

EventObserverSubject::~EventObserverSubject() = default;

unsigned EventObserverSubject::GetHashValue() const { return static_cast<unsigned>(m_event.GetEventEnum()); }

bool EventObserverSubject::IsEqual(const IObserverSubject& other) const {
    const EventObserverSubject* event = AsEventSubject(other);
    return event && event->m_event == m_event;
}

bool EventObserverSubject::IsEqualWithWildcards(const IObserverSubject& other) const {
    const EventObserverSubject* event = AsEventSubject(other);
    return event && m_event.IsEqualWithWildcards(event->m_event);
}

bool EventObserverSubject::IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& other) const {
    const EventObserverSubject* event = AsEventSubject(other);
    return event && m_event.IsEqualWithWildcardsOnlyOnRight(event->m_event);
}

bool EventObserverSubject::LessThan(const IObserverSubject& other) const {
    const EventObserverSubject* event = AsEventSubject(other);
    if (!event) return std::less<const void*>()(this, &other);
    return m_event < event->m_event;
}

std::unique_ptr<IObserverSubject> EventObserverSubject::Clone() const {
    return std::unique_ptr<IObserverSubject>(new EventObserverSubject(*this));
}

CZString EventObserverSubject::GetDumpDisplayString(bool) const { return m_event.GetDumpDisplayString(); }
