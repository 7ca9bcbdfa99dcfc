#pragma once
// PrintingDevice: one printer as discovery and identification know it, with
// the SNMP questions that identify it and ask for its capabilities. Every
// operation runs its own transaction without a stop event; failures answer
// false and keep what was stored before.
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class CSNMPTransaction;

class KQCOMS_API PrintingDevice {
public:
    enum DiscoveryTypes { USB = 0, MANUAL = 2, SNMP_BROADCAST = 3, NETWORK_SWEEP = 4, WALKUP = 6 };
    enum PDLs { POSTSCRIPT = 0, PCL = 1, PCL_XL = 2, ANY_PDL = 4 };
    enum ColorCapability { COLOR = 0, BLACK_AND_WHITE = 1, COLOR_UNKNOWN = 2 };
    // Rows a capability walk reads at most.
    enum { kMaxWalkRows = 1024 };
    // One question's requests (every version tried counts) and time; a real
    // printer answers any of them in a few dozen requests.
    enum { kQuestionMaxRequests = 512, kQuestionMaxMilliseconds = 8000 };

    PrintingDevice();
    PrintingDevice(const PrintingDevice&) = default;
    PrintingDevice& operator=(const PrintingDevice&) = default;
    virtual ~PrintingDevice();

    // Same m_IPAddress and m_SystemName.
    bool operator==(const PrintingDevice& other) const;

    bool GetIdentification(const CZString& address, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
                           const CZString& community);
    // True when the device answered and reported a model. The basic device
    // service flag has no effect. When the object id was not read, the
    // thread's last error (CSNMPTransaction::GetLastError) says why: 14000
    // the device answered with an error status or an unusable answer, 0 no
    // answer to the ping, else the last attempt's no-answer code.
    bool GetIdentification(bool pingFirst, bool askSubnet, bool useBasicDeviceService, const CZString& community);
    bool IsPrinter(const CZString& community);
    bool CanDuplex(const CZString& community);
    // Sets m_Color.
    bool SupportsColorPrinting(const CZString& community);
    bool SupportsPDL(PDLs language, const CZString& community);
    bool ConvertHostNameToDNS();
    // The caller's event (may be null) that ends the questions' exchanges;
    // it must outlive them. Copies of the device carry it.
    void SetStopEvent(HANDLE stopEvent) { m_stopEvent = stopEvent; }

    // True when oid lies under column, arc by arc.
    static bool IsUnder(const WCHAR* oid, const WCHAR* column);
    // True when a is greater than b, compared arc by arc as numbers.
    static bool IsAfter(const WCHAR* a, const WCHAR* b);

    CZString m_CallerText1;
    CZString m_IPAddress;
    CZString m_HostName;
    CZString m_Subnet;
    CZString m_CallerText2;
    CZString m_SystemName;
    CZString m_CallerText3;
    CZString m_Model;
    CZString m_Location;
    CZString m_Contact;
    CZString m_SysObjectID;
    CZString m_USBVendor;
    CZString m_USBProductID;
    CZString m_PnpID;
    int m_CallerFlag = 0;
    int m_DiscoveryType = USB;
    int m_Color = COLOR_UNKNOWN;

private:
    // The question's community names and bound.
    void Setup(CSNMPTransaction& transaction, const CZString& community) const;
    // The rows of hrDeviceType whose value ends with suffix, by device index.
    bool DeviceIndexes(CSNMPTransaction& transaction, const WCHAR* suffix, bool firstOnly, std::vector<int>& indexes);
    // Walks column (GET-NEXT, strictly advancing, at most kMaxWalkRows rows);
    // visit answers true to stop. True when visit stopped the walk.
    template <typename Visit>
    bool Walk(CSNMPTransaction& transaction, const CZString& column, Visit visit);

    HANDLE m_stopEvent = nullptr;
};
