// The LDAP answer fuzz target's committed corpus (tests/fuzz/corpus/
// ldapanswer) through the same driver: the phonebook and the group check
// keep to their bounds, fields and results whatever the directory answers.
#include <gtest/gtest.h>

#include "tests/fuzz/LdapAnswerFuzzInput.h"
#include "tests/support/TestSupport.h"

TEST(LdapAnswerFuzzRegressionTest, CorpusAnswersKeepToTheirBounds) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("ldapanswer");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(ldapanswerfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}
