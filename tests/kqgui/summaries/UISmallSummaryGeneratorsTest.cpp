// The single-value, saved-settings and form-name summaries over the test data
// model and the "summaries" page fixture.
#include <gtest/gtest.h>

#include <string>
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/summaries/UISmallSummaryGenerators.h"

namespace ui_small_summary_generators_test {

using namespace kqguitest;

namespace {

// Turns a CZString into a std::string so that gtest can compare it with plain literals.
std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

// Fixture that runs one summary generator on one control of the page's first molecule. A test
// changes feature values, calls Text with a control index, and compares the text that comes back.
struct UISmallSummaryGenerators : ::testing::Test {
    void SetUp() override {
        std::string lines;
        // The table maps a number to "#" and itself, so 10133 reads "#10133". An expectation then
        // shows which text number was chosen, whatever its wording.
        for (int n : {201, 400, 10133, 31584}) lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XSMS", lines);
    }
    // An index past the end throws from at(); a control of another type gives null from the cast.
    const UISummaryControlData* control(size_t index) {
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(index));
    }
    template <class G>
    std::string Text(size_t index) {
        // Built afresh for the call, so the text follows the features as they stand at that
        // moment.
        G generator(control(index), &features, &strings, features.GetFeatures());
        return T(generator.generate());
    }
    // Member order matters: the fixture root is set up before the model is built, and strings is
    // constructed from features, which must exist first.
    ScopedFixtureRoot root{"summaries"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
};

TEST_F(UISmallSummaryGenerators, SingleValueDropsTheLineBreak) {
    EXPECT_EQ(Text<UISingleValueSummaryGenerator>(2), "Sides: #10133")
        << "an unset option gives its labelled line with the default text, not a keyword";
    // Once the option has a value, the "Sides:" label goes and the value's own text stands alone.
    features.SetOption(u"sides", u"one-sided");
    EXPECT_EQ(Text<UISingleValueSummaryGenerator>(2), "One");
    EXPECT_EQ(Text<UISingleValueSummaryGenerator>(3), "#10133") << "an unset size gives the default text";
    // Both the application's and the effective size get the same value, so the different texts of
    // controls 3 and 4 come from the controls, not from the data.
    features.GetOptionFeature(Path({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}))
        .SetValue(Value(u"zdrv-media-size-option", u"Mixed_Sizes"));
    features.GetOptionFeature(Path({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}))
        .SetValue(Value(u"zdrv-media-size-option", u"Mixed_Sizes"));
    EXPECT_EQ(Text<UISingleValueSummaryGenerator>(3), "#31584") << "mixed sizes of the application's paper";
    EXPECT_EQ(Text<UISingleValueSummaryGenerator>(4), "Mixed_Sizes") << "elsewhere the display string";
}

TEST_F(UISmallSummaryGenerators, SavedSettingsFormNameAndNamedPaper) {
    // No saved setting has been stored yet, so the summary is empty rather than a default text.
    EXPECT_EQ(Text<UISavedSettingsSummaryGenerator>(0), "");
    features.GetStringFeature(Numbered(FeatureIds::kZdrvPrivUiSavedSettingString)).SetValue(CZString(u"Draft, duplex"));
    EXPECT_EQ(Text<UISavedSettingsSummaryGenerator>(0), "Draft, duplex");

    EXPECT_EQ(Text<UIFormNameSummaryGenerator>(0), "#201") << "no background form";
    FeatureIdWithContext name;
    // The path is item 0 of forms-col, then its form-name.
    name.PushFeature(FeatureId(CZString(u"forms-col")), ListOfValuesItemId(0)).PushFeature(FeatureId(CZString(u"form-name")));
    features.GetStringFeature(name).SetValue(CZString(u"Letterhead"));
    EXPECT_EQ(Text<UIFormNameSummaryGenerator>(0), "Letterhead");
    // Sets an empty string over the earlier name: the fallback to text 201 must depend on the
    // content, not just on a value having been set.
    features.GetStringFeature(name).SetValue(CZString());
    EXPECT_EQ(Text<UIFormNameSummaryGenerator>(0), "#201") << "an empty name";

    EXPECT_EQ(Text<UINamedPaperSummaryGenerator>(0), "Testing");
}

}  // namespace

}  // namespace ui_small_summary_generators_test
