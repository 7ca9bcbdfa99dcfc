/*
 * Starts SNMP peers as child processes: net-snmp's snmpd on a generated configuration, a Python
 * responder and a Python script playing several printers that answer broadcasts. Each start method
 * spawns its program through one helper and then polls for a sign of readiness: taken UDP ports, a
 * line in the log, or a ready file. An object holds its child in m_pid, and its destructor ends it
 * through Stop. Responder and broadcast printers report back through log files, which the query
 * methods read afresh on each call.
 */
#include "tests/support/SnmpPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kqtest {

// SnmpAgent::Start gives the first three a value; the text and the number also accept writes
// (-rw), the object id does not. kAgentMissing gets no override there.
const char* const kAgentText = "1.3.6.1.4.1.99999.1.1.0";
const char* const kAgentNumber = "1.3.6.1.4.1.99999.1.2.0";
const char* const kAgentOid = "1.3.6.1.4.1.99999.1.3.0";
const char* const kAgentMissing = "1.3.6.1.4.1.99999.1.9.0";

// Start writes this same list into snmpd.conf, so a test that takes its credentials from here
// matches the agent. The strings must not be null, as Start reads their first character. USM needs
// phrases of at least eight characters.
const std::vector<SnmpUser>& AgentUsers() {
    static const std::vector<SnmpUser> users = {
        {"kqnoauth", "noAuthNoPriv", "", "", "", ""},
        {"kqshanopriv", "authNoPriv", "SHA", "sha-auth-phrase-1", "", ""},
        {"kqmd5nopriv", "authNoPriv", "MD5", "md5-auth-phrase-2", "", ""},
        {"kqshades", "authPriv", "SHA", "sha-auth-phrase-3", "DES", "des-priv-phrase-3"},
        {"kqshaaes", "authPriv", "SHA", "sha-auth-phrase-4", "AES", "aes-priv-phrase-4"},
        {"kqmd5des", "authPriv", "MD5", "md5-auth-phrase-5", "DES", "des-priv-phrase-5"},
        {"kqmd5aes", "authPriv", "MD5", "md5-auth-phrase-6", "AES", "aes-priv-phrase-6"},
    };
    return users;
}

namespace {

// Answers the pid, or a negative value if fork fails. A program that cannot be executed still
// gives a valid pid; its child exits with 127, which the callers notice through Alive. execvpe
// searches PATH, so bare names such as snmpd work.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The extra entries come before the inherited ones because getenv returns the first match: a
    // given SNMPCONFPATH wins over one already set.
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // All arrays are built before the fork, so the child has nothing to allocate; in a process
    // with threads another thread might hold the allocator's lock at that moment.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The agent ends with the test, also when the test is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// Waits up to 100 times 20 ms, two seconds, before SIGKILL. Setting the caller's pid to -1 makes a
// second call do nothing.
void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// True once something holds the UDP port on the address.
bool PortTaken(int family, const char* address, int port) {
    // Finds out by trying to bind the port itself. Only EADDRINUSE counts as taken; another
    // failure, such as a missing right to bind a low port, gives false. Closing the socket gives
    // the port back.
    int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool taken;
    if (family == AF_INET) {
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address, &in.sin_addr);
        taken = bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 && errno == EADDRINUSE;
    } else {
        sockaddr_in6 in{};
        in.sin6_family = AF_INET6;
        in.sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, address, &in.sin6_addr);
        taken = bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 && errno == EADDRINUSE;
    }
    close(fd);
    return taken;
}

// waitpid with WNOHANG gives 0 while the child runs. Once it has ended, this call also collects
// its exit status.
bool Alive(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

}  // namespace

// Serves port 161 on both loopback addresses, so only one such agent can run at a time in a
// network namespace. Waits up to 200 times 50 ms, ten seconds; on failure m_error holds the
// agent's log.
bool SnmpAgent::Start(const std::string& folder) {
    const std::string config = folder + "/snmpd.conf";
    std::ofstream out(config);
    // IPv4 and IPv6 need separate community directives. "public" may read, "private" may also
    // write.
    out << "agentAddress udp:127.0.0.1:161,udp6:[::1]:161\n"
           "rocommunity public default\n"
           "rwcommunity private default\n"
           "rocommunity6 public default\n"
           "rwcommunity6 private default\n"
        << "override -rw ." << kAgentText << " octet_str \"Ready\"\n"
        << "override -rw ." << kAgentNumber << " integer 42\n"
        << "override ." << kAgentOid << " object_id .1.3.6.1.4.1.99999\n";
    // Each user gets a createUser line, with protocols and phrases only where set, and an rwuser
    // line for access. For kqshanopriv the second is "rwuser kqshanopriv auth".
    for (const SnmpUser& user : AgentUsers()) {
        out << "createUser " << user.name;
        if (*user.auth) out << " " << user.auth << " \"" << user.authPhrase << "\"";
        if (*user.priv) out << " " << user.priv << " \"" << user.privPhrase << "\"";
        out << "\n";
        // snmpd.conf has its own words for the minimum level: authPriv becomes priv, authNoPriv
        // auth, and the rest noauth.
        const std::string level = std::string(user.level) == "authPriv"     ? "priv"
                                  : std::string(user.level) == "authNoPriv" ? "auth"
                                                                            : "noauth";
        out << "rwuser " << user.name << " " << level << "\n";
    }
    out.close();
    // -f keeps snmpd in the foreground, so m_pid is the agent itself. -C with -c makes it read
    // this configuration alone, and the persistent directory keeps its saved state inside the
    // test's folder.
    m_pid = Spawn({"snmpd", "-f", "-C", "-c", config, "-Lf", folder + "/snmpd.log", "-p", folder + "/snmpd.pid",
                   "-M", folder, "-m", ""},
                  {"SNMP_PERSISTENT_DIR=" + folder, "SNMPCONFPATH=" + folder, "MIBS="});
    if (m_pid < 0) {
        m_error = "snmpd could not be started";
        return false;
    }
    for (int i = 0; i < 200; ++i) {
        // Both sockets must be held before the agent counts as up, or a test over IPv6 might ask
        // too early.
        if (PortTaken(AF_INET, "127.0.0.1", 161) && PortTaken(AF_INET6, "::1", 161)) return true;
        if (!Alive(m_pid)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream log(folder + "/snmpd.log");
    std::stringstream text;
    text << log.rdbuf();
    m_error = "snmpd did not come up: " + text.str();
    Stop(m_pid);
    return false;
}

// Turns the printer's description into snmpd.conf lines. Strings go between quotes unchanged, so
// they must hold no quote or line break.
std::string PrinterAgentLines(const SimulatedPrinter& printer) {
    std::ostringstream out;
    out << "sysObjectID " << printer.sysObjectId << "\n";
    out << "sysName " << printer.sysName << "\n";
    out << "sysLocation Lab\nsysContact admin\n";
    if (!printer.description.empty())
        out << "override .1.3.6.1.2.1.25.3.2.1.3.1 octet_str \"" << printer.description << "\"\n";
    for (const auto& row : printer.deviceTypes)
        out << "override .1.3.6.1.2.1.25.3.2.1.2." << row.first << " object_id .1.3.6.1.2.1.25.3.1." << row.second
            << "\n";
    // The counter runs over the whole list and does not restart per row.first: rows with first 1,
    // 1 and 2 end in 1.1, 1.2 and 2.3. That keeps every OID distinct.
    int n = 1;
    for (const auto& row : printer.mediaPaths)
        out << "override .1.3.6.1.2.1.43.13.4.1.9." << row.first << "." << n++ << " integer " << row.second << "\n";
    n = 1;
    for (const auto& row : printer.languages)
        out << "override .1.3.6.1.2.1.43.15.1.1.2." << row.first << "." << n++ << " integer " << row.second << "\n";
    n = 1;
    for (const std::string& colorant : printer.colorants)
        out << "override .1.3.6.1.2.1.43.12.1.1.4.1." << n++ << " octet_str \"" << colorant << "\"\n";
    // Without rows of its own the Printer MIB subtree would be empty; this single value makes the
    // agent answer there.
    if (printer.printerMib && printer.mediaPaths.empty() && printer.languages.empty() && printer.colorants.empty())
        out << "override .1.3.6.1.2.1.43.5.1.1.1.1 integer 1\n";
    // Added as it stands, so it must consist of whole lines ending in a line break, as the
    // Override functions below produce.
    out << printer.extra;
    return out.str();
}

// The oid comes without its leading dot, which is added here: "1.3.6" with 5 and writable gives
// "override -rw .1.3.6 integer 5".
std::string OverrideInteger(const std::string& oid, int value, bool writable) {
    return std::string("override ") + (writable ? "-rw ." : ".") + oid + " integer " + std::to_string(value) + "\n";
}

std::string OverrideText(const std::string& oid, const std::string& text) {
    return "override ." + oid + " octet_str \"" + text + "\"\n";
}

// Two hex digits per octet, high half first: {10, 255} becomes 0x0AFF. This carries values that
// cannot stand in a quoted text.
std::string OverrideOctets(const std::string& oid, const std::vector<unsigned char>& octets) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex = "0x";
    for (unsigned char octet : octets) {
        hex += kHex[octet >> 4];
        hex += kHex[octet & 15];
    }
    return "override ." + oid + " octet_str " + hex + "\n";
}

// The launcher's words come before snmpd, so a wrapper command can run it. Readiness is read from
// the log instead of probing the port, so the address need not be bindable from this process.
bool SnmpAgent::StartPrinter(const std::string& folder, const std::string& name, const std::string& address,
                             const SimulatedPrinter& printer, const std::vector<std::string>& launcher) {
    const std::string base = folder + "/" + name;
    // Makes one level only, so folder must exist. A folder already there is no error, as the
    // result is not looked at.
    mkdir(base.c_str(), 0700);
    const std::string config = base + "/snmpd.conf";
    const std::string logFile = base + "/snmpd.log";
    std::ofstream out(config);
    // Each address of the comma-separated list; IPv6 ones in brackets.
    std::string listen;
    std::stringstream addresses(address);
    for (std::string one; std::getline(addresses, one, ',');)
        listen += (listen.empty() ? "" : ",") +
                  (one.find(':') == std::string::npos ? "udp:" + one : "udp6:[" + one + "]") + ":161";
    out << "agentAddress " << listen << "\n"
        << "rocommunity public default\nrwcommunity private default\n"
        << "rocommunity6 public default\nrwcommunity6 private default\n"
        << PrinterAgentLines(printer);
    out.close();
    // After -I, the leading minus makes snmpd start without the listed modules. They would serve
    // the host's own data under 1.3.6.1.2.1.25, where PrinterAgentLines puts the simulated device
    // rows.
    std::vector<std::string> command(launcher);
    for (const std::string& word :
         {std::string("snmpd"), std::string("-f"), std::string("-C"), std::string("-c"), config, std::string("-Lf"),
          logFile, std::string("-p"), base + "/snmpd.pid", std::string("-M"), base, std::string("-m"),
          std::string(""), std::string("-I"),
          std::string("-hr_device,hr_system,hr_storage,hr_swrun,hr_swinst,hr_disk,hr_partition,hr_network,"
                      "hr_print,hr_proc,hr_filesys,hr_other")})
        command.push_back(word);
    m_pid = Spawn(command, {"SNMP_PERSISTENT_DIR=" + base, "SNMPCONFPATH=" + base, "MIBS="});
    if (m_pid < 0) {
        m_error = "snmpd could not be started";
        return false;
    }
    // Up to 200 times 25 ms, five seconds. The log is reopened each round to see what snmpd has
    // added.
    for (int i = 0; i < 200; ++i) {
        std::ifstream log(logFile);
        std::stringstream text;
        text << log.rdbuf();
        if (text.str().find("NET-SNMP version") != std::string::npos) return true;
        if (!Alive(m_pid)) {
            m_error = "snmpd ended: " + text.str();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    m_error = "snmpd did not come up on " + address;
    Stop(m_pid);
    return false;
}

SnmpAgent::~SnmpAgent() { Stop(m_pid); }

bool SnmpResponder::Start(const std::string& folder, const std::string& modes, const std::string& address,
                          int maxRequests) {
    // The address in the file names lets responders on different addresses share a folder.
    m_log = folder + "/responder-" + address + ".log";
    const std::string ready = folder + "/responder-" + address + ".ready";
    m_pid = Spawn({"python3", KQ_SNMP_RESPONDER, "--address", address, "--log", m_log, "--ready", ready, "--modes",
                   modes, "--max-requests", std::to_string(maxRequests), "--max-seconds", "60"},
                  {});
    for (int i = 0; i < 200 && m_pid > 0; ++i) {
        // The ready file's existence is the signal; its content is not read.
        if (access(ready.c_str(), F_OK) == 0) return true;
        if (!Alive(m_pid)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    Stop(m_pid);
    return false;
}

SnmpResponder::~SnmpResponder() { Stop(m_pid); }

// Leaves out the "sent" marks, which WaitUntilAnswered counts from the file directly.
std::vector<std::string> SnmpResponder::Log() const {
    std::vector<std::string> lines;
    std::ifstream in(m_log);
    for (std::string line; std::getline(in, line);)
        if (line != "sent") lines.push_back(line);
    return lines;
}

// Waits until the log holds at least count "sent" lines, for about ten seconds at most. Each round
// counts the whole file anew, so earlier answers are included.
bool SnmpResponder::WaitUntilAnswered(int count) const {
    for (int i = 0; i < 1000; ++i) {
        int sent = 0;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) sent += line == "sent";
        if (sent >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Compares whole lines. Asking for "sent" gives 0, since Log() drops those.
int SnmpResponder::CountOf(const std::string& line) const {
    int count = 0;
    for (const std::string& entry : Log()) count += entry == line;
    return count;
}

// As with StartPrinter, the launcher's words go in front of the command. The wait is up to 400
// times 25 ms, ten seconds.
bool BroadcastPrinters::Start(const std::string& folder, const std::string& first, int count,
                              const std::string& broadcast, const std::vector<std::string>& launcher) {
    m_log = folder + "/broadcast-printers.log";
    const std::string ready = folder + "/broadcast-printers.ready";
    std::vector<std::string> command(launcher);
    for (const std::string& word : {std::string("python3"), std::string(KQ_BROADCAST_PRINTERS), std::string("--first"),
                                    first, std::string("--count"), std::to_string(count), std::string("--broadcast"),
                                    broadcast, std::string("--log"), m_log, std::string("--ready"), ready})
        command.push_back(word);
    m_pid = Spawn(command, {});
    for (int i = 0; i < 400 && m_pid > 0; ++i) {
        if (access(ready.c_str(), F_OK) == 0) return true;
        if (!Alive(m_pid)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    Stop(m_pid);
    return false;
}

BroadcastPrinters::~BroadcastPrinters() { Stop(m_pid); }

std::vector<std::string> BroadcastPrinters::Addresses(const std::string& first, int count) {
    std::vector<std::string> addresses;
    in_addr start{};
    if (inet_pton(AF_INET, first.c_str(), &start) != 1) return addresses;
    for (uint32_t host = ntohl(start.s_addr); static_cast<int>(addresses.size()) < count; ++host) {
        if ((host & 0xFF) == 0 || (host & 0xFF) == 0xFF) continue;
        in_addr address{};
        address.s_addr = htonl(host);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, text, sizeof text);
        addresses.push_back(text);
    }
    return addresses;
}

// The log starts with a number, which is the answer; a missing or empty log gives 0.
int BroadcastPrinters::Broadcasts() const {
    std::ifstream in(m_log);
    int count = 0;
    in >> count;
    return count;
}

}  // namespace kqtest
