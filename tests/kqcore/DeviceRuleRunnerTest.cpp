// DeviceRuleRunner over the generated rows: the gates' cases with fake facts,
// the questions asked, and every data line against the row reader's reading.
#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <gtest/gtest.h>
#include "constraintengine/Condition.h"
#include "constraintengine/ConstraintMkIIDefinition.h"
#include "constraintengine/ConstraintMkIIOptions.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"

using kqrules::FakeGateFacts;
using kqrules::RecordingIntegrator;
using kqrules::RecordingTrace;

namespace {

// Both ends are included, so first 3 and last 5 give three entries; last below first gives an
// empty list. The form "member row" must stay the one RecordingTrace uses, because the lists are
// compared as plain strings and split at the space again further down.
std::vector<std::string> Rows(const std::string& member, int first, int last) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) rows.push_back(member + " " + std::to_string(row));
    return rows;
}

// Widens byte by byte, one char16_t for each char, so it is right only for ASCII text such as the
// member names used here.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Looks for both forms in the trigger and in the target, since one media-size condition on either
// side is enough to keep a row from being built. The coverage check uses this to leave such rows
// out.
bool IsMediaSizeRow(const kqrules::DataLine& line) {
    for (const char* form : {"media-size type of", "media-size range of"})
        if (line.trigger.find(form) != std::string::npos || line.target.find(form) != std::string::npos) return true;
    return false;
}

// Turns keywords into the feature numbers that FakeGateFacts::supported holds and that the
// recorded questions print. The order counts: the outer collection comes first, then its member.
std::vector<int> Path(std::initializer_list<const char*> keywords) {
    std::vector<int> path;
    for (const char* k : keywords) path.push_back(FeatureId(CZString(k)).GetFeatureEnum());
    return path;
}

// Spells a question as FakeGateFacts records it: a space before the first number and a slash
// before each later one, so {5, 9} becomes "supported 5/9" and {36} becomes "supported 36".
std::string Supported(const std::vector<int>& path) {
    std::string text = "supported";
    for (size_t i = 0; i < path.size(); ++i) text += (i ? "/" : " ") + std::to_string(path[i]);
    return text;
}

// Keeps the order of the parts and drops no repeats, because the result is compared with the trace
// as a sequence.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Being std::string, these allow kCommon + " 10" and make a comparison with a const char* compare
// the text instead of the pointers.
const std::string kCommon = "AddCommonConstraints";
const std::string kCollation = "AddCollationFeatureSyncConstraints";

}  // namespace

// The members' gates decide their rows; rows the runner cannot build yet
// (media-size conditions) stop the member with an exception after the rows
// before them, never with a silent gap.
TEST(DeviceRuleRunnerTest, GatesChooseTheRows) {
    // The support entry counts as a number: "0.9" opens the gate, and so does " 1 " with its
    // blanks, while "0.89", an empty entry and a missing entry all leave it shut.
    const std::string zcpt = "AddCommonZCPTConstraints";
    // The id must match exactly, so "obyc" yields nothing. The case without product data still
    // sets the id to "OBYC", which shows that the missing product data alone shuts the gate.
    const std::string universal = "AddUniversalConstraints";
    const struct {
        const char* what;
        std::string member;
        // Changes a fresh FakeGateFacts, so a case names only what differs from the defaults and
        // nothing carries over from the case before.
        std::function<void(FakeGateFacts&)> facts;
        // The rows in the order they are handed over. Rows of a called member appear under that
        // member's own name, which is why the common cases begin with the six collation rows. The
        // VBUE case differs from the plain common one by a single row: 119 is absent, hence the
        // ranges 100 to 118 and 120 to 140.
        std::vector<std::string> rows;
        // True when the run must end in std::logic_error. The expected rows are then those handed
        // over before the throw: 36 for the ZCPT member, none for the envelope member.
        bool notAvailable;
    } cases[] = {
        {"collation", "AddCollationFeatureSyncConstraints", [](FakeGateFacts&) {},
         Rows("AddCollationFeatureSyncConstraints", 1, 6), false},
        {"OBYC", universal, [](FakeGateFacts& f) { f.id = "OBYC"; }, Rows(universal, 1, 5), false},
        {"obyc", universal, [](FakeGateFacts& f) { f.id = "obyc"; }, {}, false},
        {"no product data", universal, [](FakeGateFacts& f) { f.product = false, f.id = "OBYC"; }, {}, false},
        {"0.9", zcpt, [](FakeGateFacts& f) { f.hasInfo = true, f.info = "0.9"; }, Rows(zcpt, 1, 36), true},
        {"' 1 '", zcpt, [](FakeGateFacts& f) { f.hasInfo = true, f.info = " 1 "; }, Rows(zcpt, 1, 36), true},
        {"0.89", zcpt, [](FakeGateFacts& f) { f.hasInfo = true, f.info = "0.89"; }, {}, false},
        {"empty", zcpt, [](FakeGateFacts& f) { f.hasInfo = true; }, {}, false},
        {"no entry", zcpt, [](FakeGateFacts&) {}, {}, false},
        {"envelope", "AddEnvelopeSizeTypeConstraintsUnidirectionalUsability", [](FakeGateFacts&) {}, {}, true},
        {"common, nothing supported", kCommon, [](FakeGateFacts&) {},
         Join({Rows(kCollation, 1, 6), Rows(kCommon, 31, 94), Rows(kCommon, 97, 97), Rows(kCommon, 100, 140),
               Rows(kCommon, 157, 158)}),
         false},
        {"common, VBUE raster", kCommon, [](FakeGateFacts& f) { f.id = "VBUE", f.pdl = 0x100; },
         Join({Rows(kCollation, 1, 6), Rows(kCommon, 31, 94), Rows(kCommon, 97, 97), Rows(kCommon, 100, 118),
               Rows(kCommon, 120, 140), Rows(kCommon, 157, 158)}),
         false},
        {"common, XPS", kCommon, [](FakeGateFacts& f) { f.pdl = 0x400, f.family = 8432; },
         Join({Rows(kCollation, 1, 6), Rows(kCommon, 31, 94), Rows(kCommon, 97, 97), Rows(kCommon, 100, 140),
               Rows(kCommon, 157, 158)}),
         false},
        {"quillsp", "AddXpsDriverConstraints", [](FakeGateFacts& f) { f.family = 8432, f.id = "VBUZ"; }, {}, false},
        {"caldris VBUZ", "AddXpsDriverConstraints", [](FakeGateFacts& f) { f.family = 8434, f.id = "VBUZ"; },
         Rows("AddXpsDriverConstraints", 3, 49), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGateFacts facts;
        c.facts(facts);
        RecordingIntegrator integrator;
        // Nothing passes the trace to the runner, so it has to exist before Run is called for the
        // rows to be recorded.
        RecordingTrace trace;
        DeviceRuleRunner runner(facts, DeviceRuleRows::kCommon);
        if (c.notAvailable)
            EXPECT_THROW(runner.Run(Wide(c.member), integrator), std::logic_error);
        else
            runner.Run(Wide(c.member), integrator);
        // Checked after a throwing run as well, which is what shows that the rows before the
        // exception did arrive.
        EXPECT_EQ(trace.rows, c.rows);
        EXPECT_EQ(integrator.definitions.size(), c.rows.size());
    }
}

// All 36 rows arrive after a single question about the entry, so the answer is kept for the length
// of one Run. It must not outlive that run, or the second one would work with stale facts.
TEST(DeviceRuleRunnerTest, NamedGatesAreAskedOncePerRun) {
    FakeGateFacts facts;
    facts.hasInfo = true;
    facts.info = "1.0";
    RecordingIntegrator integrator;
    DeviceRuleRunner runner(facts, DeviceRuleRows::kCommon);
    EXPECT_THROW(runner.Run(u"AddCommonZCPTConstraints", integrator), std::logic_error);
    EXPECT_EQ(facts.queries, std::vector<std::string>{"info ZCPT_SUPPORT"});
    // A second run asks again and hands every row over again, as new definitions.
    const auto first = integrator.definitions.front()->GetDefinitionId();
    EXPECT_THROW(runner.Run(u"AddCommonZCPTConstraints", integrator), std::logic_error);
    EXPECT_EQ(facts.queries.size(), 2u);
    // Two runs of 36 rows make 72, so index 36 is the first definition of the second run. This is
    // an ASSERT because the next line indexes that element.
    ASSERT_EQ(integrator.definitions.size(), 72u);
    EXPECT_GT(integrator.definitions[36]->GetDefinitionId(), first);
    // std::invalid_argument derives from std::logic_error; asking for the derived type tells an
    // unknown member apart from one that stops at a row it cannot build.
    EXPECT_THROW(runner.Run(u"AddNoSuchConstraints", integrator), std::invalid_argument);
}

// A small hand-made group: terms short-circuit, a named gate is asked at its
// first need only, and a call runs the member called at its place.
TEST(DeviceRuleRunnerTest, TermsShortCircuitAndCallsRunInPlace) {
    using namespace DeviceRuleRows;
    // Pool: 0 named gate "supported(36) and supported(37)"; 7 gate true;
    // 8 gate "named 0"; 10 condition `zdrv-job-type` EQUAL_TO 7890; 16 options none.
    static const int pool[] = {GATE_AND, GATE_SUPPORTED, 1, 36, GATE_SUPPORTED, 1, 37,
                               GATE_TRUE,
                               GATE_NAMED, 0,
                               COND_VALUE, REF_PLAIN, 1, 36, 27001, 7890, 0,
                               0};
    // Named gate 0 starts at pool offset 0. Rows refer to the pool by offset too, so inserting a
    // number into the pool shifts every reference behind it.
    static const int gates[] = {0};
    static const char16_t* const texts[] = {u"Inner"};
    static const Row rows[] = {
        {1, ROW_LISTED, 8, 10, 10, 17},
        {0, ROW_CALL, 7, 0, 0, 0},
        {2, ROW_LISTED, 8, 10, 10, 17},
        {1, ROW_LISTED, 7, 10, 10, 17},
    };
    // Outer owns the three rows from index 0 and Inner the one row at index 3. Row numbers belong
    // to their member, so both have a row 1.
    static const Member members[] = {{u"Outer", false, 0, 3, 2}, {u"Inner", false, 3, 1, 1}};
    static const Group group = {pool, rows, gates, texts, members, 2};

    for (const bool firstSupported : {false, true}) {
        SCOPED_TRACE(firstSupported);
        FakeGateFacts facts;
        if (firstSupported) facts.supported.insert({36});
        // 37 is supported in both rounds, so the outcome depends on 36 alone.
        facts.supported.insert({37});
        RecordingIntegrator integrator;
        RecordingTrace trace;
        DeviceRuleRunner(facts, group).Run(u"Outer", integrator);
        if (firstSupported) {
            // Outer 1 and Outer 2 share the named gate, yet each of its terms is asked only once.
            // Inner 1 stands between them because the call row does.
            EXPECT_EQ(facts.queries, (std::vector<std::string>{"supported 36", "supported 37"}));
            EXPECT_EQ(trace.rows, (std::vector<std::string>{"Outer 1", "Inner 1", "Outer 2"}));
        } else {
            // A false answer is kept just like a true one: the second Outer row does not ask
            // again. Inner 1 still runs, since the call row and Inner's own row use the gate that
            // is true.
            EXPECT_EQ(facts.queries, std::vector<std::string>{"supported 36"});
            EXPECT_EQ(trace.rows, std::vector<std::string>{"Inner 1"});
        }
    }
}

// Every data line, read by the row reader, is the definition the runner made
// from the generated numbers; the runs below reach every line the runner can
// build (all but the media-size rows).
TEST(DeviceRuleRunnerTest, EveryDataLineIsTheRowReadersReading) {
    const struct {
        const char* member;
        int family;
        const char* id;
    } runs[] = {
        {"AddCollationFeatureSyncConstraints", 5001, ""}, {"AddUniversalConstraints", 5001, "OBYC"},
        {"AddCommonZCPTConstraints", 5001, ""},           {"AddXpsDriverConstraints", 8434, "VBUZ"},
        {"AddXpsDriverConstraints", 8433, ""},            {"AddXpsDriverConstraints", 8431, ""},
        {"AddCommonConstraints", 5001, "OBYC"},
    };
    // A set, because rows reached by several runs, such as the collation rows, must count once.
    std::set<std::string> covered;
    for (const auto& run : runs) {
        FakeGateFacts facts;
        facts.family = run.family;
        facts.id = run.id;
        // Only the AddCommonConstraints run goes without the info entry.
        facts.hasInfo = run.member != kCommon;
        facts.info = "1";
        facts.file = true;
        facts.pdl = 0x280;
        facts.supported = {Path({"zdrv-send-zelor-job-ticket"}), Path({"media-col", "media-color"}),
                           Path({"media-col", "media-weight-metric"}), Path({"media-col", "media-type"})};
        RecordingIntegrator integrator;
        RecordingTrace trace;
        try {
            // Some members end with the exception for rows that cannot be built; the rows handed
            // over before it are still compared below.
            DeviceRuleRunner(facts, DeviceRuleRows::kCommon).Run(Wide(run.member), integrator);
        } catch (const std::logic_error&) {
        }
        // Row i of the trace is paired with definition i from here on, so unequal lengths must
        // stop the test.
        ASSERT_EQ(trace.rows.size(), integrator.definitions.size());
        for (size_t i = 0; i < trace.rows.size(); ++i) {
            // The member comes from the trace and not from run.member, because a called member's
            // rows are found in that member's own data file.
            const std::string member = trace.rows[i].substr(0, trace.rows[i].find(' '));
            const std::string row = trace.rows[i].substr(trace.rows[i].find(' ') + 1);
            const std::vector<kqrules::DataLine> lines = kqrules::ReadDataFile(member);
            // Matches the row label, not the position in the file; line->line is the file position
            // and serves only the failure message.
            auto line = std::find_if(lines.begin(), lines.end(), [&](const kqrules::DataLine& l) { return l.row == row; });
            // Must stop the test before line is dereferenced below.
            ASSERT_NE(line, lines.end()) << trace.rows[i];
            SCOPED_TRACE(member + ".tsv:" + std::to_string(line->line));
            const ConstraintMkIIDefinition& made = *integrator.definitions[i];
            const Condition trigger = kqrows::RowReader::ReadCondition(line->trigger);
            const Condition target = kqrows::RowReader::ReadCondition(line->target);
            EXPECT_TRUE(trigger.GetConditionMkII()->IsEqual(made.GetTriggerCondition()));
            EXPECT_TRUE(target.GetConditionMkII()->IsEqual(made.GetTargetCondition()));
            EXPECT_TRUE(kqrows::RowReader::ReadOptions(line->options) == made.GetOptions());
            covered.insert(trace.rows[i]);
        }
    }
    // The opposite direction: the loop above shows that each definition made has its data line,
    // this one that each buildable data line was made. Lines labelled "call" yield no definition
    // of their own.
    for (const char* member : {"AddCollationFeatureSyncConstraints", "AddUniversalConstraints",
                               "AddCommonZCPTConstraints", "AddXpsDriverConstraints", "AddCommonConstraints"}) {
        for (const kqrules::DataLine& line : kqrules::ReadDataFile(member)) {
            if (!IsMediaSizeRow(line) && line.row != "call") {
                EXPECT_TRUE(covered.count(std::string(member) + " " + line.row)) << member << " " << line.row;
            }
        }
    }
    // The sum is 255. It also notices a data line that has disappeared, which the loop above could
    // not miss.
    EXPECT_EQ(covered.size(), 6u + 5 + 36 + 49 + 159);
}

// The job-ticket gates: the media gates are not asked while the switch is
// unsupported, and each asks its second path only after a true first.
TEST(DeviceRuleRunnerTest, MediaGatesAskInsideTheSwitchGate) {
    const std::vector<int> ticket = Path({"zdrv-send-zelor-job-ticket"});
    const std::vector<int> color = Path({"media-col", "media-color"});
    const std::vector<int> weight = Path({"media-col", "media-weight-metric"});
    const std::vector<int> type = Path({"media-col", "media-type"});
    const std::vector<int> defaultType = Path({"client-default-attributes-col", "media-col", "media-type"});
    // Keeps only the questions about supported features, recognised by the nine letters of
    // "supported", so other recorded facts do not disturb the comparison.
    const auto supportQueries = [](const FakeGateFacts& f) {
        std::vector<std::string> asked;
        for (const std::string& q : f.queries)
            if (q.compare(0, 9, "supported") == 0) asked.push_back(q);
        return asked;
    };
    {
        FakeGateFacts facts;
        // The media paths are supported on purpose: if their gates were evaluated, their questions
        // would show up. Only the ticket question may appear.
        facts.supported = {color, weight, type};
        RecordingIntegrator integrator;
        DeviceRuleRunner(facts, DeviceRuleRows::kCommon).Run(Wide(kCommon), integrator);
        EXPECT_EQ(supportQueries(facts), std::vector<std::string>{Supported(ticket)});
    }
    {
        FakeGateFacts facts;
        // Colour and weight answer false and so cost one question each; type answers true and goes
        // on to its default path. With the ticket question that makes five.
        facts.supported = {ticket, type, defaultType};
        RecordingIntegrator integrator;
        RecordingTrace trace;
        DeviceRuleRunner(facts, DeviceRuleRows::kCommon).Run(Wide(kCommon), integrator);
        EXPECT_EQ(supportQueries(facts), (std::vector<std::string>{Supported(ticket), Supported(color), Supported(weight),
                                                                   Supported(type), Supported(defaultType)}));
        EXPECT_EQ(std::count(trace.rows.begin(), trace.rows.end(), kCommon + " 10"), 0);
        EXPECT_EQ(std::count(trace.rows.begin(), trace.rows.end(), kCommon + " 12"), 0);
        EXPECT_EQ(std::count(trace.rows.begin(), trace.rows.end(), kCommon + " 13"), 1);
    }
}

// The XPS table hands seven targets over twice: fourteen definitions, each
// with its own id, the pairs equal in trigger, target and options.
TEST(DeviceRuleRunnerTest, DoubledXpsTargetsAreSeparateDefinitions) {
    FakeGateFacts facts;
    facts.family = 8430;  // zdrv-quenta: rows 3 to 21 and 24 to 49
    RecordingIntegrator integrator;
    RecordingTrace trace;
    DeviceRuleRunner(facts, DeviceRuleRows::kCommon).Run(u"AddXpsDriverConstraints", integrator);
    ASSERT_EQ(trace.rows, Join({Rows("AddXpsDriverConstraints", 3, 21), Rows("AddXpsDriverConstraints", 24, 49)}));
    // Finds a definition by its row label, because the gap at rows 22 and 23 breaks any fixed
    // offset: row 21 is at index 18, row 24 at index 19. The ASSERT above guarantees that the rows
    // looked up exist.
    const auto at = [&](int row) {
        return integrator.definitions[std::find(trace.rows.begin(), trace.rows.end(),
                                                "AddXpsDriverConstraints " + std::to_string(row)) -
                                      trace.rows.begin()];
    };
    // The copies lie ten rows apart: 25 pairs with 35, and so on up to 31 with 41.
    for (int row = 25; row <= 31; ++row) {
        SCOPED_TRACE(row);
        const ConstraintMkIIDefinitionSharedPtr first = at(row), second = at(row + 10);
        EXPECT_NE(first->GetDefinitionId(), second->GetDefinitionId());
        EXPECT_TRUE(first->GetTargetCondition().IsEqual(second->GetTargetCondition()));
        EXPECT_TRUE(first->GetTriggerCondition().IsEqual(second->GetTriggerCondition()));
        EXPECT_TRUE(first->GetOptions() == second->GetOptions());
    }
    // Rows 3 to 21 are 19 and rows 24 to 49 are 26, together 45; merging the equal pairs would
    // leave 38.
    EXPECT_EQ(integrator.GetDefinitions().size(), 45u) << "the engine keeps both copies";
}
