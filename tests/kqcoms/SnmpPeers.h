#pragma once
// The SNMP peers of the kqcoms tests, started inside the test's network
// namespace (kqtest::RunInNetNamespace) and stopped by their destructors:
// Debian's snmpd on port 161 of 127.0.0.1 and ::1, and a scripted SNMPv1
// responder (snmp_responder.py) on another loopback address.
#include <string>
#include <sys/types.h>
#include <vector>

namespace kqtest {

// OIDs the agent answers (override lines), and its communities and users.
extern const char* const kAgentText;     // 1.3.6.1.4.1.99999.1.1.0, OCTET STRING "Ready", writable
extern const char* const kAgentNumber;   // 1.3.6.1.4.1.99999.1.2.0, INTEGER 42, writable
extern const char* const kAgentOid;      // 1.3.6.1.4.1.99999.1.3.0, OBJECT IDENTIFIER 1.3.6.1.4.1.99999
extern const char* const kAgentMissing;  // an OID the agent does not have

struct SnmpUser {
    const char* name;
    const char* level;         // noAuthNoPriv, authNoPriv or authPriv
    const char* auth;          // SHA or MD5 (empty for noAuthNoPriv)
    const char* authPhrase;
    const char* priv;          // DES or AES (authPriv only)
    const char* privPhrase;
};
const std::vector<SnmpUser>& AgentUsers();

class SnmpAgent {
public:
    // Starts snmpd with its state in folder; false (and the reason in
    // Error()) when it does not come up within 10 seconds.
    bool Start(const std::string& folder);
    ~SnmpAgent();
    const std::string& Error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_error;
};

class SnmpResponder {
public:
    // modes: one per SNMPv1 request in turn, the last repeating (see the
    // script). Bounded to 50 requests and 60 seconds.
    bool Start(const std::string& folder, const std::string& modes, const std::string& address = "127.0.0.2");
    ~SnmpResponder();
    // One line per datagram received so far: "v1 a0" or "other 3".
    std::vector<std::string> Log() const;
    int CountOf(const std::string& line) const;

private:
    pid_t m_pid = -1;
    std::string m_log;
};

}  // namespace kqtest
