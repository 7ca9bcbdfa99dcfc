#pragma once
// TCPMonPort: a port of the standard TCP/IP port monitor, created and read
// through the monitor's transceive calls.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/spooler/WinSpool.h"

class KQUTIL_API TCPMonPort {
public:
    enum PortType { PortTypeRaw = 0, PortTypeLpr = 1 };

    TCPMonPort();
    virtual ~TCPMonPort();

    // True when the port exists and its configuration was read into this object.
    bool OpenPort(const CZString& portName);
    CZString GetPortName() const;
    CZString GetPortAddress() const;
    PortType GetPortType() const { return m_portType; }

    // True when a port for the address exists under the name or a numbered
    // variant ("name_1", ...), or was created. Names are kept within 63
    // characters; an address longer than 48 characters is refused. On
    // failure the last error says why (ERROR_INVALID_PARAMETER for an empty
    // name or address or an address too long, else the monitor's status).
    bool AddTCPPort(const CZString& name, const CZString& address, PortType type);
    // The same with the name "Z_<address>", dots made underscores.
    bool AddTCPPort(const CZString& address, PortType type);

    // The longest port name and host address the record holds.
    static const int kMaxNameLength = 63;
    static const int kMaxAddressLength = 48;
    // The LPR queue of the ports this class creates.
    static const WCHAR* const kLprQueue;

private:
    PortType m_portType;
    PORT_DATA_1 m_portData;
};
