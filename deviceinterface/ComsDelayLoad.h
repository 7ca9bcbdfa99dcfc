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
#include "communications/commdll/SimpleOID.h"
#include "communications/commdll/SnmpWalk.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

namespace ComsDelayLoad {

// The mangled names of every operation bound, for the check that kqcoms
// still exports them all.
KQCORE_API const char* const* BoundOperationNames(unsigned& count);

// ZHttp::DownloadHttpContent (remembered protocol) over a ZHttp built with
// the stop event, no window and, when timeoutMilliseconds is not 0, that
// time-out; 0 gives each attempt the settings' budget
// ("HttpTimeoutMilliseconds", 300000 ms unless set). direct: no proxy.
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

// ---- SNMP -----------------------------------------------------------------------------------------------------

// The mangled names of the SNMP operations bound, for the same check.
KQCORE_API const char* const* BoundSnmpOperationNames(unsigned& count);

// One SNMP answer with its texts as the system's own (a copy of SimpleOID).
struct SnmpAnswer {
    CZString oid;       // the OID answered; after a GET-NEXT, the one returned
    INT32 type = 0;     // BER tag: 2 INTEGER, 4 OCTET STRING, 6 OBJECT IDENTIFIER
    INT32 intValue = 0;
    INT32 length = 0;   // characters of a text value
    std::vector<WCHAR> value;  // the value's units, as many as length (at most 256)
};

// A CSNMPTransaction built and destroyed through the bound constructor and
// destructor; used by one thread at a time.
class KQCORE_API SnmpSession {
public:
    // The stop event is the caller's and may be null.
    explicit SnmpSession(HANDLE stopEvent = nullptr);
    SnmpSession(const SnmpSession&) = delete;
    SnmpSession& operator=(const SnmpSession&) = delete;
    ~SnmpSession();

    // A community that is not empty becomes both the read and the write
    // name; otherwise "public" and "private" stay in force.
    void UseCommunity(const CZString& community);
    bool Get(const CZString& address, SimpleOID& record);
    // One request for every record; false when it was not answered.
    bool GetMany(const CZString& address, SimpleOID* records, int count);
    bool GetNext(const CZString& address, const WCHAR* startOid, SimpleOID& record);
    bool Set(const CZString& address, SimpleOID& record);
    // SnmpWalk::Walk over this session.
    SnmpWalk::End Walk(const CZString& address, const CZString& column, const SnmpWalk::Visitor& visit,
                       int maxRows);
    // The same over SnmpAnswer: one GET of oid (cut to 511 characters), and a
    // walk whose rows are handed over as answers.
    bool Get(const CZString& address, const CZString& oid, SnmpAnswer& answer);
    using AnswerVisitor = std::function<bool(const SnmpAnswer& row)>;
    SnmpWalk::End WalkAnswers(const CZString& address, const CZString& column, const AnswerVisitor& visit,
                              int maxRows);

private:
    void* m_storage;
};

// SnmpWalk::Suffix: the arcs of oid after those of column, empty unless oid
// lies strictly under column.
KQCORE_API std::vector<unsigned long> OidSuffix(const WCHAR* oid, const WCHAR* column);
// CIPAddress::WrapIPv6URLIfNeeded: an IPv6 literal gains square brackets.
KQCORE_API bool WrapIPv6URLIfNeeded(CZString& url);

}  // namespace ComsDelayLoad
