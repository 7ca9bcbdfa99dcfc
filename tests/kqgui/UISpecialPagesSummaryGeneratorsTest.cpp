// The one-line descriptions of covers, inserts and page exceptions over the
// test data model and the summary definition of page 9 of
// tests/fixtures/pages/special-pages.txt, with a text table that names every
// text by its number ("#308").
#include <gtest/gtest.h>

#include <string>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/UIContainerData.h"
#include "uicomponent/UIControlData.h"
#include "uicomponent/UIMoleculeData.h"
#include "uicomponent/UISpecialPagesSummaryGenerators.h"
#include "uicomponent/UISummaryTextHelper.h"
#include "utilities/utilitiesdll/Dimension.h"
#include "utilities/utilitiesdll/ProductStringLoader.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"

namespace ui_special_pages_summary_generators_test {

using namespace kqguitest;

namespace {

std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

FeatureId F(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }
ValueId V(int number) { return ValueId(static_cast<DataModelIds::tagValueEnum>(number)); }

enum : int {
    kSides = 46, kShiftX1 = 95, kShiftY1 = 96, kShiftX2 = 97, kShiftY2 = 98, kTrapping = 117, kLightness = 120,
    kMedia = 162, kMediaKey = 163, kSize = 168, kColor = 174, kType = 175, kOrderCount = 176, kCoverType = 186,
    kInsertCount = 190, kPageOverrides = 199, kInsertSheet = 200, kMediaCol = 210, kFamily = 285,
    kShiftOptions = 431, kEffectiveCol = 477,
    kOneSided = 5420, kTwoSidedLong = 5421, kPrintNone = 5950, kPrintFront = 5951, kAll = 6000, kWhite = 6751,
    kPink = 6752, kOrderedStock = 6865, kIndependent = 8170, kPostFuserInserter = 8260, kQuenta = 8430,
    kOstrel = 8431, kPreCutTabsMedia = 9156, kOrderedStockMedia = 9258,
};

struct UISpecialPagesSummaryGeneratorsTest : ::testing::Test {
    void SetUp() override {
        std::string lines = "11002\t in\n164\t mm\n";
        for (int n : {10078, 10128, 10146, 10158, 10159, 10161, 11041, 40130, 40252, 40253, 308, 1406, 1431, 400, 10133})
            lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XSPG", lines);
        strings.SetStringForValue(kPostFuserInserter, CZString(u"Inserter tray"));
    }
    const UISummaryControlData* control() {
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(0));
    }
    // Item 0 of a list, or a cover collection.
    static FeatureIdWithContext Item(int list) {
        FeatureIdWithContext path;
        if (list == kPageOverrides || list == kInsertSheet)
            path.PushFeature(F(list), ListOfValuesItemId(0));
        else
            path.PushFeature(F(list));
        return path;
    }
    static FeatureIdWithContext In(FeatureIdWithContext path, std::initializer_list<int> members) {
        for (int member : members) path.PushFeature(F(member));
        return path;
    }
    void SetOption(const FeatureIdWithContext& path, int value) { features.GetOptionFeature(path).SetValue(V(value)); }
    std::string Exception() {
        UIExceptionSummaryGenerator generator(control(), &features, &generatorStrings, features.GetFeatures());
        return T(generator.getExceptionText(features.GetListOfFeatures(Item(kPageOverrides))));
    }
    std::string Insert(int quantity) {
        UIInsertSummaryGenerator generator(control(), &features, &generatorStrings, features.GetFeatures());
        return T(generator.getInsertText(features.GetListOfFeatures(Item(kInsertSheet)), quantity));
    }
    std::string Cover() {
        UICoverSummaryGenerator generator(control(), &features, &generatorStrings, features.GetFeatures());
        return T(generator.getCoverText(features.GetListOfFeatures(Item(197))));
    }
    std::string Amount(int feature) {
        const UISummaryTextHelper helper(control(), &features, &generatorStrings, features.GetFeatures());
        return T(helper.shiftAmountText(In(Item(kPageOverrides), {feature})));
    }

    ScopedFixtureRoot root{"special-pages"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    UIDataDrivenStringGenerator generatorStrings{features, &strings, nullptr};
};

}  // namespace

TEST_F(UISpecialPagesSummaryGeneratorsTest, TheTablesHoldThePartsGroupsAndPaths) {
    int groups = 0;
    const SpecialPagesTextGroup* exception = UISpecialPagesSummaryGenerator::ExceptionTable(groups);
    ASSERT_EQ(groups, 7);
    const unsigned labels[] = {0, 0, 0, 10146, 308, 1431, 1406};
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
    const int kinds[] = {20, 7, 5, 6, 9, 10, 8, 1, 1, 1};
    for (int row = 0; row < 10; ++row) {
        std::u16string path;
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
    EXPECT_EQ(insert[1].rows, exception[1].rows) << "one paper group";
    const SpecialPagesTextGroup* cover = UISpecialPagesSummaryGenerator::CoverTable(groups);
    ASSERT_EQ(groups, 2);
    EXPECT_EQ(F(cover[0].rows[0].featurePath[0]).GetUniqueName(), CZString(u"cover-type"));
    EXPECT_EQ(cover[0].rows[0].rowKind, 14);
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, GroupsWithoutPiecesAddNothingAndSeparatorsOnlyJoin) {
    for (int feature : {int(kSides), int(kColor), int(kTrapping), int(kLightness), int(kSize), 115, 87})
        features.Support(feature);
    EXPECT_EQ(Exception(), "") << "everything unspecified: the empty text";
    SetOption(In(Item(kPageOverrides), {kMediaCol, kColor}), kWhite);
    EXPECT_EQ(Exception(), "White") << "only the paper changes: the paper pieces alone";
    SetOption(In(Item(kPageOverrides), {kSides}), kTwoSidedLong);
    EXPECT_EQ(Exception(), "Two-sided;  White");
    SetOption(In(Item(kPageOverrides), {kTrapping}), kAll);
    EXPECT_EQ(Exception(), "Two-sided;  White;  #308;  Trapping: All") << "a labelled group: label, \";  \", piece";
    features.GetIntegerFeature(In(Item(kPageOverrides), {kLightness})).SetValue(10);
    EXPECT_EQ(Exception(), "Two-sided;  White;  #308;  Trapping: All, Lightness: 10");
    features.GetOptionFeature(In(Item(kPageOverrides), {kSides})).SetIsSpecified(false);
    SetOption(In(Item(kPageOverrides), {kMediaCol, kColor}), kPink);
    EXPECT_EQ(Exception(), "Colour: " + T(generatorStrings.valueText(V(kPink).GetValueEnum())) +
                               ";  #308;  Trapping: All, Lightness: 10")
        << "a colour without its own text: label and the value's words";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnInsertShowsItsOwnQuantityWhateverItsCountHolds) {
    features.Support(kInsertCount);
    features.GetIntegerFeature(In(Item(kInsertSheet), {kInsertCount})).SetValue(5);
    EXPECT_EQ(Insert(3), "#10078 [3]");
    features.supported.erase(static_cast<DataModelIds::tagFeatureEnum>(kInsertCount));
    EXPECT_EQ(Insert(3), "") << "an unsupported count gives no piece";

    features.Support(kInsertCount);
    UISpecialPagesSummaryGenerator plain(control(), &features, &generatorStrings, features.GetFeatures());
    EXPECT_EQ(T(plain.countText(features.GetIntegerFeature(In(Item(kInsertSheet), {kInsertCount})))), "#10078 [5]")
        << "the base's count text reads the feature";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, CoversByFamily) {
    features.Support(kCoverType);
    SetOption(In(Item(197), {kCoverType}), kPrintNone);
    SetOption(Path({u"zdrv-printer-controller-family"}), kQuenta);
    EXPECT_EQ(Cover(), "#40130");
    SetOption(In(Item(197), {kCoverType}), kPrintFront);
    EXPECT_EQ(Cover(), "#10161");
    SetOption(Path({u"zdrv-printer-controller-family"}), kOstrel);
    EXPECT_EQ(Cover(), "Front printed") << "the summary entry's text";
    SetOption(In(Item(197), {kCoverType}), kPrintNone);
    EXPECT_EQ(Cover(), "Unprinted");
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnInsertsPaperNamesTheInserterTheKeyOrTheMedia) {
    features.Support(kMedia);
    SetOption(In(Item(kInsertSheet), {kMedia}), kPostFuserInserter);
    EXPECT_EQ(Insert(1), "Inserter tray") << "the product's text, without #11041";
    SetOption(In(Item(kInsertSheet), {kMedia}), kPreCutTabsMedia);
    EXPECT_EQ(Insert(1), "#11041 " + T(generatorStrings.valueText(V(kPreCutTabsMedia).GetValueEnum())));
    SetOption(In(Item(kInsertSheet), {kMediaCol, kMediaKey}), kOrderedStockMedia);
    EXPECT_EQ(Insert(1), "#11041 " + T(generatorStrings.valueText(V(kOrderedStockMedia).GetValueEnum())))
        << "the key before the media";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, OrderedStockShowsItsOrderCount) {
    features.Support(kType);
    features.Support(kOrderCount);
    SetOption(In(Item(kPageOverrides), {kEffectiveCol, kMediaCol, kType}), kOrderedStock);
    features.GetIntegerFeature(In(Item(kPageOverrides), {kMediaCol, kOrderCount})).SetValue(5);
    EXPECT_EQ(Exception(), "Ordered stock (5)");
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnImageShiftShowsSideTwoOnlyForTwoSidedPages) {
    features.Support(kShiftOptions);
    SetOption(In(Item(kPageOverrides), {kShiftOptions}), kIndependent);
    for (int shift : {kShiftX1, kShiftY1, kShiftX2, kShiftY2})
        features.GetDimensionFeature(In(Item(kPageOverrides), {shift}))
            .SetValue(Dimension(1000.0 * shift, Dimension::THOUSANDTHS_OF_MILLIMETERS));
    const std::string side1 =
        "#10146;  #10128: #10158 #40252 " + Amount(kShiftX1) + ",  #40253 " + Amount(kShiftY1);
    const std::string side2 = ", #10159 #40252 " + Amount(kShiftX2) + ",  #40253 " + Amount(kShiftY2);
    EXPECT_NE(Amount(kShiftX1), Amount(kShiftX2));
    SetOption(In(Item(kPageOverrides), {kSides}), kOneSided);
    SetOption(Path({u"sides"}), kTwoSidedLong);
    EXPECT_EQ(Exception(), side1) << "the item's own sides, one-sided";
    features.GetOptionFeature(In(Item(kPageOverrides), {kSides})).SetIsSpecified(false);
    EXPECT_EQ(Exception(), side1 + side2) << "unspecified sides: the job's, two-sided";
    features.GetOptionFeature(In(Item(kPageOverrides), {kShiftOptions})).SetIsSpecified(false);
    EXPECT_EQ(Exception(), "") << "no image-shift option: no piece";
}

TEST_F(UISpecialPagesSummaryGeneratorsTest, AnUnspecifiedSizeGivesNoPiece) {
    features.Support(kSize);
    EXPECT_EQ(Exception(), "");
    features.GetOptionFeature(In(Item(kPageOverrides), {kEffectiveCol, kMediaCol, kSize}))
        .SetValue(Value(u"zdrv-media-size-option", u"Mixed_Sizes"));
    EXPECT_EQ(Exception(), "Mixed_Sizes");
}

}  // namespace ui_special_pages_summary_generators_test
