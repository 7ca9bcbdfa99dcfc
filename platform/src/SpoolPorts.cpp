// Ports, and the transceive calls of their monitors.
#include "platform/src/SpoolPorts.h"

#include "platform/src/PathText.h"
#include "platform/src/SpoolBuffer.h"
#include "platform/src/SpoolPrinters.h"
#include "platform/WinError.h"
#include "platform/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace kqplatform {
namespace spool {

const char16_t* const kTcpMonitor = u"Standard TCP/IP Port";
const char16_t* const kWsdMonitor = u"WSD Port";

std::vector<PortRow> PortsOf(SqlConnection& db, const std::u16string& server) {
    std::vector<PortRow> ports;
    std::u16string key = IsLocalServer(server) ? std::u16string() : server;
    if (key.empty()) {
        ports.push_back({u"LPT1:", u"", u"Local Port", u"Local Port", PORT_TYPE_WRITE | PORT_TYPE_READ, u"", u"", u""});
        ports.push_back({u"COM1:", u"", u"Local Port", u"Local Port", PORT_TYPE_WRITE | PORT_TYPE_READ, u"", u"", u""});
        ports.push_back({u"FILE:", u"", u"Local Port", u"Local Port", PORT_TYPE_WRITE, u"", u"", u""});
    }
    SqlStatement q(db,
                   "SELECT name, monitor, description, type, device_id, host_name, ip_address FROM ports "
                   "WHERE server_fold = ?1 ORDER BY seq");
    q.BindBlob(1, Folded(key));
    while (q.Step()) {
        PortRow row;
        row.name = TextAt(q, 0);
        row.server = key;
        row.monitor = TextAt(q, 1);
        row.description = TextAt(q, 2);
        row.type = static_cast<DWORD>(q.Int(3));
        row.deviceId = TextAt(q, 4);
        row.hostName = TextAt(q, 5);
        row.ipAddress = TextAt(q, 6);
        ports.push_back(row);
    }
    return ports;
}

void SavePort(SqlConnection& db, const PortRow& port) {
    std::u16string key = IsLocalServer(port.server) ? std::u16string() : port.server;
    SqlStatement remove(db, "DELETE FROM ports WHERE server_fold = ?1 AND fold = ?2");
    remove.BindBlob(1, Folded(key)).BindBlob(2, Folded(port.name)).Run();
    SqlStatement q(db,
                   "INSERT INTO ports(name, fold, server_fold, monitor, description, type, device_id, host_name, "
                   "ip_address) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    q.BindBlob(1, Bytes(port.name)).BindBlob(2, Folded(port.name)).BindBlob(3, Folded(key));
    q.BindBlob(4, Bytes(port.monitor)).BindBlob(5, Bytes(port.description)).Bind(6, port.type);
    q.BindBlob(7, Bytes(port.deviceId)).BindBlob(8, Bytes(port.hostName)).BindBlob(9, Bytes(port.ipAddress));
    q.Run();
}

}  // namespace spool
}  // namespace kqplatform

BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
    return GuardedBool([&]() -> DWORD {
        if (pcbNeeded == nullptr || pcReturned == nullptr) return ERROR_INVALID_PARAMETER;
        *pcReturned = 0;
        std::u16string server = WideFrom(pName);
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::vector<PortRow> ports = PortsOf(db, server);
            if (!IsLocalServer(server) && ports.empty()) return ERROR_INVALID_NAME;
            DWORD status;
            if (Level == 1) {
                status = PackRecords<PORT_INFO_1W>(
                    ports.size(), [&](size_t i, PORT_INFO_1W& r, Packer& p) { r.pName = p.Text(ports[i].name); }, pPort,
                    cbBuf, pcbNeeded);
            } else if (Level == 2) {
                status = PackRecords<PORT_INFO_2W>(
                    ports.size(),
                    [&](size_t i, PORT_INFO_2W& r, Packer& p) {
                        r.pPortName = p.Text(ports[i].name);
                        r.pMonitorName = p.Text(ports[i].monitor);
                        r.pDescription = p.Text(ports[i].description);
                        r.fPortType = ports[i].type;
                        r.Reserved = 0;
                    },
                    pPort, cbBuf, pcbNeeded);
            } else {
                return ERROR_INVALID_LEVEL;
            }
            if (status == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(ports.size());
            return status;
        });
    });
}

BOOL XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE pOutputData,
              DWORD cbOutputData, PDWORD pcbOutputNeeded, PDWORD pdwStatus) {
    return GuardedBool([&]() -> DWORD {
        std::optional<SpoolHandle> handle = FindSpoolHandle(hXcv);
        if (!handle || handle->kind != HandleKind::Xcv) return ERROR_INVALID_HANDLE;
        if (pszDataName == nullptr || pcbOutputNeeded == nullptr || pdwStatus == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        std::optional<PortRow> port = SpoolStore::Current()->Read([&](SqlConnection& db) -> std::optional<PortRow> {
            for (PortRow& row : PortsOf(db, handle->server)) {
                if (SameName(row.name, handle->port)) return row;
            }
            return std::nullopt;
        });
        if (!port) return ERROR_INVALID_HANDLE;
        std::u16string name = pszDataName;
        const std::u16string* answer = nullptr;
        if (SameName(port->monitor, kTcpMonitor)) {
            if (SameName(name, u"HostName")) answer = &port->hostName;
            if (SameName(name, u"IPAddress")) answer = &port->ipAddress;
        } else if (SameName(port->monitor, kWsdMonitor)) {
            if (SameName(name, u"DeviceID")) answer = &port->deviceId;
        }
        *pcbOutputNeeded = 0;
        if (answer == nullptr) {
            *pdwStatus = ERROR_INVALID_PARAMETER;
        } else if (CopyTextOut(*answer, pOutputData, cbOutputData, pcbOutputNeeded)) {
            *pdwStatus = ERROR_SUCCESS;
        } else {
            *pdwStatus = ERROR_INSUFFICIENT_BUFFER;
        }
        return ERROR_SUCCESS;
    });
}
