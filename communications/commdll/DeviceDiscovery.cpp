#include "communications/commdll/DeviceDiscovery.h"

#include <set>
#include <thread>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/CSNMPMediator.h"
#include "communications/commdll/CSNMPWrapper.h"
#include "communications/commdll/CUtilBase.h"
#include "communications/commdll/NetworkInterfaces.h"
#include "communications/commdll/USBDiscovery.h"
#include "environment/TCPMonPort.h"
#include "platform/system/WinError.h"
#include "platform/network/WinIpHlpApi.h"
#include "platform/network/WinSock.h"
#include "platform/spooler/WinSpool.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"

struct DeviceDiscovery::ThreadRecord {
    int method = -1;
    bool discoveryMethod = true;
    bool finished = false;
    std::vector<_NetworkAttributes> networks;
    std::thread thread;
};

namespace {

const WCHAR kSysObjectId[] = u"1.3.6.1.2.1.1.2.0";
const char kSysObjectIdAnsi[] = "1.3.6.1.2.1.1.2.0";

CZString DottedNetworkOrder(ULONG networkOrder) {
    IN_ADDR address{};
    address.S_un.S_addr = networkOrder;
    return CZString(inet_ntoa(address));
}

}  // namespace

DeviceDiscovery::DeviceDiscovery() : m_lock(u"DeviceDiscovery") {
    m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

DeviceDiscovery::~DeviceDiscovery() {
    std::vector<ThreadRecord*> records;
    {
        ZLR_OWN_RESOURCE(m_lock);
        SetEvent(m_stopEvent);
        if (m_walkupStopEvent != nullptr) SetEvent(m_walkupStopEvent);
        for (auto& record : m_threads) records.push_back(record.get());
    }
    for (ThreadRecord* record : records)
        if (record->thread.joinable()) record->thread.join();
    m_threads.clear();
    if (m_walkupStopEvent != nullptr) CloseHandle(m_walkupStopEvent);
    for (HANDLE event : m_oldWalkupEvents) CloseHandle(event);
    CloseHandle(m_stopEvent);
}

void DeviceDiscovery::Initialize(void* userData, DiscoveryCallback callback,
                                 const std::vector<PrintingDevice::DiscoveryTypes>& methods,
                                 const ModelsToDiscover& models, const CZString& community,
                                 PrintingDevice::PDLs language) {
    ZLR_OWN_RESOURCE(m_lock);
    m_userData = userData;
    m_callback = callback;
    m_methods = methods;
    m_models = models;
    m_community = community;
    m_language = language;
}

void DeviceDiscovery::ReleaseObject(PrintingDevice* device) { delete device; }

bool DeviceDiscovery::Stopped() const { return WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0; }

bool DeviceDiscovery::WalkupStopped(HANDLE walkupStop) const {
    return walkupStop != nullptr && WaitForSingleObject(walkupStop, 0) == WAIT_OBJECT_0;
}

void DeviceDiscovery::StartThread(int method, const std::vector<_NetworkAttributes>& networks, bool discoveryMethod) {
    // Under the lock: a thread that ends at once finds its siblings listed.
    auto record = std::make_unique<ThreadRecord>();
    record->method = method;
    record->discoveryMethod = discoveryMethod;
    record->networks = networks;
    ThreadRecord* raw = record.get();
    m_threads.push_back(std::move(record));
    if (discoveryMethod) {
        raw->thread = std::thread([this, raw] { RunMethod(raw); });
    } else {
        HANDLE walkupStop = m_walkupStopEvent;
        raw->thread = std::thread([this, raw, walkupStop] {
            RunWalkup(walkupStop);
            ZLR_OWN_RESOURCE(m_lock);
            raw->finished = true;
        });
    }
}

void DeviceDiscovery::DiscoverLocalDevices() {
    ZLR_OWN_RESOURCE(m_lock);
    if (Stopped()) return;
    for (PrintingDevice::DiscoveryTypes method : m_methods) {
        if (method != PrintingDevice::USB && method != PrintingDevice::SNMP_BROADCAST &&
            method != PrintingDevice::NETWORK_SWEEP)
            continue;
        StartThread(method, {}, true);
    }
}

void DeviceDiscovery::ExtendSearchToNetwork(const CZString& mask, const CZString& network) {
    ZLR_OWN_RESOURCE(m_lock);
    if (Stopped()) return;
    _NetworkAttributes entry;
    entry.m_Address = network;
    entry.m_Mask = mask;
    for (PrintingDevice::DiscoveryTypes method : m_methods)
        if (method == PrintingDevice::NETWORK_SWEEP) StartThread(method, {entry}, true);
}

bool DeviceDiscovery::ExtendSearchAutomatically() {
    CZString community;
    {
        ZLR_OWN_RESOURCE(m_lock);
        community = m_community;
    }
    DWORD needed = 0, count = 0;
    EnumPortsW(nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<_NetworkAttributes> networks;
    if (needed == 0 || !EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count)) count = 0;
    auto* ports = reinterpret_cast<PORT_INFO_2W*>(buffer.data());
    std::set<ULONG> broadcasts;
    for (DWORD i = 0; i < count && !Stopped(); ++i) {
        CZString monitor(ports[i].pMonitorName != nullptr ? ports[i].pMonitorName : u"");
        // The monitor by its file name, or by the name this print system lists.
        if (monitor.CompareNoCase(u"TCPMON.DLL") != 0 && monitor.CompareNoCase(u"Standard TCP/IP Port") != 0)
            continue;
        TCPMonPort port;
        if (!port.OpenPort(CZString(ports[i].pPortName))) continue;
        // The subnet is asked for whatever the identification gave.
        PrintingDevice device;
        device.SetStopEvent(m_stopEvent);
        device.GetIdentification(port.GetPortAddress(), true, true, false, community);
        if (device.m_Subnet.IsBlank()) continue;
        ULONG address = CIPAddress::GetLong(device.m_IPAddress);
        ULONG mask = CIPAddress::GetLong(device.m_Subnet);
        ULONG broadcast = address | ~mask;
        if (!broadcasts.insert(broadcast).second) continue;
        _NetworkAttributes entry;
        entry.m_Address = device.m_IPAddress;
        entry.m_Mask = device.m_Subnet;
        networks.push_back(entry);
    }
    if (networks.empty()) return false;
    ZLR_OWN_RESOURCE(m_lock);
    if (Stopped()) return true;
    for (PrintingDevice::DiscoveryTypes method : m_methods)
        if (method == PrintingDevice::NETWORK_SWEEP) StartThread(method, networks, true);
    return true;
}

void DeviceDiscovery::ShutDown() {
    SetEvent(m_stopEvent);
    // A callback under way when the event was set has ended once this returns.
    ZLR_OWN_RESOURCE(m_lock);
}

void DeviceDiscovery::RunMethod(ThreadRecord* record) {
    switch (record->method) {
        case PrintingDevice::USB:
            RunUsb();
            break;
        case PrintingDevice::SNMP_BROADCAST:
            RunBroadcast(record->networks.empty() ? NetworkInterfaces::GetInterfaces() : record->networks);
            break;
        case PrintingDevice::NETWORK_SWEEP:
            RunSweep(record->networks.empty() ? NetworkInterfaces::GetInterfaces() : record->networks);
            break;
        default:
            break;
    }
    MethodFinished(record);
}

void DeviceDiscovery::MethodFinished(ThreadRecord* record) {
    ZLR_OWN_RESOURCE(m_lock);
    record->finished = true;
    for (const auto& other : m_threads)
        if (other->discoveryMethod && !other->finished) return;
    // The completion's thread reads whether answers were lost.
    CErrorMap::GetInstance()->SetErrorCode(m_answersLost ? static_cast<DWORD>(WSAENOBUFS) : 0);
    Deliver(DISCOVERY_COMPLETE, nullptr);
}

void DeviceDiscovery::Deliver(DiscoveryCallbackType type, const PrintingDevice* device) {
    ZLR_OWN_RESOURCE(m_lock);
    if (m_callback == nullptr || Stopped() || WalkupStopped(m_walkupStopEvent)) return;
    PrintingDevice* copy = device != nullptr ? new PrintingDevice(*device) : nullptr;
    // The receiver's device outlives the discovery's stop event.
    if (copy != nullptr) copy->SetStopEvent(nullptr);
    m_callback(type, copy, m_userData);
}

void DeviceDiscovery::Reconcile(std::vector<PrintingDevice>& candidates) {
    ZLR_OWN_RESOURCE(m_lock);
    m_models.ValidateDiscoveredPrintingDevices(candidates);
    std::vector<PrintingDevice> kept;
    for (const PrintingDevice& candidate : candidates) {
        bool seen = false;
        if (!candidate.m_IPAddress.IsBlank())
            for (const PrintingDevice& found : m_found)
                if (found.m_IPAddress.Compare(candidate.m_IPAddress) == 0) seen = true;
        if (seen) continue;
        m_found.push_back(candidate);
        kept.push_back(candidate);
    }
    candidates.swap(kept);
}

bool DeviceDiscovery::Validate(PrintingDevice& candidate) {
    candidate.SetStopEvent(m_stopEvent);
    if (!candidate.GetIdentification(false, false, false, m_community) || Stopped()) return false;
    if (!candidate.IsPrinter(m_community) || Stopped()) return false;
    if (m_language != PrintingDevice::ANY_PDL && !candidate.SupportsPDL(m_language, m_community)) return false;
    return true;
}

void DeviceDiscovery::CommonEnd(std::vector<PrintingDevice>& candidates) {
    if (candidates.empty() || Stopped()) return;
    Reconcile(candidates);
    for (PrintingDevice& candidate : candidates) {
        if (Stopped()) return;
        if (candidate.m_DiscoveryType != PrintingDevice::USB && !Validate(candidate)) continue;
        Deliver(DEVICE_FOUND, &candidate);
    }
}

void DeviceDiscovery::RunUsb() {
    std::vector<PrintingDevice> candidates;
    USBDiscovery().DiscoverDevices(candidates);
    CommonEnd(candidates);
}

void DeviceDiscovery::RunBroadcast(const std::vector<_NetworkAttributes>& networks) {
    for (const _NetworkAttributes& network : networks) {
        if (Stopped()) return;
        const CZString destination = CIPAddress::CreateBroadcastOrMulticast(network.m_Address, network.m_Mask);
        if (destination.IsBlank()) continue;
        std::set<std::u16string> seen;
        // Every printer answers every pass: one pass that lost nothing has
        // taken every answer.
        bool answered = false, whole = false;
        for (int pass = 0; pass < kBroadcastPasses && !Stopped(); ++pass) {
            CSNMPMediator mediator;
            mediator.SetStopEvent(m_stopEvent);
            if (mediator.Initialize(CZString(u"0.0.0.0"), CSNMPMediator::kDefaultPort) != 1) break;
            // The answers come at once, faster than they are read one by one.
            mediator.SetReceiveBuffer(kBroadcastReceiveBytes);
            CSimpleOIDList list;
            list.AddOID(kSysObjectId);
            std::vector<char> name = m_community.GetAsMultiByte();
            CSimpleSNMP request(&list, m_community.IsBlank() ? "public" : name.data(),
                                m_community.IsBlank() ? "private" : name.data());
            // Datagrams the system could not deliver while this pass listened
            // (a full receive buffer among them).
            MIB_UDPSTATS before{}, after{};
            const bool counted = GetUdpStatistics(&before) == ERROR_SUCCESS;
            if (mediator.SendRequest(destination, request) <= 0) break;
            std::vector<PrintingDevice> candidates;
            std::vector<CSNMPMediator::Datagram> datagrams;
            bool passAnswered = false;
            for (;;) {
                if (Stopped()) return;
                const int read = mediator.ReceiveWaiting(datagrams, kBroadcastBurst, kBroadcastWaitMs);
                passAnswered = passAnswered || read > 0;
                // Parsed once the answers pause (or too many are held): the
                // reading keeps up with them meanwhile.
                if (read > 0 && datagrams.size() < kBroadcastBurst) continue;
                for (const CSNMPMediator::Datagram& datagram : datagrams) {
                    CZString sender;
                    const int result = CSNMPMediator::ParseDatagram(request, datagram, sender);
                    PrintingDevice candidate;
                    if (AcceptBroadcastAnswer(result, sender, destination, network.m_Address, list[0]->value, seen,
                                              candidate))
                        candidates.push_back(candidate);
                }
                datagrams.clear();
                if (read <= 0) break;
            }
            const bool lost =
                counted && GetUdpStatistics(&after) == ERROR_SUCCESS && after.dwInErrors != before.dwInErrors;
            answered = answered || passAnswered;
            whole = whole || (passAnswered && !lost);
            CommonEnd(candidates);
            if (!passAnswered) break;
        }
        if (answered && !whole && !Stopped()) {
            ZLR_OWN_RESOURCE(m_lock);
            m_answersLost = true;
        }
    }
}

bool DeviceDiscovery::ReadSweepAnswer(const BYTE* data, int size, ULONG host, const CZString& network,
                                      PrintingDevice& candidate) {
    CSimpleOIDList list;
    list.AddOID(kSysObjectId);
    CSimpleSNMP parser(&list, nullptr, nullptr);
    INT32 responseId = 0;
    if (data == nullptr || size <= 0 || parser.ParseResponse(data, size, &responseId) <= 0) return false;
    // The id names the host asked; an answer naming another is not its.
    if (static_cast<ULONG>(responseId) != htonl(host)) return false;
    candidate.m_IPAddress = DottedNetworkOrder(static_cast<ULONG>(responseId));
    candidate.m_Subnet = network;
    candidate.m_SysObjectID = list[0]->value;
    candidate.m_DiscoveryType = PrintingDevice::NETWORK_SWEEP;
    return true;
}

bool DeviceDiscovery::AcceptBroadcastAnswer(int parseResult, const CZString& sender, const CZString& destination,
                                            const CZString& network, const WCHAR* objectId,
                                            std::set<std::u16string>& seen, PrintingDevice& candidate) {
    if (parseResult < 0 || sender.IsBlank()) return false;  // did not parse
    if (sender.Compare(destination) == 0 || !seen.insert(std::u16string(sender.c_str())).second) return false;
    candidate.m_IPAddress = sender;
    candidate.m_Subnet = network;
    candidate.m_SysObjectID = objectId != nullptr ? objectId : u"";
    candidate.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
    return true;
}

ULONG DeviceDiscovery::NextSweepHost(ULONG host) {
    do {
        ++host;
    } while ((host & 0xFF) == 0);
    return host;
}

void DeviceDiscovery::RunSweep(const std::vector<_NetworkAttributes>& networks) {
    for (const _NetworkAttributes& network : networks) {
        if (Stopped()) return;
        ULONG first = 0, last = 0;
        if (!CIPAddress::GetBroadcastSweepRange(network.m_Address, network.m_Mask, first, last)) continue;
        ULONG host = ntohl(first);
        const ULONG end = ntohl(last);
        if (host > end) continue;
        bool more = true;
        while (more) {
            std::vector<ULONG> batch;
            while (batch.size() < kSweepBatch * kSweepWindowBatches) {
                batch.push_back(host);
                if (host >= end) {
                    more = false;
                    break;
                }
                host = NextSweepHost(host);
                if (host > end) {
                    more = false;
                    break;
                }
            }
            if (!SweepWindow(network, batch)) return;
            // batch is emptied when a send failed: the network is done.
            if (batch.empty()) more = false;
        }
    }
}

bool DeviceDiscovery::SweepWindow(const _NetworkAttributes& network, std::vector<ULONG>& hosts) {
    struct Probe {
        ULONG host = 0;  // host order
        SOCKET socket = INVALID_SOCKET;
        HANDLE event = nullptr;
        WSAOVERLAPPED overlapped{};
        char data[kSweepReceiveBytes] = {};
        WSABUF buffer{};
        bool waiting = false;
    };
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<char> name = m_community.IsBlank() ? std::vector<char>{'p', 'u', 'b', 'l', 'i', 'c', 0}
                                                   : m_community.GetAsMultiByte();
    CSNMPWrapper wrapper;
    bool sendFailed = false;
    // Each batch's receives are posted once it is sent.
    auto post = [&probes](size_t from) {
        for (size_t i = from; i < probes.size(); ++i) {
            Probe& probe = *probes[i];
            probe.buffer.len = sizeof probe.data;
            probe.buffer.buf = probe.data;
            probe.overlapped.hEvent = probe.event;
            DWORD received = 0, flags = 0;
            int result = WSARecvFrom(probe.socket, &probe.buffer, 1, &received, &flags, nullptr, nullptr,
                                     &probe.overlapped, nullptr);
            probe.waiting = result == 0 || WSAGetLastError() == WSA_IO_PENDING;
        }
    };
    size_t posted = 0;
    for (ULONG host : hosts) {
        if (Stopped()) break;
        if (probes.size() - posted == kSweepBatch) {
            post(posted);
            posted = probes.size();
        }
        auto probe = std::make_unique<Probe>();
        probe->host = host;
        probe->socket = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_OVERLAPPED);
        if (probe->socket == INVALID_SOCKET) {
            sendFailed = true;
            break;
        }
        probe->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        BYTE request[256];
        const ULONG networkOrder = htonl(host);
        int length = wrapper.BuildGetRequest(request, sizeof request, name.data(), kSysObjectIdAnsi,
                                             static_cast<int32_t>(networkOrder));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(161);
        to.sin_addr.S_un.S_addr = networkOrder;
        int sent = length > 0 ? sendto(probe->socket, reinterpret_cast<const char*>(request), length, 0,
                                       reinterpret_cast<sockaddr*>(&to), sizeof to)
                              : SOCKET_ERROR;
        probes.push_back(std::move(probe));
        SwitchToThread();
        if (sent == SOCKET_ERROR && WSAGetLastError() != WSA_IO_PENDING) {
            sendFailed = true;
            break;
        }
    }
    // The window runs on the process clock (tests may stop or speed it).
    const LONG lastSend = ProcessClock();
    const auto windowPassed = [lastSend] {
        return static_cast<LONG>(static_cast<ULONG>(ProcessClock()) - static_cast<ULONG>(lastSend)) >= kSweepWindowMs;
    };
    post(posted);
    std::vector<PrintingDevice> candidates;
    bool stopped = false;
    for (bool anyWaiting = true; anyWaiting && !stopped;) {
        anyWaiting = false;
        // Once the window has passed, a socket still waiting is looked at
        // without waiting and given up.
        const bool late = windowPassed();
        for (auto& probe : probes) {
            if (!probe->waiting) continue;
            HANDLE handles[2] = {probe->event, m_stopEvent};
            DWORD wait = WaitForMultipleObjects(2, handles, FALSE, late ? 0 : kSweepWaitMs);
            if (wait == WAIT_OBJECT_0 + 1) {
                stopped = true;
                break;
            }
            if (wait == WAIT_TIMEOUT) {
                if (windowPassed())
                    probe->waiting = false;
                else
                    anyWaiting = true;
                continue;
            }
            probe->waiting = false;
            DWORD transferred = 0, flags = 0;
            if (!WSAGetOverlappedResult(probe->socket, &probe->overlapped, &transferred, FALSE, &flags)) continue;
            PrintingDevice candidate;
            if (ReadSweepAnswer(reinterpret_cast<const BYTE*>(probe->data), static_cast<int>(transferred), probe->host,
                                network.m_Address, candidate))
                candidates.push_back(candidate);
        }
    }
    if (!stopped) CommonEnd(candidates);
    for (auto& probe : probes) {
        closesocket(probe->socket);
        CloseHandle(probe->event);
    }
    if (sendFailed) hosts.clear();
    return !stopped && !Stopped();
}
