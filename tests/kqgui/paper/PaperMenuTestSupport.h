/*
 * Lets a test drive a popup's menus without a user. The test first fills the state sets, offers
 * values and writes the paper into the feature services, then plays a popup, and works on its
 * molecules and menus inside the callback while the popup is up. Launching a menu queues the
 * scripted pick, raises the launch event on the popup's thread and hands back the record of the
 * menu that was tracked. The state sets are read at each query, but observers hear of a change
 * only once it is announced.
 */
#pragma once
// What the paper menu tests share: a data model whose constraint states
// disable features by number and whose size option a test makes required,
// the page sizes of the media tests' host, and the popups of
// tests/fixtures/pages/paper-menus.txt opened by the launcher, their menus
// launched by the data model's event and picked by the scripted menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <set>
#include <thread>
#include <vector>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMenu.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqguitest {

constexpr int kPaperSizeOption = FeatureIds::kZdrvMediaSizeOption;

// States by feature number and restricted values; everything else
// enabled.
class PaperStates : public IStateInfoManager {
public:
    // Builds a fresh state from the sets on each call, so an edit to them shows at the next query.
    // The sets are independent: a number in both disabled and hidden gets both flags. Only the
    // feature's own number is looked up, so its parents in the path make no difference.
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext& feature) const override {
        const int number = feature.GetFeatureId().GetFeatureEnum();
        return std::make_shared<InterpretedState>(disabled.count(number) != 0, cleared.count(number) != 0,
                                                  hidden.count(number) != 0, CZString(), CZString(),
                                                  InterpretedState::NOT_CONSTRAINED_PRIORITY);
    }
    // Gives null for any feature; the sets have no effect here.
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    // Appends one entry per asked value, in the order asked, and leaves what found already holds,
    // so entries line up with asked only if found came in empty. The feature is ignored: a
    // restricted value number is restricted under whichever feature asks.
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>& asked,
                                   std::vector<InterpretedState>& found, bool, CZString*, CZString*) const override {
        for (const ValueId& value : asked) {
            found.emplace_back(false, CZString(),
                               restricted.count(value.GetValueEnum()) != 0 ? CZString(u"Restricted") : CZString());
        }
        // The priority stays the unconstrained one even when some of the values were marked
        // restricted.
        return InterpretedState::NOT_CONSTRAINED_PRIORITY;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
    std::set<int> disabled;
    std::set<int> cleared;
    std::set<int> hidden;
    // Holds value numbers, unlike the three sets above, which hold feature numbers.
    std::set<int> restricted;
};

// The size option required while asked.
class RequiredPolicies : public kqcoretest::NoCapabilityPolicies {
public:
    // Replaces the inherited answer: with sizeRequired off nothing is required, and with it on
    // only the size option is, wherever it sits in a path.
    bool IsRequired(const FeatureIdWithContext& feature, bool) const override {
        return sizeRequired && feature.GetFeatureId().GetFeatureEnum() == kPaperSizeOption;
    }
    bool sizeRequired = false;
};

// Hands out its own states and paperPolicies by address, so a test edits these members directly
// and the model sees the edit; neither may be used after this object is gone.
class PaperFeatureServices : public kqguitest::FrameFeatureServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    const FeaturePolicies& GetFeaturePoliciesRef() const override { return paperPolicies; }
    // Offers values for the path of feature numbers (each level made
    // supported), user-defined values too when asked.
    void Offer(const std::vector<int>& path, const std::vector<ValueId>& values, bool userDefined = false) {
        // The parent of the level being added. For {477, 210, 175}, 477 is added under the empty
        // context, 210 under 477 and 175 under 477/210; after the loop it is the full path, where
        // the values belong.
        FeatureIdWithContext at;
        for (size_t i = 0; i < path.size(); ++i) {
            const int feature = path[i];
            Support(feature);
            GetCapabilitiesRef().AddSupportedFeature(at, FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)),
                                                     true);
            // Only the last level becomes user-definable, and this has to come before the push,
            // while at still names its parent.
            if (i + 1 == path.size() && userDefined) {
                GetCapabilitiesRef().AddUserDefinableFeature(
                    at, FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)), true);
            }
            at.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
        }
        GetCapabilitiesRef().SetSupportedValues(at, values, false);
    }
    // Tells the subscribers that the feature's state changed.
    void AnnounceState(int feature) {
        // The numbered feature is a temporary, so a heap copy is released into setting, which owns
        // it from here.
        FeatureChangeObserverManager::SettingPtr setting(Numbered(feature).Clone().release());
        changes.AddNotification(SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES), setting,
                                FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED));
        // Adding only queues the notification; this call delivers it.
        changes.NotifyObservers();
    }
    PaperStates states;
    RequiredPolicies paperPolicies;
};

// The UI-private features the paper molecules read, with the values of the
// option ones.
inline void RegisterPaperPrivateFeatures() {
    RegisterFeatureRows({{2086, u"zdrv-priv-ui-advanced-paper-state", 219},
                         {2050, u"zdrv-priv-ui-is-custom-app-szie", 572},
                         {2051, u"zdrv-priv-ui-is-custom-effective-size", 572},
                         {2087, u"zdrv-priv-ui-tray", 193},
                         {2323, u"zdrv-priv-ui-type-mismatch-resolution", 219}});
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    const struct {
        int feature;
        int value;
        const char16_t* keyword;
    } values[] = {{2086, 20146, u"zdrv-priv-ui-aps-normal"},
                  {2086, 20147, u"zdrv-priv-ui-aps-no-force-tray"},
                  {2086, 20148, u"zdrv-priv-ui-aps-no-force-none"},
                  {2086, 20149, u"zdrv-priv-ui-aps-force-none"},
                  {2323, 20316, u"zdrv-priv-ui-paper-mismatch-prompt"},
                  {2323, 20317, u"zdrv-priv-ui-paper-mismatch-ignore"}};
    for (const auto& row : values) {
        // The fixture's constructor comes here for each test, so values entered by an earlier test
        // in the same process are skipped rather than added twice.
        if (dictionary.FindValue(static_cast<DataModelIds::tagValueEnum>(row.value)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<DataModelIds::tagValueEnum>(row.value),
                               FeatureIdList(static_cast<DataModelIds::tagFeatureEnum>(row.feature)),
                               AttributeValue::AVTE_OPTION, CZString(row.keyword), CZString(row.keyword));
    }
}

class PaperMenuPopupTest : public ::testing::Test {
protected:
    static constexpr DWORD kWait = 5000;

    PaperMenuPopupTest() {
        RegisterPaperPrivateFeatures();
        PlatformResetMenus();
        // The host goes in before the update so that the update runs with it in place.
        features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(&host);
        features.GetMediaHandlerRef().UpdateCurrentSettings(features);
    }
    // Runs before any member is destroyed, so the media handler no longer points at host while
    // they are torn down.
    ~PaperMenuPopupTest() override { features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(nullptr); }

    // Opens popup id for act, then cancels it unless act closed it.
    void Open(DialogId id, const std::function<void(HWND)>& act) {
        // Set before play, since the popup is initialised during it. The pointer kept is to the
        // container's own list, so molecules and Molecule are for use inside act, while the popup
        // lives.
        root.popupBehaviour(id).onInitialize = [this](FrameMolecule& frameMolecule) {
            molecules = &frameMolecule.container()->getMolecules();
        };
        CZString title;
        // The title must match the one the fixture gives the popup: id 12 gives "Paper menus 12".
        title.Format(u"Paper menus %d", id);
        frame.play(id, features.GetFeatures(), title.c_str(), act);
    }
    // Writes the paper at base (null: unspecified): the effective size and
    // type and the colour.
    void SetPaperAt(const FeatureIdWithContext& base, const char16_t* size, const char16_t* type,
                    const char16_t* colour) {
        // A null keyword writes value 5001, the one OptionShown treats as no value, so a null
        // argument clears what was there instead of leaving it. Size and type go under 477/210,
        // the colour directly under 210.
        const auto set = [&](std::vector<int> path, const char16_t* feature, const char16_t* keyword) {
            features.GetOptionFeature(UIData::makePathFeatureContext(path, base))
                .SetValue(keyword != nullptr ? Value(feature, keyword)
                                             : ValueId(static_cast<DataModelIds::tagValueEnum>(5001)));
        };
        set({477, 210, kPaperSizeOption}, u"zdrv-media-size-option", size);
        set({477, 210, 175}, u"media-type", type);
        set({210, 174}, u"media-color", colour);
    }
    // A wrong index or a molecule of another type throws, so the test fails at once instead of
    // working on a null. Needs a popup opened first, as molecules is null until then.
    template <class T>
    T& Molecule(size_t index) const {
        return dynamic_cast<T&>(*molecules->at(index));
    }
    PlatformMenuRecord Launch(HWND popup, int launch, UINT pick = 0) {
        // The pick has to be waiting before the event brings up the menu; 0 queues none.
        if (pick != 0) PlatformQueueMenuPick(pick);
        const size_t before = PlatformMenuRecords().size();
        FrameMolecule::OnUIThread(popup, [&] {
            frame.events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_LAUNCH_MENU, Numbered(launch), popup);
        });
        const auto records = PlatformMenuRecords();
        // A non-fatal check, as gtest's fatal ones cannot be used in a function that returns a
        // value. The caller then goes on with an empty record if no menu came.
        EXPECT_EQ(records.size(), before + 1) << "no menu for " << launch;
        return records.size() > before ? records.back() : PlatformMenuRecord{};
    }
    // Writes the drawing of the last tracked menu as name into the test's
    // screenshots.
    static void SaveMenuDrawing(const char* name) {
        const char* shots = std::getenv("KQ_SCREENSHOTS");
        // Does nothing when no screenshot folder is set or no menu has been drawn, so tests can
        // call it unconditionally.
        if (shots == nullptr || *shots == '\0' || PlatformLastMenuDC() == nullptr) return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = std::string(shots) + "/" + test->test_suite_name() + "." + test->name();
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        // Widens byte by byte, which suits ASCII paths only.
        const std::u16string wide(path.begin(), path.end());
        EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str()));
    }
    // Picks command id of launch's menu on another thread while the user
    // answers the dialog captioned title with button (none: no dialog is
    // expected); whether it came.
    bool PickAnswering(HWND popup, int launch, UINT pick, const char16_t* title, int button) {
        // Launch does not return while a dialog raised by the pick is open, so it needs its own
        // thread, leaving this one to answer.
        std::thread picker([&] { Launch(popup, launch, pick); });
        // With button 0 the wait is expected to run out, so it is cut from 5000 to 500.
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", title, -1, button != 0 ? kWait : 500);
        if (dialog != nullptr) {
            PlatformWaitForIdle(dialog, kWait);
            // Posted, so this thread does not wait for the dialog to handle it. A dialog that came
            // unexpectedly is cancelled, as otherwise the join below would never end.
            PostMessageW(dialog, WM_COMMAND, button != 0 ? button : IDCANCEL, 0);
        }
        // The picker uses this call's arguments by reference, so it must finish before the
        // function returns.
        picker.join();
        PlatformWaitForIdle(popup, kWait);
        return dialog != nullptr;
    }
    // Members are destroyed in reverse order, so the order here matters: frame is built on
    // features and must go before it, and host outlasts both.
    kqcoretest::MediaTestHost host;
    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"paper-menus"};
    PaperFeatureServices features;
    kqguitest::Frame frame{features};
    const std::vector<UIMolecule*>* molecules = nullptr;
};

}  // namespace kqguitest
