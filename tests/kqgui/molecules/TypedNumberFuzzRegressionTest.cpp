// The typed-number fuzz target's committed corpus (tests/fuzz/kqgui/corpus/
// typednumber) through the same driver, which aborts when a numeric edit
// field reads a value outside its range, a reason not its own, or a value
// that does not read back the same once written: the named texts read as
// their values and are written back in the field's form.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include "tests/fuzz/kqgui/TypedNumberFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace typed_number_fuzz_regression_test {

TEST(TypedNumberFuzzRegressionTest, CorpusTextsReadAsTheirValues) {
    struct Expected {
        int value;
        int reason;
        std::u16string written;
    };
    const std::map<std::string, Expected> expected = {
        {"empty-hundredths", {0, 0, u"0.00"}},
        {"hundredths-rounding", {1234, 0, u"12.34"}},
        {"tenths-negative", {-5, 0, u"-0.5"}},
        {"grouped-unit-clamped", {100, 3, u"1.00%"}},
        {"beyond-32-bits", {INT_MAX, 0, u"2147483647"}},
        {"hexadecimal", {31, 0, u"31"}},
        {"grouped-minimum", {INT_MIN, 0, u"-2,147,483,648"}},
        {"clamped-reason", {50, 3, u"50"}},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("typednumber");
    ASSERT_GE(corpus.size(), expected.size());
    size_t named = 0;
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const typednumberfuzz::Reading reading = typednumberfuzz::Run(input.bytes.data(), input.bytes.size());
        auto found = expected.find(input.name);
        if (found == expected.end()) continue;
        ++named;
        EXPECT_EQ(reading.value, found->second.value);
        EXPECT_EQ(reading.reason, found->second.reason);
        EXPECT_EQ(std::u16string(reading.written.c_str()), found->second.written);
    }
    EXPECT_EQ(named, expected.size());
    EXPECT_EQ(typednumberfuzz::Run(nullptr, 0).value, 0);
}

}  // namespace typed_number_fuzz_regression_test
