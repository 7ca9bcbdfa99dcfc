// The SNMPv3 adapter on net-snmp. This source sees the C library's socket
// headers (through net-snmp's), so it names no platform socket header.
#include "communications/commdll/CZlrSNMPV3.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/CSNMPSettings.h"
#include "communications/commdll/DeviceText.h"
#include "platform/system/WinString.h"

namespace {

const char kPhysicalAddressOid[] = "1.3.6.1.2.1.2.2.1.6.1";

std::string Ansi(const CZString& text, size_t limit) {
    std::vector<char> bytes = text.GetAsMultiByte();
    std::string out(bytes.data());
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Dotted decimal into net-snmp's form; false for anything else.
bool ParseOid(const WCHAR* text, oid* name, size_t& length) {
    length = 0;
    if (text == nullptr || *text == 0) return false;
    const WCHAR* p = text;
    if (*p == u'.') ++p;
    for (;;) {
        if (*p < u'0' || *p > u'9' || length == MAX_OID_LEN) return false;
        unsigned long long arc = 0;
        while (*p >= u'0' && *p <= u'9') {
            arc = arc * 10 + static_cast<unsigned>(*p - u'0');
            if (arc > 0xffffffffull) return false;
            ++p;
        }
        name[length++] = static_cast<oid>(arc);
        if (*p == 0) break;
        if (*p != u'.') return false;
        ++p;
    }
    return length >= 2;
}

std::string OidText(const oid* name, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        if (i) text += '.';
        text += std::to_string(static_cast<unsigned long>(name[i]));
    }
    return text;
}

void SetText(WCHAR* field, size_t capacity, const std::string& text) {
    std::memset(field, 0, capacity * sizeof(WCHAR));
    for (size_t i = 0; i < text.size() && i + 1 < capacity; ++i) field[i] = static_cast<unsigned char>(text[i]);
}

void CopyVariable(const netsnmp_variable_list* variable, SimpleOID& record) {
    const std::string name = OidText(variable->name, variable->name_length);
    SetText(record.oid, 512, name);
    std::memset(record.value, 0, sizeof record.value);
    record.intValue = record.length = 0;
    switch (variable->type) {
        case ASN_BIT_STR:
        case ASN_OCTET_STR:
            record.type = SNMP_TYPE_OCTET_STRING;
            record.length = DeviceText::Store(record, reinterpret_cast<const char*>(variable->val.string), variable->val_len,
                                              name == kPhysicalAddressOid);
            break;
        case ASN_NULL:
        case SNMP_NOSUCHOBJECT:
        case SNMP_NOSUCHINSTANCE:
        case SNMP_ENDOFMIBVIEW:
            record.type = SNMP_TYPE_NULL;
            break;
        case ASN_OBJECT_ID: {
            const std::string text =
                OidText(variable->val.objid, variable->val_len / sizeof(oid));
            record.type = SNMP_TYPE_OID;
            SetText(record.value, 256, text);
            record.length = static_cast<int>(text.size() < 255 ? text.size() : 255);
            break;
        }
        default: {
            // The first 32 bits of the value, whatever its integer type.
            INT32 number = 0;
            if (variable->val.integer != nullptr && variable->val_len >= 4) {
                std::memcpy(&number, variable->val.integer, 4);
            }
            record.type = SNMP_TYPE_INTEGER;
            record.intValue = number;
            record.length = number;
            break;
        }
    }
}

// Keeps net-snmp away from configuration, persistent state and MIB files.
void PrepareLibrary() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    // Numeric OIDs only: an empty MIB list loads no MIB file.
    setenv("MIBS", "", 1);
}

// A net-snmp failure (session or library code) as a library code.
DWORD LibraryError(int status, int snmpError) {
    if (status == STAT_TIMEOUT) return ZLR_SNMPV3_NO_ANSWER;
    switch (snmpError) {
        case SNMPERR_TIMEOUT:
            return ZLR_SNMPV3_NO_ANSWER;
        case SNMPERR_AUTHENTICATION_FAILURE:
        case SNMPERR_USM_AUTHENTICATIONFAILURE:
            return ZLR_SNMPV3_AUTHENTICATION_FAILURE;
        case SNMPERR_UNKNOWN_USER_NAME:
        case SNMPERR_USM_UNKNOWNSECURITYNAME:
            return ZLR_SNMPV3_UNKNOWN_USER;
        case SNMPERR_DECRYPTION_ERR:
        case SNMPERR_USM_DECRYPTIONERROR:
            return ZLR_SNMPV3_DECRYPTION_FAILURE;
        default:
            return ZLR_SNMP_NO_USABLE_RESPONSE;
    }
}

// net-snmp keeps the keys of a user it has met per engine and reuses them
// for the next session of that name, whatever that session's settings say;
// each exchange forgets its user so that the next one uses its own keys.
void ForgetUser(netsnmp_session* session) {
    if (session == nullptr || session->securityName == nullptr) return;
    for (const bool withEngine : {true, false}) {
        for (int guard = 0; guard < 8; ++guard) {
            struct usmUser* user = usm_get_user(withEngine ? session->securityEngineID : nullptr,
                                                withEngine ? session->securityEngineIDLen : 0, session->securityName);
            if (user == nullptr) break;
            usm_remove_user(user);
            usm_free_user(user);
        }
    }
}

// The request of the records; null when a record's OID or value is refused.
netsnmp_pdu* BuildPdu(int pduType, SimpleOID* const* records, int count) {
    netsnmp_pdu* pdu = snmp_pdu_create(pduType);
    bool built = pdu != nullptr;
    for (int i = 0; built && i < count; ++i) {
        oid name[MAX_OID_LEN];
        size_t length = 0;
        if (!ParseOid(records[i]->oid, name, length)) {
            built = false;
            break;
        }
        if (pduType != SNMP_MSG_SET) {
            snmp_add_null_var(pdu, name, length);
            continue;
        }
        std::string value;
        char kind;
        if (records[i]->type == SNMP_TYPE_OCTET_STRING) {
            value = Ansi(CZString(records[i]->value), 255);
            kind = 's';
        } else if (records[i]->type == SNMP_TYPE_OID) {
            value = Ansi(CZString(records[i]->value), 511);
            kind = 'o';
        } else {
            value = std::to_string(records[i]->intValue);
            kind = 'i';
        }
        if (snmp_add_var(pdu, name, length, kind, value.c_str()) != 0) built = false;
    }
    if (!built && pdu != nullptr) {
        snmp_free_pdu(pdu);
        pdu = nullptr;
    }
    return pdu;
}

}  // namespace

struct CZlrSNMPV3::Session {
    netsnmp_session templateSession;
    std::vector<char*> arguments;

    ~Session() {
        for (char* argument : arguments) {
            if (argument != nullptr) {
                // Pass phrases leave no copy behind.
                std::memset(argument, 0, std::strlen(argument));
                std::free(argument);
            }
        }
    }
};

CZlrSNMPV3::CZlrSNMPV3() = default;

CZlrSNMPV3::~CZlrSNMPV3() { UnInitialize(); }

void CZlrSNMPV3::UnInitialize() {
    m_session.reset();
    m_version = SNMP_VERSION_UNKNOWN;
}

bool CZlrSNMPV3::initialize(SNMP_VERSION_SUPPORTED version) {
    UnInitialize();
    PrepareLibrary();
    auto session = std::make_unique<Session>();
    const std::string user = Ansi(CSNMPSettings::UserName(), 255);
    const std::string auth = Ansi(CSNMPSettings::AuthPassPhrase(), 255);
    const std::string priv = Ansi(CSNMPSettings::PrivPassPhrase(), 255);
    const std::string level = Ansi(CSNMPSettings::SecurityLevel(), 32);
    const std::string privProtocol = Ansi(CSNMPSettings::PrivProtocol(), 32);
    // net-snmp's parser wipes the pass phrases in place, so every argument
    // is a copy of our own. The last one stands for the agent, which each
    // exchange names itself.
    const char* vector[] = {"doesn't matter", "-v", "3", "-u", user.c_str(), "-l", level.c_str(), "-a",
                            version == SNMP_V3_MD5 ? "MD5" : "SHA", "-A", auth.c_str(), "-x", privProtocol.c_str(),
                            "-X", priv.c_str(), "0.0.0.0"};
    for (const char* argument : vector) session->arguments.push_back(strdup(argument));
    session->arguments.push_back(nullptr);
    std::memset(&session->templateSession, 0, sizeof session->templateSession);
    const int count = static_cast<int>(session->arguments.size()) - 1;
    const int parsed = snmp_parse_args(count, session->arguments.data(), &session->templateSession, "C:", nullptr);
    if (parsed < 0) {
        m_lastStatus = NETSNMP_FAILURE;
        return false;
    }
    SOCK_STARTUP;
    m_session = std::move(session);
    m_version = version;
    m_lastStatus = NETSNMP_SUCCESS;
    return true;
}

CZString CZlrSNMPV3::PeerName(const CZString& address) {
    CIPAddress ip(address);
    if (ip.GetIPVer() == CIPAddress::IPV_6) return CZString(u"udp6:[") + address + u"]";
    return address;
}

bool CZlrSNMPV3::Exchange(int pduType, const CZString& address, SimpleOID* const* records, int count) {
    m_lastStatus = NETSNMP_FAILURE;
    m_lastError = ZLR_SNMP_NO_USABLE_RESPONSE;
    if (!m_session || address.IsBlank()) return false;
    const std::string peer = Ansi(PeerName(address), 259);
    netsnmp_session settings = m_session->templateSession;
    settings.peername = const_cast<char*>(peer.c_str());
    // Opening the session runs the engine's discovery with net-snmp's own
    // time-out and retries; the exchange then runs to its end.
    void* session = snmp_sess_open(&settings);
    if (session == nullptr) {
        // The engine's discovery found no agent, or the address was refused.
        m_lastError = LibraryError(STAT_ERROR, settings.s_snmp_errno != 0 ? settings.s_snmp_errno : snmp_errno);
        if (m_lastError == ZLR_SNMP_NO_USABLE_RESPONSE) m_lastError = ZLR_SNMPV3_NO_ANSWER;
        return false;
    }
    netsnmp_session* open = snmp_sess_session(session);
    netsnmp_pdu* pdu = BuildPdu(pduType, records, count);
    if (pdu == nullptr) {
        ForgetUser(open);
        snmp_sess_close(session);
        return false;
    }
    netsnmp_pdu* response = nullptr;
    const int status = snmp_sess_synch_response(session, pdu, &response);
    if (status == STAT_SUCCESS && response != nullptr && response->errstat == SNMP_ERR_NOERROR) {
        m_lastStatus = NETSNMP_SUCCESS;
        m_lastError = 0;
        int i = 0;
        for (netsnmp_variable_list* variable = response->variables; variable != nullptr && i < count;
             variable = variable->next_variable, ++i) {
            CopyVariable(variable, *records[i]);
        }
    } else {
        m_lastStatus = status == STAT_TIMEOUT ? NETSNMP_TIMEOUT : NETSNMP_FAILURE;
        m_lastError = status == STAT_SUCCESS ? ZLR_SNMP_NO_USABLE_RESPONSE : LibraryError(status, open->s_snmp_errno);
        // The session opened, so the agent answered the engine's discovery:
        // at authPriv a request it authenticated but could not decrypt is
        // dropped without a report (snmpd), while a refused digest or user
        // is reported.
        if (status == STAT_TIMEOUT && m_session->templateSession.securityLevel == SNMP_SEC_LEVEL_AUTHPRIV) {
            m_lastError = ZLR_SNMPV3_DECRYPTION_FAILURE;
        }
        // Names the session only; no user name or pass phrase.
        if (pduType == SNMP_MSG_GET && count > 1) snmp_sess_perror("snmpget", open);
    }
    if (response != nullptr) snmp_free_pdu(response);
    ForgetUser(open);
    snmp_sess_close(session);
    return m_lastStatus == NETSNMP_SUCCESS;
}

bool CZlrSNMPV3::getOneOID(const CZString& address, SimpleOID& record) {
    SimpleOID* records[] = {&record};
    return Exchange(SNMP_MSG_GET, address, records, 1);
}

bool CZlrSNMPV3::getNextOID(const CZString& address, const WCHAR*, SimpleOID& record) {
    SimpleOID* records[] = {&record};
    return Exchange(SNMP_MSG_GETNEXT, address, records, 1);
}

bool CZlrSNMPV3::getMultipleOIDs(const CZString& address, CSimpleOIDList& list) {
    std::vector<SimpleOID*> records;
    for (int i = 0; i < list.GetSize(); ++i) records.push_back(list.GetItem(i));
    return Exchange(SNMP_MSG_GET, address, records.data(), static_cast<int>(records.size()));
}

bool CZlrSNMPV3::getMultipleOIDs(const CZString& address, MultiSimpleObject& objects) {
    if (objects.records == nullptr || objects.count < 0) return false;
    std::vector<SimpleOID*> records;
    for (int i = 0; i < objects.count; ++i) records.push_back(&objects.records[i]);
    return Exchange(SNMP_MSG_GET, address, records.data(), objects.count);
}

bool CZlrSNMPV3::getMultipleOIDs(const CZString& address, OIDMultiValuePair& pairs) {
    if (pairs.entries == nullptr || pairs.count < 0) return false;
    std::vector<SimpleOID> storage(static_cast<size_t>(pairs.count));
    std::vector<SimpleOID*> records;
    for (int i = 0; i < pairs.count; ++i) {
        SimpleOID& record = storage[static_cast<size_t>(i)];
        std::memset(&record, 0, sizeof record);
        for (int c = 0; pairs.entries[i].oid != nullptr && pairs.entries[i].oid[c] != 0 && c < 511; ++c) {
            record.oid[c] = pairs.entries[i].oid[c];
        }
        records.push_back(&record);
    }
    if (!Exchange(SNMP_MSG_GET, address, records.data(), pairs.count)) return false;
    for (int i = 0; i < pairs.count; ++i) {
        if (pairs.entries[i].integer != nullptr) *pairs.entries[i].integer = storage[static_cast<size_t>(i)].intValue;
    }
    return true;
}

bool CZlrSNMPV3::getNextMultipleOIDs(const CZString& address, const WCHAR*, CSimpleOIDList& list) {
    std::vector<SimpleOID*> records;
    for (int i = 0; i < list.GetSize(); ++i) records.push_back(list.GetItem(i));
    return Exchange(SNMP_MSG_GETNEXT, address, records.data(), static_cast<int>(records.size()));
}

bool CZlrSNMPV3::setOneOID(const CZString& address, SimpleOID& record) {
    SimpleOID* records[] = {&record};
    return Exchange(SNMP_MSG_SET, address, records, 1);
}

bool CZlrSNMPV3::setMultipleOIDs(const CZString& address, CSimpleOIDList& list) {
    std::vector<SimpleOID*> records;
    for (int i = 0; i < list.GetSize(); ++i) records.push_back(list.GetItem(i));
    return Exchange(SNMP_MSG_SET, address, records.data(), static_cast<int>(records.size()));
}
