#include "utilities/observermanager/IObserver.h"

#include <algorithm>
#include <typeinfo>
#include "utilities/observermanager/ObserverRef.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

UINT32 IObserver::s_uiLastObserverId = 0;

namespace {
constexpr size_t kFirstSweep = 16;
}  // namespace

// Observers are made on several threads at once (the printers' status
// threads): each takes the next number atomically, so no two share one.
IObserver::IObserver()
    : m_nextSweep(kFirstSweep), m_uiObserverId(__atomic_add_fetch(&s_uiLastObserverId, 1, __ATOMIC_RELAXED)) {}

IObserver::IObserver(const IObserver&)
    : m_nextSweep(kFirstSweep), m_uiObserverId(__atomic_add_fetch(&s_uiLastObserverId, 1, __ATOMIC_RELAXED)) {}

IObserver& IObserver::operator=(const IObserver&) { return *this; }

IObserver::~IObserver() {
    for (SharedPtr<ObserverRef>& reference : m_observerRefs) reference->ObserverBeingDestroyed();
}

UINT32 IObserver::GetObserverId() const { return m_uiObserverId; }

CZString IObserver::GetObserverClassNameHeirarchy() const {
    return ZelorUtilities::SafeFormatString(u"IObserver %s", GetRunTimeClassName(typeid(*this)).c_str());
}

CZString IObserver::GetDumpDisplayString(bool) const { return GetObserverClassNameHeirarchy(); }

void IObserver::Dump(bool) const {}

SharedPtr<ObserverRef> IObserver::GetObserverRef(unsigned priority) {
    // Observers that register and unregister all the time would otherwise
    // keep every reference they ever handed out: the ones nobody else holds
    // can no longer be told anything, so they go, at doubling sizes.
    if (m_observerRefs.size() >= m_nextSweep) {
        m_observerRefs.erase(std::remove_if(m_observerRefs.begin(), m_observerRefs.end(),
                                            [](const SharedPtr<ObserverRef>& r) { return r.GetReferenceCount() == 1; }),
                             m_observerRefs.end());
        m_nextSweep = std::max(kFirstSweep, 2 * m_observerRefs.size());
    }
    SharedPtr<ObserverRef> reference(new ObserverRef(this, priority));
    m_observerRefs.push_back(reference);
    reference->m_uiObserverId = GetObserverId();
    return reference;
}
