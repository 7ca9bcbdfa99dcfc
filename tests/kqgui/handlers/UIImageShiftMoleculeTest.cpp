// The image-shift molecule in the popup of tests/fixtures/pages/image-shift.txt:
// the spins the option leaves free are enabled, the others disabled, as the
// option and "sides" change while the popup is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "uicomponent/handlers/UIImageShiftMolecule.h"
#include "uicomponent/molecules/UISpinMolecule.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"

namespace ui_image_shift_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Path;

// Control ids: the feature's number times ten (the arrows), the box + 3.
constexpr int kFrontX = 950, kFrontY = 960, kBackX = 970, kBackY = 980, kBox = 3;
// One limit for the wait for the popup and for each wait until it is idle.
constexpr DWORD kWait = 5000;

class UIImageShiftMoleculeTest : public ::testing::Test {
protected:
    // Support, ranges, values and offered options are all in place before a test makes its popup,
    // so the molecule finds them when it is built.
    UIImageShiftMoleculeTest() {
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        for (const char16_t* name : {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift",
                                     u"y-side2-image-shift"}) {
            features.Support(name);
            // The range is -50 to 50 mm in thousandths, and the starting value of 2000 is 2 mm,
            // well inside it.
            caps.SetDimensionRange(Path({name}), Dimension(-50000.0, Dimension::THOUSANDTHS_OF_MILLIMETERS),
                                   Dimension(50000.0, Dimension::THOUSANDTHS_OF_MILLIMETERS));
            // A spin's box and arrows are enabled only while its length has a value.
            features.GetDimensionFeature(Path({name})).SetValue(Dimension(2000.0, Dimension::THOUSANDTHS_OF_MILLIMETERS));
        }
        for (const char16_t* name : {u"zdrv-image-shift-options", u"sides"}) {
            features.Support(name);
            caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(name)), true);
        }
        // These are the options the test rows use; a row with another option needs it added here.
        std::vector<ValueId> options;
        for (const char16_t* option : {u"image-shift-independent", u"image-shift-mirror-x", u"image-shift-tandem-y",
                                       u"image-shift-tandem-both"})
            options.push_back(kqguitest::Value(u"zdrv-image-shift-options", option));
        caps.SetSupportedValues(Path({u"zdrv-image-shift-options"}), options, false);
        caps.SetSupportedValues(Path({u"sides"}), {kqguitest::Value(u"sides", u"one-sided"),
                                                   kqguitest::Value(u"sides", u"two-sided-long-edge")},
                                false);
    }
    // Opens the popup, runs act against its window and closes it again. The scripted user is set
    // up before launchDialog, because that call returns only once the popup is closed.
    void Play(const std::function<void(HWND)>& act) {
        // The qualified name calls the base class's makePopup and passes by any override in the
        // fixture root. The result is only checked for existence; the dialog shown is the one
        // launchDialog opens.
        std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(1);
        ASSERT_TRUE(popup);
        PlatformScriptedUser user([&] {
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", u"Image shift 1", -1, kWait);
            ASSERT_NE(window, nullptr);
            PlatformWaitForIdle(window, kWait);
            act(window);
            // Posted and not sent, so the script does not wait for the popup to close. IDOK ends
            // it as its OK button would.
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(frame.launcher.launchDialog(1, features.GetFeatures(), nullptr, false));
        // Finish hands back the script's error text; empty means that it ran through.
        EXPECT_EQ(user.Finish(), "");
    }
    // Front x, front y, back x, back y: whether box and arrows are enabled.
    static std::string Free(HWND popup) {
        // Gives one character per spin: '1' when box and arrows are both enabled, '0' when both
        // are disabled, '?' when they disagree and '-' when the arrows do not exist. Mirror x,
        // which drives the back x, reads "1101".
        std::string free;
        for (int spin : {kFrontX, kFrontY, kBackX, kBackY}) {
            // For back x these are controls 970 and 973. IsWindowEnabled is false for a missing
            // window too, so the next line tests for existence first; otherwise a missing spin
            // would read '0'.
            const bool arrows = IsWindowEnabled(GetDlgItem(popup, spin)), box = IsWindowEnabled(GetDlgItem(popup, spin + kBox));
            free += GetDlgItem(popup, spin) == nullptr ? '-' : arrows && box ? '1' : !arrows && !box ? '0' : '?';
        }
        return free;
    }
    // Both settings are written in one call on the popup's own thread, "sides" first, so the
    // option is the last word. The wait afterwards lets the popup finish its refresh before Free
    // reads it.
    void Choose(HWND popup, const char16_t* option, const char16_t* sides) {
        kqguitest::FrameMolecule::OnUIThread(popup, [&] {
            features.SetOption(u"sides", sides);
            if (option)
                features.SetOption(u"zdrv-image-shift-options", option);
            else
                features.GetOptionFeature(Path({u"zdrv-image-shift-options"})).SetValue(ValueId());
        });
        PlatformWaitForIdle(popup, kWait);
    }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"image-shift"};
    // Declared before the frame, which is built from it, and so destroyed after it.
    kqguitest::NumberFeatureServices features;
    kqguitest::Frame frame{features};
};

TEST_F(UIImageShiftMoleculeTest, OnlyTheSpinsTheOptionLeavesFreeAreEnabled) {
    // The two independent rows differ in "sides" alone: one-sided disables the back pair ("1100"),
    // two-sided frees all four ("1111").
    const struct {
        const char16_t* option;  // null: unspecified
        const char16_t* sides;
        const char* free;        // front x, front y, back x, back y
        const char* picture;     // non-null: the popup is captured
    } rows[] = {
        {u"image-shift-tandem-y", u"two-sided-long-edge", "1110", "tandem-y"},
        {u"image-shift-independent", u"one-sided", "1100", "independent-one-sided"},
        {u"image-shift-independent", u"two-sided-long-edge", "1111", nullptr},
        {u"image-shift-mirror-x", u"two-sided-long-edge", "1101", nullptr},
        {u"image-shift-tandem-both", u"two-sided-long-edge", "1100", nullptr},
        {nullptr, u"two-sided-long-edge", "0000", nullptr},
    };
    // The state the popup opens with.
    features.SetOption(u"sides", u"two-sided-long-edge");
    // Set before the popup opens, so the first check covers the state a new popup takes up. The
    // rows then cover changes while it is open, starting with one that swaps the two back spins.
    features.SetOption(u"zdrv-image-shift-options", u"image-shift-mirror-x");
    Play([&](HWND popup) {
        EXPECT_EQ(Free(popup), "1101") << "as opened";
        for (const auto& row : rows) {
            SCOPED_TRACE(row.picture ? row.picture : row.free);
            Choose(popup, row.option, row.sides);
            EXPECT_EQ(Free(popup), row.free);
            if (row.picture) kqguitest::CaptureState(popup, row.picture);
        }
    });
}

TEST_F(UIImageShiftMoleculeTest, TheFactoryMakesItForType73WithItsFourSpins) {
    // Compares the function in the factory's row, so a row for 73 that made another class would
    // fail here even if the popup still opened.
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(73)->creator, &UIImageShiftMolecule::Create);
    std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getColumns().at(0)->getMolecules().at(0)->getType(), 73);
}

}  // namespace

}  // namespace ui_image_shift_molecule_test
