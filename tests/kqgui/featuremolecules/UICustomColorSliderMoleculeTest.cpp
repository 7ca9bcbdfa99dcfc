// The custom colour sliders of popup 185 of tests/fixtures/pages/numbers.txt:
// the start marker, the snap back to the starting value while the global
// adjustments are chosen and the values given back when they are not.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UICustomColorSliderMolecule.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/controls/UISliderControl.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "platform/controls/WinTrackbar.h"

namespace ui_custom_color_slider_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Path;

// The sliders open on values stored beforehand and are then moved through their windows, while the
// tests compare the stored features with the bar's position. Choosing the global adjustments puts
// the starting values back and holds them there, and another choice returns what was set before.
// The second test checks where the start marker stands, first by numbers alone and then on the
// open popup. A slider's edit box has the id of its bar plus 3.
constexpr int kLightness = 1200, kBox = 3;
constexpr int kChoice = 2319;

void RegisterAdjustmentsChoice() {
    kqguitest::RegisterFeatureRows({{kChoice, u"zdrv-priv-more-color-adjustments", 36}});
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    for (const auto& v : {std::make_pair(20312, u"zdrv-use-global-adjustments"),
                          std::make_pair(20390, u"test-own-adjustments")}) {
        // Each test builds the fixture anew but the dictionary stays, so only missing values are
        // added.
        if (dictionary.FindValue(static_cast<tagValueEnum>(v.first)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<tagValueEnum>(v.first), FeatureIdList(static_cast<tagFeatureEnum>(kChoice)),
                               AttributeValue::AVTE_OPTION, CZString(v.second), CZString(v.second));
    }
}

// Has to store the adjustments before a popup opens, because the sliders take what they find then
// as their starting values.
class UICustomColorSliderMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UICustomColorSliderMoleculeTest() {
        RegisterAdjustmentsChoice();
        features.Support(kChoice);
        for (const char16_t* name : {u"adjust-lightness", u"adjust-contrast"}) {
            features.Support(name);
            features.GetCapabilitiesRef().SetIntRange(Path({name}), -100, 100);
        }
        features.Support(u"adjust-saturation");
        // The one range here that does not reach below zero, unlike the -100 to 100 of the other
        // two.
        features.GetCapabilitiesRef().SetIntRange(Path({u"adjust-saturation"}), 0, 9);
        // These three are the values to which the global adjustments return: 10 for lightness, -20
        // for contrast and 5 for saturation.
        Integer(u"adjust-lightness").SetValue(10);
        Integer(u"adjust-contrast").SetValue(-20);
        Integer(u"adjust-saturation").SetValue(5);
    }
    void Choose(const char16_t* choice) {
        features.GetOptionFeature(kqguitest::Numbered(kChoice))
            .SetValue(ValueId(FeatureId(static_cast<tagFeatureEnum>(kChoice)), CZString(choice)));
    }
};

TEST_F(UICustomColorSliderMoleculeTest, GlobalAdjustmentsHoldTheStartingValuesAndAnotherChoiceGivesBackTheOthers) {
    Play(185, [&](HWND popup) {
        HWND bar = GetDlgItem(popup, kLightness);
        kqguitest::Retype(GetDlgItem(popup, kLightness + kBox), u"50");
        // Moves the focus on to the next control, so that the typed 50 is taken over when the box
        // loses it.
        PostMessageW(popup, WM_NEXTDLGCTL, 0, FALSE);
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] {
            EXPECT_EQ(Stored(u"adjust-lightness"), 50);
            // Lightness has moved from 10 to 50 by now, so there is a value to put aside. Contrast
            // was never moved and stays at -20 throughout.
            Choose(u"zdrv-use-global-adjustments");
            EXPECT_EQ(Stored(u"adjust-lightness"), 10) << "back to the starting value";
            EXPECT_EQ(Stored(u"adjust-contrast"), -20);
        });
        // The feature is already right inside the call above, but the bar is asked only once the
        // popup is idle.
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);
        // Moving it snaps back.
        PlatformClick(bar);
        // The key would take the bar away from 10, so finding 10 in both the feature and the bar
        // afterwards shows the snap back.
        PlatformPressKey(bar, VK_RIGHT);
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 10); });
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);
        // The slider is held by setting it back and not by disabling it.
        EXPECT_TRUE(IsWindowEnabled(bar));
        kqguitest::CaptureState(popup, "global");
        OnUI(popup, [&] {
            // The 50 from before the global choice returns, not the 10 held meanwhile nor anything
            // tried with the arrow key.
            Choose(u"test-own-adjustments");
            EXPECT_EQ(Stored(u"adjust-lightness"), 50) << "the value before the global adjustments";
            EXPECT_EQ(Stored(u"adjust-contrast"), -20);
        });
    });
    EXPECT_EQ(Stored(u"adjust-lightness"), 50);
}

TEST_F(UICustomColorSliderMoleculeTest, TheStartMarkerStandsOnAScaleCentredOnZeroEvenForANarrowRange) {
    const struct {
        int initial, minimum, maximum, left, width, x;
    } cases[] = {{0, -100, 100, 10, 201, 109}, {100, -100, 100, 0, 201, 199}, {5, 0, 9, 10, 100, 109},
                 {9, 0, 9, 0, 150, 209}};
    // The rows fit left + width / 2 + initial * width / (maximum - minimum + 1) - 1. For 5 in 0 to
    // 9 on a bar at 10 that is 100 wide: 10 + 50 + 5 * 10 - 1 = 109. Zero counts as the middle
    // even where the range starts at zero.
    for (const auto& c : cases) {
        EXPECT_EQ(UICustomColorSliderMolecule::MarkerX(c.initial, c.minimum, c.maximum, c.left, c.width), c.x)
            << c.initial << " " << c.maximum;
    }
    Play(185, [&](HWND popup) {
        OnUI(popup, [&] {
            for (size_t index : {0u, 2u}) {
                auto& slider = MoleculeOf<UICustomColorSliderMolecule>(index);
                // The marker is dereferenced right below, so a missing one must stop the check.
                ASSERT_NE(slider.getMarker(), nullptr) << index;
                EXPECT_TRUE(IsWindowVisible(slider.getMarker()->getHwnd()));
                // At the start value's place, in dialog units from the bar's left edge.
                const POINT bar = slider.getSlider()->getLocationInDialogUnits();
                const SIZE size = slider.getSlider()->getDimensionInDialogUnits();
                int minimum = 0, maximum = 0;
                // Uses the range the bar really has, so the expected place follows the popup and
                // not numbers repeated here.
                slider.getSlider()->getRange(minimum, maximum);
                // The place comes from the starting value, not from the slider's present one.
                EXPECT_EQ(slider.getMarker()->getLocationInDialogUnits().x,
                          UICustomColorSliderMolecule::MarkerX(slider.getInitialValue(), minimum, maximum, bar.x,
                                                               size.cx));
            }
        });
        kqguitest::CaptureState(popup, "markers");
    });
}

}  // namespace

}  // namespace ui_custom_color_slider_molecule_test
