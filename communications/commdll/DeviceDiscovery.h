#pragma once
// DeviceDiscovery: finds printers by USB, SNMP broadcast on the local
// networks and a sweep of every address of a network, identifies each over
// SNMP, filters them by model and language and hands each once to the
// caller's callback; one completion follows when every method has ended.
// It also runs the walk-up listener (UDP port 1204).
//
// Callbacks run on the discovery's threads while its lock "DeviceDiscovery"
// is held; a callback must not wait for a thread that waits for that lock.
// At the completion the thread's last error (CSNMPTransaction::GetLastError)
// is WSAENOBUFS when every pass of a broadcast lost answers (the system
// dropped datagrams while it listened), so printers may be missing; else 0.
// A device handed to a callback belongs to the receiver, which returns it
// with ReleaseObject.
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/ModelsToDiscover.h"
#include "communications/commdll/PrintingDevice.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "platform/system/WinTypes.h"

struct _NetworkAttributes;

class KQCOMS_API DeviceDiscovery {
public:
    enum DiscoveryCallbackType { DEVICE_FOUND = 0, DISCOVERY_COMPLETE = 1, WALKUP_INSTALL_REQUEST = 2 };
    typedef void (*DiscoveryCallback)(DiscoveryCallbackType type, PrintingDevice* device, void* userData);

    // The sweep: hosts sent per batch, the batches that share one answer
    // window (a /24 in one window; each host holds a socket until then) and
    // the window.
    enum { kSweepBatch = 128, kSweepWindowBatches = 4, kSweepWindowMs = 1500, kSweepWaitMs = 2 };
    enum { kSweepReceiveBytes = 100 };
    // The broadcast: its passes, the wait for each further answer, the
    // receive buffer that holds the answers of a large office while they
    // are read, and the most datagrams held before they are parsed.
    enum { kBroadcastPasses = 3, kBroadcastWaitMs = 2000 };
    enum { kBroadcastReceiveBytes = 2 * 1024 * 1024, kBroadcastBurst = 4096 };
    enum { kWalkupPort = 1204 };

    DeviceDiscovery();
    DeviceDiscovery(const DeviceDiscovery&) = delete;
    DeviceDiscovery& operator=(const DeviceDiscovery&) = delete;
    // Stops and joins every thread.
    virtual ~DeviceDiscovery();

    void Initialize(void* userData, DiscoveryCallback callback,
                    const std::vector<PrintingDevice::DiscoveryTypes>& methods, const ModelsToDiscover& models,
                    const CZString& community, PrintingDevice::PDLs language);
    void DiscoverLocalDevices();
    // A sweep thread over that network per configured sweep method.
    void ExtendSearchToNetwork(const CZString& mask, const CZString& network);
    // Sweeps the subnets of the machine's TCP/IP printer ports; true when one
    // was found.
    bool ExtendSearchAutomatically();
    void StartListeningForWalkup();
    void StopListeningForWalkup();
    // No notification at all after it; the object cannot run again.
    void ShutDown();
    static void ReleaseObject(PrintingDevice* device);

    // The sweep's successor of a host (host byte order): the next address
    // whose last octet is not 0.
    static ULONG NextSweepHost(ULONG hostOrderAddress);

    // The walk-up datagram's message type, or -1 when it is not a walk-up
    // message (too short, another maker word, no "<type>...</type>", no
    // number).
    static int ParseWalkupMessage(const BYTE* data, int size);
    // The answer to a query: "zelor", 0x01, 0x03, "3", "<type>1</type>",
    // "<user>" name "</user>" and a NUL, ANSI.
    static std::vector<BYTE> BuildWalkupAnswer(const CZString& userName);

    // The readers of the discovery's answers. A sweep answer (a datagram
    // of size bytes) names its host (host byte order) as its request id;
    // true and the candidate filled when it is a usable answer of that host.
    static bool ReadSweepAnswer(const BYTE* data, int size, ULONG hostOrderAddress, const CZString& network,
                                PrintingDevice& candidate);
    // A broadcast answer that parsed (parseResult of the request's
    // ParseResponse, the request's list holding sysObjectID) from sender:
    // true and the candidate filled unless it failed to parse, came from the
    // broadcast address itself or from a sender already seen.
    static bool AcceptBroadcastAnswer(int parseResult, const CZString& sender, const CZString& destination,
                                      const CZString& network, const WCHAR* objectId,
                                      std::set<std::u16string>& seen, PrintingDevice& candidate);

private:
    struct ThreadRecord;

    bool Stopped() const;
    bool WalkupStopped(HANDLE walkupStop) const;
    void StartThread(int method, const std::vector<_NetworkAttributes>& networks, bool discoveryMethod);
    void RunMethod(ThreadRecord* record);
    void MethodFinished(ThreadRecord* record);
    void RunUsb();
    void RunBroadcast(const std::vector<_NetworkAttributes>& networks);
    void RunSweep(const std::vector<_NetworkAttributes>& networks);
    // Sends to the hosts batch by batch and waits one answer window for all
    // of them, ending early once each has answered or failed; false when the
    // stop event ended it.
    bool SweepWindow(const _NetworkAttributes& network, std::vector<ULONG>& hosts);
    struct WalkupReceive;
    void RunWalkup(HANDLE walkupStop);
    void Listen(UINT_PTR socket, WalkupReceive& receive, HANDLE walkupStop);
    // Reconciles a batch with the found list, validates and delivers it.
    void CommonEnd(std::vector<PrintingDevice>& candidates);
    void Reconcile(std::vector<PrintingDevice>& candidates);
    bool Validate(PrintingDevice& candidate);
    // Under the lock; nothing once stopped.
    void Deliver(DiscoveryCallbackType type, const PrintingDevice* device);
    void HandleWalkupDatagram(const BYTE* data, int size, const CZString& sender, UINT_PTR socket, bool& install);

    DiscoveryCallback m_callback = nullptr;
    void* m_userData = nullptr;
    std::vector<PrintingDevice::DiscoveryTypes> m_methods;
    ModelsToDiscover m_models;
    CZString m_community;
    PrintingDevice::PDLs m_language = PrintingDevice::ANY_PDL;
    std::vector<PrintingDevice> m_found;
    bool m_answersLost = false;
    std::list<std::unique_ptr<ThreadRecord>> m_threads;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_walkupStopEvent = nullptr;
    std::vector<HANDLE> m_oldWalkupEvents;
    CriticalResource m_lock;
};
