#pragma once
// The calls of kqcore into kqcoms. kqcore does not link kqcoms: each entry
// binds the exported operation it needs through the delay-load hook on
// first use, so a missing kqcoms raises ExceptionDelayLoadDllLoadFailure
// (or DelayLoadError) out of the first call and the data model works
// without it until device communication is used. No kqcoms symbol is
// referenced at link time; objects of kqcoms classes are built and
// destroyed through their bound constructors and destructors.
#include <functional>
#include <vector>
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "utilities/utilitiesdll/ByteBuffer.h"
#include "utilities/utilitiesdll/CZString.h"
#include "platform/WinTypes.h"

namespace ComsDelayLoad {

// The mangled names of every operation bound, for the check that kqcoms
// still exports them all.
KQCORE_API const char* const* BoundOperationNames(unsigned& count);

// ZHttp::DownloadHttpContent (remembered protocol) over a ZHttp built with
// the stop event, no window and, when timeoutMilliseconds is not 0, that
// time-out. direct: no proxy.
KQCORE_API bool DownloadHttpContent(HANDLE stopEvent, DWORD timeoutMilliseconds, const CZString& host,
                                    const CZString& path, ByteBuffer& output, bool direct, const WCHAR* user,
                                    const WCHAR* password);

// What ThreadedWsd keeps of a WS-Print status group.
struct PrinterStatusAnswer {
    long long printerCurrentTime = 0;  // seconds, UTC
    bool changeCounterPresent = false;
    int changeCounter = -1;
};
// ZelorWsdRequest::GetPrinterElements for the status group only; false when
// there is no response or no status group in it.
KQCORE_API bool GetPrinterStatus(const CZString& printerAddress, PrinterStatusAnswer& answer);

// PrintingDevice::GetIdentification with the address; on success the model
// name and the system object id.
KQCORE_API bool IdentifyDevice(const CZString& address, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
                               const CZString& community, CZString& model, CZString& systemObjectId);

// ---- SNMP (the automatic configuration) ----------------------------------------------------
// One SNMP answer as a transaction gives it (kqcoms' SimpleOID).
struct SnmpAnswer {
    CZString oid;       // the OID answered; after a GET-NEXT, the one returned
    INT32 type = 0;     // BER tag: 2 INTEGER, 4 OCTET STRING, 6 OBJECT IDENTIFIER
    INT32 intValue = 0;
    INT32 length = 0;   // characters of a text value
    std::vector<WCHAR> value;  // the value's units, as many as length (at most 256)
};

// A CSNMPTransaction of kqcoms with the caller's stop event (may be null),
// built and destroyed through the bound operations.
class KQCORE_API SnmpSession {
public:
    explicit SnmpSession(HANDLE stopEvent);
    SnmpSession(const SnmpSession&) = delete;
    SnmpSession& operator=(const SnmpSession&) = delete;
    ~SnmpSession();

    void SetCommunityNames(const char* readCommunity, const char* writeCommunity);
    // One GET of oid (cut to 511 characters).
    bool Get(const CZString& address, const CZString& oid, SnmpAnswer& answer);
    // SnmpWalk::Walk from column: rows strictly under it, strictly
    // increasing, at most maxRows; visit answers true to stop.
    using Visitor = std::function<bool(const SnmpAnswer& row)>;
    void Walk(const CZString& address, const CZString& column, const Visitor& visit, int maxRows);

private:
    void* m_storage;
};

}  // namespace ComsDelayLoad
