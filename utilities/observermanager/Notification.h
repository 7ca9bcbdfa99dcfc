#pragma once
// INotification and Notification: one event delivered through the observer
// managers. The concrete notifications (events, feature changes) derive
// from Notification; a NotificationBundle is the other kind of INotification.
#include <memory>
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SmallBlockCache.h"
#include "platform/system/WinTypes.h"

class IObserverSubject;
class Notification;
class ObserverRef;

class KQUTIL_API INotification {
public:
    virtual ~INotification();
    KQ_SMALL_BLOCKS
    virtual bool IsEqual(const INotification& other) const = 0;
    virtual bool LessThan(const INotification& other) const = 0;
    virtual std::unique_ptr<INotification> Clone() const = 0;
    virtual void AboutToBeDeliveredTo(const ObserverRef& reference, unsigned priority) const = 0;
    virtual void Dump(bool verbose, UINT64 categoryMask) const;

    bool operator==(const INotification& other) const { return IsEqual(other); }
    bool operator<(const INotification& other) const { return LessThan(other); }

protected:
    INotification() = default;
    INotification(const INotification&) = default;
    INotification& operator=(const INotification&) = default;
};

class KQUTIL_API Notification : public INotification {
public:
    ~Notification() override;
    void Dump(bool verbose, UINT64 categoryMask) const override = 0;
    // The subject this notification is sent for.
    virtual const IObserverSubject& GetObserverSubject() const = 0;
    // Called on the delivered copy with the registered subject that matched.
    virtual void ProcessMatchingRegisteredObserverSubject(const IObserverSubject& registered) = 0;
    virtual bool IsEqualWithWildcards(const INotification& other) const = 0;
    virtual bool IsEqualWithWildcardsOnlyOnRight(const INotification& other) const = 0;

    // Clone as a Notification. Raises ExceptionInvalidArgument when Clone
    // gives nothing or an object of another kind.
    std::unique_ptr<Notification> CloneNotification() const;

protected:
    Notification() = default;
    Notification(const Notification&) = default;
    Notification& operator=(const Notification&) { return *this; }
};
