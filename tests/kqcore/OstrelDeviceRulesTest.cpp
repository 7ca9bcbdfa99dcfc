// The Ostrel family's device rule members through the runner: the entry's
// order for a DG48 colour PostScript printer, what colour changes, and every
// data line against the row reader's reading.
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

// The same name serves twice: FindGroup looks up the group that holds it, and Run starts from it.
// It is also a member with rows of its own, 9 to 11 in the first test.
const char16_t kEntry[] = u"AddOstrelConstraints";
const int kOstrelFamily = 8431;

// Gives the row reader this thread's media handler for as long as the object lives. Keep it alive
// over both RunEntry and the later RowReader calls, and keep one per thread at a time, because the
// destructor resets the thread's handler to null whatever was set before.
struct Media {
    Media() { kqrows::RowReader::SetThreadMediaHandler(&handler); }
    ~Media() { kqrows::RowReader::SetThreadMediaHandler(nullptr); }
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    // The order of declaration matters: strings is built from productFacts, and the handler from
    // strings and services, so all three must stand above it.
    MediaHandler handler{strings, services, nullptr};
};

struct Printer {
    std::string id, model;
    std::uint64_t pdl = 0x200;
    bool color = true;
};

// What is left of a run once its facts, integrator and trace are gone. rows[i] and definitions[i]
// belong to the same constraint, and a row reads as member, space, row number, as in
// "AddOstrelConstraints 9".
struct EntryRun {
    std::vector<std::string> rows;
    std::vector<ConstraintMkIIDefinitionSharedPtr> definitions;
    std::size_t mediaHandlerRequests = 0;
};

EntryRun RunEntry(Media& media, const Printer& printer) {
    FakeGateFacts facts;
    facts.mediaHandler = &media.handler;
    facts.id = printer.id;
    facts.model = printer.model;
    facts.family = kOstrelFamily;
    facts.pdl = printer.pdl;
    facts.color = printer.color;
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(kEntry);
    // A gtest ASSERT needs a function that returns void, so a missing group is thrown instead, and
    // gtest reports the exception as a failure of the calling test. Without the check the next use
    // would dereference null.
    if (!group) throw std::logic_error("no group holds the Ostrel entry");
    RecordingIntegrator integrator;
    // The trace is not passed to the runner, yet its rows are read after Run, so it has to exist
    // before that call.
    RecordingTrace trace;
    DeviceRuleRunner(facts, *group).Run(kEntry, integrator);
    EntryRun run;
    run.rows = trace.rows;
    run.definitions = integrator.definitions;
    // Counts the queries whose text is exactly "media handler". std::count returns a signed
    // number, and the cast lets the test compare it with a size_t.
    run.mediaHandlerRequests = static_cast<std::size_t>(std::count(facts.queries.begin(), facts.queries.end(),
                                                                   std::string("media handler")));
    return run;
}

// Both ends of a span are included: {{1, 1}, {10, 12}} gives rows 1, 10, 11 and 12 of the member.
// A span whose first number is above its second adds nothing.
std::vector<std::string> Rows(const std::string& member, std::initializer_list<std::pair<int, int>> spans) {
    std::vector<std::string> rows;
    for (const auto& span : spans)
        for (int row = span.first; row <= span.second; ++row) rows.push_back(member + " " + std::to_string(row));
    return rows;
}

// Keeps the order of the parts and any duplicates. The tests compare whole vectors, so the order
// of the arguments is the order in which the rows must be built.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> Without(std::vector<std::string> rows, const std::string& prefix) {
    // rfind with position 0 matches at the start of the row only. It is a plain text prefix, so a
    // prefix ending in "1" would also remove rows 10 to 19.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }),
               rows.end());
    return rows;
}

}  // namespace

// DG48, colour, PostScript: the three common tables (table 3 dispatching the
// DG48 output destinations), the installable options, the DG48 tables, the
// bidirectional envelope row, the Morlith rows and the entry's rows 9-11.
TEST(OstrelDeviceRulesTest, TheEntryOfADg48ColourPostScriptPrinter) {
    Media media;
    const std::vector<std::string> dg48 = RunEntry(media, {"DG48", "", 0x200, true}).rows;
    const std::string t3 = "AddCommonOstrelConstraints3";
    // 55 rows in all. The three output destination members come before table 3's own row 17, so
    // the order shows where table 3 dispatches them.
    EXPECT_EQ(dg48, Join({Rows("AddCommonOstrelConstraints", {{1, 1}, {5, 5}, {10, 16}, {18, 18}}),
                          Rows("AddCommonOstrelConstraints2", {{5, 10}, {12, 13}}),
                          Rows("AddDG48ConstraintsOutputDestination", {{1, 6}}),
                          Rows("AddDG48ConstraintsOutputDestination2", {{1, 1}}),
                          Rows("AddDG48ConstraintsOutputDestination3", {{1, 10}}),
                          Rows(t3, {{17, 17}, {28, 28}, {39, 42}}),
                          Rows("AddOstrelConstraintsInstallableOpt", {{3, 4}, {7, 8}}),
                          Rows("AddDG48ConstraintsInstallableOpt", {{1, 2}}), Rows("AddDG48ConstraintsTray", {{1, 1}}),
                          Rows("AddEnvelopeSizeTypeConstraintsBidirectional", {{4, 4}}),
                          Rows("AddMorlithBasedConstraints", {{1, 3}}), Rows("AddOstrelConstraints", {{9, 11}})}));

    // A monochrome printer of the same id differs only in table 1's rows 18
    // and 19-20.
    const std::vector<std::string> mono = RunEntry(media, {"DG48", "", 0x200, false}).rows;
    // The space at the end keeps the prefix from matching the rows of AddCommonOstrelConstraints2
    // and 3.
    const std::string t1 = "AddCommonOstrelConstraints ";
    // Row 20 is removed from the monochrome side only, so a row 20 in the colour run would make
    // the comparison fail. What remains must agree in order as well as in content.
    EXPECT_EQ(Without(Without(dg48, t1 + "18"), t1 + "19"), Without(Without(Without(mono, t1 + "18"), t1 + "19"), t1 + "20"));
    EXPECT_EQ(std::count(mono.begin(), mono.end(), t1 + "18"), 0);
    // One row goes and two come, so the monochrome run has 55 - 1 + 2 = 56 rows.
    EXPECT_EQ(std::count(mono.begin(), mono.end(), t1 + "19") + std::count(mono.begin(), mono.end(), t1 + "20"), 2);

    // An unnamed id, or a named one in other letters, gets the tables every
    // printer gets and the bidirectional envelope row only.
    const std::vector<std::string> other = RunEntry(media, {"QZQZ", "", 0x200, true}).rows;
    EXPECT_EQ(RunEntry(media, {"dg48", "", 0x200, true}).rows, other);
    // 17 of the 55 rows remain. Table 1 loses row 10, table 2 loses 9, 10, 12 and 13, and table 3
    // loses 17 and 39 to 41.
    EXPECT_EQ(other, Join({Rows("AddCommonOstrelConstraints", {{1, 1}, {5, 5}, {11, 16}, {18, 18}}),
                           Rows("AddCommonOstrelConstraints2", {{5, 8}}), Rows(t3, {{28, 28}, {42, 42}}),
                           Rows("AddOstrelConstraintsInstallableOpt", {{8, 8}}),
                           Rows("AddEnvelopeSizeTypeConstraintsBidirectional", {{4, 4}})}));
}

// Every row the runner builds is the row reader's reading of its data line,
// one media-handler request per media-size condition, and the product lines
// together reach every row of the family's members.
TEST(OstrelDeviceRulesTest, EveryDataLineIsTheRowReadersReading) {
    Media media;
    std::set<std::string> covered;
    // The last printer is the only monochrome one; in the test above, rows 19 and 20 of the first
    // common table came only without colour. Taking a printer out can leave rows unreached in the
    // check at the end.
    const Printer printers[] = {
        {"DG48", "", 0x2C0, true}, {"DEKV", "", 0x2C0, true}, {"DS48", "", 0x2C0, true}, {"DN28", "", 0x2C0, true},
        {"9933", "", 0x2C0, true}, {"9233", "", 0x2C0, true}, {"DRUN", "", 0x2C0, true}, {"DWNY", "", 0x2C0, true},
        {"DV98", "", 0x2C0, true}, {"DRUE", "", 0x2C0, true}, {"DS83", "", 0x2C0, true}, {"DK48", "", 0x2C0, true},
        {"DNJB", "", 0x2C0, true}, {"DR83", "", 0x2C0, true}, {"DRKW", "", 0x2C0, true}, {"DXUZ", "", 0x2C0, true},
        {"OBYC", "", 0x2C0, false}};
    for (const Printer& printer : printers) {
        SCOPED_TRACE(printer.id);
        const EntryRun run = RunEntry(media, printer);
        // Must stop the test on a mismatch, because the loop uses one index for both vectors.
        ASSERT_EQ(run.rows.size(), run.definitions.size());
        std::size_t sizeConditions = 0;
        for (std::size_t i = 0; i < run.rows.size(); ++i) {
            const std::string member = run.rows[i].substr(0, run.rows[i].find(' '));
            const std::string row = run.rows[i].substr(run.rows[i].find(' ') + 1);
            // The iterator found next points into this vector, so the vector has to stay in scope
            // for the rest of the loop body.
            const std::vector<kqrules::DataLine> lines = kqrules::ReadDataFile(member);
            auto line = std::find_if(lines.begin(), lines.end(), [&](const kqrules::DataLine& l) { return l.row == row; });
            ASSERT_NE(line, lines.end()) << run.rows[i];
            SCOPED_TRACE(member + ".tsv:" + std::to_string(line->line));
            // Counts occurrences and not cells: a trigger with two sizes and a target with one add
            // 3. The space after the name keeps longer names that begin with media-size out of the
            // count.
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
            // The EXPECT checks above do not leave the loop, so a row that reads differently still
            // counts as reached and is reported once, not again as uncovered.
            covered.insert(run.rows[i]);
        }
        // The requests were counted inside RunEntry, before the row reader read any line here, so
        // its own readings cannot raise the number.
        EXPECT_EQ(run.mediaHandlerRequests, sizeConditions) << "one media-handler request per condition";
    }
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(kEntry);
    ASSERT_NE(group, nullptr);
    std::size_t rows = 0;
    for (std::size_t m = 0; m < group->memberCount; ++m) {
        const std::u16string wide = group->members[m].name;
        // Narrows each UTF-16 unit to a char, which is right only while member names are plain
        // ASCII.
        const std::string member(wide.begin(), wide.end());
        for (const kqrules::DataLine& line : kqrules::ReadDataFile(member))
            if (line.row != "call") {
                ++rows;
                EXPECT_TRUE(covered.count(member + " " + line.row)) << member << " " << line.row;
            }
    }
    // Pins the total, since the coverage loop alone would also pass if lines vanished from a data
    // file. Adding or removing a numbered row means changing this number.
    EXPECT_EQ(rows, 281u);
}
