#pragma once
// CSNMPTransaction: the SNMP entry point of the system. It uses the version
// remembered for the device, then SNMPv1, SNMPv3-SHA and SNMPv3-MD5 in the
// process-wide fall-back order, remembers in the registry
// ("Software\Zelor\utility\snmp", one REG_BINARY value per device address)
// the version that answered, and stops early when the device answered but
// the object does not exist. SNMPv1 goes through the library's codec and
// mediator, SNMPv3 through net-snmp under an in-process lock and the
// machine-wide mutex "Z_SNMPV3_MUTEX".
//
// One transaction is used by one thread at a time. Failures are results;
// the reason is the thread's last error (GetLastError). Of the SNMPv3
// variants one call tries, a request the device could not decrypt is
// reported (14012) over the other variant's refused authentication.
#include <map>
#include <memory>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/SimpleOID.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

struct SXError;
class CSNMPMediator;
class CSNMPUtilBase;
class CZlrSNMPV3;

enum UtilityObjectID { UTIL_SIMPLE_GET = 0, UTIL_MULTI_GET = 1, UTIL_MULTI_SET = 4 };

class KQCOMS_API CSNMPTransaction {
public:
    static const WCHAR* const kVersionMemoryKey;

    // The stop event is the caller's and may be null; once it is set no
    // request starts, and a wait for an SNMPv1 answer or for the SNMPv3
    // locks ends; an SNMPv3 exchange under way runs to its end.
    explicit CSNMPTransaction(HANDLE stopEvent = nullptr);
    // Uses the caller's mediator without owning it.
    explicit CSNMPTransaction(CSNMPMediator* mediator);
    CSNMPTransaction(const char* readCommunity, const char* writeCommunity);
    CSNMPTransaction(const CSNMPTransaction&) = delete;
    CSNMPTransaction& operator=(const CSNMPTransaction&) = delete;
    virtual ~CSNMPTransaction();

    // True and the names set when both are non-empty; else "public" and
    // "private" stay in force.
    bool initialize(const char* readCommunity, const char* writeCommunity);
    // As above, then reads the device's remembered version.
    bool initialize(const CZString& deviceAddress, const char* readCommunity, const char* writeCommunity);
    void setCommunityNames(const char* readCommunity, const char* writeCommunity);
    // Bounds all exchanges from now on together: at most maxRequests
    // requests (each version tried is one) within milliseconds. Past either,
    // every call fails at once with last error 14005; a request under way
    // ends at its own time-out.
    void SetBudget(int maxRequests, DWORD milliseconds);

    bool ExecuteOneOID(const CZString& deviceAddress, SimpleOID* record);
    bool ExecuteMultOID(const CZString& deviceAddress, CSimpleOIDList* list);
    bool ExecuteMultOID(const CZString& deviceAddress, MultiSimpleObject* records);
    bool ExecuteMultOID(const CZString& deviceAddress, OIDMultiValuePair* pairs);
    bool ExecuteGetNextOID(const CZString& deviceAddress, const WCHAR* startOid, SimpleOID* record);
    bool ExecuteSetOneOID(const CZString& deviceAddress, SimpleOID* record);
    bool ExecuteSetMultiOID(const CZString& deviceAddress, CSimpleOIDList* list);
    bool ExecuteSetMultiOID(const CZString& deviceAddress, MultiSimpleObject* records);
    // Prepares the mediator only: 0, no request.
    int ExecuteGetMultiNextOID(const CZString& deviceAddress, const WCHAR* startOid, CSimpleOIDList* list);

    // The per-version forms: 1 answered with the value, -2 the device answered
    // in this version but the object is missing or unusable, -1 no answer in
    // this version or not attempted.
    int ExecuteOneOID(const CZString& deviceAddress, SimpleOID* record, SNMP_VERSION_SUPPORTED version);
    int ExecuteMultOID(const CZString& deviceAddress, CSimpleOIDList* list, SNMP_VERSION_SUPPORTED version);
    int ExecuteGetNextOID(const CZString& deviceAddress, const WCHAR* startOid, SimpleOID* record,
                          SNMP_VERSION_SUPPORTED version);
    int ExecuteSetMultiOID(const CZString& deviceAddress, CSimpleOIDList* list, SNMP_VERSION_SUPPORTED version);

    // Stores "unknown" (3) for the device.
    void ClearSnmpVersion(const CZString& deviceAddress);
    static void SetSNMPV3AuthProtocolDefault(SNMP_VERSION_SUPPORTED version);
    // The fall-back order (tests).
    static void GetFallbackOrder(SNMP_VERSION_SUPPORTED order[3]);
    static void GetLastError(SXError& error);

private:
    enum Operation { OP_GET, OP_MULTI_GET, OP_GET_NEXT, OP_SET };
    bool RunAllVersions(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
                        const WCHAR* startOid);
    int RunVersion(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list, const WCHAR* startOid,
                   SNMP_VERSION_SUPPORTED version);
    int RunV1(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list, const WCHAR* startOid);
    int RunV3(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
              SNMP_VERSION_SUPPORTED version);
    int RunV3Step(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
                  SNMP_VERSION_SUPPORTED version);
    bool PrepareV3(SNMP_VERSION_SUPPORTED version);
    bool ExecuteV1Request(const CZString& deviceAddress, CSNMPUtilBase& request);
    CSNMPUtilBase& CachedRequest(UtilityObjectID id);
    bool Stopped() const;
    // Spends one request of the budget; false when none is left.
    bool Spend();
    void SelectDevice(const CZString& deviceAddress);
    SNMP_VERSION_SUPPORTED ReadVersion(const CZString& deviceAddress);
    void StoreVersion(const CZString& deviceAddress, SNMP_VERSION_SUPPORTED version);
    static void WriteVersion(const CZString& deviceAddress, DWORD version);

    std::unique_ptr<CZlrSNMPV3> m_v3;
    CSNMPMediator* m_mediator = nullptr;
    bool m_ownsMediator = true;
    std::map<int, std::unique_ptr<CSNMPUtilBase>> m_requests;
    SNMP_VERSION_SUPPORTED m_version = SNMP_VERSION_UNKNOWN;
    CZString m_deviceAddress;
    HANDLE m_stopEvent = nullptr;
    char m_readCommunity[640] = {};
    char m_writeCommunity[640] = {};
    bool m_namesGiven = false;
    int m_requestsLeft = -1;  // -1: no budget
    DWORD m_budgetStart = 0;
    DWORD m_budgetMilliseconds = 0;
};
