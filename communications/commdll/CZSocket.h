#pragma once
// CZSocket: the owner of one Windows socket with what the SNMP mediator and
// the walk-up listener need. Failures answer -1 (SOCKET_ERROR) or 0; the
// socket error is kept in the object and recorded as the thread's last
// error. RecvFromInfo: one received datagram with its sender.
#include <vector>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

struct FD_SET;
struct TIMEVAL;

class RecvFromInfo {
public:
    RecvFromInfo();
    RecvFromInfo(const BYTE* data, int count, const CIPAddress& sender);
    RecvFromInfo(const RecvFromInfo& other);
    RecvFromInfo& operator=(const RecvFromInfo& other);
    virtual ~RecvFromInfo();

    void SetData(const BYTE* data, int count);
    int GetDataLength() const { return m_count; }
    // Copies count bytes (at most those held) and a NUL after them; the
    // buffer must hold the bytes copied plus one. The count copied.
    int GetData(BYTE* buffer, int count) const;
    CIPAddress& GetSender() { return m_sender; }
    void SetSender(const CIPAddress& sender) { m_sender = sender; }

private:
    CIPAddress m_sender;
    std::vector<BYTE> m_data;  // the bytes and a NUL
    int m_count = 0;
};

class CZSocket : public CErrorBase {
public:
    enum { kReceiveBufferSize = 1472 };

    CZSocket();
    CZSocket(const CZSocket&) = delete;
    CZSocket& operator=(const CZSocket&) = delete;
    ~CZSocket() override;

    int Initialize(int addressFamily, int socketType, int protocol);
    int Bind(const CZString& localAddress, USHORT port);
    int Connect(const CZString& address, USHORT port);
    // The count of ready sockets, 0 on time-out, -1 without socket or on
    // failure; a null time-out waits without limit.
    int SelectForRead(const TIMEVAL* timeout);
    int SelectForWrite(const TIMEVAL* timeout);
    int SelectForException(const TIMEVAL* timeout);
    int Select(FD_SET* readSet, FD_SET* writeSet, FD_SET* errorSet, const TIMEVAL* timeout);
    int Setsockopt(int level, int name, const char* value, int length);
    int Ioctlsocket(LONG command, ULONG* argument);
    int SendTo(const BYTE* data, int count, int flags, const sockaddr* to, int toLength);
    int RecvFrom(RecvFromInfo& info);
    int Listen(int backlog);
    // 1 when text starts with a digit and holds exactly three dots; else 0
    // and 14003.
    int VerifyIP(const char* text);
    // One byte over a connected socket.
    CZSocket& operator<<(char c);
    CZSocket& operator>>(char& c);
    void GetError(SXError& error);

    UINT_PTR GetSocket() const { return m_socket; }
    int GetLastSocketError() const { return m_lastError; }

private:
    int Keep(bool record);
    int SelectOne(int kind, const TIMEVAL* timeout);
    int SendAll(const char* data, int count);
    int ReceiveAll(char* data, int count);

    UINT_PTR m_socket = 0;
    bool m_startedLayer = false;
    int m_family = 0;
    int m_lastError = 0;
    std::vector<BYTE> m_receiveBuffer;
};
