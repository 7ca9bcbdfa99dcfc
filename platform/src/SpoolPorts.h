#pragma once
// Ports and their monitors' configuration.
#include <string>
#include <vector>
#include "platform/src/SpoolStore.h"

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
};

// The ports of a server (empty: local), the local built-in ones first.
std::vector<PortRow> PortsOf(SqlConnection& db, const std::u16string& server);
// Adds or replaces a port.
void SavePort(SqlConnection& db, const PortRow& port);

extern const char16_t* const kTcpMonitor;
extern const char16_t* const kWsdMonitor;

}  // namespace spool
}  // namespace kqplatform
