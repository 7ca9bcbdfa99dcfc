#include "environment/TCPMonPort.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include "platform/system/WinError.h"

namespace {

// Opens a monitor or port object for administration; null on failure.
HANDLE OpenTransceiver(const CZString& objectName) {
    std::vector<WCHAR> name(objectName.c_str(), objectName.c_str() + objectName.GetLength() + 1);
    PRINTER_DEFAULTSW defaults{};
    defaults.pDatatype = nullptr;
    defaults.pDevMode = nullptr;
    defaults.DesiredAccess = SERVER_ACCESS_ADMINISTER;
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, &defaults)) return nullptr;
    return handle;
}

void CopyField(WCHAR* field, size_t capacity, const CZString& text) {
    size_t count = std::min(static_cast<size_t>(text.GetLength()), capacity - 1);
    std::memcpy(field, text.c_str(), count * sizeof(WCHAR));
    field[count] = 0;
}

CZString FieldText(const WCHAR* field, size_t capacity) {
    size_t length = 0;
    while (length < capacity && field[length] != 0) ++length;
    return CZString(std::u16string(field, length).c_str());
}

}  // namespace

const WCHAR* const TCPMonPort::kLprQueue = u"lp";

TCPMonPort::TCPMonPort() : m_portType(PortTypeRaw) { std::memset(&m_portData, 0, sizeof(m_portData)); }

TCPMonPort::~TCPMonPort() = default;

bool TCPMonPort::OpenPort(const CZString& portName) {
    HANDLE port = OpenTransceiver(CZString(u",XcvPort ") + portName);
    if (port == nullptr) return false;
    CONFIG_INFO_DATA_1 request{};
    request.dwVersion = 1;
    PORT_DATA_1 answer;
    std::memcpy(&answer, &m_portData, sizeof(answer));
    DWORD needed = 0;
    DWORD status = ERROR_SUCCESS;
    bool opened = false;
    if (XcvDataW(port, u"GetConfigInfo", reinterpret_cast<PBYTE>(&request), sizeof(request),
                 reinterpret_cast<PBYTE>(&answer), sizeof(answer), &needed, &status) &&
        status == ERROR_SUCCESS) {
        std::memcpy(&m_portData, &answer, sizeof(answer));
        if (m_portData.dwProtocol == PROTOCOL_RAWTCP_TYPE) m_portType = PortTypeRaw;
        if (m_portData.dwProtocol == PROTOCOL_LPR_TYPE) m_portType = PortTypeLpr;
        opened = true;
    }
    ClosePrinter(port);
    return opened;
}

CZString TCPMonPort::GetPortName() const { return FieldText(m_portData.sztPortName, 64); }

CZString TCPMonPort::GetPortAddress() const { return FieldText(m_portData.sztHostAddress, 49); }

bool TCPMonPort::AddTCPPort(const CZString& name, const CZString& address, PortType type) {
    m_portType = type;
    // A cut address would name another host.
    if (name.IsEmpty() || address.IsEmpty() || address.GetLength() > kMaxAddressLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    CZString candidate = name.GetLength() > kMaxNameLength ? name.Left(kMaxNameLength) : name;
    for (unsigned counter = 1;; ++counter) {
        TCPMonPort existing;
        if (!existing.OpenPort(candidate)) break;
        if (existing.GetPortAddress().CompareNoCase(address.c_str()) == 0) {
            m_portType = existing.m_portType;
            std::memcpy(&m_portData, &existing.m_portData, sizeof(m_portData));
            return true;
        }
        // The number stays whole; the name gives way to it.
        CZString suffix;
        suffix.Format(u"_%u", counter);
        int room = kMaxNameLength - suffix.GetLength();
        candidate = (name.GetLength() > room ? name.Left(room) : name) + suffix;
    }

    std::memset(&m_portData, 0, sizeof(m_portData));
    m_portData.dwVersion = 1;
    m_portData.cbSize = sizeof(PORT_DATA_1);
    if (type == PortTypeRaw) {
        m_portData.dwProtocol = PROTOCOL_RAWTCP_TYPE;
        m_portData.dwPortNumber = 9100;
    } else {
        m_portData.dwProtocol = PROTOCOL_LPR_TYPE;
        m_portData.dwPortNumber = 515;
        CopyField(m_portData.sztQueue, 33, CZString(kLprQueue));
    }
    CopyField(m_portData.sztPortName, 64, candidate);
    CopyField(m_portData.sztHostAddress, 49, address);
    m_portData.dwSNMPEnabled = 0;

    HANDLE monitor = OpenTransceiver(CZString(u",XcvMonitor Standard TCP/IP Port"));
    if (monitor == nullptr) return false;
    DWORD needed = 0;
    DWORD status = ERROR_SUCCESS;
    bool added = XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(&m_portData), sizeof(m_portData), nullptr, 0,
                          &needed, &status) &&
                 status == ERROR_SUCCESS;
    ClosePrinter(monitor);
    // The monitor's refusal is the caller's last error, not an older one.
    if (!added && status != ERROR_SUCCESS) SetLastError(status);
    return added;
}

bool TCPMonPort::AddTCPPort(const CZString& address, PortType type) {
    CZString name;
    name.Format(u"Z_%s", address.c_str());
    name.Replace(u'.', u'_');
    return AddTCPPort(name, address, type);
}
