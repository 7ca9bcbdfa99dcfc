// The image requester over the definitions of tests/fixtures/pages/
// pictures.txt (one image control per image kind, green pictures and
// buttons, a colour menu item): page layout, green counts and the buttons'
// answer outside the six levels, media and paper pictures, swatches, kind 7,
// the banner by edition, and the finishing tables (kinds 10 and 19 alike,
// the punch kind, z-folds, the right edge, staple and punch positions);
// every picture an answer names is among the library's drawn resources.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIColumnData.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/ProductData.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinResource.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_image_requester_test {

namespace {

using namespace DataModelIds;

FeatureIdWithContext At(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(feature)));
    return path;
}
ValueId N(int value) { return ValueId(static_cast<tagValueEnum>(value)); }

class UIImageRequesterTest : public ::testing::Test {
protected:
    const UIMoleculeData& Molecule(size_t index) {
        return *model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(index);
    }
    const UIControlData* Kind(int kind) { return Molecule(0).getControls().at(static_cast<size_t>(kind)); }
    // Every GIF number an answer names is drawn among the library's resources.
    int Image(int kind) { return Drawn(requester.requestImage(Kind(kind), features, features.GetFeatures(), product)); }
    static int Drawn(int picture) {
        if (picture >= 10000 && picture <= 12004) {
            EXPECT_NE(FindResourceW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(picture), u"GIFS"), nullptr)
                << picture << " is not drawn";
        }
        return picture;
    }
    void Set(std::initializer_list<int> path, int value) { features.GetOptionFeature(At(path)).SetValue(N(value)); }
    void Clear(std::initializer_list<int> path) { features.GetOptionFeature(At(path)).SetIsSpecified(false); }
    void Finishings(std::initializer_list<int> items) {
        ListOfValuesRef list = features.GetListOfValues(At({144}));
        list.DeleteAllItems();
        for (int item : items) list.GetOptionFeature(list.GetNumItems()).SetValue(N(item));
    }
    void Support(std::initializer_list<int> numbers) {
        for (int number : numbers) features.Support(number);
    }
    bool Buttons(size_t molecule, int& normal, int& pressed) {
        return requester.requestButtonImages(features, features.GetFeatures(), Molecule(molecule).getControls().at(0),
                                             normal, pressed);
    }

    kqguitest::ScopedFixtureRoot root{"pictures"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    kqguitest::FrameFeatureServices features;
    ProductData product;
    UIImageRequester requester;
};

TEST_F(UIImageRequesterTest, PageLayoutPictures) {
    const struct {
        int orientation, sides, layout, outlines, picture;
    } cases[] = {
        {5010, 5420, 7240, 7610, 11127}, {5010, 5420, 7240, 5001, 11127},  // 1-up: outlines never count
        {5010, 5421, 7241, 5001, 11141}, {5011, 5420, 7240, 5001, 11091},
        {5011, 5422, 7245, 7610, 11112}, {5012, 5421, 7244, 5001, 11183},
        {5001, 5421, 7241, 5001, 11127},  // no orientation of the three
    };
    for (const auto& c : cases) {
        Set({3}, c.orientation);
        Set({46}, c.sides);
        Set({215}, c.layout);
        Set({217}, c.outlines);
        EXPECT_EQ(Image(30), c.picture) << c.orientation << " " << c.sides << " " << c.layout;
    }
    // A booklet pictures the booklet by its kind, orientation and outlines.
    features.GetBooleanFeature(At({216})).SetValue(true);
    Set({410}, 8059);
    Set({218}, 7610);
    Set({3}, 5011);
    EXPECT_EQ(Image(30), 11483);
    Set({3}, 5010);
    EXPECT_EQ(Image(30), 11083);
    Set({411}, 8060);
    EXPECT_EQ(Image(31), 11016);
}

TEST_F(UIImageRequesterTest, GreenCountsAndTheButtons) {
    Support({36, 46, 215, 706, 54, 2286});
    features.GetCapabilitiesRef().SetSupportedValues(At({46}), {N(5420), N(5421)}, false);
    Set({46}, 5421);
    Set({215}, 7241);
    Set({54}, 8390);   // draft mode supported, not "Enabled"
    Set({706}, 9587);  // the banner: "job-start-sheet"
    // Count 2 plus 1 missing (no smart proof print): index 3 of the green picture.
    EXPECT_EQ(UIImageRequester::countGreenSettings(*Kind(1), features), 3);
    EXPECT_EQ(Image(1), 13);
    // Only two-sided on, four missing: 5; three missing: stays 1.
    features.supported = {};
    Support({46});
    EXPECT_EQ(UIImageRequester::countGreenSettings(*Kind(1), features), 5);
    Support({54});
    EXPECT_EQ(UIImageRequester::countGreenSettings(*Kind(1), features), 1);
    // An index beyond the picture table: none.
    features.supported = {};
    Support({46, 215, 54});
    Set({54}, 8391);
    int normal = -1, pressed = -1;
    ASSERT_TRUE(Buttons(1, normal, pressed));  // sides, layout and eco on
    EXPECT_EQ(normal, 449);
    EXPECT_EQ(pressed, 449);
    // Mend: six has no bitmap; the outputs stay and the answer is false.
    Set({54}, 8390);
    features.supported = {};
    Support({46, 215});
    normal = pressed = 7;
    EXPECT_FALSE(Buttons(2, normal, pressed));  // 4 on, 2 missing
    EXPECT_EQ(normal, 7);
    EXPECT_EQ(pressed, 7);
    // Any other button image kind: false.
    EXPECT_FALSE(requester.requestButtonImages(features, features.GetFeatures(), Kind(3), normal, pressed));
}

TEST_F(UIImageRequesterTest, PaperMediaAndFixedPictures) {
    Support({174, 27, 28});
    Set({477, 210, 175}, 6806);
    Set({210, 174}, 6760);
    EXPECT_EQ(Image(8), 10045);  // an ivory envelope
    Set({210, 174}, 6751);  // white
    EXPECT_EQ(Image(8), 10049);
    features.supported.erase(FeatureIds::kMediaColor);
    Set({477, 210, 175}, 6801);
    EXPECT_EQ(Image(8), 10137);  // colour unsupported: index 10
    // Media type icons, a value made at run time among them.
    Set({477, 210, 175}, 6842);
    EXPECT_EQ(Image(9), 10066);
    features.GetOptionFeature(At({477, 210, 175})).SetValue(CZString(u"My own paper"));
    EXPECT_GE(static_cast<int>(features.GetOptionFeature(At({477, 210, 175})).GetValue().GetValueEnum()), 10146);
    EXPECT_EQ(Image(9), 10063);
    Clear({477, 210, 175});
    EXPECT_EQ(Image(9), 11500);
    // Kind 7: mirrored and negative on give index 3; an unsupported one counts 0.
    Set({27}, 5191);
    Set({28}, 5201);
    EXPECT_EQ(Image(7), 73);
    features.supported.erase(FeatureIds::kZdrvMsPsNegativeImage);
    EXPECT_EQ(Image(7), 71);
    EXPECT_EQ(Image(3), 30);
    // Kinds that ask for nothing here, and no definition.
    for (int kind : {0, 2, 4, 5, 6, 32, 35, 36}) EXPECT_EQ(Image(kind), 0) << kind;
    EXPECT_EQ(requester.requestImage(nullptr, features, features.GetFeatures(), product), 0);
    // The transparency separator.
    Set({420, 419}, 8141);
    Set({420, 210, 174}, 6753);
    EXPECT_EQ(Image(28), 10162);
    Set({420, 419}, 5001);
    EXPECT_EQ(Image(28), 10170);
}

TEST_F(UIImageRequesterTest, TheBannerFollowsTheEdition) {
    const std::string map = "Model:Zelor Banner\r\nFAMPATH:OBYC\r\nCOMPANYNAME:JZ\r\nCONTROLLERFAMILY:M\r\n"
                            "PLATFORMVERSION:3.5\r\nModel:Zelor Maker\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\n"
                            "PLATFORMVERSION:3.5\r\n";
    devsrctest::DeviceMachine machine(map, {{"Banner", "Zelor Banner"}, {"Maker", "Zelor Maker"}});
    EXPECT_EQ(Drawn(requester.requestImage(Kind(39), features, features.GetFeatures(), machine.Product("Banner"))), 11529);
    EXPECT_EQ(Drawn(requester.requestImage(Kind(39), features, features.GetFeatures(), machine.Product("Maker"))), 11365);
}

TEST_F(UIImageRequesterTest, ColourSwatchesOfMenuItems) {
    // The colour choice of the natural-language colour page, as its handler declares it.
    CapabilitiesManager& caps = features.GetCapabilitiesRef();
    const FeatureId colours = caps.GetOrCreateFeature(
        CZString(u"zdrv-priv-nl-colors"), static_cast<tagFeatureEnum>(2258), AttributeValue::AVTE_OPTION,
        DDSE_DRIVER_DEFAULTS_IGNORES, CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX), RE_MAY_BE_REQUIRED,
        ME_ALWAYS_MUTABLE, CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES,
        SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES, SDSE_OMIT_FROM_DEFAULT_SETTINGS,
        LDSE_LOAD_DEFAULT_SETTINGS_IGNORES, SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT,
        MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(), DM_MODE_DOCUMENT, nullptr);
    const struct {
        const char16_t* keyword;
        int number;
    } values[] = {{u"zdrv-colors", 20244}, {u"zdrv-sky-blue", 20245}, {u"zdrv-brown", 20259},
                  {u"zdrv-black", 20260}, {u"zdrv-all-colors-except-white", 20261}};
    for (const auto& v : values) caps.GetOrCreateValue(colours, CZString(v.keyword), static_cast<tagValueEnum>(v.number), nullptr);
    const auto& menu = dynamic_cast<const UIMenuControlData&>(*Molecule(3).getControls().at(0));
    const UIMenuItemBaseData& item = *menu.getSections().at(0)->getItems().at(0);
    const UIMenuItemBaseData& other = *menu.getSections().at(0)->getItems().at(1);
    const struct {
        int colour, swatch;
    } cases[] = {{20260, 1461}, {20245, 1372}, {20244, 1366}, {20259, 1456}, {20261, 1366}};
    for (const auto& c : cases) {
        Set({2258}, c.colour);
        EXPECT_EQ(requester.requestMenuItemImage(item, features, features.GetFeatures()), c.swatch) << c.colour;
        EXPECT_NE(FindResourceW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(c.swatch), RT_BITMAP), nullptr) << c.swatch << " is drawn";
        EXPECT_EQ(requester.requestMenuItemImage(other, features, features.GetFeatures()), 1369);
    }
}

// ---- Finishing pictures

TEST_F(UIImageRequesterTest, KindsTenAndNineteenAgreeOverEverySummarySetting) {
    const int staples[] = {5001, 8061, 8062, 8063, 8064, 8066};
    const int punches[] = {5001, 8065, 8020, 8021, 8022};
    const int folds[] = {5001, 8040, 8041, 8046, 8047, 8058, 8048, 8044};
    std::map<int, int> seen;
    for (int staple : staples)
        for (int punch : punches)
            for (int booklet : {5001, 8039, 8059})
                for (int layout : {5001, 8060})
                    for (int fold : folds) {
                        Set({314}, staple);
                        Set({315}, punch);
                        Set({410}, booklet);
                        Set({411}, layout);
                        Set({323}, fold);
                        const int portrait = Image(10);
                        EXPECT_EQ(Image(19), portrait);
                        ++seen[portrait];
                    }
    EXPECT_GE(seen.size(), 20u);
    // A few rows by hand.
    Set({314}, 5001);
    Set({315}, 8022);
    EXPECT_EQ(Image(10), 10016);
    Set({315}, 5001);
    Set({410}, 5001);
    Set({411}, 5001);
    Set({323}, 8048);
    Finishings({6274, 6273});
    EXPECT_EQ(Image(10), 10192);  // the first of "1011" and "1008"
}

TEST_F(UIImageRequesterTest, ThePunchKindComesFromTheUnitsOrTheFinishings) {
    Set({315}, 8065);
    Finishings({});
    Set({210, 238}, 7491);
    EXPECT_EQ(Image(13), 10195);
    Set({210, 238}, 7490);
    EXPECT_EQ(Image(13), 10199);
    Finishings({6271, 6272});
    EXPECT_EQ(Image(13), 10203);
    EXPECT_EQ(Image(22), 11381);
    // The fold on at job level swaps the sets.
    Support({323});
    Set({323}, 8040);
    EXPECT_EQ(Image(13), 11379);
    // Kind 34 and the per-value picture take the first punch item.
    EXPECT_EQ(Image(34), 10199);
    EXPECT_EQ(requester.mapValueToImageForProduct(features, product, 315, 8065, false), 11375);
    Finishings({});
    EXPECT_EQ(Image(34), 11260);
    EXPECT_EQ(requester.mapValueToImageForProduct(features, product, 315, 8065, false), 11260);
}

TEST_F(UIImageRequesterTest, ZFoldsAndTheRightEdge) {
    // Only the z-fold set: a staple at the right edge turns the icon.
    Set({324}, 8048);
    Finishings({});
    EXPECT_EQ(Image(11), 10193);
    Set({317}, 8025);
    EXPECT_EQ(Image(11), 10192);
    EXPECT_EQ(Image(20), 11394);
    EXPECT_EQ(Image(16), 11235);
    Clear({317});
    EXPECT_EQ(Image(16), 11234);
    // The fold's z-fold takes the last item, the z-fold the first.
    Finishings({6273, 6274});
    EXPECT_EQ(Image(11), 10193);
    Set({323}, 8048);
    EXPECT_EQ(Image(11), 10192);
    EXPECT_EQ(Image(20), 11394);
    Clear({323});
    Clear({324});
    EXPECT_EQ(Image(16), 11233);
    EXPECT_EQ(Image(25), 11525);
    // The bind icon, and what it gives way to.
    Set({326}, 8050);
    EXPECT_EQ(Image(11), 11005);
    Set({314}, 8064);
    EXPECT_EQ(Image(11), 11260);
    features.GetBooleanFeature(At({407})).SetValue(true);
    EXPECT_EQ(Image(20), 11207);
}

TEST_F(UIImageRequesterTest, StapleAndPunchPositions) {
    Set({319}, 8033);
    EXPECT_EQ(Image(14), 10212);
    EXPECT_EQ(Image(23), 11386);
    EXPECT_EQ(Image(17), 11219);
    // Under a z-fold the icons show nothing, the pictures do not care.
    Set({324}, 8047);
    EXPECT_EQ(Image(14), 11260);
    EXPECT_EQ(Image(26), 11505);
    Clear({324});
    Set({317}, 8024);  // the 1-staple comes first
    EXPECT_EQ(Image(14), 10207);
    Clear({317});
    Clear({319});
    EXPECT_EQ(Image(14), 11260);
    // A 2-hole value outside the four: no icon, the picture passes on.
    features.GetOptionFeature(At({320})).SetValue(CZString(u"Custom holes"));
    Set({321}, 8036);
    EXPECT_EQ(Image(15), 11260);
    EXPECT_EQ(Image(18), 11224);
    EXPECT_EQ(Image(27), 11519);
    Clear({320});
    EXPECT_EQ(Image(15), 10201);
    EXPECT_EQ(Image(24), 11376);
    // No punch position: the coil punch.
    Clear({321});
    Set({761}, 9727);
    EXPECT_EQ(Image(15), 11463);
    EXPECT_EQ(Image(24), 11458);
    // Simple staples by finisher and fold.
    Set({314}, 8061);
    EXPECT_EQ(Image(21), 11383);
    Set({263}, 8889);
    EXPECT_EQ(Image(21), 11385);
}

TEST_F(UIImageRequesterTest, ValuePictures) {
    const struct {
        int feature, value, portrait, landscape;
    } cases[] = {
        {46, 5001, 10246, 11260}, {315, 5001, 11260, 11260}, {46, 5422, 10007, 11369}, {317, 8026, 10208, 11384},
        {321, 8037, 10198, 11375}, {317, 8037, 11260, 11260}, {323, 8045, 10191, 10191}, {326, 8049, 11004, 11418},
        {314, 8063, 11475, 11479}, {761, 9726, 11462, 11459}, {314, 8061, 10209, 11385}, {1, 12345, 11260, 11260},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Drawn(requester.mapValueToImageForProduct(features, product, c.feature, c.value, true)), c.portrait)
            << c.feature << " " << c.value;
        EXPECT_EQ(Drawn(requester.mapValueToImageForProduct(features, product, c.feature, c.value, false)), c.landscape)
            << c.feature << " " << c.value;
    }
}

}  // namespace

}  // namespace ui_image_requester_test
