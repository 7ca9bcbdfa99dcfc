#pragma once
// Network namespaces for tests with real peers: nothing a test starts or
// sends leaves the namespace, and the machine's own network is untouched.
#include <cstdlib>
#include <functional>
#include <string>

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
            const char* ci = std::getenv("CI");                                             \
            if (ci != nullptr && std::string(ci) == "true") FAIL() << "no network namespace"; \
            GTEST_SKIP() << "network namespaces are not available";                         \
        }                                                                                   \
    } while (0)
