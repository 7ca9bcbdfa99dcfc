#pragma once
// NotificationDeferral: held while the engine changes several settings; the
// host's change notifications wait until the last one held is destroyed.
// The data model's settings notifications implement it.
class NotificationDeferral {
public:
    NotificationDeferral() = default;
    NotificationDeferral(const NotificationDeferral&) = delete;
    NotificationDeferral& operator=(const NotificationDeferral&) = delete;
    virtual ~NotificationDeferral() = default;
};
