// The finishing summaries over the test data model and the "summaries" page
// fixture.
#include <gtest/gtest.h>

#include <string>
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/summaries/UIFinishingSummaryGenerators.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_finishing_summary_generators_test {

using namespace kqguitest;

namespace {

std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

struct UIFinishingSummary : ::testing::Test {
    void SetUp() override {
        std::string lines;
        for (int n : {354, 10278, 11011, 11012, 11109, 14004, 40159, 42365, 42371})
            lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XFIN", lines);
        CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
        const FeatureId status =
            DeclarePrivateFeature(capabilities, 2321, u"zdrv-priv-ui-pad-print-status", AttributeValue::AVTE_OPTION);
        capabilities.GetOrCreateValue(status, CZString(u"zdrv-priv-ui-pad-print-enabled"),
                                      ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintEnabled, nullptr);
        DeclarePrivateFeature(capabilities, 2322, u"zdrv-priv-ui-number-of-pads", AttributeValue::AVTE_INTEGER);
    }
    const UISummaryControlData* control() {
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(6));
    }
    template <class G>
    std::string Text() {
        G generator(control(), &features, &strings, features.GetFeatures());
        return T(generator.generate());
    }
    void Option(const char16_t* feature, const char16_t* value) {
        features.Support(feature);
        features.SetOption(feature, value);
    }
    ScopedFixtureRoot root{"summaries"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
};

TEST_F(UIFinishingSummary, GeneralLinesFallbacksAndBifold) {
    EXPECT_EQ(Text<UIFinishingSummaryGenerator>(), "") << "nothing supported";
    features.Support(u"zdrv-ui-finshing-simple-staple");
    features.Support(u"zdrv-ui-finshing-hole-punch");
    features.Support(u"zdrv-ui-finshing-fold");
    EXPECT_EQ(Text<UIFinishingSummaryGenerator>(), "#11109\r\n#14004\r\n#11011");
    features.SetOption(u"zdrv-job-type", u"fax");
    EXPECT_EQ(Text<UIFinishingSummaryGenerator>(), "") << "a fax job has no fallback";
    Option(u"zdrv-ui-finshing-simple-staple", u"zdrv-2002");
    Option(u"zdrv-ui-finshing-booklet", u"zdrv-110");
    EXPECT_EQ(Text<UIFinishingSummaryGenerator>(), "-Booklet 110\r\n-Corner\r\n") << "keeps its last line break";
    Option(u"zdrv-ui-finshing-booklet", u"zdrv-111");
    Option(u"zdrv-ui-finshing-fold", u"zdrv-bifold-multi-staple");
    EXPECT_EQ(Text<UIFinishingSummaryGenerator>(), "-#10278: #40159 / #11012");
    Option(u"zdrv-ui-offset", u"zdrv-ui-offset-set");
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "#10278: #40159 / #11012\r\nOffset: Each set")
        << "the production line goes on after the bifold line";
}

TEST_F(UIFinishingSummary, ProductionPairsStaplesWithTheirPunch) {
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "#354");
    Option(u"zdrv-ui-finshing-2-staples", u"zdrv-29");
    Option(u"zdrv-ui-finshing-2-hole-punch", u"zdrv-94");
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "Staples, Holes: Left holes");
    Option(u"zdrv-ui-finshing-2-hole-punch", u"zdrv-93");
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "Staples: Left\r\nHoles: Top holes");
    features.Support(u"zdrv-ui-finshing-none");
    features.GetBooleanFeature(Path({u"zdrv-ui-finshing-none"})).SetValue(true);
    Option(u"zdrv-ui-offset", u"zdrv-ui-offset-none");
    features.Support(u"zdrv-ui-subset");
    features.GetIntegerFeature(Path({u"zdrv-ui-subset"})).SetValue(0);
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "No finishing\r\nStaples: Left\r\nHoles: Top holes")
        << "no offset line for none, no subset line for 0";
    features.GetIntegerFeature(Path({u"zdrv-ui-subset"})).SetValue(4);
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "No finishing\r\nStaples: Left\r\nHoles: Top holes\r\nSubset: 4");
}

TEST_F(UIFinishingSummary, ProductionPadPrinting) {
    features.GetOptionFeature(Numbered(2321))
        .SetValue(ValueId(ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintEnabled));
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "#42371") << "no counts set";
    features.Support(2322);
    features.Support(741);
    features.GetIntegerFeature(Path({u"pad-printing", u"zdrv-priv-ui-number-of-pads"})).SetValue(3);
    features.GetIntegerFeature(Path({u"pad-printing", u"number-of-sheets-per-pad"})).SetValue(50);
    features.GetOptionFeature(Path({u"pad-printing", u"pad-printing-type"}))
        .SetValue(Value(u"pad-printing-type", u"pads-single-back-cover"));
    EXPECT_EQ(Text<UIWYRFinishingSummaryGenerator>(), "Pads: 3\r\nSheets: 50\r\n#42365");
}

}  // namespace

}  // namespace ui_finishing_summary_generators_test
