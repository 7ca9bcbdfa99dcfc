// The colour summaries and the natural-language phrase texts over the test
// data model and the "summaries" page fixture, with a text table that names
// every text by its number.
#include <gtest/gtest.h>

#include <string>
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/summaries/UIColorSummaryGenerators.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"

namespace ui_color_summary_generators_test {

using namespace kqguitest;

namespace {

std::string T(const CZString& text) { return kqtest::N(text.c_str()); }
DataModelIds::tagValueEnum V(int value) { return static_cast<DataModelIds::tagValueEnum>(value); }

const std::string kSeparator = std::string(42, '-') + "\r\n";

struct UIColorSummary : ::testing::Test {
    void SetUp() override {
        std::string lines = "11351\t%s %s %s.\n11352\t%s %s %s,\n";
        for (int n : {400, 10134, 11318, 11328, 11337, 11418, 11420, 11614, 11616, 11353, 11266, 11331, 11338})
            lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XCOL", lines);
        CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
        const char16_t* names[] = {u"zdrv-priv-nl-modifier", u"zdrv-priv-nl-colors", u"zdrv-priv-nl-magnitude",
                                   u"zdrv-priv-nl-adjustment"};
        for (int i = 0; i < 4; ++i) DeclarePrivateFeature(capabilities, 2257 + i, names[i], AttributeValue::AVTE_OPTION);
        const struct { int feature; const char16_t* keyword; int value; } values[] = {
            {0, u"zdrv-light", 20229}, {1, u"zdrv-red", 20253}, {2, u"zdrv-more", 20265}, {3, u"zdrv-bright", 20279}};
        for (const auto& v : values)
            capabilities.GetOrCreateValue(FeatureId(CZString(names[v.feature])), CZString(v.keyword), V(v.value), nullptr);
    }
    const UISummaryControlData* control() {
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(9));
    }
    template <class G>
    std::string Text(const ListOfFeaturesRef& context) {
        G generator(control(), &features, &strings, context);
        return T(generator.generate());
    }
    template <class G>
    std::string Text() { return Text<G>(features.GetFeatures()); }
    void Integer(const char16_t* feature, int value) {
        features.Support(feature);
        features.GetIntegerFeature(Path({feature})).SetValue(value);
    }
    void Phrases(std::initializer_list<const char16_t*> phrases) {
        // The phrases inside their collection, as the list molecule stores them.
        ListOfValuesRef list = features.GetListOfValues(
            Path({u"natural-language-adjustment-col", u"natural-language-adjustment-string"}));
        for (const char16_t* phrase : phrases) {
            list.GetStringFeature(list.GetNumItems()).SetValue(CZString(phrase));
        }
    }
    std::string Nl(int kind) {
        UINLCMenuSummaryGenerator generator(control(), &features, &strings, features.GetFeatures(), kind);
        return T(generator.generate());
    }
    ScopedFixtureRoot root{"summaries"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
};

TEST_F(UIColorSummary, AdjustmentsSeparatorAndContrast) {
    Integer(u"adjust-contrast", 10);
    EXPECT_EQ(Text<UIColorAdjustmentsSummaryGenerator>(), "Contrast: 10\r\n") << "no phrase support";
    features.Support(730);
    EXPECT_EQ(Text<UIColorAdjustmentsSummaryGenerator>(), kSeparator + "Contrast: 10\r\n");
}

TEST_F(UIColorSummary, AdjustmentsPhrasesCorrectionAndLevels) {
    features.Support(730);
    features.Support(143);
    features.SetOption(u"zdrv-color-output-correction", u"srgb");
    Phrases({u"light:red colors:more:bright", u"light:red colors"});
    Integer(u"adjust-lightness", 0);
    Integer(u"adjust-saturation", -5);
    Integer(u"adjust-cyan-red", 3);
    const std::string phrases = "#11616 #11353 #11266,\r\n" + std::string("#11616  .\r\n");
    EXPECT_EQ(Text<UIColorAdjustmentsSummaryGenerator>(),
              phrases + kSeparator + "Correction: sRGB\r\n" + kSeparator + "Saturation: -5\r\nCyan-red: 3\r\n")
        << "the last phrase in the last-item pattern; missing words are empty; 0 gives no line";
    features.Support(652);
    features.SetOption(u"zdrv-device-black-and-white-only", u"black-and-white-only-enabled");
    EXPECT_EQ(Text<UIColorAdjustmentsSummaryGenerator>(), phrases + kSeparator + "Correction: sRGB\r\n")
        << "black and white only: no saturation or colour balance";
}

TEST_F(UIColorSummary, CorrectionListsSetOptions) {
    features.Support(143);
    features.Support(117);
    Integer(u"adjust-contrast", 4);
    EXPECT_EQ(Text<UIColorCorrectionSummaryGenerator>(), "");
    features.SetOption(u"trapping", u"all");
    features.SetOption(u"zdrv-color-output-correction", u"srgb");
    EXPECT_EQ(Text<UIColorCorrectionSummaryGenerator>(), "Correction: sRGB\r\nTrapping: All\r\n");
}

TEST_F(UIColorSummary, ProductionFullAndHighlightColour) {
    for (const char16_t* feature : {u"adjust-contrast", u"trap-width-fast", u"trap-width-slow"}) features.Support(feature);
    EXPECT_EQ(Text<UIWYRFullColorSummaryGenerator>(), "#400");
    EXPECT_EQ(Text<UIWYRHighlightColorSummaryGenerator>(), "#400");
    ListOfValuesRef exceptions = features.GetListOfValues(Path({u"page-overrides"}));
    exceptions.CreateFeature();
    EXPECT_EQ(Text<UIWYRFullColorSummaryGenerator>(exceptions.GetListOfFeatures(0)), "#10134");
    EXPECT_EQ(Text<UIWYRHighlightColorSummaryGenerator>(exceptions.GetListOfFeatures(0)), "#10134");

    features.GetIntegerFeature(Path({u"adjust-contrast"})).SetValue(-2);
    features.GetIntegerFeature(Path({u"trap-width-fast"})).SetValue(1);
    features.GetIntegerFeature(Path({u"trap-width-slow"})).SetValue(2);
    features.SetOption(u"trapping", u"off");
    EXPECT_EQ(Text<UIWYRFullColorSummaryGenerator>(), "Contrast: -2\r\nTrapping: Off\r\n");
    features.SetOption(u"trapping", u"all");
    EXPECT_EQ(Text<UIWYRFullColorSummaryGenerator>(), "Contrast: -2\r\nTrapping: All\r\nFast: 1\r\nSlow: 2\r\n");
}

TEST_F(UIColorSummary, NaturalLanguagePhraseParts) {
    EXPECT_EQ(Nl(17), "#11318") << "no colour";
    EXPECT_EQ(Nl(18), "#11328");
    EXPECT_EQ(Nl(19), "#11337");
    features.GetOptionFeature(Numbered(2258)).SetValue(ValueId(V(20253)));
    EXPECT_EQ(Nl(17), "#11418") << "red without a modifier";
    features.GetOptionFeature(Numbered(2257)).SetValue(ValueId(V(20229)));
    EXPECT_EQ(Nl(17), "#11420") << "light red";
    features.GetOptionFeature(Numbered(2259)).SetValue(ValueId(V(20265)));
    features.GetOptionFeature(Numbered(2260)).SetValue(ValueId(V(20279)));
    EXPECT_EQ(Nl(18), "#11331");
    EXPECT_EQ(Nl(19), "#11338");
    EXPECT_EQ(Nl(20), "");
    EXPECT_EQ(T(LoadMagnitudeMenuText(20999)), "") << "outside the table";
    EXPECT_EQ(T(LoadColorRowText(20253, 20229)), "#11616");
}

}  // namespace

}  // namespace ui_color_summary_generators_test
