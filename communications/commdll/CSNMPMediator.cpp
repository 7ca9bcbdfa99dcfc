#include "communications/commdll/CSNMPMediator.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CUtilBase.h"
#include "platform/network/WinSock.h"
#include "platform/process/WinThread.h"

CSNMPMediator::CSNMPMediator() = default;
CSNMPMediator::~CSNMPMediator() = default;

int CSNMPMediator::Initialize(const CZString& localAddress, USHORT remotePort) {
    if (m_buffer.empty()) m_buffer.resize(kSendBufferSize);
    m_remotePort = remotePort;
    CIPAddress local(localAddress);
    m_family = local.GetAddresFamily();
    if (m_socket.Initialize(m_family, SOCK_DGRAM, IPPROTO_UDP) != 1) return 0;
    if (!localAddress.IsBlank()) {
        if (m_socket.Bind(local.GetAddrStr(nullptr, CIPAddress::ADDR_NUMERIC), 0) != 0) return -1;
        const int on = 1;
        m_socket.Setsockopt(SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    }
    m_initialized = true;
    return 1;
}

int CSNMPMediator::ClearSocket() {
    int drained = 0;
    for (;;) {
        TIMEVAL now{0, 0};
        if (m_socket.SelectForRead(&now) <= 0) return drained;
        RecvFromInfo stale;
        if (m_socket.RecvFrom(stale) < 0) return drained;
        ++drained;
    }
}

int CSNMPMediator::SendRequest(const CZString& deviceAddress, CUtilBase& request) {
    if (!m_initialized) return -1;
    try {
        CZString target = deviceAddress;
        {
            CIPAddress asWritten(deviceAddress);
            if (asWritten.GetSockAddr() == nullptr) {
                CZString numeric;
                if (!CIPAddress::ConvertDNSToIPAddress(deviceAddress, numeric)) return 0;
                target = numeric;
            }
        }
        ClearSocket();
        CIPAddress device(target);
        if (device.GetSockAddr() == nullptr) return 0;
        device.SetPortW(m_remotePort);
        alignas(8) unsigned char address[28];
        std::memcpy(address, device.GetSockAddr(), sizeof address);
        int addressSize = device.GetSizeOfSockAddr();
        if (m_family == AF_INET6 && reinterpret_cast<sockaddr*>(address)->sa_family == AF_INET) {
            // An IPv4 device reached from an IPv6 socket.
            CIPAddress::ConvertToV4MappedAddressIfNeeded(reinterpret_cast<sockaddr*>(address));
            addressSize = sizeof(sockaddr_in6);
        }
        std::memset(m_buffer.data(), 0, m_buffer.size());
        int length = request.BuildRequest(m_buffer.data(), kSendBufferSize);
        if (length <= 0) return 0;
        return m_socket.SendTo(m_buffer.data(), length, 0, reinterpret_cast<sockaddr*>(address), addressSize);
    } catch (const std::exception&) {
        return -1;
    }
}

int CSNMPMediator::WaitReadable(DWORD waitMs) {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    // In slices, so that the stop event ends the wait early.
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        if (m_stopEvent != nullptr && WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) return 0;
        const ULONGLONG slice = std::min<ULONGLONG>(deadline - now, kStopSliceMs);
        TIMEVAL wait{0, static_cast<LONG>(slice * 1000)};
        const int ready = m_socket.SelectForRead(&wait);
        if (ready != 0) return ready < 0 ? -1 : 1;
    }
    return 0;
}

int CSNMPMediator::GetResponse(CUtilBase& request, INT32* responseId, CZString* sender) {
    if (sender != nullptr) sender->Empty();
    if (!m_initialized) return -1;
    const int ready = WaitReadable(kResponseWaitMs);
    if (ready < 0) return -1;
    if (ready == 0) {
        CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_TIMEOUT);
        return 0;
    }
    RecvFromInfo info;
    int received = m_socket.RecvFrom(info);
    if (received < 0) return -1;
    std::vector<BYTE> data(static_cast<size_t>(received) + 1);
    info.GetData(data.data(), received);
    if (sender != nullptr) *sender = info.GetSender().GetAddrStr(nullptr, CIPAddress::ADDR_NUMERIC);
    // The request judges it, its request id too: one socket carries one
    // request at a time, so an answer to another is a late or repeated one.
    return request.ParseResponse(data.data(), received, responseId);
}

int CSNMPMediator::SetReceiveBuffer(int bytes) {
    if (!m_initialized) return 0;
    m_socket.Setsockopt(SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes);
    int size = 0, length = sizeof size;
    if (getsockopt(m_socket.GetSocket(), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size), &length) != 0) return 0;
    return size;
}

int CSNMPMediator::ReceiveWaiting(std::vector<Datagram>& datagrams, size_t max, DWORD waitMs) {
    if (!m_initialized) return -1;
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    std::vector<BYTE> buffer(CZSocket::kReceiveBufferSize);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const int ready = now < deadline ? WaitReadable(static_cast<DWORD>(deadline - now)) : 0;
        if (ready < 0) return -1;
        if (ready == 0) {
            CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_TIMEOUT);
            return 0;
        }
        // Read as fast as they come, until none is waiting: what is not read
        // in time is lost once the receive buffer is full.
        ULONG on = 1, off = 0;
        if (m_socket.Ioctlsocket(FIONBIO, &on) != 0) return -1;
        int count = 0;
        while (datagrams.size() < max) {
            Datagram datagram;
            int fromLength = sizeof datagram.from;
            const int received = recvfrom(m_socket.GetSocket(), reinterpret_cast<char*>(buffer.data()),
                                          static_cast<int>(buffer.size()), 0,
                                          reinterpret_cast<sockaddr*>(datagram.from), &fromLength);
            if (received < 0) {
                if (WSAGetLastError() == WSAEMSGSIZE) continue;
                break;
            }
            datagram.bytes.assign(buffer.begin(), buffer.begin() + received);
            datagrams.push_back(std::move(datagram));
            ++count;
        }
        m_socket.Ioctlsocket(FIONBIO, &off);
        // Only datagrams too long to keep: the wait goes on.
        if (count > 0 || datagrams.size() >= max) return count;
    }
}

int CSNMPMediator::ParseDatagram(CUtilBase& request, const Datagram& datagram, CZString& sender) {
    CIPAddress from;
    from.SetSockAddr(reinterpret_cast<const sockaddr*>(datagram.from), true);
    sender = from.GetAddrStr(nullptr, CIPAddress::ADDR_NUMERIC);
    // A copy with a NUL after the bytes, as the codec reads it.
    std::vector<BYTE> data(datagram.bytes);
    data.push_back(0);
    return request.ParseResponse(data.data(), static_cast<int>(datagram.bytes.size()), nullptr);
}

int CSNMPMediator::Execute(const CZString& deviceAddress, CUtilBase& request, INT32* responseId) {
    int sent = SendRequest(deviceAddress, request);
    if (sent <= 0) return sent;
    return GetResponse(request, responseId);
}
