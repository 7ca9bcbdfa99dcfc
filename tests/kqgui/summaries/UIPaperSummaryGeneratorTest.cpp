// The paper summaries of the job and of one special page over the test data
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
#include "uicomponent/summaries/UIPaperSummaryGenerator.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_paper_summary_generator_test {

using namespace kqguitest;

namespace {

// Narrows the product's strings, so the expectations below can be plain literals.
std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

// Drives the generator with no window: SetUp fills the text table and declares the tray feature, a
// test sets features, and Text() returns the finished summary for comparison as a whole, line ends
// included.
struct UIPaperSummary : ::testing::Test {
    void SetUp() override {
        std::string lines;
        // Each id gets itself as text, so the row for 400 is "400", a tab and "#400", and an
        // expectation shows which text was picked.
        for (int n : {400, 10133, 10280, 10281, 10282}) lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XPAP", lines);
        DeclarePrivateFeature(features.GetCapabilitiesRef(), 2087, u"zdrv-priv-ui-tray", AttributeValue::AVTE_OPTION);
        // The value needs a keyword here because the tray line of the summary is expected to show
        // it as "zdrv-priv-ui-tray-1".
        features.GetCapabilitiesRef().GetOrCreateValue(FeatureId(CZString(u"zdrv-priv-ui-tray")),
                                                       CZString(u"zdrv-priv-ui-tray-1"),
                                                       ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1, nullptr);
    }
    // The control is found by position, the sixth of the first molecule, so a control inserted
    // before it in the page fixture breaks every test here. A control of another type gives null.
    const UISummaryControlData* control() {
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(5));
    }
    // Builds a new generator for each call, so nothing a generator remembers carries over from one
    // expectation to the next. The template argument lets the special page's generator run on the
    // same control and data.
    template <class G = UIPaperSummaryGenerator>
    std::string Text() {
        G generator(control(), &features, &strings, features.GetFeatures(), nullptr);
        return T(generator.generate());
    }
    void Family(const char16_t* family) { features.SetOption(u"zdrv-printer-controller-family", family); }
    // An unset value reads as the family's default text, not the keyword.
    const std::string unset = "#10133", unsetQuillsp = "#400";
    // Members are constructed in this order: the fixture root is in place before the model, and
    // features exists before strings, which takes it as an argument.
    ScopedFixtureRoot root{"summaries"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
};

TEST_F(UIPaperSummary, QuillspByNameAndWithoutJobTicket) {
    Family(u"zdrv-quillsp");
    features.Support(573);
    features.Support(572);
    features.Support(174);
    features.SetOption(u"zdrv-media-or-media-key-name", u"transparency");
    // The name line then stands alone. The size line, which shows a default text even when unset,
    // appears only once this is switched off.
    features.GetBooleanFeature(Path({u"zdrv-use-media-by-name"})).SetValue(true);
    EXPECT_EQ(Text(), "Name: transparency\r\n") << "used by name: the name alone";

    features.GetBooleanFeature(Path({u"zdrv-use-media-by-name"})).SetValue(false);
    features.Support(58);
    features.SetOption(u"zdrv-send-zelor-job-ticket", u"Off");
    EXPECT_EQ(Text(), "Name: transparency\r\nSize: #400\r\n") << "no ticket: no colour, type or weight";

    features.SetOption(u"zdrv-send-zelor-job-ticket", u"On");
    // Both the ticket option and this support change before the next check, so it does not tell
    // which of the two brings back which line.
    features.Support(179);
    EXPECT_EQ(Text(), "Name: transparency\r\nSize: #400\r\nColour: " + unsetQuillsp + "\r\nType: " + unsetQuillsp +
                          "\r\nWeight: #400\r\n");
}

TEST_F(UIPaperSummary, OtherFamiliesTrayOrSizeColourTypeAndClosingLine) {
    Family(u"zdrv-caldris");
    EXPECT_EQ(Text(), "-Size: #10133\r\n-Type: " + unset + "\r\n") << "unset size: labelled default text";

    features.Support(174);
    // The tray line takes the place of the type line. Setting VALUE_ANY further down brings the
    // type line back.
    features.GetOptionFeature(Numbered(2087)).SetValue(ValueId(ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1));
    EXPECT_EQ(Text(), "-zdrv-priv-ui-tray-1\r\n-Size: #10133\r\n") << "a tray: tray and size only";

    features.GetOptionFeature(Numbered(2087)).SetValue(ValueId(DataModelIds::VALUE_ANY));
    features.Support(272);
    features.SetOption(u"zdrv-cover-options", u"cover-front-only");
    features.Support(419);
    features.GetOptionFeature(Path({u"zdrv-separator-col", u"zdrv-transparency-separator"}))
        .SetValue(Value(u"zdrv-transparency-separator", u"transparency-separator-blank"));
    // Ends in the dash of the next line, so head + "transparency" reads "-transparency". A set
    // type shows its value alone, while an unset one keeps the label "Type: ".
    const std::string head = "-Size: #10133\r\n-Colour: " + unset + "\r\n-";
    EXPECT_EQ(Text(), head + "Type: " + unset + "\r\n-#10280") << "separators need transparencies";
    // Only the type changes here, and that moves the closing line from #10280 to #10282.
    features.GetOptionFeature(Path({u"zdrv-effective-col", u"media-col", u"media-type"}))
        .SetValue(Value(u"media-type", u"transparency"));
    EXPECT_EQ(Text(), head + "transparency\r\n-#10282");
    // Without covers the closing line is #10281. The last check gets the same text with front
    // covers on, because support for 200 has been added.
    features.SetOption(u"zdrv-cover-options", u"cover-none");
    EXPECT_EQ(Text(), head + "transparency\r\n-#10281");
    features.SetOption(u"zdrv-cover-options", u"cover-front-only");
    features.Support(200);
    EXPECT_EQ(Text(), head + "transparency\r\n-#10281") << "with insert sheets covers are not counted";
}

TEST_F(UIPaperSummary, SpecialPageLeavesOutUnsetValuesAndTheClosingLine) {
    features.Support(272);
    // The unset size, type and colour give no lines here, unlike in the job's summary. The single
    // default text comes without dash or line end.
    features.SetOption(u"zdrv-cover-options", u"cover-front-only");
    EXPECT_EQ(Text<UISPPaperSummaryGenerator>(), "#10133") << "nothing shows: the default text";
    features.GetOptionFeature(Path({u"zdrv-effective-col", u"media-col", u"media-type"}))
        .SetValue(Value(u"media-type", u"transparency"));
    EXPECT_EQ(Text<UISPPaperSummaryGenerator>(), "-transparency\r\n");
}

TEST_F(UIPaperSummary, FamilyIsReadOnce) {
    Family(u"zdrv-caldris");
    // Kept across the change of family on purpose, since Text() would build a new generator and
    // hide what is being tested.
    UIPaperSummaryGenerator generator(control(), &features, &strings, features.GetFeatures(), nullptr);
    const std::string first = T(generator.generate());
    EXPECT_EQ(first, "-Size: #10133\r\n-Type: " + unset + "\r\n");
    // Afterwards the old generator mixes both: the leading dash belongs to the first family, while
    // #400 instead of #10133 follows the new one. The new generator drops the dash too.
    Family(u"zdrv-quillsp");
    EXPECT_EQ(T(generator.generate()), "-Size: #400\r\n-Type: " + unsetQuillsp + "\r\n")
        << "still the lines of the first family (the default text follows the data model)";
    EXPECT_EQ(Text(), "Size: #400\r\nType: " + unsetQuillsp + "\r\n") << "a new generator reads the family";
}

}  // namespace

}  // namespace ui_paper_summary_generator_test
