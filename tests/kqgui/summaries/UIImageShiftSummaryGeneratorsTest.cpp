// The image-shift summaries of the page and of the dialog over the test data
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
#include "uicomponent/summaries/UIImageShiftSummaryGenerators.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/summaries/UISummaryTextHelper.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_image_shift_summary_generators_test {

using namespace kqguitest;

namespace {

// Checks the texts that the two image-shift generators and the coating helper write for two
// controls of one page fixture. Tests change features on the shared feature services, and Text()
// builds a new generator on each call, so an expectation sees what the lines above it in the test
// have set. Axis names, units and the default text come from the text table installed in SetUp.
std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

struct UIImageShiftSummary : ::testing::Test {
    void SetUp() override {
        UseTextTable("XSHF", "164\t mm\n11002\t in\n10133\t#10133\n40252\tX\n40253\tY\n");
    }
    const UISummaryControlData* control(size_t index) {
        // A control of another type gives null here instead of failing, so the index has to follow
        // the order of controls in the fixture.
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(index));
    }
    // The generator class is a parameter, so the page and the dialog summary run over the same
    // control and features.
    template <class G = UIImageShiftSummaryGenerator>
    std::string Text(size_t index = 7) {
        G generator(control(index), &features, &strings, features.GetFeatures());
        return T(generator.generate());
    }
    void Shift(const char16_t* feature, double millimetres) {
        features.GetDimensionFeature(Path({feature})).SetValue(Dimension(millimetres, Dimension::MILLIMETERS));
    }
    // Members are built in this order and destroyed in reverse: the fixture root is there before
    // the page model is built and outlives it, and the string generator refers to features.
    ScopedFixtureRoot root{"summaries"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
};

TEST_F(UIImageShiftSummary, SidesFollowTheOptionsAndTheSides) {
    EXPECT_EQ(Text(), "#10133") << "unset options: the default text alone";
    features.SetOption(u"zdrv-image-shift-options", u"image-shift-independent");
    features.SetOption(u"zdrv-image-shift-units", u"drv-units-millimeters");
    Shift(u"x-side1-image-shift", 2.5);
    Shift(u"y-side1-image-shift", -1);
    Shift(u"x-side2-image-shift", 0);
    Shift(u"y-side2-image-shift", 3.25);
    const std::string side1 = "Side 1:    X 2.5 mm,  Y -1.0 mm\r\n";
    // Millimetres show one decimal, so 3.25 reads 3.3.
    const std::string side2 = "Side 2:    X 0.0 mm,  Y 3.3 mm";
    EXPECT_EQ(Text(), side1 + side2) << "unset sides count as two-sided";
    features.SetOption(u"sides", u"one-sided");
    // The line break that ends side 1 stays even when no side 2 follows.
    EXPECT_EQ(Text(), side1);
    features.SetOption(u"sides", u"two-sided-long-edge");
    EXPECT_EQ(Text(), side1 + side2);
    EXPECT_EQ(Text(8), ":    X 2.5 mm,  Y -1.0 mm\r\n" + side2) << "no side-1 entry";
    features.SetOption(u"zdrv-image-shift-units", u"drv-units-inches");
    // The stored millimetres are unchanged and converted on output with two decimals: 2.5 / 25.4 =
    // 0.098 reads 0.10, and -1 / 25.4 = -0.039 reads -0.04.
    EXPECT_EQ(Text(8), ":    X 0.10 in,  Y -0.04 in\r\nSide 2:    X 0.00 in,  Y 0.13 in");
}

TEST_F(UIImageShiftSummary, DialogLabelsTheSizeAndTheSides) {
    EXPECT_EQ(Text<UIImageShiftDlgSummaryGenerator>(), "Size: #10133\r\nSides: #10133\r\n")
        << "unset sides read as the default text, not the keyword";
    features.GetOptionFeature(Path({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}))
        .SetValue(Value(u"zdrv-media-size-option", u"Mixed_Sizes"));
    features.SetOption(u"sides", u"one-sided");
    EXPECT_EQ(Text<UIImageShiftDlgSummaryGenerator>(),
              "Size: Mixed_Sizes\r\nSides: " + T(ValueId(ValueIds::kSides_OneSided).GetDisplayString()) + "\r\n");
}

TEST_F(UIImageShiftSummary, HelperCoatingText) {
    UseTextTable("XCOA", "10176\tUncoated\n10177\tOne side\n10178\tBoth sides\n");
    const ListOfFeaturesRef top = features.GetFeatures();
    // Both helpers are built before a coating is set and asked again after the changes, so
    // coatingText has to read the current values, not those at construction.
    UISummaryTextHelper withEntry(control(8), &features, &strings, top), without(control(7), &features, &strings, top);
    EXPECT_EQ(T(withEntry.coatingText(top)), "") << "sides unset";
    features.GetOptionFeature(Path({u"media-col", u"zdrv-media-sides-coated"}))
        .SetValue(Value(u"zdrv-media-sides-coated", u"uncoated"));
    // Uncoated is written alone, with no label, even for the control that lacks a coating entry.
    EXPECT_EQ(T(without.coatingText(top)), "Uncoated");
    features.GetOptionFeature(Path({u"media-col", u"zdrv-media-sides-coated"}))
        .SetValue(Value(u"zdrv-media-sides-coated", u"two-sided"));
    features.GetOptionFeature(Path({u"media-col", u"zdrv-media-coating"}))
        .SetValue(Value(u"zdrv-media-coating", u"glossy"));
    // For coated paper the entry's label, the coating and the coated sides are joined, so this
    // needs the entry of control 8.
    EXPECT_EQ(T(withEntry.coatingText(top)), "zdrv-media-coating: " +
                                                 T(Value(u"zdrv-media-coating", u"glossy").GetDisplayString()) +
                                                 " - Both sides");
    EXPECT_EQ(T(without.coatingText(top)), "") << "no coating entry";
}

}  // namespace

}  // namespace ui_image_shift_summary_generators_test
