// The radio molecules on the popups of tests/fixtures/pages/pick-one.txt,
// played by the scripted user: ids and places of a column and of push-button
// rows, choosing, the radio image's validation, and a click on a picture
// between the radios' ids, which chooses nothing.
#include <gtest/gtest.h>

#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIPickOneRadioMolecule.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/molecules/UIRadioButtonMolecule.h"
#include "uicomponent/molecules/UIRadioImageMolecule.h"
#include "uicomponent/molecules/UIRadioPushButtonMolecule.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_radio_molecule_test {

namespace {

// Each test sets the offered values, states and current value in the features first and only then
// plays a popup, because the radios are built from them. Inside a script, clicks and window
// messages go through window handles, while molecules and features are reached through OnUIThread.
class UIRadioMoleculeTest : public kqguitest::PickOneTest {
protected:
    // Each radio's id less the first id, and its x and y less the molecule's.
    struct Placed {
        std::vector<int> ids, xs, ys, widths;
    };
    // Subtracting the molecule's own first id and origin makes the expected lists independent of
    // where the popup's ids start and where the molecule sits in it. The four lists run in the
    // order of getRadios, so equal indexes describe the same radio.
    static Placed PlacesOf(const UIRadioBaseMolecule& molecule) {
        Placed placed;
        for (const UIRadioButtonControl* radio : molecule.getRadios()) {
            placed.ids.push_back(radio->getId() - molecule.getFirstId());
            placed.xs.push_back(radio->getLocationInDialogUnits().x - molecule.getX());
            placed.ys.push_back(radio->getLocationInDialogUnits().y - molecule.getY());
            placed.widths.push_back(radio->getDimensionInDialogUnits().cx);
        }
        return placed;
    }
    // Looks among the direct children of the popup for a control of class Button with this
    // caption, and gives null when there is none. Captions must be unique within a popup, since
    // the first match is taken.
    static HWND RadioNamed(HWND popup, const char16_t* caption) {
        return FindWindowExW(popup, nullptr, u"Button", caption);
    }
};

TEST_F(UIRadioMoleculeTest, AColumnShowsTheOfferedValuesWithoutGapsAndWritesTheChoice) {
    // Long edge is left out on purpose: the column must close up its place on screen yet leave its
    // id unused.
    features.Offer(kSides, {kOneSided, kShortEdge});
    features.Set(kSides, kOneSided);
    std::unique_ptr<UIContainerData> popup = Definitions(830);
    EXPECT_EQ(Make<UIRadioButtonMolecule>(*popup, 0)->getHeight(), 42);  // 10 + three of 10 + two gaps of 1
    Play(830, [&](HWND window) {
        OnUIThread(window, [&] {
            auto* radios = MoleculeOf<UIRadioButtonMolecule>(0);
            // A failed ASSERT returns from the innermost lambda only. It guards the dereferences
            // below, but the script goes on with the clicks after it.
            ASSERT_NE(radios, nullptr);
            const Placed placed = PlacesOf(*radios);
            // None, One-sided, Short edge: ids base + 2, + 3 and + 5 of base + 2 to base + 6.
            EXPECT_EQ(placed.ids, (std::vector<int>{0, 1, 3}));
            // The id range spans five ids although three radios exist, so it counts the values not
            // offered as well.
            EXPECT_EQ(radios->getLastId() - radios->getFirstId(), 4);
            // Each step is 11, a radio of 10 and a gap of 1, starting 10 below the molecule's top.
            // A place kept for Long edge would have put the last radio at 43.
            EXPECT_EQ(placed.ys, (std::vector<int>{10, 21, 32}));
            EXPECT_EQ(placed.xs, (std::vector<int>{3, 3, 3}));
        });
        kqguitest::CaptureState(window, "before");
        ASSERT_TRUE(PlatformClick(RadioNamed(window, u"Short edge")));
        // The click has to be handled completely before the check marks and the stored value are
        // read.
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        EXPECT_EQ(SendMessageW(RadioNamed(window, u"Short edge"), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(RadioNamed(window, u"One-sided"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        OnUIThread(window, [&] { EXPECT_EQ(features.Get(kSides), kShortEdge); });
        kqguitest::CaptureState(window, "short-edge-chosen");
    });
    // Read again once the popup is gone, to show that the choice outlives it.
    EXPECT_EQ(features.Get(kSides), kShortEdge);
}

TEST_F(UIRadioMoleculeTest, ADisabledFeatureDisablesEveryRadioTheUnspecifiedOneToo) {
    features.Offer(kSides, {kOneSided, kShortEdge});
    features.Set(kSides, kOneSided);
    features.states.feature = kqguitest::PickOneStates::Disabled();
    Play(830, [&](HWND window) {
        for (const char16_t* caption : {u"None", u"One-sided", u"Short edge"}) {
            HWND radio = RadioNamed(window, caption);
            ASSERT_NE(radio, nullptr);
            EXPECT_FALSE(IsWindowEnabled(radio)) << kqguitest::Narrow(caption);
        }
        kqguitest::CaptureState(window, "disabled");
    });
}

TEST_F(UIRadioMoleculeTest, AClickOnTheColumnsPictureStepsToTheNextEnabledRadio) {
    features.Offer(kSides, {kOneSided, kLongEdge, kShortEdge});
    // Only this one value is disabled. It stays offered, so its radio is shown, but stepping has
    // to pass over it.
    features.states.options.insert_or_assign(kLongEdge, kqguitest::PickOneStates::Disabled());
    features.Set(kSides, kOneSided);
    Play(833, [&](HWND window) {
        HWND picture = Find(window, u"Static");
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(IsWindowEnabled(RadioNamed(window, u"Long edge")));
        // From One-sided the first click skips the disabled Long edge and lands on Short edge; the
        // second runs past the end and comes back to One-sided.
        for (int expected : {kShortEdge, kOneSided}) {
            ASSERT_TRUE(PlatformClick(picture));
            ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
            OnUIThread(window, [&] { EXPECT_EQ(features.Get(kSides), expected); });
        }
        kqguitest::CaptureState(window, "stepped");
    });
}

TEST_F(UIRadioMoleculeTest, PushButtonRowsShareTheWidthAndKeepAGapForAnUnofferedValue) {
    // The second row depends on this feature being supported. It is taken away again at the end to
    // see the row vanish.
    features.Support(FeatureIds::kZdrvPageLayout);
    features.Offer(kSides, {kOneSided, kLongEdge, kShortEdge});
    features.Set(kSides, kOneSided);
    std::unique_ptr<UIContainerData> popup = Definitions(831);
    EXPECT_EQ(Make<UIRadioPushButtonMolecule>(*popup, 0)->getHeight(), 22);
    EXPECT_EQ(Make<UIRadioPushButtonMolecule>(*popup, 1)->getHeight(), 13);
    Play(831, [&](HWND window) {
        OnUIThread(window, [&] {
            auto* shares = MoleculeOf<UIRadioPushButtonMolecule>(0);
            auto* fixed = MoleculeOf<UIRadioPushButtonMolecule>(1);
            ASSERT_NE(shares, nullptr);
            ASSERT_NE(fixed, nullptr);
            EXPECT_EQ(shares->getWidth(), 120);
            // The width of 120 is shared by four buttons, 30 each, so they stand side by side at
            // 0, 30, 60 and 90.
            EXPECT_EQ(PlacesOf(*shares).widths, (std::vector<int>{30, 30, 30, 30}));
            EXPECT_EQ(PlacesOf(*shares).xs, (std::vector<int>{0, 30, 60, 90}));
            // Unlike the column, this row keeps the empty place: the second button stands at 60,
            // and its id is likewise two above the first.
            EXPECT_EQ(PlacesOf(*fixed).xs, (std::vector<int>{0, 60}));
            EXPECT_EQ(PlacesOf(*fixed).ids, (std::vector<int>{0, 2}));
        });
        ASSERT_TRUE(PlatformClick(RadioNamed(window, u"Long")));
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        OnUIThread(window, [&] { EXPECT_EQ(features.Get(kSides), kLongEdge); });
        kqguitest::CaptureState(window, "long-chosen");
    });
    // Without the page layout the row offers nothing.
    features.supported.erase(FeatureIds::kZdrvPageLayout);
    // The same popup definitions are used to make the molecule anew, so the change from 13 to 0
    // comes from the missing support alone.
    EXPECT_EQ(Make<UIRadioPushButtonMolecule>(*popup, 1)->getHeight(), 0);
}

TEST_F(UIRadioMoleculeTest, APictureBetweenTheRadioIdsChoosesNothing) {
    features.Offer(kSides, {kOneSided, kLongEdge, kShortEdge});
    features.Set(kSides, kLongEdge);
    std::unique_ptr<UIContainerData> popup = Definitions(832);
    // Three rows of 21 under a top of 10, less the gap that would follow the last row: 10 + 63 - 1
    // = 72.
    EXPECT_EQ(Make<UIRadioImageMolecule>(*popup, 0)->getHeight(), 10 + 3 * 21 - 1);
    Play(832, [&](HWND window) {
        std::vector<HWND> pictures;
        int firstId = 0, lastId = 0;
        OnUIThread(window, [&] {
            auto* radios = MoleculeOf<UIRadioImageMolecule>(0);
            ASSERT_NE(radios, nullptr);
            EXPECT_EQ(PlacesOf(*radios).ids, (std::vector<int>{0, 2, 4}));  // a picture id after each radio
            // The window handles and ids are gathered on the UI thread and kept in locals, so the
            // script can use them afterwards without touching the molecule.
            for (UIImageControl* picture : radios->getPictures()) pictures.push_back(picture->getHwnd());
            firstId = radios->getFirstId();
            lastId = radios->getLastId();
            EXPECT_TRUE(radios->validate());
        });
        ASSERT_EQ(pictures.size(), 3u);
        for (HWND picture : pictures) {
            const int id = GetDlgCtrlID(picture);
            // The pictures' ids lie inside the radios' range, so a range check alone would take a
            // picture's command for a radio's. That is the case this test is about.
            EXPECT_GT(id, firstId);
            EXPECT_LE(id, lastId);
            // What a notifying picture sends: code 0, which is BN_CLICKED.
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(picture));
            ASSERT_TRUE(PlatformClick(picture));
            ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        }
        // Long edge was current from the start and is neither the first nor the last value, so a
        // choice of either neighbour would show here.
        EXPECT_EQ(SendMessageW(RadioNamed(window, u"Long edge"), BM_GETCHECK, 0, 0), BST_CHECKED);
        OnUIThread(window, [&] { EXPECT_EQ(features.Get(kSides), kLongEdge); });
        kqguitest::CaptureState(window, "after-picture-clicks");
    });
    EXPECT_EQ(features.Get(kSides), kLongEdge);
}

TEST_F(UIRadioMoleculeTest, TheRadioImageFailsValidationWhileDisabledOrUnchecked) {
    features.Offer(kSides, {kOneSided, kLongEdge, kShortEdge});
    struct Case {
        int value;
        bool disabled;
        bool valid;
    };
    // One valid case and two that each break one condition: nothing chosen, and a chosen value on
    // a disabled feature.
    for (const Case& c : {Case{kOneSided, false, true}, Case{5001, false, false}, Case{kOneSided, true, false}}) {
        // The flag adds one to the number, which tells the disabled One-sided case from the
        // enabled one in a failure message.
        SCOPED_TRACE(c.value + c.disabled);
        // Set in both directions because the features live on through the loop, and a state left
        // from one case would decide the next.
        features.states.feature =
            c.disabled ? kqguitest::PickOneStates::Disabled() : kqguitest::PickOneStates::Enabled();
        // 5001 is never stored. It selects the branch that sets an empty ValueId, so that no radio
        // is checked.
        if (c.value == 5001) {
            features.GetOptionFeature(kqguitest::Numbered(kSides)).SetValue(ValueId(), false);
        } else {
            features.Set(kSides, c.value);
        }
        Play(832, [&](HWND window) {
            OnUIThread(window, [&] { EXPECT_EQ(MoleculeOf<UIRadioImageMolecule>(0)->validate(), c.valid); });
            kqguitest::CaptureState(window, std::string(c.disabled ? "disabled" : "enabled") + "-" +
                                                std::to_string(c.value));
        });
    }
}

}  // namespace

namespace {

TEST_F(UIRadioMoleculeTest, APickOneRadioTurnsItsChildOnAndOff) {
    features.Offer(kSides, {kOneSided, kLongEdge, kShortEdge});
    features.Set(kSides, kOneSided);
    std::unique_ptr<UIContainerData> popup = Definitions(850);
    EXPECT_EQ(Make<UIPickOneRadioMolecule>(*popup, 0)->getHeight(), 10 + 12 + 2);
    Play(850, [&](HWND window) {
        HWND combo = Find(window, u"ComboBox");
        HWND radio = RadioNamed(window, u"Two-sided:");
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(radio, nullptr);
        // One-sided is none of the child's values: off, the child disabled on its first entry.
        EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_FALSE(IsWindowEnabled(combo));
        EXPECT_EQ(kqguitest::SelectionOf(combo), 0);
        kqguitest::CaptureState(window, "off");
        // Switching on cannot leave One-sided in place, as the child has no such entry. The
        // child's first entry becomes the value, which is Long edge, and the combo box is enabled.
        ASSERT_TRUE(PlatformClick(radio));
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_TRUE(IsWindowEnabled(combo));
        OnUIThread(window, [&] { EXPECT_EQ(features.Get(kSides), kLongEdge); });
        kqguitest::CaptureState(window, "on");
        // Index 1 is the child's second entry, Short edge. The radio has to be on by now, as the
        // combo box was disabled before.
        ASSERT_TRUE(PlatformChooseItem(combo, 1));
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        OnUIThread(window, [&] {
            EXPECT_EQ(features.Get(kSides), kShortEdge);
            // Changes the feature from outside the popup, with no click. The radio and its child
            // must follow the value back to the off state.
            features.Set(kSides, kOneSided);
        });
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_FALSE(IsWindowEnabled(combo));
        kqguitest::CaptureState(window, "off-again");
    });
}

}  // namespace

}  // namespace ui_radio_molecule_test
