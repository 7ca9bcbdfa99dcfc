// The Caldris family's device rule members through the runner: the entry's
// order by product line and driver language, and every data line against the
// row reader's reading.
#include <algorithm>
#include <set>
#include <gtest/gtest.h>
#include "constraintengine/ConstraintMkIIDefinition.h"
#include "constraintengine/ConstraintMkIIOptions.h"
#include "datamodel/datamodeldll/MediaHandler.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"

using kqrules::FakeGateFacts;
using kqrules::RecordingIntegrator;
using kqrules::RecordingTrace;

namespace {

const char16_t kEntry[] = u"AddCaldrisConstraints";

struct Media {
    Media() { kqrows::RowReader::SetThreadMediaHandler(&handler); }
    ~Media() { kqrows::RowReader::SetThreadMediaHandler(nullptr); }
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
};

struct EntryRun {
    std::vector<std::string> rows;
    std::vector<ConstraintMkIIDefinitionSharedPtr> definitions;
    std::size_t mediaHandlerRequests = 0;
};

EntryRun RunEntry(Media& media, const std::string& id, std::uint64_t pdl, bool product = true) {
    FakeGateFacts facts;
    facts.mediaHandler = &media.handler;
    facts.product = product;
    facts.id = id;
    facts.family = 8434;
    facts.pdl = pdl;
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(kEntry);
    if (!group) throw std::logic_error("no group holds the Caldris entry");
    RecordingIntegrator integrator;
    RecordingTrace trace;
    DeviceRuleRunner(facts, *group).Run(kEntry, integrator);
    EntryRun run;
    run.rows = trace.rows;
    run.definitions = integrator.definitions;
    run.mediaHandlerRequests = static_cast<std::size_t>(std::count(facts.queries.begin(), facts.queries.end(),
                                                                   std::string("media handler")));
    return run;
}

// "member first-last" items, or single rows "member 5".
std::vector<std::string> Rows(const std::string& member, std::initializer_list<std::pair<int, int>> spans) {
    std::vector<std::string> rows;
    for (const auto& span : spans)
        for (int row = span.first; row <= span.second; ++row) rows.push_back(member + " " + std::to_string(row));
    return rows;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::string kCaldris = "AddCaldrisConstraints";
const std::string kAdvanced = "AddCaldrisControllerConstraintsAdvanced";
const std::string kColor = "AddCaldrisColorOptionsConstraints";
const std::string kInstallable = "AddCaldrisControllerConstraintsInstallableOpt";
const std::string kResolution = "AddCaldrisControllerConstraintsResolution";
const std::string kEnvelope = "AddEnvelopeSizeTypeConstraintsUnidirectionalUsability";

}  // namespace

// The entry's order: product-line tables where the dispatchers find the id,
// the language rows by the driver's bits.
TEST(CaldrisDeviceRulesTest, TheEntryFollowsTheProductLine) {
    Media media;
    const std::vector<std::string> vsjg = RunEntry(media, "VSJG", 0x40).rows;
    EXPECT_EQ(vsjg, Join({Rows(kCaldris, {{1, 5}}), Rows(kAdvanced, {{1, 8}}), Rows(kColor, {{1, 3}}),
                          Rows(kCaldris, {{6, 6}, {8, 10}}), Rows(kEnvelope, {{1, 1}}),
                          Rows("AddVSJGConstraintsInstallableOpt", {{1, 2}}), Rows(kInstallable, {{1, 4}}),
                          Rows(kResolution, {{2, 2}, {5, 7}}), Rows("AddVSJGConstraintsTray", {{1, 10}}),
                          Rows("AddVSJGConstraintsOutputDestination", {{1, 18}}),
                          Rows("AddVSJGConstraintsFinishing", {{1, 46}}), Rows(kCaldris, {{11, 14}})}));

    const std::vector<std::string> unknown = RunEntry(media, "ABCD", 0x400).rows;
    EXPECT_EQ(unknown, Join({Rows(kCaldris, {{1, 5}}), Rows(kAdvanced, {{1, 8}}), Rows(kColor, {{1, 3}}),
                             Rows(kCaldris, {{6, 6}, {8, 10}}), Rows(kEnvelope, {{1, 1}}),
                             Rows(kInstallable, {{1, 4}}), Rows(kResolution, {{5, 5}}), Rows(kCaldris, {{11, 14}})}));
    // Product ids compare exactly; no product data reads as an empty id.
    EXPECT_EQ(RunEntry(media, "vbuz", 0x400).rows, unknown);
    EXPECT_EQ(RunEntry(media, "", 0x400, false).rows, unknown);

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
        const EntryRun run = RunEntry(media, id, 0x2C0);
        ASSERT_EQ(run.rows.size(), run.definitions.size());
        std::size_t sizeConditions = 0;
        for (std::size_t i = 0; i < run.rows.size(); ++i) {
            const std::string member = run.rows[i].substr(0, run.rows[i].find(' '));
            const std::string row = run.rows[i].substr(run.rows[i].find(' ') + 1);
            const std::vector<kqrules::DataLine> lines = kqrules::ReadDataFile(member);
            auto line = std::find_if(lines.begin(), lines.end(), [&](const kqrules::DataLine& l) { return l.row == row; });
            ASSERT_NE(line, lines.end()) << run.rows[i];
            SCOPED_TRACE(member + ".tsv:" + std::to_string(line->line));
            for (const std::string* cell : {&line->trigger, &line->target})
                for (std::size_t found = cell->find("media-size "); found != std::string::npos;
                     found = cell->find("media-size ", found + 1))
                    ++sizeConditions;
            const ConstraintMkIIDefinition& made = *run.definitions[i];
            EXPECT_TRUE(kqrows::RowReader::ReadCondition(line->trigger).GetConditionMkII()->IsEqual(
                made.GetTriggerCondition()));
            EXPECT_TRUE(kqrows::RowReader::ReadCondition(line->target).GetConditionMkII()->IsEqual(
                made.GetTargetCondition()));
            EXPECT_TRUE(kqrows::RowReader::ReadOptions(line->options) == made.GetOptions());
            covered.insert(run.rows[i]);
        }
        EXPECT_EQ(run.mediaHandlerRequests, sizeConditions) << "one media-handler request per condition";
    }
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(kEntry);
    ASSERT_NE(group, nullptr);
    std::size_t rows = 0;
    for (std::size_t m = 0; m < group->memberCount; ++m) {
        const std::u16string wide = group->members[m].name;
        const std::string member(wide.begin(), wide.end());
        for (const kqrules::DataLine& line : kqrules::ReadDataFile(member))
            if (line.row != "call") {
                ++rows;
                EXPECT_TRUE(covered.count(member + " " + line.row)) << member << " " << line.row;
            }
    }
    EXPECT_EQ(rows, 234u);
}
