// The UI constraint tables (uicomponent/rules/): the dispatcher's tables per
// family, the gates and locals through the runner with fake facts, every row
// as the row reader reads its data line, and what the rows do on a data model
// populated with the UI data source.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/ConstraintEngineMkII.h"
#include "constraintengine/ConstraintMkIIDefinition.h"
#include "constraintengine/IStateInfoManager.h"
#include "constraintengine/InterpretedState.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/DataModelManager.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/PageSizeDictionaryEntry.h"
#include "datamodel/datamodeldll/PageSizeDictionary.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/TransactionRef.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "environment/ProductData.h"
#include "datamodel/datamodeldll/MediaHandler.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RowsDataModel.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/UIColorHandler.h"
#include "uicomponent/UIDataSource.h"
#include "uicomponent/UIDataSourceGateFacts.h"
#include "uicomponent/UIRuleRows.h"
#include "utilities/utilitiesdll/Dimension.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

constexpr int kQuenta = 8430, kOstrel = 8431, kQuillSP = 8432, kFennic = 8433, kCaldris = 8434;
const char* const kQuentaSet = "{`unspecified`, `optional-finisher-not-installed`, `optional-finisher-installed`}";
const char* const kCaldrisSet =
    "{`unspecified`, `optional-finisher-not-installed`, `optional-finisher-installed`, "
    "`optional-finisher-offset-catch-tray`, `optional-finisher-simple-catch-tray`, `optional-finisher-output-tray`, "
    "`optional-finisher-basic-office-finisher`, `optional-finisher-office-finisher`, "
    "`optional-finisher-advanced-office-finisher`, `optional-finisher-advanced-c`, `optional-finisher-hvf`}";

// Runs MEMBER of the UI groups with the facts; the trace and the rows.
struct MemberRun {
    kqrules::RecordingIntegrator integrator;
    kqrules::RecordingTrace trace;
    MemberRun(kqrules::FakeGateFacts& facts, const char16_t* member, const std::vector<ValSet>& arguments = {},
              const DeviceRuleRows::Group& group = UIRuleRows::kCommon) {
        DeviceRuleRunner(facts, group, UIRuleRows::kGroups, UIRuleRows::kGroupCount).Run(member, integrator, arguments);
    }
    // The rows of one member, in order.
    std::vector<int> RowsOf(const std::string& member) const {
        std::vector<int> rows;
        for (const std::string& row : trace.rows)
            if (row.compare(0, member.size() + 1, member + " ") == 0) rows.push_back(std::stoi(row.substr(member.size())));
        return rows;
    }
    // The members in the order their runs begin.
    std::vector<std::string> Runs() const {
        std::vector<std::string> runs;
        for (const std::string& row : trace.rows) {
            const std::string member = row.substr(0, row.find(' '));
            if (runs.empty() || runs.back() != member) runs.push_back(member);
        }
        return runs;
    }
};

std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n) out.push_back(n);
    return out;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The data line's cells with the call's set for $1 and the member's locals
// for the family written out.
kqrules::DataLine Bound(kqrules::DataLine line, int family) {
    auto replace = [](std::string& cell, const std::string& from, const std::string& to) {
        for (std::size_t at = cell.find(from); at != std::string::npos; at = cell.find(from, at + to.size()))
            cell.replace(at, from.size(), to);
    };
    for (std::string* cell : {&line.trigger, &line.target, &line.options}) {
        replace(*cell, "$1", family == kCaldris ? kCaldrisSet : kQuentaSet);
        replace(*cell, "$A", family == kFennic ? "`cover-none`" : "`cover-both-same`");
        replace(*cell, "$M", family == kQuenta ? "15104" : "15103");
    }
    return line;
}

// A data model with the UI sources, so that the UI-private keywords exist on
// this thread for the row reader.
class UIConstraintTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override { rig.Populate(); }
    UIRuleRig rig;
};

// Each family's tables in the dispatcher's order; every row is its data line.
TEST_F(UIConstraintTablesTest, TheDispatcherRunsEachFamilysTablesAndEveryRowIsItsDataLine) {
    const std::vector<std::string> common = {"AddCommonUIConstraints", "AddSpecialPagesAndFinishingMediaUIConstraints",
                                             "AddCommonUIConstraints", "AddFamilyDependentUIConstraints"};
    auto with = [&common](std::initializer_list<const char*> more) {
        std::vector<std::string> out = common;
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    struct Case {
        int family;
        std::vector<std::string> runs;
        std::size_t rows;
    };
    const Case cases[] = {
        {kQuenta, with({"AddQuentaUIConstraints", "AddQuentaColorAccessUIConstraints", "AddQuentaUIConstraints",
                        "AddUIConstraintsForAllFamilies", "AddQuentaUIConstraints", "AddQuentaMediaTypeUIConstraint",
                        "AddMediaPreferenceUIConstraints", "AddPaperInfoAndTrayUIConstraints",
                        "AddColorConfigurationUIConstraints"}), 114 + 5 + 45 + 6 + 19 + 5},
        {kOstrel, with({"AddMediaPreferenceUIConstraints", "AddPaperInfoAndTrayUIConstraints", "AddSeparatorUIConstraints",
                        "AddSpecialPagesListUIConstraints", "AddAccountingUIConstraints"}), 114 + 5 + 6 + 19 + 3 + 19 + 11},
        {kQuillSP, with({"AddSpecialPagesListUIConstraints", "AddAccountingUIConstraints"}), 114 + 5 + 19 + 11},
        {kFennic, with({"AddSeparatorUIConstraints", "AddAccountingUIConstraints", "AddPaperInfoAndTrayUIConstraints"}),
         114 + 12 + 3 + 11 + 19},
        {kCaldris, with({"AddCaldrisUIConstraints", "AddCaldrisPdlUIConstraints", "AddCaldrisUIConstraints",
                         "AddUIConstraintsForAllFamilies", "AddCaldrisUIConstraints",
                         "AddMediaPreferenceUIConstraints", "AddPaperInfoAndTrayUIConstraints",
                         "AddSeparatorUIConstraints", "AddSpecialPagesListUIConstraints", "AddAccountingUIConstraints",
                         "AddColorConfigurationUIConstraints"}), 112 + 5 + 25 + 3 + 6 + 6 + 19 + 3 + 19 + 11 + 5},
        {5001, common, 114 + 5},
        {8429, common, 114 + 5},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        kqrules::FakeGateFacts facts;
        facts.defaultFamily = c.family;
        facts.family = c.family == kCaldris ? kCaldris : 5001;
        MemberRun run(facts, u"AddUIConstraints");
        EXPECT_EQ(run.Runs(), c.runs);
        ASSERT_EQ(run.trace.rows.size(), c.rows);
        ASSERT_EQ(run.integrator.definitions.size(), c.rows);
        for (std::size_t i = 0; i < c.rows; ++i) {
            const kqrules::DataLine* line = kqrules::FindTracedLine(run.trace.rows[i]);
            ASSERT_NE(line, nullptr) << run.trace.rows[i];
            SCOPED_TRACE(run.trace.rows[i]);
            kqrules::ExpectDefinitionIsTheDataLine(Bound(*line, c.family), *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
            if (i > 0)  // the ids follow the order, whatever was skipped
                EXPECT_EQ(run.integrator.definitions[i]->GetDefinitionId(),
                          run.integrator.definitions[i - 1]->GetDefinitionId() + 1);
        }
    }
    // The tray rows of particular products, the booklet-options group with
    // the Quenta family's set, and the colour restriction.
    for (const char* id : {"OBYC", "DN28", "PJSY", "PLUZ", "8833"}) {
        kqrules::FakeGateFacts facts;
        facts.id = id;
        MemberRun run(facts, u"AddPaperInfoAndTrayUIConstraints");
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            SCOPED_TRACE(run.trace.rows[i]);
            kqrules::ExpectDefinitionIsTheDataLine(*kqrules::FindTracedLine(run.trace.rows[i]),
                                                   *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
        }
    }
    kqrules::FakeGateFacts facts;
    const FeatureId finisher(CZString(u"zdrv-device-optional-finisher"));
    const ValSet quenta(std::vector<ValueId>{ValueId(tagValueEnum(5001)),
                                             ValueId(finisher, CZString(u"optional-finisher-not-installed")),
                                             ValueId(finisher, CZString(u"optional-finisher-installed"))});
    for (const char16_t* member : {u"AddUIConstraintsForAllFamilies", u"AddColorRestrictionUIConstraints"}) {
        MemberRun run(facts, member, {quenta});
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            SCOPED_TRACE(run.trace.rows[i]);
            kqrules::ExpectDefinitionIsTheDataLine(Bound(*kqrules::FindTracedLine(run.trace.rows[i]), kQuenta),
                                                   *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
        }
    }
    EXPECT_EQ(covered.size(), 205u + 24 + 14 + 1 + 25 + 3)
        << "every listed row of the shared tables, the family ones of no product";
    // A member that reads $1 run without it.
    EXPECT_THROW(MemberRun(facts, u"AddUIConstraintsForAllFamilies"), std::invalid_argument);
}

// The common table's colour gate, the family of the special-page rules asked
// once after row 28, the family-dependent locals and the ZPIF question.
TEST_F(UIConstraintTablesTest, GatesAndLocalsAreAskedOnceWhereTheirRowsStand) {
    struct Colour {
        bool hasInfo;
        const char* info;
        std::size_t own;
    };
    for (const Colour& c : {Colour{true, "Color", 80}, Colour{true, "color", 82}, Colour{true, "", 82},
                            Colour{false, "", 82}}) {
        SCOPED_TRACE(c.info);
        kqrules::FakeGateFacts facts;
        facts.hasInfo = c.hasInfo;
        facts.info = c.info;
        MemberRun run(facts, u"AddCommonUIConstraints");
        const std::vector<int> own = run.RowsOf("AddCommonUIConstraints");
        EXPECT_EQ(own.size(), c.own);
        EXPECT_EQ(run.trace.rows[48], "AddSpecialPagesAndFinishingMediaUIConstraints 1");
        EXPECT_EQ(run.trace.rows[47], "AddCommonUIConstraints 48");
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "info COLORCAPABLE"), 1);
    }

    // Rows 29 and 30 by the product's family, asked once after row 28.
    for (int family : {kCaldris, 5001, kFennic}) {
        kqrules::FakeGateFacts facts;
        facts.family = family;
        class Noting : public DeviceRuleRunner::Trace {
        public:
            explicit Noting(std::vector<std::string>& q) : queries(q) { DeviceRuleRunner::SetThreadTrace(this); }
            ~Noting() override { DeviceRuleRunner::SetThreadTrace(nullptr); }
            void OnRow(const char16_t*, int row) override { queries.push_back("row " + std::to_string(row)); }
            std::vector<std::string>& queries;
        } noting(facts.queries);
        kqrules::RecordingIntegrator integrator;
        DeviceRuleRunner(facts, UIRuleRows::kCommon).Run(u"AddSpecialPagesAndFinishingMediaUIConstraints", integrator);
        std::vector<std::string> wanted;
        for (int row = 1; row <= 28; ++row) wanted.push_back("row " + std::to_string(row));
        wanted.push_back("product");
        for (int row : family == kCaldris ? std::vector<int>{31, 32} : Range(29, 32))
            wanted.push_back("row " + std::to_string(row));
        EXPECT_EQ(facts.queries, wanted) << family;
    }

    // The four family cases: rows, the alternate A of row 12 and the message M.
    struct Family {
        int family;
        bool zpif;
        std::vector<int> rows;
        const char* alternate;
        unsigned message;
    };
    const Family families[] = {
        {kQuenta, false, {2, 3, 12, 13, 14}, "cover-both-same", 15104},
        {kCaldris, false, {2, 3, 12, 13, 14}, "cover-both-same", 15103},
        {kFennic, true, {1, 12, 13, 14}, "cover-none", 15103},
        {kFennic, false, Join({{1}, Range(4, 14)}), "cover-none", 15103},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(std::to_string(f.family) + (f.zpif ? " zpif" : ""));
        kqrules::FakeGateFacts facts;
        facts.defaultFamily = f.family;
        if (f.zpif) facts.supported.insert(kqrules::Path({"zdrv-print-zpif"}));
        MemberRun run(facts, u"AddFamilyDependentUIConstraints");
        EXPECT_EQ(run.RowsOf("AddFamilyDependentUIConstraints"), f.rows);
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "supported 286"), 1);
        const auto twelve = std::find(run.trace.rows.begin(), run.trace.rows.end(), "AddFamilyDependentUIConstraints 12");
        ASSERT_NE(twelve, run.trace.rows.end());
        const ConstraintMkIIDefinition& row12 = *run.integrator.definitions[twelve - run.trace.rows.begin()];
        EXPECT_EQ(row12.GetOptions().GetInfoBtnMsgId(), f.message);
        EXPECT_NE(kqrules::DefinitionText(row12).find(std::string("`") + f.alternate + "`"), std::string::npos)
            << kqrules::DefinitionText(row12);
    }

    // The tray rows by the product id, compared exactly.
    const std::map<std::string, std::vector<int>> ids = {
        {"", Join({Range(1, 10), {16}, Range(18, 25)})},      {"OBYC", Join({Range(1, 11), {16}, Range(18, 25)})},
        {"obyc", Join({Range(1, 10), {16}, Range(18, 25)})},  {"DN28", Join({Range(1, 10), {12, 16}, Range(18, 25)})},
        {"DS48", Join({Range(1, 10), {12, 16}, Range(18, 25)})}, {"PJSY", Join({Range(1, 10), {13, 14, 16}, Range(18, 25)})},
        {"PLUZ", Join({Range(1, 10), {15, 16}, Range(18, 25)})}, {"8833", Join({Range(1, 10), Range(17, 25)})},
        {"8883", Join({Range(1, 10), Range(17, 25)})},
    };
    for (const auto& [id, rows] : ids) {
        kqrules::FakeGateFacts facts;
        facts.id = id;
        MemberRun run(facts, u"AddPaperInfoAndTrayUIConstraints");
        EXPECT_EQ(run.RowsOf("AddPaperInfoAndTrayUIConstraints"), rows) << id;
        EXPECT_EQ(facts.queries, std::vector<std::string>{"product"}) << id;
    }
}

// The Quenta table by the product id, compared exactly: the colour access
// after row 8, the booklet-options group with the family's set after row 9
// (or directly after the colour access), the media-type row last.
TEST_F(UIConstraintTablesTest, QuentaRowsFollowTheProductId) {
    const std::string quenta = "AddQuentaUIConstraints";
    const std::vector<int> unlisted = Range(1, 24);
    const std::map<std::string, std::vector<int>> ids = {
        {"", unlisted},
        {"QQQQ", unlisted},
        {"obyc", unlisted},
        {"OBYC ", unlisted},
        {"8833X", unlisted},
        {"OBYC", Join({Range(1, 8), Range(10, 21), {23, 24}})},
        {"4133", Join({Range(1, 20), Range(22, 24), Range(28, 30)})},
        {"4423", Range(1, 30)},
        {"4483", Join({Range(1, 24), Range(28, 30)})},
        {"8833", Join({Range(1, 24), {31, 32}})},
        {"8883", Join({Range(1, 24), {31, 32}})},
    };
    std::set<std::string> covered;
    for (const auto& [id, rows] : ids) {
        SCOPED_TRACE(id);
        kqrules::FakeGateFacts facts;
        facts.id = id;
        MemberRun run(facts, u"AddQuentaUIConstraints", {}, UIRuleRows::kQuenta);
        EXPECT_EQ(run.RowsOf(quenta), rows);
        EXPECT_EQ(run.RowsOf("AddQuentaColorAccessUIConstraints"), Range(1, 14));
        EXPECT_EQ(run.RowsOf("AddUIConstraintsForAllFamilies"), Range(1, 6));
        EXPECT_EQ(run.RowsOf("AddQuentaMediaTypeUIConstraint"), std::vector<int>{1});
        ASSERT_EQ(run.trace.rows.size(), rows.size() + 14 + 6 + 1);
        EXPECT_EQ(run.trace.rows[8], "AddQuentaColorAccessUIConstraints 1");
        EXPECT_EQ(run.trace.rows[22], id == "OBYC" ? "AddUIConstraintsForAllFamilies 1" : quenta + " 9");
        EXPECT_EQ(run.trace.rows.back(), "AddQuentaMediaTypeUIConstraint 1");
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            SCOPED_TRACE(run.trace.rows[i]);
            kqrules::ExpectDefinitionIsTheDataLine(Bound(*kqrules::FindTracedLine(run.trace.rows[i]), kQuenta),
                                                   *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
        }
        const auto at = [&run](const std::string& member, int row) {
            const auto found = std::find(run.trace.rows.begin(), run.trace.rows.end(), member + " " + std::to_string(row));
            return found == run.trace.rows.end()
                       ? std::string()
                       : kqrules::DefinitionText(*run.integrator.definitions[found - run.trace.rows.begin()]);
        };
        // The colour summary and options that the UI data source declares.
        EXPECT_NE(at(quenta, 23).find("`zdrv-priv-ui-disc-color-summary`"), std::string::npos) << at(quenta, 23);
        EXPECT_NE(at(quenta, 24).find("`zdrv-priv-ui-disc-color-options`"), std::string::npos) << at(quenta, 24);
        EXPECT_NE(at("AddQuentaColorAccessUIConstraints", 13).find("`zdrv-priv-ui-disc-color-options`"),
                  std::string::npos);
        if (id == "4423") {  // rows 25 and 28, 26 and 29 are the same rule twice
            const auto own = [&at, &quenta](int row) { return at(quenta, row); };
            EXPECT_EQ(own(25), own(28));
            EXPECT_EQ(own(26), own(29));
            EXPECT_NE(own(27), own(30));
        }
    }
    EXPECT_EQ(covered.size(), 32u + 14 + 6 + 1) << "every listed row of the Quenta tables";
}

// The Caldris table by the driver's PDL bits (read once) and the product id
// (compared exactly); the product-line choice runs at most one table, last.
TEST_F(UIConstraintTablesTest, CaldrisRowsFollowThePdlBitsAndTheProductId) {
    const std::string caldris = "AddCaldrisUIConstraints";
    const std::vector<int> plain = Join({{1}, Range(6, 28), {30}});
    auto with = [](std::initializer_list<int> more, bool row29) {
        std::vector<int> rows{1};
        rows.insert(rows.end(), more.begin(), more.end());
        rows = Join({rows, Range(6, 28)});
        if (row29) rows.push_back(29);
        rows.push_back(30);
        return rows;
    };
    struct Case {
        const char* id;
        std::uint64_t pdl;
        std::vector<int> rows;
        const char* line;  // the product-line table, or ""
    };
    const Case cases[] = {
        {"", 0, plain, ""},
        {"QQQQ", 0x200, with({4}, false), ""},
        {"vbuz", 0x200, with({4}, false), ""},
        {"VBUZ ", 0x200, with({4}, false), ""},
        {"VBUZ", 0x80, with({2}, true), "AddCaldrisVBUZFinishingUIConstraints"},
        {"BUFV", 0x200, with({4, 5}, true), "AddCaldrisVBUZFinishingUIConstraints"},
        {"VBUZ", 0x2c0, with({2, 3, 4, 5}, true), "AddCaldrisVBUZFinishingUIConstraints"},
        {"QQQQ", 0x40, with({3}, false), ""},
        {"QQQQ", 0x400, plain, ""},
        {"QQQQ", 0x100, plain, ""},
        {"DQ83", 0x200, with({4}, false), "AddCaldrisDQ83FinishingUIConstraints"},
        {"VSJG", 0x40, with({3}, false), "AddCaldrisVSJGFinishingUIConstraints"},
        {"VBUE", 0x80, with({2}, false), "AddCaldrisVBUEFinishingUIConstraints"},
    };
    const std::map<std::string, int> lines = {{"AddCaldrisVBUZFinishingUIConstraints", 5},
                                              {"AddCaldrisDQ83FinishingUIConstraints", 25},
                                              {"AddCaldrisVSJGFinishingUIConstraints", 22},
                                              {"AddCaldrisVBUEFinishingUIConstraints", 15}};
    // A media handler for the size-range rows, to the runner and the row reader.
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
    kqrows::RowReader::SetThreadMediaHandler(&handler);
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.pdl));
        kqrules::FakeGateFacts facts;
        facts.mediaHandler = &handler;
        facts.id = c.id;
        facts.pdl = c.pdl;
        MemberRun run(facts, u"AddCaldrisUIConstraints", {}, UIRuleRows::kCaldris);
        EXPECT_EQ(run.RowsOf(caldris), c.rows);
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "pdl"), 1);
        std::vector<std::string> runs = {caldris, "AddCaldrisPdlUIConstraints", caldris, "AddUIConstraintsForAllFamilies",
                                         caldris};
        if (*c.line) runs.push_back(c.line);
        EXPECT_EQ(run.Runs(), runs);
        EXPECT_EQ(run.trace.rows[1], "AddCaldrisPdlUIConstraints 1");
        for (const auto& [member, count] : lines)
            EXPECT_EQ(run.RowsOf(member), member == c.line ? Range(1, count) : std::vector<int>{}) << member;
        // One media-handler request per size-range row.
        const std::string line(c.line);
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "media handler"),
                  line == "AddCaldrisVBUZFinishingUIConstraints" ? 1 : line == "AddCaldrisDQ83FinishingUIConstraints" ? 3 : 0);
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            SCOPED_TRACE(run.trace.rows[i]);
            const kqrules::DataLine* line = kqrules::FindTracedLine(run.trace.rows[i]);
            ASSERT_NE(line, nullptr);
            kqrules::ExpectDefinitionIsTheDataLine(Bound(*line, kCaldris), *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
        }
    }
    kqrows::RowReader::SetThreadMediaHandler(nullptr);
    EXPECT_EQ(covered.size(), 30u + 3 + 6 + 5 + 25 + 22 + 15) << "every listed row of the Caldris tables";

    // A driver query that fails leaves row 1 and the PDL group handed over.
    struct NoPrinter : kqrules::FakeGateFacts {
        std::uint64_t GetDriverPdlBits() override { throw std::runtime_error("not a printer"); }
    } noPrinter;
    kqrules::RecordingIntegrator partial;
    kqrules::RecordingTrace partialTrace;
    EXPECT_THROW(DeviceRuleRunner(noPrinter, UIRuleRows::kCaldris, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
                     .Run(u"AddCaldrisUIConstraints", partial),
                 std::runtime_error);
    EXPECT_EQ(partialTrace.rows, (std::vector<std::string>{"AddCaldrisUIConstraints 1", "AddCaldrisPdlUIConstraints 1",
                                                           "AddCaldrisPdlUIConstraints 2", "AddCaldrisPdlUIConstraints 3"}));
    EXPECT_EQ(partial.definitions.size(), 4u);

    // Rows 9 and 11 prefer lengths in tenths of an inch and of a millimetre.
    kqrules::FakeGateFacts facts;
    MemberRun run(facts, u"AddCaldrisUIConstraints", {}, UIRuleRows::kCaldris);
    const auto at = [&run, &caldris](int row) {
        const auto found = std::find(run.trace.rows.begin(), run.trace.rows.end(), caldris + " " + std::to_string(row));
        return kqrules::DefinitionText(*run.integrator.definitions[found - run.trace.rows.begin()]);
    };
    EXPECT_NE(at(9).find("EQUAL_TO 12.7 mm"), std::string::npos) << at(9);
    EXPECT_NE(at(11).find("EQUAL_TO 12.7 mm"), std::string::npos) << at(11);
}

// Without kept interfaces nothing is supported, so the ZPIF question answers
// no; the dispatcher's family is the facts' default family.
TEST(UIDataSourceGateFactsTest, AnswersWithoutInterfacesAndGivesTheDispatchersFamily) {
    ProductData product;
    UIDataSourceGateFacts facts(product, nullptr, tagValueEnum(kFennic), true);
    EXPECT_FALSE(facts.IsFeatureSupported(FeatureIdWithContext(FeatureId(tagFeatureEnum(286)))));
    EXPECT_EQ(facts.GetDefaultFamily(), kFennic);
    EXPECT_TRUE(facts.IsPageOverridesSupported());
    EXPECT_EQ(facts.GetDriverPdlBits(), 0u);  // no printer
    EXPECT_THROW(facts.GetMediaHandler(), std::logic_error);
}

// ---- On a populated data model ----

FeatureId F(const char16_t* keyword) { return FeatureId(CZString(keyword)); }
FeatureIdWithContext At(std::initializer_list<const char16_t*> keywords) {
    FeatureIdWithContext path;
    for (const char16_t* k : keywords) path.PushFeature(F(k));
    return path;
}
ValueId V(const char16_t* feature, const char16_t* value) { return ValueId(F(feature), CZString(value)); }

// A printer of the Quenta family that supports what the behaviours read; the
// UI data source; and, after both, a source that may announce the colour
// restriction while the model is still being populated.
class UIConstraintRowsTest : public ::testing::Test {
protected:
    void Populate(bool restrictDuringIntegration = false) {
        printer.declare = [this](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {F(u"zdrv-printer-controller-family"), F(u"zdrv-job-type"),
                                       F(u"zdrv-mpd-printer-display"), F(u"zdrv-cbr-user-restricted"), F(u"media-col"),
                                       F(u"zdrv-color-output-correction"), F(u"zdrv-booklet"), F(u"zdrv-cover-options")},
                                      true);
            caps.AddSupportedFeatures(At({u"media-col"}), {F(u"tray-feed")}, true);
            caps.SetSupportedValues(At({u"zdrv-printer-controller-family"}), {ValueId(tagValueEnum(kQuenta))}, false);
            caps.SetSupportedValues(At({u"zdrv-cover-options"}),
                                    {ValueId(tagValueEnum(7760)), ValueId(tagValueEnum(7761)), ValueId(tagValueEnum(7762)),
                                     ValueId(tagValueEnum(7763)), ValueId(tagValueEnum(7764))},
                                    false);
            caps.SetSupportedValues(At({u"zdrv-job-type"}),
                                    {ValueId(tagValueEnum(7890)), ValueId(tagValueEnum(7895))}, false);
            caps.SetSupportedValues(At({u"media-col", u"tray-feed"}),
                                    {V(u"tray-feed", u"manual"), V(u"tray-feed", u"stack")}, false);
            integrators.GetDefaultSettings()
                .GetOptionFeature(F(u"zdrv-printer-controller-family"))
                .SetValue(ValueId(tagValueEnum(kQuenta)));
            if (pdl) {
                const FeatureId language(CZString(u"zdrv-driver-pdl"));
                caps.AddSupportedFeatures(FeatureIdWithContext(), {language}, true);
                caps.SetSupportedValues(FeatureIdWithContext(language), {ValueId(language, CZString(pdl))}, true);
                integrators.GetDefaultSettings().GetOptionFeature(language).SetValue(ValueId(language, CZString(pdl)));
            }
            // The job types follow the job's save features: "save" needs a mailbox.
            if (mailbox) {
                caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"job-save-disposition")}, true);
                caps.AddSupportedFeatures(At({u"job-save-disposition"}), {F(u"save-info")}, true);
                caps.AddSupportedFeatures(At({u"job-save-disposition", u"save-info"}),
                                          {F(u"save-location-mailbox-number")}, true);
            }
        };
        // The colour options, offered as a page would offer them.
        late.declare = [this, restrictDuringIntegration](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"zdrv-priv-ui-disc-color-options")}, true);
            if (extra) extra(caps);
            if (restrictDuringIntegration)
                source->ProcessNotification(EventNotification(EventId(EVENT_COLOR_RESTRICTED)), 0);
        };
        source = std::make_unique<UIDataSource>(nullptr, product);
        colour = std::make_unique<UIColorHandler>(product);
        model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                                   false);
        std::vector<DataSource*> sources{&printer, source.get(), colour.get(), &late};
        model->PopulateFromSourceData(sources, true);
    }
    void TearDown() override { model.reset(); }

    std::shared_ptr<InterpretedState> State(const FeatureIdWithContext& feature) {
        return model->GetStateInfoManagerPtr()->GetInterpretedState(feature);
    }
    // The feature's control, as a molecule reads it.
    std::pair<bool, bool> Control(const char16_t* feature) {
        std::unique_ptr<FeatureRef> ref = model->GetFeature(At({feature}));
        std::unique_ptr<CapabilitiesNode> node = ref ? ref->GetCapabilities() : nullptr;
        return node ? std::make_pair(node->GetInterpretedState().IsDisabled(), node->GetInterpretedState().IsHidden())
                    : std::make_pair(false, false);
    }
    bool Disabled(const char16_t* feature) { return Control(feature).first; }
    bool Hidden(const char16_t* feature) { return Control(feature).second; }
    void Write(const std::function<void(FeatureServices&)>& writes) {
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        writes(*model);
        transaction->Close(true);
    }

    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    kqguitest::TestMachine machine{true};  // a colour printer: the colour options stay
    ProductData& product = machine.Product();
    kqguitest::RuleTestSource printer, late;
    std::function<void(ICapabilitiesIntegrator&)> extra;  // more of the late source's capabilities
    bool mailbox = false;  // the printer saves jobs to mailboxes
    const char16_t* pdl = nullptr;  // the driver's language, when it has one
    std::unique_ptr<UIDataSource> source;
    std::unique_ptr<UIColorHandler> colour;
    std::unique_ptr<DataModelManager> model;
};

TEST_F(UIConstraintRowsTest, PrinterDisplayAndTrayFeedActOnTheUIControls) {
    Populate();
    // "xx" keeps the share controls; anything else hides them.
    for (const char16_t* display : {u"xx", u"xy", u"xx"}) {
        Write([display](FeatureServices& s) {
            s.GetStringFeature(At({u"zdrv-mpd-printer-display"})).SetValue(CZString(display));
        });
        const bool hidden = CZString(display) != CZString(u"xx");
        EXPECT_EQ(Hidden(u"zdrv-priv-ui-select-saved-settings-share"), hidden);
        EXPECT_EQ(Hidden(u"zdrv-priv-ui-shared-saved-setting"), hidden);
    }
    // Paper fed by hand: the paper information button, with its text.
    Write([](FeatureServices& s) {
        s.GetOptionFeature(At({u"media-col", u"tray-feed"})).SetValue(V(u"tray-feed", u"manual"));
    });
    const std::shared_ptr<InterpretedState> button = State(At({u"zdrv-priv-ui-paper-info-button"}));
    EXPECT_TRUE(button->IsDisabled());
    EXPECT_EQ(kqrules::Narrow(button->GetInfoBtnMsg()), kqrules::Narrow(TextResourceLoader::LoadStringW(11023)));
}

// A job saved to a mailbox cannot take transparency separators; the job type
// handler offers "save" only to a printer with mailboxes.
TEST_F(UIConstraintRowsTest, ASavedJobDisablesTheTransparencySeparators) {
    const FeatureIdWithContext jobType = At({u"zdrv-job-type"});
    auto supported = [this, &jobType] {
        std::vector<ValueId> values;
        model->GetCapabilitiesManager().GetSupportedValues(jobType, values);
        return values;
    };
    Populate();
    EXPECT_EQ(supported(), (std::vector<ValueId>{ValueId(tagValueEnum(7890))})) << "no mailbox, no save";
    TearDown();
    mailbox = true;
    Populate();
    const FeatureIdWithContext separators = At({u"zdrv-priv-ui-transparency-separators"});  // UI-private
    const std::vector<ValueId> types = supported();
    EXPECT_NE(std::find(types.begin(), types.end(), ValueId(tagValueEnum(7895))), types.end());
    EXPECT_FALSE(State(separators)->IsDisabled());
    Write([&jobType](FeatureServices& s) { s.GetOptionFeature(jobType).SetValue(ValueId(tagValueEnum(7895))); });
    ASSERT_EQ(model->GetOptionFeature(jobType).GetValue().GetValueEnum(), 7895);
    EXPECT_TRUE(State(separators)->IsDisabled());
    Write([&jobType](FeatureServices& s) { s.GetOptionFeature(jobType).SetValue(ValueId(tagValueEnum(7890))); });
    EXPECT_FALSE(State(separators)->IsDisabled());
}

// A Quenta printer with a PCL driver leaves the colour summary and options
// unspecified, their controls disabled and cleared; PostScript leaves them be.
TEST_F(UIConstraintRowsTest, APclDriverLeavesTheColourSummaryAndOptionsUnspecified) {
    for (const char16_t* language : {u"pdl-pclxl", u"pdl-pcl5", u"pdl-ps"}) {
        const bool pcl = CZString(language) != CZString(u"pdl-ps");
        SCOPED_TRACE(kqrules::Narrow(CZString(language)));
        pdl = language;
        Populate();
        for (const char16_t* feature : {u"zdrv-priv-ui-disc-color-summary", u"zdrv-priv-ui-disc-color-options"}) {
            SCOPED_TRACE(kqrules::Narrow(CZString(feature)));
            const std::shared_ptr<InterpretedState> state = State(At({feature}));
            EXPECT_EQ(state->IsDisabled(), pcl);
            EXPECT_EQ(state->IsCleared(), pcl);
            EXPECT_FALSE(model->GetIntegerFeature(At({feature})).IsSpecified());
        }
        TearDown();
    }
}

// A booklet leaves the cover options none or both-same, with the Quenta
// family's text; the engine moves a one-sided cover to both-same.
TEST_F(UIConstraintRowsTest, ABookletLeavesNoCoverOrTheSameCoverOnBothSides) {
    Populate();
    const FeatureIdWithContext covers = At({u"zdrv-cover-options"});
    Write([&covers](FeatureServices& s) { s.GetOptionFeature(covers).SetValue(ValueId(tagValueEnum(7761))); });
    Write([](FeatureServices& s) { s.GetBooleanFeature(At({u"zdrv-booklet"})).SetValue(true); });
    std::vector<ValueId> values;
    for (int v = 7760; v <= 7764; ++v) values.emplace_back(tagValueEnum(v));
    std::vector<InterpretedState> states;
    CZString info, cbr;
    model->GetStateInfoManagerPtr()->GetOptionInterpretedStates(covers, values, states, true, &info, &cbr);
    ASSERT_EQ(states.size(), values.size());
    std::vector<int> disabled;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].IsDisabled()) disabled.push_back(7760 + static_cast<int>(i));
    EXPECT_EQ(disabled, (std::vector<int>{7761, 7762, 7764}));
    EXPECT_EQ(kqrules::Narrow(info), kqrules::Narrow(TextResourceLoader::LoadStringW(15104)));
    EXPECT_EQ(model->GetOptionFeature(covers).GetValue().GetValueEnum(), 7763);
}

// A two-sided job with labels on the back cover leaves the back cover alone
// unprinted: the rows pair the covers' media and printed-cover choices.
TEST_F(UIConstraintRowsTest, LabelsOnTheBackCoverOfATwoSidedJobLeaveItUnprinted) {
    extra = [](ICapabilitiesIntegrator& caps) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"sides"), F(u"cover-front"), F(u"cover-back")}, true);
        caps.SetSupportedValues(At({u"sides"}), {ValueId(tagValueEnum(5420)), ValueId(tagValueEnum(5421))}, false);
        for (const char16_t* cover : {u"cover-front", u"cover-back"}) {
            caps.AddSupportedFeatures(At({cover}), {F(u"zdrv-effective-col"), F(u"media-col"),
                                                    F(u"zdrv-priv-ui-printed-cover")}, true);
            caps.SetSupportedValues(At({cover, u"zdrv-priv-ui-printed-cover"}),
                                    {ValueId(tagValueEnum(20209)), ValueId(tagValueEnum(20210))}, false);
            for (const FeatureIdWithContext& media : {At({cover, u"zdrv-effective-col"}), At({cover})}) {
                FeatureIdWithContext col = media;
                col.PushFeature(F(u"media-col"));
                if (media.GetNumberOfComponents() == 2) caps.AddSupportedFeatures(media, {F(u"media-col")}, true);
                caps.AddSupportedFeatures(col, {F(u"media-type")}, true);
                FeatureIdWithContext type = col;
                type.PushFeature(F(u"media-type"));
                caps.SetSupportedValues(type, {ValueId(tagValueEnum(6805)), ValueId(tagValueEnum(6800))}, false);
            }
        }
    };
    Populate();
    Write([](FeatureServices& s) {
        s.GetOptionFeature(At({u"zdrv-cover-options"})).SetValue(ValueId(tagValueEnum(7764)));  // both, different
        for (const char16_t* cover : {u"cover-front", u"cover-back"})
            s.GetOptionFeature(At({cover, u"zdrv-priv-ui-printed-cover"})).SetValue(ValueId(tagValueEnum(20210)));
        s.GetOptionFeature(At({u"sides"})).SetValue(ValueId(tagValueEnum(5421)));
    });
    auto printed = [this](const char16_t* cover) {
        return model->GetOptionFeature(At({cover, u"zdrv-priv-ui-printed-cover"})).GetValue().GetValueEnum();
    };
    EXPECT_EQ(printed(u"cover-back"), 20210);
    Write([](FeatureServices& s) {
        s.GetOptionFeature(At({u"cover-back", u"media-col", u"media-type"})).SetValue(ValueId(tagValueEnum(6805)));
        s.GetOptionFeature(At({u"cover-back", u"zdrv-effective-col", u"media-col", u"media-type"}))
            .SetValue(ValueId(tagValueEnum(6805)));
    });
    EXPECT_EQ(model->GetOptionFeature(At({u"cover-back", u"zdrv-effective-col", u"media-col", u"media-type"}))
                  .GetValue()
                  .GetValueEnum(),
              6805);
    EXPECT_EQ(printed(u"cover-back"), 20209);
    EXPECT_EQ(printed(u"cover-front"), 20210);
}

// The colour restriction's rows count only while the engine takes rows: an
// event during the population adds both, one after it adds nothing the
// engine keeps.
TEST_F(UIConstraintRowsTest, TheColourRestrictionsRowsReachTheEngineOnlyBeforeItsConstraintsAreMade) {
    auto definitions = [this] {
        return kqcoretest::SecondGeneration(model->GetConstraintsIntegrator()).GetDefinitions().size();
    };
    // The preview off, then the restriction: only the rows turn the preview on.
    auto restrict = [this] {
        Write([](FeatureServices& s) { s.GetBooleanFeature(At({u"zdrv-priv-ui-color-mimic-show-preview"})).SetValue(false); });
        Write([](FeatureServices& s) { s.GetBooleanFeature(At({u"zdrv-cbr-user-restricted"})).SetValue(true); });
        bool preview = true;
        model->GetBooleanFeature(At({u"zdrv-priv-ui-color-mimic-show-preview"})).GetValue(preview);
        return preview;
    };
    Populate(false);
    const std::size_t without = definitions();
    source->ProcessNotification(EventNotification(EventId(EVENT_COLOR_RESTRICTED)), 0);
    EXPECT_EQ(definitions(), without);
    EXPECT_FALSE(restrict());
    TearDown();
    Populate(true);
    EXPECT_EQ(definitions(), without + 2);
    EXPECT_TRUE(restrict());
    EXPECT_TRUE(Disabled(u"zdrv-priv-ui-disc-color-options"));
    EXPECT_FALSE(Hidden(u"zdrv-priv-ui-disc-color-options"));
}

}  // namespace

// ---- End to end: a seeded queue with the device interface and the UI manager's sources ----

namespace {

TEST(UIRulesEndToEndTest, AnObycQueueGetsTheGeneratorsRows) {
    kqguitest::UIRuleQueue queue("OBYC");
    queue.ExpectTheGeneratorsRows();
}

// A printer of no family: the dispatcher runs the tables every family gets
// alone; a QuillSP printer's groups follow them.
TEST(UIRulesEndToEndTest, QueuesOfNoFamilyAndOfTheQuillSPFamilyGetTheGeneratorsRows) {
    for (const char* name : {"UNSP", "XALU"}) {
        SCOPED_TRACE(name);
        kqguitest::UIRuleQueue queue(name);
        EXPECT_EQ(queue.Case().defaultFamily, std::string(name) == "UNSP" ? 5001 : kQuillSP);
        queue.ExpectTheGeneratorsRows();
    }
}

// A Caldris queue with a PCL XL driver: the family table by its PDL bits
// and the VSJG finishing table after it.
TEST(UIRulesEndToEndTest, AVsjgQueueGetsTheGeneratorsRows) {
    kqguitest::UIRuleQueue queue("VSJG");
    queue.ExpectTheGeneratorsRows();
    const std::vector<std::string>& trace = queue.Queue().trace;
    EXPECT_NE(std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 3"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 4"), trace.end());
    const auto last = std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 30");
    ASSERT_NE(last, trace.end());
    EXPECT_EQ(*(last + 1), "AddCaldrisVSJGFinishingUIConstraints 1");
}

// The capabilities the VBUZ behaviours read: the job's paper sizes, the
// simple staple and the job offset; none is a gate path. The host holds the
// built-in sizes and, as a user's forms, four sizes of 297 mm by the widths
// around the stapling range's edges; FORMS gets them by width.
void OfferVbuzFinishing(ICapabilitiesIntegrator& caps, std::map<std::string, ValueId>& forms) {
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"zdrv-ui-finshing-simple-staple"), F(u"job-offset")}, true);
    caps.AddSupportedFeatures(At({u"media-col"}), {F(u"zdrv-media-size-option")}, true);
    std::vector<ValueId> sizes;
    for (const char16_t* size : {u"na-letter", u"na-legal", u"iso-a4", u"iso-a5", u"iso-a6", u"iso-a3", u"Mixed_Sizes"})
        sizes.push_back(V(u"zdrv-media-size-option", size));
    PageSizeDictionary& host = *caps.GetMediaHandler().GetPageSizeDictionary();
    for (const char* width : {"209.4", "209.5", "216.4", "216.5"}) {
        const std::string name = std::string("Form ") + width;
        const PageSizeDictionaryEntry& entry =
            host.AddNewEntry(Dimension(std::stod(width), Dimension::MILLIMETERS), Dimension(297.0, Dimension::MILLIMETERS),
                             ValueId(tagValueEnum(7491)), PST_CUSTOM, CZString(std::u16string(name.begin(), name.end()).c_str()),
                             0, CZString());
        forms[width] = entry.GetValueId();
        sizes.push_back(entry.GetValueId());
    }
    caps.SetSupportedValues(At({u"media-col", u"zdrv-media-size-option"}), sizes, false);
    caps.SetSupportedValues(At({u"zdrv-ui-finshing-simple-staple"}),
                            {V(u"zdrv-ui-finshing-simple-staple", u"zdrv-20"),
                             V(u"zdrv-ui-finshing-simple-staple", u"zdrv-28")},
                            false);
    caps.SetSupportedValues(At({u"job-offset"}), {V(u"job-offset", u"none"), V(u"job-offset", u"offset-job")}, false);
}

// A VBUZ queue (PostScript): the family table with rows 4 and 5, the VBUZ
// finishing table after row 30. Simple stapling takes sizes of 148 to 356
// mm by 210.1 to 216 mm, each side to the nearest millimetre, straight or
// turned; A5 never; a staple holds the job offset at none.
TEST(UIRulesEndToEndTest, AVbuzQueueStaplesOnlyTheSizesOfItsRange) {
    std::map<std::string, ValueId> forms;
    kqguitest::UIRuleQueue ui("VBUZ", [&forms](ICapabilitiesIntegrator& caps) { OfferVbuzFinishing(caps, forms); });
    ui.ExpectTheGeneratorsRows();
    const std::vector<std::string>& trace = ui.Queue().trace;
    const auto last = std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 30");
    ASSERT_NE(last, trace.end());
    EXPECT_EQ(*(last + 1), "AddCaldrisVBUZFinishingUIConstraints 1");

    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    const FeatureIdWithContext size = At({u"media-col", u"zdrv-media-size-option"});
    const FeatureIdWithContext staple = At({u"zdrv-ui-finshing-simple-staple"});
    // Stapled on Letter, then the size: is the staple kept?
    auto keepsTheStaple = [&](const ValueId& value) {
        write([&] { queue.Set(size, "na-letter"); });
        write([&] { queue.Set(staple, "zdrv-20"); });
        EXPECT_EQ(queue.Option(staple), "zdrv-20");
        write([&] { queue.Services().GetOptionFeature(size).SetValue(value); });
        EXPECT_EQ(queue.Services().GetOptionFeature(At({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}))
                      .GetValue(),
                  value)
            << "the effective size";
        return queue.Option(staple) == "zdrv-20";
    };
    for (const char16_t* kept : {u"na-letter", u"na-legal", u"iso-a4"})
        EXPECT_TRUE(keepsTheStaple(V(u"zdrv-media-size-option", kept))) << kqrules::Narrow(CZString(kept));
    for (const char16_t* lost : {u"iso-a3", u"iso-a6", u"iso-a5"})
        EXPECT_FALSE(keepsTheStaple(V(u"zdrv-media-size-option", lost))) << kqrules::Narrow(CZString(lost));
    EXPECT_FALSE(keepsTheStaple(forms.at("209.4")));
    EXPECT_TRUE(keepsTheStaple(forms.at("209.5")));
    EXPECT_TRUE(keepsTheStaple(forms.at("216.4")));
    EXPECT_FALSE(keepsTheStaple(forms.at("216.5")));
    // Several sizes never count as outside.
    EXPECT_TRUE(keepsTheStaple(V(u"zdrv-media-size-option", u"Mixed_Sizes")));

    // A staple holds the job offset at none.
    write([&] { queue.Set(size, "na-letter"); });
    write([&] { queue.Set(staple, "zdrv-28"); });
    ListOfValuesRef offsets = queue.Services().GetListOfValues(At({u"job-offset"}));
    ASSERT_EQ(offsets.GetNumItems(), 1u);
    EXPECT_EQ(kqrules::Narrow(offsets.GetOptionFeature(0).GetValue().GetValueName()), "none");
}

// The capabilities the DQ83 behaviours read: the job's paper sizes, the
// booklet and the fold; none is a gate path.
void OfferDq83Finishing(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"zdrv-ui-finshing-booklet"), F(u"zdrv-ui-finshing-fold")}, true);
    caps.AddSupportedFeatures(At({u"media-col"}), {F(u"zdrv-media-size-option")}, true);
    std::vector<ValueId> sizes;
    for (const char16_t* size : {u"na-letter", u"iso-a4", u"iso-a5", u"ledger", u"iso-a3"})
        sizes.push_back(V(u"zdrv-media-size-option", size));
    caps.SetSupportedValues(At({u"media-col", u"zdrv-media-size-option"}), sizes, false);
    caps.SetSupportedValues(At({u"zdrv-ui-finshing-booklet"}),
                            {V(u"zdrv-ui-finshing-booklet", u"zdrv-110"), V(u"zdrv-ui-finshing-booklet", u"zdrv-111")},
                            false);
    caps.SetSupportedValues(At({u"zdrv-ui-finshing-fold"}),
                            {V(u"zdrv-ui-finshing-fold", u"zdrv-bifold-multi-staple"), V(u"zdrv-ui-finshing-fold", u"1000"),
                             V(u"zdrv-ui-finshing-fold", u"1001"), V(u"zdrv-ui-finshing-fold", u"1003")},
                            false);
}

// A DQ83 queue (PCL XL): its finishing table after row 30. The booklet (row
// 4) and the bi-fold with stapling (row 6) take sizes of 279.4 to 431.8 mm by
// 210 to 297 mm, the letter folds (row 8) 279.4 to 297 mm by 210 to 215.9
// mm: Letter and A4 pass all three, Ledger and A3 rows 4 and 6, A5 none.
TEST(UIRulesEndToEndTest, ADq83QueueFoldsAndMakesBookletsOnlyOnTheSizesOfItsRanges) {
    kqguitest::UIRuleQueue ui("DQ83", OfferDq83Finishing);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    const std::vector<std::string>& trace = queue.trace;
    const auto last = std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 30");
    ASSERT_NE(last, trace.end());
    EXPECT_EQ(*(last + 1), "AddCaldrisDQ83FinishingUIConstraints 1");
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    typedef std::vector<std::string> Keywords;
    const struct {
        const char* size;
        bool booklet, bifold, letterFolds;  // the rows the size passes
    } cases[] = {{"na-letter", true, true, true}, {"iso-a4", true, true, true}, {"ledger", true, true, false},
                 {"iso-a3", true, true, false},   {"iso-a5", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        write([&] { queue.Set(At({u"media-col", u"zdrv-media-size-option"}), c.size); });
        ASSERT_EQ(queue.Option(At({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})), c.size);
        EXPECT_EQ(queue.States(At({u"zdrv-ui-finshing-booklet"}), {"zdrv-110", "zdrv-111"}).disabled,
                  c.booklet ? Keywords{} : (Keywords{"zdrv-110", "zdrv-111"}));
        Keywords folds;
        if (!c.letterFolds) folds = {"1000", "1001"};
        if (!c.bifold) folds.insert(folds.begin(), "zdrv-bifold-multi-staple");
        EXPECT_EQ(queue.States(At({u"zdrv-ui-finshing-fold"}), {"zdrv-bifold-multi-staple", "1000", "1001", "1003"}).disabled,
                  folds);
    }
}

// The capabilities the VSJG behaviours read: the resolutions, the image
// shift of the page exceptions, the booklet controls and the paper sizes of
// the job and the front cover's effective paper. None is a gate path.
void OfferVsjgFinishing(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              {F(u"zdrv-ms-resolution"), F(u"zdrv-booklet"), F(u"zdrv-ui-finshing-booklet-creation"),
                               F(u"zdrv-cover-options"), F(u"cover-front")},
                              true);
    std::vector<ValueId> resolutions;
    for (int v = 5020; v <= 5028; ++v) resolutions.emplace_back(tagValueEnum(v));
    caps.SetSupportedValues(At({u"zdrv-ms-resolution"}), resolutions, false);
    caps.SetSupportedValues(At({u"zdrv-cover-options"}),
                            {V(u"zdrv-cover-options", u"cover-none"), V(u"zdrv-cover-options", u"cover-front-only")},
                            false);
    // The effective sizes take the job's sizes.
    caps.AddSupportedFeatures(At({u"media-col"}), {F(u"zdrv-media-size-option")}, true);
    caps.SetSupportedValues(At({u"media-col", u"zdrv-media-size-option"}),
                            {V(u"zdrv-media-size-option", u"na-letter"), V(u"zdrv-media-size-option", u"iso-a4"),
                             V(u"zdrv-media-size-option", u"iso-a6")},
                            false);
    // The page exceptions shift the image: the UI's exception being edited
    // gets the tab margin.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"page-overrides")}, true);
    FeatureIdWithContext exception = At({u"page-overrides"});
    exception.PushListOfValuesItemId(ListOfValuesItemId(0));
    caps.AddSupportedFeatures(exception, {F(u"x-side1-image-shift"), F(u"zdrv-image-shift-units")}, true);
    FeatureIdWithContext shift = exception, units = exception;
    shift.PushFeature(F(u"x-side1-image-shift"));
    units.PushFeature(F(u"zdrv-image-shift-units"));
    caps.SetDimensionRange(shift, Dimension(-50.0, Dimension::MILLIMETERS), Dimension(50.0, Dimension::MILLIMETERS));
    caps.SetSupportedValues(units,
                            {V(u"zdrv-image-shift-units", u"drv-units-millimeters"),
                             V(u"zdrv-image-shift-units", u"drv-units-inches")},
                            false);
    caps.AddSupportedFeatures(At({u"cover-front"}), {F(u"zdrv-effective-col")}, true);
    caps.AddSupportedFeatures(At({u"cover-front", u"zdrv-effective-col"}), {F(u"media-col")}, true);
    caps.AddSupportedFeatures(At({u"cover-front", u"zdrv-effective-col", u"media-col"}), {F(u"zdrv-media-size-option")},
                              true);
}

// On the VSJG queue (PCL XL): the resolutions a PCL XL driver cannot print
// are disabled; in the exception being edited a tab margin in inches
// prefers half an inch of shift in inches and none clears the shift; an A6
// front cover disables the booklet controls.
TEST(UIRulesEndToEndTest, TheCaldrisRowsActOnAVsjgQueue) {
    kqguitest::UIRuleQueue ui("VSJG", OfferVsjgFinishing);
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    const kqrules::OptionStates resolutions = queue.States(
        At({u"zdrv-ms-resolution"}), {"200 x 200 x 3", "300 x 300 x 3", "400 x 400 x 3", "600 x 600 x 3", "600 x 1200 x 3",
                                      "1200 x 600 x 3", "1200 x 1200 x 3", "1800 x 1800 x 3", "2400 x 2400 x 3"});
    EXPECT_EQ(resolutions.disabled,
              (std::vector<std::string>{"300 x 300 x 3", "400 x 400 x 3", "600 x 1200 x 3", "1200 x 600 x 3",
                                        "1200 x 1200 x 3", "1800 x 1800 x 3", "2400 x 2400 x 3"}));
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    // In the exception being edited, whose features the UI adds after the
    // engine made its constraints.
    const FeatureIdWithContext margin = At({u"zdrv-ui-page-overrides-temp-col", u"zdrv-priv-ui-tab-margin"});
    const FeatureIdWithContext shift = At({u"zdrv-ui-page-overrides-temp-col", u"x-side1-image-shift"});
    auto inches = [&queue, &shift] {
        Dimension value;
        if (!queue.Services().GetDimensionFeature(shift).GetValue(value)) return -1.0;
        return value.GetDoubleValue(Dimension::INCHES);
    };
    write([&] { queue.Set(margin, "zdrv-priv-ui-tab-margin-inches"); });
    EXPECT_DOUBLE_EQ(inches(), 0.5);
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-page-overrides-temp-col", u"zdrv-image-shift-units"})), "drv-units-inches");
    write([&] { queue.Set(margin, "zdrv-priv-ui-tab-margin-none"); });
    EXPECT_FALSE(queue.Services().GetDimensionFeature(shift).IsSpecified());

    write([&] { queue.Set(At({u"zdrv-cover-options"}), "cover-front-only"); });
    for (const char* size : {"iso-a6", "iso-a4"}) {
        SCOPED_TRACE(size);
        // The cover's effective paper, as the special pages keep it.
        const FeatureIdWithContext effective =
            At({u"cover-front", u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
        write([&] { queue.Set(effective, size); });
        ASSERT_EQ(queue.Option(effective), size);
        const bool a6 = std::string(size) == "iso-a6";
        for (const char16_t* control : {u"zdrv-ui-finshing-booklet-creation", u"zdrv-booklet"})
            EXPECT_EQ(queue.States().GetInterpretedState(At({control}))->IsDisabled(), a6) << kqrules::Narrow(CZString(control));
        // Other rows keep the booklet options disabled on A4 as well.
        if (a6) EXPECT_TRUE(queue.States().GetInterpretedState(At({u"zdrv-priv-ui-booklet-options"}))->IsDisabled());
    }
}

// The capabilities the Quenta behaviours read: the covers and the front
// cover's tray, the media type, the simple staple.
void OfferQuentaFinishing(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              {F(u"zdrv-cover-options"), F(u"cover-front"), F(u"zdrv-ui-finshing-simple-staple")}, true);
    caps.SetSupportedValues(At({u"zdrv-cover-options"}),
                            {V(u"zdrv-cover-options", u"cover-none"), V(u"zdrv-cover-options", u"cover-front-only")},
                            false);
    caps.AddSupportedFeatures(At({u"cover-front"}), {F(u"media-col")}, true);
    caps.AddSupportedFeatures(At({u"cover-front", u"media-col"}), {F(u"input-tray"), F(u"media-type")}, true);
    caps.SetSupportedValues(At({u"cover-front", u"media-col", u"media-type"}),
                            {V(u"media-type", u"labels"), V(u"media-type", u"stationery")}, false);
    caps.SetSupportedValues(At({u"cover-front", u"media-col", u"input-tray"}),
                            {V(u"input-tray", u"tray-1"), V(u"input-tray", u"tray-2")}, false);
    caps.SetSupportedValues(At({u"zdrv-ui-finshing-simple-staple"}),
                            {V(u"zdrv-ui-finshing-simple-staple", u"zdrv-20"),
                             V(u"zdrv-ui-finshing-simple-staple", u"zdrv-28")},
                            false);
    caps.SetSupportedValues(At({u"media-col", u"media-type"}),
                            {V(u"media-type", u"labels"), V(u"media-type", u"stationery")}, false);
}

// On the OBYC queue (PostScript): no cover disables the front cover's tray
// controls and a front cover enables them again, a front cover on paper of
// its own gets tray 1, labels clear the simple
// staple, and the PCL colour-access control is hidden.
TEST(UIRulesEndToEndTest, TheQuentaRowsActOnAnObycQueue) {
    kqguitest::UIRuleQueue ui("OBYC", OfferQuentaFinishing);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto state = [&queue](std::initializer_list<const char16_t*> path) {
        return queue.States().GetInterpretedState(At(path));
    };
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    write([&] { queue.Set(At({u"zdrv-cover-options"}), "cover-none"); });
    EXPECT_TRUE(state({u"cover-front", u"media-col", u"input-tray"})->IsDisabled());
    EXPECT_TRUE(state({u"cover-front", u"zdrv-priv-ui-tray"})->IsDisabled());
    write([&] { queue.Set(At({u"zdrv-cover-options"}), "cover-front-only"); });
    EXPECT_FALSE(state({u"cover-front", u"media-col", u"input-tray"})->IsDisabled());
    // The cover takes the job's paper: its tray is no member of a media
    // collection of its own, so the tray row does not apply yet. Paper of its
    // own makes it apply, with tray 1 the preferred tray.
    EXPECT_EQ(queue.Option(At({u"cover-front", u"media-col", u"input-tray"})), "unspecified");
    write([&] { queue.Set(At({u"cover-front", u"media-col", u"media-type"}), "stationery"); });
    EXPECT_EQ(queue.Option(At({u"cover-front", u"media-col", u"input-tray"})), "tray-1");

    write([&] { queue.Set(At({u"zdrv-ui-finshing-simple-staple"}), "zdrv-20"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-simple-staple"})), "zdrv-20");
    write([&] { queue.Set(At({u"media-col", u"media-type"}), "labels"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-simple-staple"})), "unspecified");

    EXPECT_TRUE(state({u"zdrv-ui-color-access-pcl"})->IsHidden());
}

}  // namespace
