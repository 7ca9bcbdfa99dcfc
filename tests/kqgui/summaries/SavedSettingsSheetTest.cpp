// Saved settings through the sheet's bottom strip, as a user keeps one: the
// saved-settings menu's Save As, a name typed, OK, the sheet closed; then, in
// a new process on the same machine root, the name in the menu, chosen, its
// values back in the data model, the Share dialog sharing and unsharing it
// and Rename renaming it. The host, which keeps the sets, is played by the
// test: each set is a value of the user's hive (below the printer's key,
// "SavedSettings" for the user's own list, "SharedSavedSettings" for the
// shared one) holding the copies it was saved with; it answers add, modify,
// load, share and unshare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMenu.h"
#include "platform/registry/WinRegistry.h"
#include "platform/gdi/WinUserDraw.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "uicomponent/framework/UIOffTab.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/summaries/UISavedSettingsMolecule.h"
#include "uicomponent/framework/UITabManager.h"
#include "datamodel/ground/FeatureIds.h"

namespace saved_settings_sheet_test {

namespace {

using namespace DataModelIds;
using kqguitest::kUserWait;
using kqguitest::Narrow;
using kqguitest::WindowText;

constexpr int kSaveAsCommand = 1;
constexpr int kBuiltIns[] = {7280, 7281, 7282, 7283};
constexpr unsigned long kTopAndBottomAreas = 3;
constexpr char kPrinter[] = "Saved settings printer";
constexpr char16_t kListsKey[] = u"Software\\Zelor\\PrinterDriver\\V5.0\\Saved settings printer\\";

FeatureIdWithContext Feature(int number) {
    return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(number)));
}
FeatureIdWithContext Copies() { return FeatureIdWithContext(FeatureId(CZString(u"copies"))); }
int CopiesOf(FeatureServices& features) {
    int copies = 0;
    features.GetIntegerFeature(Copies()).GetValue(copies);
    return copies;
}

std::u16string ListKey(int feature) {
    return std::u16string(kListsKey) +
           (feature == FeatureIds::kZdrvSharedSavedSettings ? u"SharedSavedSettings" : u"SavedSettings");
}

// The sets of one list in the user's hive: name and copies.
std::map<std::u16string, DWORD> StoredSets(int feature) {
    std::map<std::u16string, DWORD> sets;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ListKey(feature).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return sets;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        DWORD nameSize = 256, type = 0, copies = 0, size = sizeof copies;
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<LPBYTE>(&copies), &size) !=
            ERROR_SUCCESS)
            break;
        if (type == REG_DWORD) sets[std::u16string(name, nameSize)] = copies;
    }
    RegCloseKey(key);
    return sets;
}

void StoreSet(int feature, const std::u16string& name, DWORD copies) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ListKey(feature).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&copies), sizeof copies),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void ForgetSet(int feature, const std::u16string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ListKey(feature).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
}

// The host of the data model: offers the two lists as the store holds them
// and answers the UI's requests on its thread, as the plug-in would.
class SavedSettingsHost : public IObserver {
public:
    // During population: the lists' features and their sets.
    void Offer(ICapabilitiesIntegrator& caps) {
        m_caps = &caps;
        for (int feature : {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings})
            caps.AddSupportedFeature(FeatureIdWithContext(), Feature(feature).GetFeatureId(), true);
        if (applicationSettings)
            caps.AddSupportedFeature(FeatureIdWithContext(),
                                     Feature(FeatureIds::kZdrvApplicationSavedSettingsAllowed).GetFeatureId(), true);
        offerLists();
    }
    void Watch(FeatureServices& features) {
        m_features = &features;
        for (EventEnum event : {EVENT_DRIVER_UI_ADD, EVENT_DRIVER_UI_MODIFY, EVENT_DRIVER_UI_LOAD,
                                EVENT_SHARE_SAVED_SETTING, EVENT_UNSHARE_SAVED_SETTING, EVENT_DRIVER_UI_REMOVE,
                                EVENT_SAVE_AS_APPLICATION_SETTINGS})
            features.RegisterObserver(*this, EventId(event), 1);
    }
    void ProcessNotification(const INotification& notification, unsigned) override {
        const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
        if (event == nullptr) return;
        const int feature = static_cast<int>(event->GetFeatureIdWithContext().GetFeatureId().GetFeatureEnum());
        switch (event->GetEventId().GetEventEnum()) {
            case EVENT_DRIVER_UI_ADD: {
                if (feature != FeatureIds::kZdrvSavedSettings && feature != FeatureIds::kZdrvSharedSavedSettings)
                    return;
                const std::u16string name = static_cast<const CZString*>(event->GetParam())->c_str();
                StoreSet(feature, name, static_cast<DWORD>(CopiesOf(*m_features)));
                offerLists();
                m_features->GetOptionFeature(Feature(feature)).SetValue(CZString(name.c_str()));
                ++added;
                break;
            }
            case EVENT_DRIVER_UI_MODIFY: {
                // The set in effect takes the new name.
                if (feature != FeatureIds::kZdrvSavedSettings && feature != FeatureIds::kZdrvSharedSavedSettings)
                    return;
                const std::u16string name = static_cast<const CZString*>(event->GetParam())->c_str();
                const ValueId current = m_features->GetOptionFeature(Feature(feature)).GetValue();
                const std::u16string old = current.GetDisplayString().c_str();
                const std::map<std::u16string, DWORD> sets = StoredSets(feature);
                const auto found = sets.find(old);
                if (found == sets.end()) return;
                StoreSet(feature, name, found->second);
                ForgetSet(feature, old);
                offerLists();
                m_features->GetOptionFeature(Feature(feature)).SetValue(CZString(name.c_str()));
                moved.push_back("rename " + Narrow(old) + " " + Narrow(name));
                break;
            }
            case EVENT_DRIVER_UI_LOAD: {
                if (feature != FeatureIds::kZdrvSavedSettings && feature != FeatureIds::kZdrvSharedSavedSettings)
                    return;
                const ValueId value(static_cast<tagValueEnum>(*static_cast<const int*>(event->GetParam())));
                const std::u16string name = value.GetDisplayString().c_str();
                const std::map<std::u16string, DWORD> sets = StoredSets(feature);
                const auto found = sets.find(name);
                if (found == sets.end()) return;
                m_features->GetIntegerFeature(Copies()).SetValue(static_cast<int>(found->second));
                loaded.push_back(Narrow(name));
                m_features->ProcessEvent(EventNotification(EventId(EVENT_SAVED_SETTINGS_LOADED), nullptr));
                break;
            }
            case EVENT_SHARE_SAVED_SETTING:
            case EVENT_UNSHARE_SAVED_SETTING: {
                const bool share = event->GetEventId().GetEventEnum() == EVENT_SHARE_SAVED_SETTING;
                const std::u16string name = static_cast<const CZString*>(event->GetParam())->c_str();
                const int from = share ? FeatureIds::kZdrvSavedSettings : FeatureIds::kZdrvSharedSavedSettings;
                const std::map<std::u16string, DWORD> sets = StoredSets(from);
                const auto found = sets.find(name);
                if (found == sets.end()) return;
                StoreSet(share ? FeatureIds::kZdrvSharedSavedSettings : FeatureIds::kZdrvSavedSettings, name,
                         found->second);
                ForgetSet(from, name);
                offerLists();
                moved.push_back((share ? "share " : "unshare ") + Narrow(name));
                break;
            }
            case EVENT_DRIVER_UI_REMOVE: {
                // The set in effect of the list named goes; the default settings follow.
                if (feature != FeatureIds::kZdrvSavedSettings && feature != FeatureIds::kZdrvSharedSavedSettings)
                    return;
                const std::u16string name =
                    m_features->GetOptionFeature(Feature(feature)).GetValue().GetDisplayString().c_str();
                if (StoredSets(feature).count(name) == 0) return;
                ForgetSet(feature, name);
                offerLists();
                m_features->GetOptionFeature(Feature(FeatureIds::kZdrvSavedSettings))
                    .SetValue(ValueId(static_cast<tagValueEnum>(kBuiltIns[0])));
                moved.push_back("remove " + Narrow(name));
                break;
            }
            case EVENT_SAVE_AS_APPLICATION_SETTINGS:
                if (feature == FeatureIds::kZdrvSavedSettings) moved.push_back("application settings");
                break;
            default: break;
        }
    }

    int added = 0;
    std::vector<std::string> loaded, moved;
    // The host keeps the application's own settings too.
    bool applicationSettings = false;

private:
    void offerLists() {
        for (int feature : {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings}) {
            std::vector<ValueId> values;
            if (feature == FeatureIds::kZdrvSavedSettings)
                for (int builtIn : kBuiltIns) values.emplace_back(static_cast<tagValueEnum>(builtIn));
            for (const auto& set : StoredSets(feature)) {
                values.push_back(
                    m_caps->GetValueIdForStringValue(Feature(feature).GetFeatureId(), CZString(set.first.c_str())));
            }
            m_caps->SetSupportedValues(Feature(feature), values, false);
        }
    }

    ICapabilitiesIntegrator* m_caps = nullptr;
    FeatureServices* m_features = nullptr;
};

// The saved-settings menu button of the sheet's bottom strip.
UISavedSettingsMolecule* SavedSettingsMolecule(UIManager& manager) {
    for (UIOffTab* area : manager.getTabManager()->getOffTabs()) {
        for (UIMolecule* molecule : area->getMolecules()) {
            if (auto* found = dynamic_cast<UISavedSettingsMolecule*>(molecule)) return found;
        }
    }
    return nullptr;
}

// A sheet of a seeded queue with the host's lists, run by the user.
struct Sheet {
    explicit Sheet(SavedSettingsHost& host)
        : queue("OBYC",
                [&host](ICapabilitiesIntegrator& caps) {
                    kqguitest::OfferThePagesFeatures(caps);
                    host.Offer(caps);
                },
                nullptr, kTopAndBottomAreas, kPrinter) {
        host.Watch(queue.Queue().Model());
    }
    // Shows the sheet until the user's actions have closed it.
    void Run(const std::function<void(HWND sheet, UISavedSettingsMolecule& molecule)>& act) {
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            UISavedSettingsMolecule* molecule = SavedSettingsMolecule(queue.Manager());
            ASSERT_NE(molecule, nullptr);
            act(sheet, *molecule);
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
    }
    FeatureServices& Model() { return queue.Queue().Model(); }

    // Before the queue's population.
    bool privateFeatures = (kqguitest::RegisterPrivateFeatures(), true);
    kqguitest::UIRuleQueue queue;
};

// Opens the menu with the molecule's button, picking command (0: none);
// the record of the menu shown. The picked command is handled once the
// menu has closed.
PlatformMenuRecord OpenMenu(HWND sheet, UISavedSettingsMolecule& molecule, UINT command) {
    if (command != 0) PlatformQueueMenuPick(command);
    const size_t before = PlatformMenuRecords().size();
    EXPECT_TRUE(PlatformClick(molecule.getTextButton()->getHwnd()));
    for (int i = 0; i < 300 && PlatformMenuRecords().size() == before; ++i) Sleep(10);
    PlatformWaitForIdle(sheet, kUserWait);
    const std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
    EXPECT_EQ(records.size(), before + 1);
    return records.size() > before ? records.back() : PlatformMenuRecord{};
}

// The command of the shown item whose definition matches, 0 when none. The
// menu's items stay as the last build made them while it is closed.
UINT CommandOf(UISavedSettingsMolecule& molecule, const PlatformMenuRecord& shown,
               const std::function<bool(const UIMenuItemBaseData&)>& matches) {
    for (UINT id : shown.commandIds) {
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        UIPopupMenuItem* item = molecule.getMenu()->findItemById(static_cast<int>(id));
        if (item != nullptr && item->getDefinition() != nullptr && matches(*item->getDefinition())) return id;
    }
    return 0;
}

// The command of the shown action item of the given command value.
UINT ActionCommand(UISavedSettingsMolecule& molecule, const PlatformMenuRecord& shown, int command) {
    return CommandOf(molecule, shown, [command](const UIMenuItemBaseData& item) {
        return item.getItemKind() == 1 && item.getValue() == command;
    });
}

// Waits, bounded, for the button to read text; answers what it reads.
std::string ButtonTextAfterWait(HWND button, const std::u16string& text) {
    for (int i = 0; i < 200 && WindowText(button) != text; ++i) Sleep(10);
    return Narrow(WindowText(button));
}

// The drawing of the last menu, kept in the test's screenshots as name: the
// number of bands of rows holding text (in the menu's text colour or the
// grey of a disabled item) right of the check-mark room, top to bottom; -1
// without a drawing.
int TextBandsOfLastMenu(const std::string& name) {
    const char* shots = std::getenv("KQ_SCREENSHOTS");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = shots != nullptr && *shots != '\0'
                                   ? std::string(shots) + "/" + test->test_suite_name() + "." + test->name()
                                   : PlatformMachineRoot();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    const std::u16string wide(path.begin(), path.end());
    if (PlatformLastMenuDC() == nullptr || !PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str())) return -1;
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    if (!PlatformGdiReadPng(wide.c_str(), &width, &height, &pixels)) return -1;
    const COLORREF text = GetSysColor(COLOR_MENUTEXT), grey = GetSysColor(COLOR_GRAYTEXT);
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < height; ++y) {
        bool found = false;
        for (int x = GetSystemMetrics(SM_CXMENUCHECK) + 1; x < width - 3 && !found; ++x) {
            const COLORREF pixel = pixels[static_cast<size_t>(y) * width + x];
            found = pixel == text || pixel == grey;
        }
        if (found && !inBand) ++bands;
        inBand = found;
    }
    return bands;
}

// The rows of the Share dialog's list: name and state.
std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::string cells;
        for (int column = 0; column < 2; ++column) {
            WCHAR text[128] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            cells += (column ? " | " : "") + Narrow(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

HWND ButtonNamed(HWND dialog, const char16_t* caption) { return FindWindowExW(dialog, nullptr, u"Button", caption); }

void WaitGone(HWND window) {
    for (int i = 0; i < 300 && IsWindow(window); ++i) Sleep(10);
    EXPECT_FALSE(IsWindow(window));
}

// Saves the sheet's settings, with copies 3, under "Quarterly".
int SaveAsQuarterly() {
    SavedSettingsHost host;
    Sheet sheet(host);
    sheet.Model().GetIntegerFeature(Copies()).SetValue(3);
    sheet.Model()
        .GetOptionFeature(Feature(FeatureIds::kZdrvSavedSettings))
        .SetValue(ValueId(static_cast<tagValueEnum>(kBuiltIns[0])));
    sheet.Run([&](HWND frame, UISavedSettingsMolecule& molecule) {
        HWND button = molecule.getTextButton()->getHwnd();
        EXPECT_EQ(Narrow(WindowText(button)), "Default Settings");
        const PlatformMenuRecord shown = OpenMenu(frame, molecule, 0);
        // Default Settings, the other three built-in entries, Save As...,
        // Rename..., Delete (both greyed while the default settings are in
        // effect) and Share...: each item paints its text.
        EXPECT_EQ(TextBandsOfLastMenu("saved-settings-menu.png"), 8);
        const UINT saveAs = ActionCommand(molecule, shown, kSaveAsCommand);
        ASSERT_NE(saveAs, 0u);
        OpenMenu(frame, molecule, saveAs);
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Save Settings As", -1, kUserWait);
        ASSERT_NE(dialog, nullptr);
        PlatformWaitForIdle(dialog, kUserWait);
        HWND name = FindWindowExW(dialog, nullptr, u"Edit", nullptr);
        ASSERT_NE(name, nullptr);
        PlatformClick(name);
        PlatformWaitForIdle(dialog, kUserWait);
        PlatformType(name, u"Quarterly");
        PlatformWaitForIdle(dialog, kUserWait);
        kqguitest::CaptureState(dialog, "save-as");
        EXPECT_TRUE(PlatformClickButton(ButtonNamed(dialog, u"OK")));
        WaitGone(dialog);
        EXPECT_EQ(ButtonTextAfterWait(button, u"Quarterly"), "Quarterly");
        PlatformClickButton(GetDlgItem(frame, IDOK));
    });
    EXPECT_EQ(host.added, 1);
    return ::testing::Test::HasFailure() ? 1 : 0;
}

// Opens the sheet again: "Quarterly" chosen from the menu loads its copies;
// then shared and unshared in the Share dialog, then renamed "Yearly".
int ChooseShareUnshareAndRenameQuarterly() {
    // The dialogs' own pictures beside the first process's, not over them.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    PlatformSetRunningTestName((std::string(test->test_suite_name()) + "." + test->name() + "-reopened").c_str());
    SavedSettingsHost host;
    Sheet sheet(host);
    sheet.Model().GetIntegerFeature(Copies()).SetValue(1);
    sheet.Run([&](HWND frame, UISavedSettingsMolecule& molecule) {
        const PlatformMenuRecord shown = OpenMenu(frame, molecule, 0);
        // The same with the stored set; no set is in effect yet, so the
        // user's Delete is greyed and the shared list's is not shown.
        EXPECT_EQ(TextBandsOfLastMenu("saved-settings-menu-reopened.png"), 9);
        const UINT quarterly = CommandOf(molecule, shown, [](const UIMenuItemBaseData& item) {
            return item.getItemKind() == 0 && Narrow(item.getLabel().c_str()) == "Quarterly";
        });
        ASSERT_NE(quarterly, 0u) << "the stored set is not in the menu";
        OpenMenu(frame, molecule, quarterly);
        HWND button = molecule.getTextButton()->getHwnd();
        EXPECT_EQ(ButtonTextAfterWait(button, u"Quarterly"), "Quarterly");

        const UINT share = ActionCommand(molecule, shown, FeatureIds::kZdrvPrivUiSelectSavedSettingsShare);
        ASSERT_NE(share, 0u);
        OpenMenu(frame, molecule, share);
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Share Saved Settings", -1, kUserWait);
        ASSERT_NE(dialog, nullptr);
        PlatformWaitForIdle(dialog, kUserWait);
        HWND list = FindWindowExW(dialog, nullptr, u"SysListView32", nullptr);
        ASSERT_NE(list, nullptr);
        // Every set but the default settings: the built-in ones by their words
        // (no application named here, so no blank where its name would
        // stand), the user's by its name.
        const std::vector<std::string> own = {"Administrator Settings | Not shared", "My Default Settings | Not shared",
                                              "Settings | Not shared", "Quarterly | Not shared"};
        EXPECT_EQ(Rows(list), own);
        const struct {
            const char16_t* button;
            const char* state;
        } steps[] = {{u"Share", "Quarterly | Shared"}, {u"Unshare", "Quarterly | Not shared"}};
        for (const auto& step : steps) {
            SCOPED_TRACE(Narrow(step.button));
            const std::vector<std::string> rows = Rows(list);
            const auto at = std::find_if(rows.begin(), rows.end(),
                                         [](const std::string& row) { return row.rfind("Quarterly |", 0) == 0; });
            ASSERT_NE(at, rows.end());
            EXPECT_TRUE(PlatformChooseItem(list, static_cast<int>(at - rows.begin())));
            PlatformWaitForIdle(dialog, kUserWait);
            kqguitest::CaptureState(dialog, Narrow(step.button) + "-chosen");
            EXPECT_TRUE(PlatformClickButton(ButtonNamed(dialog, step.button)));
            PlatformWaitForIdle(dialog, kUserWait);
            const std::vector<std::string> after = Rows(list);
            EXPECT_NE(std::find(after.begin(), after.end(), step.state), after.end());
        }
        PlatformClickButton(ButtonNamed(dialog, u"OK"));
        WaitGone(dialog);

        // Rename shows the set in effect; OK renames it.
        const UINT rename = ActionCommand(molecule, shown, FeatureIds::kZdrvPrivUiSelectSavedSettingsRename);
        ASSERT_NE(rename, 0u);
        OpenMenu(frame, molecule, rename);
        dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Rename Saved Settings", -1, kUserWait);
        ASSERT_NE(dialog, nullptr);
        PlatformWaitForIdle(dialog, kUserWait);
        HWND name = FindWindowExW(dialog, nullptr, u"Edit", nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(Narrow(WindowText(name)), "Quarterly");
        PlatformClick(name);
        PlatformWaitForIdle(dialog, kUserWait);
        PlatformPressKey(name, VK_END);
        for (size_t i = 0; i < std::string("Quarterly").size(); ++i) PlatformPressKey(name, VK_BACK);
        PlatformType(name, u"Yearly");
        PlatformWaitForIdle(dialog, kUserWait);
        EXPECT_EQ(Narrow(WindowText(name)), "Yearly");
        kqguitest::CaptureState(dialog, "rename");
        EXPECT_TRUE(PlatformClickButton(ButtonNamed(dialog, u"OK")));
        WaitGone(dialog);
        EXPECT_EQ(ButtonTextAfterWait(button, u"Yearly"), "Yearly");
        PlatformClickButton(GetDlgItem(frame, IDOK));
    });
    EXPECT_EQ(host.loaded, std::vector<std::string>{"Quarterly"});
    EXPECT_EQ(CopiesOf(sheet.Model()), 3);
    EXPECT_EQ(host.moved,
              (std::vector<std::string>{"share Quarterly", "unshare Quarterly", "rename Quarterly Yearly"}));
    return ::testing::Test::HasFailure() ? 1 : 0;
}

// Opens the sheet again: Delete greyed while no set is in effect;
// "Quarterly" chosen from the menu, then deleted through the menu's Delete,
// the question naming it answered Yes; the menu's Save as Application
// Settings asks the host to keep the application's settings.
int ChooseAndDeleteQuarterly() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    PlatformSetRunningTestName((std::string(test->test_suite_name()) + "." + test->name() + "-deleted").c_str());
    SavedSettingsHost host;
    host.applicationSettings = true;
    Sheet sheet(host);
    sheet.Run([&](HWND frame, UISavedSettingsMolecule& molecule) {
        const PlatformMenuRecord shown = OpenMenu(frame, molecule, 0);
        TextBandsOfLastMenu("saved-settings-menu-to-delete.png");
        const UINT remove = ActionCommand(molecule, shown, FeatureIds::kZdrvPrivUiSelectSavedSettingsDelete);
        ASSERT_NE(remove, 0u) << "no Delete";
        EXPECT_EQ(ActionCommand(molecule, shown, FeatureIds::kZdrvPrivUiSelectSavedSharedSettingsDelete), 0u)
            << "the shared list's Delete with no shared set in effect";
        // No set is in effect yet: Delete is greyed, and picking it asks
        // nothing and removes nothing.
        ASSERT_NE(molecule.getMenu()->findItemById(static_cast<int>(remove)), nullptr);
        EXPECT_NE(molecule.getMenu()->findItemById(static_cast<int>(remove))->getFlags() & MF_GRAYED, 0u);
        const size_t boxes = PlatformMessageBoxRecords().size();
        OpenMenu(frame, molecule, remove);
        EXPECT_EQ(PlatformMessageBoxRecords().size(), boxes);

        const UINT quarterly = CommandOf(molecule, shown, [](const UIMenuItemBaseData& item) {
            return item.getItemKind() == 0 && Narrow(item.getLabel().c_str()) == "Quarterly";
        });
        ASSERT_NE(quarterly, 0u) << "the stored set is not in the menu";
        OpenMenu(frame, molecule, quarterly);
        HWND button = molecule.getTextButton()->getHwnd();
        EXPECT_EQ(ButtonTextAfterWait(button, u"Quarterly"), "Quarterly");

        const UINT application =
            ActionCommand(molecule, shown, FeatureIds::kZdrvApplicationSavedSettingsAllowed);
        ASSERT_NE(application, 0u) << "no Save as Application Settings";
        OpenMenu(frame, molecule, application);

        // The question names the set in effect.
        PlatformQueueMessageBoxAnswer(IDYES);
        OpenMenu(frame, molecule, remove);
        const std::vector<PlatformMessageBoxRecord> asked = PlatformMessageBoxRecords();
        ASSERT_EQ(asked.size(), boxes + 1);
        EXPECT_EQ(Narrow(asked.back().caption), "Delete Saved Settings");
        EXPECT_EQ(Narrow(asked.back().text), "Delete the saved settings \"Quarterly\"?");
        EXPECT_EQ(ButtonTextAfterWait(button, u"Default Settings"), "Default Settings");
        // The set is gone from the menu.
        const PlatformMenuRecord after = OpenMenu(frame, molecule, 0);
        EXPECT_EQ(CommandOf(molecule, after,
                            [](const UIMenuItemBaseData& item) {
                                return item.getItemKind() == 0 && Narrow(item.getLabel().c_str()) == "Quarterly";
                            }),
                  0u);
        PlatformClickButton(GetDlgItem(frame, IDOK));
    });
    EXPECT_EQ(host.moved, (std::vector<std::string>{"application settings", "remove Quarterly"}));
    return ::testing::Test::HasFailure() ? 1 : 0;
}

}  // namespace

// A set saved in one process, deleted through the menu in another: the
// host's store no longer holds it.
TEST(SavedSettingsSheetTest, ASetDeletedThroughTheMenuIsGoneFromTheStore) {
    PlatformResetMenus();
    ASSERT_EQ(kqtest::RunInChildren(1, [](int) { return SaveAsQuarterly(); }), std::vector<int>{0});
    ASSERT_EQ(StoredSets(FeatureIds::kZdrvSavedSettings), (std::map<std::u16string, DWORD>{{u"Quarterly", 3}}));
    ASSERT_EQ(kqtest::RunInChildren(1, [](int) { return ChooseAndDeleteQuarterly(); }), std::vector<int>{0});
    EXPECT_TRUE(StoredSets(FeatureIds::kZdrvSavedSettings).empty());
}

// Each sheet in a process of its own, both on the test's machine root.
TEST(SavedSettingsSheetTest, ASetSavedUnderANameIsChosenAgainInANewProcessSharedAndRenamed) {
    PlatformResetMenus();
    ASSERT_EQ(kqtest::RunInChildren(1, [](int) { return SaveAsQuarterly(); }), std::vector<int>{0});
    EXPECT_EQ(StoredSets(FeatureIds::kZdrvSavedSettings), (std::map<std::u16string, DWORD>{{u"Quarterly", 3}}));
    ASSERT_EQ(kqtest::RunInChildren(1, [](int) { return ChooseShareUnshareAndRenameQuarterly(); }),
              std::vector<int>{0});
    EXPECT_EQ(StoredSets(FeatureIds::kZdrvSavedSettings), (std::map<std::u16string, DWORD>{{u"Yearly", 3}}));
    EXPECT_TRUE(StoredSets(FeatureIds::kZdrvSharedSavedSettings).empty());
}

}  // namespace saved_settings_sheet_test
