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
#include "constraintengine/rules/conditions/CalculatedCondition.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "constraintengine/rules/conditions/SingleValueCondition.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "environment/ProductData.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/handlers/UIRuleRows.h"

namespace quill_sp_main_rules_test {
namespace {

using namespace DataModelIds;

const std::string kMain = "AddQuillSPUIConstraints";

using kqrows::Join;
using kqrows::Range;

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
                const std::string set = kqguitest::kQuillSPBookletSets[groupRows++ / 6];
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

// ---- End to end: seeded XALU and 763N queues with the UI manager's sources ----

ValueId V(const char16_t* feature, const char16_t* value) { return ValueId(F(feature), CZString(value)); }

void Offer(ICapabilitiesIntegrator& caps, const FeatureIdWithContext& path, const char16_t* feature,
           std::initializer_list<const char16_t*> values) {
    caps.AddSupportedFeatures(path, {F(feature)}, true);
    FeatureIdWithContext at = path;
    at.PushFeature(F(feature));
    std::vector<ValueId> ids;
    for (const char16_t* v : values) ids.push_back(V(feature, v));
    if (ids.size()) caps.SetSupportedValues(at, ids, false);
}

const char16_t* const kTemp = u"zdrv-ui-page-overrides-temp-col";
const char16_t* const kBalance[] = {u"adjust-cyan-red", u"adjust-magenta-green", u"adjust-yellow-blue"};

// What the main table's behaviours read: the simple staple and the media
// types, pad printing, the copies and their selection, the subsets, the
// rendering intents and the colour effects, the colour balance at job level
// and in the UI's temporary page override.
void OfferMain(ICapabilitiesIntegrator& caps) {
    const FeatureIdWithContext job;
    Offer(caps, job, u"zdrv-ui-finshing-simple-staple", {u"zdrv-20"});
    caps.SetSupportedValues(At({u"media-col", u"media-type"}),
                            {V(u"media-type", u"stationery"), V(u"media-type", u"labels"),
                             V(u"media-type", u"pre-cut-tabs")},
                            false);
    Offer(caps, job, u"pad-printing", {});
    Offer(caps, At({u"pad-printing"}), u"number-of-sheets-per-pad", {});
    Offer(caps, job, u"copies", {});
    Offer(caps, job, u"zdrv-copies-selection",
          {u"Use-Application-Copies", u"Override-Application-Copies", u"Printer-Default-Copies"});
    caps.SetIntRange(At({u"copies"}), 1, 9999);
    caps.SetIntRange(At({u"pad-printing", u"number-of-sheets-per-pad"}), 1, 100);
    Offer(caps, job, u"zdrv-ui-subset", {});
    for (const char16_t* intent : {u"rendering-intent-text", u"rendering-intent-images", u"rendering-intent-graphics"})
        Offer(caps, job, intent, {u"saturation", u"perceptual"});
    Offer(caps, job, kTemp, {});
    for (const FeatureIdWithContext& at : {job, At({kTemp})}) {
        Offer(caps, at, u"color-effects-type", {u"color", u"monochrome-grayscale"});
        for (const char16_t* balance : kBalance) Offer(caps, at, balance, {});
    }
}
// The UI-private features in the pad-printing collection and the temporary
// page override.
void OfferMainUI(ICapabilitiesIntegrator& caps) {
    Offer(caps, At({u"pad-printing"}), u"zdrv-priv-ui-number-of-pads", {});
    caps.SetIntRange(At({u"pad-printing", u"zdrv-priv-ui-number-of-pads"}), 1, 100);
    Offer(caps, At({kTemp}), u"zdrv-priv-ui-wyr-color-options-prn-def", {});
    Offer(caps, At({kTemp}), u"zdrv-priv-ui-fullcolor-setup-enabled", {});
    Offer(caps, FeatureIdWithContext(), u"zdrv-priv-ui-output-color-same-rendering", {});
}

struct MainQueue {
    explicit MainQueue(const char* name) : ui(name, OfferMain, OfferMainUI), queue(ui.Queue()) {}
    void Write(const std::function<void()>& writes) {
        std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
        writes();
        transaction->Close(true);
    }
    bool Disabled(const FeatureIdWithContext& path) { return queue.States().GetInterpretedState(path)->IsDisabled(); }
    // An integer's value, -1 while unspecified.
    int Integer(const FeatureIdWithContext& path) {
        int value = -1;
        return queue.Services().GetIntegerFeature(path).GetValue(value) ? value : -1;
    }
    void SetInteger(const FeatureIdWithContext& path, int value) { queue.Services().GetIntegerFeature(path).SetValue(value); }
    void SetBoolean(const FeatureIdWithContext& path, bool value) { queue.Services().GetBooleanFeature(path).SetValue(value); }
    kqguitest::BareUIRuleQueue ui;
    kqrules::DeviceRuleQueue& queue;
};

// The whole QuillSP population on both queues: the common tables, the main
// table with its groups and the dispatcher, special pages and accounting;
// on 763N rows 36 to 40 follow row 35.
TEST(QuillSPMainRulesEndToEndTest, XaluAnd763NQueuesGetTheGeneratorsRows) {
    for (const char* name : {"XALU", "763N"}) {
        SCOPED_TRACE(name);
        kqguitest::BareUIRuleQueue queue(name);
        queue.ExpectTheGeneratorsRows();
        const std::vector<std::string>& trace = queue.Queue().trace;
        const auto next = [&trace](const std::string& row) {
            const auto at = std::find(trace.begin(), trace.end(), row);
            return at == trace.end() || at + 1 == trace.end() ? std::string("none") : *(at + 1);
        };
        EXPECT_EQ(next(kMain + " 35"), kMain + (std::string(name) == "763N" ? " 36" : " 41"));
        EXPECT_EQ(next(kMain + " 102"), "AddUIConstraintsForAllFamilies 1");
        EXPECT_EQ(next(kMain + " 178"), "AddQuillSPProductLineUIConstraints 1");
    }
}

// On the XALU queue: labels clear the simple staple (row 1); 3 pads of 10
// sheets make 30 copies and 4 pads 40 (row 75); subsets on prefer one
// subset (rows 52, 53); the same rendering makes the images and graphics
// intents follow the text's, and grayscale disables the switch (rows 20,
// 21, 24); pre-cut tabs keep the metric weight within 64..217 or
// unspecified (row 178).
TEST(QuillSPMainRulesEndToEndTest, TheMainRowsActOnAnXaluQueue) {
    MainQueue main("XALU");
    kqrules::DeviceRuleQueue& queue = main.queue;

    main.Write([&] {
        queue.Set(At({u"media-col", u"media-type"}), "stationery");
        queue.Set(At({u"zdrv-ui-finshing-simple-staple"}), "zdrv-20");
    });
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-simple-staple"})), "zdrv-20");
    main.Write([&] { queue.Set(At({u"media-col", u"media-type"}), "labels"); });
    EXPECT_EQ(queue.Option(At({u"zdrv-ui-finshing-simple-staple"})), "unspecified");

    const FeatureIdWithContext pads = At({u"pad-printing", u"zdrv-priv-ui-number-of-pads"}),
                               sheets = At({u"pad-printing", u"number-of-sheets-per-pad"}), copies = At({u"copies"});
    main.Write([&] {
        queue.Set(At({u"zdrv-priv-ui-pad-print-status"}), "zdrv-priv-ui-pad-print-enabled");
        main.SetInteger(pads, 3);
        main.SetInteger(sheets, 10);
    });
    EXPECT_EQ(main.Integer(copies), 30);
    main.Write([&] { main.SetInteger(pads, 4); });
    EXPECT_EQ(main.Integer(copies), 40);

    const FeatureIdWithContext subsets = At({u"zdrv-priv-ui-enable-subsets"}), subset = At({u"zdrv-ui-subset"});
    main.Write([&] { main.SetBoolean(subsets, false); });
    EXPECT_EQ(main.Integer(subset), 0);
    main.Write([&] { main.SetBoolean(subsets, true); });
    EXPECT_EQ(main.Integer(subset), 1);

    const FeatureIdWithContext same = At({u"zdrv-priv-ui-output-color-same-rendering"});
    main.Write([&] {
        queue.Set(At({u"color-effects-type"}), "color");
        queue.Set(At({u"rendering-intent-images"}), "perceptual");
        queue.Set(At({u"rendering-intent-graphics"}), "perceptual");
        main.SetBoolean(same, false);
    });
    main.Write([&] {
        main.SetBoolean(same, true);
        queue.Set(At({u"rendering-intent-text"}), "saturation");
    });
    EXPECT_EQ(queue.Option(At({u"rendering-intent-images"})), "saturation");
    EXPECT_EQ(queue.Option(At({u"rendering-intent-graphics"})), "saturation");
    EXPECT_FALSE(main.Disabled(same));
    main.Write([&] { queue.Set(At({u"color-effects-type"}), "monochrome-grayscale"); });
    EXPECT_TRUE(main.Disabled(same));

    const FeatureIdWithContext weight = At({u"media-col", u"media-weight-metric"});
    main.Write([&] {
        queue.Set(At({u"media-col", u"media-type"}), "stationery");
        main.SetInteger(weight, 300);
    });
    EXPECT_EQ(main.Integer(weight), 300);
    main.Write([&] { queue.Set(At({u"media-col", u"media-type"}), "pre-cut-tabs"); });
    const int held = main.Integer(weight);
    EXPECT_TRUE(held == -1 || (held >= 64 && held <= 217)) << held;
    for (int within : {64, 217}) {
        main.Write([&] { main.SetInteger(weight, within); });
        EXPECT_EQ(main.Integer(weight), within);
    }
    for (int outside : {63, 218}) {
        main.Write([&] {
            queue.Set(At({u"media-col", u"media-type"}), "stationery");
            main.SetInteger(weight, outside);
        });
        EXPECT_EQ(main.Integer(weight), outside);
        main.Write([&] { queue.Set(At({u"media-col", u"media-type"}), "pre-cut-tabs"); });
        EXPECT_NE(main.Integer(weight), outside);
    }
}

// On a 763N queue grayscale at job level disables the colour set-up of the
// UI's temporary page override (row 36), whose own colour effects are not
// grayscale; on XALU that needs the override's own grayscale (row 31).
TEST(QuillSPMainRulesEndToEndTest, On763NJobGrayscaleDisablesTheOverridesColourSetUp) {
    for (const char* name : {"763N", "XALU"}) {
        SCOPED_TRACE(name);
        MainQueue main(name);
        const FeatureIdWithContext setup = At({kTemp, u"zdrv-priv-ui-fullcolor-setup-enabled"});
        main.Write([&] {
            main.queue.Set(At({u"color-effects-type"}), "color");
            main.queue.Set(At({kTemp, u"color-effects-type"}), "color");
        });
        EXPECT_FALSE(main.Disabled(setup));
        main.Write([&] { main.queue.Set(At({u"color-effects-type"}), "monochrome-grayscale"); });
        EXPECT_EQ(main.Disabled(setup), std::string(name) == "763N");
        EXPECT_TRUE(main.Disabled(At({u"zdrv-priv-ui-fullcolor-setup-enabled"})));
        main.Write([&] { main.queue.Set(At({kTemp, u"color-effects-type"}), "monochrome-grayscale"); });
        EXPECT_TRUE(main.Disabled(setup));
    }
}

// The colour options' printer-default flag (2054): on, the colour balance
// is unspecified at job level and in the temporary page override; off, no
// adjustment may be unspecified; grayscale disables the flag (rows 14 to 19,
// 35).
TEST(QuillSPMainRulesEndToEndTest, ThePrinterDefaultFlagOfTheColourOptionsHoldsTheColourBalance) {
    MainQueue main("XALU");
    for (const FeatureIdWithContext& at : {FeatureIdWithContext(), At({kTemp})}) {
        SCOPED_TRACE(at.GetNumberOfComponents() ? "override" : "job");
        auto path = [&at](const char16_t* feature) {
            FeatureIdWithContext out = at;
            out.PushFeature(F(feature));
            return out;
        };
        const FeatureIdWithContext flag = path(u"zdrv-priv-ui-wyr-color-options-prn-def");
        main.Write([&] {
            main.queue.Set(path(u"color-effects-type"), "color");
            main.SetBoolean(flag, false);
            for (const char16_t* balance : kBalance) main.SetInteger(path(balance), 5);
        });
        for (const char16_t* balance : kBalance) EXPECT_EQ(main.Integer(path(balance)), 5);
        main.Write([&] { main.SetBoolean(flag, true); });
        for (const char16_t* balance : kBalance) EXPECT_EQ(main.Integer(path(balance)), -1);
        main.Write([&] { main.SetBoolean(flag, false); });
        for (const char16_t* balance : kBalance) EXPECT_NE(main.Integer(path(balance)), -1);
        EXPECT_FALSE(main.Disabled(flag));
        main.Write([&] { main.queue.Set(path(u"color-effects-type"), "monochrome-grayscale"); });
        EXPECT_TRUE(main.Disabled(flag));
    }
}

}  // namespace
}  // namespace quill_sp_main_rules_test
