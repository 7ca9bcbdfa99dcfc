#pragma once
// CZlrSNMPV3: one SNMPv3 exchange (user-based security) through net-snmp,
// moving values between net-snmp's variables and SimpleOID records. Callers
// hold the SNMPv3 locks of CSNMPTransaction around every call: net-snmp's
// parser and session list are process-wide.
//
// Settings (machine hive, "Software\Zelor\utility\snmpv3"): "UserName",
// "AuthPassPhrase", "PrivPassPhrase", "SecurityLevel" ("authPriv"),
// "PrivProtocol" ("DES"); see docs/ARCHITECTURE.md for the defaults. The
// user name and pass phrases never reach a log, message or exception.
#include <memory>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/SimpleOID.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class CZlrSNMPV3 {
public:
    enum netSnmpResult { NETSNMP_SUCCESS = 0, NETSNMP_TIMEOUT = 1, NETSNMP_FAILURE = 2 };

    CZlrSNMPV3();
    CZlrSNMPV3(const CZlrSNMPV3&) = delete;
    CZlrSNMPV3& operator=(const CZlrSNMPV3&) = delete;
    virtual ~CZlrSNMPV3();

    // SHA for every variant but SNMP_V3_MD5; true when net-snmp took the
    // arguments.
    bool initialize(SNMP_VERSION_SUPPORTED version);
    void UnInitialize();
    SNMP_VERSION_SUPPORTED getVersion() const { return m_version; }

    bool getOneOID(const CZString& address, SimpleOID& record);
    // The start OID is ignored: the record's OID is where it starts.
    bool getNextOID(const CZString& address, const WCHAR* startOid, SimpleOID& record);
    bool getMultipleOIDs(const CZString& address, CSimpleOIDList& list);
    bool getMultipleOIDs(const CZString& address, MultiSimpleObject& records);
    // Only the integer receivers are filled.
    bool getMultipleOIDs(const CZString& address, OIDMultiValuePair& pairs);
    bool getNextMultipleOIDs(const CZString& address, const WCHAR* startOid, CSimpleOIDList& list);
    bool setOneOID(const CZString& address, SimpleOID& record);
    bool setMultipleOIDs(const CZString& address, CSimpleOIDList& list);
    bool setNextMultipleOIDs(const CZString&, MultiSimpleObject&) { return false; }
    netSnmpResult getLastStatus() const { return m_lastStatus; }
    // The last exchange's failure as a library code (CErrorMap): 0 after a
    // success, 14010 authentication refused, 14011 unknown user, 14012 not
    // decrypted (reported, or at authPriv an agent that answered the engine's
    // discovery and then dropped the request, as snmpd does with what it
    // cannot decrypt), 14013 no answer, 14000 any other failure.
    DWORD getLastError() const { return m_lastError; }

    // The net-snmp peer name of an address ("udp6:[...]" for IPv6).
    static CZString PeerName(const CZString& address);

private:
    struct Session;
    bool Exchange(int pduType, const CZString& address, SimpleOID* const* records, int count);

    SNMP_VERSION_SUPPORTED m_version = SNMP_VERSION_UNKNOWN;
    std::unique_ptr<Session> m_session;
    netSnmpResult m_lastStatus = NETSNMP_FAILURE;
    DWORD m_lastError = 0;
};
