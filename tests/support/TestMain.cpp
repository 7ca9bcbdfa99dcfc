// Test entry. Every test runs in a child forked from this process after the
// libraries are loaded and the tests registered, against its own fresh
// temporary machine root: registry, spooler, file and in-memory state never
// leak between tests or into the host, and a test pays for a fork instead of
// a process start. The children run one after another; the parent reports
// each crash or timeout under the test's name and fails when any test fails.
//
// KQ_TEST_TIMEOUT: seconds one test may take (default 120).
// KQ_TEST_NO_FORK=1: run the selected tests in this process, sharing one
// machine root (for a debugger).
// KQ_KEEP_MACHINE_ROOT=1: keep the machine roots for inspection.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/PlatformTesting.h"

namespace {

// Tells the platform which test runs, so its screenshots go to its own folder.
class ScreenshotNames : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        PlatformSetRunningTestName((std::string(info.test_suite_name()) + "." + info.name()).c_str());
    }
};

bool Enabled(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

std::string MakeMachineRoot() {
    std::string base = std::filesystem::temp_directory_path().string() + "/kq-test-XXXXXX";
    char* made = mkdtemp(base.data());
    return made != nullptr ? std::string(made) : std::string();
}

void RemoveMachineRoot(const std::string& root) {
    if (root.empty() || Enabled("KQ_KEEP_MACHINE_ROOT")) return;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// The wildcard match of test filters: '*' any run, '?' one character.
bool Matches(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool MatchesAny(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(':', start);
        if (end == std::string::npos) end = patterns.size();
        if (Matches(patterns.substr(start, end - start).c_str(), name.c_str())) return true;
        start = end + 1;
    }
    return false;
}

// "positive[-negative]", as the test filter flag reads.
bool Selected(const std::string& filter, const std::string& name) {
    const size_t dash = filter.find('-');
    std::string positive = filter.substr(0, dash);
    if (positive.empty()) positive = "*";
    if (!MatchesAny(positive, name)) return false;
    return dash == std::string::npos || !MatchesAny(filter.substr(dash + 1), name);
}

std::vector<std::string> SelectedTests() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool disabledToo = GTEST_FLAG_GET(also_run_disabled_tests);
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    std::vector<std::string> names;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string name = std::string(info.test_suite_name()) + "." + info.name();
            const bool disabled = std::strncmp(info.test_suite_name(), "DISABLED_", 9) == 0 ||
                                  std::strncmp(info.name(), "DISABLED_", 9) == 0;
            if ((disabledToo || !disabled) && Selected(filter, name)) names.push_back(name);
        }
    }
    return names;
}

// Runs one test in a child and answers whether it passed.
bool RunInChild(const std::string& name, unsigned timeoutSeconds) {
    const std::string root = MakeMachineRoot();
    if (root.empty()) {
        std::fprintf(stderr, "[  FAILED  ] %s: no temporary machine root could be made\n", name.c_str());
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("KQ_MACHINE_ROOT", root.c_str(), 1);
        GTEST_FLAG_SET(filter, name);
        alarm(timeoutSeconds);
        // exit, not _exit: the leak check and the libraries' exit handlers run.
        std::exit(RUN_ALL_TESTS());
    }
    bool passed = false;
    if (child < 0) {
        std::fprintf(stderr, "[  FAILED  ] %s: fork failed: %s\n", name.c_str(), std::strerror(errno));
    } else {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) {
            passed = WEXITSTATUS(status) == 0;
            if (!passed) std::fprintf(stderr, "[  FAILED  ] %s (exit status %d)\n", name.c_str(), WEXITSTATUS(status));
        } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            std::fprintf(stderr, "[  FAILED  ] %s timed out after %u s\n", name.c_str(), timeoutSeconds);
        } else if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "[  FAILED  ] %s killed by signal %d (%s)\n", name.c_str(), WTERMSIG(status),
                         strsignal(WTERMSIG(status)));
        }
    }
    RemoveMachineRoot(root);
    return passed;
}

int RunInThisProcess() {
    const std::string root = MakeMachineRoot();
    if (root.empty()) return 2;
    setenv("KQ_MACHINE_ROOT", root.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    RemoveMachineRoot(root);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotNames);
    if (GTEST_FLAG_GET(list_tests) || Enabled("KQ_TEST_NO_FORK")) return RunInThisProcess();

    unsigned timeoutSeconds = 120;
    if (const char* value = std::getenv("KQ_TEST_TIMEOUT")) {
        const unsigned long parsed = std::strtoul(value, nullptr, 10);
        if (parsed > 0) timeoutSeconds = static_cast<unsigned>(parsed);
    }
    const std::vector<std::string> names = SelectedTests();
    std::vector<std::string> failed;
    for (const std::string& name : names) {
        if (!RunInChild(name, timeoutSeconds)) failed.push_back(name);
    }
    std::printf("[==========] %zu tests, each in its own child process.\n", names.size());
    std::printf("[  PASSED  ] %zu tests.\n", names.size() - failed.size());
    for (const std::string& name : failed) std::printf("[  FAILED  ] %s\n", name.c_str());
    std::fflush(nullptr);
    return failed.empty() ? 0 : 1;
}
