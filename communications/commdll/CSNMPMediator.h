#pragma once
// CSNMPMediator: sends one SNMPv1 request datagram to a device's port 161
// and waits up to 2 seconds for the answer; no retransmission. A stop event
// given ends the wait within kStopSliceMs of being set.
#include <vector>
#include "communications/commdll/CUtilBase.h"
#include "communications/commdll/CZSocket.h"
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"

class CSNMPMediator {
public:
    enum { kSendBufferSize = 1734, kDefaultPort = 161, kResponseWaitMs = 2000, kStopSliceMs = 50 };

    CSNMPMediator();
    CSNMPMediator(const CSNMPMediator&) = delete;
    CSNMPMediator& operator=(const CSNMPMediator&) = delete;
    virtual ~CSNMPMediator();

    // A UDP socket of the local address's family, bound to it (any port,
    // broadcasts allowed) when the text is not blank. 1 when ready.
    int Initialize(const CZString& localAddress, USHORT remotePort = kDefaultPort);
    // Bytes sent; 0 when nothing was sent (unresolvable address, empty
    // request); -1 on a send failure or when not initialised.
    int SendRequest(const CZString& deviceAddress, CUtilBase& request);
    // The caller's event (may be null) that ends a wait for an answer.
    void SetStopEvent(HANDLE stopEvent) { m_stopEvent = stopEvent; }
    // The request's ParseResponse result for the first datagram that comes
    // (an answer to another request among them: 14000 and -1, unless
    // responseId asks for the id); 0 on time-out (14005) or stop; -1 when
    // reading failed or not initialised. sender, when given, receives the
    // numeric address of the datagram read (empty when none was read).
    int GetResponse(CUtilBase& request, INT32* responseId = nullptr, CZString* sender = nullptr);

    // Many answers to one request (a broadcast): a receive buffer of about
    // bytes (the system may give less; the size in force, 0 when unknown),
    // and the datagrams read as they are, to be parsed once read.
    int SetReceiveBuffer(int bytes);
    struct Datagram {
        std::vector<BYTE> bytes;
        alignas(8) unsigned char from[28] = {};
    };
    // Waits up to waitMs (the stop event ends the wait) for a datagram, then
    // reads every datagram waiting, up to max, without waiting again; one
    // longer than 1472 bytes is dropped. The count read; 0 on time-out
    // (14005) or stop; -1 when reading failed or not initialised.
    int ReceiveWaiting(std::vector<Datagram>& datagrams, size_t max, DWORD waitMs);
    // The request's ParseResponse result for a datagram read; sender
    // receives its numeric address.
    static int ParseDatagram(CUtilBase& request, const Datagram& datagram, CZString& sender);
    // Drains, sends and, when something was sent, waits for the answer.
    int Execute(const CZString& deviceAddress, CUtilBase& request, INT32* responseId = nullptr);

private:
    int ClearSocket();
    // 1 once the socket is readable; 0 after waitMs or on stop; -1 on failure.
    int WaitReadable(DWORD waitMs);

    std::vector<BYTE> m_buffer;
    USHORT m_remotePort = kDefaultPort;
    CZSocket m_socket;
    bool m_initialized = false;
    int m_family = 0;
    HANDLE m_stopEvent = nullptr;
};
