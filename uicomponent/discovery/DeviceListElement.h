#pragma once
// DeviceListElement: one printer of the discovery page, whichever way it was
// found, with its own device copy, the product data of its model, its status
// results and two worker threads: the status thread (identification, model,
// options, toner, trays, alerts) and the reverse name-lookup thread. Each
// change is posted to the page as its element-changed message.
//
// Threads are never ended forcibly: the destructor signals the sources' stop
// events and joins both threads. The element lock ("DeviceListElement")
// guards the device copy, the product data, the sources and the results
// while they are written; waits for the threads are made outside it.
#include <atomic>
#include <mutex>
#include <vector>
#include "deviceinterface/DeviceStatus.h"
#include "environment/ProductData.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/gdi/WinGdi.h"

class DeviceDiscoveryUIMolecule;
struct DiscoveredDevice;

class DeviceListElement {
public:
    // deviceState values.
    enum : INT32 { kStateReady = 0, kStateWarning = 1, kStateAnswering = 2, kStateError = 3, kStateUnknown = 4,
                   kStateNotAnswering = 5 };
    // statusRunState values.
    enum : INT32 { kRunNotStarted = 0, kRunNotAnswering = 1, kRunRunning = 2, kRunIdentified = 3, kRunStatusRead = 4 };

    // Copies device; starts both threads.
    DeviceListElement(const DiscoveredDevice& device, HANDLE printerHandle, const CZString& driverModelName,
                      const CZString& communityName, DeviceDiscoveryUIMolecule* molecule, bool foundByDiscovery,
                      bool inMyPrinters, bool foundByManualSearch, bool forceReachable);
    DeviceListElement(const DeviceListElement&) = delete;
    DeviceListElement& operator=(const DeviceListElement&) = delete;
    // Signals the sources' stop events, joins both threads, frees the rest.
    ~DeviceListElement();

    void StartThreads();
    // Takes the non-blank fields of a newer find (never the first text field
    // or the custom name), its discovery type and flag. A discovery that
    // reports a USB printer anew runs both threads again, after the earlier
    // run has ended.
    void Update(const DiscoveredDevice& newer, bool manual);

    DiscoveredDevice* GetDevice() const { return m_device; }
    INT32 GetDeviceState() const { return m_deviceState.load(); }
    INT32 GetStatusRunState() const { return m_statusRunState.load(); }
    bool IsFoundByDiscovery() const { return m_foundByDiscovery.load(); }
    bool IsFoundByManualSearch() const { return m_foundByManualSearch.load(); }
    bool IsInMyPrinters() const { return m_inMyPrinters.load(); }
    bool IsForceReachable() const { return m_forceReachable; }
    bool IsProductDataValid() const { return m_productDataValid.load(); }
    bool CanDuplex() const { return m_canDuplex.load(); }
    bool CanStaple() const { return m_canStaple.load(); }
    bool CanPunch() const { return m_canPunch.load(); }
    bool HasLanFax() const { return m_hasLanFax.load(); }
    INT32 GetBlackLevel() const;
    INT32 GetCyanLevel() const;
    INT32 GetMagentaLevel() const;
    INT32 GetYellowLevel() const;
    INT32 GetTrayCount() const;
    std::vector<DeviceStatus::_TrayState> GetTrays() const;
    // Level of the tray at index; 0 past the last tray.
    INT32 GetTrayLevel(INT32 index) const;

    // Whether both threads of the last start have ended; tests wait for it.
    bool ThreadsEndedForTesting() const;

    void SetInMyPrinters(bool inMyPrinters) { m_inMyPrinters.store(inMyPrinters); }

    // Copies of device fields, under the element lock.
    CZString GetDnsName() const;
    CZString GetCustomName() const;
    CZString GetSystemName() const;
    CZString GetAddress() const;
    CZString GetModel() const;
    CZString GetLocation() const;
    CZString GetSystemObjectId() const;
    CZString GetUsbProductId() const;
    INT32 GetDiscoveryType() const;
    INT32 GetColorMode() const;

    // forceReachable, or a state that is neither 4 nor 5.
    bool IsReachable() const;
    // Wait, in 50 ms steps, while a started status run goes on; with no run
    // going they answer at once.
    bool IsMakerDevice() const;
    bool IsColorDevice() const;

    void SetTonerIconRect(const RECT& rect);
    void SetTrayIconRect(const RECT& rect);
    RECT GetTonerIconRect() const;
    RECT GetTrayIconRect() const;

    // The model family folder's enabled or disabled printer picture (the
    // caller deletes it); null before the product data is valid, without a
    // family folder or when the file does not load.
    HBITMAP LoadPrinterPicture(bool enabled);
    // Colour and duplex on the first line; stapling, punching and fax on a
    // second. Returns the number of lines.
    int BuildCapabilityText(CZString& out) const;

    // What a status read gives the element.
    struct _StatusResults {
        INT32 deviceState = kStateAnswering;
        INT32 blackLevel = -1;
        INT32 cyanLevel = -1;
        INT32 magentaLevel = -1;
        INT32 yellowLevel = -1;
        INT32 trayCount = 0;
        std::vector<DeviceStatus::_TrayState> trays;
    };
    // The maker's HTTP/XML status document read into results (alerts,
    // housings, trays); what was read before a failure stays. Raises the
    // system's exception for a reply that does not parse or names a keyword
    // no value has.
    static void ReadStatusDocument(const ByteBuffer& reply, _StatusResults& results);

private:
    static DWORD StatusThreadMain(LPVOID parameter);
    static DWORD NameThreadMain(LPVOID parameter);
    void RunStatus();
    void RunStatusSteps(bool& identified);
    void RunNameLookup();
    bool ReadZbdsStatus();
    bool ReadSnmpStatus();
    void Notify();
    // Waits until the thread has ended (20 ms steps), closes it and clears it.
    static void JoinThread(HANDLE& thread);
    bool StatusRunGoing() const;
    void WaitForStatusRun() const;
    // Under the element lock.
    _StatusResults TakeResults() const;
    void StoreResults(const _StatusResults& results);

    DiscoveredDevice* m_device;
    DeviceDiscoveryUIMolecule* m_molecule;
    HANDLE m_printerHandle;
    CZString m_driverModelName;
    CZString m_communityName;
    std::atomic<INT32> m_deviceState{kStateUnknown};
    std::atomic<bool> m_isMakerDevice{true};
    std::atomic<bool> m_foundByDiscovery;
    std::atomic<bool> m_foundByManualSearch;
    std::atomic<bool> m_inMyPrinters;
    bool m_forceReachable;
    HANDLE m_statusThread = nullptr;
    HANDLE m_nameThread = nullptr;
    ProductData m_productData;
    ThreadedBidi* m_autoConfig = nullptr;  // the installed-options reader
    DeviceStatus* m_deviceStatus = nullptr;
    std::atomic<INT32> m_statusRunState{kRunNotStarted};
    std::atomic<bool> m_productDataValid{false};
    std::atomic<bool> m_canDuplex{false};
    std::atomic<bool> m_canStaple{false};
    std::atomic<bool> m_canPunch{false};
    std::atomic<bool> m_hasLanFax{false};
    INT32 m_blackLevel = -1;
    INT32 m_cyanLevel = -1;
    INT32 m_magentaLevel = -1;
    INT32 m_yellowLevel = -1;
    INT32 m_trayCount = 0;
    std::vector<DeviceStatus::_TrayState> m_trays;
    RECT m_tonerIconRect{-1, -1, -1, -1};
    RECT m_trayIconRect{-1, -1, -1, -1};
    mutable CriticalResource m_lock;
    // Serialises restarts of the threads; the threads never take it.
    std::mutex m_restartLock;
    // Set by the destructor under the element lock: no source is made after it.
    bool m_stopping = false;
};
