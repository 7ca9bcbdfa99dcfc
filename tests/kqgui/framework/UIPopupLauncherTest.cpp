// Popups and tabbed popups run by the launcher over the popups of
// tests/fixtures/pages/launcher.txt, their molecules' behaviour given by key: the
// group transaction kept or rolled back, OK and its validation by kind,
// the confirming command 1000, the defaults event of another window, the
// window's size, the change announcement, the run-as-dialog flag, the
// dialog a request really needs, the tabbed popup's OK button and the
// dependent-popup collector.
#include <gtest/gtest.h>

#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"

namespace ui_popup_launcher_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameFeatureServices;
using kqguitest::FrameMolecule;
using kqguitest::FrameMoleculeData;
using kqguitest::Path;

constexpr DWORD kWait = 5000;

class UIPopupLauncherTest : public ::testing::Test {
protected:
    // The behaviour of the molecule of popup id (titled "Popup <id>").
    FrameMoleculeData& Popup(DialogId id) { return root.popupBehaviour(id); }
    static HWND WaitForPopup(DialogId id) {
        CZString title;
        title.Format(u"Popup %d", id);
        return PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
    }
    int Copies() {
        int copies = 0;
        features.GetIntegerFeature(Path({u"copies"})).GetValue(copies);
        return copies;
    }
    // Runs open with a user who, on the popup of id, does act and then
    // clicks OK (confirm) or Cancel: the popups' buttons are molecules of
    // their own, so the click is the command it sends.
    bool Play(const std::function<bool()>& open, DialogId id, bool confirm,
              const std::function<void(HWND)>& act = nullptr) {
        PlatformScriptedUser user([&] {
            HWND popup = WaitForPopup(id);
            ASSERT_NE(popup, nullptr) << id;
            PlatformWaitForIdle(popup, kWait);
            if (act) act(popup);
            PostMessageW(popup, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
        });
        const bool answer = open();
        EXPECT_EQ(user.Finish(), "");
        return answer;
    }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"launcher"};
    FrameFeatureServices features;
    kqguitest::Frame frame{features};
    UIPopupLauncher& launcher = frame.launcher;
    kqguitest::EventRecorder changes{features, {EVENT_USER_CHANGED_DATA_MODEL}};
};

TEST_F(UIPopupLauncherTest, ACancelledPopupRollsBackAndAConfirmedOneKeepsAndAnnouncesOnce) {
    Popup(70).copiesOnInitialize = 7;
    const auto open = [&] { return launcher.launchDialog(70, features.GetFeatures(), nullptr, false); };
    EXPECT_FALSE(Play(open, 70, false, [&](HWND popup) {
        FrameMolecule::OnUIThread(popup, [&] { EXPECT_EQ(Copies(), 7); });
    }));
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(changes.Count(EVENT_USER_CHANGED_DATA_MODEL), 0);

    EXPECT_TRUE(Play(open, 70, true));
    EXPECT_EQ(Copies(), 7);
    EXPECT_EQ(changes.Count(EVENT_USER_CHANGED_DATA_MODEL), 1);
}

TEST_F(UIPopupLauncherTest, APopupThatChangedNothingAnnouncesNothing) {
    EXPECT_TRUE(Play([&] { return launcher.launchDialog(71, features.GetFeatures(), nullptr, false); }, 71, true));
    EXPECT_EQ(changes.Count(EVENT_USER_CHANGED_DATA_MODEL), 0);
}

TEST_F(UIPopupLauncherTest, KindsThreeAndFourStayOpenWhileAMoleculeFailsAndCommandThousandCloses) {
    // Popups 72, 77 and 78 are of kinds 0, 3 and 4.
    for (const auto& [id, kind] : {std::make_pair(72, 0), std::make_pair(77, 3), std::make_pair(78, 4)}) {
        int commits = 0;
        Popup(id).valid = false;
        Popup(id).commits = &commits;
        bool stayedOpen = false;
        PlatformScriptedUser user([&, id = id] {
            HWND popup = WaitForPopup(id);
            ASSERT_NE(popup, nullptr);
            PlatformWaitForIdle(popup, kWait);
            SendMessageW(popup, WM_COMMAND, IDOK, 0);
            PlatformWaitForIdle(popup, kWait);
            stayedOpen = IsWindow(popup) && IsWindowVisible(popup);
            if (stayedOpen) PostMessageW(popup, WM_COMMAND, 1000, 0);
        });
        EXPECT_TRUE(launcher.launchDialog(id, features.GetFeatures(), nullptr, false)) << kind;
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(stayedOpen, kind != 0) << kind;
        // Command 1000 confirms without OK's work: the one commit is Return's.
        EXPECT_EQ(commits, 1) << kind;
    }
}

TEST_F(UIPopupLauncherTest, TheDefaultsEventOfAnotherWindowLeavesThePopupUnchanged) {
    const auto open = [&] { return launcher.launchDialog(73, features.GetFeatures(), nullptr, false); };
    EXPECT_TRUE(Play(open, 73, true, [&](HWND popup) {
        FrameMolecule::OnUIThread(popup, [&] {
            HWND other = reinterpret_cast<HWND>(0x4321);
            frame.events.notifyDataModel(EVENT_DRIVER_UI_DEFAULT, other);
        });
    }));
    EXPECT_EQ(changes.Count(EVENT_USER_CHANGED_DATA_MODEL), 0);
    // Its own window's defaults mark it changed.
    EXPECT_TRUE(Play(open, 73, true, [&](HWND popup) {
        FrameMolecule::OnUIThread(popup, [&] { frame.events.notifyDataModel(EVENT_DRIVER_UI_DEFAULT, popup); });
    }));
    EXPECT_EQ(changes.Count(EVENT_USER_CHANGED_DATA_MODEL), 1);
}

TEST_F(UIPopupLauncherTest, TheClientAreaIsWhatTheMoleculesNeed) {
    // Popup 74: a molecule 200 x 96 right of its column's 18-wide lane, and
    // 24 below the lowest molecule: the popup is wider than the column so
    // that nothing is cut at its right edge.
    RECT client{}, expected{0, 0, 218, 120};
    EXPECT_FALSE(Play([&] { return launcher.launchDialog(74, features.GetFeatures(), nullptr, false); }, 74, false,
                      [&](HWND popup) {
                          GetClientRect(popup, &client);
                          MapDialogRect(popup, &expected);
                      }));
    EXPECT_EQ(client.right - client.left, expected.right - expected.left);
    EXPECT_EQ(client.bottom - client.top, expected.bottom - expected.top);
}

TEST_F(UIPopupLauncherTest, TheRunAsDialogFlagReachesALaterCustomDialog) {
    std::vector<bool> flags;
    Popup(75).onInitialize = [&](FrameMolecule& molecule) {
        flags.push_back(dynamic_cast<UIPopupDialog&>(*molecule.container()).registersForegroundHotKey());
    };
    Play([&] { return launcher.launchDialog(75, features.GetFeatures(), nullptr, true); }, 75, false);
    Play([&] { return launcher.launchCustomDialog(75, features.GetFeatures(), nullptr, nullptr); }, 75, false);
    Play([&] { return launcher.launchDialog(75, features.GetFeatures(), nullptr, false); }, 75, false);
    EXPECT_EQ(flags, std::vector<bool>({true, true, false}));
}

TEST_F(UIPopupLauncherTest, APopupWhoseRunFailsConfirmsNothing) {
    Popup(76).copiesOnInitialize = 3;
    // The user does nothing; the run is ended after the bound with -1.
    PlatformScriptedUser user([] {}, 300);
    EXPECT_FALSE(launcher.launchDialog(76, features.GetFeatures(), nullptr, false));
    EXPECT_NE(user.Finish(), "");
    EXPECT_EQ(Copies(), 0);
}

// A molecule that throws while the popup opens: the popup closes at once,
// unconfirmed and without leaving its window, the molecules' writes are
// rolled back and the opener receives the failure.
TEST_F(UIPopupLauncherTest, APopupWhoseMoleculeThrowsOnOpeningClosesAndPassesTheFailureOn) {
    Popup(76).copiesOnInitialize = 3;
    Popup(76).onInitialize = [](FrameMolecule&) {
        ZLR_THROW(ExceptionApplicationFailure, u"no paper sizes");
    };
    bool stillOpen = true;
    PlatformScriptedUser user([&] { stillOpen = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 76", -1, 300) != nullptr; },
                              2000);
    EXPECT_THROW(launcher.launchDialog(76, features.GetFeatures(), nullptr, false), ZelorException);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(changes.Count(EVENT_USER_CHANGED_DATA_MODEL), 0);
}

// Escape closes a popup as Cancel does, wherever the focus stands in it.
TEST_F(UIPopupLauncherTest, EscapeClosesAPopupUnconfirmed) {
    Popup(70).copiesOnInitialize = 7;
    bool closed = false;
    PlatformScriptedUser user([&] {
        HWND popup = WaitForPopup(70);
        ASSERT_NE(popup, nullptr);
        PlatformWaitForIdle(popup, kWait);
        PlatformPressKey(popup, VK_ESCAPE);
        PlatformWaitForIdle(popup, kWait);
        closed = !IsWindow(popup);
    });
    EXPECT_FALSE(launcher.launchDialog(70, features.GetFeatures(), nullptr, false));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(closed);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(UIPopupLauncherTest, AnUnknownIdShowsNothing) {
    PlatformScriptedUser user([] {}, 1000);
    EXPECT_FALSE(launcher.launchDialog(999, features.GetFeatures(), nullptr, false));
    EXPECT_FALSE(launcher.launchPropertySheet(999, features.GetFeatures(), nullptr, nullptr));
    EXPECT_EQ(user.Finish(), "");
}

// The dialog a request really needs: the id opened (0: none, answering true).
TEST_F(UIPopupLauncherTest, CalculatedDialogsFollowTheSettings) {
    using State = std::function<void(FrameFeatureServices&)>;
    struct Case {
        const char* name;
        DialogId asked;
        State state;
        DialogId opened;
    };
    const State none = [](FrameFeatureServices&) {};
    const Case cases[] = {
        {"no device data", 41, none, 42},
        {"device data", 41,
         [](FrameFeatureServices& f) {
             f.SetOption(u"zdrv-device-connection", u"device-connection-connected-with-data");
         },
         41},
        {"stored passcode", 90,
         [](FrameFeatureServices& f) {
             f.GetBytesFeature(kqguitest::Numbered(FeatureIds::kZdrvPrivPrintWithPasscode))
                 .SetValue(ByteBuffer(3, 0x31));
         },
         0},
        {"no passcode", 90, none, 90},
        {"y shift", 123, [](FrameFeatureServices& f) { f.Support(u"y-side1-image-shift"); }, 123},
        {"media order count", 123, [](FrameFeatureServices& f) { f.Support(u"media-order-count"); }, 122},
        {"no shift", 123, none, 0},
        {"not the overrides list", 127, none, 0},
        {"user defaults", 224,
         [](FrameFeatureServices& f) { f.SetOption(u"zdrv-settings-mode", u"user-defaults-context"); }, 225},
        {"job settings", 224, none, 224},
        {"no clips", 238, none, 0},
        {"clips", 238, [](FrameFeatureServices& f) { f.Support(u"zdrv-device-clips-punched-media"); }, 238},
        {"clips and optional punch", 238,
         [](FrameFeatureServices& f) {
             f.Support(u"zdrv-device-clips-punched-media");
             f.SetOption(u"zdrv-device-optional-hole-punch", u"optional-hole-punch-installed");
         },
         239},
    };
    for (const Case& c : cases) {
        FrameFeatureServices local;
        kqguitest::Frame localFrame(local);
        c.state(local);
        root.lookedUp.clear();
        const auto ask = [&] { return localFrame.events.calculateAndDisplayDialog(c.asked, local.GetFeatures(), nullptr); };
        if (c.opened != 0) {
            EXPECT_TRUE(Play(ask, c.opened, true)) << c.name;
            EXPECT_EQ(root.lookedUp, std::vector<DialogId>({c.opened})) << c.name;
        } else {
            PlatformScriptedUser user([] {}, 1000);
            EXPECT_TRUE(ask()) << c.name;
            EXPECT_EQ(user.Finish(), "") << c.name;
            EXPECT_TRUE(root.lookedUp.empty()) << c.name;
        }
    }
}

TEST_F(UIPopupLauncherTest, TheCollectorHandlesDialogsThatOpenEachOtherOnce) {
    const FeatureIdWithContext copies = Path({u"copies"}), sides = Path({u"sides"}), bin = Path({u"output-bin"});
    Popup(80).edits = {copies};
    Popup(80).opensDialogs = {81};
    Popup(81).edits = {sides};
    Popup(81).opensDialogs = {80, 81};
    Popup(81).opensSheets = {90};
    FrameMoleculeData& sheetPage = root.tabbedPageBehaviour(90, 0);
    sheetPage.edits = {bin};
    sheetPage.opensDialogs = {80};
    // The root's page 5, whose molecule opens popup 80.
    std::vector<std::unique_ptr<UIContainerData>> pages = root.makePages();
    UIContainerData& page = *pages.at(0);
    kqguitest::FrameBehaviourOf(*page.getColumns().at(0)->getMolecules().at(0)).opensDialogs = {80};
    UIMoleculeContainer container(&features, &frame.strings, &frame.events, &frame.services, features.GetFeatures(),
                                  &frame.product, 0);
    kqguitest::BuildFrom(container, page);
    SetOfSettingIds settings;
    container.collectAllSettingIds(settings);
    for (const FeatureIdWithContext& feature : {copies, sides, bin}) {
        EXPECT_TRUE(settings.Contains(feature));
    }
    EXPECT_EQ(root.lookedUp, std::vector<DialogId>({80, 81}));
}

TEST_F(UIPopupLauncherTest, ATabbedPopupsOkWaitsForEveryPageAndTheValidateEvent) {
    // Tabbed popup 37: pages of kinds 2, 2 and 3 (kind 3 is not asked).
    FrameMoleculeData* failing = &root.tabbedPageBehaviour(37, 1);
    failing->valid = false;
    root.tabbedPageBehaviour(37, 2).valid = false;
    kqguitest::EventRecorder sheetEvents(features, {EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL,
                                                    EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK,
                                                    EVENT_DRIVER_UI_MAIN_CANCEL});
    bool before = true, after = false;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, nullptr, u"Tabbed 37", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        before = IsWindowEnabled(GetDlgItem(sheet, IDOK)) != FALSE;
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        FrameMolecule::OnUIThread(page, [&] {
            failing->valid = true;
            frame.events.notifyDataModel(EVENT_DRIVER_UI_VALIDATE, nullptr);
        });
        after = IsWindowEnabled(GetDlgItem(sheet, IDOK)) != FALSE;
        PlatformPressKey(sheet, VK_ESCAPE);
    });
    EXPECT_FALSE(launcher.launchPropertySheet(37, features.GetFeatures(), nullptr, nullptr));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    // A tabbed popup's cancel is its own, not the main sheet's.
    EXPECT_EQ(sheetEvents.seen, std::vector<EventEnum>({EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL}));
}

}  // namespace

}  // namespace ui_popup_launcher_test
