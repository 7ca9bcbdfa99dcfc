// The QuillSP family's main UI table (uicomponent/rules/AddQuillSPUIConstraints.tsv):
// its gates by the product id and the model name through the runner, every
// row as the row reader reads its data line, and what its rows do on seeded
// XALU and 763N queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/CalculatedCondition.h"
#include "constraintengine/ConstraintMkIIDefinition.h"
#include "constraintengine/IStateInfoManager.h"
#include "constraintengine/InterpretedState.h"
#include "constraintengine/SingleValueCondition.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/DataModelManager.h"
#include "datamodel/datamodeldll/MediaHandler.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/TransactionRef.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "environment/ProductData.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/UIRuleRows.h"

namespace quill_sp_main_rules_test {
namespace {

using namespace DataModelIds;

const std::string kMain = "AddQuillSPUIConstraints";
// The booklet-options group's two sets, in the order of the table's calls.
const char* const kSets[] = {
    "{`unspecified`, `optional-finisher-offset-catch-tray`, `optional-finisher-output-tray`, `optional-finisher-hvf`, "
    "`optional-finisher-mff-standard`, `optional-finisher-bfm`, `optional-finisher-ftm`, `optional-finisher-bfm+bfm`, "
    "`optional-finisher-bfm+ftm`, `optional-finisher-bfm+bfm+ftm`, `optional-finisher-simple-catch-tray`, "
    "`optional-finisher-oct-mailbox`, `optional-finisher-sct-mailbox`, `optional-finisher-oct-mailbox-stapler`, "
    "`optional-finisher-sct-mailbox-stapler`, `optional-finisher-standard-finisher`, `optional-finisher-dfa-compliant`, "
    "`optional-finisher-hcs`, `optional-finisher-enhanced-hcs`, `optional-finisher-hcss`, `optional-finisher-standard-d`, "
    "`optional-finisher-advanced-d`, `optional-finisher-advanced-c`, `optional-finisher-signature-booklet-maker`, "
    "`optional-finisher-sbm-with-booklet-and-fold`, `optional-finisher-standard-finisher-main`, "
    "`optional-finisher-standard-finisher-sb`, `optional-finisher-dfa-compliant-main`, "
    "`optional-finisher-dfa-compliant-sb`, `optional-finisher-dfa-compliant-custom`, `optional-finisher-hcs80`, "
    "`optional-finisher-hcss80`, `optional-finisher-hcs+dfa`, `optional-finisher-css`}",
    "{`optional-finisher-ftms`, `optional-finisher-bfm+ftms`, `optional-finisher-ftms+ftms`, "
    "`optional-finisher-bfm+ftms+ftms`, `optional-finisher-bfm+bfm+ftms`}",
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

FeatureId F(const char16_t* keyword) { return FeatureId(CZString(keyword)); }
FeatureIdWithContext At(std::initializer_list<const char16_t*> keywords) {
    FeatureIdWithContext path;
    for (const char16_t* k : keywords) path.PushFeature(F(k));
    return path;
}

// The main table run with the facts: its trace, rows and questions.
struct MainRun {
    kqrules::RecordingIntegrator integrator;
    kqrules::RecordingTrace trace;
    explicit MainRun(kqrules::FakeGateFacts& facts) {
        DeviceRuleRunner(facts, UIRuleRows::kQuillSP, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
            .Run(u"AddQuillSPUIConstraints", integrator);
    }
    std::vector<int> MainRows() const {
        std::vector<int> rows;
        for (const std::string& row : trace.rows)
            if (row.compare(0, kMain.size() + 1, kMain + " ") == 0) rows.push_back(std::stoi(row.substr(kMain.size())));
        return rows;
    }
    std::size_t At(const std::string& row) const {
        return static_cast<std::size_t>(std::find(trace.rows.begin(), trace.rows.end(), row) - trace.rows.begin());
    }
    const ConstraintMkIIDefinition& Row(int row) const { return *integrator.definitions.at(At(kMain + " " + std::to_string(row))); }
};

std::size_t Count(const std::vector<std::string>& queries, const char* query) {
    return static_cast<std::size_t>(std::count(queries.begin(), queries.end(), query));
}

// A data model with the UI sources, so that the UI-private keywords exist on
// this thread for the row reader.
class QuillSPMainRulesTest : public ::testing::Test {
protected:
    void SetUp() override { rig.Populate(); }
    kqguitest::UIRuleRig rig;
};

// The gates by the product id and the model name, each compared exactly;
// the booklet-options group twice between rows 102 and 103, the product-line
// dispatcher after row 178; the product id asked once, the model where gate
// C needs it; every row is its data line.
TEST_F(QuillSPMainRulesTest, TheGatesFollowTheProductIdAndTheModelName) {
    const std::vector<int> none = Join({Range(1, 35), Range(41, 155), {158, 159, 161}, Range(166, 178)});
    const std::vector<int> boc = Join({Range(1, 35), Range(41, 142), Range(147, 161), Range(166, 178)});
    const std::vector<int> vr75 = Join({Range(1, 35), Range(41, 159), {161}, Range(166, 178)});
    const std::vector<int> punch = Join({Range(1, 35), Range(41, 155), {158, 159}, Range(161, 178)});
    struct Case {
        const char* id;
        const char* model;
        std::vector<int> rows;
        std::size_t models;  // the main table's questions for the model
    };
    const Case cases[] = {
        {"QQQQ", "Zelor 433", none, 1},
        {"", "", none, 1},
        {"vr75", "", none, 1},
        {"763N ", "", none, 1},
        {"763N", "", Join({Range(1, 155), {158, 159, 161}, Range(166, 178)}), 1},
        {"BOC", "", boc, 1},
        {"BOCH", "", boc, 1},
        {"BCH", "", boc, 1},
        {"BOCHX", "", none, 1},
        {"VR75", "Zelor Celerin GGN83 CS", vr75, 0},  // gate C decided by the id
        {"1773", "", punch, 1},
        {"177H", "", punch, 1},
        {"RZKX", "", punch, 1},
        {"RZKH", "", punch, 1},
        {"RZKX", "Zelor Celerin GGN83 CS", Join({Range(1, 35), Range(41, 159), Range(161, 178)}), 1},
        {"QQQQ", "Zelor Celerin GGN83 CS", vr75, 1},
        {"QQQQ", "zelor Celerin GGN83 CS", none, 1},
    };
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
    kqrows::RowReader::SetThreadMediaHandler(&handler);
    const std::vector<std::size_t> counts = {166, 166, 166, 166, 171, 165, 165, 165, 166, 168, 170, 170, 170, 170, 172,
                                             168, 166};
    for (std::size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        const Case& test = cases[c];
        SCOPED_TRACE(std::string(test.id) + " / " + test.model);
        kqrules::FakeGateFacts facts, dispatcherFacts;
        for (kqrules::FakeGateFacts* f : {&facts, &dispatcherFacts}) {
            f->mediaHandler = &handler;
            f->id = test.id;
            f->model = test.model;
        }
        MainRun run(facts);
        EXPECT_EQ(run.MainRows(), test.rows);
        EXPECT_EQ(run.MainRows().size(), counts[c]);
        ASSERT_EQ(run.integrator.definitions.size(), run.trace.rows.size());
        // The group's twelve rows right after row 102, row 103 after them;
        // the dispatcher's first row right after row 178.
        const std::size_t after102 = run.At(kMain + " 102") + 1;
        ASSERT_LT(after102 + 12, run.trace.rows.size());
        for (std::size_t i = 0; i < 12; ++i)
            EXPECT_EQ(run.trace.rows[after102 + i], "AddUIConstraintsForAllFamilies " + std::to_string(i % 6 + 1));
        EXPECT_EQ(run.trace.rows[after102 + 12], kMain + " 103");
        ASSERT_LT(run.At(kMain + " 178") + 1, run.trace.rows.size());
        EXPECT_EQ(run.trace.rows[run.At(kMain + " 178") + 1], "AddQuillSPProductLineUIConstraints 1");
        int groupRows = 0;
        for (std::size_t i = 0; i < run.trace.rows.size(); ++i) {
            SCOPED_TRACE(run.trace.rows[i]);
            const kqrules::DataLine* data = kqrules::FindTracedLine(run.trace.rows[i]);
            ASSERT_NE(data, nullptr);
            kqrules::DataLine line = *data;
            if (run.trace.rows[i].rfind("AddUIConstraintsForAllFamilies ", 0) == 0) {
                const std::string set = kSets[groupRows++ / 6];
                for (std::string* cell : {&line.trigger, &line.target})
                    for (std::size_t at = cell->find("$1"); at != std::string::npos; at = cell->find("$1"))
                        cell->replace(at, 2, set);
            }
            kqrules::ExpectDefinitionIsTheDataLine(line, *run.integrator.definitions[i]);
        }
        // The dispatcher's questions alone, run with the same facts.
        {
            kqrules::RecordingTrace own;
            kqrules::RecordingIntegrator dispatcher;
            DeviceRuleRunner(dispatcherFacts, UIRuleRows::kQuillSP, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
                .Run(u"AddQuillSPProductLineUIConstraints", dispatcher);
        }
        EXPECT_EQ(Count(facts.queries, "product") - Count(dispatcherFacts.queries, "product"), 1u);
        EXPECT_EQ(Count(facts.queries, "model") - Count(dispatcherFacts.queries, "model"), test.models);
        EXPECT_EQ(facts.queries.front(), "product");
    }
    kqrows::RowReader::SetThreadMediaHandler(nullptr);
    // Of no product: 21 rows of the last block (rows 151 to 178).
    kqrules::FakeGateFacts facts;
    facts.mediaHandler = &handler;
    const std::vector<int> rows = MainRun(facts).MainRows();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](int row) { return row >= 151; }), 21);
}

// Row 75's target is a calculated condition: copies against the product of
// the pads and the sheets per pad, both in the pad-printing collection; row
// 53 prefers the integer 1; the colour-balance rows name the declared
// printer-default flag of the colour options (2054).
TEST_F(QuillSPMainRulesTest, RowFormsOfTheMainTable) {
    kqrules::FakeGateFacts facts;
    facts.id = "763N";
    MainRun run(facts);
    const auto* calculated = dynamic_cast<const CalculatedCondition*>(&run.Row(75).GetTargetCondition());
    ASSERT_NE(calculated, nullptr);
    EXPECT_EQ(calculated->GetConstrainableFeature()->GetFeatureId(), F(u"copies"));
    EXPECT_EQ(calculated->GetComparisonEnum(), EQUAL_TO);
    EXPECT_EQ(calculated->GetExpression().GetOperator(), Expression::OPERATOR_MULTIPLY);
    std::vector<FeatureId> operands;
    calculated->GetExpression().GetParticipatingFeatureIds(operands);
    EXPECT_EQ(operands, (std::vector<FeatureId>{F(u"zdrv-priv-ui-number-of-pads"), F(u"number-of-sheets-per-pad")}));
    // The operands in pad-printing, as a feature given that context.
    const Expression inPads(ConstrainableFeature(F(u"zdrv-priv-ui-number-of-pads"), At({u"pad-printing"})),
                            Expression::OPERATOR_MULTIPLY,
                            ConstrainableFeature(F(u"number-of-sheets-per-pad"), At({u"pad-printing"})));
    const Expression inJob(ConstrainableFeature(F(u"zdrv-priv-ui-number-of-pads")), Expression::OPERATOR_MULTIPLY,
                           ConstrainableFeature(F(u"number-of-sheets-per-pad")));
    EXPECT_TRUE(calculated->GetExpression().IsEqual(inPads));
    EXPECT_FALSE(calculated->GetExpression().IsEqual(inJob));

    const auto* subset = dynamic_cast<const SimpleCondition*>(&run.Row(53).GetTargetCondition());
    ASSERT_NE(subset, nullptr);
    ASSERT_NE(subset->GetConditionOptions(), nullptr);
    const ConditionOptions::ValuePtr preferred = subset->GetConditionOptions()->GetPreferredAlternateValue();
    ASSERT_NE(preferred, nullptr);
    const auto* integer = dynamic_cast<const IntegerValue*>(preferred.get());
    ASSERT_NE(integer, nullptr);
    EXPECT_EQ(integer->GetValue(), 1);

    for (int row : {14, 15, 16, 17, 18, 19, 35, 40}) {
        SCOPED_TRACE(row);
        const std::string text = kqrules::DefinitionText(run.Row(row));
        EXPECT_NE(text.find("`zdrv-priv-ui-wyr-color-options-prn-def`"), std::string::npos) << text;
        EXPECT_EQ(FeatureId(CZString(u"zdrv-priv-ui-wyr-color-options-prn-def")).GetFeatureEnum(), 2054);
    }
}

}  // namespace
}  // namespace quill_sp_main_rules_test
