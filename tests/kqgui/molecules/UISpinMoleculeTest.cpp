// The spin and dimension-spin molecules in the popups of
// tests/fixtures/pages/numbers.txt, played by the scripted user: arrows,
// typing, leaving the box, the clamp dialog, the unspecifying check box and
// the display units of lengths.
#include <gtest/gtest.h>

#include "uicomponent/molecules/UISpinMolecule.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "platform/controls/WinUpDown.h"

namespace ui_spin_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Path;
using kqguitest::WindowText;

// Control ids: the feature's number times ten, the box + 3, the check + 5.
constexpr int kLightness = 1200, kContrast = 1210, kShiftX = 750, kShiftY = 760;
// Added to a feature's base id, which itself belongs to the arrows. For kLightness the arrows are
// 1200, the box 1203 and the check box 1205.
constexpr int kBox = 3, kCheck = 5;
// A client point near the top of the arrows control, so the click falls on the upper button and
// counts up.
const POINT kUpArrow{4, 3};

class UISpinMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    // Sets up the model before a popup is built: two whole numbers from -100 to 100 and two
    // lengths from 0 to 50 mm. Only the x shift's units feature is supported, which the test of
    // lengths uses to compare a length with chosen units and one without.
    UISpinMoleculeTest() {
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        for (const char16_t* name : {u"adjust-lightness", u"adjust-contrast"}) {
            features.Support(name);
            caps.SetIntRange(Path({name}), -100, 100);
        }
        for (const char16_t* name : {u"forms-x-image-shift", u"forms-y-image-shift"}) {
            features.Support(name);
            caps.SetDimensionRange(Path({name}), Dimension(0.0, Dimension::THOUSANDTHS_OF_MILLIMETERS),
                                   Dimension(50000.0, Dimension::THOUSANDTHS_OF_MILLIMETERS));
        }
        features.Support(u"zdrv-form-image-shift-units");
        Integer(u"adjust-lightness").SetValue(20);
        Integer(u"adjust-contrast").SetValue(5);
    }
    // Reads a length back in one fixed unit, so expectations stay the same whichever unit the
    // popup displays.
    double Thousandths(const char16_t* name) {
        Dimension value;
        features.GetDimensionFeature(Path({name})).GetValue(value);
        return value.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS);
    }
};

TEST_F(UISpinMoleculeTest, AnArrowStepsTheBoxAndIsStoredAtOnceOrOnLeaving) {
    // Popup 121 stores a step only when the box is left, popup 122 stores it at once. Both must
    // end with 21.
    const struct {
        DialogId popup;
        bool everyChange;
    } cases[] = {{121, false}, {122, true}};
    for (const auto& c : cases) {
        // The previous round leaves 21 behind, so each round starts again from 20.
        Integer(u"adjust-lightness").SetValue(20);
        // The count keeps growing over the rounds, so what a popup causes is measured against the
        // count before it opened.
        const int validationsBefore = validations.Count(EVENT_DRIVER_UI_VALIDATE);
        Play(c.popup, [&](HWND popup) {
            HWND box = GetDlgItem(popup, kLightness + kBox);
            EXPECT_EQ(WindowText(box), u"20");
            PlatformClick(GetDlgItem(popup, kLightness), &kUpArrow);
            PlatformWaitForIdle(popup, kWait);
            EXPECT_EQ(WindowText(box), u"21") << c.popup;
            EXPECT_EQ(SendMessageW(GetDlgItem(popup, kLightness), UDM_GETPOS32, 0, 0), 21);
            if (c.everyChange) {
                OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 21); });
                EXPECT_GE(validations.Count(EVENT_DRIVER_UI_VALIDATE) - validationsBefore, 1);
            } else {
                // The box already shows 21 here, yet no validation may have been announced because
                // the box has not been left.
                EXPECT_EQ(validations.Count(EVENT_DRIVER_UI_VALIDATE), validationsBefore);
                // The click puts the focus into the box first; without it Tab might not leave the
                // box and nothing would be stored.
                PlatformClick(box);
                PlatformPressKey(popup, VK_TAB);  // leaves the box
                PlatformWaitForIdle(popup, kWait);
                OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 21); });
            }
            kqguitest::CaptureState(popup, "stepped-" + std::to_string(c.popup));
        });
        EXPECT_EQ(Stored(u"adjust-lightness"), 21) << c.popup;
    }
}

TEST_F(UISpinMoleculeTest, TypingBeyondTheRangeStoresTheBoundOnLeavingAndOpensTheClampDialog) {
    bool clampShown = false;
    // The flag is set inside the script and tested after Play, so a missing clamp dialog does not
    // stop the remaining checks.
    Play(121, [&](HWND popup) {
        HWND box = GetDlgItem(popup, kLightness + kBox);
        kqguitest::Retype(box, u"500");
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 20) << "nothing is written while typing"; });
        // Posted, not sent: a sent message could hold the script inside the call while the clamp
        // dialog is up, and the script is what has to close it.
        PostMessageW(popup, WM_NEXTDLGCTL, 0, FALSE);  // the focus leaves the box: the clamp dialog opens
        HWND clamp = PlatformWaitForWindow(nullptr, u"#32770", u"Numbers 231", -1, kWait);
        clampShown = clamp != nullptr;
        if (clamp != nullptr) {
            PlatformWaitForIdle(clamp, kWait);
            // Cancelling the dialog does not bring back the old 20; the bound 100 stays in the box
            // and in the feature.
            PostMessageW(clamp, WM_COMMAND, IDCANCEL, 0);
        }
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(WindowText(box), u"100");
        OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 100); });
        kqguitest::CaptureState(popup, "clamped");
    });
    EXPECT_TRUE(clampShown);
    EXPECT_EQ(Stored(u"adjust-lightness"), 100);
}

// A value outside the range (a "none" marker) shows an empty box, kept
// through leaving the box and OK; a number typed there is stored.
TEST_F(UISpinMoleculeTest, AValueBeyondTheRangeShowsEmptyAndIsKeptUntilTypedOver) {
    const struct {
        const char16_t* typed;  // null: nothing typed
        int storedAfter;
    } cases[] = {{nullptr, 5001}, {u"7", 7}};
    for (const auto& c : cases) {
        // 5001 lies far above the upper bound of 100. It is set again for each round because the
        // typed case stores 7.
        Integer(u"adjust-lightness").SetValue(5001);
        Play(121, [&](HWND popup) {
            HWND box = GetDlgItem(popup, kLightness + kBox);
            EXPECT_EQ(WindowText(box), u"");
            if (c.typed != nullptr) kqguitest::Retype(box, c.typed);
            // Done in both cases, so the untouched empty box is also entered and left. Leaving it
            // must neither store 0 nor clamp 5001 to 100.
            PlatformClick(box);
            PlatformPressKey(popup, VK_TAB);  // leaves the box
            PlatformWaitForIdle(popup, kWait);
            kqguitest::CaptureState(popup, std::string("beyond-") + (c.typed != nullptr ? "typed" : "untyped"));
        });
        EXPECT_EQ(Stored(u"adjust-lightness"), c.storedAfter);
    }
}

TEST_F(UISpinMoleculeTest, TheCheckBoxUnspecifiesTheFeatureAndDisablesBoxAndArrows) {
    Play(121, [&](HWND popup) {
        HWND box = GetDlgItem(popup, kContrast + kBox), arrows = GetDlgItem(popup, kContrast);
        HWND check = GetDlgItem(popup, kContrast + kCheck);
        // The assertion ends only the script's lambda when it fails; it keeps the messages and
        // clicks below from going to a null window.
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        PlatformClick(check);
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_FALSE(Integer(u"adjust-contrast").IsSpecified()); });
        EXPECT_FALSE(IsWindowEnabled(box));
        EXPECT_FALSE(IsWindowEnabled(arrows));
        kqguitest::CaptureState(popup, "unspecified");
        // The second click specifies the feature again and enables both controls. Which value it
        // returns with is not tested.
        PlatformClick(check);
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_TRUE(Integer(u"adjust-contrast").IsSpecified()); });
        EXPECT_TRUE(IsWindowEnabled(box));
        EXPECT_TRUE(IsWindowEnabled(arrows));
    });
}

TEST_F(UISpinMoleculeTest, ALengthCountsInTheUnitItsUnitsFeatureChooses) {
    // The unit is chosen before the popup opens, so the first readings are in inches. 25400
    // thousandths of a millimetre are 25.4 mm, exactly one inch.
    features.SetOption(u"zdrv-form-image-shift-units", u"drv-units-inches");
    features.GetDimensionFeature(Path({u"forms-x-image-shift"}))
        .SetValue(Dimension(25400.0, Dimension::THOUSANDTHS_OF_MILLIMETERS));
    features.GetDimensionFeature(Path({u"forms-y-image-shift"}))
        .SetValue(Dimension(25400.0, Dimension::THOUSANDTHS_OF_MILLIMETERS));
    Play(124, [&](HWND popup) {
        HWND box = GetDlgItem(popup, kShiftX + kBox), arrows = GetDlgItem(popup, kShiftX);
        // One inch: hundredths of inches, two decimals; 0..50 mm is 0..197.
        EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 100);
        EXPECT_EQ(WindowText(box), u"1.00");
        int lower = 0, upper = 0;
        // The arrows write both bounds through the pointers passed as message parameters, so lower
        // and upper must stay valid during the call.
        SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
        EXPECT_EQ(lower, 0);
        // 50 mm divided by 25.4 is 1.9685 inches, or 196.85 hundredths, which rounds to 197.
        EXPECT_EQ(upper, 197);
        // Without a units feature: thousandths of millimetres, words 4 and 5 unused.
        EXPECT_EQ(SendMessageW(GetDlgItem(popup, kShiftY), UDM_GETPOS32, 0, 0), 25400);
        EXPECT_EQ(WindowText(GetDlgItem(popup, kShiftY + kBox)), u"25400");
        kqguitest::CaptureState(popup, "inches");
        // Millimetres: tenths, one decimal, the stored length unchanged.
        OnUI(popup, [&] { features.SetOption(u"zdrv-form-image-shift-units", u"drv-units-millimeters"); });
        PlatformWaitForIdle(popup, kWait);
        // The same 25.4 mm counted in tenths is 254, and the upper bound of 50 mm becomes 500.
        EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 254);
        EXPECT_EQ(WindowText(box), u"25.4");
        SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
        EXPECT_EQ(upper, 500);
        // Changing the unit only changes how the length is shown; a stored value converted and
        // rounded on the way would differ here.
        OnUI(popup, [&] { EXPECT_DOUBLE_EQ(Thousandths(u"forms-x-image-shift"), 25400.0); });
        kqguitest::CaptureState(popup, "millimetres");
        // A step up is a tenth of a millimetre more.
        PlatformClick(arrows, &kUpArrow);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(WindowText(box), u"25.5");
        // The position goes from 254 to 255 tenths, so 100 thousandths are added to 25400.
        OnUI(popup, [&] { EXPECT_DOUBLE_EQ(Thousandths(u"forms-x-image-shift"), 25500.0); });
    });
    EXPECT_DOUBLE_EQ(Thousandths(u"forms-x-image-shift"), 25500.0);
    // The y shift was only displayed, so it must come through closing the popup unchanged.
    EXPECT_DOUBLE_EQ(Thousandths(u"forms-y-image-shift"), 25400.0);
}

TEST_F(UISpinMoleculeTest, TheFactoryMakesBothSpinsAndDropsAnUnsupportedFeature) {
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(12)->creator, &UISpinMolecule::Create);
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(24)->creator, &UIDimensionSpinMolecule::Create);
    // Takes back the support given by the fixture's constructor. The popup still opens, but
    // without the controls of these features.
    features.supported.clear();
    Play(121, [&](HWND popup) {
        EXPECT_EQ(GetDlgItem(popup, kLightness), nullptr);
        EXPECT_EQ(GetDlgItem(popup, kContrast), nullptr);
    });
}

}  // namespace

}  // namespace ui_spin_molecule_test
