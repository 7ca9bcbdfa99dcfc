#include "datamodel/datamodeldll/events/EventNotification.h"

#include <functional>

EventNotification::EventNotification(const EventId& event, void* parameter)
    : m_subject(event), m_pParameter(parameter) {}

EventNotification::EventNotification(const EventNotification& other)
    : Notification(other), m_subject(other.m_subject), m_pParameter(other.m_pParameter) {}

EventNotification& EventNotification::operator=(const EventNotification& other) {
    m_subject = other.m_subject;
    m_pParameter = other.m_pParameter;
    return *this;
}

EventNotification::~EventNotification() = default;

bool EventNotification::IsEqual(const INotification& other) const {
    const EventNotification* event = dynamic_cast<const EventNotification*>(&other);
    return event && m_subject.IsEqual(event->m_subject);
}

bool EventNotification::LessThan(const INotification& other) const {
    if (IsEqual(other)) return false;
    const EventNotification* event = dynamic_cast<const EventNotification*>(&other);
    if (!event) return std::less<const void*>()(this, &other);
    return m_subject.LessThan(event->m_subject);
}

std::unique_ptr<INotification> EventNotification::Clone() const {
    return std::unique_ptr<INotification>(new EventNotification(*this));
}

bool EventNotification::IsEqualWithWildcards(const INotification& other) const {
    const EventNotification* event = dynamic_cast<const EventNotification*>(&other);
    return event && m_subject.IsEqualWithWildcards(event->m_subject);
}

bool EventNotification::IsEqualWithWildcardsOnlyOnRight(const INotification& other) const {
    const EventNotification* event = dynamic_cast<const EventNotification*>(&other);
    return event && m_subject.IsEqualWithWildcardsOnlyOnRight(event->m_subject);
}

EventWithFeatureNotification::EventWithFeatureNotification(const EventId& event, const FeatureIdWithContext& feature,
                                                           void* parameter)
    : EventNotification(event, parameter), m_feature(feature) {}

EventWithFeatureNotification::EventWithFeatureNotification(const EventWithFeatureNotification& other)
    : EventNotification(other), m_feature(other.m_feature) {}

EventWithFeatureNotification& EventWithFeatureNotification::operator=(const EventWithFeatureNotification& other) {
    EventNotification::operator=(other);
    m_feature = other.m_feature;
    return *this;
}

EventWithFeatureNotification::~EventWithFeatureNotification() = default;

bool EventWithFeatureNotification::IsEqual(const INotification& other) const {
    if (!EventNotification::IsEqual(other)) return false;
    const EventWithFeatureNotification* withFeature = dynamic_cast<const EventWithFeatureNotification*>(&other);
    return withFeature && m_feature.IsEqual(withFeature->m_feature);
}

bool EventWithFeatureNotification::LessThan(const INotification& other) const {
    if (IsEqual(other)) return false;
    const EventNotification* event = dynamic_cast<const EventNotification*>(&other);
    if (!event) return std::less<const void*>()(this, &other);
    if (GetEventId() != event->GetEventId()) return GetEventId() < event->GetEventId();
    const EventWithFeatureNotification* withFeature = dynamic_cast<const EventWithFeatureNotification*>(&other);
    if (!withFeature) return std::less<const void*>()(this, &other);
    return m_feature.LessThan(withFeature->m_feature);
}

std::unique_ptr<INotification> EventWithFeatureNotification::Clone() const {
    return std::unique_ptr<INotification>(new EventWithFeatureNotification(*this));
}
