#pragma once
// Small concrete subjects, notifications and a recording observer for the
// observer framework's tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/IObserverSubject.h"
#include "utilities/observermanager/Notification.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace observertest {

// A key of -1 is the wildcard: it matches every key.
const int kAny = -1;

class TestSubject : public IObserverSubject {
public:
    explicit TestSubject(int key, IObserverSubjectEnum type = IOSET_EVENT)
        : IObserverSubject(type, key == kAny), m_key(key) {}
    TestSubject(const TestSubject&) = default;
    TestSubject& operator=(const TestSubject& other) {
        IObserverSubject::operator=(other);
        m_key = other.m_key;
        return *this;
    }
    int Key() const { return m_key; }

    unsigned GetHashValue() const override { return static_cast<unsigned>(m_key); }
    bool IsEqual(const IObserverSubject& other) const override { return m_key == KeyOf(other); }
    bool IsEqualWithWildcards(const IObserverSubject& other) const override {
        return m_key == kAny || KeyOf(other) == kAny || m_key == KeyOf(other);
    }
    bool IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& other) const override {
        return KeyOf(other) == kAny || m_key == KeyOf(other);
    }
    bool LessThan(const IObserverSubject& other) const override { return m_key < KeyOf(other); }
    std::unique_ptr<IObserverSubject> Clone() const override {
        return std::unique_ptr<IObserverSubject>(new TestSubject(*this));
    }
    void Dump(bool, UINT64) const override {}
    void ObserverDump(bool) const override {}
    int GetEnum() const override { return m_key; }

private:
    static int KeyOf(const IObserverSubject& other) { return dynamic_cast<const TestSubject&>(other).m_key; }
    int m_key;
};

// A notification for subject key with a value; a value of kAny matches
// every value in the wildcard comparisons.
class TestNotification : public Notification {
public:
    TestNotification(int key, int value) : m_subject(key), m_value(value) {}
    TestNotification(const TestNotification&) = default;

    int Key() const { return m_subject.Key(); }
    int Value() const { return m_value; }
    // The registered subject the delivered copy was matched with (-2: none).
    int MatchedKey() const { return m_matchedKey; }
    std::string Text() const { return std::to_string(Key()) + "." + std::to_string(m_value); }

    bool IsEqual(const INotification& other) const override {
        const TestNotification* n = dynamic_cast<const TestNotification*>(&other);
        return n != nullptr && n->Key() == Key() && n->m_value == m_value;
    }
    bool LessThan(const INotification& other) const override {
        const TestNotification& n = dynamic_cast<const TestNotification&>(other);
        return Key() != n.Key() ? Key() < n.Key() : m_value < n.m_value;
    }
    std::unique_ptr<INotification> Clone() const override {
        return std::unique_ptr<INotification>(new TestNotification(*this));
    }
    void AboutToBeDeliveredTo(const ObserverRef&, unsigned) const override {}
    void Dump(bool, UINT64) const override {}
    const IObserverSubject& GetObserverSubject() const override { return m_subject; }
    void ProcessMatchingRegisteredObserverSubject(const IObserverSubject& registered) override {
        m_matchedKey = dynamic_cast<const TestSubject&>(registered).Key();
    }
    bool IsEqualWithWildcards(const INotification& other) const override {
        const TestNotification* n = dynamic_cast<const TestNotification*>(&other);
        return n != nullptr && m_subject.IsEqualWithWildcards(n->m_subject) &&
               (m_value == kAny || n->m_value == kAny || m_value == n->m_value);
    }
    bool IsEqualWithWildcardsOnlyOnRight(const INotification& other) const override {
        const TestNotification* n = dynamic_cast<const TestNotification*>(&other);
        return n != nullptr && m_subject.IsEqualWithWildcardsOnlyOnRight(n->m_subject) &&
               (n->m_value == kAny || m_value == n->m_value);
    }

private:
    TestSubject m_subject;
    int m_value;
    int m_matchedKey = -2;
};

// "1.2" for a single notification, "[1.1,1.2]" for a bundle.
inline std::string Describe(const INotification& notification) {
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        std::string text = "[";
        NotificationBundleIterator it = bundle->GetIterator();
        while (it.MoreNotifications()) {
            if (text.size() > 1) text += ",";
            text += dynamic_cast<const TestNotification&>(it.GetNext()).Text();
        }
        return text + "]";
    }
    return dynamic_cast<const TestNotification&>(notification).Text();
}

// Writes "<name>:<notification>" into a shared log for every delivery, then
// runs its hook.
class Recorder : public IObserver {
public:
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(&log) {}

    void ProcessNotification(const INotification& notification, unsigned priority) override {
        lastPriority = priority;
        if (const TestNotification* single = dynamic_cast<const TestNotification*>(&notification)) {
            lastMatchedKey = single->MatchedKey();
        }
        m_log->push_back(m_name + ":" + Describe(notification));
        if (onNotify) onNotify(notification);
    }

    std::function<void(const INotification&)> onNotify;
    unsigned lastPriority = 0;
    int lastMatchedKey = -2;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

}  // namespace observertest
