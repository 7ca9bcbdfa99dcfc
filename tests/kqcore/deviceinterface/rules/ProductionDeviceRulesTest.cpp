// The production family's device rule members over the generated rows: every
// data line against the row reader's reading, the media-handler requests, the
// calls into the common group and the one-sided target on the job.
#include <algorithm>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace production_device_rules_test {

using kqrules::FakeGateFacts;
using kqrules::RecordingIntegrator;
using kqrules::RecordingTrace;

namespace {

const std::string kMain = "AddProductionConstraints";
const std::string kHalftone = "AddProductionConstraintsHalftone";
const std::string kOutput = "AddProductionConstraintsOutputDestination";

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

struct Media {
    Media() { kqrows::RowReader::SetThreadMediaHandler(&handler); }
    ~Media() { kqrows::RowReader::SetThreadMediaHandler(nullptr); }
    FakeGateFacts Facts(const char* id, const char* model) {
        FakeGateFacts facts;
        facts.mediaHandler = &handler;
        facts.family = 8432;
        facts.id = id;
        facts.model = model;
        return facts;
    }
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
};

// The runner's rows for the facts: the trace and the definitions.
struct MemberRun {
    MemberRun(FakeGateFacts& facts, const std::string& member) {
        const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(Wide(member).c_str());
        EXPECT_NE(group, nullptr);
        if (group) DeviceRuleRunner(facts, *group).Run(Wide(member), integrator);
    }
    RecordingIntegrator integrator;
    RecordingTrace trace;
};

}  // namespace

// Every production data line, read by the row reader, is the definition the
// runner made from the generated numbers; the printers below reach every line.
// A member's lines are matched in order, so row 10a follows row 10.
TEST(ProductionDeviceRulesTest, EveryDataLineIsTheRowReadersReading) {
    const struct {
        const char* id;
        const char* model;
    } printers[] = {
        {"RZKX", ""},
        {"1773", "Zelor 108 CF"},
        {"XALU", "Zelor 433"},
        {"XALU", "Zelor 51X/58X/523"},
        {"JNR", "Zelor Celerin GGN83 CS"},
        {"YP9", ""},
        {"MTT", "Zelor 283 CF"},
        {"BOC", "Zelor QuillColor 5318 Digital Color Press"},
        {"763N", "Zelor QuillPrint 833"},
        {"", "Zelor QuillPrint 858"},
    };
    std::map<std::string, std::vector<kqrules::DataLine>> files;
    for (const std::string& member : {kMain, kHalftone, kOutput}) files[member] = kqrules::ReadDataFile(member);
    Media media;
    std::set<std::string> covered;
    for (const auto& printer : printers) {
        SCOPED_TRACE(std::string(printer.id) + " / " + printer.model);
        FakeGateFacts facts = media.Facts(printer.id, printer.model);
        MemberRun run(facts, kMain);
        ASSERT_EQ(run.trace.rows.size(), run.integrator.definitions.size());
        std::map<std::string, std::size_t> next;  // per member, the next data line to match
        int sizeConditions = 0;
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            const std::string& traced = run.trace.rows[i];
            const std::string member = traced.substr(0, traced.find(' '));
            const std::string number = traced.substr(traced.find(' ') + 1);
            if (!files.count(member)) files[member] = kqrules::ReadDataFile(member);  // a common member
            const std::vector<kqrules::DataLine>& lines = files[member];
            // The next lines of that number (10, then 10a): the first one read as made.
            const ConstraintMkIIDefinition& made = *run.integrator.definitions[i];
            const auto readAsMade = [&](const kqrules::DataLine& line) {
                return kqrows::RowReader::ReadCondition(line.trigger).GetConditionMkII()->IsEqual(
                           made.GetTriggerCondition()) &&
                       kqrows::RowReader::ReadCondition(line.target).GetConditionMkII()->IsEqual(
                           made.GetTargetCondition()) &&
                       kqrows::RowReader::ReadOptions(line.options) == made.GetOptions();
            };
            std::size_t& at = next[member];
            std::size_t found = lines.size();
            for (std::size_t l = at; l < lines.size() && found == lines.size(); ++l)
                if (lines[l].row != "call" &&
                    lines[l].row.substr(0, lines[l].row.find_first_not_of("0123456789")) == number && readAsMade(lines[l]))
                    found = l;
            ASSERT_LT(found, lines.size()) << traced << " is no data line's reading";
            at = found + 1;
            sizeConditions += kqrules::MediaSizeConditions(lines[found]);
            kqrules::ExpectDefinitionIsTheDataLine(lines[found], made);
            covered.insert(member + " " + lines[found].row);
        }
        EXPECT_EQ(static_cast<int>(std::count(facts.queries.begin(), facts.queries.end(), "media handler")),
                  sizeConditions)
            << "one media-handler request per condition";
    }
    for (const std::string& member : {kMain, kHalftone, kOutput})
        for (const kqrules::DataLine& line : files[member])
            if (line.row != "call") {
                EXPECT_TRUE(covered.count(member + " " + line.row)) << member << " " << line.row;
            }
    EXPECT_EQ(covered.size(), 109u + 22 + 1 + 27 + 1);  // and the envelope row
}

// The calls: output destination after row 64, halftone after row 70 and the
// common group's envelope row after row 81 outside the six ids.
TEST(ProductionDeviceRulesTest, CallsStandInTheirPlaces) {
    const std::string envelope = "AddEnvelopeSizeTypeConstraintsUnidirectionalUsability 1";
    Media media;
    for (const char* id : {"JNR", "XALU"}) {
        SCOPED_TRACE(id);
        FakeGateFacts facts = media.Facts(id, "");
        MemberRun run(facts, kMain);
        const std::vector<std::string>& rows = run.trace.rows;
        const bool listed = std::string(id) == "XALU";
        const auto at = [&](const std::string& row) {
            return std::find(rows.begin(), rows.end(), row) - rows.begin();
        };
        EXPECT_EQ(at(kOutput + " 1"), at(kMain + " 64") + 1);
        const long firstProductRow = at(kMain + (listed ? " 65" : " 66"));
        ASSERT_LT(firstProductRow, static_cast<long>(rows.size()));
        EXPECT_EQ(rows[firstProductRow - 1].compare(0, kOutput.size() + 1, kOutput + " "), 0);
        EXPECT_EQ(at(kHalftone + " 1"), at(kMain + " 70") + 1);
        EXPECT_EQ(at(kMain + " 71"), at(kHalftone + " 22") + 1);
        EXPECT_EQ(at(envelope) == static_cast<long>(rows.size()), listed);
        if (!listed) {
            EXPECT_EQ(at(envelope), at(kMain + " 81") + 1);
        }
    }
}

// Labels and the other one-sided media print one-sided on the job itself: the
// target of row 33 names sides in the job and special-page contexts, not in
// the effective media collections, where no sides setting lives.
TEST(ProductionDeviceRulesTest, OneSidedMediaTargetTheJobsSides) {
    Media media;
    FakeGateFacts facts = media.Facts("ABCD", "");
    MemberRun run(facts, kMain);
    const auto row = std::find(run.trace.rows.begin(), run.trace.rows.end(), kMain + " 33");
    ASSERT_NE(row, run.trace.rows.end());
    const ConstraintMkIIDefinition& made = *run.integrator.definitions[row - run.trace.rows.begin()];
    const FeatureId sides(FeatureIds::kSides);
    const ConstrainableFeature job(sides, ContextSet::AnyJobOrSpecialPage(), DataModelIds::SET_INCLUDE);
    const Condition wanted(job, DataModelIds::EQUAL_TO, ValueIds::kSides_OneSided, ConditionOptions());
    EXPECT_TRUE(wanted.GetConditionMkII()->IsEqual(made.GetTargetCondition()));
    EXPECT_TRUE(job.IsRepresented(FeatureIdWithContext(sides)));
    const ConstrainableFeature effective(sides, ContextSet::AnyJobOrSpecialPageEffectiveMediaCol(),
                                         DataModelIds::SET_INCLUDE);
    EXPECT_FALSE(effective.IsRepresented(FeatureIdWithContext(sides)));
}

}  // namespace production_device_rules_test
