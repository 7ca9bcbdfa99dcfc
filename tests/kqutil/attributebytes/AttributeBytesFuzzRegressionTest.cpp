// Hostile inputs for the attribute-bytes readers, run through the same
// driver as the fuzz target. They are the fuzz target's committed corpus,
// tests/fuzz/kqutil/corpus/attributebytes/<outcome>/<case>: the first byte picks the
// reader (0 identifiers, 1 values, 2 raw list, 3 indexed list, 4 namespaces,
// 5 stored-state blob), the folder names what the reader must answer.
// Accepted input must round-trip; refused input must raise the exception
// its reader names, never read past the end or allocate from a bad length.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqutil/AttributeBytesFuzzInput.h"
#include "tests/kqutil/attributebytes/AttributeBytesSamples.h"
#include "tests/support/TestSupport.h"

namespace attribute_bytes_fuzz_regression_test {

using abtest::Hex;

TEST(AttributeBytesFuzzRegressionTest, HostileInputsAreRefusedWithTheRightException) {
    const std::map<std::string, abfuzz::Outcome> outcomes = {
        {"accepted", abfuzz::kAccepted},
        {"not-enough-bytes", abfuzz::kNotEnoughBytes},
        {"bad-attribute-bytes-format", abfuzz::kBadAttributeBytesFormat},
        {"unhandled-syntax", abfuzz::kUnhandledSyntax},
        {"duplicate-id", abfuzz::kDuplicateId},
        {"type-mismatch", abfuzz::kTypeMismatch},
        {"bad-persistent-format", abfuzz::kBadPersistentFormat},
        {"other-refusal", abfuzz::kOtherRefusal},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("attributebytes");
    ASSERT_GE(corpus.size(), 41u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(abfuzz::Run(input.bytes.data(), input.bytes.size()), expected->second);
    }
}

TEST(AttributeBytesFuzzRegressionTest, DeeplyNestedListsAreWalked) {
    // 64 lists inside one another, each a record of feature 1 in its parent.
    ByteBuffer list = Hex("x");
    for (int depth = 0; depth < 64; ++depth) {
        ByteBuffer outer = Hex("x 02 01 00 00 00 0B 00 00");
        outer.append(ByteBuffer::createFromLongValue(static_cast<LONG>(list.size())));
        outer.append(list);
        list = outer;
    }
    ByteBuffer input = Hex("02");
    input.append(list);
    EXPECT_EQ(abfuzz::Run(input.data(), input.size()), abfuzz::kAccepted);
    input.resize(input.size() - 1);
    EXPECT_EQ(abfuzz::Run(input.data(), input.size()), abfuzz::kNotEnoughBytes);
}

}  // namespace attribute_bytes_fuzz_regression_test
