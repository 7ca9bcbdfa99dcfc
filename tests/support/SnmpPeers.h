#pragma once
// The SNMP peers of the kqcoms tests, started inside the test's network
// namespace (kqtest::RunInNetNamespace) and stopped by their destructors:
// Debian's snmpd on port 161 of 127.0.0.1 and ::1, and a scripted SNMPv1
// responder (snmp_responder.py) on another loopback address.
#include <string>
#include <sys/types.h>
#include <utility>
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

// A simulated printer's objects for snmpd (the Host Resources device table
// and Printer MIB rows are overrides; the agent's own modules of those
// tables are off).
struct SimulatedPrinter {
    std::string sysObjectId = ".1.3.6.1.4.1.32473.1.5";
    std::string sysName = "kqprinter";
    std::string description = "Zelor Model 9;FW 1.2";  // hrDeviceDescr.1 (empty: none)
    // hrDeviceType rows: index and the last arc of the type (3 processor, 5 printer).
    std::vector<std::pair<int, int>> deviceTypes = std::vector<std::pair<int, int>>(1, {1, 5});  // a printer at 1
    std::vector<std::pair<int, int>> mediaPaths;     // device index, prtMediaPathType
    std::vector<std::pair<int, int>> languages;      // device index, prtInterpreterLangFamily
    std::vector<std::string> colorants;              // prtMarkerColorantValue.1.n
    bool printerMib = true;                          // without: no row under .43 at all
    std::string extra;                               // further snmpd.conf lines
};
std::string PrinterAgentLines(const SimulatedPrinter& printer);

// Override lines for SimulatedPrinter::extra (oid without its leading dot).
std::string OverrideInteger(const std::string& oid, int value, bool writable = false);
std::string OverrideText(const std::string& oid, const std::string& text);
// An OCTET STRING of arbitrary octets (written in hex).
std::string OverrideOctets(const std::string& oid, const std::vector<unsigned char>& octets);

class SnmpAgent {
public:
    // Starts snmpd with its state in folder; false (and the reason in
    // Error()) when it does not come up within 10 seconds.
    bool Start(const std::string& folder);
    // snmpd for a simulated printer listening on address:161 ("0.0.0.0" for
    // every address, broadcasts included; a comma-separated list for
    // several, IPv6 ones among them); launcher runs it elsewhere (for
    // instance nsenter into a peer namespace). name keeps its files apart.
    bool StartPrinter(const std::string& folder, const std::string& name, const std::string& address,
                      const SimulatedPrinter& printer, const std::vector<std::string>& launcher = {});
    ~SnmpAgent();
    const std::string& Error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_error;
};

class SnmpResponder {
public:
    // modes: one per SNMPv1 request in turn, the last repeating (see the
    // script). Bounded to maxRequests requests and 60 seconds.
    bool Start(const std::string& folder, const std::string& modes, const std::string& address = "127.0.0.2",
               int maxRequests = 50);
    ~SnmpResponder();
    // One line per datagram received so far: "v1 a0" or "other 3".
    std::vector<std::string> Log() const;
    int CountOf(const std::string& line) const;
    // Waits (at most 10 seconds) until the script has sent every datagram
    // of its first count answers; false when it has not.
    bool WaitUntilAnswered(int count) const;

private:
    pid_t m_pid = -1;
    std::string m_log;
};

// Printers on count consecutive addresses from first (last octets 0 and 255
// left out) behind one SNMPv1 socket on port 161 of every address
// (broadcast_printers.py): a broadcast GetRequest to broadcast is answered
// from every address at once, a request to one of them as a printer whose
// identification and Printer MIB a discovery reads. launcher runs it inside
// the namespace holding those addresses. Bounded to 120 seconds.
class BroadcastPrinters {
public:
    bool Start(const std::string& folder, const std::string& first, int count, const std::string& broadcast,
               const std::vector<std::string>& launcher);
    ~BroadcastPrinters();
    // The addresses, in order.
    static std::vector<std::string> Addresses(const std::string& first, int count);
    // The broadcasts answered so far.
    int Broadcasts() const;

private:
    pid_t m_pid = -1;
    std::string m_log;
};

}  // namespace kqtest
