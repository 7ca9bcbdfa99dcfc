// The custom paper types fuzz target's committed corpus
// (tests/fuzz/kqcore/corpus/custompapertypes) through the same driver: documents of
// both versions, names with control characters, overlong and too many names,
// deep nesting and entities, and cache blobs whose counts and lengths lie.
#include <gtest/gtest.h>

#include <map>
#include "tests/fuzz/kqcore/CustomPaperTypesFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace custom_paper_types_fuzz_regression_test {

TEST(CustomPaperTypesFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("custompapertypes");
    ASSERT_GE(corpus.size(), 15u);
    // What the named inputs give: -1 not read (an external entity is never
    // loaded: the document does not parse), otherwise the names read.
    const std::map<std::string, int> documents = {{"two-names", 2},
                                                  {"other-version", 0},
                                                  {"control-characters", 1},
                                                  {"overlong-name", 1},
                                                  {"many-names", static_cast<int>(K52CustomType::kMaxNames)},
                                                  {"truncated", -1},
                                                  {"external-entity", -1}};
    const std::map<std::string, int> blobs = {
        {"blob-valid", 2},       {"blob-count-huge", -1},    {"blob-count-negative", -1}, {"blob-length-past-end", -1},
        {"blob-odd-length", -1}, {"blob-trailing-bytes", 1}, {"blob-empty", -1}};
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        custompapertypesfuzz::Run(input.bytes.data(), input.bytes.size());
        const ByteBuffer bytes(input.bytes.data(), static_cast<unsigned long>(input.bytes.size()));
        std::vector<CZString> names;
        const bool read = K52CustomType::ParseDocument(bytes, names);
        if (documents.count(input.name)) {
            const int expected = documents.at(input.name);
            EXPECT_EQ(read ? static_cast<int>(names.size()) : -1, expected);
        }
        std::vector<CZString> cached;
        const bool unpacked = K52CustomType::UnpackNames(bytes, cached);
        if (blobs.count(input.name)) {
            EXPECT_EQ(unpacked ? static_cast<int>(cached.size()) : -1, blobs.at(input.name));
        }
    }
}

}  // namespace custom_paper_types_fuzz_regression_test
