// The walk-up listener of DeviceDiscovery: UDP port 1204, a query answered
// with the user's name, an install request handed to the callback.
#include <cstring>
#include <string>
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/CZSocket.h"
#include "communications/commdll/DeviceDiscovery.h"
#include "communications/commdll/NetworkInterfaces.h"
#include "environment/User.h"
#include "platform/system/WinError.h"
#include "platform/network/WinSock.h"
#include "platform/process/WinThread.h"

namespace {

const char kMakerWord[] = "zelor";

}  // namespace

int DeviceDiscovery::ParseWalkupMessage(const BYTE* data, int size) {
    if (data == nullptr || size <= 9) return -1;
    // ANSI text up to the first NUL.
    const char* text = reinterpret_cast<const char*>(data);
    const std::string message(text, strnlen(text, static_cast<size_t>(size)));
    if (message.size() <= 9 || message.compare(0, 5, kMakerWord) != 0 || message[5] != '\x01') return -1;
    const size_t open = message.find("<type>", 6);
    if (open == std::string::npos) return -1;
    const size_t start = open + 6;
    const size_t close = message.find("</type>", start);
    if (close == std::string::npos) return -1;
    std::string number = message.substr(start, close - start);
    const size_t first = number.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return -1;
    size_t pos = first;
    bool negative = false;
    if (number[pos] == '+' || number[pos] == '-') negative = number[pos++] == '-';
    long value = 0;
    size_t digits = 0;
    for (; pos < number.size() && number[pos] >= '0' && number[pos] <= '9' && digits < 9; ++pos, ++digits)
        value = value * 10 + (number[pos] - '0');
    if (digits == 0) return -1;
    return static_cast<int>(negative ? -value : value);
}

std::vector<BYTE> DeviceDiscovery::BuildWalkupAnswer(const CZString& userName) {
    std::string answer = std::string(kMakerWord) + "\x01\x03" + "3<type>1</type><user>";
    std::vector<char> name = userName.GetAsMultiByte();
    answer += std::string(name.data());
    answer += "</user>";
    std::vector<BYTE> bytes(answer.begin(), answer.end());
    bytes.push_back(0);
    return bytes;
}

void DeviceDiscovery::StartListeningForWalkup() {
    ZLR_OWN_RESOURCE(m_lock);
    if (m_walkupStopEvent != nullptr) m_oldWalkupEvents.push_back(m_walkupStopEvent);
    m_walkupStopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    StartThread(PrintingDevice::WALKUP, {}, false);
}

void DeviceDiscovery::StopListeningForWalkup() {
    ZLR_OWN_RESOURCE(m_lock);
    if (m_walkupStopEvent != nullptr) SetEvent(m_walkupStopEvent);
}

void DeviceDiscovery::HandleWalkupDatagram(const BYTE* data, int size, const CZString& sender, UINT_PTR socket,
                                           bool& install) {
    PrintingDevice candidate;
    candidate.m_IPAddress = sender;
    candidate.m_DiscoveryType = PrintingDevice::WALKUP;
    CZString hostName;
    if (CIPAddress::ConvertIPAddressToDNS(sender, hostName) && !hostName.IsBlank()) candidate.m_HostName = hostName;
    if (!Validate(candidate)) return;
    std::vector<PrintingDevice> one{candidate};
    {
        ZLR_OWN_RESOURCE(m_lock);
        m_models.ValidateDiscoveredPrintingDevices(one);
    }
    if (one.empty()) return;
    const int type = ParseWalkupMessage(data, size);
    if (type == 0) {
        CZString user;
        if (!User::GetCurrentUserName(user) || user.IsBlank()) user = u"WalkupInstall";
        std::vector<BYTE> answer = BuildWalkupAnswer(user);
        CIPAddress to(sender);
        to.SetPortW(kWalkupPort);
        if (to.GetSockAddr() != nullptr)
            sendto(static_cast<SOCKET>(socket), reinterpret_cast<const char*>(answer.data()),
                   static_cast<int>(answer.size()), 0, to.GetSockAddr(), to.GetSizeOfSockAddr());
    } else if (type == 2) {
        Deliver(WALKUP_INSTALL_REQUEST, &one.front());
        install = true;
    }
}

// What a pending receive writes into: it must outlive the socket, whose
// closing completes the receive as aborted.
struct DeviceDiscovery::WalkupReceive {
    std::vector<char> data = std::vector<char>(CZSocket::kReceiveBufferSize);
    WSAOVERLAPPED overlapped{};
    WSABUF buffer{};
    sockaddr_in from{};
    int fromLength = 0;
    DWORD flags = 0;
};

void DeviceDiscovery::RunWalkup(HANDLE walkupStop) {
    if (WalkupStopped(walkupStop) || Stopped()) return;
    HANDLE received = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        WalkupReceive receive;
        receive.overlapped.hEvent = received;
        // Closed at the end of this block, before the receive state and the
        // event its receive signals.
        CZSocket listener;
        if (listener.Initialize(AF_INET, SOCK_DGRAM, IPPROTO_UDP) == 1 &&
            listener.Bind(CZString(u"0.0.0.0"), kWalkupPort) == 0)
            Listen(static_cast<UINT_PTR>(listener.GetSocket()), receive, walkupStop);
    }
    CloseHandle(received);
}

void DeviceDiscovery::Listen(UINT_PTR listener, WalkupReceive& receive, HANDLE walkupStop) {
    const SOCKET socket = static_cast<SOCKET>(listener);
    // One datagram at a time, waited for together with both stop events; one
    // longer than the buffer is dropped whole.
    HANDLE received = receive.overlapped.hEvent;
    std::vector<char>& data = receive.data;
    WSAOVERLAPPED& overlapped = receive.overlapped;
    sockaddr_in& from = receive.from;
    DWORD& flags = receive.flags;
    bool install = false;
    while (!install && !WalkupStopped(walkupStop) && !Stopped()) {
        overlapped = WSAOVERLAPPED{};
        overlapped.hEvent = received;
        ResetEvent(received);
        receive.buffer = WSABUF{static_cast<ULONG>(data.size()), data.data()};
        from = sockaddr_in{};
        receive.fromLength = sizeof from;
        DWORD count = 0;
        flags = 0;
        if (WSARecvFrom(socket, &receive.buffer, 1, &count, &flags, reinterpret_cast<sockaddr*>(&from),
                        &receive.fromLength, &overlapped, nullptr) != 0 &&
            WSAGetLastError() != WSA_IO_PENDING) {
            if (WSAGetLastError() == WSAEMSGSIZE) continue;
            return;
        }
        HANDLE handles[3] = {received, walkupStop, m_stopEvent};
        if (WaitForMultipleObjects(3, handles, FALSE, INFINITE) != WAIT_OBJECT_0) return;
        DWORD transferred = 0;
        if (!WSAGetOverlappedResult(socket, &overlapped, &transferred, FALSE, &flags)) {
            if (WSAGetLastError() == WSAEMSGSIZE) continue;
            return;
        }
        CIPAddress sender;
        sender.SetSockAddr(reinterpret_cast<sockaddr*>(&from), true);
        HandleWalkupDatagram(reinterpret_cast<const BYTE*>(data.data()), static_cast<int>(transferred),
                             sender.GetAddrStr(nullptr, CIPAddress::ADDR_NUMERIC), listener, install);
    }
}
