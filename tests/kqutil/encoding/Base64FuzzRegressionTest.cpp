// The Base64 fuzz target's committed corpus (tests/fuzz/kqutil/corpus/base64)
// through the same driver, which aborts on a wrong length, a write past the
// buffer or a round trip that changes the bytes: the writer's texts decode
// to what was written, and stray characters are skipped.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqutil/Base64FuzzInput.h"
#include "tests/support/TestSupport.h"

namespace base64_fuzz_regression_test {

TEST(Base64FuzzRegressionTest, CorpusTextsDecodeToTheirLengths) {
    const std::map<std::string, size_t> lengths = {
        {"writer-lines", 120},         {"writer-no-padding", 2}, {"writer-one-line", 12},
        {"padding-first-then-nul", 2}, {"one-sextet", 0},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("base64");
    ASSERT_EQ(corpus.size(), lengths.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(lengths.count(input.name), 1u);
        EXPECT_EQ(base64fuzz::Run(input.bytes.data(), input.bytes.size()), lengths.at(input.name));
    }
    EXPECT_EQ(base64fuzz::Run(nullptr, 0), 0u);
}

}  // namespace base64_fuzz_regression_test
