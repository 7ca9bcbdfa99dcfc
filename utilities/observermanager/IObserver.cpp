#include "utilities/observermanager/IObserver.h"

#include <typeinfo>
#include "utilities/observermanager/ObserverRef.h"
#include "utilities/debuggingandexceptions/ZelorException.h"
#include "utilities/utilitiesdll/ZelorUtilities.h"

UINT32 IObserver::s_uiLastObserverId = 0;

IObserver::IObserver() : m_uiObserverId(++s_uiLastObserverId) {}

IObserver::IObserver(const IObserver&) : m_uiObserverId(++s_uiLastObserverId) {}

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
    SharedPtr<ObserverRef> reference(new ObserverRef(this, priority));
    m_observerRefs.push_back(reference);
    reference->m_uiObserverId = GetObserverId();
    return reference;
}
