// The custom colour in popup 177 of tests/fixtures/pages/numbers.txt: the
// swatch from red, green and blue by their low bytes or from hue,
// saturation and value, following every change, and the spins of the
// chosen set shown in the rows they share.
#include <gtest/gtest.h>

#include "uicomponent/controls/UIColorControl.h"
#include "uicomponent/featuremolecules/UICustomColorMolecule.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_custom_color_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

// Drives the swatch from a colour type and two sets of three numbers, red, green and blue or hue,
// saturation and value. The type decides which set colours the swatch and has its spins shown,
// while the other set keeps its numbers for a later switch. The fixture registers the features and
// the two type values before it marks the features as supported. Tests then change numbers
// directly or type them into a box, and read the result from the swatch on the popup's thread.
void RegisterCustomColorFeatures() {
    kqguitest::RegisterFeatureRows({{FeatureIds::kZdrvPrivUiColorType, u"zdrv-priv-ui-color-type", 36},
                                    {2179, u"zdrv-priv-ui-custom-color-red", 43},
                                    {2180, u"zdrv-priv-ui-custom-color-green", 43},
                                    {2181, u"zdrv-priv-ui-custom-color-blue", 43},
                                    {2182, u"zdrv-priv-ui-custom-color-hue", 43},
                                    {2183, u"zdrv-priv-ui-custom-color-saturation", 43},
                                    {2279, u"zdrv-priv-ui-custom-color-value", 43}});
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    for (const auto& v : {std::make_pair(20189, u"zdrv-priv-ui-color-type-srgb"),
                          std::make_pair(20190, u"zdrv-priv-ui-color-type-hsv")}) {
        // The dictionary outlives the fixture, and this runs again for every test, so a value that
        // is already there is left alone.
        if (dictionary.FindValue(static_cast<tagValueEnum>(v.first)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<tagValueEnum>(v.first), FeatureIdList(FeatureIds::kZdrvPrivUiColorType),
                               AttributeValue::AVTE_OPTION, CZString(v.second), CZString(v.second));
    }
}

class UICustomColorMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UICustomColorMoleculeTest() {
        RegisterCustomColorFeatures();
        for (int feature :
             std::initializer_list<int>{FeatureIds::kZdrvPrivUiColorType, 2179, 2180, 2181, 2182, 2183, 2279})
            features.Support(feature);
    }
    void Set(int feature, int value) { features.GetIntegerFeature(Numbered(feature)).SetValue(value); }
    // The choice is named by its keyword, so it relies on the dictionary entries added by
    // RegisterCustomColorFeatures.
    void Type(const char16_t* keyword) {
        features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiColorType))
            .SetValue(ValueId(FeatureId(FeatureIds::kZdrvPrivUiColorType), CZString(keyword)));
    }
    // Asks the live molecule, so a popup must be open and the call belongs inside OnUI.
    COLORREF Swatch() { return MoleculeOf<UICustomColorMolecule>(0).getSwatch()->getColor(); }

    // The labels' text molecules under a free type code (16 is the frame).
    kqguitest::ScopedCreator labels{28, &UITextMolecule::Create};
};

TEST_F(UICustomColorMoleculeTest, HueSaturationAndValueGiveTheirColour) {
    // Hue 360 is the same red as hue 0, saturation 0 gives a grey whatever the hue, and value 0
    // gives black. Half of 255 is 127.5, which is cut to 127, or 0x7F.
    const struct {
        int hue, saturation, value;
        // A COLORREF has blue in the high byte and red in the low one, so 0x0000FF is red and
        // 0xFF0000 is blue.
        COLORREF colour;
    } cases[] = {{360, 100, 100, 0x0000FF}, {0, 0, 100, 0xFFFFFF}, {200, 100, 0, 0x000000},
                 {120, 100, 100, 0x00FF00}, {240, 100, 100, 0xFF0000}, {0, 0, 50, 0x7F7F7F}};
    for (const auto& c : cases) {
        EXPECT_EQ(UICustomColorMolecule::hsvToColor(c.hue, c.saturation, c.value), c.colour)
            << c.hue << " " << c.saturation << " " << c.value;
    }
}

TEST_F(UICustomColorMoleculeTest, TheSwatchFollowsTheColourTypeAndEveryChange) {
    Type(u"zdrv-priv-ui-color-type-srgb");
    Set(2179, 256);  // the low byte: 0
    Set(2180, 128);
    Set(2181, 1);
    Set(2182, 360);
    Set(2183, 100);
    Set(2279, 100);
    Play(177, [&](HWND popup) {
        // Red adds 0, green 128 * 256 = 32768 and blue 1 * 65536, together 98304. The hue set
        // already holds 360, 100 and 100 but has no effect under the sRGB type.
        OnUI(popup, [&] { EXPECT_EQ(Swatch(), static_cast<COLORREF>(128 * 256 + 65536)); });
        kqguitest::CaptureState(popup, "rgb");
        // Changes and checks share one call on the popup's thread, so the swatch has to be right
        // as soon as each setter returns.
        OnUI(popup, [&] {
            Set(2179, 255);
            EXPECT_EQ(Swatch(), static_cast<COLORREF>(255 + 128 * 256 + 65536));
            // No hue number changes here; the ones stored before the popup opened take effect with
            // the type.
            Type(u"zdrv-priv-ui-color-type-hsv");
            EXPECT_EQ(Swatch(), static_cast<COLORREF>(0x0000FF)) << "hue 360 is red";
            Set(2183, 0);
            EXPECT_EQ(Swatch(), static_cast<COLORREF>(0xFFFFFF));
        });
        kqguitest::CaptureState(popup, "hsv-white");
    });
}

// The popup's edit boxes in creation order: red, green, blue, hue,
// saturation, value.
std::vector<HWND> Boxes(HWND popup) {
    std::vector<HWND> boxes;
    // Passing the previous box as the start gives the next one, until null ends the walk. The
    // tests index the result, so they depend on this order.
    for (HWND box = FindWindowExW(popup, nullptr, u"Edit", nullptr); box != nullptr;
         box = FindWindowExW(popup, box, u"Edit", nullptr)) {
        boxes.push_back(box);
    }
    return boxes;
}

TEST_F(UICustomColorMoleculeTest, TheChosenSetShowsItsSpinsAndTheyEditTheColour) {
    Type(u"zdrv-priv-ui-color-type-srgb");
    // With everything at zero, the 200 typed later is the only part of the swatch colour.
    for (int feature : {2179, 2180, 2181, 2182, 2183, 2279}) Set(feature, 0);
    Play(177, [&](HWND popup) {
        const std::vector<HWND> boxes = Boxes(popup);
        // The checks below index six boxes, so fewer must stop the test here.
        ASSERT_EQ(boxes.size(), 6u);
        const auto shown = [&](bool rgb) {
            // For rgb true, boxes 0 to 2 must be visible and 3 to 5 hidden; for false it is the
            // other way round.
            for (size_t i = 0; i < 6; ++i) EXPECT_EQ(IsWindowVisible(boxes[i]) != FALSE, (i < 3) == rgb) << i;
            EXPECT_EQ(IsWindowVisible(FindWindowExW(popup, nullptr, u"Static", u"R:")) != FALSE, rgb);
            EXPECT_EQ(IsWindowVisible(FindWindowExW(popup, nullptr, u"Static", u"H:")) != FALSE, !rgb);
        };
        shown(true);
        // The hue row sits where the red row is.
        RECT red{}, hue{};
        // A hidden window keeps its rectangle, so the hue box can be measured while the red one is
        // showing.
        GetWindowRect(boxes[0], &red);
        GetWindowRect(boxes[3], &hue);
        EXPECT_EQ(red.top, hue.top);
        EXPECT_EQ(red.left, hue.left);
        kqguitest::Retype(boxes[0], u"200");
        // Tab takes the focus out of the box, which ends the entry as a user would, and the swatch
        // is read once the popup is idle.
        PlatformPressKey(boxes[0], VK_TAB);
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_EQ(Swatch(), static_cast<COLORREF>(200)); });
        kqguitest::CaptureState(popup, "rgb-red-200");
        OnUI(popup, [&] { Type(u"zdrv-priv-ui-color-type-hsv"); });
        PlatformWaitForIdle(popup, kWait);
        shown(false);
        kqguitest::CaptureState(popup, "hsv");
    });
    // Read after the popup has closed: the typed 200 stays in the feature even though the type was
    // switched to HSV in between.
    int red = 0;
    features.GetIntegerFeature(Numbered(2179)).GetValue(red);
    EXPECT_EQ(red, 200);
}

}  // namespace

}  // namespace ui_custom_color_molecule_test
