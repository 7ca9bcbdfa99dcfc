#pragma once
// ObserverRef: one registration of an observer with a priority. Made only
// by IObserver::GetObserverRef and shared between the observer, the
// managers and the staging areas. Ordered by priority, then observer id.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SmallBlockCache.h"
#include "platform/system/WinTypes.h"

class INotification;
class IObserver;

class KQUTIL_API ObserverRef {
public:
    virtual ~ObserverRef();
    KQ_SMALL_BLOCKS
    ObserverRef(const ObserverRef&) = delete;
    ObserverRef& operator=(const ObserverRef&) = delete;

    // Forwards to the observer with this reference's priority (the second
    // argument is not used); nothing when the observer is gone. Exceptions
    // of the observer pass unchanged.
    virtual void ProcessNotification(const INotification& notification, unsigned ignored);
    virtual CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool verbose) const;

    UINT32 GetObserverId() const { return m_uiObserverId; }
    UINT32 GetObserverPriority() const { return m_uiPriority; }
    bool DoesObserverExist() const { return m_observerExists; }
    // The last copy of the reference deletes the observer, if it still exists.
    void TakeOwnership() { m_ownsObserver = true; }
    // Called by the observer's destructor.
    void ObserverBeingDestroyed();
    // How many references have been told so in this process; managers
    // compare it to know whether references of destroyed observers may
    // have appeared since they last looked.
    static UINT64 GetDestroyedObserverCount();

    bool operator==(const ObserverRef& other) const;
    bool operator<(const ObserverRef& other) const;

private:
    friend class IObserver;
    ObserverRef(IObserver* observer, unsigned priority);

    IObserver* m_observer;
    bool m_ownsObserver;
    UINT32 m_uiObserverId;
    bool m_observerExists;
    UINT32 m_uiPriority;
};
