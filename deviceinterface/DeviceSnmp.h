#pragma once
// DeviceSnmp: the SNMP questions of the device-status readers over the one
// bound transaction of kqcore (ComsDelayLoad::SnmpSession), with the
// readers' conventions: values zeroed before each question, a row cap for
// status walks. Every walk is SnmpWalk's: arc by arc, strictly increasing,
// capped.
#include <vector>
#include "communications/commdll/SimpleOID.h"
#include "communications/commdll/SnmpWalk.h"
#include "datamodel/ground/KqCoreApi.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class DeviceSnmp {
public:
    // Rows a status walk reads at most.
    enum { kMaxWalkRows = 256 };

    // The stop event cancels a question in progress; a community that is not
    // empty is the read and the write community.
    DeviceSnmp(HANDLE stopEvent, const CZString& community);
    DeviceSnmp(const DeviceSnmp&) = delete;
    DeviceSnmp& operator=(const DeviceSnmp&) = delete;

    // A zeroed record naming oid (at most 511 characters).
    static SimpleOID Record(const CZString& oid);

    bool GetOne(const CZString& address, SimpleOID& record);
    // All records in one request; values are zeroed first, so a failed
    // request leaves them empty and zero.
    bool GetMany(const CZString& address, std::vector<SimpleOID>& records);
    SnmpWalk::End Walk(const CZString& address, const CZString& column, const SnmpWalk::Visitor& visit,
                       int maxRows = kMaxWalkRows);

private:
    ComsDelayLoad::SnmpSession m_session;
};
