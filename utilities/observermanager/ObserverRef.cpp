#include "utilities/observermanager/ObserverRef.h"

#include <atomic>
#include "utilities/ground/DebugMessageCategories.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/Notification.h"

ObserverRef::ObserverRef(IObserver* observer, unsigned priority)
    : m_observer(observer), m_ownsObserver(false), m_uiObserverId(0), m_observerExists(true), m_uiPriority(priority) {}

ObserverRef::~ObserverRef() {
    if (m_observerExists && m_ownsObserver) {
        try {
            delete m_observer;
        } catch (...) {
        }
    }
}

void ObserverRef::ProcessNotification(const INotification& notification, unsigned) {
    if (!m_observerExists) return;
    notification.Dump(false, DebugCategory::Observer);
    m_observer->ProcessNotification(notification, m_uiPriority);
}

CZString ObserverRef::GetDumpDisplayString(bool) const { return CZString(); }

void ObserverRef::Dump(bool) const {}

namespace {
std::atomic<UINT64>& DestroyedObservers() {
    static std::atomic<UINT64> count(0);
    return count;
}
}  // namespace

void ObserverRef::ObserverBeingDestroyed() {
    m_observerExists = false;
    m_observer = nullptr;
    DestroyedObservers().fetch_add(1, std::memory_order_relaxed);
}

UINT64 ObserverRef::GetDestroyedObserverCount() { return DestroyedObservers().load(std::memory_order_relaxed); }

bool ObserverRef::operator==(const ObserverRef& other) const {
    return m_uiPriority == other.m_uiPriority && m_uiObserverId == other.m_uiObserverId;
}

bool ObserverRef::operator<(const ObserverRef& other) const {
    if (m_uiPriority != other.m_uiPriority) return m_uiPriority < other.m_uiPriority;
    return m_uiObserverId < other.m_uiObserverId;
}
