#pragma once
// EventId: one event of the data model. EVENT_ANY is the only wildcard and
// the parent of every other event.
#include "utilities/ground/CZString.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class KQCORE_API EventId {
public:
    EventId() : m_eEvent(DataModelIds::EVENT_ANY) {}
    EventId(DataModelIds::EventEnum event) : m_eEvent(event) {}
    EventId(const EventId& other) = default;
    EventId& operator=(const EventId& other) = default;
    ~EventId() = default;

    DataModelIds::EventEnum GetEventEnum() const { return m_eEvent; }
    bool operator==(const EventId& other) const { return m_eEvent == other.m_eEvent; }
    bool operator!=(const EventId& other) const { return m_eEvent != other.m_eEvent; }
    bool operator<(const EventId& other) const { return m_eEvent < other.m_eEvent; }

    bool IsWildcard() const { return m_eEvent == DataModelIds::EVENT_ANY; }
    bool HasParent() const { return !IsWildcard(); }
    EventId GetParent() const { return EventId(DataModelIds::EVENT_ANY); }
    // Equal, or either side is EVENT_ANY.
    bool IsEqualWithWildcards(const EventId& other) const;
    // Equal, or pattern is EVENT_ANY.
    bool IsEqualWithWildcardsOnlyOnRight(const EventId& pattern) const;

    // The event's name; "UNKNOWN!" for a number without one.
    static CZString GetDebugDisplayString(DataModelIds::EventEnum event);
    // "EventId: <name>"
    CZString GetDumpDisplayString() const;
    void Dump() const {}

private:
    DataModelIds::EventEnum m_eEvent;
};
