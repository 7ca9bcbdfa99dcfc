// Ports, and the transceive calls of their monitors.
#include "platform/src/spooler/SpoolPorts.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/src/files/PathText.h"
#include "platform/src/spooler/SpoolBuffer.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace kqplatform {
namespace spool {

// Keeps printer ports as rows of two tables, one for the port and one for its connection settings,
// and answers the Win32 calls that list, add, delete and query them. PortsOf and SavePort turn
// rows into PortRow and back, inside a Read or Write of the shared SpoolStore. Adding runs from
// XcvDataW through MonitorCall to a parser for the handle's monitor, which checks the caller's
// bytes before AddNewPort opens the store. An Xcv handle names either a monitor or a single port,
// and XcvDataW takes a separate path for each.
const char16_t* const kTcpMonitor = u"Standard TCP/IP Port";
const char16_t* const kWsdMonitor = u"WSD Port";
const char16_t* const kLocalMonitor = u"Local Port";

// WSD is left out, so a handle can't be opened on that monitor; a single WSD port can still be
// asked for its DeviceID.
bool IsTransceiveMonitor(const std::u16string& monitor) {
    return SameName(monitor, kTcpMonitor) || SameName(monitor, kLocalMonitor);
}

std::vector<PortRow> PortsOf(SqlConnection& db, const std::u16string& server) {
    std::vector<PortRow> ports;
    // Local ports are stored under an empty server name, so each spelling IsLocalServer accepts
    // leads to the same rows. SavePort must build its key the same way.
    std::u16string key = IsLocalServer(server) ? std::u16string() : server;
    if (key.empty()) {
        // These three are made up on each call and come ahead of the stored rows. FILE: can only
        // be written; the other two can also be read.
        for (const char16_t* builtIn : {u"LPT1:", u"COM1:", u"FILE:"}) {
            PortRow row;
            row.name = builtIn;
            row.monitor = kLocalMonitor;
            row.description = kLocalMonitor;
            row.type = SameName(row.name, u"FILE:") ? PORT_TYPE_WRITE : (PORT_TYPE_WRITE | PORT_TYPE_READ);
            ports.push_back(row);
        }
    }
    // The left join keeps a port that has no configuration row; an inner join would drop it from
    // the list.
    SqlStatement q(db,
                   "SELECT p.name, p.monitor, p.description, p.type, p.device_id, p.host_name, p.ip_address, "
                   "c.protocol, c.port_number, c.snmp, c.queue FROM ports p LEFT JOIN port_config c "
                   "ON c.server_fold = p.server_fold AND c.fold = p.fold WHERE p.server_fold = ?1 ORDER BY p.seq");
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
        // A null protocol is taken as "no configuration row", and the port then keeps PortRow's
        // defaults, such as port number 9100, instead of zeros.
        if (!q.IsNull(7)) {
            row.protocol = static_cast<DWORD>(q.Int(7));
            row.portNumber = static_cast<DWORD>(q.Int(8));
            row.snmp = static_cast<DWORD>(q.Int(9));
            row.queue = TextAt(q, 10);
        }
        ports.push_back(row);
    }
    return ports;
}

void SavePort(SqlConnection& db, const PortRow& port) {
    std::u16string key = IsLocalServer(port.server) ? std::u16string() : port.server;
    // Deleting under the same key first lets one function both add and replace. Both tables are
    // keyed by folded server and folded name, the pair the join in PortsOf matches on.
    SqlStatement remove(db, "DELETE FROM ports WHERE server_fold = ?1 AND fold = ?2");
    remove.BindBlob(1, Folded(key)).BindBlob(2, Folded(port.name)).Run();
    SqlStatement q(db,
                   "INSERT INTO ports(name, fold, server_fold, monitor, description, type, device_id, host_name, "
                   "ip_address) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    q.BindBlob(1, Bytes(port.name)).BindBlob(2, Folded(port.name)).BindBlob(3, Folded(key));
    q.BindBlob(4, Bytes(port.monitor)).BindBlob(5, Bytes(port.description)).Bind(6, port.type);
    q.BindBlob(7, Bytes(port.deviceId)).BindBlob(8, Bytes(port.hostName)).BindBlob(9, Bytes(port.ipAddress));
    q.Run();
    // Written whatever the monitor is, so a local port gets a configuration row too, filled with
    // the defaults.
    SqlStatement config(db,
                        "INSERT OR REPLACE INTO port_config(server_fold, fold, protocol, port_number, snmp, queue) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    config.BindBlob(1, Folded(key)).BindBlob(2, Folded(port.name)).Bind(3, port.protocol).Bind(4, port.portNumber);
    config.Bind(5, port.snmp).BindBlob(6, Bytes(port.queue)).Run();
}

}  // namespace spool
}  // namespace kqplatform

BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
    return GuardedBool([&]() -> DWORD {
        // Both counters are written later without another test, so they are required even when the
        // caller passes no buffer.
        if (pcbNeeded == nullptr || pcReturned == nullptr) return ERROR_INVALID_PARAMETER;
        *pcReturned = 0;
        std::u16string server = WideFrom(pName);
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::vector<PortRow> ports = PortsOf(db, server);
            // A remote server is known only through its stored ports, so one without ports is an
            // unknown name. The local list can't be empty because of the built-in ports. This
            // comes before the level check, so an unknown server with a bad level reports the
            // name.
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
            // The count stays 0 on failure, so a caller that got only the needed size doesn't walk
            // records that were not packed.
            if (status == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(ports.size());
            return status;
        });
    });
}

namespace {

// A fixed-width text field of a record: up to its terminator; nullopt when
// the field holds none.
std::optional<std::u16string> FieldText(const WCHAR* field, size_t capacity) {
    // The scan stops at the capacity, so a field without a terminator is refused instead of being
    // read past its end. A field of 64 therefore holds at most 63 characters.
    for (size_t i = 0; i < capacity; ++i) {
        if (field[i] == 0) return std::u16string(field, i);
    }
    return std::nullopt;
}

void PutField(WCHAR* field, size_t capacity, const std::u16string& text) {
    // Longer text is cut to leave room for the terminator: a field of 33 takes 32 characters. The
    // capacity must be at least 1, or the subtraction wraps around.
    size_t count = std::min(text.size(), capacity - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), field);
    field[count] = 0;
}

bool IsIpAddress(const std::u16string& host) {
    // Any colon counts as an IPv6 address without further parsing; the loop below handles dotted
    // IPv4 only.
    if (host.find(u':') != std::u16string::npos) return true;
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = host.find(u'.', start);
        std::u16string part = host.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start);
        // Three digits at most keep the value at 999 or less, so it can't overflow. The empty test
        // refuses "10..0.1" and a trailing dot.
        if (part.empty() || part.size() > 3) return false;
        unsigned value = 0;
        for (char16_t c : part) {
            if (c < u'0' || c > u'9') return false;
            value = value * 10 + static_cast<unsigned>(c - u'0');
        }
        if (value > 255) return false;
        ++parts;
        if (dot == std::u16string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

PORT_DATA_1 ConfigOf(const PortRow& port) {
    PORT_DATA_1 record{};
    PutField(record.sztPortName, 64, port.name);
    record.dwVersion = 1;
    record.dwProtocol = port.protocol;
    record.cbSize = sizeof(PORT_DATA_1);
    // The host name goes first and the address stands in when there is none. AddTcpPort fills just
    // one of the two, so a port it added reports the host it was given.
    const std::u16string& host = port.hostName.empty() ? port.ipAddress : port.hostName;
    PutField(record.sztHostAddress, 49, host);
    PutField(record.sztQueue, 33, port.queue);
    // Without a stored address this field keeps the zeros of record{}, which read as empty text.
    if (IsIpAddress(port.ipAddress)) PutField(record.sztIPAddress, 16, port.ipAddress);
    record.dwPortNumber = port.portNumber;
    record.dwSNMPEnabled = port.snmp;
    return record;
}

// Adds a port unless its name is taken; the monitor's status.
DWORD AddNewPort(PortRow port) {
    // The lookup and the insert share one Write, so the answer about the name still holds when the
    // row is stored. Without the lookup, SavePort would replace the existing port.
    return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
        if (PortExists(db, u"", port.name)) return ERROR_ALREADY_EXISTS;
        SavePort(db, port);
        return ERROR_SUCCESS;
    });
}

DWORD AddTcpPort(const BYTE* input, DWORD size) {
    if (input == nullptr || size < sizeof(PORT_DATA_1)) return ERROR_INVALID_PARAMETER;
    PORT_DATA_1 record;
    // Copied out because the caller's bytes need not be aligned for the record; the size test
    // above keeps the copy within the input.
    std::memcpy(&record, input, sizeof(record));
    // Input longer than the record is accepted, but the record itself must state this exact
    // version and size.
    if (record.dwVersion != 1 || record.cbSize != sizeof(PORT_DATA_1)) return ERROR_INVALID_PARAMETER;
    std::optional<std::u16string> name = FieldText(record.sztPortName, 64);
    std::optional<std::u16string> host = FieldText(record.sztHostAddress, 49);
    std::optional<std::u16string> queue = FieldText(record.sztQueue, 33);
    // Name and host must have text. The queue may be empty, but its field still needs a
    // terminator.
    if (!name || name->empty() || !host || host->empty() || !queue) return ERROR_INVALID_PARAMETER;
    if (record.dwProtocol != PROTOCOL_RAWTCP_TYPE && record.dwProtocol != PROTOCOL_LPR_TYPE) {
        return ERROR_INVALID_PARAMETER;
    }
    PortRow port;
    port.name = *name;
    port.monitor = kTcpMonitor;
    port.description = kTcpMonitor;
    (IsIpAddress(*host) ? port.ipAddress : port.hostName) = *host;
    port.protocol = record.dwProtocol;
    port.portNumber = record.dwPortNumber;
    port.snmp = record.dwSNMPEnabled;
    port.queue = *queue;
    return AddNewPort(port);
}

DWORD AddLocalPort(const BYTE* input, DWORD size) {
    // The size counts bytes: "LPT9:" arrives as 12, five characters and a terminator at two bytes
    // each. Anything under 4 has no room for a character and its terminator, and an odd count
    // isn't whole characters.
    if (input == nullptr || size < 2 * sizeof(WCHAR) || size % sizeof(WCHAR) != 0) return ERROR_INVALID_PARAMETER;
    std::u16string text(size / sizeof(WCHAR), 0);
    std::memcpy(&text[0], input, size);
    if (text.back() != 0) return ERROR_INVALID_PARAMETER;
    // The search can't miss, since the last character is known to be zero. Text after an earlier
    // zero is dropped.
    text.resize(text.find(u'\0'));
    if (text.empty()) return ERROR_INVALID_PARAMETER;
    PortRow port;
    port.name = text;
    port.monitor = kLocalMonitor;
    port.description = kLocalMonitor;
    return AddNewPort(port);
}

DWORD MonitorCall(const SpoolHandle& handle, const std::u16string& name, const BYTE* input, DWORD size) {
    // The request's name is checked before the access, so an unknown request reports a bad
    // parameter even on a handle without administer access.
    if (!SameName(name, u"AddPort")) return ERROR_INVALID_PARAMETER;
    if ((handle.granted & SERVER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
    // Open lets through just the TCP/IP and local monitors, so whatever isn't the first is the
    // second.
    return SameName(handle.monitor, kTcpMonitor) ? AddTcpPort(input, size) : AddLocalPort(input, size);
}

}  // namespace

BOOL DeletePortW(LPWSTR pName, HWND hWnd, LPWSTR pPortName) {
    (void)hWnd;
    return GuardedBool([&]() -> DWORD {
        if (!IsLocalServer(pName)) return ERROR_INVALID_NAME;
        if (pPortName == nullptr || *pPortName == 0) return ERROR_INVALID_PARAMETER;
        if (!EffectiveIdentity()->admin) return ERROR_ACCESS_DENIED;
        const std::u16string name = pPortName;
        // The existence test, the search for queues using the port and both deletes run in one
        // Write, so the checks still hold when the rows go.
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            bool known = false;
            for (const PortRow& row : PortsOf(db, std::u16string())) known = known || SameName(row.name, name);
            if (!known) return ERROR_UNKNOWN_PORT;
            SqlStatement users(db, "SELECT port FROM printers");
            while (users.Step()) {
                std::u16string ports = TextAt(users, 0);
                // A queue may name several ports: "LPT1:, COM1:" is tried as "LPT1:" and, with its
                // leading blank removed, "COM1:". After the last entry start becomes size + 1,
                // which ends the loop.
                for (size_t start = 0; start <= ports.size();) {
                    size_t comma = ports.find(u',', start);
                    if (comma == std::u16string::npos) comma = ports.size();
                    std::u16string one = ports.substr(start, comma - start);
                    while (!one.empty() && one.front() == u' ') one.erase(0, 1);
                    if (SameName(one, name)) return ERROR_BUSY;
                    start = comma + 1;
                }
            }
            SqlStatement remove(db, "DELETE FROM ports WHERE server_fold = ?1 AND fold = ?2");
            remove.BindBlob(1, Folded(std::u16string())).BindBlob(2, Folded(name)).Run();
            // The configuration is a row of its own; left behind, it would belong to no port.
            SqlStatement config(db, "DELETE FROM port_config WHERE server_fold = ?1 AND fold = ?2");
            config.BindBlob(1, Folded(std::u16string())).BindBlob(2, Folded(name)).Run();
            return ERROR_SUCCESS;
        });
    });
}

BOOL XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE pOutputData,
              DWORD cbOutputData, PDWORD pcbOutputNeeded, PDWORD pdwStatus) {
    // Results come back on two channels. The return value covers the handle and the required
    // pointers, while the outcome of the request goes to pdwStatus with the call itself
    // succeeding, so a caller has to look at both.
    return GuardedBool([&]() -> DWORD {
        std::optional<SpoolHandle> handle = FindSpoolHandle(hXcv);
        if (!handle || handle->kind != HandleKind::Xcv) return ERROR_INVALID_HANDLE;
        if (pszDataName == nullptr || pcbOutputNeeded == nullptr || pdwStatus == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        std::u16string name = pszDataName;
        *pcbOutputNeeded = 0;
        // A handle opened on a monitor carries the monitor's name and no port, so its requests end
        // here. The code below serves handles opened on one port.
        if (!handle->monitor.empty()) {
            *pdwStatus = MonitorCall(*handle, name, pInputData, cbInputData);
            return ERROR_SUCCESS;
        }
        // The port is looked up again on each call, so deleting it makes handles already open on
        // it invalid.
        std::optional<PortRow> port = SpoolStore::Current()->Read([&](SqlConnection& db) -> std::optional<PortRow> {
            for (PortRow& row : PortsOf(db, handle->server)) {
                if (SameName(row.name, handle->port)) return row;
            }
            return std::nullopt;
        });
        if (!port) return ERROR_INVALID_HANDLE;
        const std::u16string* answer = nullptr;
        if (SameName(port->monitor, kTcpMonitor)) {
            if (SameName(name, u"HostName")) answer = &port->hostName;
            if (SameName(name, u"IPAddress")) answer = &port->ipAddress;
            if (SameName(name, u"GetConfigInfo")) {
                CONFIG_INFO_DATA_1 request{};
                if (pInputData == nullptr || cbInputData < sizeof(request)) {
                    *pdwStatus = ERROR_INVALID_PARAMETER;
                    return ERROR_SUCCESS;
                }
                // The needed size is set before the checks below, so a caller can pass no output
                // buffer first and learn the size along with ERROR_INSUFFICIENT_BUFFER.
                std::memcpy(&request, pInputData, sizeof(request));
                *pcbOutputNeeded = sizeof(PORT_DATA_1);
                if (request.dwVersion != 1) {
                    *pdwStatus = ERROR_INVALID_LEVEL;
                } else if (pOutputData == nullptr || cbOutputData < sizeof(PORT_DATA_1)) {
                    *pdwStatus = ERROR_INSUFFICIENT_BUFFER;
                } else {
                    PORT_DATA_1 record = ConfigOf(*port);
                    std::memcpy(pOutputData, &record, sizeof(record));
                    *pdwStatus = ERROR_SUCCESS;
                }
                return ERROR_SUCCESS;
            }
        } else if (SameName(port->monitor, kWsdMonitor)) {
            if (SameName(name, u"DeviceID")) answer = &port->deviceId;
        }
        // Null means this monitor doesn't know the request. A known request whose value is empty
        // still points at that value and is answered with empty text.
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
