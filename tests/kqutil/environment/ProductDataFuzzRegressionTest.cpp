// The product-data fuzz target's committed corpus
// (tests/fuzz/kqutil/corpus/productdata) through the same driver: stored mappings,
// mapping files and PDL instruction files are read without a fault.
#include <gtest/gtest.h>

#include "tests/fuzz/kqutil/ProductDataFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace product_data_fuzz_regression_test {

TEST(ProductDataFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("productdata");
    ASSERT_FALSE(corpus.empty());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        productdatafuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace product_data_fuzz_regression_test
