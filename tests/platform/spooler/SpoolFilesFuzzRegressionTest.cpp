// The spool-files fuzz target's committed corpus (tests/fuzz/platform/corpus/spoolfiles)
// through the same driver: machine descriptions and INF files, good and bad,
// are read without a fault; a bad description stores nothing.
#include <gtest/gtest.h>

#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"
#include "tests/fuzz/platform/SpoolFilesFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace spool_files_fuzz_regression_test {

TEST(SpoolFilesFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("spoolfiles");
    ASSERT_FALSE(corpus.empty());
    ASSERT_TRUE(PlatformSetProcessIdentity(u"fuzzadmin", nullptr, TRUE));
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        spoolfuzz::Run(input.bytes.data(), input.bytes.size());
        HANDLE printer = nullptr;
        EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"Broken"), &printer, nullptr));
    }
    HANDLE office = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Office"), &office, nullptr));
    if (office != nullptr) ClosePrinter(office);
    PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
}

}  // namespace spool_files_fuzz_regression_test
