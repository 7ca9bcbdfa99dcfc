#include "utilities/observermanager/Notification.h"

#include <typeinfo>
#include "utilities/ground/ThrowSupport.h"

INotification::~INotification() = default;

void INotification::Dump(bool, UINT64) const {}

Notification::~Notification() = default;

std::unique_ptr<Notification> Notification::CloneNotification() const {
    std::unique_ptr<INotification> clone = Clone();
    // A clone of this notification's own class is a Notification: only
    // another class needs the cast's search.
    if (const INotification* made = clone.get())
        if (typeid(*made) == typeid(*this))
            return std::unique_ptr<Notification>(static_cast<Notification*>(clone.release()));
    if (dynamic_cast<Notification*>(clone.get()) == nullptr) {
        ZLR_THROW(ExceptionInvalidArgument, u"%s::Clone did not give a Notification",
                  GetRunTimeClassName(typeid(*this)).c_str());
    }
    return std::unique_ptr<Notification>(static_cast<Notification*>(clone.release()));
}
