// The range-of-integer molecule in popup 129 of
// tests/fixtures/pages/numbers.txt: bounds typed in either order, the check
// box that switches the range on, and the validation of an empty bound.
#include <gtest/gtest.h>

#include "uicomponent/molecules/UIRangeOfIntegerMolecule.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "platform/controls/WinEdit.h"

namespace ui_range_of_integer_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::Path;
using kqguitest::WindowText;

// Ids: the range feature's number times ten; upper box + 1, check + 5.
constexpr int kLower = 600, kUpper = 601, kCheck = 605;

// The tests watch two layers: the private low, high and enabled features that the boxes edit, and
// the page-ranges feature that ends up with the range.
class UIRangeOfIntegerMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    // The private features need their rows registered before they can be supported by number. The
    // range of 1 to 9999 must be set before a popup is played, since the boxes take their text
    // limit from it.
    UIRangeOfIntegerMoleculeTest() {
        kqguitest::RegisterFeatureRows({{2168, u"zdrv-priv-range-low", 43},
                                        {2169, u"zdrv-priv-range-high", 43},
                                        {2170, u"zdrv-priv-range-enabled", 38}});
        for (int feature : {2168, 2169, 2170}) features.Support(feature);
        features.Support(u"page-ranges");
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"page-ranges")), true);
        caps.SetIntRange(Path({u"page-ranges"}), 1, 9999);
    }
    // Both start at 0, which lies below the lowest allowed bound of 1, so a bound that was never
    // written cannot pass for a stored one.
    std::pair<int, int> Range() {
        int lower = 0, upper = 0;
        features.GetRangeFeature(Path({u"page-ranges"})).GetValue(lower, upper);
        return {lower, upper};
    }
};

TEST_F(UIRangeOfIntegerMoleculeTest, BoundsTypedInEitherOrderAreStoredAscending) {
    features.GetRangeFeature(Path({u"page-ranges"})).SetValue(2, 3);
    Play(129, [&](HWND popup) {
        EXPECT_EQ(WindowText(GetDlgItem(popup, kLower)), u"2");
        EXPECT_EQ(WindowText(GetDlgItem(popup, kUpper)), u"3");
        EXPECT_EQ(SendMessageW(GetDlgItem(popup, kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(GetDlgItem(popup, kLower), EM_GETLIMITTEXT, 0, 0), 4) << "9999 has four digits";
        // With 3 still in the upper box the bounds are crossed for a while, and the typing must
        // survive that: the 10 is neither swapped nor corrected in its box.
        kqguitest::Retype(GetDlgItem(popup, kLower), u"10");
        kqguitest::Retype(GetDlgItem(popup, kUpper), u"5");
        EXPECT_EQ(WindowText(GetDlgItem(popup, kLower)), u"10");
        // Moves the focus to the next control, so the upper box loses it before the private values
        // are read.
        PostMessageW(popup, WM_NEXTDLGCTL, 0, FALSE);
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] {
            // While the popup is open the private values keep the order of the boxes, 10 and 5.
            // The sorted pair 5 and 10 is seen only in page-ranges, checked after the popup has
            // ended.
            EXPECT_EQ(Stored(u"zdrv-priv-range-low"), 10);
            EXPECT_EQ(Stored(u"zdrv-priv-range-high"), 5);
        });
        kqguitest::CaptureState(popup, "typed");
    });
    EXPECT_EQ(Range(), std::make_pair(5, 10));
    EXPECT_TRUE(features.GetRangeFeature(Path({u"page-ranges"})).IsSpecified());
}

// No range is set beforehand, so the popup opens with the check box off and the boxes disabled.
// They must be switched on before anything can be typed.
TEST_F(UIRangeOfIntegerMoleculeTest, TheCheckBoxSwitchesTheRangeAndItsBoxes) {
    Play(129, [&](HWND popup) {
        HWND check = GetDlgItem(popup, kCheck);
        EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "no range yet";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(popup, kLower)));
        kqguitest::CaptureState(popup, "off");
        PlatformClick(check);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(popup, kLower)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(popup, kUpper)));
        // Feature 2170 holds the state of the check box.
        OnUI(popup, [&] { EXPECT_TRUE(features.Boolean(2170)); });
        kqguitest::Retype(GetDlgItem(popup, kLower), u"4");
        kqguitest::Retype(GetDlgItem(popup, kUpper), u"7");
        kqguitest::CaptureState(popup, "on");
    });
    // Bounds typed in ascending order arrive unchanged, and the range counts as specified though
    // it was not at the start.
    EXPECT_EQ(Range(), std::make_pair(4, 7));
    EXPECT_TRUE(features.GetRangeFeature(Path({u"page-ranges"})).IsSpecified());
}

TEST_F(UIRangeOfIntegerMoleculeTest, AnEmptyBoundOfARangeSwitchedOnFailsUnlessTheRangeIsDisabled) {
    // Set once, outside the loop, so each case relies on the one before it leaving a complete
    // range behind.
    features.GetRangeFeature(Path({u"page-ranges"})).SetValue(2, 3);
    const struct {
        const char16_t* upper;
        bool disabled;
        bool valid;
    } cases[] = {{u"", false, false}, {u"", true, true}, {u"8", false, true}};
    for (const auto& c : cases) {
        Play(129, [&](HWND popup) {
            kqguitest::Retype(GetDlgItem(popup, kUpper), c.upper);
            OnUI(popup, [&] {
                // The disabled state is put in place just for the validate call and taken back in
                // the same UI call. Left on, it would also govern the typing below and the next
                // case, as the features are shared.
                features.states.state = InterpretedState(c.disabled, CZString(), CZString());
                EXPECT_EQ(MoleculeOf<UIRangeOfIntegerMolecule>(0).validate(), c.valid) << c.disabled;
                features.states.state = InterpretedState(false, CZString(), CZString());
            });
            // Refills the upper box so that the popup does not end with an empty bound and the
            // next case opens on 2 and 3 again.
            kqguitest::Retype(GetDlgItem(popup, kUpper), u"3");
        });
    }
}

}  // namespace

}  // namespace ui_range_of_integer_molecule_test
