// The Caldris family's device rule members through the runner: the entry's
// order by product line and driver language, and every data line against the
// row reader's reading.
#include <algorithm>
#include <set>
#include <gtest/gtest.h>
#include "tests/kqcore/deviceinterface/rules/FamilyRuleTestSupport.h"

namespace caldris_device_rules_test {

using kqrules::ColorUIRows;
using kqrules::Join;
using kqrules::Rows;

namespace {

const char16_t kEntry[] = u"AddCaldrisConstraints";

using Media = kqrules::FamilyMedia;

kqrules::EntryRun RunEntry(Media& media, const std::string& id, std::uint64_t pdl, bool product = true) {
    kqrules::FakeGateFacts facts;
    facts.product = product;
    facts.id = id;
    facts.family = 8434;
    facts.pdl = pdl;
    return kqrules::RunEntry(media, facts, kEntry);
}

const std::string kCaldris = "AddCaldrisConstraints";
const std::string kAdvanced = "AddCaldrisControllerConstraintsAdvanced";
const std::string kColor = "AddCaldrisColorOptionsConstraints";
const std::string kInstallable = "AddCaldrisControllerConstraintsInstallableOpt";
const std::string kResolution = "AddCaldrisControllerConstraintsResolution";
const std::string kEnvelope = "AddEnvelopeSizeTypeConstraintsUnidirectionalUsability";

}  // namespace

// The entry's order: product-line tables where the dispatchers find the id,
// the language rows by the driver's bits, the colour-UI rows before the
// colour options' own.
TEST(CaldrisDeviceRulesTest, TheEntryFollowsTheProductLine) {
    Media media;
    const std::vector<std::string> vsjg = RunEntry(media, "VSJG", 0x40).rows;
    EXPECT_EQ(vsjg, Join({Rows(kCaldris, {{1, 5}}), Rows(kAdvanced, {{1, 8}}), ColorUIRows(true, false),
                          Rows(kColor, {{1, 3}}),
                          Rows(kCaldris, {{6, 6}, {8, 10}}), Rows(kEnvelope, {{1, 1}}),
                          Rows("AddVSJGConstraintsInstallableOpt", {{1, 2}}), Rows(kInstallable, {{1, 4}}),
                          Rows(kResolution, {{2, 2}, {5, 7}}), Rows("AddVSJGConstraintsTray", {{1, 10}}),
                          Rows("AddVSJGConstraintsOutputDestination", {{1, 18}}),
                          Rows("AddVSJGConstraintsFinishing", {{1, 46}}), Rows(kCaldris, {{11, 14}})}));

    const auto unknownWith = [&](bool family) {
        return Join({Rows(kCaldris, {{1, 5}}), Rows(kAdvanced, {{1, 8}}), ColorUIRows(family, false),
                     Rows(kColor, {{1, 3}}), Rows(kCaldris, {{6, 6}, {8, 10}}), Rows(kEnvelope, {{1, 1}}),
                     Rows(kInstallable, {{1, 4}}), Rows(kResolution, {{5, 5}}), Rows(kCaldris, {{11, 14}})});
    };
    const std::vector<std::string> unknown = RunEntry(media, "ABCD", 0x400).rows;
    EXPECT_EQ(unknown, unknownWith(true));
    // Product ids compare exactly; no product data reads as an empty id and
    // no family, so colour-UI table 1 leaves out its family rows.
    EXPECT_EQ(RunEntry(media, "vbuz", 0x400).rows, unknown);
    EXPECT_EQ(RunEntry(media, "", 0x400, false).rows, unknownWith(false));

    const std::vector<std::string> vbuz = RunEntry(media, "VBUZ", 0x200).rows;
    EXPECT_EQ(RunEntry(media, "BUFV", 0x200).rows, vbuz);
    EXPECT_EQ(std::count(vbuz.begin(), vbuz.end(), kCaldris + " 7"), 1);
    EXPECT_EQ(std::count_if(vbuz.begin(), vbuz.end(),
                            [](const std::string& r) { return r.rfind("AddVBUZConstraints", 0) == 0; }),
              8 + 6 + 12);

    const std::vector<std::string> dq83 = RunEntry(media, "DQ83", 0x200).rows;
    const auto at = std::find(dq83.begin(), dq83.end(), kResolution + " 3");
    ASSERT_NE(at, dq83.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 4),
              Join({Rows(kResolution, {{3, 5}, {8, 8}})}));
    EXPECT_EQ(std::count(dq83.begin(), dq83.end(), kAdvanced + " 8"), 0);
}

// Every row the runner builds is the row reader's reading of its data line,
// with one media-handler request per media-size condition, and the four
// product lines together reach every row of the family's members.
TEST(CaldrisDeviceRulesTest, EveryDataLineIsTheRowReadersReading) {
    Media media;
    std::set<std::string> covered;
    for (const char* id : {"VBUZ", "DQ83", "VSJG", "VBUE"}) {
        SCOPED_TRACE(id);
        kqrules::ExpectRowsAreTheReadersReading(RunEntry(media, id, 0x2C0), covered);
    }
    const std::size_t rows = kqrules::ExpectGroupCovered(kEntry, covered);
    EXPECT_EQ(rows, 234u);
}

}  // namespace caldris_device_rules_test
