#include "datamodel/datamodeldll/dictionaries/EventId.h"

#include <algorithm>
#include "datamodel/datamodeldll/dictionaries/EventIdRows.h"

bool EventId::IsEqualWithWildcards(const EventId& other) const {
    return m_eEvent == other.m_eEvent || IsWildcard() || other.IsWildcard();
}

bool EventId::IsEqualWithWildcardsOnlyOnRight(const EventId& pattern) const {
    return m_eEvent == pattern.m_eEvent || pattern.IsWildcard();
}

CZString EventId::GetDebugDisplayString(DataModelIds::EventEnum event) {
    const EventIdRows::Row* end = EventIdRows::kRows + EventIdRows::kRowCount;
    const EventIdRows::Row* found = std::lower_bound(
        EventIdRows::kRows, end, event, [](const EventIdRows::Row& row, int number) { return row.number < number; });
    if (found == end || found->event != event) return CZString("UNKNOWN!");
    return CZString(found->name);
}

CZString EventId::GetDumpDisplayString() const {
    CZString text;
    text.Format(u"EventId: %s", GetDebugDisplayString(m_eEvent).c_str());
    return text;
}
