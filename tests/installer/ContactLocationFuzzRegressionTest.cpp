// The contact-and-location fuzz target's committed corpus (tests/fuzz/installer/
// corpus/contactlocation) through the same driver, in a network namespace
// (port 161), which aborts when the page's split leaves a separator in a
// part or writes back more than one value holds: the named printers' texts
// split into their parts and are offered by their defaults.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/installer/ContactLocationFuzzInput.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace contact_location_fuzz_regression_test {

TEST(ContactLocationFuzzRegressionTest, CorpusTextsSplitIntoTheirParts) {
    KQ_REQUIRE_NET_NAMESPACE();
    struct Expected {
        bool offered;
        std::u16string contact, phone, place, rest, location;
    };
    const std::map<std::string, Expected> expected = {
        {"format-one", {false, u"admin@lab", u"", u"", u"", u"Hall 3"}},
        {"format-two-five-parts", {false, u"Ann", u"555-1234", u"Room 5", u"Shift A; Ext 9", u"Lab"}},
        {"format-two-with-blanks", {false, u"Ann", u"555-1234", u"Room 5", u"", u"Lab"}},
        {"format-two-defaults", {true, u"Default Contact", u"", u"", u"", u"Default Location"}},
        {"format-two-empty-parts", {true, u"", u"", u"", u"; ; ; ", u""}},
        {"another-format", {false, u"", u"", u"", u"", u"z"}},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("contactlocation");
    ASSERT_GE(corpus.size(), expected.size());
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&] {
        size_t named = 0;
        for (const kqtest::CorpusInput& input : corpus) {
            SCOPED_TRACE(input.name);
            const contactlocationfuzz::Outcome outcome =
                contactlocationfuzz::Run(input.bytes.data(), input.bytes.size());
            auto found = expected.find(input.name);
            if (found == expected.end()) continue;
            ++named;
            const Expected& e = found->second;
            EXPECT_EQ(outcome.offered, e.offered);
            EXPECT_EQ(std::u16string(outcome.contact.c_str()), e.contact);
            EXPECT_EQ(std::u16string(outcome.phone.c_str()), e.phone);
            EXPECT_EQ(std::u16string(outcome.place.c_str()), e.place);
            EXPECT_EQ(std::u16string(outcome.rest.c_str()), e.rest);
            EXPECT_EQ(std::u16string(outcome.location.c_str()), e.location);
        }
        EXPECT_EQ(named, expected.size());
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
}

}  // namespace contact_location_fuzz_regression_test
