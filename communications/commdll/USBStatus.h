#pragma once
// USBStatus: the maker's status channel of a USB printer, a pair of pipes
// beside its print interface, carrying XML requests and responses in framed
// packets. Results are 0 or one of the codes below.
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/USBUtilities.h"
#include "utilities/ground/CZString.h"

class USBStatus {
public:
    enum Result {
        USB_OK = 0,
        USB_PORT_NOT_FOUND = 15000,
        USB_NO_MEMORY = 15001,
        USB_READ_FAILED = 15002,
        USB_BAD_HEADER = 15003,
        USB_TOO_LONG = 15004,
        USB_WRITE_FAILED = 15005,
        USB_NOT_OPEN = 15007,
        USB_NO_SETUP = 15008,
    };
    enum { kHeaderSize = 10, kMaxPayloadSent = 4096, kMaxPayloadRead = 4146, kXmlRequest = 2 };
    // A response is counted to its end but never held beyond this many bytes.
    enum { kMaxResponseBytes = 1 << 24 };

#pragma pack(push, 1)
    struct packetheader {
        BYTE signature;   // 'x'
        BYTE version;     // 1
        BYTE lastPacket;  // 1 on a message's last packet
        BYTE reserved;    // 0 sent; 0 to 2 accepted
        BYTE length[2];   // payload bytes, big-endian
        BYTE count[2];    // 1 sent, big-endian
        BYTE type[2];     // message type, big-endian
    };
#pragma pack(pop)

    USBStatus();
    USBStatus(const USBStatus&) = delete;
    USBStatus& operator=(const USBStatus&) = delete;
    virtual ~USBStatus();

    int FindStatusEndPointFromPrinterPort(const CZString& portName);
    // capacity: in, the buffer's characters; out, the characters needed
    // (the response and its terminator). A response that does not fit with
    // its terminator gives USB_TOO_LONG.
    int RequestXML(const CZString& request, WCHAR* buffer, DWORD* capacity);
    int RequestXMLToFile(const CZString& request, const CZString& path);

    // A header from 10 bytes: 0 or USB_BAD_HEADER; the fields when valid.
    static int ParseHeader(const BYTE* bytes, int& length, bool& last, int& type);
    // Whether the instance id holds the port name as a whole name, and the
    // prefix (the last part before it) when it does.
    static bool PrefixForPort(const CZString& instanceId, const CZString& portName, CZString& prefix);

private:
    int SendMessage(const std::vector<BYTE>& payload, int type);
    bool ReadExactly(BYTE* buffer, DWORD count);
    int ReadHeader(int& length, bool& last, int& type);
    std::vector<BYTE> Wrap(const CZString& request) const;
    void Close();

    SetupApiEntries m_setup;
    HANDLE m_request = INVALID_HANDLE_VALUE;
    HANDLE m_response = INVALID_HANDLE_VALUE;
};
