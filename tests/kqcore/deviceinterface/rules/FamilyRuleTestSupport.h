// A controller family's device rule entry run through the runner on fake
// gate facts, and the check that every row it builds is the row reader's
// reading of its data line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"

namespace kqrules {

// The media handler of the rows and of the row reader, for one test.
struct FamilyMedia {
    FamilyMedia() { kqrows::RowReader::SetThreadMediaHandler(&handler); }
    ~FamilyMedia() { kqrows::RowReader::SetThreadMediaHandler(nullptr); }
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
};

struct EntryRun {
    std::vector<std::string> rows;  // "member row", in hand-over order
    std::vector<ConstraintMkIIDefinitionSharedPtr> definitions;
    std::size_t mediaHandlerRequests = 0;
};

// Runs ENTRY on FACTS (whose media handler is set here).
inline EntryRun RunEntry(FamilyMedia& media, FakeGateFacts& facts, const char16_t* entry) {
    facts.mediaHandler = &media.handler;
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(entry);
    if (!group) throw std::logic_error("no group holds the entry");
    RecordingIntegrator integrator;
    RecordingTrace trace;
    DeviceRuleRunner(facts, *group).Run(entry, integrator);
    EntryRun run;
    run.rows = trace.rows;
    run.definitions = integrator.definitions;
    run.mediaHandlerRequests = static_cast<std::size_t>(std::count(facts.queries.begin(), facts.queries.end(),
                                                                   std::string("media handler")));
    return run;
}

// "member first".."member last" for each span.
inline std::vector<std::string> Rows(const std::string& member, std::initializer_list<std::pair<int, int>> spans) {
    std::vector<std::string> rows;
    for (const auto& span : spans)
        for (int row = span.first; row <= span.second; ++row) rows.push_back(member + " " + std::to_string(row));
    return rows;
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The colour-UI runner's rows without `zdrv-print-zpif` support (so no
// table 4): table 1 with rows 8-13 for the Quenta and Caldris families (and
// 14-17 with PostScript besides), tables 2 and 3 whole.
inline std::vector<std::string> ColorUIRows(bool quentaOrCaldris, bool postScript) {
    std::vector<std::string> table1 = Rows("AddNewColorUIConstraints1", {{1, 7}});
    if (quentaOrCaldris) {
        const std::vector<std::string> more = Rows("AddNewColorUIConstraints1", {{8, postScript ? 17 : 13}});
        table1.insert(table1.end(), more.begin(), more.end());
    }
    return Join({table1, Rows("AddNewColorUIConstraints1", {{18, 44}}), Rows("AddNewColorUIConstraints2", {{1, 32}}),
                 Rows("AddNewColorUIConstraints3", {{1, 19}})});
}

// Every row of RUN equals the row reader's reading of its data line, with one
// media-handler request per media-size condition; the rows go into COVERED.
inline void ExpectRowsAreTheReadersReading(const EntryRun& run, std::set<std::string>& covered) {
    ASSERT_EQ(run.rows.size(), run.definitions.size());
    std::size_t sizeConditions = 0;
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        const std::string member = run.rows[i].substr(0, run.rows[i].find(' '));
        const DataLine* line = FindTracedLine(run.rows[i]);
        ASSERT_NE(line, nullptr) << run.rows[i];
        SCOPED_TRACE(member + ".tsv:" + std::to_string(line->line));
        sizeConditions += static_cast<std::size_t>(MediaSizeConditions(*line));
        ExpectDefinitionIsTheDataLine(*line, *run.definitions[i]);
        covered.insert(run.rows[i]);
    }
    EXPECT_EQ(run.mediaHandlerRequests, sizeConditions) << "one media-handler request per condition";
}

// Every row of the members of ENTRY's group is in COVERED; returns their count.
inline std::size_t ExpectGroupCovered(const char16_t* entry, const std::set<std::string>& covered) {
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(entry);
    EXPECT_NE(group, nullptr);
    if (!group) return 0;
    std::size_t rows = 0;
    for (std::size_t m = 0; m < group->memberCount; ++m) {
        const std::u16string wide = group->members[m].name;
        const std::string member(wide.begin(), wide.end());
        for (const DataLine& line : ReadDataFile(member))
            if (line.row != "call") {
                ++rows;
                EXPECT_TRUE(covered.count(member + " " + line.row)) << member << " " << line.row;
            }
    }
    return rows;
}

}  // namespace kqrules
