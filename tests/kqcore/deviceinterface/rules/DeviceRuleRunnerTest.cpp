// DeviceRuleRunner over the generated rows: the gates' cases with fake facts,
// the questions asked, and every data line against the row reader's reading.
#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <gtest/gtest.h>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/conditions/MediaSizeTypeCondition.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "tests/kqcore/deviceinterface/rules/DeviceRuleMedia.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"

namespace device_rule_runner_test {

using kqrules::FakeGateFacts;
using kqrules::Path;
using kqrules::RecordingIntegrator;
using kqrules::RecordingTrace;

namespace {

// Both ends are included: Rows("X", 31, 33) gives "X 31", "X 32", "X 33", the form in which
// RecordingTrace names rows. A first above last gives an empty list.
std::vector<std::string> Rows(const std::string& member, int first, int last) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) rows.push_back(member + " " + std::to_string(row));
    return rows;
}

// Widens char by char without decoding, which is right for the plain ASCII member names used here.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// While it lives, this object is the row reader's media handler on the thread, and facts from its
// Facts() point at that same handler. It therefore has to be declared before the facts and outlive
// them.
typedef kqcoretest::DeviceRuleMedia Media;

// Keeps the repeats, so the size of the result is the number of times the runner asked for the
// handler.
std::vector<std::string> MediaHandlerQueries(const FakeGateFacts& facts) {
    std::vector<std::string> asked;
    for (const std::string& q : facts.queries)
        if (q == "media handler") asked.push_back(q);
    return asked;
}

// Builds the text the fake facts log for a support question: {36} gives "supported 36", and {36,
// 37} gives "supported 36/37".
std::string Supported(const std::vector<int>& path) {
    std::string text = "supported";
    for (size_t i = 0; i < path.size(); ++i) text += (i ? "/" : " ") + std::to_string(path[i]);
    return text;
}

// Order and repeats are kept, because the results are compared with traces in which the order of
// the rows matters.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::string kCommon = "AddCommonConstraints";
// The common member runs this one ahead of its own rows, which is why its expected traces begin
// with these six.
const std::string kCollation = "AddCollationFeatureSyncConstraints";

}  // namespace

// The members' gates decide their rows.
TEST(DeviceRuleRunnerTest, GatesChooseTheRows) {
    const std::string zcpt = "AddCommonZCPTConstraints";
    const std::string universal = "AddUniversalConstraints";
    // Each case changes a few facts and lists the exact trace. The pairs mark the edges of a gate:
    // "0.9" lets all 38 rows through and "0.89" none, spaces around the number do no harm, and ids
    // compare with case. An empty entry and a missing one both give nothing. The VBUE case with
    // pdl 0x100 loses just row 119, hence the split into 100 to 118 and 120 to 140.
    const struct {
        const char* what;
        std::string member;
        std::function<void(FakeGateFacts&)> facts;
        std::vector<std::string> rows;
    } cases[] = {
        {"collation", "AddCollationFeatureSyncConstraints", [](FakeGateFacts&) {},
         Rows("AddCollationFeatureSyncConstraints", 1, 6)},
        {"OBYC", universal, [](FakeGateFacts& f) { f.id = "OBYC"; }, Rows(universal, 1, 5)},
        {"obyc", universal, [](FakeGateFacts& f) { f.id = "obyc"; }, {}},
        {"no product data", universal, [](FakeGateFacts& f) { f.product = false, f.id = "OBYC"; }, {}},
        {"0.9", zcpt, [](FakeGateFacts& f) { f.hasInfo = true, f.info = "0.9"; }, Rows(zcpt, 1, 38)},
        {"' 1 '", zcpt, [](FakeGateFacts& f) { f.hasInfo = true, f.info = " 1 "; }, Rows(zcpt, 1, 38)},
        {"0.89", zcpt, [](FakeGateFacts& f) { f.hasInfo = true, f.info = "0.89"; }, {}},
        {"empty", zcpt, [](FakeGateFacts& f) { f.hasInfo = true; }, {}},
        {"no entry", zcpt, [](FakeGateFacts&) {}, {}},
        {"envelope", "AddEnvelopeSizeTypeConstraintsUnidirectionalUsability", [](FakeGateFacts&) {},
         Rows("AddEnvelopeSizeTypeConstraintsUnidirectionalUsability", 1, 1)},
        {"envelope, fennic PLUZ", "AddEnvelopeSizeTypeConstraintsBidirectional",
         [](FakeGateFacts& f) { f.family = 8433, f.id = "PLUZ"; }, Rows("AddEnvelopeSizeTypeConstraintsBidirectional", 1, 1)},
        {"envelope, 9233", "AddEnvelopeSizeTypeConstraintsBidirectional", [](FakeGateFacts& f) { f.id = "9233"; },
         Rows("AddEnvelopeSizeTypeConstraintsBidirectional", 3, 3)},
        {"common, nothing supported", kCommon, [](FakeGateFacts&) {},
         Join({Rows(kCollation, 1, 6), Rows(kCommon, 31, 94), Rows(kCommon, 97, 97), Rows(kCommon, 100, 140),
               Rows(kCommon, 157, 158)})},
        {"common, VBUE raster", kCommon, [](FakeGateFacts& f) { f.id = "VBUE", f.pdl = 0x100; },
         Join({Rows(kCollation, 1, 6), Rows(kCommon, 31, 94), Rows(kCommon, 97, 97), Rows(kCommon, 100, 118),
               Rows(kCommon, 120, 140), Rows(kCommon, 157, 158)})},
        {"common, XPS", kCommon, [](FakeGateFacts& f) { f.pdl = 0x400, f.family = 8432; },
         Join({Rows(kCollation, 1, 6), Rows(kCommon, 31, 94), Rows(kCommon, 97, 97), Rows(kCommon, 100, 140),
               Rows(kCommon, 157, 158)})},
        {"quillsp", "AddXpsDriverConstraints", [](FakeGateFacts& f) { f.family = 8432, f.id = "VBUZ"; }, {}},
        {"caldris VBUZ", "AddXpsDriverConstraints", [](FakeGateFacts& f) { f.family = 8434, f.id = "VBUZ"; },
         Rows("AddXpsDriverConstraints", 3, 49)},
    };
    Media media;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh facts for each case, so that an id or family set by one does not leak into the
        // next.
        FakeGateFacts facts = media.Facts();
        c.facts(facts);
        RecordingIntegrator integrator;
        // The trace is not handed to the runner; it has to exist before Run to collect the rows.
        RecordingTrace trace;
        DeviceRuleRunner runner(facts, DeviceRuleRows::kCommon);
        runner.Run(Wide(c.member), integrator);
        EXPECT_EQ(trace.rows, c.rows);
        // The trace alone would not show a row that was named but not handed over, so the
        // definitions are counted too.
        EXPECT_EQ(integrator.definitions.size(), c.rows.size());
    }
}

// The gate once per run; the media handler once per media-size condition,
// before row 37 and again before row 38.
TEST(DeviceRuleRunnerTest, NamedGatesAreAskedOncePerRun) {
    Media media;
    FakeGateFacts facts = media.Facts();
    facts.hasInfo = true;
    facts.info = "1.0";
    RecordingIntegrator integrator;
    DeviceRuleRunner runner(facts, DeviceRuleRows::kCommon);
    runner.Run(u"AddCommonZCPTConstraints", integrator);
    // One question for the gate although it decides 38 rows, then two for the handler. The order
    // counts as well: the gate is settled before a condition is built.
    EXPECT_EQ(facts.queries, (std::vector<std::string>{"info ZCPT_SUPPORT", "media handler", "media handler"}));
    ASSERT_EQ(integrator.definitions.size(), 38u);
    // Index 36 is row 37, as the list starts at 0. The cast gives null for another kind of
    // condition, and the ASSERT stops the test before the pointer is used.
    const auto* sizeType = dynamic_cast<const MediaSizeTypeCondition*>(&integrator.definitions[36]->GetTriggerCondition());
    ASSERT_NE(sizeType, nullptr);
    // Compares addresses: the condition must refer to the very handler the facts gave out, not to
    // an equal one.
    EXPECT_EQ(&sizeType->GetMediaHandler(), &media.handler);
    EXPECT_EQ(sizeType->GetPageSizeTypes(),
              (std::vector<DataModelIds::PageSizeTypeEnum>{DataModelIds::PST_CUSTOM, DataModelIds::PST_STANDARD_MADE_CUSTOM}));
    // A second run asks again and hands every row over again, as new definitions.
    const auto first = integrator.definitions.front()->GetDefinitionId();
    runner.Run(u"AddCommonZCPTConstraints", integrator);
    // Three questions a run make six, so a gate's answer is not carried over from one run to the
    // next even on the same runner.
    EXPECT_EQ(facts.queries.size(), 6u);
    ASSERT_EQ(integrator.definitions.size(), 76u);
    // Index 38 is the first definition of the second run. Its higher id shows that it was newly
    // made rather than handed over again.
    EXPECT_GT(integrator.definitions[38]->GetDefinitionId(), first);
    // An unknown member name is an error, not a run without rows.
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
    // Maps a named gate's number to its place in the pool: "GATE_NAMED, 0" looks up gates[0],
    // which is 0, and so reaches the GATE_AND at the start.
    static const int gates[] = {0};
    // The call row's fourth number, 0, picks "Inner" from here, so members are called by name and
    // not by their place in the member table.
    static const char16_t* const texts[] = {u"Inner"};
    // A row holds its number, its kind, and the pool positions of its gate, trigger, target and
    // options. The first one reads gate 8, the condition at 10 on both sides, and the zero at 17
    // as options. Inserting a number into the pool shifts every later position, so the rows must
    // change with it.
    static const Row rows[] = {
        {1, ROW_LISTED, 8, 10, 10, 17},
        {0, ROW_CALL, 7, 0, -1, 0},  // no arguments
        {2, ROW_LISTED, 8, 10, 10, 17},
        {1, ROW_LISTED, 7, 10, 10, 17},
    };
    // The numbers are the first row, the count of rows and the count of listed rows: Outer has
    // three rows from index 0, two of them listed, because the call does not count. Inner has the
    // one at index 3.
    static const Member members[] = {{u"Outer", false, 0, 3, 2}, {u"Inner", false, 3, 1, 1}};
    static const Group group = {pool, rows, gates, texts, members, 2};

    for (const bool firstSupported : {false, true}) {
        SCOPED_TRACE(firstSupported);
        FakeGateFacts facts;
        if (firstSupported) facts.supported.insert({36});
        // 37 is supported in both passes. When it is missing from the questions, the reason is
        // therefore that 36 had already failed.
        facts.supported.insert({37});
        RecordingIntegrator integrator;
        RecordingTrace trace;
        DeviceRuleRunner(facts, group).Run(u"Outer", integrator);
        if (firstSupported) {
            // Both Outer rows hang on the same named gate, yet its two questions appear once: the
            // second row uses the answer found for the first.
            EXPECT_EQ(facts.queries, (std::vector<std::string>{"supported 36", "supported 37"}));
            // Inner 1 stands between the two Outer rows, at the place of the call.
            EXPECT_EQ(trace.rows, (std::vector<std::string>{"Outer 1", "Inner 1", "Outer 2"}));
        } else {
            EXPECT_EQ(facts.queries, std::vector<std::string>{"supported 36"});
            // The call and Inner's own row both use the gate that is true, so Inner runs even
            // though both listed Outer rows drop out.
            EXPECT_EQ(trace.rows, std::vector<std::string>{"Inner 1"});
        }
    }
}

// The local sets: $Media covers the page exceptions where the member's
// gate "$Media" holds (asked once per run), $Eff the two mirror collections.
TEST(DeviceRuleRunnerTest, LocalSetsFollowTheirGate) {
    using namespace DeviceRuleRows;
    // The numbers are looked up by name at run time, and the value through its feature, since a
    // value keyword belongs to a feature. The pool is therefore built here rather than written as
    // constants.
    const int mediaType = FeatureId(CZString(u"media-type")).GetFeatureEnum();
    const int envelope = ValueId(FeatureId(CZString(u"media-type")), CZString(u"envelope")).GetValueEnum();
    // 0 the gate "$Media"; 2 gate true; 3 and 11 the conditions; 18 options none.
    const std::vector<int> pool = {GATE_ID, 0, GATE_TRUE,
                                   COND_VALUE, REF_LOCAL, mediaType, LOCAL_MEDIA, 0, 27001, envelope, 0,
                                   COND_VALUE, REF_LOCAL, mediaType, LOCAL_EFF, 27001, envelope, 0,
                                   0};
    static const int gates[] = {0};
    static const char16_t* const texts[] = {u"PUKL"};
    // Both rows use the $Media condition as trigger. The first has it as target too, and the
    // second has the $Eff condition at 11.
    const Row rows[] = {{1, ROW_LISTED, 2, 3, 3, 18}, {2, ROW_LISTED, 2, 3, 11, 18}};
    static const Member members[] = {{u"Local", false, 0, 2, 2}};
    // The group points into the vector, so the pool must not grow or go away while the group is in
    // use.
    const Group group = {pool.data(), rows, gates, texts, members, 1};
    const Condition effective =
        kqrows::RowReader::ReadCondition("`media-type` in [`zdrv-effective-col`, `zdrv-application-col`] `EQUAL_TO` `envelope`");
    // PUKL meets the gate and PRZB does not, so the expected condition below includes the
    // exception collection for PUKL alone.
    for (const char* id : {"PUKL", "PRZB"}) {
        SCOPED_TRACE(id);
        FakeGateFacts facts;
        facts.id = id;
        RecordingIntegrator integrator;
        DeviceRuleRunner(facts, group).Run(u"Local", integrator);
        ASSERT_EQ(integrator.definitions.size(), 2u);
        const Condition media = kqrows::RowReader::ReadCondition(
            std::string("`media-type` in `JobEffectiveMediaCol`") +
            (std::string(id) == "PUKL" ? " | `AnyExceptionEffectiveMediaCol`" : "") + " `EQUAL_TO` `envelope`");
        for (const auto& definition : integrator.definitions)
            EXPECT_TRUE(media.GetConditionMkII()->IsEqual(definition->GetTriggerCondition()));
        EXPECT_TRUE(effective.GetConditionMkII()->IsEqual(integrator.definitions[1]->GetTargetCondition()));
        // $Media is used in three places, two triggers and one target, but the product is asked
        // for once.
        EXPECT_EQ(facts.queries, std::vector<std::string>{"product"});
    }
}

// Every data line, read by the row reader, is the definition the runner made
// from the generated numbers; the runs below reach every line.
TEST(DeviceRuleRunnerTest, EveryDataLineIsTheRowReadersReading) {
    const std::string bidirectional = "AddEnvelopeSizeTypeConstraintsBidirectional";
    const std::string colourRows = "IntegrateSourceDataCommon";
    const std::vector<int> saved = {202, 203, -1, 600};  // item 0 of save-info
    // Captures its arguments by copy, as the returned function is called long after they are gone.
    // It replaces the whole set of supported paths, so the defaults the loop sets are dropped in
    // these runs.
    const auto colour = [](std::set<std::vector<int>> supported, bool mono) {
        return [=](FakeGateFacts& f) { f.color = true, f.mono = mono, f.supported = supported; };
    };
    // One run cannot reach every row, because some gates exclude each other. The same member
    // therefore appears with different families, ids and facts, and the runs are judged together
    // through the covered set.
    const struct {
        std::string member;
        int family;
        const char* id;
        std::function<void(FakeGateFacts&)> more;
    } runs[] = {
        {"AddCollationFeatureSyncConstraints", 5001, "", nullptr}, {"AddUniversalConstraints", 5001, "OBYC", nullptr},
        {"AddCommonZCPTConstraints", 5001, "", nullptr},           {"AddXpsDriverConstraints", 8434, "VBUZ", nullptr},
        {"AddXpsDriverConstraints", 8433, "", nullptr},            {"AddXpsDriverConstraints", 8431, "", nullptr},
        {"AddCommonConstraints", 5001, "OBYC", nullptr},           {bidirectional, 8433, "PLUZ", nullptr},
        {bidirectional, 8433, "", nullptr},                        {bidirectional, 5001, "9233", nullptr},
        {bidirectional, 5001, "", nullptr},
        {"AddEnvelopeSizeTypeConstraintsUnidirectionalUsability", 5001, "", nullptr},
        // The colour rows: black-and-white with and without monochrome, the
        // saved-job colour, and the three colour cases of each family kind.
        {colourRows, 5001, "", [](FakeGateFacts& f) { f.supported = {{115}}, f.colorChange = false; }},
        {colourRows, 5001, "", [](FakeGateFacts& f) { f.supported = {{115}}, f.mono = false; }},
        {colourRows, 5001, "", colour({{115}, saved}, true)},
        {colourRows, 5001, "", colour({{115}, saved}, false)},
        {colourRows, 8431, "", colour({{115}, {673}}, true)},
        {colourRows, 8431, "", colour({{115}, {673}}, false)},
        {colourRows, 8430, "", colour({{115}, {673}}, true)},
        {colourRows, 8430, "", colour({{115}, {673}}, false)},
        {colourRows, 5001, "", colour({{115}}, true)},
        {colourRows, 5001, "", colour({{115}}, false)},
    };
    Media media;
    std::set<std::string> covered;
    for (const auto& run : runs) {
        FakeGateFacts facts = media.Facts();
        facts.family = run.family;
        facts.id = run.id;
        facts.hasInfo = run.member != kCommon;
        // "1" is above the 0.9 edge, so the ZCPT rows come through.
        facts.info = "1";
        facts.file = true;
        facts.pdl = 0x280;
        facts.supported = {Path({"zdrv-send-zelor-job-ticket"}), Path({"media-col", "media-color"}),
                           Path({"media-col", "media-weight-metric"}), Path({"media-col", "media-type"})};
        // Runs after the defaults, so a run's own facts win. Entries with nullptr hold an empty
        // function, which must not be called.
        if (run.more) run.more(facts);
        RecordingIntegrator integrator;
        RecordingTrace trace;
        DeviceRuleRunner(facts, DeviceRuleRows::kCommon).Run(Wide(run.member), integrator);
        // Rows and definitions are matched by position further down, so unequal lengths have to
        // stop the test here.
        ASSERT_EQ(trace.rows.size(), integrator.definitions.size());
        // Works out the expected number of handler requests from the data files. A traced row such
        // as "AddCommonZCPTConstraints 37" is split at the space: the first part names the file,
        // the second the line. Each "media-size " in its trigger and target then counts as one,
        // also when a cell holds several. The space at the end of the search text keeps out longer
        // names that merely start the same way.
        int sizeConditions = 0;
        for (const std::string& row : trace.rows)
            for (const kqrules::DataLine& line : kqrules::ReadDataFile(row.substr(0, row.find(' '))))
                if (row.substr(row.find(' ') + 1) == line.row)
                    for (const std::string* cell : {&line.trigger, &line.target})
                        for (std::size_t at = cell->find("media-size "); at != std::string::npos;
                             at = cell->find("media-size ", at + 1))
                            ++sizeConditions;
        EXPECT_EQ(MediaHandlerQueries(facts).size(), static_cast<std::size_t>(sizeConditions))
            << "one media-handler request per condition";
        kqrules::ExpectRowsAreTheirDataLines(trace, integrator, covered);
    }
    // Goes from the member table back to the data files, so a member added to the group without a
    // run that reaches its rows fails here. Call lines are left out, since a call yields no
    // definition under its own number.
    for (std::size_t m = 0; m < DeviceRuleRows::kCommon.memberCount; ++m) {
        const std::u16string wide = DeviceRuleRows::kCommon.members[m].name;
        const std::string member(wide.begin(), wide.end());
        for (const kqrules::DataLine& line : kqrules::ReadDataFile(member))
            if (line.row != "call") {
                EXPECT_TRUE(covered.count(member + " " + line.row)) << member << " " << line.row;
            }
    }
    // The total is 288. A row reached by several runs counts once, as the container is a set. The
    // fixed sum also notices a line that has vanished from its data file, which the loop above
    // would pass over.
    EXPECT_EQ(covered.size(), 6u + 5 + 38 + 49 + 159 + 4 + 1 + 26);
}

// The job-ticket gates: the media gates are not asked while the switch is
// unsupported, and each asks its second path only after a true first.
TEST(DeviceRuleRunnerTest, MediaGatesAskInsideTheSwitchGate) {
    const std::vector<int> ticket = Path({"zdrv-send-zelor-job-ticket"});
    const std::vector<int> color = Path({"media-col", "media-color"});
    const std::vector<int> weight = Path({"media-col", "media-weight-metric"});
    const std::vector<int> type = Path({"media-col", "media-type"});
    const std::vector<int> defaultType = Path({"client-default-attributes-col", "media-col", "media-type"});
    // Keeps the support questions and drops others, such as those for the media handler, so the
    // lists below do not depend on them. The 9 is the length of "supported".
    const auto supportQueries = [](const FakeGateFacts& f) {
        std::vector<std::string> asked;
        for (const std::string& q : f.queries)
            if (q.compare(0, 9, "supported") == 0) asked.push_back(q);
        return asked;
    };
    Media media;
    {
        FakeGateFacts facts = media.Facts();
        // The three media paths are supported and the switch is not, so a question about any of
        // them would come from a gate that looked past the switch.
        facts.supported = {color, weight, type};
        RecordingIntegrator integrator;
        DeviceRuleRunner(facts, DeviceRuleRows::kCommon).Run(Wide(kCommon), integrator);
        EXPECT_EQ(supportQueries(facts), std::vector<std::string>{Supported(ticket)});
    }
    {
        FakeGateFacts facts = media.Facts();
        // Colour and weight fail on their first path, so their second paths are not asked for. The
        // type is supported, which brings up the question about the default type: one for the
        // switch and four for the media paths make five.
        facts.supported = {ticket, type, defaultType};
        RecordingIntegrator integrator;
        RecordingTrace trace;
        DeviceRuleRunner(facts, DeviceRuleRows::kCommon).Run(Wide(kCommon), integrator);
        EXPECT_EQ(supportQueries(facts), (std::vector<std::string>{Supported(ticket), Supported(color), Supported(weight),
                                                                   Supported(type), Supported(defaultType)}));
        EXPECT_EQ(std::count(trace.rows.begin(), trace.rows.end(), kCommon + " 10"), 0);
        EXPECT_EQ(std::count(trace.rows.begin(), trace.rows.end(), kCommon + " 12"), 0);
        // The type and its default are both supported here, and row 13 appears, while rows 10 and
        // 12 above stay out.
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
    // Finds a definition by its row number. The gap at rows 22 and 23 rules out plain arithmetic:
    // row 21 is at index 18, but row 24 is at 19. The ASSERT above guarantees that the rows asked
    // for below are in the trace; an absent one would give an index past the end.
    const auto at = [&](int row) {
        return integrator.definitions[std::find(trace.rows.begin(), trace.rows.end(),
                                                "AddXpsDriverConstraints " + std::to_string(row)) -
                                      trace.rows.begin()];
    };
    // Pairs row 25 with 35 and so on up to 31 with 41: seven pairs.
    for (int row = 25; row <= 31; ++row) {
        SCOPED_TRACE(row);
        const ConstraintMkIIDefinitionSharedPtr first = at(row), second = at(row + 10);
        EXPECT_NE(first->GetDefinitionId(), second->GetDefinitionId());
        EXPECT_TRUE(first->GetTargetCondition().IsEqual(second->GetTargetCondition()));
        EXPECT_TRUE(first->GetTriggerCondition().IsEqual(second->GetTriggerCondition()));
        EXPECT_TRUE(first->GetOptions() == second->GetOptions());
        // The text must agree with IsEqual here, as other checks compare definitions through their
        // text.
        EXPECT_EQ(kqrules::DefinitionText(*first), kqrules::DefinitionText(*second));
    }
    // 19 rows from 3 to 21 and 26 from 24 to 49 make 45, so none of the doubled ones was merged
    // away.
    EXPECT_EQ(integrator.GetDefinitions().size(), 45u) << "the engine keeps both copies";
}

// The canonical text tells apart what IsEqual tells apart, readably: a
// keyword's value by its feature, a comparison, a context set and a job
// feature, a constraint type.
TEST(DeviceRuleRunnerTest, DefinitionTextsShowValuesComparisonsContextsAndOptions) {
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. For a row
    // that is not found it returns an empty string, so the comparison fails as well, after a
    // message naming the row.
    const auto text = [](const std::string& member, const std::string& row) {
        const kqrules::DataLine* line = kqrules::FindDataLine(kqrules::ReadDataFile(member), row);
        EXPECT_NE(line, nullptr) << member << " " << row;
        return line ? kqrules::DataLineText(*line) : std::string();
    };
    // The number in brackets tells equal words apart: `monochrome-grayscale` is 5971 under
    // `color-effects-type` here and 6018 under `color-adjustment-set` in the next check. The
    // context list is printed after "in", and a condition without one shows just the feature.
    EXPECT_EQ(text("AddUniversalConstraints", "3"),
              "trigger: `color-effects-type` in [job; `page-overrides`; `zdrv-ui-page-overrides-temp-col`] EQUAL_TO "
              "`monochrome-grayscale` (5971)\n"
              "target: `zdrv-ms-color-mode` NOT_EQUAL_TO `color` (5970)\n"
              "options: -\n");
    EXPECT_EQ(text("AddCommonConstraints", "95"),
              "trigger: `color-adjustment-set` EQUAL_TO `monochrome-grayscale` (6018)\n"
              "target: `color-effects-type` EQUAL_TO `monochrome-grayscale` (5971)\n"
              "options: CT_INTERATTRIBUTE_PREFERENCE\n");
    EXPECT_EQ(text("AddUniversalConstraints", "4"),
              "trigger: `zdrv-driver-pdl` EQUAL_TO `pdl-ps` (7363)\n"
              "target: `adjust-bw-darkness-value` EQUAL_TO `unspecified` (5001)\n"
              "options: -\n");
    // Two neighbouring rows must not share a text, or a mix-up between them would go unnoticed
    // wherever texts are compared.
    EXPECT_NE(text("AddCommonConstraints", "95"), text("AddCommonConstraints", "96"));
}

}  // namespace device_rule_runner_test
