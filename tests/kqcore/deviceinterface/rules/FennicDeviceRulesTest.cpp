// The Fennic device rule group through the runner: the booklet question's
// place, the local sets of the finishing table, and every data line against
// the row reader's reading with one media-handler request per size condition.
#include <algorithm>
#include <set>
#include <string>
#include <gtest/gtest.h>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/deviceinterface/rules/FamilyRuleTestSupport.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"

namespace fennic_device_rules_test {

using kqrules::FakeGateFacts;
using kqrules::RecordingIntegrator;

namespace {

// Serves three ways: as the entry handed to the runner, as the first half of a traced row such as
// "AddFennicControllerConstraints 28", and as the key that finds the group.
const std::string kMain = "AddFennicControllerConstraints";
const std::string kFinishing = "AddFennicControllerConstraintsFinishing";

// Converts one code unit at a time with no decoding, so this and `Narrow` fit plain ASCII member
// names only.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Throws where a test body would use `ASSERT_NE`, because gtest's fatal assertions need a function
// returning void; the exception still fails the running test. The finishing table is run through
// this same group.
const DeviceRuleRows::Group& Fennic() {
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(Wide(kMain).c_str());
    if (!group) throw std::logic_error("no device rule group holds the Fennic main table");
    return *group;
}

// The rows handed over, written into the questions as "row <member> <n>", so
// that the order of rows and questions shows.
class InterleavingTrace : public DeviceRuleRunner::Trace {
public:
    // Registers itself for the current thread, so it must be built before `Run`. The destructor
    // sets null and does not restore an earlier trace, so two of these must not overlap on one
    // thread. `facts` is held by reference and has to outlive the trace.
    explicit InterleavingTrace(FakeGateFacts& facts) : m_facts(facts) { DeviceRuleRunner::SetThreadTrace(this); }
    ~InterleavingTrace() override { DeviceRuleRunner::SetThreadTrace(nullptr); }
    void OnRow(const char16_t* member, int row) override {
        const std::string text = Narrow(member) + " " + std::to_string(row);
        rows.push_back(text);
        // Row 28 of the main table goes in as "row AddFennicControllerConstraints 28". The "row "
        // prefix keeps it apart from the fake's own entries, so counts of "supported ..." or
        // "media handler" are not disturbed.
        m_facts.queries.push_back("row " + text);
    }
    std::vector<std::string> rows;

private:
    FakeGateFacts& m_facts;
};

struct Media {
    // Runs once the members are built, so the address is that of a finished handler; the
    // destructor body likewise clears it before the handler is destroyed.
    Media() { kqrows::RowReader::SetThreadMediaHandler(&handler); }
    ~Media() { kqrows::RowReader::SetThreadMediaHandler(nullptr); }
    FakeGateFacts Facts(const char* id, std::uint64_t pdl, bool booklet) {
        FakeGateFacts facts;
        // The runner gets the same handler as the row reader, so both sides of a comparison rest
        // on one object. The returned facts point into this `Media`, which must therefore outlive
        // them.
        facts.mediaHandler = &handler;
        facts.family = 8433;
        facts.id = id;
        facts.pdl = pdl;
        if (booklet) facts.supported.insert({FeatureId(CZString(u"zdrv-booklet")).GetFeatureEnum()});
        return facts;
    }
    // Declaration order matters from here down: `strings` is built on `productFacts`, and
    // `handler` on `strings` and `services`.
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
};

}  // namespace

// Booklet support is asked once, right after row 28, whatever the driver;
// rows 29 and 30 follow its answer.
TEST(FennicDeviceRulesTest, BookletSupportIsAskedOnceAfterRow28) {
    // Has to match the text the fake gate facts record for a support question; if that wording
    // changes, the count below drops to 0 and the test fails.
    const std::string booklet = "supported " + std::to_string(FeatureId(CZString(u"zdrv-booklet")).GetFeatureEnum());
    Media media;
    for (const std::uint64_t pdl : {0x200u, 0x40u, 0x80u, 0x400u, 0u})
        for (const bool supported : {false, true}) {
            SCOPED_TRACE(std::to_string(pdl) + (supported ? " booklet" : ""));
            FakeGateFacts facts = media.Facts("PUKL", pdl, supported);
            RecordingIntegrator integrator;
            InterleavingTrace trace(facts);
            DeviceRuleRunner(facts, Fennic()).Run(Wide(kMain), integrator);
            // Fatal, because the iterator found next is dereferenced; the check against `begin()`
            // does the same for `asked - 1`.
            ASSERT_EQ(std::count(facts.queries.begin(), facts.queries.end(), booklet), 1);
            const auto asked = std::find(facts.queries.begin(), facts.queries.end(), booklet);
            ASSERT_NE(asked, facts.queries.begin());
            // The entry directly before the question must be row 28, so neither another row nor
            // another question may slip in between.
            EXPECT_EQ(*(asked - 1), "row " + kMain + " 28");
            const bool row29 = std::count(trace.rows.begin(), trace.rows.end(), kMain + " 29") == 1;
            const bool row30 = std::count(trace.rows.begin(), trace.rows.end(), kMain + " 30") == 1;
            EXPECT_EQ(row29, supported);
            EXPECT_EQ(row30, supported);
            EXPECT_EQ(integrator.definitions.size(), trace.rows.size());
        }
}

// The colour-UI rows come between row 68 and row 69, after every sub-table.
TEST(FennicDeviceRulesTest, TheColourUIRowsFollowRow68) {
    Media media;
    for (const char* id : {"PUKL", "QZQZ"}) {
        SCOPED_TRACE(id);
        FakeGateFacts facts = media.Facts(id, 0x40, true);
        RecordingIntegrator integrator;
        InterleavingTrace trace(facts);
        DeviceRuleRunner(facts, Fennic()).Run(Wide(kMain), integrator);
        const auto row68 = std::find(trace.rows.begin(), trace.rows.end(), kMain + " 68");
        ASSERT_NE(row68, trace.rows.end());
        const std::vector<std::string> colorUI = kqrules::ColorUIRows(false, false);
        // Without the family and PostScript rows the colour-UI list has 7 + 27 + 32 + 19 = 85
        // rows. Counting from row 68, the trace then needs at least 87: row 68, those 85 and the
        // one read after them.
        ASSERT_GE(static_cast<std::size_t>(trace.rows.end() - row68), colorUI.size() + 2);
        EXPECT_EQ(std::vector<std::string>(row68 + 1, row68 + 1 + colorUI.size()), colorUI);
        EXPECT_EQ(*(row68 + 1 + colorUI.size()), kMain + (std::string(id) == "PUKL" ? " 69" : " 72"));
        // The slice above already holds the whole list, so an equal count over the full trace
        // shows that no colour-UI row turns up anywhere else.
        EXPECT_EQ(std::count_if(trace.rows.begin(), trace.rows.end(),
                                [](const std::string& r) { return r.rfind("AddNewColorUIConstraints", 0) == 0; }),
                  static_cast<std::ptrdiff_t>(colorUI.size()));
    }
}

// Every data line of the group, read by the row reader (local sets written
// out), is the definition the runner made; one media-handler request per
// media-size condition; the runs below reach every line.
TEST(FennicDeviceRulesTest, EveryDataLineIsTheRowReadersReading) {
    const struct {
        const char* id;
        std::uint64_t pdl;
    } runs[] = {{"PUKL", 0x40}, {"PDKL", 0x40}, {"PRZK", 0x200}, {"PRZB", 0x80}, {"PJSY", 0},
                {"PLUZ", 0},    {"PNYB", 0x40}, {"PVUE", 0x40},  {"", 0x400}};
    // For these ids the comparison is told to expect the other form of the local sets; for "PUKL"
    // that is the form with the page exceptions.
    const std::set<std::string> threeIds = {"PUKL", "PRZK", "PDKL"};
    Media media;
    std::set<std::string> covered;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.id);
        // Booklet support stays on in these runs, since rows 29 and 30 appear only with it and
        // have to be covered too.
        FakeGateFacts facts = media.Facts(run.id, run.pdl, true);
        RecordingIntegrator integrator;
        InterleavingTrace trace(facts);
        DeviceRuleRunner(facts, Fennic()).Run(Wide(kMain), integrator);
        // Row i and definition i are paired by index below, so unequal lengths must stop the test
        // first.
        ASSERT_EQ(trace.rows.size(), integrator.definitions.size());
        std::size_t sizeConditions = 0;
        for (std::size_t i = 0; i < trace.rows.size(); ++i) {
            const std::string member = trace.rows[i].substr(0, trace.rows[i].find(' '));
            const kqrules::DataLine* line = kqrules::FindTracedLine(trace.rows[i]);
            ASSERT_NE(line, nullptr) << trace.rows[i];
            SCOPED_TRACE(member + ".tsv:" + std::to_string(line->line));
            sizeConditions += static_cast<std::size_t>(kqrules::MediaSizeConditions(*line));
            kqrules::ExpectDefinitionIsTheDataLine(*line, *integrator.definitions[i], threeIds.count(run.id) == 1);
            // Gathers over all the runs, as no single id has to reach the whole group.
            covered.insert(trace.rows[i]);
        }
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "media handler"),
                  static_cast<std::ptrdiff_t>(sizeConditions))
            << "one media-handler request per condition";
    }
    const DeviceRuleRows::Group& group = Fennic();
    std::size_t lines = 0;
    for (std::size_t m = 0; m < group.memberCount; ++m) {
        const std::string member = Narrow(group.members[m].name);
        for (const kqrules::DataLine& line : kqrules::ReadDataFile(member))
            if (line.row != "call") {
                // "call" lines carry no row number to trace, so they are left out of both the
                // total and the coverage check.
                ++lines;
                EXPECT_TRUE(covered.count(member + " " + line.row)) << member << " " << line.row;
            }
    }
    // Keeps the loop from passing on empty data files; the number has to follow when a data line
    // is added or removed.
    EXPECT_EQ(lines, 217u);
}

// The finishing table's rows 1 to 12 and 18 to 21 cover the job and every
// page exception for "PUKL", the job alone for "PLUZ".
TEST(FennicDeviceRulesTest, FinishingLocalSetsFollowTheProductId) {
    // The expected conditions come in pairs that differ only in their contexts. They are read
    // before `Media` sets the thread's handler, and none of them names a media size.
    const Condition jobAndExceptions = kqrows::RowReader::ReadCondition(
        "`media-type` in `JobEffectiveMediaCol` | `AnyExceptionEffectiveMediaCol` `EQUAL_TO` `stationery-reloaded`");
    const Condition job =
        kqrows::RowReader::ReadCondition("`media-type` in `JobEffectiveMediaCol` `EQUAL_TO` `stationery-reloaded`");
    const Condition sidesEverywhere =
        kqrows::RowReader::ReadCondition("`sides` in `Job` | `AnyException` `EQUAL_TO` `one-sided`");
    const Condition sidesJob = kqrows::RowReader::ReadCondition("`sides` in `Job` `EQUAL_TO` `one-sided`");
    Media media;
    for (const char* id : {"PUKL", "PLUZ"}) {
        SCOPED_TRACE(id);
        FakeGateFacts facts = media.Facts(id, 0, false);
        RecordingIntegrator integrator;
        InterleavingTrace trace(facts);
        // The finishing table is the entry itself here, so its row 1 comes first and
        // `definitions[0]` is that row, the one compared below.
        DeviceRuleRunner(facts, Fennic()).Run(Wide(kFinishing), integrator);
        ASSERT_FALSE(integrator.definitions.empty());
        ASSERT_EQ(trace.rows.front(), kFinishing + " 1");
        const bool pukl = std::string(id) == "PUKL";
        EXPECT_TRUE((pukl ? jobAndExceptions : job).GetConditionMkII()->IsEqual(integrator.definitions[0]->GetTriggerCondition()));
        EXPECT_TRUE((pukl ? sidesEverywhere : sidesJob).GetConditionMkII()->IsEqual(integrator.definitions[0]->GetTargetCondition()));
        // The same message is expected for both ids: the product id changes the contexts of the
        // conditions, not this option.
        EXPECT_EQ(integrator.definitions[0]->GetOptions().GetInfoBtnMsgId(), 10514u);
    }
}

}  // namespace fennic_device_rules_test
