// The Ostrel family's device rule members through the runner: the entry's
// order for a DG48 colour PostScript printer, what colour changes, and every
// data line against the row reader's reading.
#include <gtest/gtest.h>
#include "tests/kqcore/deviceinterface/rules/FamilyRuleTestSupport.h"
#include "datamodel/ground/ValueIds.h"

namespace ostrel_device_rules_test {

using kqrules::ColorUIRows;
using kqrules::Join;
using kqrules::Rows;

namespace {

const char16_t kEntry[] = u"AddOstrelConstraints";

std::vector<std::string> RunOstrel(kqrules::FamilyMedia& media, const std::string& id, std::uint64_t pdl, bool color,
                                   std::set<std::string>* covered = nullptr) {
    kqrules::FakeGateFacts facts;
    facts.id = id;
    facts.family = ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel;
    facts.pdl = pdl;
    facts.color = color;
    const kqrules::EntryRun run = kqrules::RunEntry(media, facts, kEntry);
    if (covered) kqrules::ExpectRowsAreTheReadersReading(run, *covered);
    return run.rows;
}

std::vector<std::string> Without(std::vector<std::string> rows, std::initializer_list<std::string> drop) {
    for (const std::string& row : drop) rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    return rows;
}

}  // namespace

// DG48, colour, PostScript: the three common tables (table 3 dispatching the
// DG48 output destinations), the colour-UI rows, the installable options, the DG48 tables, the
// bidirectional envelope row, the Morlith rows and the entry's rows 9-11.
TEST(OstrelDeviceRulesTest, TheEntryOfADg48ColourPostScriptPrinter) {
    kqrules::FamilyMedia media;
    const std::vector<std::string> dg48 = RunOstrel(media, "DG48", 0x200, true);
    const std::string t1 = "AddCommonOstrelConstraints", t3 = "AddCommonOstrelConstraints3";
    EXPECT_EQ(dg48, Join({Rows(t1, {{1, 1}, {5, 5}, {10, 16}, {18, 18}}),
                          Rows("AddCommonOstrelConstraints2", {{5, 10}, {12, 13}}),
                          Rows("AddDG48ConstraintsOutputDestination", {{1, 6}}),
                          Rows("AddDG48ConstraintsOutputDestination2", {{1, 1}}),
                          Rows("AddDG48ConstraintsOutputDestination3", {{1, 10}}),
                          Rows(t3, {{17, 17}, {28, 28}, {39, 42}}), ColorUIRows(false, true),
                          Rows("AddOstrelConstraintsInstallableOpt", {{3, 4}, {7, 8}}),
                          Rows("AddDG48ConstraintsInstallableOpt", {{1, 2}}), Rows("AddDG48ConstraintsTray", {{1, 1}}),
                          Rows("AddEnvelopeSizeTypeConstraintsBidirectional", {{4, 4}}),
                          Rows("AddMorlithBasedConstraints", {{1, 3}}), Rows("AddOstrelConstraints", {{9, 11}})}));

    // A monochrome printer of the same id differs only in table 1's rows 18
    // and 19-20.
    const std::vector<std::string> mono = RunOstrel(media, "DG48", 0x200, false);
    EXPECT_EQ(Without(dg48, {t1 + " 18"}), Without(mono, {t1 + " 19", t1 + " 20"}));
    EXPECT_EQ(std::count(mono.begin(), mono.end(), t1 + " 18"), 0);
    EXPECT_EQ(mono.size(), dg48.size() + 1);

    // An unnamed id, or a named one in other letters, gets the tables every
    // printer gets and the bidirectional envelope row only.
    const std::vector<std::string> other = RunOstrel(media, "QZQZ", 0x200, true);
    EXPECT_EQ(RunOstrel(media, "dg48", 0x200, true), other);
    EXPECT_EQ(other, Join({Rows(t1, {{1, 1}, {5, 5}, {11, 16}, {18, 18}}),
                           Rows("AddCommonOstrelConstraints2", {{5, 8}}), Rows(t3, {{28, 28}, {42, 42}}),
                           ColorUIRows(false, true), Rows("AddOstrelConstraintsInstallableOpt", {{8, 8}}),
                           Rows("AddEnvelopeSizeTypeConstraintsBidirectional", {{4, 4}})}));
}

// Every row the runner builds is the row reader's reading of its data line,
// and the product lines together reach every row of the family's members.
TEST(OstrelDeviceRulesTest, EveryDataLineIsTheRowReadersReading) {
    kqrules::FamilyMedia media;
    std::set<std::string> covered;
    for (const char* id : {"DG48", "DEKV", "DS48", "DN28", "9933", "9233", "DRUN", "DWNY", "DV98", "DRUE", "DS83",
                           "DK48", "DNJB", "DR83", "DRKW", "DXUZ"}) {
        SCOPED_TRACE(id);
        RunOstrel(media, id, 0x2C0, true, &covered);
    }
    RunOstrel(media, "OBYC", 0x2C0, false, &covered);
    EXPECT_EQ(kqrules::ExpectGroupCovered(kEntry, covered), 281u);
}

}  // namespace ostrel_device_rules_test
