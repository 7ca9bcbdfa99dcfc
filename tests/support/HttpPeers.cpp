#include "tests/support/HttpPeers.h"
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include "tests/support/TestSupport.h"

namespace kqtest {

namespace {
bool Accepts(int port, bool ipv6) {
    int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    int result;
    if (ipv6) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(static_cast<uint16_t>(port));
        address.sin6_addr = in6addr_loopback;
        result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    close(fd);
    return result == 0;
}

int g_peerCount = 0;
}  // namespace

HttpPeer::HttpPeer(const std::string& kind, const std::vector<std::string>& arguments, int port, bool ipv6)
    : m_pid(-1), m_started(false) {
    m_log = MachineRoot() + "/peer-" + kind + "-" + std::to_string(++g_peerCount) + ".log";
    std::ofstream(m_log).close();
    std::vector<std::string> argv = {"python3", KQ_HTTP_PEERS_SCRIPT, kind, m_log};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // The peer ends with the test, also when the test is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::vector<char*> raw;
        for (std::string& text : argv) raw.push_back(&text[0]);
        raw.push_back(nullptr);
        execvp("python3", raw.data());
        _exit(127);
    }
    m_pid = child;
    if (child < 0) {
        ADD_FAILURE() << "cannot fork the " << kind << " peer";
        return;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Accepts(port, ipv6)) {
            m_started = true;
            return;
        }
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the " << kind << " peer did not start on port " << port;
}

HttpPeer::~HttpPeer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

std::vector<std::string> HttpPeer::Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(m_log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool MakeTestCertificates(const std::string& folder) {
    const std::string f = "'" + folder + "'";
    std::string command =
        "set -e; cd " + f +
        "; openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=kq-test-ca"
        " -keyout ca.key -out ca.pem"
        "; openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1"
        " -keyout server.key -out server.csr"
        "; printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > san.ext"
        "; openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext"
        " -out server.pem 2>/dev/null";
    return RunCommand(command + " >/dev/null 2>&1") == 0;
}

}  // namespace kqtest
