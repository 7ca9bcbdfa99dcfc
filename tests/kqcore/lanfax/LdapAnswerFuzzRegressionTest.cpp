// The LDAP answer fuzz target's committed corpus (tests/fuzz/kqcore/corpus/
// ldapanswer) through the same driver: the phonebook and the group check
// keep to their bounds, fields and results whatever the directory answers.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "tests/fuzz/kqcore/LdapAnswerFuzzInput.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace ldap_answer_fuzz_regression_test {

// libldap keeps the request of an answer it cannot read and never frees it
// (see tests/fuzz/kqcore/LdapAnswerFuzzer.cpp). liblber has no frame pointers, so
// only the slow unwinder reaches the frame this names: the corpus runs in a
// second run of this program that unwinds so.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:ldap_send_server_request\n"; }

namespace {

constexpr const char* kInnerRun = "KQ_LDAP_CORPUS_INNER_RUN";

int RunAgainWithTheSlowUnwinder() {
    std::vector<std::string> environment;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = entry + ":";
        } else {
            environment.push_back(entry);
        }
    }
    environment.push_back(asan + "fast_unwind_on_malloc=0");
    environment.push_back(std::string(kInnerRun) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=LdapAnswerFuzzRegressionTest.CorpusAnswersKeepToTheirBounds";
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(LdapAnswerFuzzRegressionTest, CorpusAnswersKeepToTheirBounds) {
    if (std::getenv(kInnerRun) == nullptr) {
        EXPECT_EQ(0, RunAgainWithTheSlowUnwinder()) << "the corpus run failed or leaked (its output is above)";
        return;
    }
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("ldapanswer");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(ldapanswerfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace ldap_answer_fuzz_regression_test
