// The colour-adjustment holders in popups 168 and 176 of
// tests/fixtures/pages/numbers.txt: the black-and-white sliders kept only
// on a printer without colour that offers lightness or darkness, and the
// basic and advanced views switched by the colour mode and its event.
#include <gtest/gtest.h>

#include "uicomponent/color/UIBWSlidersMolecule.h"
#include "uicomponent/color/UIColorAdjustmentsMolecule.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"

namespace ui_color_adjustments_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::WindowText;

// Each test sets up a fake feature store, plays one popup from the page file and checks which
// labels are visible and which molecules the container kept. The fixture constructor registers the
// mode feature and its two values before a test body runs, so a body only chooses what is
// supported and what value is stored before it calls Play. Container, model and event access
// inside the callback goes through OnUI, while window lookups are made straight from the callback.
constexpr int kColorMode = 2272, kBasic = 20306, kAdvanced = 20307;

void RegisterColorModeFeature() {
    kqguitest::RegisterFeatureRows({{kColorMode, u"zdrv-priv-nl-color-mode", 36}});
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    // The fixture is built once per test, so this loop runs again for each one. The lookup skips a
    // value that is already in the dictionary and keeps it from being added twice.
    for (const auto& v : {std::make_pair(kBasic, u"zdrv-priv-nl-color-mode-basic"),
                          std::make_pair(kAdvanced, u"zdrv-priv-nl-color-mode-advanced")}) {
        if (dictionary.FindValue(static_cast<tagValueEnum>(v.first)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<tagValueEnum>(v.first),
                               FeatureIdList(static_cast<tagFeatureEnum>(kColorMode)), AttributeValue::AVTE_OPTION,
                               CZString(v.second), CZString(v.second));
    }
}

class UIColorAdjustmentsMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIColorAdjustmentsMoleculeTest() {
        RegisterColorModeFeature();
        for (const char16_t* name : {u"adjust-lightness", u"adjust-contrast"}) features.Support(name);
    }
    int Mode() {
        ValueId mode;
        features.GetOptionFeature(Numbered(kColorMode)).GetValue(mode, FeatureRef::UFAE_NO_ASSERT);
        return mode.GetValueEnum();
    }
    // Whether the labelled spin's box shows.
    static bool Shows(HWND popup, const char16_t* label) {
        // A label that was never created counts as not shown, just like a hidden one. The search
        // covers direct children of the popup and needs the exact label text.
        HWND text = FindWindowExW(popup, nullptr, u"Static", label);
        return text != nullptr && IsWindowVisible(text) != FALSE;
    }
};

TEST_F(UIColorAdjustmentsMoleculeTest, TheBlackAndWhiteSlidersNeedAPrinterWithoutColour) {
    const struct {
        int capability;  // 233
        bool lightness, darkness;
        bool kept;
    } cases[] = {
        {7420, true, true, false},  // a colour printer
        {7421, true, false, true},
        {7421, false, true, true},
        {7421, false, false, false},
        {5001, true, false, true},  // no capability value
    };
    for (const auto& c : cases) {
        // One fixture serves all five rows, so support must be reset. Otherwise feature 120 from
        // the second row would still be there in the third, which is meant to offer 152 alone.
        features.supported.clear();
        features.Support(233);
        if (c.lightness) features.Support(120);
        if (c.darkness) features.Support(152);
        features.GetOptionFeature(Numbered(233)).SetValue(ValueId(static_cast<tagValueEnum>(c.capability)));
        Play(168, [&](HWND popup) {
            bool present = false;
            OnUI(popup, [&] {
                for (UIMolecule* molecule : container->getMolecules()) {
                    present = present || dynamic_cast<UIBWSlidersMolecule*>(molecule) != nullptr;
                }
            });
            EXPECT_EQ(present, c.kept) << c.capability << " " << c.lightness << " " << c.darkness;
            // The third row keeps the sliders without lightness, so neither label check applies to
            // it and only the molecule's presence is tested.
            if (c.kept && c.lightness) {
                EXPECT_TRUE(Shows(popup, u"Lightness"));
            }
            if (!c.kept) {
                EXPECT_FALSE(Shows(popup, u"Lightness"));
            }
            if (c.kept) kqguitest::CaptureState(popup, "kept");
        });
    }
}

TEST_F(UIColorAdjustmentsMoleculeTest, EachModeEventFlipsTheModeAndTheViews) {
    features.Support(kColorMode);
    features.GetOptionFeature(Numbered(kColorMode)).SetValue(ValueId(static_cast<tagValueEnum>(kBasic)));
    Play(176, [&](HWND popup) {
        EXPECT_TRUE(Shows(popup, u"Basic lightness"));
        EXPECT_FALSE(Shows(popup, u"Contrast"));
        kqguitest::CaptureState(popup, "basic");
        // Both views at one place.
        RECT basic{}, advanced{};
        // A hidden window still has a rectangle, so the advanced label can be measured while the
        // basic view is showing.
        GetWindowRect(FindWindowExW(popup, nullptr, u"Static", u"Basic lightness"), &basic);
        GetWindowRect(FindWindowExW(popup, nullptr, u"Static", u"Lightness"), &advanced);
        EXPECT_EQ(basic.left, advanced.left);
        EXPECT_EQ(basic.top, advanced.top);
        const struct {
            int mode;
            bool basicShown;
        } steps[] = {{kAdvanced, false}, {kBasic, true}, {kAdvanced, false}};
        for (const auto& step : steps) {
            // The event carries no target mode, so the new mode has to follow from the current
            // one.
            OnUI(popup, [&] { frame.events.notifyDataModel(EVENT_CHANGE_COLOR_MODE, nullptr); });
            PlatformWaitForIdle(popup, kWait);
            OnUI(popup, [&] { EXPECT_EQ(Mode(), step.mode); });
            EXPECT_EQ(Shows(popup, u"Basic lightness"), step.basicShown);
            EXPECT_EQ(Shows(popup, u"Contrast"), !step.basicShown);
            EXPECT_EQ(Shows(popup, u"Lightness"), !step.basicShown);
        }
        kqguitest::CaptureState(popup, "advanced");
    });
}

TEST_F(UIColorAdjustmentsMoleculeTest, WithoutTheModeTheAdvancedViewShows) {
    // The mode is registered by the constructor but not supported here, and that alone selects the
    // advanced view.
    Play(176, [&](HWND popup) {
        EXPECT_FALSE(Shows(popup, u"Basic lightness"));
        EXPECT_TRUE(Shows(popup, u"Contrast"));
    });
}

}  // namespace

}  // namespace ui_color_adjustments_molecule_test
