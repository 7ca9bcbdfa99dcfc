// The editable list molecule on the popups of
// tests/fixtures/pages/editable-list-molecules.txt, played by the scripted
// user: a typed new media name is written by name on OK with the list reset
// and 21065 on the OK events, the list button asks for the menu, a chosen
// entry fills and stores without resetting, byte 16 resets a predefined
// value, 21015 empties the selection, the box leaves room for the button,
// and a molecule without a feature still answers the OK events.
#include <gtest/gtest.h>

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/molecules/UIEditableListMolecule.h"
#include "uicomponent/molecules/UIImageMolecule.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/kqgui/EditMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"

namespace ui_editable_list_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::MoleculePopups;
using kqguitest::Path;
using kqguitest::WindowText;

constexpr int kMediaName = 573;
constexpr int kMediaNameList = 2146;
constexpr int kBox = 5730;
constexpr int kButton = 5733;
constexpr int kBitmapButton = 5734;
const char16_t* const kMedia = u"zdrv-media-or-media-key-name";
const char16_t* const kList = u"zdrv-priv-mru-media-name";

// The placeholder is the empty box's cue, never its text.
::testing::AssertionResult ShowsThePlaceholder(HWND box) {
    WCHAR cue[64] = {};
    SendMessageW(box, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 64);
    if (WindowText(box).empty() && std::u16string(cue) == u"Type a name") return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text '" << kqtest::N(WindowText(box).c_str()) << "', cue '"
                                         << kqtest::N(cue) << "'";
}

class UIEditableListMoleculeTest : public ::testing::Test {
protected:
    void SetUp() override {
        kqguitest::RegisterFeatureRows({{kMediaNameList, kList, kMediaName}});
        popups.features.Support(kMedia);
        popups.features.Support(kList);
        kqguitest::RegisterPicture(4611, 0x808080, 12, 10, true);
    }
    bool Play(DialogId id, bool confirm, const std::function<void(HWND)>& act) {
        return popups.Play(u"List", id, confirm, act);
    }
    ValueId ValueOf(const char16_t* feature) {
        return popups.features.GetOptionFeature(Path({feature})).GetValue();
    }

    MoleculePopups popups{"editable-list-molecules"};
};

TEST_F(UIEditableListMoleculeTest, ATypedNewNameIsWrittenByNameOnOKTheListIsResetAndTheOKEventsAskForTheRecord) {
    popups.features.GetOptionFeature(Path({kList})).SetValue(CZString(u"Earlier paper"));
    kqguitest::EventRecorder events{popups.features, {EVENT_DRIVER_UI_UPDATE_MRU, EVENT_DRIVER_UI_LAUNCH_MENU}};
    HWND shown = nullptr;
    EXPECT_TRUE(Play(911, true, [&](HWND popup) {
        shown = popup;
        HWND box = MoleculePopups::Control(popup, kBox);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(ShowsThePlaceholder(box));
        PlatformClick(box);
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        SendMessageW(box, EM_SETSEL, 0, -1);
        PlatformType(box, u"Heavy 300");
        PlatformWaitForIdle(popup, MoleculePopups::kWait);

        // The list button asks the data model for the menu of the list.
        PlatformClick(MoleculePopups::Control(popup, kButton));
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        ASSERT_EQ(events.Count(EVENT_DRIVER_UI_LAUNCH_MENU), 1);
        EXPECT_EQ(events.features.at(0).GetFeatureId().GetFeatureEnum(), kMediaNameList);
        // With the window the click came to.
        HWND window = static_cast<HWND>(events.params.at(0));
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(GetAncestor(window, GA_ROOT), popup) ;

        popups.OnUI([&] { popups.frame.events.notifyDataModel(EVENT_DRIVER_UI_MAIN_OK, nullptr); });
    }));
    ASSERT_EQ(events.Count(EVENT_DRIVER_UI_UPDATE_MRU), 1);
    EXPECT_EQ(events.features.back().GetFeatureId().GetFeatureEnum(), kMediaName);
    const ValueId stored = ValueOf(kMedia);
    EXPECT_GE(static_cast<int>(stored.GetValueEnum()), 10146);
    EXPECT_EQ(std::u16string(stored.GetDisplayString().c_str()), u"Heavy 300");
    EXPECT_EQ(static_cast<int>(ValueOf(kList).GetValueEnum()), 5001);
}

TEST_F(UIEditableListMoleculeTest, TheUntouchedPlaceholderFailsValidationAndIsNeverWritten) {
    bool stayedOpen = false;
    EXPECT_FALSE(Play(911, false, [&](HWND popup) {
        SendMessageW(popup, WM_COMMAND, IDOK, 0);
        PlatformWaitForIdle(popup, MoleculePopups::kWait);
        stayedOpen = IsWindow(popup) && IsWindowVisible(popup);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(static_cast<int>(ValueOf(kMedia).GetValueEnum()), 5001);
}

TEST_F(UIEditableListMoleculeTest, AChosenEntryFillsTheBoxAndIsStoredWithoutResettingTheList) {
    EXPECT_FALSE(Play(911, false, [&](HWND popup) {
        popups.OnUI([&] { popups.features.GetOptionFeature(Path({kList})).SetValue(CZString(u"Glossy 200")); });
        EXPECT_EQ(WindowText(MoleculePopups::Control(popup, kBox)), u"Glossy 200");
        popups.OnUI([&] {
            EXPECT_EQ(std::u16string(ValueOf(kMedia).GetDisplayString().c_str()), u"Glossy 200");
            EXPECT_EQ(std::u16string(ValueOf(kList).GetDisplayString().c_str()), u"Glossy 200");
        });
    }));
}

// Counts the requester's questions.
class CountingSource : public UIImageMolecule::PictureSource {
public:
    int requestImage(const UIControlData& picture, const ListOfFeaturesRef&) override {
        kinds.push_back(picture.getKindRecord().word(20));
        return 0;
    }
    CZString printerPictureFile(int) override { return CZString(); }
    std::vector<int> kinds;
};

TEST_F(UIEditableListMoleculeTest, ThePictureIsAskedAgainWhenAnEntryIsChosen) {
    CountingSource source;
    UIImageMolecule::PictureSource* previous = UIImageMolecule::replacePictureSource(&source);
    EXPECT_FALSE(Play(914, false, [&](HWND) {
        const size_t opened = source.kinds.size();
        EXPECT_GE(opened, 1u);
        popups.OnUI([&] { popups.features.GetOptionFeature(Path({kList})).SetValue(CZString(u"Matte 90")); });
        EXPECT_GT(source.kinds.size(), opened);
    }));
    UIImageMolecule::replacePictureSource(previous);
    for (int kind : source.kinds) EXPECT_EQ(kind, 7);
}

TEST_F(UIEditableListMoleculeTest, Event21015EmptiesTheSelectionOfItsFeatureOnly) {
    popups.features.GetOptionFeature(Path({kMedia})).SetValue(CZString(u"Heavy 300"));
    popups.features.GetOptionFeature(Path({kList})).SetValue(CZString(u"Heavy 300"));
    EXPECT_FALSE(Play(911, false, [&](HWND popup) {
        EXPECT_EQ(WindowText(MoleculePopups::Control(popup, kBox)), u"Heavy 300");
        popups.OnUI([&] {
            popups.frame.events.notifyDataModel(EVENT_DRIVER_UI_SET_TO_UNSPECIFIED, Path({u"job-name"}), nullptr);
            EXPECT_EQ(std::u16string(ValueOf(kMedia).GetDisplayString().c_str()), u"Heavy 300");
            popups.frame.events.notifyDataModel(EVENT_DRIVER_UI_SET_TO_UNSPECIFIED, Path({kMedia}), nullptr);
            EXPECT_EQ(static_cast<int>(ValueOf(kMedia).GetValueEnum()), 5001);
            EXPECT_EQ(static_cast<int>(ValueOf(kList).GetValueEnum()), 5001);
        });
        EXPECT_TRUE(ShowsThePlaceholder(MoleculePopups::Control(popup, kBox)));
    }));
}

TEST_F(UIEditableListMoleculeTest, Byte16ResetsAPredefinedValueAtRegistrationAndKeepsATypedOne) {
    popups.features.SetOption(kMedia, u"top");
    EXPECT_FALSE(Play(912, false, [&](HWND popup) {
        EXPECT_TRUE(ShowsThePlaceholder(MoleculePopups::Control(popup, kBox)));
        popups.OnUI([&] { EXPECT_EQ(static_cast<int>(ValueOf(kMedia).GetValueEnum()), 5001); });
    }));
    popups.features.GetOptionFeature(Path({kMedia})).SetValue(CZString(u"Heavy 300"));
    EXPECT_FALSE(Play(912, false, [&](HWND popup) {
        EXPECT_EQ(WindowText(MoleculePopups::Control(popup, kBox)), u"Heavy 300");
    }));
    EXPECT_EQ(std::u16string(ValueOf(kMedia).GetDisplayString().c_str()), u"Heavy 300");
}

TEST_F(UIEditableListMoleculeTest, TheBoxLeavesRoomForTheButtonOrTheBitmapButton) {
    // The column's inner width is 186 units, 2 pixels each.
    for (const auto& [popup, button, width] : {std::make_tuple(911, kButton, 10), std::make_tuple(912, kBitmapButton, 12)}) {
        EXPECT_FALSE(Play(popup, false, [&, button = button, width = width](HWND shown) {
            const RECT box = kqguitest::RectInParent(MoleculePopups::Control(shown, kBox));
            const RECT beside = kqguitest::RectInParent(MoleculePopups::Control(shown, button));
            EXPECT_EQ(box.right - box.left, 2 * (186 - width));
            EXPECT_EQ(beside.left, box.right);
            EXPECT_EQ(beside.right, 14 + 372);
        }));
    }
}

TEST_F(UIEditableListMoleculeTest, WithoutAFeatureItCountsAndStillAnswersTheOKEvents) {
    kqguitest::EventRecorder events{popups.features, {EVENT_DRIVER_UI_UPDATE_MRU}};
    EXPECT_FALSE(Play(913, false, [&](HWND) {
        popups.OnUI([&] {
            auto& molecule = popups.At<UIEditableListMolecule>(1);
            EXPECT_EQ(molecule.getAvailability(), 1);
            popups.frame.events.notifyDataModel(EVENT_DRIVER_UI_MAIN_APPLY, nullptr);
            popups.frame.events.notifyDataModel(EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK, nullptr);
        });
    }));
    EXPECT_EQ(events.Count(EVENT_DRIVER_UI_UPDATE_MRU), 2);
}

}  // namespace

}  // namespace ui_editable_list_molecule_test
