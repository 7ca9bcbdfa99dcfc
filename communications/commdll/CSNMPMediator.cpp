#include "communications/commdll/CSNMPMediator.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CSNMPWrapper.h"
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

int CSNMPMediator::GetResponse(CUtilBase& request, INT32* responseId, CZString* sender) {
    if (sender != nullptr) sender->Empty();
    if (!m_initialized) return -1;
    // A response to another request of ours (a late or repeated answer to an
    // earlier one) is dropped and the wait goes on for the rest of its time;
    // callers that ask for the id match it themselves. Any other datagram is
    // the request's to judge.
    const auto* own = responseId == nullptr ? dynamic_cast<const CSNMPUtilBase*>(&request) : nullptr;
    const ULONGLONG deadline = GetTickCount64() + kResponseWaitMs;
    for (;;) {
        // In slices, so that the stop event ends the wait early.
        int ready = 0;
        for (ULONGLONG now = GetTickCount64(); now < deadline && ready == 0; now = GetTickCount64()) {
            if (m_stopEvent != nullptr && WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) break;
            const ULONGLONG slice = std::min<ULONGLONG>(deadline - now, kStopSliceMs);
            TIMEVAL wait{0, static_cast<LONG>(slice * 1000)};
            ready = m_socket.SelectForRead(&wait);
        }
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
        if (own != nullptr) {
            INT32 id = 0;
            if (CSNMPWrapper::ResponseRequestId(data.data(), received, id) && id != own->GetRequestId()) continue;
        }
        if (sender != nullptr) *sender = info.GetSender().GetAddrStr(nullptr, CIPAddress::ADDR_NUMERIC);
        return request.ParseResponse(data.data(), received, responseId);
    }
}

int CSNMPMediator::Execute(const CZString& deviceAddress, CUtilBase& request, INT32* responseId) {
    int sent = SendRequest(deviceAddress, request);
    if (sent <= 0) return sent;
    return GetResponse(request, responseId);
}
