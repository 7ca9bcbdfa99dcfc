#include "deviceinterface/DeviceSnmp.h"

#include <cstring>

namespace {

void Clear(SimpleOID& record) {
    std::memset(record.value, 0, sizeof record.value);
    record.type = 0;
    record.intValue = 0;
    record.length = 0;
}

}  // namespace

DeviceSnmp::DeviceSnmp(HANDLE stopEvent, const CZString& community) : m_session(stopEvent) {
    m_session.UseCommunity(community);
}

SimpleOID DeviceSnmp::Record(const CZString& oid) {
    SimpleOID record{};
    const int length = oid.GetLength() < 511 ? oid.GetLength() : 511;
    std::memcpy(record.oid, oid.c_str(), static_cast<size_t>(length) * sizeof(WCHAR));
    return record;
}

bool DeviceSnmp::GetOne(const CZString& address, SimpleOID& record) {
    Clear(record);
    return m_session.Get(address, record);
}

bool DeviceSnmp::GetMany(const CZString& address, std::vector<SimpleOID>& records) {
    for (SimpleOID& record : records) Clear(record);
    if (records.empty()) return false;
    return m_session.GetMany(address, records.data(), static_cast<int>(records.size()));
}

SnmpWalk::End DeviceSnmp::Walk(const CZString& address, const CZString& column, const SnmpWalk::Visitor& visit,
                               int maxRows) {
    return m_session.Walk(address, column, visit, maxRows);
}
