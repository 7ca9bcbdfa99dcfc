// The edit molecule on the popups of tests/fixtures/pages/edit-molecules.txt,
// played by the scripted user: an integer of none shows an empty box and
// takes a typed number on leaving, option bit 20 stores every change, a
// required box of spaces keeps the popup while enabled, the layout of a
// label and a full-width box, every passcode box hides its text, the
// face-name font, 640 watched through the saved-job path, and the picture's
// clicks.
#include <gtest/gtest.h>

#include "uicomponent/molecules/UIEditMolecule.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "tests/kqgui/EditMoleculeTestSupport.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMessageBox.h"

namespace ui_edit_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::MoleculePopups;
using kqguitest::Path;
using kqguitest::WindowText;

// These are the ids of the boxes themselves. The tests reach a box's label at its id plus 1 and
// its picture at its id plus 2.
constexpr int kCopiesBox = 430;
constexpr int kJobNameBox = 780;
constexpr int kPasscodeBox = 6400;

class UIEditMoleculeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A feature that is not supported gets no molecule, so the three have to be registered
        // before a popup is played.
        for (const char16_t* feature : {u"copies", u"job-name", u"save-password"}) popups.features.Support(feature);
        // The message box records outlive a test, and the picture test counts them exactly.
        PlatformResetMessageBoxes();
        kqguitest::RegisterPicture(4601, 0x0000FF, 16, 16);
        kqguitest::RegisterPicture(4602, 0x00FF00, 16, 16);
    }
    // Opens the popup, runs act on it and ends it. The tests expect true when confirm ends it with
    // OK and false when it is left without.
    bool Play(DialogId id, bool confirm, const std::function<void(HWND)>& act) {
        return popups.Play(u"Edit", id, confirm, act);
    }
    // Reads the model and not the box, so it shows what has really been stored. While a popup is
    // open the tests call it through popups.OnUI.
    int Copies() {
        int copies = 0;
        popups.features.GetIntegerFeature(Path({u"copies"})).GetValue(copies);
        return copies;
    }
    CZString JobName() {
        CZString name;
        popups.features.GetStringFeature(Path({u"job-name"})).GetValue(name);
        return name;
    }

    MoleculePopups popups{"edit-molecules"};
};

TEST_F(UIEditMoleculeTest, NoneShowsAnEmptyBoxATypedNumberIsStoredOnLeavingAndBit20StoresEachChange) {
    // 5001 stands for an integer of none, which the box must show as empty text and not as digits.
    popups.features.GetIntegerFeature(Path({u"copies"})).SetValue(5001);
    popups.features.GetStringFeature(Path({u"job-name"})).SetValue(CZString(u"Report"));
    kqguitest::EventRecorder validations{popups.features, {EVENT_DRIVER_UI_VALIDATE}};
    EXPECT_TRUE(Play(901, true, [&](HWND popup) {
        HWND copies = MoleculePopups::Control(popup, kCopiesBox);
        HWND name = MoleculePopups::Control(popup, kJobNameBox);
        ASSERT_NE(copies, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(WindowText(copies), u"");
        EXPECT_EQ(WindowText(name), u"Report");

        PlatformClick(copies);
        // Typing alone must leave the model at 5001; it is the Tab below, which takes the focus
        // away, that stores 12.
        PlatformType(copies, u"12");
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        popups.OnUI([&] { EXPECT_EQ(Copies(), 5001) << "stored while typing"; });
        PlatformPressKey(copies, VK_TAB);
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        popups.OnUI([&] { EXPECT_EQ(Copies(), 12); });

        // Bit 20: each keystroke stores and asks for validation.
        const int before = validations.Count(EVENT_DRIVER_UI_VALIDATE);
        // The caret goes to the end first, or the typed letter could land elsewhere in "Report"
        // and not give "Reports".
        PlatformPressKey(name, VK_END);
        PlatformType(name, u"s");
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        popups.OnUI([&] { EXPECT_EQ(JobName(), CZString(u"Reports")); });
        EXPECT_GT(validations.Count(EVENT_DRIVER_UI_VALIDATE), before);
    }));
    // Read again after OK: closing the popup must not undo or overwrite what was stored while it
    // was open.
    EXPECT_EQ(Copies(), 12);
    EXPECT_EQ(JobName(), CZString(u"Reports"));
}

TEST_F(UIEditMoleculeTest, ALabelPutsTheBoxNineUnitsLowerAndWidthMinusOneTakesTheColumn) {
    EXPECT_FALSE(Play(901, false, [&](HWND popup) {
        HWND label = MoleculePopups::Control(popup, kCopiesBox + 1);
        HWND box = MoleculePopups::Control(popup, kCopiesBox);
        ASSERT_NE(label, nullptr);
        const RECT labelRect = kqguitest::RectInParent(label);
        const RECT boxRect = kqguitest::RectInParent(box);
        // Dialog units are 2 pixels: the column's inner width is 186 units.
        EXPECT_EQ(labelRect.left, 14);
        EXPECT_EQ(boxRect.left, 14);
        EXPECT_EQ(boxRect.top - labelRect.top, 18);
        EXPECT_EQ(boxRect.right - boxRect.left, 372);
        EXPECT_EQ(boxRect.bottom - boxRect.top, 24);
        popups.OnUI([&] {
            UIEditMolecule& copies = popups.At<UIEditMolecule>(1);
            // The label's 9 and the box's 12 make 21.
            EXPECT_EQ(copies.getHeight(), 21);
            // The next molecule: 21 high, then the gap of 6.
            EXPECT_EQ(popups.At<UIEditMolecule>(2).getY(), copies.getY() + 27);
        });
    }));
}

TEST_F(UIEditMoleculeTest, ARequiredBoxOfSpacesKeepsThePopupWhileEnabledAndPassesDisabledOrHidden) {
    popups.features.GetStringFeature(Path({u"job-name"})).SetValue(CZString(u""));
    // Noted inside the callback, because the popup is gone once Play returns.
    bool stayedOpen = false;
    EXPECT_FALSE(Play(902, false, [&](HWND popup) {
        HWND name = MoleculePopups::Control(popup, kJobNameBox);
        PlatformClick(name);
        PlatformType(name, u"   ");
        // Sends what a click on OK sends. SendMessageW returns after the popup has handled it, so
        // a refused OK leaves the window open for the check below.
        SendMessageW(popup, WM_COMMAND, IDOK, 0);
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        stayedOpen = IsWindow(popup) && IsWindowVisible(popup);
    }));
    EXPECT_TRUE(stayedOpen);

    // Hidden by its container: OK passes.
    popups.features.GetStringFeature(Path({u"job-name"})).SetValue(CZString(u"  "));
    // The two spaces would be refused in a visible box, as above. Molecule 1 of this popup is the
    // job name.
    EXPECT_TRUE(Play(902, true, [&](HWND) { popups.OnUI([&] { popups.At<UIEditMolecule>(1).setShow(false); }); }));

    // Disabled by its state: OK passes, and the box shows the value greyed.
    popups.features.states.Set(u"job-name", true, false, false);
    // The three flags of Set are, in order, shown, cleared and enabled. Here the box is shown,
    // keeps its value and is disabled, so its spaces no longer hold up OK.
    EXPECT_TRUE(Play(902, true, [&](HWND popup) {
        HWND name = MoleculePopups::Control(popup, kJobNameBox);
        EXPECT_FALSE(IsWindowEnabled(name));
        EXPECT_EQ(WindowText(name), u"  ");
    }));

    // Disabled and cleared: no value shows.
    popups.features.states.Set(u"job-name", true, true, false);
    // With the cleared flag set as well, the box is empty although the model still holds two
    // spaces.
    EXPECT_TRUE(Play(902, true, [&](HWND popup) {
        HWND name = MoleculePopups::Control(popup, kJobNameBox);
        EXPECT_FALSE(IsWindowEnabled(name));
        EXPECT_EQ(WindowText(name), u"");
    }));

    // Hidden by its state: not shown, and OK passes.
    popups.features.states.Set(u"job-name", false, false, true);
    EXPECT_TRUE(Play(902, true, [&](HWND popup) {
        // GetDlgItem finds hidden windows too, so the box can be told apart from one that was
        // never created.
        HWND name = GetDlgItem(popup, kJobNameBox);
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(IsWindowVisible(name));
    }));
}

TEST_F(UIEditMoleculeTest, AnUnsupportedFeatureMakesNoMolecule) {
    // The entry is removed before Play, since the molecules are made when the popup is opened.
    popups.features.supported.erase(FeatureId(CZString(u"job-name")).GetFeatureEnum());
    EXPECT_FALSE(Play(902, false, [&](HWND) {
        popups.OnUI([&] {
            ASSERT_EQ(popups.container->getMolecules().size(), 2u);
            // With the job name left out, the molecule after it moves up to index 1, which is why
            // copies, feature 43, is found there.
            EXPECT_EQ(popups.At<UIEditMolecule>(1).getBoundFeature().GetFeatureId().GetFeatureEnum(), 43);
        });
    }));
}

TEST_F(UIEditMoleculeTest, AnEmptyPasscodeBoxIsAPasswordBoxInItsOwnFaceAndFollowsTheSavedJobPath) {
    EXPECT_FALSE(Play(903, false, [&](HWND popup) {
        HWND box = MoleculePopups::Control(popup, kPasscodeBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(WindowText(box), u"");
        // No passcode yet: still a password box.
        EXPECT_NE(GetWindowLongW(box, GWL_STYLE) & ES_PASSWORD, 0);
        LOGFONTW face{};
        // GetObjectW returns 0 on failure, and face would then be all zeros and tell nothing about
        // the font.
        ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)), sizeof face, &face), 0);
        EXPECT_EQ(std::u16string(face.lfFaceName), u"Courier New");
        // The job name box in the same popup is the counterpart: hiding text belongs to passcode
        // boxes and not to the whole popup.
        EXPECT_EQ(GetWindowLongW(MoleculePopups::Control(popup, kJobNameBox), GWL_STYLE) & ES_PASSWORD, 0);

        PlatformClick(box);
        PlatformType(box, u"4711");
        PlatformPressKey(box, VK_TAB);
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        popups.OnUI([&] {
            ByteBuffer stored;
            // The passcode is kept as bytes and not as a string, so it is turned back into text
            // for the comparison.
            ASSERT_TRUE(popups.features.GetBytesFeature(Path({u"save-password"})).GetValue(stored));
            EXPECT_EQ(stored.getAsStringValueFromAnsiBuffer(), CZString(u"4711"));

            // The box watches 202 / 203 item 0 / 640: a change of 640 alone
            // does not refill it, one at that path does.
            ByteBuffer other;
            other.appendAscii(CZString(u"1234"));
            popups.features.GetBytesFeature(Path({u"save-password"})).SetValue(other);
        });
        // The model now holds 1234, but the box still shows what was typed.
        EXPECT_EQ(WindowText(box), u"4711");
        popups.OnUI([&] {
            FeatureIdWithContext saved;
            // The path is pushed from the outside in, and save-info carries item 0. The box
            // watches this exact path, so the steps and their order matter.
            saved.PushFeature(FeatureId(CZString(u"job-save-disposition")));
            saved.PushFeature(FeatureId(CZString(u"save-info")), ListOfValuesItemId(0));
            saved.PushFeature(FeatureId(CZString(u"save-password")));
            ByteBuffer nested;
            nested.appendAscii(CZString(u"99"));
            popups.features.GetBytesFeature(saved).SetValue(nested);
        });
        // The box shows 1234 and not the 99 written at the path: the path only triggers the
        // refill, and the value comes from the plain save-password feature.
        EXPECT_EQ(WindowText(box), u"1234");
    }));
}

TEST_F(UIEditMoleculeTest, AClickablePictureOfAnotherActionShowsTheBoxAndActionZeroIgnoresClicks) {
    EXPECT_FALSE(Play(903, false, [&](HWND popup) {
        HWND clickable = MoleculePopups::Control(popup, kPasscodeBox + 2);
        HWND still = MoleculePopups::Control(popup, kJobNameBox + 2);
        ASSERT_NE(clickable, nullptr);
        ASSERT_NE(still, nullptr);
        // Both stand in the side-image lane, left of their boxes.
        EXPECT_LT(kqguitest::RectInParent(clickable).right,
                  kqguitest::RectInParent(MoleculePopups::Control(popup, kPasscodeBox)).left);
        // The picture with action 0 is clicked first, while the records are still empty, so a
        // message box from it could not be mistaken for one of the other picture's.
        PlatformClick(still);
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
        PlatformClick(clickable);
        // The first click is finished before the second one is sent, so that each click gives a
        // message box of its own.
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        PlatformClick(clickable);
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
    }));
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    // Stops on a wrong count, since the loop below would pass without checking anything if the
    // list were empty.
    ASSERT_EQ(boxes.size(), 2u);
    for (const PlatformMessageBoxRecord& box : boxes) {
        EXPECT_EQ(box.text, u"User clicked an image!");
        EXPECT_EQ(box.caption, u"Vezi Zar Orudod OZ");
        // The cast gives both sides the same unsigned type, because MB_OK is a signed constant.
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    }
}

}  // namespace

}  // namespace ui_edit_molecule_test
