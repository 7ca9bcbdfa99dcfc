// The product-dependent texts of the string generator over the test data
// model, with a text table that names every text by its number.
#include <gtest/gtest.h>

#include <string>
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

namespace ui_data_driven_string_generator_test {

using namespace kqguitest;
using Group = UIDataDrivenStringGenerator::ProductionGroup;

namespace {

// "#n" for every text these tests name.
void UseNumberedTexts() {
    // Each row is a number, a tab, the text and a newline. The loop gives 1600 the text "#1600",
    // so an expected string in a test shows which number the generator looked up. A test that
    // expects a further number needs its row here first.
    std::string lines;
    for (int n : {300, 400, 1375, 40047, 1598, 1600, 10133, 10134, 10135, 10293, 14005, 10349, 10523, 41300, 41308})
        lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
    // These rows cannot all echo their number: 1389 needs two %s places for the bounds of a page
    // range, and 12000 supplies the unit behind the gutter figures.
    lines += "1389\tpages %s to %s\n12000\tpt\n10229\t#10229\n10230\t#10230\n";
    UseTextTable("XGEN", lines);
}

std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

// The cast is unchecked, so a mistyped number compiles and reaches the generator as a different
// value.
DataModelIds::tagValueEnum V(int value) { return static_cast<DataModelIds::tagValueEnum>(value); }
DataModelIds::tagFeatureEnum V2F(int feature) { return static_cast<DataModelIds::tagFeatureEnum>(feature); }

// The generator is built once per test from the features and the product's address, so both
// members must stay declared before it. Tests change these two objects in place and ask the same
// generator again.
struct UIDataDrivenStringGeneratorTexts : ::testing::Test {
    void SetUp() override { UseNumberedTexts(); }
    // Initializes the one product object again instead of replacing it, so the pointer given to
    // the generator stays valid and its next answer follows the new id. Stored options survive the
    // change of product.
    void Product(const char16_t* id) {
        product.Initialize(INVALID_HANDLE_VALUE, id, ProductData::ModelTypeProductFolderId, CZString());
    }
    // A value stays set until another call for the same feature replaces it, so the order of calls
    // within a test matters.
    void Option(int feature, int value) { features.GetOptionFeature(Numbered(feature)).SetValue(ValueId(V(value))); }
    FrameFeatureServices features;
    ProductData product;
    UIDataDrivenStringGenerator generator{features, nullptr, &product};
};

// Calls the static lookup directly, with no features, product or text table. An expected 0 means
// that the combination has no text. The inserter flag can change the number: finisher 7946 with
// bin 6411 gives 1598 without it and 1600 with it.
TEST(UIDataDrivenStringGeneratorBins, TextNumbersByGroupFinisherInserterAndBin) {
    struct Case {
        Group group;
        int finisher;
        bool inserter;
        int bin;
        int text;
    } const cases[] = {
        {Group::B, 7801, false, 6403, 0},      // no text for stacker-1
        {Group::B, 7801, false, 6381, 41308},
        {Group::B, 7810, true, 6386, 10294},   // inside the range 7807-7812
        {Group::B, 7813, false, 6381, 0},      // outside it
        {Group::B, 7951, false, 6413, 10293},
        {Group::B, 8892, true, 6412, 10293},
        {Group::A, 7946, true, 6411, 1600},
        {Group::A, 7946, false, 6411, 1598},
        {Group::A, 7946, false, 6381, 0},
        {Group::A, 7827, true, 6404, 1598},
        {Group::A, 7942, false, 6386, 1594},
        {Group::A, 7947, true, 6412, 1601},
        {Group::A, 7801, false, 6381, 0},      // a group B finisher
        {Group::A, 7946, false, 6460, 0},      // not an output bin of the tables
        {Group::None, 7946, false, 6411, 0},
    };
    // All rows share one expectation line, so the streamed finisher, bin and inserter are what
    // identify a failing row.
    for (const Case& c : cases) {
        EXPECT_EQ(UIDataDrivenStringGenerator::BinTextNumber(c.group, c.finisher, c.inserter, c.bin), c.text)
            << c.finisher << " " << c.bin << " " << c.inserter;
    }
}

TEST_F(UIDataDrivenStringGeneratorTexts, ProductDependentTextFollowsTheProductAndTheDevice) {
    // Starts as true, so the false expected after value 6381 shows that the call itself clears the
    // flag.
    bool found = true;
    // Outside both groups only the post-fuser inserter is found, even with an
    // empty text.
    Product(u"FEN3");
    EXPECT_FALSE(generator.isProductionProduct());
    EXPECT_EQ(T(generator.getProductDependentText(V(8260), found)), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(T(generator.getProductDependentText(V(6381), found)), "");
    EXPECT_FALSE(found);

    Product(u"RZKH");
    EXPECT_TRUE(generator.isProductionProduct());
    // The returned text is ignored here; only the flag tells a missing text from an empty one.
    generator.getProductDependentText(V(6381), found);
    EXPECT_FALSE(found) << "no finisher value";
    // Feature 263 supplies the finisher. With 7801 stored, bin 6381 reaches the group B row for
    // 41308, while bin 6403 below has no text and clears the flag again.
    Option(263, 7801);
    EXPECT_EQ(T(generator.getProductDependentText(V(6381), found)), "#41308");
    EXPECT_TRUE(found);
    generator.getProductDependentText(V(6403), found);
    EXPECT_FALSE(found);
    generator.getProductDependentText(V(8260), found);
    EXPECT_FALSE(found) << "production printers do not name the inserter";

    Product(u"BOCH");
    Option(263, 7946);
    EXPECT_EQ(T(generator.getProductDependentText(V(6411), found)), "#1598");
    // Feature 458 with 8301 counts as the inserter being present, which moves the same finisher
    // and bin from 1598 to 1600.
    Option(458, 8301);
    EXPECT_EQ(T(generator.getProductDependentText(V(6411), found)), "#1600");
    EXPECT_TRUE(found);
    Product(u"boch");
    EXPECT_FALSE(generator.isProductionProduct()) << "ids compare exactly";
}

TEST_F(UIDataDrivenStringGeneratorTexts, TheNineProductionProducts) {
    for (const char16_t* id : {u"BOC", u"BOCH", u"BCH", u"1773", u"177H", u"XALU", u"XALH", u"RZKX", u"RZKH"}) {
        Product(id);
        EXPECT_TRUE(generator.isProductionProduct()) << T(CZString(id));
    }
    // Near misses: a cut id, an id with a character too many, a neighbouring number, a bare prefix
    // and a leading blank. They rule out prefix matching and trimming.
    for (const char16_t* id : {u"BO", u"BOCHX", u"1774", u"XAL", u" RZKH"}) {
        Product(id);
        EXPECT_FALSE(generator.isProductionProduct()) << T(CZString(id));
    }
}

TEST_F(UIDataDrivenStringGeneratorTexts, FamilyAndTonerSaverTexts) {
    // Nothing is stored for feature 285 yet, so these three lines fix the default texts. The top
    // level and list 567 must agree both here and after the change.
    EXPECT_EQ(T(generator.getFamilyText(features.GetFeatures())), "#10133");
    EXPECT_EQ(T(generator.getFamilyText(features.GetListOfFeatures(Numbered(567)))), "#10133");
    EXPECT_EQ(T(generator.getTonerSaverText()), "#41300");
    // Value 8432 changes the family text only; the toner saver text moves to 1375 with 8431 below.
    Option(285, 8432);
    EXPECT_EQ(T(generator.getFamilyText(features.GetFeatures())), "#400");
    EXPECT_EQ(T(generator.getFamilyText(features.GetListOfFeatures(Numbered(567)))), "#400");
    EXPECT_EQ(T(generator.getTonerSaverText()), "#41300");
    Option(285, 8431);
    EXPECT_EQ(T(generator.getTonerSaverText()), "#1375");
    Option(285, 8430);
    features.Support(150);
    EXPECT_EQ(T(generator.getTonerSaverText()), "#1375");
}

// The text between the first two delimiters decides. If it is APPNAME, every occurrence is
// replaced; otherwise the whole text comes back unchanged. In "50% of %APPNAME%" the first pair
// encloses " of ", so the later placeholder is left alone, and a single % as in "100%" encloses
// nothing.
TEST_F(UIDataDrivenStringGeneratorTexts, OnlyTheFirstTokenIsSubstituted) {
    // Feature 221 holds the application name that replaces the placeholder.
    features.GetStringFeature(Numbered(221)).SetValue(CZString(u"Notes"));
    struct Case {
        const char16_t* text;
        const char* expected;
    } const cases[] = {
        {u"Print from %APPNAME% or %APPNAME%.", "Print from Notes or Notes."},
        {u"50% of %APPNAME%", "50% of %APPNAME%"},
        {u"%OTHER% %APPNAME%", "%OTHER% %APPNAME%"},
        {u"100%", "100%"},
        {u"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(T(generator.substituteToken(L'%', CZString(c.text))), c.expected);
}

// Without an application's name the placeholder leaves no blank at either
// end or doubled in the middle.
TEST_F(UIDataDrivenStringGeneratorTexts, AnEmptyApplicationNameLeavesNoBlankBehind) {
    struct Case {
        const char16_t* text;
        const char* expected;
    } const cases[] = {
        {u"%APPNAME% Settings", "Settings"},
        {u"Settings of %APPNAME%", "Settings of"},
        {u"Print from %APPNAME% now", "Print from now"},
        {u"%APPNAME%", ""},
    };
    // The first pass has no name stored, the second an empty one, and both must give the same
    // result. The unset pass has to run first because nothing removes the value again. Plain
    // removal would leave two blanks in "Print from now".
    for (const bool stored : {false, true}) {
        if (stored) features.GetStringFeature(Numbered(221)).SetValue(CZString(u""));
        for (const Case& c : cases) EXPECT_EQ(T(generator.substituteToken(L'%', CZString(c.text))), c.expected);
    }
}

// Tray 1 of the data model, from the first matching entry of the tray list.
TEST_F(UIDataDrivenStringGeneratorTexts, TrayOneIsNamedByFeedPathAndFuser) {
    Option(285, 8431);
    CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
    // Builds the capability from the outside in: the collection, the tray feature inside it, then
    // the tray value it offers.
    capabilities.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"media-col")), true);
    capabilities.AddSupportedFeature(Path({u"media-col"}), FeatureId(CZString(u"input-tray")), true);
    capabilities.SetSupportedValues(Path({u"media-col", u"input-tray"}), {ValueId(V(7153))}, false);
    const DataModelIds::tagValueEnum trayOne = V(7153);
    EXPECT_EQ(T(generator.getTrayText(trayOne)), "#10349") << "no tray list";
    ListOfValuesRef trays = features.GetListOfValues(Path({u"input-trays-col"}));
    std::unique_ptr<FeatureRef> created = trays.CreateFeature();
    ListOfFeaturesRef tray = trays.GetListOfFeatures(0);
    // The entry is found by its tray-name, so the path and feed set below count only because this
    // equals the tray being asked for.
    tray.GetOptionFeature(FeatureId(CZString(u"tray-name"))).SetValue(ValueId(trayOne));
    tray.GetOptionFeature(FeatureId(CZString(u"tray-paper-path"))).SetValue(ValueId(V(9854)));
    EXPECT_EQ(T(generator.getTrayText(trayOne)), "#10523");
    // The path value is still stored, so the changed text proves the precedence.
    tray.GetOptionFeature(FeatureId(CZString(u"tray-feed-allowable"))).SetValue(ValueId(V(9605)));
    EXPECT_EQ(T(generator.getTrayText(trayOne)), "#14005") << "the feed comes before the path";
    // Products 9933 and 9233 change only the UI tray's name.
    Product(u"9933");
    EXPECT_EQ(T(generator.getTrayText(trayOne)), "#14005");
    // The entry keeps its feed and path, yet the text becomes 300: value 8430 of feature 285
    // outranks both.
    Option(285, 8430);
    EXPECT_EQ(T(generator.getTrayText(trayOne)), "#300");
}

// Value 6865 gets the suffix at once, 6803 only after feature 2184 is supported, and 6800 in
// neither case. The suffix text is joined without a blank, so any separator has to come from text
// 40047 itself.
TEST_F(UIDataDrivenStringGeneratorTexts, OrderedStockAndSupportedTabsGetTheSuffix) {
    const CZString name(u"Tabs");
    const ListOfFeaturesRef top = features.GetFeatures();
    EXPECT_EQ(T(generator.appendMediaTypeSuffix(top, name, V(6803))), "Tabs");
    EXPECT_EQ(T(generator.appendMediaTypeSuffix(top, name, V(6865))), "Tabs#40047");
    EXPECT_EQ(T(generator.appendMediaTypeSuffix(top, name, V(6800))), "Tabs");
    features.Support(2184);
    EXPECT_EQ(T(generator.appendMediaTypeSuffix(top, name, V(6803))), "Tabs#40047");
    EXPECT_EQ(T(generator.appendMediaTypeSuffix(top, name, V(6800))), "Tabs");
}

TEST_F(UIDataDrivenStringGeneratorTexts, RangeTextsOfPageRangesAndTheBookletGutter) {
    const ListOfFeaturesRef top = features.GetFeatures();
    CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
    for (int feature : {60, 312, 313})
        capabilities.AddSupportedFeature(FeatureIdWithContext(), Numbered(feature).GetFeatureId(), true);
    // The upper bound checks digit grouping too: 2500 must appear as 2,500.
    capabilities.SetIntRange(Path({u"page-ranges"}), 1, 2500);
    EXPECT_EQ(T(generator.getRangeText(top, 60)), "pages 1 to 2,500");
    // 12700 is 12.7 mm, or half an inch, and at 72 points to the inch that gives 36. This range is
    // shown in whole points.
    capabilities.SetIntRange(Numbered(312), 0, 12700);  // thousandths of a millimetre
    EXPECT_EQ(T(generator.getRangeText(top, 312)), "#10229 (0 - 36 pt)");
    // This range keeps one decimal: 0.176 mm is about 0.499 pt and shows as 0.5, and 4.233 mm is
    // about 11.999 pt and shows as 12.0.
    capabilities.SetIntRange(Numbered(313), 176, 4233);
    EXPECT_EQ(T(generator.getRangeText(top, 313)), "#10230 (0.5 - 12.0 pt)");
    // Feature 46 is neither declared nor given a range here, and the result is an empty text.
    EXPECT_EQ(T(generator.getRangeText(top, 46)), "");
}

// The UI trays stand for the data-model trays: tray 1 of products 9933 and
// 9233 is text 300 there, while the data-model tray walks the chain.
TEST_F(UIDataDrivenStringGeneratorTexts, UITrayOneOfTwoProductsAndTraysNoCapabilityOffers) {
    CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
    const FeatureId uiTray =
        DeclarePrivateFeature(capabilities, 2087, u"zdrv-priv-ui-tray", AttributeValue::AVTE_OPTION);
    // The private feature and its value must exist before value 20150 can be listed as supported
    // further down.
    capabilities.GetOrCreateValue(uiTray, CZString(u"zdrv-priv-ui-tray-1"), V(20150), nullptr);
    Option(285, 8431);
    Product(u"9933");
    capabilities.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"media-col")), true);
    capabilities.AddSupportedFeature(Path({u"media-col"}), FeatureId(CZString(u"input-tray")), true);
    capabilities.SetSupportedValues(Path({u"media-col", u"input-tray"}), {ValueId(V(7153))}, false);
    capabilities.AddSupportedFeature(FeatureIdWithContext(), FeatureId(V2F(2087)), true);
    capabilities.SetSupportedValues(Numbered(2087), {ValueId(V(20150))}, false);
    ListOfValuesRef trays = features.GetListOfValues(Path({u"input-trays-col"}));
    std::unique_ptr<FeatureRef> created = trays.CreateFeature();
    ListOfFeaturesRef tray = trays.GetListOfFeatures(0);
    // The list entry names only 7153. Asking for 20150 can therefore reach the feed value 9605
    // only by way of the data-model tray it stands for.
    tray.GetOptionFeature(FeatureId(CZString(u"tray-name"))).SetValue(ValueId(V(7153)));
    tray.GetOptionFeature(FeatureId(CZString(u"tray-feed-allowable"))).SetValue(ValueId(V(9605)));
    // Same product and same entry for both calls: the UI tray takes the product's own text, the
    // data-model tray the one for its feed.
    EXPECT_EQ(T(generator.getTrayText(V(20150))), "#300");
    EXPECT_EQ(T(generator.getTrayText(V(7153))), "#14005");
    Product(u"FEN3");
    EXPECT_EQ(T(generator.getTrayText(V(20150))), "#14005") << "the UI tray walks the chain of tray 7153";
    // A tray no capability offers is named by its value text.
    EXPECT_EQ(T(generator.getTrayText(V(7155))), T(ValueId(V(7155)).GetDisplayString()));
}

TEST_F(UIDataDrivenStringGeneratorTexts, OtherListsGetTheSpecialPagesText) {
    RegisterFeatureRows({{2025, u"zdrv-priv-ui-special-pages-is-multi-edit", 38}});
    const ListOfFeaturesRef cover = features.GetListOfFeatures(Path({u"cover-front"}));
    // The flag in feature 2025 has no value yet, which gives the same kind of text as a list
    // without multi-edit; setting it to true moves the text from 10134 to 10135.
    EXPECT_EQ(T(generator.getFamilyText(cover)), "#10134");
    features.GetBooleanFeature(Numbered(2025)).SetValue(true);
    EXPECT_EQ(T(generator.getFamilyText(cover)), "#10135");
    // The flag is still true here, so 10133 shows that list 597 is told apart before the flag
    // counts.
    EXPECT_EQ(T(generator.getFamilyText(features.GetListOfFeatures(Numbered(597)))), "#10133")
        << "media-col-database";
}

}  // namespace

}  // namespace ui_data_driven_string_generator_test
