/*
 * Runs a real slapd as a child process on a generated configuration. The constructor picks a port,
 * writes schema, slapd.conf and LDIF, and fills the database offline with slapadd; only if that
 * load succeeds does it call Start, which spawns the daemon and polls the port until a connection
 * is accepted. The process id ties the methods together: above zero from a successful spawn until
 * Stop, -1 otherwise. Stop and Start can therefore take the server down and bring it back on the
 * same port with the same data.
 */
#pragma once
// A slapd of the test's own: configuration, schema and database in a folder
// under the machine root, listening on 127.0.0.1 at a free port; stopped
// (and its folder removed) at destruction. Waits are bounded.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kqtest {

class SlapdPeer {
public:
    // The schema of what the colour check reads: users and groups with
    // their account names, SIDs, direct groups and token groups.
    static constexpr const char* kSchema =
        "attributetype ( 1.3.6.1.4.1.55555.1.1 NAME 'sAMAccountName' EQUALITY caseIgnoreMatch "
        "SUBSTR caseIgnoreSubstringsMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
        "attributetype ( 1.3.6.1.4.1.55555.1.2 NAME 'objectSid' EQUALITY octetStringMatch "
        "SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
        "attributetype ( 1.3.6.1.4.1.55555.1.3 NAME 'memberOf' EQUALITY distinguishedNameMatch "
        "SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )\n"
        "attributetype ( 1.3.6.1.4.1.55555.1.4 NAME 'tokenGroups' EQUALITY octetStringMatch "
        "SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )\n"
        "objectclass ( 1.3.6.1.4.1.55555.2.1 NAME 'user' SUP top STRUCTURAL MUST cn "
        "MAY ( sAMAccountName $ objectSid $ memberOf $ tokenGroups $ distinguishedName ) )\n"
        "objectclass ( 1.3.6.1.4.1.55555.2.2 NAME 'group' SUP top STRUCTURAL MUST cn "
        "MAY ( sAMAccountName $ objectSid $ memberOf $ member $ distinguishedName ) )\n";

    // Extra schema files (full paths) are included after the core schema;
    // databaseConfig lines go into the database section (e.g. a
    // "sizelimit" above the server's default of 500). logRequests writes
    // the server's request log to LogPath().
    SlapdPeer(const std::string& folder, const std::string& suffix, const std::string& ldif,
              const std::vector<std::string>& schemaFiles = {}, const std::string& databaseConfig = {},
              bool logRequests = false)
        : m_folder(folder), m_port(FreePort()), m_logRequests(logRequests) {
        // Creates the root folder too, since db lies beneath it. The mdb backend does not make its
        // own directory, so this must precede slapadd.
        std::filesystem::create_directories(m_folder + "/db");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before another process reads it.
        std::ofstream(m_folder + "/zelor.schema") << kSchema;
        std::ofstream conf(m_folder + "/slapd.conf");
        // The order of includes matters: kSchema's group class refers to member, which the core
        // schema defines, and the extra files come before kSchema too.
        conf << "include /etc/ldap/schema/core.schema\n";
        for (const std::string& schema : schemaFiles) conf << "include " << schema << "\n";
        // Lines after "database mdb" apply to that database, which is why databaseConfig is placed
        // here. The access rule lets every client read, anonymous ones included; maxsize 10485760
        // bytes is 10 MiB.
        conf << "include " << m_folder << "/zelor.schema\n"
            << "modulepath /usr/lib/ldap\nmoduleload back_mdb\n"
            << "pidfile " << m_folder << "/slapd.pid\n"
            << "database mdb\nsuffix \"" << suffix << "\"\nrootdn \"CN=admin," << suffix << "\"\n"
            << "directory " << m_folder << "/db\nmaxsize 10485760\n"
            << databaseConfig << "\naccess to * by * read\n";
        // slapadd and slapd read this file from other processes, so buffered text must be written
        // out first.
        conf.close();
        std::ofstream(m_folder + "/data.ldif") << ldif;
        // slapadd writes the database files directly, so it runs before any slapd has them open.
        // If it fails, m_loaded stays false and each later Start refuses.
        m_loaded = Run({"/usr/sbin/slapadd", "-q", "-f", m_folder + "/slapd.conf", "-l", m_folder + "/data.ldif"});
        if (m_loaded) Start();
    }
    // The server is stopped first because it works in the folder being removed. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    ~SlapdPeer() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // A copy would stop the same process and remove the same folder a second time.
    SlapdPeer(const SlapdPeer&) = delete;
    SlapdPeer& operator=(const SlapdPeer&) = delete;

    // Tells that a server was started and not yet stopped; it does not probe the process.
    bool Running() const { return m_pid > 0; }
    std::string LogPath() const { return m_folder + "/requests.log"; }
    // The logged requests holding text (with logRequests).
    int CountLogged(const std::string& text) const {
        // Counts matching lines, not occurrences within a line. A log that does not exist gives 0,
        // and since Spawn appends, the count covers the runs before a restart as well.
        std::ifstream log(LogPath());
        int count = 0;
        for (std::string line; std::getline(log, line);) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    std::string Url() const { return "ldap://127.0.0.1:" + std::to_string(m_port); }
    int Port() const { return m_port; }
    // A loopback port on which nothing listens.
    static int ClosedPort() { return FreePort(); }

    // Answers true at once if a server is already held, and false if the database was never
    // loaded. Otherwise it waits up to ten seconds for the port to accept.
    bool Start() {
        if (m_pid > 0 || !m_loaded) return m_pid > 0;
        // With -d, even at level 0, slapd stays in the foreground, so the spawned pid is the
        // server itself and Stop can signal it. The request log goes to stderr, which Spawn
        // redirects.
        std::vector<std::string> args{"/usr/sbin/slapd", "-f", m_folder + "/slapd.conf", "-h", Url() + "/", "-d",
                                      m_logRequests ? "256" : "0"};
        m_pid = Spawn(args, true, m_logRequests ? LogPath() : std::string());
        if (m_pid <= 0) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Accepts()) return true;
            int status = 0;
            // A slapd that has already ended, say over a bad configuration line, cuts the wait
            // short.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop();
        return false;
    }

    // Does nothing without a process, so the destructor may follow an explicit Stop. SIGTERM lets
    // slapd close its database; SIGKILL comes only after five seconds.
    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        // waitpid gives 0 only while the child still runs; it also collects the ended child, so no
        // zombie is left.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_pid = -1;
    }

private:
    // Binding to port 0 makes the kernel choose a free port, and getsockname reads back which. The
    // socket is closed again so that slapd can bind the port; 0 means that no port was found.
    static int FreePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        int port = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        close(s);
        return port;
    }
    // A completed TCP connect is the whole test; no LDAP request is sent.
    bool Accepts() const {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(s);
        return ok;
    }
    // argv[0] must be a full path, because posix_spawn does not search PATH. The argument pointers
    // refer to the strings in args, which live until the call returns. Answers -1 on failure.
    static pid_t Spawn(const std::vector<std::string>& args, bool quiet, const std::string& log = {}) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (quiet) {
            // Descriptor 1 is stdout and 2 is stderr. O_APPEND keeps the requests logged before a
            // restart.
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, log.empty() ? "/dev/null" : log.c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0644);
        }
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // Waits for the program to end. Only a normal exit with code 0 counts; death by a signal is a
    // failure.
    static bool Run(const std::vector<std::string>& args) {
        pid_t pid = Spawn(args, true);
        if (pid <= 0) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string m_folder;
    // Chosen once at construction, so Url() stays the same across Stop and Start.
    int m_port;
    bool m_loaded = false;
    pid_t m_pid = -1;
    bool m_logRequests = false;
};

}  // namespace kqtest
