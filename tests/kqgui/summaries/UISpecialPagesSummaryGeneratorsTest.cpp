// The one-line descriptions of covers, inserts and page exceptions over the
// test data model and the summary definition of page 9 of
// tests/fixtures/pages/special-pages.txt, with a text table that names every
// text by its number ("#308").
#include <gtest/gtest.h>

#include <string>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/summaries/UISpecialPagesSummaryGenerators.h"
#include "uicomponent/summaries/UISummaryTextHelper.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_special_pages_summary_generators_test {

using namespace kqguitest;

namespace {

std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

// Plain ints serve as ids throughout these tests; the cast does no range check, so pass numbers
// that are real features.
FeatureId F(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }
ValueId V(int number) { return ValueId(static_cast<DataModelIds::tagValueEnum>(number)); }

// Fixture for the three kinds of special page. Tests write features under item 0 of a list, or
// under the cover collection, and then call Exception, Insert or Cover, which run the matching
// generator over that same item.
struct UISpecialPagesSummaryGeneratorsTest : ::testing::Test {
    void SetUp() override {
        // The two unit texts keep real words with their leading blank, since they follow a number;
        // the texts in the loop read as "#" and their number.
        std::string lines = "11002\t in\n164\t mm\n";
        for (int n : {10078, 10128, 10146, 10158, 10159, 10161, 11041, 40130, 40252, 40253, 308, 1406, 1431, 400, 10133})
            lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XSPG", lines);
        // A text held by the product's string loader instead of the numbered table, so a test can
        // tell which of the two sources was used.
        strings.SetStringForValue(ValueIds::kMedia_PostFuserInserter, CZString(u"Inserter tray"));
    }
    // Control 0 is the summary definition that the generators and the text helper below are given.
    const UISummaryControlData* control() {
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(0));
    }
    // Item 0 of a list, or a cover collection.
    static FeatureIdWithContext Item(int list) {
        FeatureIdWithContext path;
        // A list needs an item id on its path step, a collection does not. Item(kPageOverrides) is
        // therefore one step with item 0, while Item(197) is the bare feature.
        if (list == FeatureIds::kPageOverrides || list == FeatureIds::kInsertSheet)
            path.PushFeature(F(list), ListOfValuesItemId(0));
        else
            path.PushFeature(F(list));
        return path;
    }
    // Takes the path by value, so the caller's path stays as it was. In(Item(kPageOverrides),
    // {kMediaCol, kMediaColor}) gives three steps: the list with item 0, the media collection, the
    // colour.
    static FeatureIdWithContext In(FeatureIdWithContext path, std::initializer_list<int> members) {
        for (int member : members) path.PushFeature(F(member));
        return path;
    }
    // Goes through the feature reference, as the generators' input does; a test can later withdraw
    // the value with SetIsSpecified(false).
    void SetOption(const FeatureIdWithContext& path, int value) { features.GetOptionFeature(path).SetValue(V(value)); }
    std::string Exception() {
        // The generator and its list of features are made anew here, so a test may change features
        // between two calls and see the new text.
        UIExceptionSummaryGenerator generator(control(), &features, &generatorStrings, features.GetFeatures());
        return T(generator.getExceptionText(features.GetListOfFeatures(Item(FeatureIds::kPageOverrides))));
    }
    // The quantity is handed over separately from the insert's count feature, so a test can make
    // the two disagree.
    std::string Insert(int quantity) {
        UIInsertSummaryGenerator generator(control(), &features, &generatorStrings, features.GetFeatures());
        return T(generator.getInsertText(features.GetListOfFeatures(Item(FeatureIds::kInsertSheet)), quantity));
    }
    std::string Cover() {
        UICoverSummaryGenerator generator(control(), &features, &generatorStrings, features.GetFeatures());
        // 197 is the cover collection, whose members are read without an item id.
        return T(generator.getCoverText(features.GetListOfFeatures(Item(197))));
    }
    // Formats one shift amount through the text helper, so that expected strings need not spell
    // out the number format or the unit.
    std::string Amount(int feature) {
        const UISummaryTextHelper helper(control(), &features, &generatorStrings, features.GetFeatures());
        return T(helper.shiftAmountText(In(Item(FeatureIds::kPageOverrides), {feature})));
    }

    ScopedFixtureRoot root{"special-pages"};
    // The members below build on one another: strings is constructed from facts, and
    // generatorStrings from features and the address of strings. Keep this order when adding
    // members.
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    UIDataDrivenStringGenerator generatorStrings{features, &strings, nullptr};
};

TEST_F(UISpecialPagesSummaryGeneratorsTest, TheTablesHoldThePartsGroupsAndPaths) {
    // The table functions write their group count here, so one variable serves all three tables,
    // and the count must be checked before the next call overwrites it.
    int groups = 0;
    const SpecialPagesTextGroup* exception = UISpecialPagesSummaryGenerator::ExceptionTable(groups);
    // An assertion that ends the test, because the loop below indexes two arrays of seven entries
    // with this count.
    ASSERT_EQ(groups, 7);
    // The first three groups have label 0. In the texts expected further down, sides and paper
    // accordingly appear without a heading, while trapping comes after "#308".
    const unsigned labels[] = {0, 0, 0, 10146, 308, 1431, 1406};
    // Forty rows in all: 1 + 10 + 1 + 6 + 15 + 3 + 4.
    const int rows[] = {1, 10, 1, 6, 15, 3, 4};
    for (int group = 0; group < groups; ++group) {
        EXPECT_EQ(exception[group].label, labels[group]) << group;
        EXPECT_EQ(exception[group].rowCount, rows[group]) << group;
    }
    // The paper group, shared, by keyword.
    const char16_t* paper[] = {u"media", u"zdrv-effective-col/media-col/zdrv-media-size-option",
                               u"media-col/media-color", u"zdrv-effective-col/media-col/media-type",
                               u"media-col/zdrv-media-weight-option", u"media-col/media-hole-count",
                               u"media-col/zdrv-media-coating", u"media-col/media-tooth", u"media-col/media-grain",
                               u"media-col/media-description"};
    // Runs parallel to paper: row 2, "media-col/media-color", must have kind 5. A row inserted in
    // the table shifts both arrays.
    const int kinds[] = {20, 7, 5, 6, 9, 10, 8, 1, 1, 1};
    for (int row = 0; row < 10; ++row) {
        std::u16string path;
        // Joins the names of the path's features with slashes, with none before the first, so the
        // two ids of row 2 read "media-col/media-color". Comparing names shows a wrong step more
        // clearly than comparing numbers.
        for (int at = 0; at < exception[1].rows[row].pathLength; ++at) {
            if (at) path += u"/";
            path += F(exception[1].rows[row].featurePath[at]).GetUniqueName().c_str();
        }
        EXPECT_EQ(path, paper[row]) << row;
        EXPECT_EQ(exception[1].rows[row].rowKind, kinds[row]) << row;
    }
    const SpecialPagesTextGroup* insert = UISpecialPagesSummaryGenerator::InsertTable(groups);
    ASSERT_EQ(groups, 2);
    EXPECT_EQ(F(insert[0].rows[0].featurePath[0]).GetUniqueName(), CZString(u"insert-count"));
    // Compares addresses, not contents: the insert table must point at the very rows of the
    // exception table, so a change to the paper rows reaches both.
    EXPECT_EQ(insert[1].rows, exception[1].rows) << "one paper group";
    const SpecialPagesTextGroup* cover = UISpecialPagesSummaryGenerator::CoverTable(groups);
    ASSERT_EQ(groups, 2);
    EXPECT_EQ(F(cover[0].rows[0].featurePath[0]).GetUniqueName(), CZString(u"cover-type"));
    EXPECT_EQ(cover[0].rows[0].rowKind, 14);
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, GroupsWithoutPiecesAddNothingAndSeparatorsOnlyJoin) {
    // Support makes the features available but gives them no value, which is what the first
    // expectation needs: seven supported features and still no text.
    for (int feature :
         {FeatureIds::kSides, FeatureIds::kMediaColor, FeatureIds::kTrapping, FeatureIds::kAdjustLightness,
          FeatureIds::kZdrvMediaSizeOption, FeatureIds::kColorEffectsType, FeatureIds::kAntiAliasing})
        features.Support(feature);
    EXPECT_EQ(Exception(), "") << "everything unspecified: the empty text";
    SetOption(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kMediaCol, FeatureIds::kMediaColor}),
              ValueIds::kMediaColor_White);
    EXPECT_EQ(Exception(), "White") << "only the paper changes: the paper pieces alone";
    SetOption(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kSides}), ValueIds::kSides_TwoSidedLongEdge);
    // Groups are joined by a semicolon and two blanks. The sides group comes before the paper
    // group although the colour was set first, so the order is the table's.
    EXPECT_EQ(Exception(), "Two-sided;  White");
    SetOption(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kTrapping}), ValueIds::kTrapping_All);
    EXPECT_EQ(Exception(), "Two-sided;  White;  #308;  Trapping: All") << "a labelled group: label, \";  \", piece";
    features.GetIntegerFeature(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kAdjustLightness})).SetValue(10);
    // Trapping and lightness belong to one group, so a comma joins them and the heading "#308"
    // appears once.
    EXPECT_EQ(Exception(), "Two-sided;  White;  #308;  Trapping: All, Lightness: 10");
    // Withdraws the sides, so the text now has to begin with the paper and no separator may be
    // left in front.
    features.GetOptionFeature(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kSides})).SetIsSpecified(false);
    SetOption(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kMediaCol, FeatureIds::kMediaColor}),
              ValueIds::kMediaColor_Pink);
    // White showed as its bare name, but pink gets the label "Colour: ". The expected words come
    // from valueText, so the test depends on the form of the piece and not on the wording.
    EXPECT_EQ(Exception(), "Colour: " + T(generatorStrings.valueText(V(ValueIds::kMediaColor_Pink).GetValueEnum())) +
                               ";  #308;  Trapping: All, Lightness: 10")
        << "a colour without its own text: label and the value's words";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnInsertShowsItsOwnQuantityWhateverItsCountHolds) {
    features.Support(FeatureIds::kInsertCount);
    // The feature holds 5 while the caller passes 3; the text must show the 3.
    features.GetIntegerFeature(In(Item(FeatureIds::kInsertSheet), {FeatureIds::kInsertCount})).SetValue(5);
    EXPECT_EQ(Insert(3), "#10078 [3]");
    // The value 5 stays set. Support alone decides here whether the piece appears.
    features.supported.erase(FeatureIds::kInsertCount);
    EXPECT_EQ(Insert(3), "") << "an unsupported count gives no piece";

    features.Support(FeatureIds::kInsertCount);
    // Calls the base class directly, on the same feature, to show that its count text takes 5 from
    // the feature where the insert generator took the caller's quantity.
    UISpecialPagesSummaryGenerator plain(control(), &features, &generatorStrings, features.GetFeatures());
    EXPECT_EQ(
        T(plain.countText(features.GetIntegerFeature(In(Item(FeatureIds::kInsertSheet), {FeatureIds::kInsertCount})))),
        "#10078 [5]")
        << "the base's count text reads the feature";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, CoversByFamily) {
    features.Support(FeatureIds::kCoverType);
    // The type is set before the family. Cover() reads both at the time of the call, so the order
    // of these two lines does not matter.
    SetOption(In(Item(197), {FeatureIds::kCoverType}), ValueIds::kCoverType_PrintNone);
    SetOption(Path({u"zdrv-printer-controller-family"}), ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta);
    EXPECT_EQ(Cover(), "#40130");
    // Under the first family both cover types take numbered texts: 40130 for unprinted, 10161 for
    // front printed.
    SetOption(In(Item(197), {FeatureIds::kCoverType}), ValueIds::kCoverType_PrintFront);
    EXPECT_EQ(Cover(), "#10161");
    // The cover type stays at front printed and the family alone changes, so the new wording is
    // due to the family.
    SetOption(Path({u"zdrv-printer-controller-family"}), ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel);
    EXPECT_EQ(Cover(), "Front printed") << "the summary entry's text";
    SetOption(In(Item(197), {FeatureIds::kCoverType}), ValueIds::kCoverType_PrintNone);
    EXPECT_EQ(Cover(), "Unprinted");
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnInsertsPaperNamesTheInserterTheKeyOrTheMedia) {
    features.Support(FeatureIds::kMedia);
    // An insert from the inserter is named by its tray, without the "#11041 " prefix that the
    // other media get.
    SetOption(In(Item(FeatureIds::kInsertSheet), {FeatureIds::kMedia}), ValueIds::kMedia_PostFuserInserter);
    EXPECT_EQ(Insert(1), "Inserter tray") << "the product's text, without #11041";
    // This value is shown as the prefix and the value's words, which valueText supplies to the
    // expectation.
    SetOption(In(Item(FeatureIds::kInsertSheet), {FeatureIds::kMedia}), ValueIds::kMedia_PreCutTabs);
    EXPECT_EQ(Insert(1), "#11041 " + T(generatorStrings.valueText(V(ValueIds::kMedia_PreCutTabs).GetValueEnum())));
    // The media still holds pre-cut tabs from the step above. Since both are set, the changed text
    // proves that the media key wins.
    SetOption(In(Item(FeatureIds::kInsertSheet), {FeatureIds::kMediaCol, FeatureIds::kMediaKey}),
              ValueIds::kMedia_ZdrvOrderedStock);
    EXPECT_EQ(Insert(1), "#11041 " + T(generatorStrings.valueText(V(ValueIds::kMedia_ZdrvOrderedStock).GetValueEnum())))
        << "the key before the media";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, OrderedStockShowsItsOrderCount) {
    features.Support(FeatureIds::kMediaType);
    features.Support(FeatureIds::kMediaOrderCount);
    // The type is read from the effective collection but the order count from the item's own
    // media-col, so the two values go in on different paths.
    SetOption(In(Item(FeatureIds::kPageOverrides),
                 {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}),
              ValueIds::kMediaType_ZdrvOrderedStock);
    features
        .GetIntegerFeature(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kMediaCol, FeatureIds::kMediaOrderCount}))
        .SetValue(5);
    // The count 5 is put in brackets after the type's name instead of becoming a piece of its own.
    EXPECT_EQ(Exception(), "Ordered stock (5)");
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnImageShiftShowsSideTwoOnlyForTwoSidedPages) {
    features.Support(FeatureIds::kZdrvImageShiftOptions);
    SetOption(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kZdrvImageShiftOptions}),
              ValueIds::kZdrvImageShiftOptions_ImageShiftIndependent);
    // Each shift gets its own feature number in millimetres: feature n is set to 1000 * n
    // thousandths, which is n mm. The four amounts therefore differ, and a swapped side or axis
    // changes the text.
    for (int shift : {FeatureIds::kXSide1ImageShift, FeatureIds::kYSide1ImageShift, FeatureIds::kXSide2ImageShift,
                      FeatureIds::kYSide2ImageShift})
        features.GetDimensionFeature(In(Item(FeatureIds::kPageOverrides), {shift}))
            .SetValue(Dimension(1000.0 * shift, Dimension::THOUSANDTHS_OF_MILLIMETERS));
    // Expected text for side 1: the group's heading, the option's label, the side, then the x and
    // y amounts.
    const std::string side1 = "#10146;  #10128: #10158 #40252 " + Amount(FeatureIds::kXSide1ImageShift) + ",  #40253 " +
                              Amount(FeatureIds::kYSide1ImageShift);
    // Side 2 is joined to side 1 with a comma and does not repeat the heading or the label.
    const std::string side2 = ", #10159 #40252 " + Amount(FeatureIds::kXSide2ImageShift) + ",  #40253 " +
                              Amount(FeatureIds::kYSide2ImageShift);
    // Guards the test itself: if both sides gave the same amount, showing the wrong side would go
    // unnoticed.
    EXPECT_NE(Amount(FeatureIds::kXSide1ImageShift), Amount(FeatureIds::kXSide2ImageShift));
    // The item says one-sided and the job, on the next line, says two-sided. The conflict shows
    // which of them decides.
    SetOption(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kSides}), ValueIds::kSides_OneSided);
    SetOption(Path({u"sides"}), ValueIds::kSides_TwoSidedLongEdge);
    EXPECT_EQ(Exception(), side1) << "the item's own sides, one-sided";
    // With the item's own sides withdrawn, the job's two-sided value applies and the side 2 text
    // is added.
    features.GetOptionFeature(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kSides})).SetIsSpecified(false);
    EXPECT_EQ(Exception(), side1 + side2) << "unspecified sides: the job's, two-sided";
    // The four amounts stay set. Without the option they must add nothing, not even the group's
    // heading.
    features.GetOptionFeature(In(Item(FeatureIds::kPageOverrides), {FeatureIds::kZdrvImageShiftOptions}))
        .SetIsSpecified(false);
    EXPECT_EQ(Exception(), "") << "no image-shift option: no piece";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnUnspecifiedSizeGivesNoPiece) {
    features.Support(FeatureIds::kZdrvMediaSizeOption);
    EXPECT_EQ(Exception(), "");
    // The size row reads the effective collection, as its path in the exception table shows, so
    // the value is set there and not under media-col directly.
    features
        .GetOptionFeature(In(Item(FeatureIds::kPageOverrides),
                             {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}))
        .SetValue(Value(u"zdrv-media-size-option", u"Mixed_Sizes"));
    EXPECT_EQ(Exception(), "Mixed_Sizes");
}

}  // namespace

}  // namespace ui_special_pages_summary_generators_test
