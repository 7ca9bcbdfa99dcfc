#pragma once
// IObserver: the receiver of notifications. An observer hands out
// ObserverRef registrations (GetObserverRef) and, when destroyed, marks
// every one of them as observer-gone, so managers that still hold them
// never call it again.
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SharedPtr.h"
#include "platform/system/WinTypes.h"

class INotification;
class ObserverRef;

class KQUTIL_API IObserver {
public:
    IObserver();
    // A copy is a new observer: a fresh id and no references.
    IObserver(const IObserver& other);
    // Keeps this observer's id and references.
    IObserver& operator=(const IObserver& other);
    virtual ~IObserver();

    virtual UINT32 GetObserverId() const;
    // notification is a single Notification or a NotificationBundle; priority
    // is the one the observer was registered with.
    virtual void ProcessNotification(const INotification& notification, unsigned priority) = 0;
    // "IObserver <run-time class name>"
    virtual CZString GetObserverClassNameHeirarchy() const;
    virtual CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool verbose) const;

    // A new registration of this observer with the given priority (0: deliver
    // at once; others: staged, lower values first). Every call makes a new
    // reference, which the observer tracks until it is destroyed or until
    // nothing else holds it.
    SharedPtr<ObserverRef> GetObserverRef(unsigned priority);

private:
    // Every reference handed out. Kept by identity, not by ObserverRef order:
    // two references with the same priority are equal in that order and must
    // both be told when the observer goes.
    std::vector<SharedPtr<ObserverRef>> m_observerRefs;
    // The count at which the references held only here are dropped next.
    size_t m_nextSweep;
    UINT32 m_uiObserverId;

    static UINT32 s_uiLastObserverId;
};
