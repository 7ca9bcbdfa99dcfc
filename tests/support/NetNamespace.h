#pragma once
// Network namespaces for tests with real peers: nothing a test starts or
// sends leaves the namespace, and the machine's own network is untouched.
#include <cstdlib>
#include <functional>
#include <string>
#include "tests/support/TestSupport.h"

namespace kqtest {

// Runs body in a forked child inside a fresh network namespace whose
// loopback is up; the child's exit code (128 + signal when it died, 127
// when the namespace could not be made, 125 when body threw). Assertions inside body print their
// failures from the child; body answers non-zero (for instance
// ::testing::Test::HasFailure()) to fail the caller's check.
int RunInNetNamespace(std::function<int()> body);

// Whether namespaces can be made here. Tests skip without them, except in CI
// (CI=true), where they fail.
bool NetNamespacesAvailable();

// Runs a shell command inside the current namespace (ip, peers); its exit
// status, and its standard output when output is given.
int RunCommand(const std::string& command, std::string* output = nullptr);

}  // namespace kqtest

// Skips the test (fails it in CI) when no namespace can be made.
#define KQ_REQUIRE_NET_NAMESPACE()                                                          \
    do {                                                                                    \
        if (!kqtest::NetNamespacesAvailable()) {                                            \
            if (kqtest::InCi()) FAIL() << "no network namespace";                           \
            GTEST_SKIP() << "network namespaces are not available";                         \
        }                                                                                   \
    } while (0)

#include <sys/types.h>
#include <vector>

namespace kqtest {

// A further network namespace (loopback up), held by a child process for
// the object's life; commands and peers run inside it through nsenter.
class PeerNamespace {
public:
    PeerNamespace();
    ~PeerNamespace();
    PeerNamespace(const PeerNamespace&) = delete;
    PeerNamespace& operator=(const PeerNamespace&) = delete;

    bool Ok() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // A shell command run inside; its exit status.
    int Run(const std::string& command) const;
    // The words that start a program inside ("nsenter -t <pid> -n").
    std::vector<std::string> Launcher() const;
    // Rewrites UDP datagrams to broadcast:port into unicast ones before they
    // are received (stateless, nftables): snmpd cannot send its answer from
    // the broadcast address a request came to, so it answers from unicast.
    bool ReceiveBroadcastAs(const std::string& broadcast, int port, const std::string& unicast) const;

private:
    pid_t m_pid = -1;
    int m_hold = -1;  // the child ends when this closes
};

// A small IPv4 subnet of test namespaces: a bridge in a switch namespace of
// its own, and veth pairs from it to the current namespace and to peers.
// Nothing routes out of it.
class TestSubnet {
public:
    // prefix: the first three octets with the dot ("10.9.0."); length: the
    // prefix length of every address.
    TestSubnet(const std::string& prefix, int length);
    bool Ok() const { return m_switch.Ok() && m_ok; }
    // Joins the current namespace with the host numbers (the first address
    // is the link's primary one).
    bool JoinHere(const std::vector<int>& hosts);
    bool Join(const PeerNamespace& peer, const std::vector<int>& hosts);
    std::string Address(int host) const { return m_prefix + std::to_string(host); }

private:
    bool Link(const std::string& inside, pid_t target, const std::vector<int>& hosts);

    PeerNamespace m_switch;
    std::string m_prefix;
    int m_length;
    int m_links = 0;
    bool m_ok = false;
};

}  // namespace kqtest
