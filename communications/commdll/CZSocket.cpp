#include "communications/commdll/CZSocket.h"

#include <cstring>
#include "platform/system/WinError.h"
#include "platform/network/WinSock.h"

RecvFromInfo::RecvFromInfo() : m_sender(CZString(u"0")), m_data(1, 0) {}

RecvFromInfo::RecvFromInfo(const BYTE* data, int count, const CIPAddress& sender) : m_sender(sender) {
    SetData(data, count);
}

RecvFromInfo::RecvFromInfo(const RecvFromInfo& other) = default;
RecvFromInfo& RecvFromInfo::operator=(const RecvFromInfo& other) = default;
RecvFromInfo::~RecvFromInfo() = default;

void RecvFromInfo::SetData(const BYTE* data, int count) {
    if (data == nullptr || count < 0) count = 0;
    m_data.assign(static_cast<size_t>(count) + 1, 0);
    if (count > 0) std::memcpy(m_data.data(), data, static_cast<size_t>(count));
    m_count = count;
}

int RecvFromInfo::GetData(BYTE* buffer, int count) const {
    if (buffer == nullptr || count < 0) return 0;
    // Never more than held: a larger count would read past the copy.
    const int copied = count < m_count ? count : m_count;
    if (copied > 0) std::memcpy(buffer, m_data.data(), static_cast<size_t>(copied));
    buffer[copied] = 0;
    return copied;
}

CZSocket::CZSocket() = default;

CZSocket::~CZSocket() {
    if (m_socket != 0) closesocket(m_socket);
    if (m_startedLayer) WSACleanup();
}

int CZSocket::Keep(bool record) {
    m_lastError = WSAGetLastError();
    if (record) CErrorMap::GetInstance()->SetErrorCode(static_cast<DWORD>(m_lastError));
    return SOCKET_ERROR;
}

int CZSocket::Initialize(int addressFamily, int socketType, int protocol) {
    if (!m_startedLayer) {
        WSADATA data;
        int started = WSAStartup(MAKEWORD(2, 2), &data);
        if (started != 0) {
            m_lastError = started;
            CErrorMap::GetInstance()->SetErrorCode(static_cast<DWORD>(started));
            return 0;
        }
        m_startedLayer = true;
    }
    if (m_socket != 0) {
        closesocket(m_socket);
        m_socket = 0;
    }
    SOCKET created = socket(addressFamily, socketType, protocol);
    if (created == INVALID_SOCKET) {
        Keep(true);
        return 0;
    }
    m_socket = created;
    m_family = addressFamily;
    return 1;
}

int CZSocket::Bind(const CZString& localAddress, USHORT port) {
    if (m_socket == 0) return SOCKET_ERROR;
    CIPAddress address(localAddress);
    const sockaddr* name = address.GetSockAddr();
    int result = SOCKET_ERROR;
    if (name != nullptr) {
        address.SetPortW(port);
        result = bind(m_socket, address.GetSockAddr(), address.GetSizeOfSockAddr());
        if (result == 0) return 0;
        m_lastError = WSAGetLastError();
    } else {
        m_lastError = WSAEADDRNOTAVAIL;
    }
    if (m_lastError == WSAEAFNOSUPPORT || name == nullptr) {
        CIPAddress v4(localAddress, true);
        if (v4.GetSockAddr() != nullptr) {
            v4.SetPortW(port);
            result = bind(m_socket, v4.GetSockAddr(), v4.GetSizeOfSockAddr());
            if (result == 0) return 0;
            m_lastError = WSAGetLastError();
        }
    }
    CErrorMap::GetInstance()->SetErrorCode(static_cast<DWORD>(m_lastError));
    return SOCKET_ERROR;
}

int CZSocket::Connect(const CZString& text, USHORT port) {
    if (m_socket == 0 || text.IsBlank()) return SOCKET_ERROR;
    CIPAddress address(text);
    if (address.GetSockAddr() == nullptr) {
        m_lastError = WSAHOST_NOT_FOUND;
        return SOCKET_ERROR;
    }
    address.SetPortW(port);
    if (connect(m_socket, address.GetSockAddr(), address.GetSizeOfSockAddr()) != 0) return Keep(false);
    return 0;
}

int CZSocket::SelectOne(int kind, const TIMEVAL* timeout) {
    if (m_socket == 0) return SOCKET_ERROR;
    FD_SET set;
    FD_ZERO(&set);
    FD_SET(m_socket, &set);
    int ready = select(0, kind == 0 ? &set : nullptr, kind == 1 ? &set : nullptr, nullptr, timeout);
    if (ready < 0) return Keep(true);
    return ready;
}

int CZSocket::SelectForRead(const TIMEVAL* timeout) { return SelectOne(0, timeout); }
int CZSocket::SelectForWrite(const TIMEVAL* timeout) { return SelectOne(1, timeout); }
int CZSocket::SelectForException(const TIMEVAL*) { return 0; }

int CZSocket::Select(FD_SET* readSet, FD_SET* writeSet, FD_SET* errorSet, const TIMEVAL* timeout) {
    int ready = select(0, readSet, writeSet, errorSet, timeout);
    if (ready < 0) m_lastError = WSAGetLastError();
    return ready;
}

int CZSocket::Setsockopt(int level, int name, const char* value, int length) {
    if (m_socket == 0) return SOCKET_ERROR;
    if (setsockopt(m_socket, level, name, value, length) != 0) return Keep(true);
    return 0;
}

int CZSocket::Ioctlsocket(LONG command, ULONG* argument) {
    if (m_socket == 0) return SOCKET_ERROR;
    if (ioctlsocket(m_socket, command, argument) != 0) return Keep(true);
    return 0;
}

int CZSocket::SendTo(const BYTE* data, int count, int flags, const sockaddr* to, int toLength) {
    if (m_socket == 0) {
        m_lastError = ZLR_SOCKET_NOT_CREATED;
        CErrorMap::GetInstance()->SetErrorCode(ZLR_SOCKET_NOT_CREATED);
        return SOCKET_ERROR;
    }
    int sent = sendto(m_socket, reinterpret_cast<const char*>(data), count, flags, to, toLength);
    if (sent < 0) return Keep(true);
    return sent;
}

int CZSocket::RecvFrom(RecvFromInfo& info) {
    if (m_socket == 0) return SOCKET_ERROR;
    if (m_receiveBuffer.empty()) m_receiveBuffer.resize(kReceiveBufferSize);
    std::memset(m_receiveBuffer.data(), 0, m_receiveBuffer.size());
    alignas(8) unsigned char from[28] = {};
    int fromLength = sizeof from;
    int received = recvfrom(m_socket, reinterpret_cast<char*>(m_receiveBuffer.data()), kReceiveBufferSize, 0,
                            reinterpret_cast<sockaddr*>(from), &fromLength);
    if (received < 0) return Keep(true);
    CIPAddress sender;
    sender.SetSockAddr(reinterpret_cast<const sockaddr*>(from), true);
    info.SetSender(sender);
    info.SetData(m_receiveBuffer.data(), received);
    return received;
}

int CZSocket::Listen(int backlog) {
    if (m_socket == 0) return SOCKET_ERROR;
    if (listen(m_socket, backlog) != 0) return Keep(false);
    return 0;
}

int CZSocket::VerifyIP(const char* text) {
    int dots = 0;
    if (text != nullptr && text[0] >= '0' && text[0] <= '9') {
        for (const char* c = text; *c; ++c) dots += *c == '.';
        if (dots == 3) return 1;
    }
    CErrorMap::GetInstance()->SetErrorCode(ZLR_NOT_DOTTED_IPV4);
    return 0;
}

int CZSocket::SendAll(const char* data, int count) {
    int total = 0;
    while (total < count) {
        int sent = send(m_socket, data + total, count - total, 0);
        if (sent <= 0) {
            m_lastError = WSAGetLastError();
            return total;
        }
        total += sent;
    }
    return total;
}

int CZSocket::ReceiveAll(char* data, int count) {
    int total = 0;
    while (total < count) {
        if (SelectOne(0, nullptr) <= 0) return total;
        int received = recv(m_socket, data + total, count - total, 0);
        if (received <= 0) {
            if (received < 0) m_lastError = WSAGetLastError();
            return total;
        }
        total += received;
    }
    return total;
}

CZSocket& CZSocket::operator<<(char c) {
    if (m_socket != 0) SendAll(&c, 1);
    return *this;
}

CZSocket& CZSocket::operator>>(char& c) {
    if (m_socket != 0 && ReceiveAll(&c, 1) != 1) c = 0;
    return *this;
}

void CZSocket::GetError(SXError& error) { CErrorMap::GetInstance()->GetErrorObj(error); }
