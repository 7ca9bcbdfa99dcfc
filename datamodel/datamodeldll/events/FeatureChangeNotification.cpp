/*
 * Wraps a feature change subject as a notification that can be compared, ordered, cloned and
 * matched against registrations. The subject is fixed at construction, while the registered
 * setting stays null until ProcessMatchingRegisteredObserverSubject stores the one that matched.
 * Equality and order take both parts into account, but the wildcard comparisons look at the
 * subject alone.
 */
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"

#include <functional>
#include <typeinfo>

namespace {

// The other notification as one of this class, or null. The class itself is
// told by its type's identity first: a bundle's set compares its members on
// every insert, and a dynamic cast costs more than the rest of the test.
const FeatureChangeNotification* AsFeatureChange(const INotification& other) {
    if (typeid(other) == typeid(FeatureChangeNotification))
        return static_cast<const FeatureChangeNotification*>(&other);
    // Reached by classes derived from this one, which the exact type test misses, and by unrelated
    // notifications, for which the pointer cast gives null.
    return dynamic_cast<const FeatureChangeNotification*>(&other);
}

}  // namespace

FeatureChangeNotification::FeatureChangeNotification(const SettingsInstanceId& instance, const SettingPtr& setting,
                                                     const FeatureChangeId& change)
    : m_subject(instance, setting, change) {}

FeatureChangeNotification::FeatureChangeNotification(const FeatureChangeNotification& other)
    : Notification(other), m_subject(other.m_subject), m_spRegisteredSetting(other.m_spRegisteredSetting) {}

FeatureChangeNotification& FeatureChangeNotification::operator=(const FeatureChangeNotification& other) {
    if (this == &other) return *this;
    m_subject = other.m_subject;
    m_spRegisteredSetting = other.m_spRegisteredSetting;
    return *this;
}

FeatureChangeNotification::~FeatureChangeNotification() = default;

bool FeatureChangeNotification::IsEqual(const INotification& other) const {
    const FeatureChangeNotification* change = AsFeatureChange(other);
    if (!change || !m_subject.IsEqual(change->m_subject)) return false;
    const SettingIdWithContext* mine = m_spRegisteredSetting.Get();
    const SettingIdWithContext* theirs = change->m_spRegisteredSetting.Get();
    // If either registered setting is missing, the two are equal just when both are, so the
    // dereferences below never meet a null.
    if (!mine || !theirs) return !mine && !theirs;
    return mine == theirs || mine->IsEqual(*theirs);
}

bool FeatureChangeNotification::LessThan(const INotification& other) const {
    const FeatureChangeNotification* change = AsFeatureChange(other);
    // With no common fields to compare, the address at least gives a fixed order; std::less is
    // defined for unrelated pointers, where a plain < need not be.
    if (!change) return std::less<const void*>()(this, &other);
    // The subjects' order starts with their hashes, which tell most pairs
    // apart (a bundle's set compares on every insert).
    const unsigned hash = m_subject.GetHashValue(), otherHash = change->m_subject.GetHashValue();
    if (hash != otherHash) return hash < otherHash;
    if (m_subject.LessThan(change->m_subject)) return true;
    // Asking in both directions is what proves the subjects equal; only then may the registered
    // setting decide, or the order would contradict itself.
    if (change->m_subject.LessThan(m_subject)) return false;
    const SettingIdWithContext* mine = m_spRegisteredSetting.Get();
    const SettingIdWithContext* theirs = change->m_spRegisteredSetting.Get();
    if (!mine) return theirs != nullptr;
    if (!theirs) return false;
    // Copies share the path object, so one pointer on both sides means neither is less, and the
    // comparison of the paths is saved.
    if (mine == theirs) return false;
    return mine->LessThan(*theirs);
}

std::unique_ptr<INotification> FeatureChangeNotification::Clone() const {
    return std::unique_ptr<INotification>(new FeatureChangeNotification(*this));
}

void FeatureChangeNotification::ProcessMatchingRegisteredObserverSubject(const IObserverSubject& registered) {
    // The type tag must be tested before the static cast, which checks nothing itself. A subject
    // of another type leaves the stored setting as it was.
    if (registered.GetIObserverSubjectType() != IObserverSubject::IOSET_FEATURECHANGE) return;
    m_spRegisteredSetting = static_cast<const FeatureChangeObserverSubject&>(registered).GetSharedSettingIdWithContext();
}

bool FeatureChangeNotification::IsEqualWithWildcards(const INotification& other) const {
    // The registered setting is left out on purpose of matching: a copy that has one still matches
    // the same subjects as a copy without.
    const FeatureChangeNotification* change = AsFeatureChange(other);
    return change && m_subject.IsEqualWithWildcards(change->m_subject);
}

bool FeatureChangeNotification::IsEqualWithWildcardsOnlyOnRight(const INotification& other) const {
    const FeatureChangeNotification* change = AsFeatureChange(other);
    return change && m_subject.IsEqualWithWildcardsOnlyOnRight(change->m_subject);
}
