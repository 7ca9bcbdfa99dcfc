// The cookie-store fuzz target's committed corpus (tests/fuzz/installer/corpus/
// cookiestore) through the same driver: the identifications each input
// leads the three scanners to.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/fuzz/installer/CookieStoreFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace cookie_store_fuzz_regression_test {

TEST(CookieStoreFuzzRegressionTest, CorpusInputsAskForTheHostsTheyName) {
    // The number beside each corpus name is the exact value Run must return for that input. Most
    // rows expect 0, so the table checks as much that malformed or foreign records ask for nothing
    // as that good ones are found.
    const std::map<std::string, int> asked = {
        {"empty", 0},           {"ie-both", 1},           {"ie-other-model", 0},   {"markers-only", 0},
        {"mozilla-no-slash", 0}, {"mozilla-records", 1},  {"netscape-both", 1},    {"netscape-no-newline", 1},
        {"netscape-odd-host", 1}, {"netscape-no-domain", 0},
        {"fuzz-10428011f7", 0},
        {"fuzz-516b9783fc", 0},
        {"fuzz-6be9d3f2d1", 0},
        {"fuzz-808f4f39c2", 0},
        {"fuzz-8c20a068c0", 0},
        {"fuzz-9b2733700b", 0},
        {"fuzz-9e03d200ed", 0},
        {"fuzz-a1e596b55b", 0},
        {"fuzz-bbd1e3580f", 0},
        {"fuzz-c63bc9a756", 0},
        {"fuzz-c7de0c7f6d", 0},
        {"fuzz-f118b9a6ea", 0},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("cookiestore");
    // Equal sizes here, and the name check inside the loop, tie corpus and table together: an
    // input added without a row fails, and so does a row whose input is gone.
    ASSERT_EQ(corpus.size(), asked.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        // Asserted before the lookup, because at() throws on a name the table lacks.
        ASSERT_EQ(asked.count(input.name), 1u);
        EXPECT_EQ(cookiestorefuzz::Run(input.bytes.data(), input.bytes.size()), asked.at(input.name));
    }
}

}  // namespace cookie_store_fuzz_regression_test
