#pragma once
// EventObserverSubject: the subject under which observers register for an
// event. The subject of EVENT_ANY has wildcards and matches every event.
#include <memory>
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/IObserverSubject.h"

class KQCORE_API EventObserverSubject : public IObserverSubject {
public:
    explicit EventObserverSubject(const EventId& event);
    EventObserverSubject(const EventObserverSubject& other);
    EventObserverSubject& operator=(const EventObserverSubject& other);
    ~EventObserverSubject() override;

    // The event number.
    unsigned GetHashValue() const override;
    bool IsEqual(const IObserverSubject& other) const override;
    bool IsEqualWithWildcards(const IObserverSubject& other) const override;
    bool IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& other) const override;
    // Against a subject of another type: by address.
    bool LessThan(const IObserverSubject& other) const override;
    std::unique_ptr<IObserverSubject> Clone() const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool, UINT64) const override {}
    void ObserverDump(bool) const override {}
    int GetEnum() const override { return m_event.GetEventEnum(); }

    const EventId& GetEventId() const { return m_event; }
    bool HasParent() const { return m_event.HasParent(); }
    // The subject of EVENT_ANY.
    EventObserverSubject GetParent() const { return EventObserverSubject(m_event.GetParent()); }
    bool operator==(const EventObserverSubject& other) const { return IsEqual(other); }
    bool operator<(const EventObserverSubject& other) const { return LessThan(other); }

private:
    EventId m_event;
};
