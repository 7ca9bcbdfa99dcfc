// The check-box molecule on the pages of tests/fixtures/pages/check-boxes.txt,
// played by the user: the three states of a boolean that is not required,
// the heights, the secure-print question answered from the platform's
// script, and a disabled, cleared feature.
#include <gtest/gtest.h>

#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/molecules/UICheckBoxMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "platform/windows/WinMessageBox.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_check_box_molecule_test {

namespace {

using kqguitest::MoleculeFeatureServices;
using kqguitest::MoleculePage;

// The reference form of dynamic_cast throws std::bad_cast when the first molecule is of another
// type, so a page with the wrong definition ends the test here and not at some later check.
UICheckBoxMolecule& Box(UIMoleculeContainer& container) {
    return dynamic_cast<UICheckBoxMolecule&>(*container.getMolecules().at(0));
}

class UICheckBoxMoleculeTest : public ::testing::Test {
protected:
    // Runs before each test, so the two records that the secure-print test counts can only be its
    // own.
    void SetUp() override { PlatformResetMessageBoxes(); }
    // ASSERT_TRUE needs a void function and leaves just this helper: the calling test goes on
    // after a failed click. The wait for idle lets the click's handlers finish, so that the box
    // and the feature can be read straight after the call.
    static void Click(HWND popup, HWND box) {
        ASSERT_TRUE(PlatformClick(box));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
    }
    static LRESULT State(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0); }
    // The page and the test body share this object. GoogleTest builds a new fixture for each test,
    // so support, offers and values set in one test do not reach the next.
    MoleculeFeatureServices features;
};

// The box goes round from indeterminate to cleared, ticked and indeterminate again. After the tick
// the feature reads 1, and after the last click it reads -1, which stands for unspecified.
TEST_F(UICheckBoxMoleculeTest, AnUnrequiredBooleanHasAThirdStateThatUnspecifiesIt) {
    features.Support(FeatureIds::kZdrvBooklet);
    MoleculePage page(features, "check-boxes", 1, u"Check box");
    UICheckBoxMolecule& molecule = Box(page.Build());
    kqguitest::EventRecorder edits(features, {DataModelIds::EVENT_USER_CHANGED_DATA_MODEL});
    page.Run([&](HWND popup) {
        HWND box = molecule.getBox()->getHwnd();
        EXPECT_TRUE(molecule.isThreeState());
        EXPECT_EQ(State(box), BST_INDETERMINATE);
        kqguitest::CaptureState(popup, "indeterminate");
        Click(popup, box);  // cleared: false is the default, so nothing is stored
        EXPECT_EQ(State(box), BST_UNCHECKED);
        Click(popup, box);
        EXPECT_EQ(State(box), BST_CHECKED);
        EXPECT_EQ(features.BooleanState(FeatureIds::kZdrvBooklet), 1);
        kqguitest::CaptureState(popup, "ticked");
        // The clicks before this one may have been counted already, so the check below compares
        // with this number and not with zero.
        const int changes = edits.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
        Click(popup, box);
        EXPECT_EQ(State(box), BST_INDETERMINATE);
        EXPECT_EQ(features.BooleanState(FeatureIds::kZdrvBooklet), -1);
        // Unspecifying is the user's change too: the page hears of it.
        EXPECT_EQ(edits.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), changes + 1);
    });

    // A required feature keeps two states.
    features.chosen.required.insert(FeatureIds::kZdrvBooklet);
    // The requirement is in place before this second page is built. The last click left the
    // feature unspecified, yet the box now reads unchecked, because a box with two states has no
    // mark for a missing value.
    MoleculePage required(features, "check-boxes", 1, u"Check box");
    UICheckBoxMolecule& twoStates = Box(required.Build());
    required.Run([&](HWND) {
        EXPECT_FALSE(twoStates.isThreeState());
        EXPECT_EQ(State(twoStates.getBox()->getHwnd()), BST_UNCHECKED);
    });
}

TEST_F(UICheckBoxMoleculeTest, APictureRaisesTheBoxAndALabelAddsNine) {
    features.Support(FeatureIds::kZdrvBooklet);
    // The height is read after Build and without Run, so it has to be known before the page is
    // shown. The page id is streamed into the check so that a failure names its page.
    for (const auto& [pageId, height] : {std::make_pair(2, 19), std::make_pair(3, 12)}) {
        MoleculePage page(features, "check-boxes", pageId, u"Pictured");
        UICheckBoxMolecule& molecule = Box(page.Build());
        EXPECT_EQ(molecule.getHeight(), height) << pageId;
        EXPECT_TRUE(molecule.hasSideImage());
    }
    MoleculePage page(features, "check-boxes", 2, u"Pictured");
    UICheckBoxMolecule& molecule = Box(page.Build());
    page.Run([&](HWND popup) {
        // Page 2 is 19 units high and its box begins at unit 9, which leaves 10 units from the top
        // of the box to the bottom of the molecule.
        EXPECT_EQ(kqguitest::UnitsOf(molecule.getBox()->getHwnd()).top, 9);
        kqguitest::CaptureState(popup, "label");
    });
}

TEST_F(UICheckBoxMoleculeTest, AClickOnAClickablePictureTogglesTheBox) {
    features.Support(FeatureIds::kZdrvBooklet);
    MoleculePage page(features, "check-boxes", 6, u"Pictured");
    UICheckBoxMolecule& molecule = Box(page.Build());
    page.Run([&](HWND popup) {
        // With no previous child given, the search returns the first Static child of the popup.
        // The picture therefore has to come before any label on page 6, or the test would measure
        // and click the label.
        HWND picture = FindWindowExW(popup, nullptr, u"Static", nullptr);
        ASSERT_NE(picture, nullptr);
        const RECT placed = kqguitest::UnitsOf(picture);
        // The picture stands left of the box with a gap of 4 units: a box that begins at 20 needs
        // a picture that ends at 16.
        EXPECT_EQ(placed.right, kqguitest::UnitsOf(molecule.getBox()->getHwnd()).left - 4);
        kqguitest::CaptureState(popup, "picture");
        ASSERT_TRUE(PlatformClick(picture));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(State(molecule.getBox()->getHwnd()), BST_CHECKED);
        EXPECT_EQ(features.BooleanState(FeatureIds::kZdrvBooklet), 1);
        // The second click takes the feature from 1 to 0. The box on page 1 goes from 1 to -1
        // instead, so the click here passes through no unspecified state.
        ASSERT_TRUE(PlatformClick(picture));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(features.BooleanState(FeatureIds::kZdrvBooklet), 0);
    });
}

// The job type decides whether a tick asks. With normal print the box goes on and off without a
// message box; with secure print each of the two ticks brings one, first cancelled and then
// confirmed.
TEST_F(UICheckBoxMoleculeTest, TheSecurePrintQuestionComesOnlyForASecureJobAndCancelPutsTheBoxBack) {
    features.Offer(FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
    features.Offer(FeatureIds::kZdrvJobType, {ValueIds::kZdrvJobType_NormalPrint, ValueIds::kZdrvJobType_SecurePrint});
    features.SetOption(FeatureIds::kSides, ValueIds::kSides_OneSided);
    features.SetOption(FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_NormalPrint);
    MoleculePage page(features, "check-boxes", 4, u"Two-sided");
    UICheckBoxMolecule& molecule = Box(page.Build());
    // The checks below read the feature's option and not a boolean state, so they make sense only
    // for a box that stands for an option: ticked is long edge, cleared is one-sided.
    ASSERT_TRUE(molecule.isOptionFeature());
    page.Run([&](HWND popup) {
        HWND box = molecule.getBox()->getHwnd();
        EXPECT_EQ(State(box), BST_UNCHECKED);
        Click(popup, box);
        EXPECT_EQ(features.Option(FeatureIds::kSides), ValueIds::kSides_TwoSidedLongEdge);
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
        Click(popup, box);
        EXPECT_EQ(features.Option(FeatureIds::kSides), ValueIds::kSides_OneSided);

        // The popup is open and works with the same features, so the job type is changed on the
        // popup's own thread.
        MoleculePage::OnUIThread(
            popup, [&] { features.SetOption(FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_SecurePrint); });
        // The answer has to be queued before the click, because the question comes up while the
        // click is being handled and Click waits until that is over.
        PlatformQueueMessageBoxAnswer(IDCANCEL);
        Click(popup, box);
        // Cancelling undoes both halves of the click: the box loses its tick and the option stays
        // one-sided.
        EXPECT_EQ(State(box), BST_UNCHECKED);
        EXPECT_EQ(features.Option(FeatureIds::kSides), ValueIds::kSides_OneSided);
        PlatformQueueMessageBoxAnswer(IDOK);
        Click(popup, box);
        EXPECT_EQ(State(box), BST_CHECKED);
        EXPECT_EQ(features.Option(FeatureIds::kSides), ValueIds::kSides_TwoSidedLongEdge);
        kqguitest::CaptureState(popup, "confirmed");
    });
    // Two records in all also prove that clearing the box under normal print asked nothing. The
    // first record is the cancelled question.
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(CZString(boxes[0].caption.c_str()), TextResourceLoader::LoadStringW(42153));
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
    // The expected words come from the value's own display string, so the check holds in whatever
    // language the texts are loaded. Find returns -1 when the text does not contain them.
    const CZString proof = ValueId(ValueIds::kZdrvJobType_ProofPrint).GetDisplayString();
    EXPECT_NE(CZString(boxes[0].text.c_str()).Find(proof.c_str()), -1) << CZString(boxes[0].text.c_str()).c_str();
}

TEST_F(UICheckBoxMoleculeTest, APopupConfirmsTheTickedValueAndCancellingItWritesNothing) {
    // Records the ids of the popups that are looked up. It has to exist before the page is built
    // and played, since the last check expects the complete list.
    kqguitest::RecordingFixtureRoot root("check-boxes");
    features.Offer(FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
    features.SetOption(FeatureIds::kSides, ValueIds::kSides_OneSided);
    MoleculePage page(features, "check-boxes", 5, u"Stapling");
    UICheckBoxMolecule& molecule = Box(page.Build());
    page.Run([&](HWND popup) {
        HWND box = molecule.getBox()->getHwnd();
        // Cancel comes first because it leaves the box cleared, so the second pass ticks it again.
        // In the other order the second click would clear a ticked box.
        for (const bool confirm : {false, true}) {
            SCOPED_TRACE(confirm);
            // The Click helper does not fit here: it would wait for the page while the popup
            // opened by the click still needs its answer.
            ASSERT_TRUE(PlatformClick(box));
            HWND asked = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 91", -1, MoleculePage::kWait);
            ASSERT_NE(asked, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(asked, MoleculePage::kWait));
            if (!confirm) kqguitest::CaptureState(asked, "asked");
            // Posting returns at once, so the script does not wait inside the popup's handling of
            // its own closing button.
            PostMessageW(asked, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
            ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
            EXPECT_EQ(State(box), confirm ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(features.Option(FeatureIds::kSides),
                      confirm ? ValueIds::kSides_TwoSidedLongEdge : ValueIds::kSides_OneSided);
        }
    });
    // One lookup for each tick, the cancelled one included.
    EXPECT_EQ(root.lookedUp, (std::vector<DialogId>{91, 91}));
}

TEST_F(UICheckBoxMoleculeTest, ADisabledClearedFeatureShowsAnEmptyBoxUntilItIsEnabled) {
    features.Offer(FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
    // The option behind the tick is set before the feature is disabled and cleared. The empty box
    // below is therefore a matter of display, not of a missing value.
    features.SetOption(FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge);
    features.SetState(FeatureIds::kSides, true, true);
    MoleculePage page(features, "check-boxes", 4, u"Two-sided");
    UICheckBoxMolecule& molecule = Box(page.Build());
    page.Run([&](HWND popup) {
        HWND box = molecule.getBox()->getHwnd();
        EXPECT_EQ(State(box), BST_UNCHECKED);
        EXPECT_FALSE(IsWindowEnabled(box));
        EXPECT_FALSE(IsWindowEnabled(molecule.getLabel()->UIControl::getHwnd()));
        kqguitest::CaptureState(popup, "disabled-cleared");
        // The new state and its announcement go together in one call on the popup's thread. The
        // tick is checked before the next wait for idle, so the molecule has to follow the
        // announcement directly.
        MoleculePage::OnUIThread(popup, [&] {
            features.SetState(FeatureIds::kSides, false);
            features.AnnounceState(FeatureIds::kSides);
        });
        // No option was set in between, so the tick shows that the stored long edge outlived the
        // cleared display.
        EXPECT_EQ(State(box), BST_CHECKED);
        EXPECT_TRUE(IsWindowEnabled(box));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        kqguitest::CaptureState(popup, "enabled");
    });
}

// On page 4 a tick stands for long edge. Without that value on offer the box could not write its
// ticked state, and the build leaves the molecule out of the container.
TEST_F(UICheckBoxMoleculeTest, AValueTheCapabilityDoesNotOfferDropsTheBox) {
    features.Offer(FeatureIds::kSides, {ValueIds::kSides_OneSided});
    MoleculePage page(features, "check-boxes", 4, u"Two-sided");
    EXPECT_TRUE(page.Build().getMolecules().empty());
}

}  // namespace

}  // namespace ui_check_box_molecule_test
