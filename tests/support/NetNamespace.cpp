#include "tests/support/NetNamespace.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>

namespace kqtest {
namespace {

bool LoopbackUp() {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return up;
}

int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 126;
}

}  // namespace

int RunInNetNamespace(std::function<int()> body) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0 || !LoopbackUp()) _exit(127);
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        std::fflush(nullptr);
        _exit(code);
    }
    return WaitFor(child);
}

bool NetNamespacesAvailable() {
    static int available = -1;
    if (available < 0) available = RunInNetNamespace([] { return 0; }) == 0 ? 1 : 0;
    return available == 1;
}

int RunCommand(const std::string& command, std::string* output) {
    std::fflush(nullptr);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return 127;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        if (output != nullptr) output->append(buffer, count);
    int status = pclose(pipe);
    if (status < 0) return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

PeerNamespace::PeerNamespace() {
    int ready[2], hold[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    if (pipe2(hold, O_CLOEXEC) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(hold[1]);
        char ok = (unshare(CLONE_NEWNET) == 0 && LoopbackUp()) ? 1 : 0;
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        char byte;
        while (read(hold[0], &byte, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    char ok = 0;
    if (child > 0 && read(ready[0], &ok, 1) == 1 && ok == 1) {
        m_pid = child;
        m_hold = hold[1];
    } else {
        close(hold[1]);
        if (child > 0) WaitFor(child);
    }
    close(ready[0]);
}

PeerNamespace::~PeerNamespace() {
    if (m_pid <= 0) return;
    close(m_hold);
    WaitFor(m_pid);
}

int PeerNamespace::Run(const std::string& command) const {
    if (m_pid <= 0) return 127;
    return RunCommand("nsenter -t " + std::to_string(m_pid) + " -n sh -c '" + command + "'");
}

std::vector<std::string> PeerNamespace::Launcher() const {
    return {"nsenter", "-t", std::to_string(m_pid), "-n"};
}

bool PeerNamespace::ReceiveBroadcastAs(const std::string& broadcast, int port, const std::string& unicast) const {
    return Run("nft add table ip kqtest && "
               "nft add chain ip kqtest pre \\{ type filter hook prerouting priority -300 \\; \\} && "
               "nft add rule ip kqtest pre ip daddr " + broadcast + " udp dport " + std::to_string(port) +
               " notrack ip daddr set " + unicast) == 0;
}

TestSubnet::TestSubnet(const std::string& prefix, int length) : m_prefix(prefix), m_length(length) {
    m_ok = m_switch.Ok() && m_switch.Run("ip link add br0 type bridge && ip link set br0 up") == 0;
}

bool TestSubnet::Link(const std::string& inside, pid_t target, const std::vector<int>& hosts) {
    // Unique in the process: the links of an ended subnet may still be going.
    static int links = 0;
    const std::string n = std::to_string(links++);
    ++m_links;
    const std::string name = inside.empty() ? "kq" + n : inside;
    const std::string sw = std::to_string(m_switch.Pid());
    std::string here = "ip link add " + name + " type veth peer name sw" + n + " && ip link set sw" + n +
                       " netns " + sw;
    if (target > 0) here += " && ip link set " + name + " netns " + std::to_string(target);
    if (RunCommand(here) != 0) return false;
    if (m_switch.Run("ip link set sw" + n + " master br0 && ip link set sw" + n + " up") != 0) return false;
    std::string configure;
    for (int host : hosts)
        configure += "ip addr add " + Address(host) + "/" + std::to_string(m_length) + " dev " + name + " && ";
    configure += "ip link set " + name + " up";
    if (target > 0) return RunCommand("nsenter -t " + std::to_string(target) + " -n sh -c '" + configure + "'") == 0;
    return RunCommand(configure) == 0;
}

bool TestSubnet::JoinHere(const std::vector<int>& hosts) { return Ok() && Link("", 0, hosts); }

bool TestSubnet::Join(const PeerNamespace& peer, const std::vector<int>& hosts) {
    return Ok() && peer.Ok() && Link("", peer.Pid(), hosts);
}

}  // namespace kqtest
