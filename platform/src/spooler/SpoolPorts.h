#pragma once
// Ports and their monitors' configuration.
#include <string>
#include <vector>
#include "platform/src/spooler/SpoolStore.h"

namespace kqplatform {
namespace spool {

struct PortRow {
    std::u16string name;
    std::u16string server;  // empty: local
    std::u16string monitor;
    std::u16string description;
    DWORD type = 0x3;  // PORT_TYPE_WRITE | PORT_TYPE_READ
    std::u16string deviceId;
    std::u16string hostName;
    std::u16string ipAddress;
    // The standard TCP/IP monitor's configuration.
    DWORD protocol = 1;  // PROTOCOL_RAWTCP_TYPE
    DWORD portNumber = 9100;
    DWORD snmp = 0;
    std::u16string queue;
};

// The ports of a server (empty: local), the local built-in ones first.
std::vector<PortRow> PortsOf(SqlConnection& db, const std::u16string& server);
// Adds or replaces a port.
void SavePort(SqlConnection& db, const PortRow& port);

// Whether a monitor answers ",XcvMonitor <name>".
bool IsTransceiveMonitor(const std::u16string& monitor);

extern const char16_t* const kTcpMonitor;
extern const char16_t* const kLocalMonitor;
extern const char16_t* const kWsdMonitor;

}  // namespace spool
}  // namespace kqplatform
