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
#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "constraintengine/rules/conditions/MultiValueCondition.h"
#include "constraintengine/rules/conditions/SingleValueCondition.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "environment/PrintDriver.h"
#include "environment/ProductData.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/PaperSizeHost.h"
#include "tests/kqcore/RowsDataModel.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/handlers/UIColorHandler.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "uicomponent/datalayer/UIDataSourceGateFacts.h"
#include "uicomponent/handlers/UIRuleRows.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_constraint_tables_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

const char* const kQuentaSet = "{`unspecified`, `optional-finisher-not-installed`, `optional-finisher-installed`}";
const char* const kCaldrisSet =
    "{`unspecified`, `optional-finisher-not-installed`, `optional-finisher-installed`, "
    "`optional-finisher-offset-catch-tray`, `optional-finisher-simple-catch-tray`, `optional-finisher-output-tray`, "
    "`optional-finisher-basic-office-finisher`, `optional-finisher-office-finisher`, "
    "`optional-finisher-advanced-office-finisher`, `optional-finisher-advanced-c`, `optional-finisher-hvf`}";
const char* const kOstrelSet =
    "{`unspecified`, `optional-finisher-offset-catch-tray`, `optional-finisher-simple-catch-tray`, "
    "`optional-finisher-output-tray`, `optional-finisher-basic-office-finisher`, `optional-finisher-office-finisher`, "
    "`optional-finisher-advanced-office-finisher`, `optional-finisher-advanced-c`, `optional-finisher-hvf`, "
    "`optional-finisher-not-installed`}";

const char* const kFennicSet =
    "{`unspecified`, `optional-finisher-offset-catch-tray`, `optional-finisher-output-tray`, "
    "`optional-finisher-type-a`, `optional-finisher-type-b`, `optional-finisher-type-c`, `optional-finisher-type-sb`}";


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

using kqrows::Join;
using kqrows::Range;

// The data line's cells with the call's set for $1 and the member's locals
// for the family written out; CALL counts the family's calls of the
// booklet-options group (the QuillSP table passes a set to each).
kqrules::DataLine Bound(kqrules::DataLine line, int family, int call = 0) {
    auto replace = [](std::string& cell, const std::string& from, const std::string& to) {
        for (std::size_t at = cell.find(from); at != std::string::npos; at = cell.find(from, at + to.size()))
            cell.replace(at, from.size(), to);
    };
    for (std::string* cell : {&line.trigger, &line.target, &line.options}) {
        replace(*cell, "$1",
                family == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris   ? kCaldrisSet
                : family == ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel  ? kOstrelSet
                : family == ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic  ? kFennicSet
                : family == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp ? kqguitest::kQuillSPBookletSets[call]
                                                                               : kQuentaSet);
        replace(*cell, "$A",
                family == ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic ? "`cover-none`" : "`cover-both-same`");
        replace(*cell, "$M", family == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta ? "15104" : "15103");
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
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta,
         with({"AddQuentaUIConstraints", "AddQuentaColorAccessUIConstraints", "AddQuentaUIConstraints",
               "AddUIConstraintsForAllFamilies", "AddQuentaUIConstraints", "AddQuentaMediaTypeUIConstraint",
               "AddMediaPreferenceUIConstraints", "AddPaperInfoAndTrayUIConstraints",
               "AddColorConfigurationUIConstraints"}),
         115 + 5 + 45 + 6 + 19 + 5},
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel,
         with({"AddOstrelUIConstraints", "AddUIConstraintsForAllFamilies", "AddOstrelCoversUIConstraints",
               "AddOstrelUIConstraints", "AddMediaPreferenceUIConstraints", "AddPaperInfoAndTrayUIConstraints",
               "AddSeparatorUIConstraints", "AddSpecialPagesListUIConstraints", "AddAccountingUIConstraints"}),
         115 + 5 + 9 + 6 + 12 + 5 + 6 + 19 + 3 + 19 + 11},
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp,
         with({"AddQuillSPUIConstraints", "AddUIConstraintsForAllFamilies", "AddQuillSPUIConstraints",
               "AddQuillSPProductLineUIConstraints", "AddSpecialPagesListUIConstraints", "AddAccountingUIConstraints"}),
         115 + 5 + 97 + 6 + 6 + 69 + 48 + 19 + 11},
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic,
         with({"AddFennicUIConstraints", "AddUIConstraintsForAllFamilies", "AddFennicUIConstraints",
               "AddFennicCoversUIConstraints", "AddFennicOutputDestinationUIConstraints", "AddFennicUIConstraints",
               "AddSeparatorUIConstraints", "AddAccountingUIConstraints", "AddPaperInfoAndTrayUIConstraints"}),
         115 + 12 + 57 + 6 + 16 + 3 + 3 + 11 + 19},
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris,
         with({"AddCaldrisUIConstraints", "AddCaldrisPdlUIConstraints", "AddCaldrisUIConstraints",
               "AddUIConstraintsForAllFamilies", "AddCaldrisUIConstraints", "AddMediaPreferenceUIConstraints",
               "AddPaperInfoAndTrayUIConstraints", "AddSeparatorUIConstraints", "AddSpecialPagesListUIConstraints",
               "AddAccountingUIConstraints", "AddColorConfigurationUIConstraints"}),
         113 + 5 + 25 + 3 + 6 + 6 + 19 + 3 + 19 + 11 + 5},
        {5001, common, 115 + 5},
        {8429, common, 115 + 5},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        kqrules::FakeGateFacts facts;
        facts.defaultFamily = c.family;
        facts.family = c.family == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris
                           ? ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris
                           : 5001;
        MemberRun run(facts, u"AddUIConstraints");
        EXPECT_EQ(run.Runs(), c.runs);
        ASSERT_EQ(run.trace.rows.size(), c.rows);
        ASSERT_EQ(run.integrator.definitions.size(), c.rows);
        int groupRows = 0;  // the booklet-options group's rows so far
        for (std::size_t i = 0; i < c.rows; ++i) {
            const kqrules::DataLine* line = kqrules::FindTracedLine(run.trace.rows[i]);
            ASSERT_NE(line, nullptr) << run.trace.rows[i];
            SCOPED_TRACE(run.trace.rows[i]);
            const bool group = run.trace.rows[i].rfind("AddUIConstraintsForAllFamilies ", 0) == 0;
            kqrules::ExpectDefinitionIsTheDataLine(Bound(*line, c.family, group ? groupRows++ / 6 : 0),
                                                   *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
            if (i > 0) {  // the ids follow the order, whatever was skipped
                EXPECT_EQ(run.integrator.definitions[i]->GetDefinitionId(),
                          run.integrator.definitions[i - 1]->GetDefinitionId() + 1);
            }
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
            kqrules::ExpectDefinitionIsTheDataLine(
                Bound(*kqrules::FindTracedLine(run.trace.rows[i]), ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta),
                *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
        }
    }
    EXPECT_EQ(covered.size(), 206u + 24 + 14 + 1 + 25 + 3 + 26 + 48 + 57 + 16 + 3 + 166)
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
    for (const Colour& c : {Colour{true, "Color", 81}, Colour{true, "color", 83}, Colour{true, "", 83},
                            Colour{false, "", 83}}) {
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
    for (int family : {ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris, ValueIds::kAny_Unspecified,
                       ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic}) {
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
        for (int row :
             family == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris ? std::vector<int>{31, 32} : Range(29, 32))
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
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta, false, {2, 3, 12, 13, 14}, "cover-both-same", 15104},
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris, false, {2, 3, 12, 13, 14}, "cover-both-same", 15103},
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic, true, {1, 12, 13, 14}, "cover-none", 15103},
        {ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic, false, Join({{1}, Range(4, 14)}), "cover-none", 15103},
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
            kqrules::ExpectDefinitionIsTheDataLine(
                Bound(*kqrules::FindTracedLine(run.trace.rows[i]), ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta),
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
            kqrules::ExpectDefinitionIsTheDataLine(Bound(*line, ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris),
                                                   *run.integrator.definitions[i]);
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

// The Ostrel tables: the top table by the PDL bits (asked once, after row 1)
// and the product id (compared exactly), with its output-bin and
// printed-cover chains; the product-line dispatcher's tests in order; every
// row as the row reader reads its data line.
TEST_F(UIConstraintTablesTest, OstrelRowsFollowThePdlBitsAndTheProductId) {
    const std::string top = "AddOstrelUIConstraints", covers = "AddOstrelCoversUIConstraints",
                      dispatcher = "AddOstrelProductLineUIConstraints";
    const auto line = [](const char* name) { return std::string("AddOstrelLine") + name + "UIConstraints"; };
    const std::vector<int> plain = {15, 50, 51, 54, 55}, twelve = Range(1, 12);
    struct Case {
        const char* id;
        std::uint64_t pdl;
        std::vector<int> before, after;  // the top table's rows around its three calls
        std::vector<int> covers;
        std::vector<std::string> lines;  // the product-line runs, in order
    };
    const Case cases[] = {
        {"", 0, Range(6, 14), plain, twelve, {}},
        {"DRUE", 0x200, Join({{4}, Range(6, 14)}), plain, twelve, {line("DRUE")}},
        {"DV98", 0, Range(6, 14), plain, Join({twelve, {15, 22}}), {line("DR83")}},
        {"DR83", 0x40, Join({{3}, Range(6, 14)}), plain, Join({twelve, {15, 22}}), {line("DR83")}},
        {"DRYW", 0x200, Join({{4}, Range(6, 14)}), plain, Join({twelve, {15}}), {line("DR83")}},
        {"9933", 0x40, Range(6, 14), plain, twelve, {}},
        {"9233", 0x40, Range(6, 14), plain, twelve, {}},
        {"DRKX", 0x200, Join({{4}, Range(7, 14)}), plain, Join({twelve, {22}}), {line("DR83"), line("DRKX")}},
        {"DRKW", 0x200, Join({{4}, Range(7, 14)}), plain, Join({twelve, {13, 22}}), {line("DR83"), line("DRKX")}},
        {"DG48", 0x200, Join({{1}, Range(4, 14)}), Join({Range(15, 23), Range(42, 45), {50, 51}, Range(54, 56)}),
         Join({twelve, {14}, Range(19, 21)}), {line("DG48")}},
        {"DEKV", 0x200, Join({{1}, Range(4, 14)}), Join({Range(15, 23), Range(42, 45), {50, 51, 54, 55}}),
         Join({twelve, {14}, Range(19, 21)}), {line("DG48")}},
        {"dg48", 0x200, Join({{4}, Range(6, 14)}), plain, twelve, {}},
        {"DNJB", 0x200, Join({{4}, Range(6, 14)}), Join({Range(15, 23), {40, 50, 51}, Range(54, 56)}),
         Join({twelve, {14}}), {line("DNJB")}},
        {"DS48", 0x80, Join({{2}, Range(6, 14)}), Join({{15}, Range(35, 39), {50, 51}, Range(53, 55)}),
         Join({twelve, {16}}), {line("DS48")}},
        {"DN28", 0x40, Join({{3}, Range(6, 14)}), Join({{15, 24, 25}, Range(32, 34), {50, 51, 54, 55}}),
         Join({twelve, {16, 17, 22}}), {line("DS48")}},
        {"DK48", 0x200, Range(4, 14), Join({{15, 24, 25}, Range(28, 31), {50, 51, 54, 55}}), Join({twelve, {14, 22}}),
         {line("DK48")}},
        {"DRUN", 0x200, Join({{4}, Range(6, 14)}), Join({{15, 24, 25}, Range(46, 51), {54, 55}}),
         Join({twelve, {18, 22}}), {line("DRUN"), dispatcher}},
        {"DWNY", 0x80, Join({{2}, Range(6, 14)}), Join({{15, 24, 25}, Range(46, 51), {54, 55}}),
         Join({twelve, {18, 22}}), {line("DRUN"), dispatcher}},
        {"DS83", 0x200, Join({{4}, Range(6, 14)}), Join({Range(15, 27), {50, 51, 54, 55}}), Join({twelve, {14, 22}}),
         {line("DK48"), line("DS83")}},
        {"DWFY", 0x200, Join({{4}, Range(6, 14)}), Join({Range(15, 23), {50, 51, 54, 55}}), Join({twelve, {14, 22}}),
         {line("DK48"), line("DS83")}},
        {"DXUZ", 0x200, Join({{4}, Range(6, 14)}), {15, 41, 50, 51, 54, 55}, Join({twelve, {22}}), {line("DXUZ")}},
        {"OBYC", 0x200, Join({{4}, Range(6, 14)}), Join({{15}, Range(50, 52), {54, 55}}), twelve, {}},
    };
    // A media handler for the size rows, to the runner and the row reader.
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
        MemberRun run(facts, u"AddOstrelUIConstraints", {}, UIRuleRows::kOstrel);
        EXPECT_EQ(run.RowsOf(top), Join({c.before, c.after}));
        EXPECT_EQ(run.RowsOf(covers), c.covers);
        std::vector<std::string> runs = {top, "AddUIConstraintsForAllFamilies", covers};
        runs.insert(runs.end(), c.lines.begin(), c.lines.end());
        runs.push_back(top);
        EXPECT_EQ(run.Runs(), runs);
        ASSERT_GT(run.trace.rows.size(), c.before.size());
        EXPECT_EQ(run.trace.rows[c.before.size()], "AddUIConstraintsForAllFamilies 1");
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "pdl"), 1);
        // The dispatcher's own rows follow the DRUN table; the DS48 table's rows by the id.
        EXPECT_EQ(run.RowsOf(dispatcher), c.lines.size() == 2 && c.lines[1] == dispatcher ? Range(1, 3) : std::vector<int>{});
        const std::string id(c.id);
        if (id == "DS48") {
            EXPECT_EQ(run.RowsOf(line("DS48")), Range(5, 30));
        }
        if (id == "DN28") {
            EXPECT_EQ(run.RowsOf(line("DS48")), Join({Range(1, 8), Range(11, 30)}));
        }
        if (id == "DS83") {
            EXPECT_EQ(run.RowsOf(line("DK48")).size() + run.RowsOf(line("DS83")).size(), 23u);
        }
        // One media-handler request per media-size condition, the same handler.
        int sizes = 0;
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            SCOPED_TRACE(run.trace.rows[i]);
            const kqrules::DataLine* data = kqrules::FindTracedLine(run.trace.rows[i]);
            ASSERT_NE(data, nullptr);
            sizes += kqrules::MediaSizeConditions(*data);
            kqrules::ExpectDefinitionIsTheDataLine(Bound(*data, ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel),
                                                   *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
        }
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "media handler"), sizes);
    }
    // The DS48 table for an id the dispatcher never gives it.
    kqrules::FakeGateFacts other;
    other.id = "DG48";
    other.mediaHandler = &handler;
    EXPECT_EQ(MemberRun(other, u"AddOstrelLineDS48UIConstraints", {}, UIRuleRows::kOstrel).RowsOf(line("DS48")),
              Join({Range(5, 8), Range(11, 30)}));
    kqrows::RowReader::SetThreadMediaHandler(nullptr);
    EXPECT_EQ(covered.size(), 56u + 22 + 3 + 12 + 15 + 16 + 3 + 30 + 23 + 17 + 8 + 7 + 5 + 6)
        << "every listed row of the Ostrel tables";

    // The PDL bits are asked after row 1; an invalid printer handle leaves
    // row 1 alone handed over and no table called.
    struct InvalidHandle : kqrules::FakeGateFacts {
        std::uint64_t GetDriverPdlBits() override {
            queries.push_back("pdl");
            return PrintDriver().GetDriverCapability(INVALID_HANDLE_VALUE, 0x7C0);
        }
    };
    for (const char* id : {"DG48", "DRUE"}) {
        SCOPED_TRACE(id);
        InvalidHandle facts;
        facts.id = id;
        kqrules::RecordingIntegrator partial;
        kqrules::RecordingTrace trace;
        EXPECT_THROW(DeviceRuleRunner(facts, UIRuleRows::kOstrel, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
                         .Run(u"AddOstrelUIConstraints", partial),
                     ExceptionPrintDriverFailure);
        EXPECT_EQ(trace.rows, std::string(id) == "DG48" ? std::vector<std::string>{top + " 1"} : std::vector<std::string>{});
        EXPECT_EQ(facts.queries, (std::vector<std::string>{"product", "pdl"}));
    }

    // Rows 9 and 11 prefer lengths in tenths of an inch and of a millimetre;
    // the foreign values of the DXUZ table keep their numbers.
    kqrules::FakeGateFacts facts;
    MemberRun run(facts, u"AddOstrelUIConstraints", {}, UIRuleRows::kOstrel);
    const auto length = [&run, &top](int row) {
        const auto found = std::find(run.trace.rows.begin(), run.trace.rows.end(), top + " " + std::to_string(row));
        const auto* single = dynamic_cast<const SingleValueCondition*>(
            &run.integrator.definitions[found - run.trace.rows.begin()]->GetTargetCondition());
        const auto* value = single ? dynamic_cast<const DimensionValue*>(single->GetValueToCompare().get()) : nullptr;
        return value ? kqrules::Narrow(value->GetValue().GetDumpDisplayString(false)) : std::string("none");
    };
    EXPECT_EQ(length(9), kqrules::Narrow(Dimension(5.0, Dimension::TENTHS_OF_INCHES).GetDumpDisplayString(false)));
    EXPECT_EQ(length(11), kqrules::Narrow(Dimension(127.0, Dimension::TENTHS_OF_MILLIMETERS).GetDumpDisplayString(false)));
    EXPECT_NE(length(9), length(11));
    MemberRun dxuz(facts, u"AddOstrelLineDXUZUIConstraints", {}, UIRuleRows::kOstrel);
    for (int row : {4, 5}) {
        const auto* multi = dynamic_cast<const MultiValueCondition*>(
            &dxuz.integrator.definitions[row]->GetTriggerCondition());
        ASSERT_NE(multi, nullptr);
        std::set<int> values;
        const std::shared_ptr<std::vector<ValueId>> held = multi->GetValSet()->GetValuesAsVectorOfValueId();
        for (const ValueId& v : *held) values.insert(v.GetValueEnum());
        EXPECT_EQ(values, (std::set<int>{9139, 9134, 9138, 9135, 6832, 6809, 6890, 9137, 9148, 9132}));
    }
}

// The QuillSP product-line dispatcher and its tables by the product id and
// the model name, each compared exactly (the 763 texts contained); every row
// is its data line, and each size-range row asks for the media handler.
TEST_F(UIConstraintTablesTest, QuillSPTablesFollowTheProductIdAndTheModelName) {
    using Segments = std::vector<std::pair<std::string, std::vector<int>>>;
    const std::string line = "AddQuillSPProductLineUIConstraints", common = "AddQuillSPCommonFinishingUIConstraints",
                      bind = "AddQuillSPBindStapleUIConstraints";
    const Segments group = {{common, Range(1, 53)}};
    const Segments rzkxGroup = {{common, Join({Range(1, 8), {17, 18}, Range(23, 38), Range(45, 53)})}};
    auto dispatch = [&](const Segments& middle, std::vector<int> before, std::vector<int> model) {
        Segments out = {{line, before}};
        out.insert(out.end(), middle.begin(), middle.end());
        out.push_back({line, Join({model, Range(53, 56)})});
        return out;
    };
    const Segments xalu = {{"AddQuillSPXaluUIConstraints", Range(1, 14)}, {common, Range(1, 53)}};
    struct Case {
        const char16_t* member;
        const char* id;
        const char* model;
        Segments rows;
        int sizeRows;  // the media handler's requests
    };
    const Case cases[] = {
        {u"AddQuillSPProductLineUIConstraints", "QQQQ", "Zelor 433", dispatch({}, Range(1, 44), {}), 0},
        {u"AddQuillSPProductLineUIConstraints", "1773", "", dispatch(group, Range(1, 48), {}), 13},
        {u"AddQuillSPProductLineUIConstraints", "177H", "Zelor Celerin GGN83 CS", dispatch(group, Range(1, 48), {51}), 13},
        {u"AddQuillSPProductLineUIConstraints", "1773", "Zelor QuillPrint 833", dispatch(group, Range(1, 48), {52}), 13},
        {u"AddQuillSPProductLineUIConstraints", "XALU", "Zelor 433", dispatch(xalu, Join({Range(1, 44), {49, 50}}), {}),
         13},
        {u"AddQuillSPProductLineUIConstraints", "XALH", "Zelor QuillPrint 7333",
         dispatch(xalu, Join({Range(1, 44), {49, 50}}), {52}), 13},
        {u"AddQuillSPProductLineUIConstraints", "xalu", "", dispatch({}, Range(1, 44), {}), 0},
        {u"AddQuillSPProductLineUIConstraints", "XALU ", "", dispatch({}, Range(1, 44), {}), 0},
        {u"AddQuillSPProductLineUIConstraints", "", "", dispatch({}, Range(1, 44), {}), 0},
        {u"AddQuillSPProductLineUIConstraints", "QQQQ", "JNR", dispatch({}, Range(1, 44), {}), 0},
        {u"AddQuillSPProductLineUIConstraints", "MTT", "Zelor QuillPrint 7333",
         dispatch({{"AddQuillSPMttUIConstraints", {1, 2}}}, Range(1, 44), {52}), 0},
        {u"AddQuillSPProductLineUIConstraints", "BOCH", "", dispatch({{"AddQuillSPBocUIConstraints", Range(1, 81)}},
                                                                     Range(1, 44), {}), 10},
        {u"AddQuillSPProductLineUIConstraints", "YP9H", "", dispatch({{"AddQuillSPYp9UIConstraints", Range(1, 3)}},
                                                                     Range(1, 44), {}), 0},
        {u"AddQuillSPProductLineUIConstraints", "VR75", "", dispatch({{"AddQuillSPVr75UIConstraints", Range(1, 4)}},
                                                                     Range(1, 44), {}), 0},
        {u"AddQuillSPProductLineUIConstraints", "RZKH", "",
         dispatch({{"AddQuillSPRzkxUIConstraints", Range(1, 15)}, rzkxGroup[0], {"AddQuillSPRzkxUIConstraints", Range(16, 43)}},
                  Range(1, 44), {}), 13},
        {u"AddQuillSPProductLineUIConstraints", "763N", "Zelor QuillTech 763 Highlight Color Publisher",
         dispatch({{bind, Range(1, 5)}, {"AddQuillSP763UIConstraints", {1, 2}}}, Range(1, 44), {}), 3},
        {u"AddQuillSPProductLineUIConstraints", "JNR5", "Zelor QuillColor 8333 Digital Press",
         dispatch({{"AddQuillSPJnrUIConstraints", Range(1, 11)}}, Range(1, 44), {}), 4},
        {u"AddQuillSPCommonFinishingUIConstraints", "RZKX", "", rzkxGroup, 13},
        {u"AddQuillSPCommonFinishingUIConstraints", "rzkx", "", group, 13},
        {u"AddQuillSPCommonFinishingUIConstraints", "RZKXX", "", group, 13},
        {u"AddQuillSPJnrUIConstraints", "JNR", "Zelor QuillColor 8333 Digital Press ", {{"AddQuillSPJnrUIConstraints",
                                                                                       Range(1, 10)}}, 4},
        {u"AddQuillSPJnrUIConstraints", "JNR", "zelor QuillColor 8333 Digital Press", {{"AddQuillSPJnrUIConstraints",
                                                                                      Range(1, 10)}}, 4},
        {u"AddQuillSPMttUIConstraints", "MTT", "Zelor QuillTech 2733", {{bind, Range(1, 5)},
                                                                         {"AddQuillSPMttUIConstraints", {1, 2}}}, 3},
        {u"AddQuillSPMttUIConstraints", "MTT", "zelor QuillTech 2733", {{"AddQuillSPMttUIConstraints", {1, 2}}}, 0},
        {u"AddQuillSPMttUIConstraints", "MTT", "Zelor QuillTech 2733 ", {{"AddQuillSPMttUIConstraints", {1, 2}}}, 0},
        {u"AddQuillSP763UIConstraints", "763H", "Zelor QuillTech 788 Highlight Color Publisher",
         {{bind, Range(1, 5)}, {"AddQuillSP763UIConstraints", {1, 2}}}, 3},
        // Two of the texts: the group once.
        {u"AddQuillSP763UIConstraints", "763H",
         "QuillTech 756 Highlight Color Publisher, QuillTech 788 Highlight Color Publisher",
         {{bind, Range(1, 5)}, {"AddQuillSP763UIConstraints", {1, 2}}}, 3},
        {u"AddQuillSP763UIConstraints", "763H", "Zelor QuillTech 788 highlight color publisher",
         {{"AddQuillSP763UIConstraints", {1, 2}}}, 0},
    };
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
    kqrows::RowReader::SetThreadMediaHandler(&handler);
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.model);
        kqrules::FakeGateFacts facts;
        facts.mediaHandler = &handler;
        facts.id = c.id;
        facts.model = c.model;
        MemberRun run(facts, c.member, {}, UIRuleRows::kQuillSP);
        std::vector<std::string> wanted;
        for (const auto& [member, rows] : c.rows)
            for (int row : rows) wanted.push_back(member + " " + std::to_string(row));
        EXPECT_EQ(run.trace.rows, wanted);
        ASSERT_EQ(run.integrator.definitions.size(), run.trace.rows.size());
        // The product id once per run of a member that tests it, the model
        // likewise, each where its first gate stands.
        std::set<std::string> byId, byModel;
        for (const auto& [member, rows] : c.rows) {
            for (const char* gated : {"ProductLine", "CommonFinishing"})
                if (member.find(gated) != std::string::npos) byId.insert(member);
            for (const char* gated : {"ProductLine", "Jnr", "Mtt", "763"})
                if (member.find(gated) != std::string::npos) byModel.insert(member);
        }
        EXPECT_EQ(static_cast<std::size_t>(std::count(facts.queries.begin(), facts.queries.end(), "product")),
                  byId.size());
        EXPECT_EQ(static_cast<std::size_t>(std::count(facts.queries.begin(), facts.queries.end(), "model")),
                  byModel.size());
        if (std::string(c.id) == "JNR5") {  // the dispatcher's model after the JNR table's, its id first
            EXPECT_EQ(facts.queries, (std::vector<std::string>{"product", "media handler", "media handler",
                                                               "media handler", "media handler", "model", "model"}));
        }
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "media handler"), c.sizeRows);
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            SCOPED_TRACE(run.trace.rows[i]);
            const kqrules::DataLine* data = kqrules::FindTracedLine(run.trace.rows[i]);
            ASSERT_NE(data, nullptr);
            kqrules::ExpectDefinitionIsTheDataLine(*data, *run.integrator.definitions[i]);
            covered.insert(run.trace.rows[i]);
        }
    }
    kqrows::RowReader::SetThreadMediaHandler(nullptr);
    EXPECT_EQ(covered.size(), 274u) << "every listed row of the QuillSP tables";

    // The size ranges keep their units: rows 79 to 81 of the BOC table end in
    // hundredths of a millimetre, row 78 in tenths.
    kqrules::FakeGateFacts facts;
    facts.mediaHandler = &handler;
    MemberRun run(facts, u"AddQuillSPBocUIConstraints", {}, UIRuleRows::kQuillSP);
    const auto text = [&run](int row) { return kqrules::DefinitionText(*run.integrator.definitions[row - 1]); };
    EXPECT_NE(text(78).find("..3200.4"), std::string::npos) << text(78);
    for (int row : {79, 80, 81}) EXPECT_NE(text(row).find("203.2..320.04 mm"), std::string::npos) << text(row);
    EXPECT_EQ(text(45), text(46));  // row 46 repeats row 45
}

// The Fennic tables: the entry by the product id (compared exactly) and the
// page-overrides flag; the finishing, covers and output-destination tables by
// the product id; every row as the row reader reads its data line.
TEST_F(UIConstraintTablesTest, FennicRowsFollowTheProductIdAndThePageOverridesFlag) {
    const std::string entry = "AddFennicUIConstraints", covers = "AddFennicCoversUIConstraints",
                      output = "AddFennicOutputDestinationUIConstraints";
    const auto finishing = [](const std::string& id) {
        return std::string(id == "PLUZ" || id == "PNYB" || id == "PVUE" ? "AddFennicLine" : "AddFennic") + id +
               "FinishingUIConstraints";
    };
    const auto destination = [](const std::string& id) {
        return std::string(id == "PRZB" ? "AddFennic" : "AddFennicLine") + (id == "PRZK" ? "PUKL" : id) +
               "OutputDestinationUIConstraints";
    };
    const std::vector<std::string> lines = {"PLUZ", "PJSY", "PNYB", "PUKL", "PDKL", "PRZK", "PVUE", "PRZB"};
    struct Case {
        const char* id;
        std::vector<int> covers, output;
    };
    const std::vector<int> sixteen = Range(1, 16);
    const Case cases[] = {
        {"PLUZ", Range(1, 17), Range(1, 3)},
        {"PJSY", Join({sixteen, {19}}), Range(1, 3)},
        {"PNYB", Join({sixteen, {18}}), Range(1, 3)},
        {"PUKL", Join({Range(6, 16), {20}}), Range(1, 3)},
        {"PDKL", Join({sixteen, {20}}), Range(1, 3)},
        {"PRZK", Join({Range(6, 16), Range(20, 22)}), {3}},
        {"PVUE", sixteen, Range(1, 3)},
        {"PRZB", Join({sixteen, {21, 22}}), {3}},
        {"PQRS", sixteen, Range(1, 3)},
        {"", sixteen, Range(1, 3)},
        {"pukl", sixteen, Range(1, 3)},
        {"PRZB ", sixteen, Range(1, 3)},
    };
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
    kqrows::RowReader::SetThreadMediaHandler(&handler);
    std::set<std::string> covered;
    for (const Case& c : cases) {
        for (bool overrides : {true, false}) {
            const std::string id(c.id);
            SCOPED_TRACE("\"" + id + "\"" + (overrides ? " with page overrides" : ""));
            kqrules::FakeGateFacts facts;
            facts.mediaHandler = &handler;
            facts.id = c.id;
            facts.overrides = overrides;
            MemberRun run(facts, u"AddFennicUIConstraints", {}, UIRuleRows::kFennic);
            EXPECT_EQ(run.RowsOf(entry),
                      overrides ? Range(1, 62) : Join({Range(1, 47), Range(53, 62)}));
            const bool known = std::find(lines.begin(), lines.end(), id) != lines.end();
            std::vector<std::string> runs = {entry, "AddUIConstraintsForAllFamilies", entry};
            if (id == "PDKL") runs.push_back(finishing("PUKL"));
            if (known) runs.push_back(finishing(id));
            runs.insert(runs.end(), {covers, output});
            if (known) runs.push_back(destination(id));
            runs.push_back(entry);
            if (overrides) runs.insert(runs.end(), {"AddSpecialPagesListUIConstraints", entry});
            EXPECT_EQ(run.Runs(), runs);
            EXPECT_EQ(run.RowsOf(covers), c.covers);
            EXPECT_EQ(run.RowsOf(output), c.output);
            ASSERT_GT(run.trace.rows.size(), 25u);
            EXPECT_EQ(run.trace.rows[25], "AddUIConstraintsForAllFamilies 1");
            if (id == "PDKL") {
                EXPECT_EQ(run.RowsOf(finishing("PUKL")).size() + run.RowsOf(finishing(id)).size(), 52u);
            }
            EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "overrides"), 1);
            int sizes = 0;
            for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
                SCOPED_TRACE(run.trace.rows[i]);
                const kqrules::DataLine* data = kqrules::FindTracedLine(run.trace.rows[i]);
                ASSERT_NE(data, nullptr);
                sizes += kqrules::MediaSizeConditions(*data);
                kqrules::ExpectDefinitionIsTheDataLine(Bound(*data, ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic),
                                                       *run.integrator.definitions[i]);
                covered.insert(run.trace.rows[i]);
            }
            EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "media handler"), sizes);
        }
    }
    kqrows::RowReader::SetThreadMediaHandler(nullptr);
    EXPECT_EQ(covered.size(), 62u + 6 + 19 + 22 + 3 + 5 + 3 + 9 + 19 + 19 + 5 + 5 + 17 + 19 + 17 + 40 + 44 + 8 + 51 + 37)
        << "every listed row of the Fennic tables, the special-pages list's and the shared group's";

    // The PDKL and PUKL output-destination tables differ in the finisher
    // type of nine rows alone.
    const auto& pdkl = kqrules::ReadDataFile("AddFennicLinePDKLOutputDestinationUIConstraints");
    const auto& pukl = kqrules::ReadDataFile("AddFennicLinePUKLOutputDestinationUIConstraints");
    ASSERT_EQ(pdkl.size(), 19u);
    ASSERT_EQ(pukl.size(), 19u);
    std::vector<int> differing;
    for (std::size_t i = 0; i < pdkl.size(); ++i) {
        if (pdkl[i].trigger == pukl[i].trigger && pdkl[i].target == pukl[i].target) continue;
        differing.push_back(static_cast<int>(i) + 1);
        std::string trigger = pukl[i].trigger;
        const std::string bk = "`optional-finisher-type-c-bk`";
        for (std::size_t at = trigger.find(bk); at != std::string::npos; at = trigger.find(bk, at))
            trigger.replace(at, bk.size(), "`optional-finisher-type-c`");
        EXPECT_EQ(trigger, pdkl[i].trigger) << "row " << i + 1;
        EXPECT_EQ(pukl[i].target, pdkl[i].target) << "row " << i + 1;
    }
    EXPECT_EQ(differing, (std::vector<int>{4, 5, 7, 9, 11, 13, 16, 17, 18}));

    // Rows 32 and 33 compare with the empty text; row 53 locks the user
    // id's control and writes no text into the id.
    kqrules::FakeGateFacts facts;
    MemberRun run(facts, u"AddFennicUIConstraints", {}, UIRuleRows::kFennic);
    const auto text = [&run, &entry](int row, bool target) {
        const auto found = std::find(run.trace.rows.begin(), run.trace.rows.end(), entry + " " + std::to_string(row));
        const ConstraintMkIIDefinition& made = *run.integrator.definitions[found - run.trace.rows.begin()];
        const auto* single =
            dynamic_cast<const SingleValueCondition*>(target ? &made.GetTargetCondition() : &made.GetTriggerCondition());
        return single ? kqrules::DefinitionText(made) : std::string("none");
    };
    EXPECT_NE(text(32, false), "none");
    EXPECT_EQ(text(53, true), "none");
    {
        const auto found = std::find(run.trace.rows.begin(), run.trace.rows.end(), entry + " 53");
        ASSERT_NE(found, run.trace.rows.end());
        const ConstraintMkIIDefinition& made = *run.integrator.definitions[found - run.trace.rows.begin()];
        EXPECT_NE(dynamic_cast<const DisableCondition*>(&made.GetTargetCondition()), nullptr);
        EXPECT_EQ(made.GetOptions().GetDisableBehaviorEnum(), ConstraintMkIIOptions::DBE_DISABLE_CONTROLS);
    }
    // Rows 44 and 45 clear the colour summary and options the declaration
    // rows declare (2224, 2330) for a driver language other than PostScript
    // and PCL XL, such as PCL 5.
    for (const auto& row : {std::make_pair(44, "`zdrv-priv-ui-disc-color-summary`"),
                            std::make_pair(45, "`zdrv-priv-ui-disc-color-options`")}) {
        const auto found =
            std::find(run.trace.rows.begin(), run.trace.rows.end(), entry + " " + std::to_string(row.first));
        ASSERT_NE(found, run.trace.rows.end());
        const ConstraintMkIIDefinition& made = *run.integrator.definitions[found - run.trace.rows.begin()];
        const std::string target = kqrules::ConditionText(made.GetTargetCondition());
        EXPECT_EQ(target.find(row.second), 0u) << target;
        EXPECT_NE(target.find("unspecified"), std::string::npos) << target;
        const std::string trigger = kqrules::ConditionText(made.GetTriggerCondition());
        EXPECT_NE(trigger.find("NOT_EQUAL_TO"), std::string::npos) << trigger;
        EXPECT_EQ(trigger.find("pdl-pcl5"), std::string::npos) << trigger;
        EXPECT_NE(trigger.find("pdl-pclxl"), std::string::npos) << trigger;
    }
}

// Without kept interfaces nothing is supported, so the ZPIF question answers
// no; the dispatcher's family is the facts' default family.
TEST(UIDataSourceGateFactsTest, AnswersWithoutInterfacesAndGivesTheDispatchersFamily) {
    ProductData product;
    UIDataSourceGateFacts facts(product, nullptr, tagValueEnum(ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic),
                                true);
    EXPECT_FALSE(facts.IsFeatureSupported(FeatureIdWithContext(FeatureId(tagFeatureEnum(286)))));
    EXPECT_EQ(facts.GetDefaultFamily(), ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic);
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
            caps.SetSupportedValues(At({u"zdrv-printer-controller-family"}), {ValueId(tagValueEnum(family))}, false);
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
                .SetValue(ValueId(tagValueEnum(family)));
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
    int family = ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta;  // the data model's controller family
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

// A Fennic printer clears the colour summary and options only for a driver
// of neither PostScript nor PCL XL (entry rows 44 and 45, on the UI data
// source's 2224 and 2330).
TEST_F(UIConstraintRowsTest, AFennicPcl5DriverLeavesTheColourSummaryAndOptionsUnspecified) {
    family = ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic;
    for (const char16_t* language : {u"pdl-pcl5", u"pdl-pclxl", u"pdl-ps"}) {
        const bool pcl5 = CZString(language) == CZString(u"pdl-pcl5");
        SCOPED_TRACE(kqrules::Narrow(CZString(language)));
        pdl = language;
        Populate();
        for (const char16_t* feature : {u"zdrv-priv-ui-disc-color-summary", u"zdrv-priv-ui-disc-color-options"}) {
            SCOPED_TRACE(kqrules::Narrow(CZString(feature)));
            const std::shared_ptr<InterpretedState> state = State(At({feature}));
            EXPECT_EQ(state->IsDisabled(), pcl5);
            EXPECT_EQ(state->IsCleared(), pcl5);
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

// FEATURE in PATH with VALUES, by keyword.
void Offer(ICapabilitiesIntegrator& caps, const FeatureIdWithContext& path, const char16_t* feature,
           std::initializer_list<const char16_t*> values) {
    caps.AddSupportedFeatures(path, {F(feature)}, true);
    FeatureIdWithContext at = path;
    at.PushFeature(F(feature));
    std::vector<ValueId> ids;
    for (const char16_t* v : values) ids.push_back(V(feature, v));
    if (ids.size()) caps.SetSupportedValues(at, ids, false);
}
// The Ostrel product-line tables' size rows on a data model whose host holds
// the built-in page sizes (and saved custom sizes): MEMBER runs into the
// engine while the printer's capabilities are integrated.
class OstrelSizeRowsTest : public ::testing::Test {
protected:
    // MORE declares further capabilities.
    void Populate(const char16_t* member, const std::vector<ValueId>& sizes,
                  const std::function<void(ICapabilitiesIntegrator&)>& more = nullptr) {
        const std::vector<const char16_t*> names = finisherNames;
        const DeviceRuleRows::Group* rows = group;
        const std::vector<const char16_t*> members = alsoRun;
        const std::string id = productId;
        printer.declare = [member, sizes, more, names, rows, members, id](ICapabilitiesIntegrator& caps,
                                                                        SourceDataIntegratorInterfaces& integrators) {
            if (more) more(caps);
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {F(u"zdrv-device-optional-finisher"), F(u"zdrv-ui-finshing-simple-staple"),
                                       F(u"zdrv-ui-finshing-hole-punch"), F(u"media-col"), F(u"zdrv-effective-col")},
                                      true);
            caps.AddSupportedFeatures(At({u"zdrv-effective-col"}), {F(u"media-col")}, true);
            for (const FeatureIdWithContext& col : {At({u"media-col"}), At({u"zdrv-effective-col", u"media-col"})}) {
                caps.AddSupportedFeatures(col, {F(u"zdrv-media-size-option")}, true);
                FeatureIdWithContext size = col;
                size.PushFeature(F(u"zdrv-media-size-option"));
                caps.SetSupportedValues(size, sizes, false);
            }
            std::vector<ValueId> finishers{ValueId(tagValueEnum(5001))};
            for (const char16_t* f : names)
                finishers.push_back(V(u"zdrv-device-optional-finisher", f));
            caps.SetSupportedValues(At({u"zdrv-device-optional-finisher"}), finishers, false);
            caps.SetSupportedValues(At({u"zdrv-ui-finshing-simple-staple"}),
                                    {ValueId(tagValueEnum(5001)), ValueId(tagValueEnum(8061))}, false);
            caps.SetSupportedValues(At({u"zdrv-ui-finshing-hole-punch"}),
                                    {ValueId(tagValueEnum(5001)), Punch()}, false);
            kqrules::FakeGateFacts facts;
            facts.mediaHandler = &integrators.GetMediaHandler();
            facts.id = id;
            DeviceRuleRunner(facts, *rows, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
                .Run(member, integrators.GetConstraintsIntegrator());
            for (const char16_t* also : members)
                DeviceRuleRunner(facts, *rows, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
                    .Run(also, integrators.GetConstraintsIntegrator());
        };
        model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false,
                                                   false);
        std::vector<DataSource*> sources{&printer};
        model->PopulateFromSourceData(sources, true);
    }
    void TearDown() override { model.reset(); }

    static ValueId Size(const char16_t* keyword) { return V(u"zdrv-media-size-option", keyword); }
    static ValueId Punch() { return V(u"zdrv-ui-finshing-hole-punch", u"zdrv-holepunch-on"); }
    // A saved custom size of these sides in millimetres.
    ValueId Saved(const char16_t* name, double width, double length) {
        host.dictionary.AddCustomSize(CZString(name), Dimension(width, Dimension::MILLIMETERS),
                                      Dimension(length, Dimension::MILLIMETERS), PageSizeDictionaryEntry::kMillimeters, 0);
        return ValueId(F(u"zdrv-media-size-option"), PageSizeDictionary::CreateCustomSizeValueString(CZString(name)));
    }
    // The job's paper and finisher, then whether VALUE of FEATURE is disabled.
    bool Disabled(const ValueId& size, const char16_t* finisher, const char16_t* feature, const ValueId& value) {
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        for (const FeatureIdWithContext& path :
             {At({u"media-col", u"zdrv-media-size-option"}), At({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})})
            model->GetOptionFeature(path).SetValue(size);
        model->GetOptionFeature(At({u"zdrv-device-optional-finisher"}))
            .SetValue(V(u"zdrv-device-optional-finisher", finisher));
        transaction->Close(true);
        std::vector<InterpretedState> states;
        CZString info, cbr;
        model->GetStateInfoManagerPtr()->GetOptionInterpretedStates(At({feature}), {value}, states, true, &info, &cbr);
        return states.size() == 1 && states[0].IsDisabled();
    }
    bool StaplingLost(const ValueId& size, const char16_t* finisher) {
        return Disabled(size, finisher, u"zdrv-ui-finshing-simple-staple", ValueId(tagValueEnum(8061)));
    }

    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    kqcoretest::PaperSizeHost host{&strings};
    kqguitest::RuleTestSource printer;
    std::unique_ptr<DataModelManager> model;
    // The finishers the printer offers besides `unspecified`, and the members' group.
    std::vector<const char16_t*> finisherNames = {u"optional-finisher-not-installed",
                                                  u"optional-finisher-basic-office-finisher",
                                                  u"optional-finisher-office-finisher"};
    const DeviceRuleRows::Group* group = &UIRuleRows::kOstrel;
    std::vector<const char16_t*> alsoRun;  // members run after MEMBER
    std::string productId;
};

// With the office finisher 12x18 (both sides over 297 mm) loses simple
// stapling and A3 (its short side on the bound) keeps it; other finishers
// leave stapling alone.
TEST_F(OstrelSizeRowsTest, TheOfficeFinisherStaplesA3ButNot12x18) {
    for (const char16_t* member : {u"AddOstrelLineDNJBUIConstraints", u"AddOstrelLineDG48UIConstraints"}) {
        SCOPED_TRACE(kqrules::Narrow(CZString(member)));
        Populate(member, {Size(u"na-12x18"), Size(u"iso-a3"), Size(u"na-letter")});
        EXPECT_TRUE(StaplingLost(Size(u"na-12x18"), u"optional-finisher-office-finisher"));
        EXPECT_FALSE(StaplingLost(Size(u"iso-a3"), u"optional-finisher-office-finisher"));
        EXPECT_FALSE(StaplingLost(Size(u"na-12x18"), u"optional-finisher-not-installed"));
        EXPECT_TRUE(StaplingLost(Size(u"na-12x18"), u"optional-finisher-office-finisher"));
        model.reset();
    }
}

// DRKX with the basic office finisher staples sizes of 148 to 356 mm by 182
// to 216 mm either way round; a side within half a millimetre of a bound is
// on it.
TEST_F(OstrelSizeRowsTest, TheDrkxBasicOfficeFinisherStaplesLetterA4AndLegalButNotLedger) {
    const ValueId within = Saved(u"216.4 x 300", 216.4, 300), beyond = Saved(u"216.5 x 300", 216.5, 300);
    Populate(u"AddOstrelLineDRKXUIConstraints",
             {Size(u"na-letter"), Size(u"iso-a4"), Size(u"na-legal"), Size(u"ledger"), within, beyond});
    for (const char16_t* size : {u"na-letter", u"iso-a4", u"na-legal"})
        EXPECT_FALSE(StaplingLost(Size(size), u"optional-finisher-basic-office-finisher")) << kqrules::Narrow(CZString(size));
    EXPECT_TRUE(StaplingLost(Size(u"ledger"), u"optional-finisher-basic-office-finisher"));
    EXPECT_FALSE(StaplingLost(within, u"optional-finisher-basic-office-finisher"));
    EXPECT_TRUE(StaplingLost(beyond, u"optional-finisher-basic-office-finisher"));
    EXPECT_FALSE(StaplingLost(Size(u"ledger"), u"optional-finisher-office-finisher"));
}

// A saved custom size is of page-size type 25009 and switches hole punching
// off; a size of the dictionary never is.
TEST_F(OstrelSizeRowsTest, ASavedCustomSizeSwitchesHolePunchingOff) {
    const ValueId saved = Saved(u"200 x 250", 200, 250);
    Populate(u"AddOstrelLineDG48UIConstraints", {Size(u"iso-a4"), Size(u"na-letter"), saved});
    const auto punchLost = [this](const ValueId& size) {
        return Disabled(size, u"optional-finisher-not-installed", u"zdrv-ui-finshing-hole-punch", Punch());
    };
    EXPECT_TRUE(punchLost(saved));
    EXPECT_FALSE(punchLost(Size(u"iso-a4")));
    EXPECT_FALSE(punchLost(Size(u"na-letter")));
    EXPECT_TRUE(punchLost(saved));
}

// DNJB rows 13 to 19 pair the media of the job and of the exceptions (three
// contexts) with the covers' types (two). On this engine a job on A6 holds
// the front cover's type alone, whether or not the exceptions' working copy
// exists, and A6 in that working copy holds the back cover's type alone.
TEST_F(OstrelSizeRowsTest, AJobOnA6HoldsTheFrontCoversTypeAndAnExceptionOnA6TheBackCovers) {
    const auto covers = [](bool exceptions) {
        return [exceptions](ICapabilitiesIntegrator& caps) {
            for (const char16_t* cover : {u"cover-front", u"cover-back"}) {
                caps.AddSupportedFeatures(FeatureIdWithContext(), {F(cover)}, true);
                Offer(caps, At({cover}), u"cover-type", {u"print-none", u"print-front", u"print-both"});
            }
            if (!exceptions) return;
            caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"zdrv-ui-page-overrides-temp-col")}, true);
            caps.AddSupportedFeatures(At({u"zdrv-ui-page-overrides-temp-col"}), {F(u"zdrv-effective-col")}, true);
            caps.AddSupportedFeatures(At({u"zdrv-ui-page-overrides-temp-col", u"zdrv-effective-col"}), {F(u"media-col")},
                                      true);
            Offer(caps, At({u"zdrv-ui-page-overrides-temp-col", u"zdrv-effective-col", u"media-col"}),
                  u"zdrv-media-size-option", {u"iso-a6", u"na-letter"});
        };
    };
    const FeatureIdWithContext exception =
        At({u"zdrv-ui-page-overrides-temp-col", u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    for (bool exceptions : {false, true}) {
        SCOPED_TRACE(exceptions ? "with the exceptions' working copy" : "the job alone");
        Populate(u"AddOstrelLineDNJBUIConstraints", {Size(u"iso-a6"), Size(u"na-letter")}, covers(exceptions));
        // Each cover's type, and whether printing both sides stays open.
        const auto type = [this](const char16_t* cover) {
            std::vector<InterpretedState> states;
            CZString info, cbr;
            const FeatureIdWithContext path = At({cover, u"cover-type"});
            model->GetStateInfoManagerPtr()->GetOptionInterpretedStates(path, {V(u"cover-type", u"print-both")}, states,
                                                                        true, &info, &cbr);
            const bool open = states.size() == 1 && !states[0].IsDisabled();
            return kqrules::Narrow(model->GetOptionFeature(path).GetValue().GetValueName()) + (open ? "" : " held");
        };
        {
            std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
            for (const char16_t* cover : {u"cover-front", u"cover-back"})
                model->GetOptionFeature(At({cover, u"cover-type"})).SetValue(V(u"cover-type", u"print-both"));
            transaction->Close(true);
        }
        StaplingLost(Size(u"na-letter"), u"optional-finisher-not-installed");
        EXPECT_EQ(type(u"cover-front"), "print-both");
        EXPECT_EQ(type(u"cover-back"), "print-both");
        StaplingLost(Size(u"iso-a6"), u"optional-finisher-not-installed");
        EXPECT_EQ(type(u"cover-front"), "print-none held");
        EXPECT_EQ(type(u"cover-back"), "print-both");
        if (exceptions) {
            StaplingLost(Size(u"na-letter"), u"optional-finisher-not-installed");
            std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
            model->GetOptionFeature(exception).SetValue(Size(u"iso-a6"));
            transaction->Close(true);
            EXPECT_EQ(type(u"cover-front"), "print-both");
            EXPECT_EQ(type(u"cover-back"), "print-none held");
        }
        model.reset();
    }
}

// DNJB rows 13 to 19 with a page exception: the trigger's three contexts (the
// job, the page exceptions, the exception being edited) meet the two covers
// as job and front, exceptions and back, exception being edited and back. A6
// on a page exception holds the back cover's type alone, on the job the front's.
TEST_F(OstrelSizeRowsTest, APageExceptionOnA6HoldsTheBackCoversType) {
    Populate(u"AddOstrelLineDNJBUIConstraints", {Size(u"iso-a6"), Size(u"na-letter")}, [](ICapabilitiesIntegrator& caps) {
        for (const char16_t* cover : {u"cover-front", u"cover-back"}) {
            caps.AddSupportedFeatures(FeatureIdWithContext(), {F(cover)}, true);
            Offer(caps, At({cover}), u"cover-type", {u"print-none", u"print-front", u"print-both"});
        }
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"page-overrides")}, true);
        FeatureIdWithContext item = At({u"page-overrides"});
        item.PushListOfValuesItemId(ListOfValuesItemId(0));
        caps.AddSupportedFeatures(item, {F(u"zdrv-effective-col")}, true);
        item.PushFeature(F(u"zdrv-effective-col"));
        caps.AddSupportedFeatures(item, {F(u"media-col")}, true);
        item.PushFeature(F(u"media-col"));
        Offer(caps, item, u"zdrv-media-size-option", {u"iso-a6", u"na-letter"});
    });
    const auto held = [this](const char16_t* cover) {
        std::vector<InterpretedState> states;
        CZString info, cbr;
        model->GetStateInfoManagerPtr()->GetOptionInterpretedStates(At({cover, u"cover-type"}),
                                                                    {V(u"cover-type", u"print-both")}, states, true,
                                                                    &info, &cbr);
        return states.size() == 1 && states[0].IsDisabled();
    };
    FeatureIdWithContext exception = At({u"page-overrides"});
    exception.PushListOfValuesItemId(ListOfValuesItemId(0));
    for (const char16_t* feature : {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})
        exception.PushFeature(F(feature));
    const auto write = [this](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    StaplingLost(Size(u"na-letter"), u"optional-finisher-not-installed");
    write([&] {
        for (const char16_t* cover : {u"cover-front", u"cover-back"})
            model->GetOptionFeature(At({cover, u"cover-type"})).SetValue(V(u"cover-type", u"print-both"));
    });
    write([&] {
        ListOfValuesRef exceptions = model->GetListOfValues(At({u"page-overrides"}));
        if (exceptions.GetNumItems() == 0) exceptions.CreateFeature();
        model->GetOptionFeature(exception).SetValue(Size(u"na-letter"));
    });
    EXPECT_FALSE(held(u"cover-front"));
    EXPECT_FALSE(held(u"cover-back"));
    write([&] { model->GetOptionFeature(exception).SetValue(Size(u"iso-a6")); });
    EXPECT_FALSE(held(u"cover-front"));
    EXPECT_TRUE(held(u"cover-back"));
    write([&] { model->GetOptionFeature(exception).SetValue(Size(u"na-letter")); });
    StaplingLost(Size(u"iso-a6"), u"optional-finisher-not-installed");
    EXPECT_TRUE(held(u"cover-front"));
    EXPECT_FALSE(held(u"cover-back"));
}

// The Fennic PDKL finishing rows on the same data model: with the type C
// finisher a custom size outside 18.2-432 by 203-297 mm loses the offset
// (row 3, its first bound in tenths of a millimetre) and one outside 182-432
// by 203-297 mm simple stapling (row 4).
class FennicSizeRowsTest : public OstrelSizeRowsTest {
protected:
    FennicSizeRowsTest() {
        finisherNames = {u"optional-finisher-type-c"};
        group = &UIRuleRows::kFennic;
    }
};

TEST_F(FennicSizeRowsTest, TheTypeCFinisherKeepsOffsetAndStaplingBySizeBoundsOfTheirOwnUnits) {
    const ValueId narrow = Saved(u"150 x 250", 150, 250), a4 = Saved(u"210 x 297", 210, 297),
                  square = Saved(u"300 x 300", 300, 300), least = Saved(u"182 x 203", 182, 203);
    Populate(u"AddFennicPDKLFinishingUIConstraints", {Size(u"iso-a4"), narrow, a4, square, least},
             [](ICapabilitiesIntegrator& caps) {
                 caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"zdrv-ui-offset")}, true);
                 Offer(caps, FeatureIdWithContext(), u"zdrv-ui-offset", {u"zdrv-ui-offset-none", u"zdrv-ui-offset-set"});
             });
    const ValueId offset = V(u"zdrv-ui-offset", u"zdrv-ui-offset-set");
    struct Case {
        ValueId size;
        bool offsetLost, staplingLost;
    };
    for (const Case& c : {Case{narrow, false, true}, Case{a4, false, false}, Case{square, true, true},
                          Case{least, false, false}, Case{Size(u"iso-a4"), false, false}}) {
        SCOPED_TRACE(kqrules::Narrow(c.size.GetValueName()));
        EXPECT_EQ(Disabled(c.size, u"optional-finisher-type-c", u"zdrv-ui-offset", offset), c.offsetLost);
        EXPECT_EQ(StaplingLost(c.size, u"optional-finisher-type-c"), c.staplingLost);
    }
}

// PRZB with the type C finisher, offset on and a custom size outside 182-432
// by 203-297 mm: finishing row 27 asks for the right top or bottom bin and
// output-destination row 1 rules both out. Choosing the size settles: the
// engine clears the offset (unspecified meets neither trigger) and keeps
// the size and the bin.
TEST_F(FennicSizeRowsTest, PrzbOffsetRowsThatExcludeEachOtherSettleWithoutTheOffset) {
    productId = "PRZB";
    alsoRun = {u"AddFennicOutputDestinationUIConstraints"};
    const ValueId square = Saved(u"300 x 300", 300, 300);
    Populate(u"AddFennicPRZBFinishingUIConstraints", {Size(u"iso-a4"), square}, [](ICapabilitiesIntegrator& caps) {
        Offer(caps, FeatureIdWithContext(), u"zdrv-ui-offset", {u"zdrv-ui-offset-none", u"zdrv-ui-offset-set"});
        Offer(caps, FeatureIdWithContext(), u"output-bin", {u"right-top", u"right-bottom", u"stacker"});
    });
    const auto option = [this](const char16_t* feature) {
        return kqrules::Narrow(model->GetOptionFeature(At({feature})).GetValue().GetValueName());
    };
    const auto write = [this](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    write([&] {
        model->GetOptionFeature(At({u"zdrv-device-optional-finisher"}))
            .SetValue(V(u"zdrv-device-optional-finisher", u"optional-finisher-type-c"));
        for (const FeatureIdWithContext& path : {At({u"media-col", u"zdrv-media-size-option"}),
                                                 At({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})})
            model->GetOptionFeature(path).SetValue(Size(u"iso-a4"));
        model->GetOptionFeature(At({u"zdrv-ui-offset"})).SetValue(V(u"zdrv-ui-offset", u"zdrv-ui-offset-set"));
    });
    EXPECT_EQ(option(u"zdrv-ui-offset"), "zdrv-ui-offset-set");
    EXPECT_TRUE(option(u"output-bin") == "right-top" || option(u"output-bin") == "right-bottom") << option(u"output-bin");
    write([&] {
        for (const FeatureIdWithContext& path : {At({u"media-col", u"zdrv-media-size-option"}),
                                                 At({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})})
            model->GetOptionFeature(path).SetValue(square);
    });
    EXPECT_EQ(kqrules::Narrow(model->GetOptionFeature(At({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}))
                                  .GetValue()
                                  .GetValueName()),
              "custom_size[300 x 300]");
    EXPECT_EQ(option(u"zdrv-ui-offset"), "unspecified");
    EXPECT_EQ(option(u"output-bin"), "right-top");
}

// PRZK finishing row 35: with the type A finisher heavy labels and glossy
// card on the job's paper print the job one-sided; the type C finisher
// leaves sides alone. The row's seven paper contexts take the three sides
// contexts by position: the job's paper the job's sides, the front cover's
// the exceptions' template, every later one the UI exception's. So a front
// cover's heavy labels leave the job's sides be. The job's tray stays
// automatic (row 50 otherwise asks for paper ready in the tray).
TEST_F(FennicSizeRowsTest, PrzkHeavyLabelsPrintOneSidedWithTheTypeAFinisher) {
    finisherNames = {u"optional-finisher-type-a", u"optional-finisher-type-c"};
    const std::vector<const char16_t*> types = {u"stationery", u"labels-heavyweight", u"labels-extra-heavyweight",
                                                u"cardstock-glossy", u"cardstock-lightweight-glossy-reloaded"};
    const FeatureIdWithContext jobType = At({u"media-col", u"media-type"}),
                               coverType = At({u"cover-front", u"media-col", u"media-type"});
    Populate(u"AddFennicPRZKFinishingUIConstraints", {Size(u"iso-a4")}, [&](ICapabilitiesIntegrator& caps) {
        Offer(caps, At({u"media-col"}), u"input-tray", {u"automatic", u"tray-1"});
        Offer(caps, FeatureIdWithContext(), u"sides", {u"one-sided", u"two-sided-long-edge"});
        Offer(caps, FeatureIdWithContext(), u"cover-front", {});
        Offer(caps, At({u"cover-front"}), u"zdrv-effective-col", {});
        Offer(caps, At({u"cover-front"}), u"media-col", {});
        Offer(caps, At({u"cover-front", u"zdrv-effective-col"}), u"media-col", {});
        for (const FeatureIdWithContext& col :
             {At({u"media-col"}), At({u"zdrv-effective-col", u"media-col"}), At({u"cover-front", u"media-col"}),
              At({u"cover-front", u"zdrv-effective-col", u"media-col"})}) {
            caps.AddSupportedFeatures(col, {F(u"media-type")}, true);
            FeatureIdWithContext type = col;
            type.PushFeature(F(u"media-type"));
            std::vector<ValueId> ids;
            for (const char16_t* t : types) ids.push_back(V(u"media-type", t));
            caps.SetSupportedValues(type, ids, false);
        }
    });
    const auto item = [](std::initializer_list<const char16_t*> list, std::initializer_list<const char16_t*> rest) {
        FeatureIdWithContext path = At(list);
        path.PushListOfValuesItemId(ListOfValuesItemId(0));
        for (const char16_t* k : rest) path.PushFeature(F(k));
        return path;
    };
    const auto paper = [](FeatureIdWithContext context) {
        for (const char16_t* k : {u"zdrv-effective-col", u"media-col", u"media-type"}) context.PushFeature(F(k));
        return context;
    };
    const FeatureIdWithContext uiException = At({u"zdrv-ui-page-overrides-temp-col", u"sides"});
    const std::vector<std::pair<FeatureIdWithContext, FeatureIdWithContext>> expected = {
        {paper(FeatureIdWithContext()), At({u"sides"})},
        {paper(At({u"cover-front"})), item({u"page-overrides"}, {u"sides"})},
        {paper(At({u"cover-back"})), uiException},
        {item({u"insert-sheet"}, {u"zdrv-effective-col", u"media-col", u"media-type"}), uiException},
        {paper(At({u"zdrv-ui-insert-sheet-temp-col"})), uiException},
        {item({u"page-overrides"}, {u"zdrv-effective-col", u"media-col", u"media-type"}), uiException},
        {paper(At({u"zdrv-ui-page-overrides-temp-col"})), uiException}};
    std::vector<std::pair<FeatureIdWithContext, FeatureIdWithContext>> pairs;
    for (const ConstraintMkIISharedPtr& constraint :
         kqcoretest::SecondGeneration(model->GetConstraintsIntegrator()).GetConstraints()) {
        const auto* target = dynamic_cast<const SimpleCondition*>(constraint->GetTargetCondition().Get());
        const auto* trigger = dynamic_cast<const ComplexCondition*>(constraint->GetTriggerCondition().Get());
        if (!target || !trigger || target->GetConstrainableFeature()->GetFeatureId() != F(u"sides")) continue;
        for (const IConditionMkIISharedPtr& part : trigger->GetConditions()) {
            const auto* type = dynamic_cast<const SimpleCondition*>(part.Get());
            if (type && type->GetConstrainableFeature()->GetFeatureId() == F(u"media-type"))
                pairs.emplace_back(type->GetFeatureInfo()->GetKey(), target->GetFeatureInfo()->GetKey());
        }
    }
    EXPECT_TRUE(pairs == expected) << pairs.size() << " constraints of row 35";
    const auto write = [this](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    const auto sides = [this] { return kqrules::Narrow(model->GetOptionFeature(At({u"sides"})).GetValue().GetValueName()); };
    for (const FeatureIdWithContext* where : {&jobType, &coverType})
        for (const char16_t* finisher : {u"optional-finisher-type-a", u"optional-finisher-type-c"})
            for (const char16_t* type : types) {
                SCOPED_TRACE(kqrules::Narrow(CZString(type)) + " " + kqrules::Narrow(CZString(finisher)) +
                             (where == &jobType ? " job" : " cover"));
                write([&] {
                    model->GetOptionFeature(jobType).SetValue(V(u"media-type", u"stationery"));
                    model->GetOptionFeature(coverType).SetValue(V(u"media-type", u"stationery"));
                    model->GetOptionFeature(At({u"zdrv-device-optional-finisher"}))
                        .SetValue(V(u"zdrv-device-optional-finisher", finisher));
                    model->GetOptionFeature(At({u"sides"})).SetValue(V(u"sides", u"two-sided-long-edge"));
                    model->GetOptionFeature(At({u"media-col", u"input-tray"})).SetValue(V(u"input-tray", u"automatic"));
                });
                ASSERT_EQ(sides(), "two-sided-long-edge");
                write([&] { model->GetOptionFeature(*where).SetValue(V(u"media-type", type)); });
                const FeatureIdWithContext effective =
                    where == &jobType ? At({u"zdrv-effective-col", u"media-col", u"media-type"})
                                      : At({u"cover-front", u"zdrv-effective-col", u"media-col", u"media-type"});
                ASSERT_EQ(kqrules::Narrow(model->GetOptionFeature(effective).GetValue().GetValueName()),
                          kqrules::Narrow(CZString(type)));
                const bool oneSided = where == &jobType && CZString(finisher) == CZString(u"optional-finisher-type-a") &&
                                      CZString(type) != CZString(u"stationery");
                EXPECT_EQ(sides(), oneSided ? "one-sided" : "two-sided-long-edge");
            }
}

// BOC rows 28 to 30 on the same data model: the job's effective paper
// weight outside 56-200 g sets off the three hole-punch rows, 56, 200 and no
// weight do not. The punches are numbered before the weight (the envelope
// rows 11 to 13 name them first), so each row is built with its target
// outranking its trigger: it evaluates but never corrects, and the punches
// keep their values, none of them disabled. (On a queue no source writes the effective weight: the
// media handler derives only the effective size and type.)
class QuillSPWeightRowsTest : public OstrelSizeRowsTest {
protected:
    QuillSPWeightRowsTest() {
        group = &UIRuleRows::kQuillSP;
        productId = "BOC";
    }
};

TEST_F(QuillSPWeightRowsTest, BocWeightsOutsideTheirRangeSetOffThePunchRowsWhichNeverCorrect) {
    const std::vector<const char16_t*> punches = {u"zdrv-ui-finshing-2-hole-punch", u"zdrv-ui-finshing-3-hole-punch",
                                                  u"zdrv-ui-finshing-4-hole-punch"};
    const FeatureIdWithContext weight = At({u"zdrv-effective-col", u"media-col", u"media-weight-metric"});
    Populate(u"AddQuillSPBocUIConstraints", {Size(u"iso-a4")}, [&](ICapabilitiesIntegrator& caps) {
        for (const FeatureIdWithContext& col : {At({u"media-col"}), At({u"zdrv-effective-col", u"media-col"})})
            caps.AddSupportedFeatures(col, {F(u"media-weight-metric")}, true);
        for (const char16_t* punch : punches) Offer(caps, FeatureIdWithContext(), punch, {u"zdrv-93", u"zdrv-94"});
    });
    // The live constraints of rows 28 to 30, one per context of the trigger.
    std::vector<const ConstraintMkII*> rows;
    for (const ConstraintMkIISharedPtr& constraint : kqcoretest::SecondGeneration(model->GetConstraintsIntegrator()).GetConstraints()) {
        const auto* trigger = dynamic_cast<const SimpleCondition*>(constraint->GetTriggerCondition().Get());
        if (trigger && trigger->GetConstrainableFeature() &&
            trigger->GetConstrainableFeature()->GetFeatureId() == F(u"media-weight-metric"))
            rows.push_back(constraint.get());
    }
    ASSERT_FALSE(rows.empty());
    const auto write = [this](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    for (int grams : {0, 56, 55, 200, 201}) {
        SCOPED_TRACE(grams);
        write([&] {
            for (const char16_t* punch : punches) model->GetOptionFeature(At({punch})).SetValue(V(punch, u"zdrv-93"));
        });
        if (grams) write([&] { model->GetIntegerFeature(weight).SetValue(grams); });
        std::size_t holding = 0, outranked = 0;
        for (const ConstraintMkII* row : rows) {
            const bool holds = row->GetTriggerCondition()->EvaluateCondition() == CONDITION_TRUE;
            if (holds) ++holding;
            if (row->DoesTargetOutrankTrigger()) ++outranked;
            if (holds) {
                EXPECT_TRUE(row->DoesTargetOutrankTrigger());
            }
        }
        EXPECT_EQ(outranked, 3u) << "the job's rows 28 to 30 (the other contexts' weights are not supported)";
        EXPECT_EQ(holding, grams == 55 || grams == 201 ? 3u : 0u);
        for (const char16_t* punch : punches) {
            EXPECT_EQ(kqrules::Narrow(model->GetOptionFeature(At({punch})).GetValue().GetValueName()), "zdrv-93");
            // Nor does a holding row disable the punch's values.
            std::vector<InterpretedState> states;
            CZString info, cbr;
            model->GetStateInfoManagerPtr()->GetOptionInterpretedStates(At({punch}), {V(punch, u"zdrv-94")}, states,
                                                                        true, &info, &cbr);
            ASSERT_EQ(states.size(), 1u);
            EXPECT_FALSE(states[0].IsDisabled()) << kqrules::Narrow(CZString(punch));
        }
    }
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
    kqguitest::BareUIRuleQueue queue("OBYC");
    queue.ExpectTheGeneratorsRows();
}

// A printer of no family: the dispatcher runs the tables every family gets
// alone; a QuillSP printer's groups follow them.
TEST(UIRulesEndToEndTest, QueuesOfNoFamilyAndOfTheQuillSPFamilyGetTheGeneratorsRows) {
    for (const char* name : {"UNSP", "XALU"}) {
        SCOPED_TRACE(name);
        kqguitest::BareUIRuleQueue queue(name);
        EXPECT_EQ(queue.Case().defaultFamily,
                  std::string(name) == "UNSP" ? 5001 : ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp);
        queue.ExpectTheGeneratorsRows();
    }
}

// A Caldris queue with a PCL XL driver: the family table by its PDL bits
// and the VSJG finishing table after it.
TEST(UIRulesEndToEndTest, AVsjgQueueGetsTheGeneratorsRows) {
    kqguitest::BareUIRuleQueue queue("VSJG");
    queue.ExpectTheGeneratorsRows();
    const std::vector<std::string>& trace = queue.Queue().trace;
    EXPECT_NE(std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 3"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 4"), trace.end());
    const auto last = std::find(trace.begin(), trace.end(), "AddCaldrisUIConstraints 30");
    ASSERT_NE(last, trace.end());
    EXPECT_EQ(*(last + 1), "AddCaldrisVSJGFinishingUIConstraints 1");
}

// Ostrel queues: the DG48 queue with a PostScript driver and a DRUN queue;
// the family table, its covers table and the product-line table of each.
TEST(UIRulesEndToEndTest, OstrelQueuesGetTheGeneratorsRows) {
    for (const char* name : {"DG48", "DRUN"}) {
        SCOPED_TRACE(name);
        kqguitest::BareUIRuleQueue queue(name);
        queue.ExpectTheGeneratorsRows();
        const std::vector<std::string>& trace = queue.Queue().trace;
        const auto at = [&trace](const std::string& row) { return std::find(trace.begin(), trace.end(), row); };
        ASSERT_NE(at("AddOstrelUIConstraints 14"), trace.end());
        EXPECT_EQ(*(at("AddOstrelUIConstraints 14") + 1), "AddUIConstraintsForAllFamilies 1");
        if (std::string(name) == "DG48") {
            EXPECT_NE(at("AddOstrelUIConstraints 56"), trace.end());
            EXPECT_EQ(*(at("AddOstrelLineDG48UIConstraints 17") + 1), "AddOstrelUIConstraints 15");
        } else {
            EXPECT_EQ(*(at("AddOstrelLineDRUNUIConstraints 16") + 1), "AddOstrelProductLineUIConstraints 1");
            EXPECT_NE(at("AddOstrelUIConstraints 49"), trace.end());
        }
    }
}

// Fennic queues of the PUKL line (PCL XL), with page overrides supported and
// without: the entry, its finishing, covers and output-destination tables,
// and the special-pages rows with the overrides alone.
TEST(UIRulesEndToEndTest, PuklQueuesGetTheGeneratorsRows) {
    for (const char* name : {"PUKL", "PUKL-overrides"}) {
        SCOPED_TRACE(name);
        kqguitest::BareUIRuleQueue queue(name);
        queue.ExpectTheGeneratorsRows();
        const std::vector<std::string>& trace = queue.Queue().trace;
        const auto at = [&trace](const std::string& row) { return std::find(trace.begin(), trace.end(), row); };
        ASSERT_NE(at("AddFennicUIConstraints 45"), trace.end());
        EXPECT_EQ(*(at("AddFennicUIConstraints 45") + 1), "AddFennicPUKLFinishingUIConstraints 1");
        EXPECT_EQ(*(at("AddFennicOutputDestinationUIConstraints 3") + 1),
                  "AddFennicLinePUKLOutputDestinationUIConstraints 1");
        const bool overrides = std::string(name) == "PUKL-overrides";
        EXPECT_EQ(at("AddFennicUIConstraints 48") != trace.end(), overrides);
        EXPECT_EQ(at("AddSpecialPagesListUIConstraints 1") != trace.end(), overrides);
        EXPECT_NE(at("AddFennicUIConstraints 62"), trace.end());
    }
}

// What the PUKL behaviours read: accounting ids and passcodes, the
// separator, covers, the finisher, the simple staple and the output bins;
// OfferFennicUI the separator's UI tray.
void OfferFennic(ICapabilitiesIntegrator& caps) {
    const FeatureIdWithContext job;
    for (const char16_t* text : {u"zdrv-job-billing-id", u"zdrv-job-billing-id-passcode",
                                 u"zdrv-job-accounting-user-id", u"zdrv-job-accounting-user-id-passcode"})
        Offer(caps, job, text, {});
    Offer(caps, job, u"zdrv-priv-ui-job-accounting-user-id-edit", {u"zdrv-allow-edit", u"zdrv-disallow-edit"});
    Offer(caps, job, u"zdrv-ui-finshing-simple-staple", {u"zdrv-20"});
    Offer(caps, job, u"zdrv-separator-col", {});
    Offer(caps, At({u"zdrv-separator-col"}), u"zdrv-transparency-separator",
          {u"transparency-separator-blank", u"transparency-separator-printed"});
    Offer(caps, job, u"zdrv-cover-options", {u"cover-none", u"cover-front-only", u"cover-both-different"});
    for (const char16_t* cover : {u"cover-front", u"cover-back"}) {
        caps.AddSupportedFeatures(job, {F(cover)}, true);
        Offer(caps, At({cover}), u"cover-type", {u"print-none", u"print-front", u"print-both"});
    }
    Offer(caps, job, u"zdrv-device-optional-finisher", {u"optional-finisher-type-a", u"optional-finisher-type-c-bk"});
    Offer(caps, job, u"output-bin", {u"stacker", u"finisher-output", u"right-top"});
}
void OfferFennicUI(ICapabilitiesIntegrator& caps) {
    Offer(caps, At({u"zdrv-separator-col"}), u"zdrv-priv-ui-tray", {u"zdrv-priv-ui-tray-1", u"zdrv-priv-ui-tray-2"});
}

// On a PUKL queue (PCL XL, no page overrides): the billing passcode by its
// id, the user id while editing it is not allowed, the transparency
// separator's tray, a front cover alone, and a staple with the type A
// finisher.
TEST(UIRulesEndToEndTest, TheFennicRowsActOnAPuklQueue) {
    kqguitest::BareUIRuleQueue ui("PUKL", OfferFennic, OfferFennicUI);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    auto state = [&queue](std::initializer_list<const char16_t*> path) {
        return queue.States().GetInterpretedState(At(path));
    };
    auto text = [&queue](const char16_t* feature) {
        CZString value;
        queue.Services().GetStringFeature(At({feature})).GetValue(value);
        return kqrules::Narrow(value);
    };

    // Row 32: an empty billing id disables and clears its passcode; a typed one enables it.
    write([&] {
        queue.Services().GetStringFeature(At({u"zdrv-job-billing-id"})).SetValue(CZString(u"4711"));
        queue.Services().GetStringFeature(At({u"zdrv-job-billing-id-passcode"})).SetValue(CZString(u"1234"));
    });
    EXPECT_FALSE(state({u"zdrv-job-billing-id-passcode"})->IsDisabled());
    EXPECT_EQ(text(u"zdrv-job-billing-id-passcode"), "1234");
    write([&] { queue.Services().GetStringFeature(At({u"zdrv-job-billing-id"})).SetValue(CZString(u"")); });
    EXPECT_TRUE(state({u"zdrv-job-billing-id-passcode"})->IsDisabled());
    EXPECT_TRUE(state({u"zdrv-job-billing-id-passcode"})->IsCleared());
    EXPECT_EQ(text(u"zdrv-job-billing-id-passcode"), "") << "a cleared passcode holds nothing";
    EXPECT_FALSE(queue.Services().GetStringFeature(At({u"zdrv-job-billing-id-passcode"})).IsSpecified());
    write([&] { queue.Services().GetStringFeature(At({u"zdrv-job-billing-id"})).SetValue(CZString(u"4712")); });
    EXPECT_FALSE(state({u"zdrv-job-billing-id-passcode"})->IsDisabled());

    // Row 53: while editing is not allowed the user id's control is locked;
    // the id stays the user's (not the lock button's text).
    write([&] {
        queue.Services().GetStringFeature(At({u"zdrv-job-accounting-user-id"})).SetValue(CZString(u"someone"));
        queue.Set(At({u"zdrv-priv-ui-job-accounting-user-id-edit"}), "zdrv-disallow-edit");
    });
    EXPECT_EQ(text(u"zdrv-job-accounting-user-id"), "someone");
    EXPECT_TRUE(state({u"zdrv-job-accounting-user-id"})->IsDisabled());
    EXPECT_FALSE(state({u"zdrv-job-accounting-user-id"})->IsCleared());
    write([&] { queue.Set(At({u"zdrv-priv-ui-job-accounting-user-id-edit"}), "zdrv-allow-edit"); });
    EXPECT_FALSE(state({u"zdrv-job-accounting-user-id"})->IsDisabled());
    EXPECT_EQ(text(u"zdrv-job-accounting-user-id"), "someone");

    // Row 47: a transparency separator needs a tray of its own, tray 1 preferred.
    EXPECT_EQ(queue.Option(At({u"zdrv-separator-col", u"zdrv-priv-ui-tray"})), "unspecified");
    write([&] { queue.Set(At({u"zdrv-separator-col", u"zdrv-transparency-separator"}), "transparency-separator-blank"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-separator-col", u"zdrv-priv-ui-tray"})), "zdrv-priv-ui-tray-1");

    // Covers row 11: a front cover alone disables and clears the back cover's type.
    write([&] {
        queue.Set(At({u"zdrv-cover-options"}), "cover-both-different");
        queue.Set(At({u"cover-back", u"cover-type"}), "print-front");
    });
    EXPECT_EQ(queue.Option(At({u"cover-back", u"cover-type"})), "print-front");
    write([&] { queue.Set(At({u"zdrv-cover-options"}), "cover-front-only"); });
    EXPECT_TRUE(state({u"cover-back", u"cover-type"})->IsDisabled());
    EXPECT_FALSE(state({u"cover-front", u"cover-type"})->IsDisabled());
    EXPECT_EQ(queue.Option(At({u"cover-back", u"cover-type"})), "unspecified");

    // Output destination row 6: with the type A finisher a staple sends the job to the finisher.
    write([&] {
        queue.Set(At({u"zdrv-device-optional-finisher"}), "optional-finisher-type-a");
        queue.Set(At({u"output-bin"}), "stacker");
    });
    write([&] { queue.Set(At({u"zdrv-ui-finshing-simple-staple"}), "zdrv-20"); });
    EXPECT_EQ(queue.Option(At({u"output-bin"})), "finisher-output");
}

// The capabilities the Ostrel behaviours read: trays, tab margin and image
// shift, the covers' types and paper sizes, the finishing the
// bypass tray clears (the tray handler makes the UI's tray list from the
// input trays); OfferOstrelUI the UI's tray and tab margin (Offer: a feature
// and its values).
void OfferOstrelUI(ICapabilitiesIntegrator& caps) {
    Offer(caps, FeatureIdWithContext(), u"zdrv-priv-ui-tray", {u"zdrv-priv-ui-tray-1", u"zdrv-priv-ui-tray-3"});
    Offer(caps, FeatureIdWithContext(), u"zdrv-priv-ui-tab-margin",
          {u"zdrv-priv-ui-tab-margin-none", u"zdrv-priv-ui-tab-margin-inches", u"zdrv-priv-ui-tab-margin-mm",
           u"zdrv-priv-ui-tab-margin-custom"});
}
void OfferOstrel(ICapabilitiesIntegrator& caps) {
    const auto offer = [&caps](const FeatureIdWithContext& path, const char16_t* feature,
                               std::initializer_list<const char16_t*> values) { Offer(caps, path, feature, values); };
    const FeatureIdWithContext job;
    offer(job, u"zdrv-device-optional-trays", {u"optional-trays-3-paper-trays", u"optional-trays-4-paper-trays"});
    offer(job, u"x-side1-image-shift", {});
    offer(job, u"zdrv-image-shift-units", {u"drv-units-inches", u"drv-units-millimeters"});
    offer(job, u"zdrv-cover-options", {u"cover-none", u"cover-front-only", u"cover-both-different"});
    for (const char16_t* cover : {u"cover-front", u"cover-back"}) {
        caps.AddSupportedFeatures(job, {F(cover)}, true);
        offer(At({cover}), u"cover-type", {u"print-none", u"print-front", u"print-both"});
        caps.AddSupportedFeatures(At({cover}), {F(u"zdrv-effective-col")}, true);
        caps.AddSupportedFeatures(At({cover, u"zdrv-effective-col"}), {F(u"media-col")}, true);
        offer(At({cover, u"zdrv-effective-col", u"media-col"}), u"zdrv-media-size-option", {u"na-letter", u"iso-a4"});
    }
    caps.AddSupportedFeatures(job, {F(u"zdrv-effective-col")}, true);
    caps.AddSupportedFeatures(At({u"zdrv-effective-col"}), {F(u"media-col")}, true);
    offer(At({u"zdrv-effective-col", u"media-col"}), u"zdrv-media-size-option", {u"na-letter", u"iso-a4"});
    offer(At({u"media-col"}), u"input-tray", {u"tray-1", u"tray-3", u"bypass-tray"});
    offer(job, u"zdrv-ui-finshing-hole-punch", {u"zdrv-holepunch-on"});
    offer(job, u"zdrv-ui-finshing-simple-staple", {u"zdrv-20"});
    offer(job, u"zdrv-ui-finshing-booklet", {u"zdrv-110"});
}
// OfferOstrel and fax: the job-type handler offers the fax job type to a
// printer with the fax collection (the UI data source then hands over its
// LAN-fax rows); the feed orientation and job sheets a fax job changes.
void OfferOstrelWithFax(ICapabilitiesIntegrator& caps) {
    OfferOstrel(caps);
    const FeatureIdWithContext job;
    caps.AddSupportedFeatures(job, {F(u"fax-out-col")}, true);
    Offer(caps, job, u"feed-orientation", {u"long-edge-first", u"short-edge-first"});
    Offer(caps, job, u"job-sheets", {u"none", u"standard"});
}

// On the DG48 queue (PostScript): three trays take tray 3 out of the UI's
// tray list; inch tab margins prefer half an inch of shift; a front cover
// with a paper size of its own is printed nowhere, the back cover untouched;
// a front cover alone disables the back cover's controls.
TEST(UIRulesEndToEndTest, TheOstrelRowsActOnADg48Queue) {
    kqguitest::BareUIRuleQueue ui("DG48", OfferOstrel, OfferOstrelUI);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    auto state = [&queue](std::initializer_list<const char16_t*> path) {
        return queue.States().GetInterpretedState(At(path));
    };
    write([&] { queue.Set(At({u"zdrv-device-optional-trays"}), "optional-trays-4-paper-trays"); });
    EXPECT_TRUE(queue.States(At({u"zdrv-priv-ui-tray"}), {"zdrv-priv-ui-tray-3"}).disabled.empty());
    write([&] { queue.Set(At({u"zdrv-device-optional-trays"}), "optional-trays-3-paper-trays"); });
    EXPECT_EQ(queue.States(At({u"zdrv-priv-ui-tray"}), {"zdrv-priv-ui-tray-1", "zdrv-priv-ui-tray-3"}).disabled,
              std::vector<std::string>{"zdrv-priv-ui-tray-3"});

    write([&] { queue.Set(At({u"zdrv-priv-ui-tab-margin"}), "zdrv-priv-ui-tab-margin-inches"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-image-shift-units"})), "drv-units-inches");
    Dimension shift;
    ASSERT_TRUE(queue.Services().GetDimensionFeature(At({u"x-side1-image-shift"})).GetValue(shift));
    EXPECT_DOUBLE_EQ(shift.GetDoubleValue(Dimension::INCHES), 0.5);

    write([&] {
        queue.Set(At({u"zdrv-cover-options"}), "cover-both-different");
        queue.Set(At({u"cover-front", u"cover-type"}), "print-both");
        queue.Set(At({u"cover-back", u"cover-type"}), "print-both");
    });
    write([&] { queue.Set(At({u"cover-front", u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}), "iso-a4"); });
    EXPECT_EQ(queue.Option(At({u"cover-front", u"cover-type"})), "print-none");
    EXPECT_EQ(queue.Option(At({u"cover-back", u"cover-type"})), "print-both");

    write([&] { queue.Set(At({u"zdrv-cover-options"}), "cover-front-only"); });
    for (const char16_t* control : {u"zdrv-priv-ui-special-pages-cover-state", u"zdrv-priv-ui-printed-cover", u"cover-type"}) {
        SCOPED_TRACE(kqrules::Narrow(CZString(control)));
        EXPECT_TRUE(state({u"cover-back", control})->IsDisabled());
        EXPECT_FALSE(state({u"cover-front", control})->IsDisabled());
    }
}

// Rows 50 and 51 on a DG48 queue that faxes: a fax job hides the feed
// orientation and sends no job sheets. The queue gets the generator's rows
// and, once the job types offer fax, the UI data source's LAN-fax rows.
TEST(UIRulesEndToEndTest, AFaxJobOnADg48QueueHidesTheFeedOrientationAndSendsNoJobSheets) {
    std::vector<std::string> wanted;
    {
        kqguitest::BareUIRuleQueue plain("DG48", OfferOstrel, OfferOstrelUI);
        wanted = plain.Queue().trace;
    }
    for (int row = 1; row <= 74; ++row) wanted.push_back("IntegrateLanFaxSourceData " + std::to_string(row));
    kqguitest::BareUIRuleQueue ui("DG48", OfferOstrelWithFax, OfferOstrelUI);
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    kqrules::ExpectSameLines(queue.trace, wanted);
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    auto state = [&queue](std::initializer_list<const char16_t*> path) {
        return queue.States().GetInterpretedState(At(path));
    };
    write([&] { queue.Set(At({u"job-sheets"}), "standard"); });
    EXPECT_FALSE(state({u"feed-orientation"})->IsHidden());
    write([&] { queue.Set(At({u"zdrv-job-type"}), "fax"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-job-type"})), "fax") << "the fax job type is offered";
    EXPECT_TRUE(state({u"feed-orientation"})->IsDisabled());
    EXPECT_TRUE(state({u"feed-orientation"})->IsHidden());
    EXPECT_EQ(queue.Option(At({u"job-sheets"})), "none");
    write([&] { queue.Set(At({u"zdrv-job-type"}), "normal-print"); });
    EXPECT_FALSE(state({u"feed-orientation"})->IsHidden());
}

// On the DRUN queue: the bypass tray clears hole punching, simple stapling
// and booklets.
TEST(UIRulesEndToEndTest, TheBypassTrayClearsTheFinishingOfADrunQueue) {
    kqguitest::BareUIRuleQueue ui("DRUN", OfferOstrel, OfferOstrelUI);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto write = [&queue](const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    };
    const std::pair<const char16_t*, const char*> finishing[] = {{u"zdrv-ui-finshing-hole-punch", "zdrv-holepunch-on"},
                                                                 {u"zdrv-ui-finshing-simple-staple", "zdrv-20"},
                                                                 {u"zdrv-ui-finshing-booklet", "zdrv-110"}};
    for (const auto& item : finishing) {
        const char16_t* feature = item.first;
        const char* value = item.second;
        SCOPED_TRACE(value);
        write([&] {
            queue.Set(At({u"media-col", u"input-tray"}), "tray-1");
            queue.Set(At({feature}), value);
        });
        EXPECT_EQ(queue.Option(At({feature})), value);
        write([&] { queue.Set(At({u"media-col", u"input-tray"}), "bypass-tray"); });
        EXPECT_EQ(queue.Option(At({feature})), "unspecified");
    }
}

// WRITES in one transaction of the queue's data model.
void Write(kqrules::DeviceRuleQueue& queue, const std::function<void()>& writes) {
    std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
    writes();
    transaction->Close(true);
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
    kqguitest::BareUIRuleQueue ui("VBUZ", [&forms](ICapabilitiesIntegrator& caps) { OfferVbuzFinishing(caps, forms); });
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
    kqguitest::BareUIRuleQueue ui("DQ83", OfferDq83Finishing);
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
    kqguitest::BareUIRuleQueue ui("VSJG", OfferVsjgFinishing);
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
        if (a6) {
            EXPECT_TRUE(queue.States().GetInterpretedState(At({u"zdrv-priv-ui-booklet-options"}))->IsDisabled());
        }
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
    kqguitest::BareUIRuleQueue ui("OBYC", OfferQuentaFinishing);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto state = [&queue](std::initializer_list<const char16_t*> path) {
        return queue.States().GetInterpretedState(At(path));
    };
    auto write = [&queue](const std::function<void()>& writes) { Write(queue, writes); };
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

namespace {

// The finishing, offset, output-bin, sides and media-type capabilities the
// QuillSP behaviours read; the first finisher value is the default.
void OfferQuillSPFinishing(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              {F(u"zdrv-ui-finshing-fold"), F(u"zdrv-ui-finshing-booklet"), F(u"zdrv-ui-offset"),
                               F(u"zdrv-ui-finshing-booklet-maker"), F(u"zdrv-collation-selection"),
                               F(u"zdrv-device-optional-finisher"), F(u"output-bin"), F(u"sides")},
                              true);
    auto offer = [&caps](const char16_t* feature, std::initializer_list<const char16_t*> values) {
        std::vector<ValueId> ids;
        for (const char16_t* value : values) ids.push_back(V(feature, value));
        caps.SetSupportedValues(At({feature}), ids, false);
    };
    offer(u"zdrv-ui-finshing-fold", {u"1003", u"1004"});
    offer(u"zdrv-ui-finshing-booklet", {u"zdrv-110", u"zdrv-111"});
    offer(u"zdrv-ui-offset", {u"zdrv-ui-offset-none", u"zdrv-ui-offset-set"});
    offer(u"zdrv-collation-selection", {u"selected-collated", u"selected-uncollated"});
    offer(u"zdrv-device-optional-finisher", {u"optional-finisher-installed", u"optional-finisher-simple-catch-tray"});
    offer(u"output-bin", {u"top", u"stacker"});
    offer(u"sides", {u"one-sided", u"two-sided-long-edge"});

    caps.SetSupportedValues(At({u"media-col", u"media-type"}),
                            {V(u"media-type", u"envelope"), V(u"media-type", u"stationery")}, false);
}

// On the XALU queue (PostScript): a fold or a booklet sets the offset to none,
// the booklet maker collates, and a catch tray keeps the output bin off the
// stacker.
TEST(UIRulesEndToEndTest, TheQuillSPRowsActOnAnXaluQueue) {
    kqguitest::BareUIRuleQueue ui("XALU", OfferQuillSPFinishing);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto write = [&queue](const std::function<void()>& writes) { Write(queue, writes); };
    for (const char16_t* finishing : {u"zdrv-ui-finshing-fold", u"zdrv-ui-finshing-booklet"}) {
        SCOPED_TRACE(std::string(finishing, finishing + std::char_traits<char16_t>::length(finishing)).c_str());
        write([&] { queue.Set(At({u"zdrv-ui-offset"}), "zdrv-ui-offset-set"); });
        EXPECT_EQ(queue.Option(At({u"zdrv-ui-offset"})), "zdrv-ui-offset-set");
        write([&] {
            queue.Set(At({finishing}), std::u16string(finishing).find(u"fold") != std::u16string::npos ? "1003" : "zdrv-110");
        });
        EXPECT_EQ(queue.Option(At({u"zdrv-ui-offset"})), "zdrv-ui-offset-none");
        write([&] { queue.Services().GetOptionFeature(At({finishing})).SetValue(ValueId(tagValueEnum(5001))); });
    }
    write([&] { queue.Set(At({u"zdrv-collation-selection"}), "selected-uncollated"); });
    write([&] { queue.Services().GetBooleanFeature(At({u"zdrv-ui-finshing-booklet-maker"})).SetValue(true); });
    EXPECT_EQ(queue.Option(At({u"zdrv-collation-selection"})), "selected-collated");

    EXPECT_EQ(queue.States(At({u"output-bin"}), {"top", "stacker"}).disabled, std::vector<std::string>{});
    write([&] { queue.Set(At({u"zdrv-device-optional-finisher"}), "optional-finisher-simple-catch-tray"); });
    EXPECT_EQ(queue.States(At({u"output-bin"}), {"top", "stacker"}).disabled, std::vector<std::string>{"stacker"});
}

// On a BOC queue: envelopes print one-sided, the row's text on the info
// button.
TEST(UIRulesEndToEndTest, TheQuillSPRowsActOnABocQueue) {
    kqguitest::BareUIRuleQueue ui("BOC", OfferQuillSPFinishing);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    const std::vector<std::string>& trace = queue.trace;
    EXPECT_NE(std::find(trace.begin(), trace.end(), "AddQuillSPBocUIConstraints 81"), trace.end());
    auto write = [&queue](const std::function<void()>& writes) { Write(queue, writes); };
    write([&] {
        queue.Set(At({u"media-col", u"media-type"}), "stationery");
        queue.Set(At({u"sides"}), "two-sided-long-edge");
    });
    EXPECT_EQ(queue.Option(At({u"sides"})), "two-sided-long-edge");
    write([&] { queue.Set(At({u"media-col", u"media-type"}), "envelope"); });
    EXPECT_EQ(queue.Option(At({u"sides"})), "one-sided");
    const kqrules::OptionStates sides = queue.States(At({u"sides"}), {"two-sided-long-edge"});
    EXPECT_EQ(sides.disabled, std::vector<std::string>{"two-sided-long-edge"});
    const CZString text = TextResourceLoader::LoadStringW(1639);
    ASSERT_GT(text.GetLength(), 0);
    EXPECT_EQ(sides.info, std::string(text.c_str(), text.c_str() + text.GetLength()));
}

}  // namespace

namespace {

// What the PUKL finishing behaviours read besides OfferFennic's: mailboxes
// (the job type offers "save" only with them), the single staple and the
// job's media types (a type the printer does not offer falls back to
// unspecified).
void OfferFennicFinishing(ICapabilitiesIntegrator& caps) {
    OfferFennic(caps);
    const FeatureIdWithContext job;
    caps.AddSupportedFeatures(job, {F(u"job-save-disposition")}, true);
    caps.AddSupportedFeatures(At({u"job-save-disposition"}), {F(u"save-info")}, true);
    caps.AddSupportedFeatures(At({u"job-save-disposition", u"save-info"}), {F(u"save-location-mailbox-number")}, true);
    Offer(caps, job, u"zdrv-ui-finshing-1-staple", {u"zdrv-20", u"zdrv-21"});
    Offer(caps, At({u"media-col"}), u"media-type", {u"stationery", u"labels", u"envelope"});
}

// The QuillSP finishing capabilities, the paper sizes of the job and of its
// effective paper (the size-range rows read the effective size's supported
// values) and the single staple.
void OfferQuillSPSizes(ICapabilitiesIntegrator& caps) {
    OfferQuillSPFinishing(caps);
    for (const FeatureIdWithContext& col : {At({u"media-col"}), At({u"zdrv-effective-col", u"media-col"})})
        Offer(caps, col, u"zdrv-media-size-option", {u"na-letter", u"iso-a4", u"iso-a5"});
    Offer(caps, FeatureIdWithContext(), u"zdrv-ui-finshing-1-staple", {u"zdrv-20", u"zdrv-21"});
}

// On the XALU queue with paper sizes of its own: the common group's row 1
// clears the single staple on A5 (outside 182-432 by 203-297 mm) and keeps
// it on letter and A4.
TEST(UIRulesEndToEndTest, TheXaluQueueStaplesLetterButNotA5) {
    kqguitest::BareUIRuleQueue ui("XALU", OfferQuillSPSizes);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto write = [&queue](const std::function<void()>& writes) { Write(queue, writes); };
    for (const char* size : {"na-letter", "iso-a5", "iso-a4"}) {
        SCOPED_TRACE(size);
        write([&] { queue.Set(At({u"media-col", u"zdrv-media-size-option"}), "na-letter"); });
        write([&] { queue.Set(At({u"zdrv-ui-finshing-1-staple"}), "zdrv-20"); });
        ASSERT_EQ(queue.Option(At({u"zdrv-ui-finshing-1-staple"})), "zdrv-20");
        write([&] { queue.Set(At({u"media-col", u"zdrv-media-size-option"}), size); });
        ASSERT_EQ(queue.Option(At({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})), size);
        EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-1-staple"})), std::string(size) == "iso-a5" ? "unspecified" : "zdrv-20");
    }
}

// On a PUKL queue that saves jobs to mailboxes: a save job clears the
// single staple (entry row 10); labels clear the simple staple (entry row 7
// and PUKL finishing row 16), envelopes too (row 16 alone), plain paper
// keeps it.
TEST(UIRulesEndToEndTest, TheFennicFinishingRowsActOnAPuklQueue) {
    kqguitest::BareUIRuleQueue ui("PUKL", OfferFennicFinishing, OfferFennicUI);
    ui.ExpectTheGeneratorsRows();
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    auto write = [&queue](const std::function<void()>& writes) { Write(queue, writes); };
    write([&] { queue.Set(At({u"zdrv-ui-finshing-1-staple"}), "zdrv-20"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-1-staple"})), "zdrv-20");
    write([&] { queue.Set(At({u"zdrv-job-type"}), "save"); });
    ASSERT_EQ(queue.Option(At({u"zdrv-job-type"})), "save");
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-1-staple"})), "unspecified");
    write([&] { queue.Set(At({u"zdrv-job-type"}), "normal-print"); });
    write([&] { queue.Set(At({u"zdrv-ui-finshing-1-staple"}), "zdrv-20"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-1-staple"})), "zdrv-20");

    for (const char* type : {"labels", "envelope", "stationery"}) {
        SCOPED_TRACE(type);
        write([&] {
            queue.Set(At({u"media-col", u"media-type"}), "stationery");
            queue.Set(At({u"zdrv-ui-finshing-simple-staple"}), "zdrv-20");
        });
        ASSERT_EQ(queue.Option(At({u"zdrv-ui-finshing-simple-staple"})), "zdrv-20");
        write([&] { queue.Set(At({u"media-col", u"media-type"}), type); });
        EXPECT_EQ(queue.Option(At({u"zdrv-effective-col", u"media-col", u"media-type"})), type);
        EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-simple-staple"})),
                  std::string(type) == "stationery" ? "zdrv-20" : "unspecified");
    }
}

}  // namespace

}  // namespace ui_constraint_tables_test
