// The saved-settings menu button (type 33) on popup 300 of
// tests/fixtures/pages/saved-settings.txt: what its menu lists, the events
// its items send (a set chosen, delete after the question, save as
// application settings), the button text with its " *" mark through the
// user's changes and the host's answers, the Save As dialog with the share
// box and the Rename dialog's fields. The host is played by the test: it
// answers an add by making the new set the one in effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/summaries/UISavedSettingsMolecule.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_saved_settings_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Numbered;
using kqguitest::Path;

constexpr DWORD kWait = 5000;

// Looks the keyword up under the user's list feature. SetUp puts the same administrator entry into
// the shared list as well, so a value from here can stand in both lists.
ValueId Builtin(const char16_t* keyword) { return kqguitest::Value(u"zdrv-saved-settings", keyword); }

std::string Narrow(const CZString& text) { return kqtest::N(text.c_str()); }

// Fixture for the button tests. SetUp fills the data model, Play opens the popup and runs the
// user's part, and the helpers below reach the molecule through container, which is set while Play
// runs. The two recorders catch what the button sends: host answers adds, requests just records
// unless a test gives it a callback.
class UISavedSettingsMoleculeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rename test counts the message boxes from zero, so records left by an earlier test
        // would break its total of two.
        PlatformResetMenus();
        PlatformResetMessageBoxes();
        // The rows give the private features their numbers and keywords, and come before the
        // Support calls that use them. The menu's rename and delete items are later picked by the
        // same numbers, 2003 and 2004.
        kqguitest::RegisterFeatureRows(
            {{FeatureIds::kZdrvPrivUiNewName, u"zdrv-priv-ui-new-name", 78},
             {FeatureIds::kZdrvPrivUiSavedSettingString, u"zdrv-priv-ui-saved-setting-string", 78},
             {FeatureIds::kZdrvPrivUiSharedSavedSetting, u"zdrv-priv-ui-shared-saved-setting", 38},
             {2003, u"zdrv-priv-ui-select-saved-settings-rename", 741},
             {2004, u"zdrv-priv-ui-select-saved-settings-delete", 741},
             {2005, u"zdrv-priv-ui-select-saved-shared-settings-delete", 741},
             {2227, u"zdrv-priv-ui-select-saved-settings-share", 741}});
        for (int feature :
             {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings,
              FeatureIds::kZdrvApplicationSavedSettingsAllowed, FeatureIds::kZdrvPrivUiSelectSavedSettingsRename,
              FeatureIds::kZdrvPrivUiSelectSavedSettingsDelete, FeatureIds::kZdrvPrivUiSelectSavedSharedSettingsDelete,
              FeatureIds::kZdrvPrivUiSelectSavedSettingsShare, FeatureIds::kZdrvPrivUiNewName,
              FeatureIds::kZdrvPrivUiSavedSettingString, FeatureIds::kZdrvPrivUiSharedSavedSetting}) {
            features.Support(feature);
        }
        // Of the supported features, these two are also entered in the capabilities, because they
        // are the ones whose lists of values the menu reads.
        for (int feature : {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings}) {
            features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                              Numbered(feature).GetFeatureId(), true);
        }
        // Setting an option by name hands back the ValueId made for it, which the tests keep for
        // picking menu items. It also leaves that name in effect, so after these three lines
        // "Draft" and "Team" are the current values until they are put back further down.
        office = features.GetOptionFeature(Numbered(FeatureIds::kZdrvSavedSettings)).SetValue(CZString(u"Office"));
        draft = features.GetOptionFeature(Numbered(FeatureIds::kZdrvSavedSettings)).SetValue(CZString(u"Draft"));
        team = features.GetOptionFeature(Numbered(FeatureIds::kZdrvSharedSavedSettings)).SetValue(CZString(u"Team"));
        // The order here is the order the menu is expected to show: "Office" before "Draft". The
        // four built-in entries come first and are expected in groups of their own.
        features.GetCapabilitiesRef().SetSupportedValues(
            Numbered(FeatureIds::kZdrvSavedSettings),
            {Builtin(u"drv-saved-settings-default-settings"), Builtin(u"drv-saved-settings-admin-settings"),
             Builtin(u"drv-saved-settings-user-settings"), Builtin(u"drv-saved-settings-app-settings"), office, draft},
            false);
        // A built-in entry among the shared ones, too: never listed there.
        features.GetCapabilitiesRef().SetSupportedValues(Numbered(FeatureIds::kZdrvSharedSavedSettings),
                                                         {team, Builtin(u"drv-saved-settings-admin-settings")}, false);
        // Undoes the side effect of making the names: "Office" is in effect again and the shared
        // list has no choice. The tests rely on this start, with "Office" as the first caption and
        // the checked item.
        features.GetOptionFeature(Numbered(FeatureIds::kZdrvSavedSettings)).SetValue(office);
        features.GetOptionFeature(Numbered(FeatureIds::kZdrvSharedSavedSettings)).SetValue(ValueId());
        // The application's name is what turns the entry for application settings into "Letters
        // Settings" in the menu and on the button.
        features.GetStringFeature(Path({u"zdrv-application-name"})).SetValue(CZString(u"Letters"));
        // The host: an added set becomes the one in effect of its list.
        host.onEvent = [this](EventEnum event) {
            if (event != EVENT_DRIVER_UI_ADD) return;
            CZString name;
            // Read without an assertion, because an add may arrive when no new name has been set.
            // Such an add gets no answer and leaves the set in effect as it was.
            features.GetStringFeature(Numbered(FeatureIds::kZdrvPrivUiNewName))
                .GetValue(name, FeatureRef::UFAE_NO_ASSERT);
            if (name.IsEmpty()) return;
            // The share box decides the list. With it ticked, "Quarterly" becomes the value of the
            // shared list; without it, the value would go to the user's own list.
            const int list = features.Boolean(FeatureIds::kZdrvPrivUiSharedSavedSetting)
                                 ? FeatureIds::kZdrvSharedSavedSettings
                                 : FeatureIds::kZdrvSavedSettings;
            // The value is set before it is announced, so that an observer reading the feature
            // during the notification finds the new name and not the old one.
            features.GetOptionFeature(Numbered(list)).SetValue(name);
            Announce(list);
        };
    }
    // Popup 300 with a user who acts on it, then closes it.
    void Play(const std::function<void(HWND)>& act) {
        // The container is taken while the popup initialises, which is before act runs, so the
        // helpers can find the molecule from the first line of a test's user part.
        root.popupBehaviour(300).onInitialize = [this](FrameMolecule& frameMolecule) {
            container = frameMolecule.container();
        };
        frame.play(300, features.GetFeatures(), u"Saved settings 300", act);
        // The popup is closed by now and its container must not be used again. Calling Molecule,
        // Button or Open after Play would go through this null pointer.
        container = nullptr;
    }
    static void OnUI(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
    // The button is the second molecule on popup 300. If the page changed, at() or the cast to a
    // reference would throw, so a wrong molecule is not used by mistake. Call it on the UI thread
    // and inside Play.
    UISavedSettingsMolecule& Molecule() {
        return dynamic_cast<UISavedSettingsMolecule&>(*container->getMolecules().at(1));
    }
    // The handle is fetched on the UI thread, but may then be used from the test's thread to click
    // the button or read its text.
    HWND Button(HWND popup) {
        HWND button = nullptr;
        OnUI(popup, [&] { button = Molecule().getTextButton()->getHwnd(); });
        return button;
    }
    std::string Caption(HWND popup) {
        // Waiting first lets the updates already queued for the popup reach the button; without it
        // the old caption could be read.
        PlatformWaitForIdle(popup, kWait);
        return kqtest::N(kqguitest::WindowText(Button(popup)).c_str());
    }
    // Read on the UI thread, whose dictionaries hold the private features.
    std::string SavedString(HWND popup) {
        // This feature carries the same text as the button, mark included, so tests compare both
        // with one expected string such as "Office *".
        CZString text;
        OnUI(popup,
             [&] { features.GetStringFeature(Numbered(FeatureIds::kZdrvPrivUiSavedSettingString)).GetValue(text); });
        return Narrow(text);
    }
    bool Shared(HWND popup) {
        bool shared = false;
        OnUI(popup, [&] { shared = features.Boolean(FeatureIds::kZdrvPrivUiSharedSavedSetting); });
        return shared;
    }
    // The data model's announcement of a new value of feature.
    void Announce(int feature) {
        // Numbered returns a temporary, while the notification holds its setting through a
        // SettingPtr. The clone gives it an object of its own, and release passes the ownership
        // over.
        FeatureChangeObserverManager::SettingPtr setting(Numbered(feature).Clone().release());
        features.changes.AddNotification(SettingsInstanceId(SETTINGS_CURRENT), setting,
                                         FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
        // Adding a notification just queues it; this call delivers it to the observers. Tests
        // therefore run Announce inside OnUI, so that the button is updated on its own thread.
        features.changes.NotifyObservers();
    }
    // Opens the menu with the button, picking the item of feature and value
    // (0: none); the record of the menu shown.
    PlatformMenuRecord Open(HWND popup, int feature = 0, int value = 0) {
        // Zero stands for "nothing found" and is also the id of a separator in the menu records,
        // so it can't be mistaken for a real command.
        UINT pick = 0;
        if (feature != 0) {
            OnUI(popup, [&] {
                UIPopupMenu& menu = *Molecule().getMenu();
                // The items and their command ids exist once the menu is built. The pick found
                // here is used on the menu the click opens, so it depends on that menu giving the
                // item the same id.
                menu.build();
                for (const auto& item : menu.getItems()) {
                    const UIMenuItemBaseData* definition = item->getDefinition();
                    // Items without a definition have no value to compare and are skipped.
                    if (definition == nullptr || definition->getValue() != value) continue;
                    // The value alone doesn't identify an item, since the user's list and the
                    // shared one are separate features. Both must match: "Team" is found by the
                    // shared feature together with the value of team.
                    if (definition->getItemFeatureIdWithContext(features.GetFeatures()).GetFeatureId().GetFeatureEnum() !=
                        feature)
                        continue;
                    pick = static_cast<UINT>(item->getCommandId());
                    break;
                }
            });
            EXPECT_NE(pick, 0u) << feature << " " << value;
            // The pick is queued before the click, because it has to be waiting when the menu
            // opens. Queued later, it would come too late for this menu.
            PlatformQueueMenuPick(pick);
        }
        // Counting before the click lets the loop below see the new record, even when the test has
        // opened menus before. The loop gives up after 200 rounds of 10 ms, about two seconds.
        const size_t before = PlatformMenuRecords().size();
        EXPECT_TRUE(PlatformClick(Button(popup)));
        for (int i = 0; i < 200 && PlatformMenuRecords().size() == before; ++i) Sleep(10);
        // The picked command is handled after the menu has closed.
        PlatformWaitForIdle(popup, kWait);
        const auto records = PlatformMenuRecords();
        // Exactly one more record is expected: none means the click opened nothing, two that the
        // menu came up twice. The return then falls back to an empty record, as back() on an empty
        // vector is undefined.
        EXPECT_EQ(records.size(), before + 1);
        return records.size() > before ? records.back() : PlatformMenuRecord{};
    }
    // The texts of a menu's items, "-" for separators.
    std::vector<std::string> Texts(HWND popup, const PlatformMenuRecord& record) {
        std::vector<std::string> texts;
        OnUI(popup, [&] {
            for (UINT id : record.commandIds) {
                // A separator is recorded with id 0. It becomes "-", so the expected list shows
                // where the groups begin and end.
                if (id == 0) {
                    texts.push_back("-");
                    continue;
                }
                UIPopupMenuItem* item = Molecule().getMenu()->findItemById(static_cast<int>(id));
                if (item == nullptr) {
                    // An id the menu doesn't know gives "?", which fails the comparison with a
                    // readable difference instead of reading through a null item.
                    texts.push_back("?");
                    continue;
                }
                // The check mark is added to the text, so one comparison covers both: the set in
                // effect reads "Office checked", the other one just "Draft".
                texts.push_back(Narrow(item->getText()) + ((item->getFlags() & MF_CHECKED) ? " checked" : ""));
            }
        });
        return texts;
    }
    static void SaveMenuDrawing(const char* name) {
        const char* shots = std::getenv("KQ_SCREENSHOTS");
        // Does nothing unless KQ_SCREENSHOTS names a folder and a menu has been drawn. The picture
        // goes to a folder called after the suite and the test, as in
        // "UISavedSettingsMoleculeTest.TheLists.../saved-settings-menu.png".
        if (shots == nullptr || *shots == '\0' || PlatformLastMenuDC() == nullptr) return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string path = std::string(shots) + "/" + test->test_suite_name() + "." + test->name() + "/" + name;
        const std::u16string wide(path.begin(), path.end());
        EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str()));
    }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"saved-settings"};
    // Declared before frame and the two recorders, which are built with it. Members are destroyed
    // in reverse order, so it also outlives them; keep this order when adding members.
    kqguitest::NumberFeatureServices features;
    kqguitest::Frame frame{features};
    kqguitest::EventRecorder host{features, {EVENT_DRIVER_UI_ADD}};
    // Kept apart from host, so that the counts and the recorded features here hold no adds.
    kqguitest::EventRecorder requests{features,
                                      {EVENT_DRIVER_UI_LOAD, EVENT_DRIVER_UI_REMOVE, EVENT_SAVE_AS_APPLICATION_SETTINGS}};
    ValueId office, draft, team;
    UIMoleculeContainer* container = nullptr;
};

// The user's list was given six values, but the group between the built-in entries and "Team"
// shows two, "Office" and "Draft". The shared list was given two and shows one.
TEST_F(UISavedSettingsMoleculeTest, TheListsNeverHoldTheBuiltInEntriesTheirOwnGroupsDo) {
    Play([&](HWND popup) {
        EXPECT_EQ(Caption(popup), "Office");
        const PlatformMenuRecord record = Open(popup);
        SaveMenuDrawing("saved-settings-menu.png");
        EXPECT_EQ(Texts(popup, record),
                  (std::vector<std::string>{"Default Settings", "-", "Administrator Settings", "My Default Settings",
                                            "Letters Settings", "-", "Office checked", "Draft", "-", "Team", "-",
                                            "Save As...", "Save as Application Settings", "Rename...", "Delete",
                                            "Delete", "Share..."}));
    });
}

// No set chosen yet: the defaults are in effect, and the button says so
// rather than showing nothing.
TEST_F(UISavedSettingsMoleculeTest, WithNoSetChosenTheButtonNamesTheDefaults) {
    // Cleared before the popup opens, so the caption comes from the button's own start and no
    // announcement is needed.
    features.GetOptionFeature(Numbered(FeatureIds::kZdrvSavedSettings)).SetValue(ValueId());
    Play([&](HWND popup) {
        EXPECT_EQ(Caption(popup), "Default Settings");
        EXPECT_EQ(SavedString(popup), "Default Settings");
    });
}

TEST_F(UISavedSettingsMoleculeTest, AChosenSetIsLoadedAndTheApplicationsSettingsShowItsName) {
    std::vector<std::pair<int, int>> loads;
    // The parameter arrives as a pointer to an int. It is read while the event is being handled
    // and copied, so the check after Play doesn't depend on what it pointed to.
    requests.onEvent = [&](EventEnum event) {
        if (event == EVENT_DRIVER_UI_LOAD)
            loads.emplace_back(requests.features.back().GetFeatureId().GetFeatureEnum(),
                               *static_cast<int*>(requests.params.back()));
    };
    Play([&](HWND popup) {
        Open(popup, FeatureIds::kZdrvSavedSettings, ValueIds::kZdrvSavedSettings_DrvSavedSettingsAppSettings);
        // The host in SetUp answers adds and nothing else, so after a load the test sends the
        // announcement that makes the button show the set.
        OnUI(popup, [&] { Announce(FeatureIds::kZdrvSavedSettings); });
        EXPECT_EQ(Caption(popup), "Letters Settings");
        EXPECT_EQ(SavedString(popup), "Letters Settings");
        Open(popup, FeatureIds::kZdrvSharedSavedSettings, static_cast<int>(team.GetValueEnum()));
        OnUI(popup, [&] { Announce(FeatureIds::kZdrvSharedSavedSettings); });
        EXPECT_EQ(Caption(popup), "Team");
        // The caption alone could be right by chance; this shows that the button now follows the
        // shared list and will read its next value from there.
        OnUI(popup, [&] { EXPECT_EQ(Molecule().getCurrentFeature(), FeatureIds::kZdrvSharedSavedSettings); });
    });
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{
                         {FeatureIds::kZdrvSavedSettings, ValueIds::kZdrvSavedSettings_DrvSavedSettingsAppSettings},
                         {FeatureIds::kZdrvSharedSavedSettings, static_cast<int>(team.GetValueEnum())}}));
}

TEST_F(UISavedSettingsMoleculeTest, AChangeMarksTheSetUntilItIsLoadedAddedOrModified) {
    Play([&](HWND popup) {
        // Each change that sets the mark is followed by a different event that takes it away:
        // loaded, modified, added. The mark must come back in between, or the next step would pass
        // without showing anything.
        const struct {
            EventEnum event;
            bool withFeature;
            const char* caption;
        } steps[] = {{EVENT_USER_CHANGED_DATA_MODEL, false, "Office *"},
                     {EVENT_SAVED_SETTINGS_LOADED, false, "Office"},
                     {EVENT_USER_CHANGED_DATA_MODEL, false, "Office *"},
                     {EVENT_DRIVER_UI_MODIFY, true, "Office"},
                     {EVENT_USER_CHANGED_DATA_MODEL, false, "Office *"},
                     {EVENT_DRIVER_UI_ADD, true, "Office"}};
        for (const auto& step : steps) {
            OnUI(popup, [&] {
                // The modify and add events are sent with the feature of the list they concern,
                // the others with none, and this picks the matching overload.
                if (step.withFeature)
                    frame.events.notifyDataModel(step.event, Numbered(FeatureIds::kZdrvSavedSettings), nullptr);
                else
                    frame.events.notifyDataModel(step.event, nullptr);
            });
            EXPECT_EQ(Caption(popup), step.caption) << step.event;
            EXPECT_EQ(SavedString(popup), step.caption) << step.event;
        }
        // Choosing a set clears the mark, even before the host answers.
        OnUI(popup, [&] { frame.events.notifyDataModel(EVENT_USER_CHANGED_DATA_MODEL, nullptr); });
        Open(popup, FeatureIds::kZdrvSavedSettings, static_cast<int>(draft.GetValueEnum()));
        OnUI(popup, [&] { Announce(FeatureIds::kZdrvSavedSettings); });
        EXPECT_EQ(Caption(popup), "Draft");
    });
}

TEST_F(UISavedSettingsMoleculeTest, SavingAsASharedSetMakesTheButtonFollowTheSharedList) {
    Play([&](HWND popup) {
        Open(popup, FeatureIds::kZdrvSavedSettings, 1);  // Save As...
        // "#32770" is the window class Windows gives to dialogs. The dialog is still open when
        // Open returns, and is found by its class and title.
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Save Settings As", -1, kWait);
        // An ASSERT inside this lambda leaves just the lambda. Play then still closes the popup,
        // and the check after it runs as well.
        ASSERT_NE(dialog, nullptr);
        PlatformWaitForIdle(dialog, kWait);
        HWND name = FindWindowExW(dialog, nullptr, u"Edit", nullptr);
        HWND share = FindWindowExW(dialog, nullptr, u"Button", u"Share with other users");
        ASSERT_NE(name, nullptr);
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(kqguitest::WindowText(name), u"");
        // The caret is in the box before the user types: keys queued behind
        // an unhandled click could reach the control that had the focus.
        PlatformClick(name);
        PlatformWaitForIdle(dialog, kWait);
        PlatformType(name, u"Quarterly");
        PlatformWaitForIdle(dialog, kWait);
        // The rest depends on this name: it is what the host reads and what the caption is
        // compared with, so a lost key stops the test here.
        ASSERT_EQ(kqguitest::WindowText(name), u"Quarterly");
        EXPECT_TRUE(PlatformClickButton(share));
        PlatformWaitForIdle(dialog, kWait);
        // Read while the dialog is still open: ticking the box sets the feature at once, not first
        // on OK, and the host chooses its list by it.
        EXPECT_TRUE(Shared(popup));
        // Posted, not sent, so the test's thread goes on to the loop below and waits there, up to
        // about three seconds, for the dialog to close.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 300 && IsWindow(dialog); ++i) Sleep(10);
        EXPECT_FALSE(IsWindow(dialog));
        // The host's answer may reach the button after the dialog is gone.
        for (int i = 0; i < 200 && Caption(popup) != "Quarterly"; ++i) Sleep(10);
        EXPECT_EQ(Caption(popup), "Quarterly");
        OnUI(popup, [&] { EXPECT_EQ(Molecule().getCurrentFeature(), FeatureIds::kZdrvSharedSavedSettings); });
    });
    EXPECT_EQ(host.Count(EVENT_DRIVER_UI_ADD), 1);
}

TEST_F(UISavedSettingsMoleculeTest, RenameShowsTheSetInEffectAndTheOtherCommandsSendTheirEvents) {
    // "Office" stays the value of the user's list, so both lists now have one. The announcement
    // below makes the button follow the shared list and show "Team".
    features.GetOptionFeature(Numbered(FeatureIds::kZdrvSharedSavedSettings)).SetValue(team);
    Play([&](HWND popup) {
        OnUI(popup, [&] { Announce(FeatureIds::kZdrvSharedSavedSettings); });
        EXPECT_EQ(Caption(popup), "Team");
        Open(popup, FeatureIds::kZdrvSavedSettings, 2003);  // Rename...
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Rename Saved Settings", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        PlatformWaitForIdle(dialog, kWait);
        // The dialog starts from the set the button shows, name and share state alike, although
        // the menu item was looked up under the user's list.
        EXPECT_EQ(kqguitest::WindowText(FindWindowExW(dialog, nullptr, u"Edit", nullptr)), u"Team");
        EXPECT_TRUE(Shared(popup));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        for (int i = 0; i < 300 && IsWindow(dialog); ++i) Sleep(10);
        // Delete asks first: "No" sends nothing, "Yes" the removal.
        PlatformQueueMessageBoxAnswer(IDNO);
        Open(popup, FeatureIds::kZdrvSavedSettings, 2004);
        EXPECT_EQ(requests.Count(EVENT_DRIVER_UI_REMOVE), 0);
        PlatformQueueMessageBoxAnswer(IDYES);
        Open(popup, FeatureIds::kZdrvSavedSettings, 2004);
        EXPECT_EQ(requests.Count(EVENT_DRIVER_UI_REMOVE), 1);
        // Picks "Save as Application Settings" by its value. No answer is queued for it, and the
        // box count below shows that it asks nothing.
        Open(popup, FeatureIds::kZdrvSavedSettings, 254);
        EXPECT_EQ(requests.Count(EVENT_SAVE_AS_APPLICATION_SETTINGS), 1);
    });
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    // The question names "Office" although the button shows "Team": this delete item belongs to
    // the user's list, whose value is still "Office".
    EXPECT_EQ(boxes[0].text, u"Delete the saved settings \"Office\"?");
    EXPECT_EQ(boxes[0].caption, u"Delete Saved Settings");
    // The delete answered with "No" left no trace. What remains is one removal and one save as
    // application settings, in that order, both sent with the user's list feature.
    ASSERT_EQ(requests.features.size(), 2u);
    EXPECT_EQ(requests.features[0].GetFeatureId().GetFeatureEnum(), FeatureIds::kZdrvSavedSettings);
    EXPECT_EQ(requests.features[1].GetFeatureId().GetFeatureEnum(), FeatureIds::kZdrvSavedSettings);
}

}  // namespace

}  // namespace ui_saved_settings_molecule_test
