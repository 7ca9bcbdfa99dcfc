// The job-data fuzz target's committed corpus (tests/fuzz/kqutil/corpus/clientjobdata)
// through the same driver, which aborts when a value added to a job's
// parameters is not read back first, before and after it is committed:
// lists with values, entries without an end mark, empty values, numbers past
// 32 bits and "=" after ";".
#include <gtest/gtest.h>

#include "tests/fuzz/kqutil/ClientJobDataFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace client_job_data_fuzz_regression_test {

TEST(ClientJobDataFuzzRegressionTest, CorpusParametersKeepWhatIsAdded) {
    clientjobdatafuzz::Seed();
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("clientjobdata");
    ASSERT_GE(corpus.size(), 5u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const CZString list = clientjobdatafuzz::Run(input.bytes.data(), input.bytes.size());
        // The newest entries first: the text, then the number, under the
        // input's first unit modulo 100.
        CZString prefix;
        prefix.Format(u"S%d=", (input.bytes[0] | (input.bytes[1] << 8)) % 100);
        EXPECT_EQ(list.Left(prefix.GetLength()), prefix);
    }
    EXPECT_EQ(clientjobdatafuzz::Run(nullptr, 0).Left(3), CZString(u"S1="));
}

}  // namespace client_job_data_fuzz_regression_test
