// The XML-RPC response fuzz target's committed corpus
// (tests/fuzz/registration/corpus/rpcresponse) through the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/registration/RpcResponseFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace rpc_response_fuzz_regression_test {

// As in tests/fuzz/registration/RpcResponseFuzzer.cpp: xmlrpc-epi loses parts of the tree it built from some well-formed answers
// that are no XML-RPC (a fault struct without its members, for one): a leak
// inside the library, which the caller cannot free.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libxmlrpc-epi.so\n"; }

TEST(RpcResponseFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("rpcresponse");
    ASSERT_GE(corpus.size(), 5u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(rpcresponsefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace rpc_response_fuzz_regression_test
