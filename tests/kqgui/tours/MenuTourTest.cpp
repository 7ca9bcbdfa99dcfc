// The page tour's popups the menus open: the paper menus', the saved
// settings' and the Special Pages page's dialogs, each opened from its menu
// entry and worked as a user works it; what OK keeps is the job's, in its
// own collection, in the settings file and in a new process.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIOffTab.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/HostDevModeSupport.h"
#include "tests/kqgui/datalayer/KeywordTextSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/PictureFaultsSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/kqgui/paper/PaperMenuSheetSupport.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/ProductLineSweep.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include "tests/kqgui/tours/TourSupport.h"

namespace menu_tour_test {

using namespace tour_support;

namespace {

constexpr int kPaperMenuType = 40;
// Other size: the sizes, the fit and the orientation; the scale in the size
// setup that leaves automatic scaling, at 100; the picture of the scaled
// page.
const std::set<int> kFitToPaperTypes = {5, 3, 12, 64};
constexpr int kSavedSettingsType = 33;

// The host that owns the saved settings: it keeps each set saved by name in
// the list the Save As dialog's share box chose, offers the lists again,
// and answers loading, renaming and deleting; each request it met is
// recorded as "<event> <names>".
class SavedSettingsTourHost : public IObserver {
    using EventEnum = DataModelIds::EventEnum;

public:
    // The user's list, with its four built-in entries, and the shared list.
    void Offer(ICapabilitiesIntegrator& caps) {
        m_caps = &caps;
        caps.AddSupportedFeatures(FeatureIdWithContext(),
                                  {FeatureId(FeatureIds::kZdrvSavedSettings), FeatureId(FeatureIds::kZdrvSharedSavedSettings)},
                                  true);
        offerLists();
    }
    void Watch(FeatureServices& features) {
        m_features = &features;
        for (EventEnum event : {DataModelIds::EVENT_DRIVER_UI_ADD, DataModelIds::EVENT_DRIVER_UI_MODIFY, DataModelIds::EVENT_DRIVER_UI_LOAD, DataModelIds::EVENT_DRIVER_UI_REMOVE})
            features.RegisterObserver(*this, EventId(event), 1);
    }
    void ProcessNotification(const INotification& notification, unsigned) override {
        const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
        if (event == nullptr) return;
        const int feature = static_cast<int>(event->GetFeatureIdWithContext().GetFeatureId().GetFeatureEnum());
        if (feature != FeatureIds::kZdrvSavedSettings && feature != FeatureIds::kZdrvSharedSavedSettings) return;
        switch (event->GetEventId().GetEventEnum()) {
            case DataModelIds::EVENT_DRIVER_UI_ADD: {
                bool shared = false;
                m_features->GetBooleanFeature(Path(FeatureIds::kZdrvPrivUiSharedSavedSetting))
                    .GetValue(shared, FeatureRef::UFAE_NO_ASSERT);
                const int list = shared ? FeatureIds::kZdrvSharedSavedSettings : FeatureIds::kZdrvSavedSettings;
                const std::u16string name = static_cast<const CZString*>(event->GetParam())->c_str();
                stored[name] = list;
                offerLists();
                m_features->GetOptionFeature(Path(list)).SetValue(CZString(name.c_str()));
                requests.push_back("add " + Narrow(name) + (shared ? " shared" : ""));
                break;
            }
            case DataModelIds::EVENT_DRIVER_UI_MODIFY: {
                // The set in effect, in whichever list holds it, takes the new name.
                const std::u16string name = static_cast<const CZString*>(event->GetParam())->c_str();
                for (int list : {feature, Other(feature)}) {
                    const std::u16string old = InEffect(list);
                    const auto found = stored.find(old);
                    if (found == stored.end() || found->second != list) continue;
                    stored.erase(found);
                    stored[name] = list;
                    offerLists();
                    m_features->GetOptionFeature(Path(list)).SetValue(CZString(name.c_str()));
                    requests.push_back("rename " + Narrow(old) + " " + Narrow(name));
                    break;
                }
                break;
            }
            case DataModelIds::EVENT_DRIVER_UI_LOAD: {
                const ValueId value(static_cast<DataModelIds::tagValueEnum>(*static_cast<const int*>(event->GetParam())));
                const std::u16string name = value.GetDisplayString().c_str();
                if (stored.count(name) == 0) return;
                requests.push_back("load " + Narrow(name));
                m_features->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_SAVED_SETTINGS_LOADED), nullptr));
                break;
            }
            case DataModelIds::EVENT_DRIVER_UI_REMOVE: {
                const std::u16string name = InEffect(feature);
                const auto found = stored.find(name);
                if (found == stored.end() || found->second != feature) return;
                stored.erase(found);
                offerLists();
                m_features->GetOptionFeature(Path(FeatureIds::kZdrvSavedSettings))
                    .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(7280)));
                requests.push_back("remove " + Narrow(name));
                break;
            }
            default: break;
        }
    }

    std::map<std::u16string, int> stored;  // name: the list that holds it
    std::vector<std::string> requests;

private:
    static FeatureIdWithContext Path(int feature) {
        return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    }
    static int Other(int list) {
        return list == FeatureIds::kZdrvSavedSettings ? FeatureIds::kZdrvSharedSavedSettings
                                                      : FeatureIds::kZdrvSavedSettings;
    }
    std::u16string InEffect(int list) {
        ValueId value;
        m_features->GetOptionFeature(Path(list)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return value.GetValueEnum() == ValueIds::kAny_Unspecified ? std::u16string() : value.GetDisplayString().c_str();
    }
    void offerLists() {
        for (int list : {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings}) {
            std::vector<ValueId> values;
            if (list == FeatureIds::kZdrvSavedSettings)
                for (int value : {7280, 7281, 7282, 7283}) values.emplace_back(static_cast<DataModelIds::tagValueEnum>(value));
            for (const auto& set : stored)
                if (set.second == list)
                    values.push_back(
                        m_caps->GetValueIdForStringValue(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(list)),
                                                         CZString(set.first.c_str())));
            m_caps->SetSupportedValues(Path(list), values, false);
        }
    }

    ICapabilitiesIntegrator* m_caps = nullptr;
    FeatureServices* m_features = nullptr;
};

// The shown item, at any depth of menu, whose action opens key: its
// command and its text; command 0 when no such item is there.
std::pair<int, std::u16string> ItemOpening(const UIPopupMenu& menu, DialogId key) {
    for (const auto& item : menu.getItems()) {
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() == nullptr || (submenu->getFlags() & MF_GRAYED) != 0) continue;
            const std::pair<int, std::u16string> found = ItemOpening(*submenu->getChild(), key);
            if (found.first != 0) return found;
            continue;
        }
        const UIMenuItemBaseData* definition = item->getDefinition();
        if (definition == nullptr || (item->getFlags() & MF_GRAYED) != 0) continue;
        const int action = definition->getActionCode();
        if ((action == 25 || action == 27 || action == 28) && definition->getActionParameter() == key)
            return {item->getCommandId(), std::u16string(item->getText().c_str())};
    }
    return {0, u""};
}

// The menu molecule of the type on the sheet's pages and areas made so far.
UIMenuMolecule* MenuMoleculeOfType(UIManager& manager, int type) {
    const std::vector<UIMenuMolecule*> menus = kqguitest::MenuMoleculesOfType(manager, type);
    return menus.empty() ? nullptr : menus.front();
}

// The drawing of the last menu shown, kept beside the test's pictures.
void KeepTheLastMenu(const std::string& name) {
    const char* shots = std::getenv("KQ_SCREENSHOTS");
    if (shots == nullptr || *shots == '\0' || PlatformLastMenuDC() == nullptr) return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string(shots) + "/" + test->test_suite_name() + "." + test->name();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".png";
    const std::u16string wide(path.begin(), path.end());
    EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str())) << path;
}

// The menu of the molecule's button shown (the user looks at it, and at its
// entries), then the entry that opens key chosen: its text; empty when the
// menu shows no entry opening key.
std::u16string ChooseFromTheMenu(HWND sheet, HWND button, UIMenuMolecule& molecule, int type, DialogId key,
                                 const std::string& shot) {
    PlatformClick(button);
    PlatformWaitForIdle(sheet, kUserWait);
    KeepTheLastMenu(shot + "-" + std::to_string(key));
    std::pair<int, std::u16string> item{0, u""};
    kqguitest::UIThreadCall::Run(sheet, [&] {
        if (molecule.getMenu() != nullptr) item = ItemOpening(*molecule.getMenu(), key);
    });
    if (item.first == 0) return u"";
    PlatformQueueMenuPick(static_cast<UINT>(item.first));
    PlatformClick(button);
    return item.second;
}

// The popup of key chosen from the menu twice, worked and closed as
// WorkAndCloseOpened does.
MenuRounds WorkAndClose(HWND sheet, HWND button, UIMenuMolecule& molecule, int type, const ControlOpener& opener,
                        DataModelFeatureServices& model, bool clickIntoEdits) {
    const std::string menu = "menu-" + std::to_string(type) + "-";
    return WorkAndCloseOpened(
        sheet,
        [&](const char* round) {
            return !ChooseFromTheMenu(sheet, button, molecule, type, opener.key, menu + round).empty();
        },
        opener, model, clickIntoEdits);
}

// On the sheet, for each opener the entry whose text is the opener's
// caption chosen from the menu of the molecule's button and the popup met;
// by key. With a model, each popup without work of its own is then worked
// and cancelled, and worked and confirmed (rounds, by key). The menu's
// pictures are named after the prefix (a second process keeps its own).
std::map<DialogId, MetPopup> OpenFromTheMenu(UIManager& manager, HWND sheet, int type,
                                             const std::vector<ControlOpener>& openers,
                                             DataModelFeatureServices* model = nullptr,
                                             std::map<DialogId, MenuRounds>* rounds = nullptr,
                                             const std::string& picturePrefix = std::string(),
                                             bool clickIntoEdits = false) {
    std::map<DialogId, MetPopup> met;
    UIMenuMolecule* molecule = nullptr;
    HWND button = nullptr;
    kqguitest::UIThreadCall::Run(sheet, [&] {
        molecule = MenuMoleculeOfType(manager, type);
        if (molecule != nullptr && molecule->getTextButton() != nullptr) button = molecule->getTextButton()->getHwnd();
    });
    EXPECT_NE(button, nullptr) << "no menu button of molecule type " << type;
    if (button == nullptr) return met;
    for (const ControlOpener& opener : openers) {
        SCOPED_TRACE("popup " + std::to_string(opener.key));
        const std::u16string text = ChooseFromTheMenu(sheet, button, *molecule, type, opener.key,
                                                      picturePrefix + "menu-" + std::to_string(type) + "-before");
        if (text.empty()) continue;
        EXPECT_EQ(Narrow(text), Narrow(opener.caption)) << "the entry's text";
        met[opener.key] = MeetPopup(*manager.getPopupLauncher(), sheet, opener.title, opener.key, opener.act);
        if (model != nullptr && rounds != nullptr && !opener.act)
            (*rounds)[opener.key] = WorkAndClose(sheet, button, *molecule, type, opener, *model, clickIntoEdits);
    }
    return met;
}

// The document sheet of a queue made from the shipped product data alone,
// the openers' popups opened from the menu of the molecule type on its
// first page or its areas. A host, when given,
// keeps the saved settings; then, on the same sheet, follows the rounds;
// with clickIntoEdits the rounds click into each edit before typing.
void OpenFromTheMenuOnTheDocumentSheet(const char* queueName, int type, const std::vector<ControlOpener>& openers,
                                       SavedSettingsTourHost* host = nullptr,
                                       const std::function<void(UIManager&, HWND)>& then = nullptr,
                                       bool clickIntoEdits = false) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(
        queueName,
        [host](ICapabilitiesIntegrator& caps) {
            if (host != nullptr) host->Offer(caps);
        },
        nullptr, kTopAndBottomAreas, queueName);
    if (host != nullptr) host->Watch(queue.Queue().Model());
    g_tourFeatures = &queue.Queue().Model();
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::map<DialogId, MetPopup> met;
    std::map<DialogId, MenuRounds> rounds;
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        met = OpenFromTheMenu(manager, sheet, type, openers, &queue.Queue().Model(), &rounds, std::string(),
                              clickIntoEdits);
        if (then) then(manager, sheet);
    }, 120000);
    EXPECT_EQ(user, "");
    ExpectMet(met, openers);
    ExpectRounds(rounds, openers, "not opened again from the menu");
}

}  // namespace

// The paper page's menu of each family opens its dialogs: other size, the
// custom paper type, the paper mismatch, the separators and the covers of
// the family's page set, and on QuillSP the named papers and the advanced
// paper; Escape closes each.
TEST_F(PageTour, ThePaperMenusOpenTheirDialogs) {
    const struct {
        const char* queue;
        std::vector<ControlOpener> openers;
    } cases[] = {
        {"OBYC",
         {{u"Other Size...", false, 40, u"Fit to Paper", kFitToPaperTypes, {"100"}},
          {u"Other Type...", false, 58, u"Custom Paper Type", {}},
          {u"Paper Mismatch...", false, 42, u"Paper", {5}},
          {u"Separators...", false, 144, u"Separators", {}},
          {u"Covers...", false, 143, u"Covers", {5}}}},
        {"DG48",
         {{u"Other Size...", false, 40, u"Fit to Paper", kFitToPaperTypes, {"100"}},
          {u"Other Type...", false, 58, u"Custom Paper Type", {}},
          {u"Paper Mismatch...", false, 44, u"Paper", {5}},
          {u"Transparency Separators...", false, 146, u"Transparency Separators", {}},
          {u"Covers...", false, 145, u"Covers", {5}}}},
        {"VSJG",
         {{u"Other Size...", false, 40, u"Fit to Paper", kFitToPaperTypes, {"100"}},
          {u"Paper Mismatch...", false, 44, u"Paper", {5}},
          {u"Covers...", false, 145, u"Covers", {5}}}},
        {"PUKL",
         {{u"Other Size...", false, 40, u"Fit to Paper", kFitToPaperTypes, {"100"}},
          {u"Paper Mismatch...", false, 46, u"Paper", {}},
          {u"Transparency Separators...", false, 148, u"Transparency Separators", {}},
          {u"Covers...", false, 147, u"Covers", {5}}}},
        {"XALU",
         {{u"Named Papers...", false, 50, u"Named Paper List", {69}, {},
           [](HWND popup) {
               // Leaving the named papers in any way keeps what was chosen
               // there: the other list, then Cancel.
               HWND owner = GetWindow(popup, GW_OWNER);
               const FeatureIdWithContext list{FeatureId(CZString(u"zdrv-active-named-paper-list"))};
               ValueId before, after;
               kqguitest::UIThreadCall::Run(owner, [&] { before = g_tourFeatures->GetOptionFeature(list).GetValue(); });
               HWND combo = FirstChildOfClass(popup, u"ComboBox");
               ASSERT_NE(combo, nullptr);
               const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
               ASSERT_GE(count, 2) << "one list of named papers";
               const LRESULT current = SendMessageW(combo, CB_GETCURSEL, 0, 0);
               PlatformChooseItem(combo, static_cast<int>(current < 0 ? 0 : (current + 1) % count));
               PlatformWaitForIdle(popup, kUserWait);
               PlatformClick(ControlCaptioned(popup, u"Cancel"));
               PlatformWaitForIdle(owner, kUserWait);
               EXPECT_FALSE(IsWindow(popup));
               kqguitest::UIThreadCall::Run(owner, [&] { after = g_tourFeatures->GetOptionFeature(list).GetValue(); });
               EXPECT_FALSE(after == before) << "Cancel undid the list chosen";
           },
           true},
          {u"Other Size...", false, 40, u"Fit to Paper", kFitToPaperTypes, {"100"}},
          {u"Advanced Paper...", false, 47, u"Paper", {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        OpenFromTheMenuOnTheDocumentSheet(c.queue, kPaperMenuType, c.openers);
    }
}

// The command of the shown menu item, at any depth, that matches; 0 when none.
int ItemWhere(const UIPopupMenu& menu, const std::function<bool(UIPopupMenuItem&)>& matches) {
    for (const auto& item : menu.getItems()) {
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() == nullptr) continue;
            if (const int found = ItemWhere(*submenu->getChild(), matches)) return found;
            continue;
        }
        if ((item->getFlags() & MF_GRAYED) == 0 && matches(*item)) return item->getCommandId();
    }
    return 0;
}

// The menu of the molecule's button shown, then the item that matches
// chosen; false when the menu shows no such item.
bool ChooseItemWhere(HWND sheet, HWND button, UIMenuMolecule& molecule,
                     const std::function<bool(UIPopupMenuItem&)>& matches, const std::string& shot) {
    PlatformClick(button);
    PlatformWaitForIdle(sheet, kUserWait);
    KeepTheLastMenu(shot);
    int command = 0;
    kqguitest::UIThreadCall::Run(sheet, [&] {
        if (molecule.getMenu() != nullptr) command = ItemWhere(*molecule.getMenu(), matches);
    });
    if (command == 0) return false;
    PlatformQueueMenuPick(static_cast<UINT>(command));
    PlatformClick(button);
    PlatformWaitForIdle(sheet, kUserWait);
    return true;
}

// The saved-settings menu of the sheet's bottom strip opens Save As (the
// name and the share check box), Rename and Share, each worked as a user
// works it: the name typed into Save As ("Q7", the share box ticked) is
// kept by the host in the shared list, Rename's typing renames it; then
// the set chosen from the menu is loaded and the menu's Delete for the
// shared list deletes it. Each reaches the host as the event of its row.
TEST_F(PageTour, TheSavedSettingsMenuOpensItsDialogs) {
    SavedSettingsTourHost host;
    std::vector<std::string> storedAfterTheRounds;
    OpenFromTheMenuOnTheDocumentSheet(
        "OBYC", kSavedSettingsType,
        {{u"Save As...", false, 110, u"Save Settings As", {13, 11}},
         {u"Rename...", false, 111, u"Rename Saved Settings", {13}},
         {u"Share...", false, 112, u"Share Saved Settings", {75}}},
        &host,
        [&](UIManager& manager, HWND sheet) {
            for (const auto& set : host.stored) storedAfterTheRounds.push_back(Narrow(set.first));
            UIMenuMolecule* molecule = nullptr;
            HWND button = nullptr;
            kqguitest::UIThreadCall::Run(sheet, [&] {
                molecule = MenuMoleculeOfType(manager, kSavedSettingsType);
                if (molecule != nullptr && molecule->getTextButton() != nullptr)
                    button = molecule->getTextButton()->getHwnd();
            });
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(ChooseItemWhere(
                sheet, button, *molecule,
                [](UIPopupMenuItem& item) {
                    const UIMenuItemBaseData* definition = item.getDefinition();
                    return definition != nullptr && definition->getItemKind() == 0 &&
                           Narrow(item.getText().c_str()) == "Q7Q7";
                },
                "menu-saved-settings-load"))
                << "the renamed set is not in the menu";
            EXPECT_EQ(Narrow(kqguitest::WindowText(button)), "Q7Q7");
            PlatformQueueMessageBoxAnswer(IDYES);
            EXPECT_TRUE(ChooseItemWhere(
                sheet, button, *molecule,
                [](UIPopupMenuItem& item) {
                    const UIMenuItemBaseData* definition = item.getDefinition();
                    return definition != nullptr && definition->getActionCode() == 58 &&
                           definition->getValue() == FeatureIds::kZdrvPrivUiSelectSavedSharedSettingsDelete;
                },
                "menu-saved-settings-delete"))
                << "no Delete for the shared list";
            EXPECT_EQ(Narrow(kqguitest::WindowText(button)), "Default Settings");
        },
        true);
    EXPECT_EQ(storedAfterTheRounds, std::vector<std::string>{"Q7Q7"});
    EXPECT_EQ(host.requests, (std::vector<std::string>{"add Q7 shared", "rename Q7 Q7Q7", "load Q7Q7", "remove Q7Q7"}));
    EXPECT_TRUE(host.stored.empty());
}

// The installable options button of each family's printer page, on its
// shipped queue, opens the family's installable options.
TEST_F(PageTour, ThePrinterPagesInstallableOptionsButtonOpensTheFamilysOptions) {
    const struct {
        const char* queue;
        DialogId key;
    } cases[] = {{"OBYC", 150}, {"DG48", 151}, {"XALU", 149}, {"PUKL", 152}, {"VSJG", 153}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const std::vector<ControlOpener> openers{
            {u"Installable options...", false, c.key, u"Installable Options", {5}}};
        ShippedQueue queue(c.queue, UI_MODE_PRINTER);
        std::map<DialogId, MetPopup> met;
        RunQueueSheet(queue, std::string("printer-installable-") + c.queue, [&](HWND sheet) {
            met = OpenFromTheControls(*queue.Manager().getPopupLauncher(), sheet, openers);
        });
        ExpectMet(met, openers);
    }
}

// The LAN-fax recipients page's Add button, on the shipped Ostrel queue,
// opens the new recipient; a name and a number typed there and confirmed
// are the job's recipient, listed. The mailbox box starts empty (no
// mailbox), takes three digits, and a recipient given none lists an empty
// mailbox.
TEST_F(PageTour, TheLanFaxRecipientsPagesAddButtonAddsATypedRecipient) {
    ShippedQueue queue("DG48", UI_MODE_LANFAX);
    std::string mailboxShown = "no mailbox box";
    LRESULT mailboxLimit = 0;
    const std::vector<ControlOpener> openers{
        {u"Add...", false, 91, u"New Recipient", {13, 12}, {},
         [&](HWND popup) {
             HWND owner = GetWindow(popup, GW_OWNER);
             if (HWND mailbox = kqguitest::ControlBelow(popup, u"Mailbox number", u"Edit")) {
                 mailboxShown = Narrow(kqguitest::WindowText(mailbox));
                 mailboxLimit = SendMessageW(mailbox, EM_GETLIMITTEXT, 0, 0);
             }
             std::vector<HWND> boxes;
             for (HWND child = GetWindow(popup, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                 WCHAR kind[16] = {};
                 GetClassNameW(child, kind, 16);
                 if (IsWindowVisible(child) && CZString(kind).CompareNoCase(u"Edit") == 0) boxes.push_back(child);
             }
             ASSERT_GE(boxes.size(), 2u) << "the name and the fax number";
             const LPCWSTR typed[] = {u"Ada Byron", u"5550100"};
             for (size_t i = 0; i < 2; ++i) {
                 PlatformClick(boxes[i]);
                 PlatformType(boxes[i], typed[i]);
                 PlatformWaitForIdle(popup, kUserWait);
             }
             kqguitest::CaptureState(popup, "typed-91");
             PlatformClick(ControlCaptioned(popup, u"OK"));
             PlatformWaitForIdle(owner, kUserWait);
             EXPECT_FALSE(IsWindow(popup));
         },
         true}};
    std::map<DialogId, MetPopup> met;
    std::vector<std::string> rows, mailboxCells;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"LAN fax", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            met = OpenFromTheControls(*queue.Manager().getPopupLauncher(), sheet, openers);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND list = FirstChildOfClass(kqguitest::CurrentPage(sheet), u"SysListView32");
            ASSERT_NE(list, nullptr);
            kqguitest::CaptureState(sheet, "recipient-added");
            const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            for (int row = 0; row < count; ++row) {
                WCHAR text[64] = {};
                LVITEMW item{};
                item.pszText = text;
                item.cchTextMax = 64;
                SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
                rows.push_back(Narrow(text));
                WCHAR cell[64] = {};
                item.iSubItem = 5;
                item.pszText = cell;
                SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
                mailboxCells.push_back(Narrow(cell));
            }
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        30000);
    EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
    EXPECT_EQ(user.Finish(), "");
    ExpectMet(met, openers);
    EXPECT_EQ(rows, std::vector<std::string>{"Ada Byron"});
    EXPECT_EQ(mailboxShown, "");
    EXPECT_EQ(mailboxLimit, 3);
    EXPECT_EQ(mailboxCells, std::vector<std::string>{""});
}

namespace {

// The queue's sheet: the openers' popups opened from the paper menu, each
// confirmed by its act, then the sheet's OK. Whether OK closed the sheet.
bool ConfirmedFromThePaperMenu(kqguitest::UIRuleQueue& queue, const std::vector<ControlOpener>& openers) {
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::map<DialogId, MetPopup> met;
    bool closed = false;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            met = OpenFromTheMenu(manager, sheet, kPaperMenuType, openers);
            PlatformClickButton(GetDlgItem(sheet, IDOK));
            for (int i = 0; i < 300 && IsWindow(sheet); ++i) Sleep(10);
            closed = !IsWindow(sheet);
            if (!closed) PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        60000);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    ExpectMet(met, openers);
    return closed;
}

}  // namespace

// A cover chosen through the paper menu's dialog (its combo box set to
// covering the front, OK) and the sheet confirmed: the job's settings keep it.
TEST_F(PageTour, ACoverChosenFromThePaperMenuIsTheJobsAfterOk) {
    const std::vector<ControlOpener> openers{
        {u"Covers...", false, 143, u"Covers", {5}, {},
         [](HWND popup) {
             HWND owner = GetWindow(popup, GW_OWNER);
             HWND combo = FirstChildOfClass(popup, u"ComboBox");
             ASSERT_NE(combo, nullptr);
             const int entry = kqguitest::EntryOfValue(combo, ValueIds::kZdrvCoverOptions_CoverFrontOnly);
             ASSERT_GE(entry, 0) << "covering the front is not listed";
             PlatformChooseItem(combo, entry);
             PlatformWaitForIdle(popup, kUserWait);
             kqguitest::CaptureState(popup, "front-cover-chosen");
             PlatformClick(ControlCaptioned(popup, u"OK"));
             PlatformWaitForIdle(owner, kUserWait);
             EXPECT_FALSE(IsWindow(popup));
         },
         true}};
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("OBYC", nullptr, nullptr, kTopAndBottomAreas, "OBYC");
    EXPECT_TRUE(ConfirmedFromThePaperMenu(queue, openers)) << "OK did not close the sheet";
    const FeatureIdWithContext covers{FeatureId(CZString(u"zdrv-cover-options"))};
    EXPECT_EQ(queue.Queue().Model().GetOptionFeature(covers).GetValue().GetValueEnum(),
              ValueIds::kZdrvCoverOptions_CoverFrontOnly);
}

namespace {

// The element named by tag in the settings file, from its start tag to its
// end tag; empty when it is not there.
std::string ElementOf(const std::string& file, const std::string& tag) {
    const std::size_t start = file.find("<" + tag + " ");
    if (start == std::string::npos) return std::string();
    const std::size_t end = file.find("</" + tag + ">", start);
    return end == std::string::npos ? std::string() : file.substr(start, end - start);
}

FeatureIdWithContext PathOf(const std::vector<const char16_t*>& keywords) {
    FeatureIdWithContext path;
    for (const char16_t* keyword : keywords) path.PushFeature(FeatureId(CZString(keyword)));
    return path;
}

// The option value the combo box's chosen entry stands for; -1 when none is chosen.
int ChosenValue(HWND combo) {
    const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return -1;
    const auto* item = reinterpret_cast<const UIComboListItem*>(
        SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    return item != nullptr ? item->value : -1;
}

// The popup's visible combo box right below its visible label text; null
// when the label or its box is not shown.
HWND ComboBelow(HWND popup, const std::u16string& label) {
    const auto isA = [](HWND window, const char16_t* className) {
        WCHAR kind[16] = {};
        GetClassNameW(window, kind, 16);
        return IsWindowVisible(window) && CZString(kind).CompareNoCase(className) == 0;
    };
    for (HWND text = GetWindow(popup, GW_CHILD); text != nullptr; text = GetWindow(text, GW_HWNDNEXT)) {
        if (!isA(text, u"Static") || kqguitest::WindowText(text) != label) continue;
        RECT above{};
        GetWindowRect(text, &above);
        for (HWND combo = GetWindow(popup, GW_CHILD); combo != nullptr; combo = GetWindow(combo, GW_HWNDNEXT)) {
            RECT box{};
            GetWindowRect(combo, &box);
            if (isA(combo, u"ComboBox") && box.left == above.left && box.top >= above.bottom &&
                box.top - above.bottom < 8)
                return combo;
        }
    }
    return nullptr;
}

// One answer given in a popup: the combo box under its label, the value
// chosen there, and the setting it stands for (none: the popup's own).
struct Answer {
    std::u16string label;
    int value;
    std::vector<const char16_t*> setting;
};

// On the popup, each answer's value chosen in the combo box under its
// label, in order, then OK.
void ChooseAndConfirm(HWND popup, const std::vector<Answer>& answers, const std::string& picture) {
    HWND owner = GetWindow(popup, GW_OWNER);
    for (const Answer& answer : answers) {
        SCOPED_TRACE(Narrow(answer.label));
        HWND combo = ComboBelow(popup, answer.label);
        ASSERT_NE(combo, nullptr) << "not shown";
        const int entry = kqguitest::EntryOfValue(combo, answer.value);
        ASSERT_GE(entry, 0) << "value " << answer.value << " is not listed";
        PlatformChooseItem(combo, entry);
        PlatformWaitForIdle(popup, kUserWait);
        EXPECT_EQ(ChosenValue(combo), answer.value);
    }
    kqguitest::CaptureState(popup, picture);
    PlatformClick(ControlCaptioned(popup, u"OK"));
    PlatformWaitForIdle(owner, kUserWait);
    EXPECT_FALSE(IsWindow(popup));
}

// Each answer's setting in the model has the answer's value.
bool ModelHolds(DataModelFeatureServices& model, const std::vector<Answer>& answers) {
    for (const Answer& answer : answers) {
        if (!answer.setting.empty() &&
            static_cast<int>(model.GetOptionFeature(PathOf(answer.setting)).GetValue().GetValueEnum()) != answer.value)
            return false;
    }
    return true;
}

enum ReadBack : int {
    kReadBack = 0,
    kNotInTheModel = 10,
    kNotShownInThePopup = 11,
    kReadBackFailed = 12,
};

// What the sheet's OK leaves: the job's settings as the host keeps them,
// and the settings file.
struct Kept {
    AttributeBytesRawList job;
    std::string file;
};

Kept KeptBy(DataModelFeatureServices& model) { return {JobSettingsTranslator(model)->ExportSettings(), SettingsFileOf(model)}; }

// A new process: the seeded queue populated anew, what was kept read back
// (the job's settings when there are any, then the settings file); each
// answer's setting has its value, and the opener's popup, opened from the
// paper menu of the queue's sheet, shows each answer while the setting
// still has it.
int ReadBackInANewProcess(const char* queueName, const Kept& kept, ControlOpener opener,
                          const std::vector<Answer>& answers) {
    const std::string& settingsFile = kept.file;
    int answer = kReadBackFailed;
    std::thread([&] {
        try {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, kTopAndBottomAreas, queueName);
            DataModelFeatureServices& model = queue.Queue().Model();
            if (!kept.job.IsEmpty())
                JobSettingsTranslator(model)->ImportSettings(kept.job, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                             AttributeTranslator::E_ACTION_REPLACE);
            model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(settingsFile.data()),
                                              static_cast<unsigned long>(settingsFile.size())),
                                   AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                   AttributeTranslator::E_ACTION_REPLACE);
            if (!ModelHolds(model, answers)) {
                answer = kNotInTheModel;
                return;
            }
            bool shown = false;
            opener.actConfirms = false;
            opener.act = [&](HWND popup) {
                shown = ModelHolds(model, answers);
                for (const Answer& given : answers) {
                    HWND combo = ComboBelow(popup, given.label);
                    shown = shown && combo != nullptr && ChosenValue(combo) == given.value;
                }
                kqguitest::CaptureState(popup, "read-back-" + std::to_string(opener.key));
            };
            UIManager& manager = queue.Manager();
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
            const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
                OpenFromTheMenu(manager, sheet, kPaperMenuType, {opener}, nullptr, nullptr, "read-back-");
            }, 60000, false);
            const bool faultless = user.empty();
            answer = !faultless ? kReadBackFailed : shown ? kReadBack : kNotShownInThePopup;
        } catch (...) {
            answer = kReadBackFailed;
        }
    }).join();
    return answer;
}

constexpr char kQuenta[] = "OBYC";

}  // namespace

// A front cover chosen through the paper menu's dialog (its combo box set
// to covering the front, OK) on the Quenta printer, which takes covers,
// and the sheet confirmed: the settings file written then carries the
// front cover with the tray the dialog filled in, and a new process that
// reads the file back has the front cover and shows it in the dialog.
TEST_F(PageTour, ACoverChosenFromThePaperMenuIsInTheSettingsFileAfterOk) {
    const std::vector<Answer> answers{
        {u"Cover options", ValueIds::kZdrvCoverOptions_CoverFrontOnly, {u"zdrv-cover-options"}}};
    const ControlOpener opener{u"Covers...", false, 143, u"Covers", {5}, {},
                               [&](HWND popup) { ChooseAndConfirm(popup, answers, "front-cover-chosen"); }, true};
    kqguitest::RegisterPrivateFeatures();
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kQuenta, nullptr, nullptr, kTopAndBottomAreas, kQuenta);
        DataModelFeatureServices& model = queue.Queue().Model();
        EXPECT_EQ(SettingsFileOf(model).find("<cover-front"), std::string::npos) << "a cover before any was chosen";
        ASSERT_TRUE(ConfirmedFromThePaperMenu(queue, {opener})) << "OK did not close the sheet";
        EXPECT_TRUE(ModelHolds(model, answers));
        ASSERT_NO_THROW(file = SettingsFileOf(model));
        EXPECT_NE(ElementOf(file, "cover-front").find("<input-tray syntax=\"keyword\">tray-1</input-tray>"),
                  std::string::npos)
            << file;
        EXPECT_EQ(file.find("<cover-back"), std::string::npos) << file;
    }
    // The settings file alone: it does not carry the option.
    const Kept kept{AttributeBytesRawList(), file};
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBackInANewProcess(kQuenta, kept, opener, answers); }),
              std::vector<int>{kReadBack});
}

namespace {

// The page molecule of the type among molecules, at any depth; null when none.
UIMolecule* MoleculeOfType(const std::vector<UIMolecule*>& molecules, int type) {
    for (UIMolecule* molecule : molecules) {
        if (molecule->getDefinition().getType() == type) return molecule;
        if (const auto* composite = dynamic_cast<const UICompositeMolecule*>(molecule))
            if (UIMolecule* inner = MoleculeOfType(composite->getChildren(), type)) return inner;
    }
    return nullptr;
}

// The rows of the Special Pages page's list, read on the sheet's thread; -1
// when the page has no list.
int SpecialPagesRows(UIManager& manager, HWND sheet) {
    int rows = -1;
    kqguitest::UIThreadCall::Run(sheet, [&] {
        for (UITab* page : manager.getTabManager()->getPages())
            if (auto* list = dynamic_cast<UISpecialPagesSummaryMolecule*>(MoleculeOfType(page->getMolecules(), 45)))
                if (list->getListView() != nullptr) rows = list->getListView()->getItemCount();
    });
    return rows;
}

constexpr char kOstrel[] = "DG48";

// The page exception popup's pages box clicked into and the pages typed
// as a user types them; false when the popup has no such box.
bool TypeTheExceptionPages(HWND popup, const char16_t* pages) {
    HWND box = kqguitest::ControlBelow(popup, u"Exception pages", u"Edit");
    if (box == nullptr) return false;
    PlatformClick(box);
    PlatformType(box, pages);
    PlatformWaitForIdle(popup, kUserWait);
    return true;
}

}  // namespace

// On the Ostrel printer's shipped queue the Special Pages page shows its
// list, empty, and its Exceptions... button opens the page exception,
// whose paper type list shows "Not specified" and holds the printer's
// papers in words. Pages typed and OK: the list holds the exception; the
// sheet's OK leaves a settings file carrying its pages, and a new process
// that reads the file has it.
TEST_F(PageTour, APageExceptionAddedOnTheSpecialPagesPageIsListedAndKeptInANewProcess) {
    kqguitest::RegisterPrivateFeatures();
    std::vector<std::u16string> types;
    std::u16string typeShown;
    int rowsBefore = -2, rowsAfter = -2;
    std::string file;
    const FeatureIdWithContext exceptions = PathOf({u"page-overrides"});
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            kqguitest::ShowTheSpecialPagesPage(sheet);
            HWND page = kqguitest::CurrentPage(sheet);
            rowsBefore = SpecialPagesRows(manager, sheet);
            kqguitest::CaptureState(sheet, "special-pages");
            HWND button = kqguitest::BitmapButtonAbove(page, u"Exceptions...");
            ASSERT_NE(button, nullptr) << "no Exceptions... button";
            PlatformClick(button);
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Add Page Exception", -1, kUserWait);
            ASSERT_NE(popup, nullptr) << "no page exception";
            PlatformWaitForIdle(popup, kUserWait);
            EXPECT_EQ(kqguitest::TourFaults(popup), "");
            kqguitest::CaptureState(popup, "exception-opened");
            HWND type = ComboBelow(popup, u"Paper type");
            ASSERT_NE(type, nullptr) << "no paper type list";
            typeShown = kqguitest::ComboShown(type);
            for (LRESULT i = 0; i < SendMessageW(type, CB_GETCOUNT, 0, 0); ++i)
                types.push_back(kqguitest::ComboItemText(type, i));
            ASSERT_TRUE(TypeTheExceptionPages(popup, u"2-3")) << "no pages box";
            EXPECT_GE(kqguitest::EntryOfValue(type, ValueIds::kMediaType_Cardstock), 0) << "cardstock is not listed";
            kqguitest::CaptureState(popup, "exception-filled");
            PlatformClick(ControlCaptioned(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exception";
            rowsAfter = SpecialPagesRows(manager, sheet);
            kqguitest::CaptureState(sheet, "special-pages-after");
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 1u);
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    EXPECT_EQ(rowsBefore, 0) << "the list";
    EXPECT_EQ(rowsAfter, 1) << "the exception added";
    EXPECT_EQ(Narrow(typeShown), "Not specified");
    EXPECT_GE(types.size(), 7u) << "the paper type list";
    for (const std::u16string& type : types) EXPECT_EQ(type.find(u'-'), std::u16string::npos) << Narrow(type);
    const std::string pages = ElementOf(file, "page-overrides");
    EXPECT_NE(pages.find(">2</lower-bound>"), std::string::npos) << file;
    EXPECT_NE(pages.find(">3</upper-bound>"), std::string::npos) << file;
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        ReadSettingsFile(model, file);
        return model.GetListOfValues(exceptions).GetNumItems() == 1 ? 0 : 10;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

// On the Ostrel printer's shipped queue, the paper type chosen in the page
// exception opened from the Special Pages page stays chosen: the list
// still shows it, and once the exception and the sheet are confirmed the
// settings file carries it in the exception, as a new process that reads
// the file has it.
TEST_F(PageTour, APaperTypeChosenInAPageExceptionIsKeptAfterOkAndInANewProcess) {
    kqguitest::RegisterPrivateFeatures();
    const FeatureIdWithContext exceptions = PathOf({u"page-overrides"});
    std::u16string shownAfter;
    std::u16string described = u"not listed";
    int chosenAfter = -1;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = kqguitest::OpenFromTheSpecialPagesPage(sheet, u"Exceptions...", u"Add Page Exception");
            ASSERT_NE(popup, nullptr) << "no page exception";
            ASSERT_TRUE(TypeTheExceptionPages(popup, u"4")) << "no pages box";
            HWND type = ComboBelow(popup, u"Paper type");
            ASSERT_NE(type, nullptr) << "no paper type list";
            const int cardstock = kqguitest::EntryOfValue(type, ValueIds::kMediaType_Cardstock);
            ASSERT_GE(cardstock, 0) << "cardstock is not listed";
            PlatformChooseItem(type, cardstock);
            PlatformWaitForIdle(popup, kUserWait);
            shownAfter = kqguitest::ComboShown(type);
            chosenAfter = ChosenValue(type);
            kqguitest::CaptureState(popup, "exception-type-chosen");
            PlatformClick(ControlCaptioned(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exception";
            kqguitest::CaptureState(sheet, "special-pages-after");
            // The exception's row describes what it changes: its paper type.
            for (HWND list : kqguitest::DescendantsOfClass(kqguitest::CurrentPage(sheet), u"SysListView32")) {
                WCHAR text[64] = {};
                LVITEMW cell{};
                cell.iSubItem = 2;
                cell.pszText = text;
                cell.cchTextMax = 64;
                SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cell));
                described = text;
            }
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 1u);
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    EXPECT_EQ(Narrow(shownAfter), "Cardstock") << "the chosen type went back";
    EXPECT_EQ(Narrow(described), "Cardstock") << "the exception's description";
    EXPECT_EQ(chosenAfter, static_cast<int>(ValueIds::kMediaType_Cardstock));
    const std::string exception = ElementOf(file, "page-overrides");
    EXPECT_NE(exception.find("cardstock"), std::string::npos) << file;
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        ReadSettingsFile(model, file);
        if (model.GetListOfValues(exceptions).GetNumItems() != 1) return 10;
        FeatureIdWithContext kept;
        kept.PushFeature(FeatureId(CZString(u"page-overrides")), ListOfValuesItemId(0));
        for (const char16_t* keyword : {u"media-col", u"media-type"}) kept.PushFeature(FeatureId(CZString(keyword)));
        ValueId value;
        if (!model.GetOptionFeature(kept).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 11;
        return value.GetValueEnum() == ValueIds::kMediaType_Cardstock ? 0 : 12;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

namespace {

// The shown item, at any depth of menu, whose action is action: its command;
// 0 when no such item is there.
int ItemActing(const UIPopupMenu& menu, int action) {
    for (const auto& item : menu.getItems()) {
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() == nullptr || (submenu->getFlags() & MF_GRAYED) != 0) continue;
            if (const int found = ItemActing(*submenu->getChild(), action)) return found;
            continue;
        }
        const UIMenuItemBaseData* definition = item->getDefinition();
        if (definition != nullptr && (item->getFlags() & MF_GRAYED) == 0 && definition->getActionCode() == action)
            return item->getCommandId();
    }
    return 0;
}

// The running popup's menu molecule of the type; null when it has none.
UIMenuMolecule* PopupMenuMolecule(UIManager& manager, HWND popup, int type) {
    UIMenuMolecule* found = nullptr;
    kqguitest::UIThreadCall::Run(popup, [&] {
        if (UIPopupDialog* running = manager.getPopupLauncher()->getRunningPopup())
            found = dynamic_cast<UIMenuMolecule*>(MoleculeOfType(running->getMolecules(), type));
    });
    return found;
}

// The box's text replaced by text, as a user replaces it.
void Retype(HWND box, const char16_t* text) {
    PlatformClick(box);
    PlatformPressKey(box, VK_END);
    for (int i = 0; i < 40; ++i) PlatformPressKey(box, VK_BACK);
    PlatformType(box, text);
    PlatformWaitForIdle(box, kUserWait);
}

// The custom size dialog of the title, opened from the menu: the name and
// the width and length typed, then OK, or Cancel when cancel. Whether the
// button closed it.
bool TypeTheCustomSize(HWND owner, const char16_t* title, const char16_t* name, const char16_t* width,
                       const char16_t* length, const std::string& shot, bool cancel = false) {
    HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kUserWait);
    EXPECT_NE(dialog, nullptr) << "no " << Narrow(title);
    if (dialog == nullptr) return false;
    PlatformWaitForIdle(dialog, kUserWait);
    EXPECT_EQ(kqguitest::TourFaults(dialog), "");
    const struct {
        const char16_t* label;
        const char16_t* text;
    } boxes[] = {{u"Size name", name}, {u"Width", width}, {u"Length", length}};
    for (const auto& box : boxes) {
        HWND edit = kqguitest::ControlBelow(dialog, box.label, u"Edit");
        EXPECT_NE(edit, nullptr) << "no box below " << Narrow(box.label);
        if (edit != nullptr) Retype(edit, box.text);
    }
    // The length is taken when its box loses the focus, as a user leaves it.
    if (HWND first = kqguitest::ControlBelow(dialog, u"Size name", u"Edit")) PlatformClick(first);
    PlatformWaitForIdle(dialog, kUserWait);
    kqguitest::CaptureState(dialog, shot);
    PlatformClick(ControlCaptioned(dialog, cancel ? u"Cancel" : u"OK"));
    for (int slice = 0; slice < 50 && IsWindow(dialog); ++slice) PlatformWaitForIdle(owner, kUserWait / 50);
    return !IsWindow(dialog);
}

// Whether an entry of the menu, at any depth, reads text.
bool MenuLists(const UIPopupMenu& menu, const std::u16string& text) {
    for (const auto& item : menu.getItems()) {
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() != nullptr && MenuLists(*submenu->getChild(), text)) return true;
            continue;
        }
        if (std::u16string(item->getText().c_str()) == text) return true;
    }
    return false;
}

// What the model holds in one snapshot and not in the other, each line
// marked by the side that has it.
std::string Difference(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    return Missing(before, after, "lost: ") + Missing(after, before, "left: ");
}

}  // namespace

// On the Ostrel printer's shipped queue, in the page exception opened from
// the Special Pages page, the paper button's menu makes a custom size (its
// New... entry and dialog, a name and the size typed, OK): the menu lists
// it and the exception has it, in its media collection and as its
// effective size; its Edit... entry changes it; its Delete... entry asks,
// and once the user agrees the size is deleted. Cancel in either dialog,
// No to the question, and Cancel of an exception in which a size was made
// leave the model as it was. A second size made
// and both OKs: the settings file carries the exception with that size's
// dimensions and nothing of the deleted one, and a new process that reads
// it has the exception's paper and the size, not the deleted one.
TEST_F(PageTour, ACustomSizeMadeEditedAndDeletedFromTheSpecialPagesPaperMenu) {
    kqguitest::RegisterPrivateFeatures();
    PlatformResetMessageBoxes();
    const FeatureIdWithContext exceptions = PathOf({u"page-overrides"});
    const FeatureIdWithContext size =
        PathOf({u"zdrv-ui-page-overrides-temp-col", u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    const FeatureIdWithContext chosen = PathOf({u"zdrv-ui-page-overrides-temp-col", u"media-col", u"zdrv-media-size-option"});
    std::u16string newEntry, editEntry;
    std::string made, madeChosen, edited, deleted, final;
    std::string leftByNewCancel = "not run", leftByEditCancel = "not run", leftByNo = "not run";
    std::string leftByExceptionCancel = "not run";
    double editedWidth = 0;
    bool offered = false, listed = false, listedAfterDelete = true;
    bool newClosed = false, editClosed = false, deleteChosen = false, finalClosed = false;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        UIManager& manager = queue.Manager();
        kqguitest::EventRecorder events(model, {DataModelIds::EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE});
        const auto nameOf = [&](HWND window, const FeatureIdWithContext& feature) {
            std::string name;
            kqguitest::UIThreadCall::Run(window, [&] {
                ValueId value;
                if (model.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT))
                    name = Narrow(std::u16string(value.GetValueName().c_str()));
            });
            return name;
        };
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            kqguitest::ShowTheSpecialPagesPage(sheet);
            HWND button = kqguitest::BitmapButtonAbove(kqguitest::CurrentPage(sheet), u"Exceptions...");
            ASSERT_NE(button, nullptr) << "no Exceptions... button";
            // A size made in an exception the user then cancels.
            {
                const std::vector<std::string> start = Snapshot(sheet, model);
                PlatformClick(button);
                HWND cancelled = PlatformWaitForWindow(nullptr, u"#32770", u"Add Page Exception", -1, kUserWait);
                ASSERT_NE(cancelled, nullptr) << "no page exception";
                PlatformWaitForIdle(cancelled, kUserWait);
                HWND cancelledPaper = ControlCaptioned(cancelled, u"");
                UIMenuMolecule* cancelledMenu = PopupMenuMolecule(manager, cancelled, kPaperMenuType);
                ASSERT_TRUE(cancelledPaper != nullptr && cancelledMenu != nullptr) << "no paper menu";
                if (!ChooseFromTheMenu(cancelled, cancelledPaper, *cancelledMenu, kPaperMenuType, 61,
                                       "special-menu-new-in-cancelled")
                         .empty())
                    TypeTheCustomSize(cancelled, u"Custom Paper Size", u"Spare", u"4", u"6", "spare-size");
                PlatformWaitForIdle(cancelled, kUserWait);
                kqguitest::CaptureState(cancelled, "exception-cancelled");
                PlatformClick(ControlCaptioned(cancelled, u"Cancel"));
                PlatformWaitForIdle(sheet, kUserWait);
                leftByExceptionCancel = IsWindow(cancelled) ? "not closed" : Difference(start, Snapshot(sheet, model));
            }
            PlatformClick(button);
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Add Page Exception", -1, kUserWait);
            ASSERT_NE(popup, nullptr) << "no page exception";
            PlatformWaitForIdle(popup, kUserWait);
            ASSERT_TRUE(TypeTheExceptionPages(popup, u"2-3")) << "no pages box";
            HWND paper = ControlCaptioned(popup, u"");
            ASSERT_NE(paper, nullptr) << "no paper button";
            UIMenuMolecule* menu = PopupMenuMolecule(manager, popup, kPaperMenuType);
            ASSERT_NE(menu, nullptr) << "no paper menu";
            // The menu shown (and closed with nothing chosen): whether it lists text.
            const auto lists = [&](const std::u16string& text, const std::string& shot) {
                PlatformClick(paper);
                PlatformWaitForIdle(popup, kUserWait);
                KeepTheLastMenu(shot);
                bool found = false;
                kqguitest::UIThreadCall::Run(popup, [&] {
                    if (menu->getMenu() != nullptr) found = MenuLists(*menu->getMenu(), text);
                });
                return found;
            };
            // The Delete... entry chosen and the question answered: whether it was there.
            const auto chooseDelete = [&](int answer, const std::string& shot) {
                PlatformClick(paper);
                PlatformWaitForIdle(popup, kUserWait);
                KeepTheLastMenu(shot);
                int command = 0;
                kqguitest::UIThreadCall::Run(popup, [&] {
                    if (menu->getMenu() != nullptr) command = ItemActing(*menu->getMenu(), 17);
                });
                if (command == 0) return false;
                PlatformQueueMessageBoxAnswer(answer);
                PlatformQueueMenuPick(static_cast<UINT>(command));
                PlatformClick(paper);
                PlatformWaitForIdle(popup, kUserWait);
                return true;
            };

            // The menu looked at first: the pages typed are taken as the box loses the focus.
            offered = lists(u"New...", "special-menu-first");
            std::vector<std::string> before = Snapshot(popup, model);
            if (!ChooseFromTheMenu(popup, paper, *menu, kPaperMenuType, 61, "special-menu-new-cancel").empty() &&
                TypeTheCustomSize(popup, u"Custom Paper Size", u"Tab Stock", u"5", u"7", "new-size-cancelled", true)) {
                PlatformWaitForIdle(popup, kUserWait);
                leftByNewCancel = Difference(before, Snapshot(popup, model));
            }

            newEntry = ChooseFromTheMenu(popup, paper, *menu, kPaperMenuType, 61, "special-menu-new");
            if (!newEntry.empty())
                newClosed = TypeTheCustomSize(popup, u"Custom Paper Size", u"Tab Stock", u"5", u"7", "new-size");
            PlatformWaitForIdle(popup, kUserWait);
            made = nameOf(popup, size);
            madeChosen = nameOf(popup, chosen);
            kqguitest::CaptureState(popup, "exception-size-made");
            listed = lists(u"Tab Stock", "special-menu-made");

            before = Snapshot(popup, model);
            if (!ChooseFromTheMenu(popup, paper, *menu, kPaperMenuType, 63, "special-menu-edit-cancel").empty() &&
                TypeTheCustomSize(popup, u"Custom Envelope Size", u"Tab Stock", u"6", u"8", "edited-size-cancelled",
                                  true)) {
                PlatformWaitForIdle(popup, kUserWait);
                leftByEditCancel = Difference(before, Snapshot(popup, model));
            }

            editEntry = ChooseFromTheMenu(popup, paper, *menu, kPaperMenuType, 63, "special-menu-edit");
            if (!editEntry.empty())
                editClosed =
                    TypeTheCustomSize(popup, u"Custom Envelope Size", u"Tab Stock", u"5.5", u"7", "edited-size");
            PlatformWaitForIdle(popup, kUserWait);
            edited = nameOf(popup, size);
            kqguitest::UIThreadCall::Run(popup, [&] {
                ValueId value;
                if (model.GetOptionFeature(size).GetValue(value, FeatureRef::UFAE_NO_ASSERT) &&
                    model.GetMediaHandlerRef().GetPageSizeDictionary()->Exists(value))
                    editedWidth = model.GetMediaHandlerRef()
                                      .GetPageSizeDictionary()
                                      ->GetPageSizeEntryRef(value)
                                      .GetWidth()
                                      .GetDoubleValue(Dimension::INCHES);
            });
            kqguitest::CaptureState(popup, "exception-size-edited");

            before = Snapshot(popup, model);
            if (chooseDelete(IDNO, "special-menu-delete-no")) leftByNo = Difference(before, Snapshot(popup, model));

            deleteChosen = chooseDelete(IDYES, "special-menu-delete");
            deleted = nameOf(popup, size);
            kqguitest::CaptureState(popup, "exception-size-deleted");
            listedAfterDelete = lists(u"Tab Stock", "special-menu-deleted");

            if (!ChooseFromTheMenu(popup, paper, *menu, kPaperMenuType, 61, "special-menu-new-again").empty())
                finalClosed = TypeTheCustomSize(popup, u"Custom Paper Size", u"Divider", u"6", u"9", "final-size");
            PlatformWaitForIdle(popup, kUserWait);
            final = nameOf(popup, size);
            kqguitest::CaptureState(popup, "exception-size-final");
            PlatformClick(ControlCaptioned(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exception";
            kqguitest::CaptureState(sheet, "special-pages-after");
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(events.Count(DataModelIds::EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE), 1);
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 1u);
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    EXPECT_EQ(leftByNewCancel, "") << "Cancel of the new size";
    EXPECT_EQ(leftByEditCancel, "") << "Cancel of the edited size";
    EXPECT_EQ(leftByNo, "") << "No to the delete";
    EXPECT_EQ(leftByExceptionCancel, "") << "Cancel of the page exception holding a new size";
    EXPECT_TRUE(offered) << "the menu offers no New...";
    EXPECT_EQ(Narrow(newEntry), "New...");
    EXPECT_EQ(Narrow(editEntry), "Edit...");
    EXPECT_TRUE(newClosed) << "OK did not close the new size";
    EXPECT_TRUE(editClosed) << "OK did not close the edited size";
    EXPECT_TRUE(finalClosed) << "OK did not close the second new size";
    EXPECT_EQ(made, "custom_size[Tab Stock]") << "the exception's effective size";
    EXPECT_EQ(madeChosen, "custom_size[Tab Stock]") << "the exception's own size";
    EXPECT_TRUE(listed) << "the menu does not list the new size";
    EXPECT_EQ(edited, "custom_size[Tab Stock]");
    EXPECT_NEAR(editedWidth, 5.5, 0.01) << "the edited width";
    EXPECT_TRUE(deleteChosen) << "no Delete entry";
    int askedYes = 0, askedNo = 0;
    for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords())
        if (box.caption == u"Delete Custom Size" && box.text.find(u"Tab Stock") != std::u16string::npos)
            (box.answer == IDYES ? askedYes : askedNo) += 1;
    EXPECT_EQ(askedNo, 1) << "the delete answered No was not asked";
    EXPECT_EQ(askedYes, 1) << "the delete was not asked";
    EXPECT_NE(deleted, made) << "the deleted size is still the exception's";
    EXPECT_FALSE(listedAfterDelete) << "the menu still lists the deleted size";
    EXPECT_EQ(final, "custom_size[Divider]");
    const std::string exception = ElementOf(file, "page-overrides");
    EXPECT_NE(exception.find(">2</lower-bound>"), std::string::npos) << file;
    // 6 by 9 inches, in hundredths of a millimetre.
    EXPECT_NE(exception.find(">15240</x-dimension>"), std::string::npos) << file;
    EXPECT_NE(exception.find(">22860</y-dimension>"), std::string::npos) << file;
    EXPECT_EQ(file.find("Tab Stock"), std::string::npos) << file;
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        ReadSettingsFile(model, file);
        if (model.GetListOfValues(exceptions).GetNumItems() != 1) return 10;
        const FeatureId option(CZString(u"zdrv-media-size-option"));
        PageSizeDictionary& dictionary = *model.GetMediaHandlerRef().GetPageSizeDictionary();
        const auto live = [&](const char16_t* keyword) {
            return ValueId::DoesValueIdExist(option, CZString(keyword)) &&
                   dictionary.Exists(ValueId(option, CZString(keyword))) &&
                   !dictionary.GetPageSizeEntryRef(ValueId(option, CZString(keyword))).IsFlaggedForDeletion();
        };
        if (live(u"custom_size[Tab Stock]")) return 11;  // the deleted size came back
        if (!live(u"custom_size[Divider]")) return 12;
        // The file gives the exception's paper by its dimensions.
        const auto inches = [&](const char16_t* dimension) {
            FeatureIdWithContext kept;
            kept.PushFeature(FeatureId(CZString(u"page-overrides")), ListOfValuesItemId(0));
            for (const char16_t* keyword : {u"media-col", u"media-size", dimension})
                kept.PushFeature(FeatureId(CZString(keyword)));
            Dimension value;
            if (!model.GetDimensionFeature(kept).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0.0;
            return value.GetDoubleValue(Dimension::INCHES);
        };
        if (std::abs(inches(u"x-dimension") - 6) > 0.01 || std::abs(inches(u"y-dimension") - 9) > 0.01) return 13;
        // The sheet reopened: the exception's paper is known by its name
        // again, and the Special Pages list describes it.
        std::string keptSize = "not read", keptEffective = "not read";
        std::vector<std::string> row;
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        PlatformScriptedUser user(
            [&] {
                HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
                if (sheet == nullptr) return;
                kqguitest::ShowTheSpecialPagesPage(sheet);
                kqguitest::CaptureState(sheet, "special-pages-read-back");
                kqguitest::UIThreadCall::Run(sheet, [&] {
                    const auto nameOf = [&](const std::vector<const char16_t*>& keywords) {
                        FeatureIdWithContext path;
                        path.PushFeature(FeatureId(CZString(u"page-overrides")), ListOfValuesItemId(0));
                        for (const char16_t* keyword : keywords) path.PushFeature(FeatureId(CZString(keyword)));
                        ValueId value;
                        if (!model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return std::string();
                        return Narrow(std::u16string(value.GetValueName().c_str()));
                    };
                    keptSize = nameOf({u"media-col", u"zdrv-media-size-option"});
                    keptEffective = nameOf({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
                });
                HWND list = FirstChildOfClass(kqguitest::CurrentPage(sheet), u"SysListView32");
                if (list != nullptr && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1)
                    for (int column = 0; column < 3; ++column) {
                        WCHAR text[64] = {};
                        LVITEMW item{};
                        item.iSubItem = column;
                        item.pszText = text;
                        item.cchTextMax = 64;
                        SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
                        row.push_back(Narrow(text));
                    }
                PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
            },
            60000);
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        if (!user.Finish().empty()) return 14;
        if (keptSize != "custom_size[Divider]") return 15;
        if (keptEffective != "custom_size[Divider]") return 16;
        if (row != std::vector<std::string>{"2-3", "Page exception", "Divider"}) return 17;
        return 0;
    };
    // The sheet's own thread, as a host's new process would give it.
    const auto inItsThread = [&](int child) {
        int answer = 1;
        std::thread([&] { answer = readBack(child); }).join();
        return answer;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, inItsThread), std::vector<int>{0});
}

namespace {

// The option of the first item of list, at the member path below it; -1
// when it holds none.
int FirstItemOption(DataModelFeatureServices& model, const char16_t* list, const std::vector<const char16_t*>& member) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(CZString(list)), ListOfValuesItemId(0));
    for (const char16_t* keyword : member) path.PushFeature(FeatureId(CZString(keyword)));
    ValueId value;
    if (!model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return -1;
    return static_cast<int>(value.GetValueEnum());
}

}  // namespace

// On the Ostrel printer's shipped queue, the sides chosen in a page
// exception are the exception's: the job's sides stay as they were, the
// settings file carries the choice in the exception only, and a new
// process that reads the file has it there.
TEST_F(PageTour, ASideChosenInAPageExceptionLeavesTheJobsSidesAndIsKeptInANewProcess) {
    kqguitest::RegisterPrivateFeatures();
    const FeatureIdWithContext exceptions = PathOf({u"page-overrides"});
    const FeatureIdWithContext jobSides = PathOf({u"sides"});
    constexpr int kChosen = static_cast<int>(ValueIds::kSides_TwoSidedShortEdge);
    int jobBefore = -1, jobAfter = -1, chosenAfter = -1;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        jobBefore = model.GetOptionFeature(jobSides).GetValue().GetValueEnum();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = kqguitest::OpenFromTheSpecialPagesPage(sheet, u"Exceptions...", u"Add Page Exception");
            ASSERT_NE(popup, nullptr) << "no page exception";
            ASSERT_TRUE(TypeTheExceptionPages(popup, u"5")) << "no pages box";
            HWND sides = ComboBelow(popup, u"Sides");
            ASSERT_NE(sides, nullptr) << "no sides list";
            const int entry = kqguitest::EntryOfValue(sides, kChosen);
            ASSERT_GE(entry, 0) << "short-edge 2-sided is not listed";
            PlatformChooseItem(sides, entry);
            PlatformWaitForIdle(popup, kUserWait);
            chosenAfter = ChosenValue(sides);
            kqguitest::CaptureState(popup, "exception-sides-chosen");
            PlatformClick(ControlCaptioned(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exception";
        });
        EXPECT_EQ(faults, "");
        jobAfter = model.GetOptionFeature(jobSides).GetValue().GetValueEnum();
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 1u);
        EXPECT_EQ(FirstItemOption(model, u"page-overrides", {u"sides"}), kChosen);
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    EXPECT_EQ(chosenAfter, kChosen) << "the chosen sides went back";
    EXPECT_NE(jobBefore, kChosen);
    EXPECT_EQ(jobAfter, jobBefore) << "the exception's sides changed the job's";
    const std::string exception = ElementOf(file, "page-overrides");
    EXPECT_NE(exception.find("two-sided-short-edge"), std::string::npos) << file;
    std::string outside = file;
    outside.erase(outside.find(exception), exception.size());
    EXPECT_EQ(outside.find("two-sided-short-edge"), std::string::npos) << file;
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        ReadSettingsFile(model, file);
        if (model.GetListOfValues(exceptions).GetNumItems() != 1) return 10;
        if (FirstItemOption(model, u"page-overrides", {u"sides"}) != kChosen) return 11;
        return model.GetOptionFeature(jobSides).GetValue().GetValueEnum() == kChosen ? 12 : 0;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

// On the Ostrel printer's shipped queue, the paper type and the number of
// sheets chosen for an insert are the insert's: the job's paper type stays
// as it was, the settings file carries both in the insert, and a new
// process that reads the file has them there, holds the insert as it was
// kept, and adds a second insert of the same paper to it as one more
// position.
TEST_F(PageTour, AnInsertsPaperTypeAndCountAreKeptInTheInsertAfterOkAndInANewProcess) {
    kqguitest::RegisterPrivateFeatures();
    const FeatureIdWithContext inserts = PathOf({u"insert-sheet"});
    const FeatureIdWithContext jobType = PathOf({u"zdrv-effective-col", u"media-col", u"media-type"});
    constexpr int kChosen = static_cast<int>(ValueIds::kMediaType_Cardstock);
    // The Add Inserts popup opened from the Special Pages page, filled
    // with pages, two sheets and cardstock, and confirmed: the type and the
    // count it showed before its OK.
    const auto addAnInsert = [&](HWND sheet, const std::u16string& after, int& chosen, std::u16string& shown,
                                 const std::string& shot) {
        HWND popup = kqguitest::OpenFromTheSpecialPagesPage(sheet, u"Inserts...", u"Add Inserts");
        ASSERT_NE(popup, nullptr) << "no inserts popup";
        kqguitest::CaptureState(popup, shot + "-opened");
        HWND pages = kqguitest::ControlBelow(popup, u"Insert after pages", u"Edit");
        ASSERT_NE(pages, nullptr) << "no pages box";
        PlatformClick(pages);
        PlatformType(pages, after.c_str());
        HWND count = kqguitest::ControlBelow(popup, u"Number of inserted pages", u"Edit");
        ASSERT_NE(count, nullptr) << "no count box";
        PlatformClick(count);
        PlatformPressKey(count, VK_END);
        for (int i = 0; i < 5; ++i) PlatformPressKey(count, VK_BACK);
        PlatformType(count, u"2");
        HWND type = ComboBelow(popup, u"Paper type");
        ASSERT_NE(type, nullptr) << "no paper type list";
        const int entry = kqguitest::EntryOfValue(type, kChosen);
        ASSERT_GE(entry, 0) << "cardstock is not listed";
        PlatformChooseItem(type, entry);
        PlatformWaitForIdle(popup, kUserWait);
        chosen = ChosenValue(type);
        shown = kqguitest::WindowText(count);
        kqguitest::CaptureState(popup, shot + "-filled");
        PlatformClick(ControlCaptioned(popup, u"OK"));
        PlatformWaitForIdle(sheet, kUserWait);
        EXPECT_FALSE(IsWindow(popup)) << "OK did not close the inserts popup";
        kqguitest::CaptureState(sheet, "special-pages-with-" + shot);
    };
    // What the insert holds of its own in the current settings: its
    // attributes and its positions, not the UI's own features, the paper
    // the media handler works out for it, the unspecified lines, nor the
    // older layout's single position the settings file writes.
    const auto insertLines = [](DataModelFeatureServices& model) {
        std::vector<std::string> lines;
        for (const std::string& line : kqguitest::SettingsSnapshot(model))
            if (line.rfind("/insert-sheet/value/", 0) == 0 && line.find("/zdrv-priv-ui-") == std::string::npos &&
                line.find("/zdrv-effective-col") == std::string::npos &&
                line.find("(unspecified)") == std::string::npos &&
                line.rfind("/insert-sheet/value/insert-", 0) != 0)
                lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    int jobBefore = -1, jobAfter = -1, chosenAfter = -1;
    std::u16string countShown;
    std::string file;
    std::vector<std::string> kept;
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        jobBefore = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(
            run, [&](HWND sheet) { addAnInsert(sheet, u"3", chosenAfter, countShown, "insert"); });
        EXPECT_EQ(faults, "");
        jobAfter = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
        EXPECT_EQ(model.GetListOfValues(inserts).GetNumItems(), 1u);
        EXPECT_EQ(FirstItemOption(model, u"insert-sheet", {u"media-col", u"media-type"}), kChosen);
        ASSERT_NO_THROW(file = SettingsFileOf(model));
        kept = insertLines(model);
    }
    EXPECT_EQ(chosenAfter, kChosen) << "the chosen type went back";
    EXPECT_EQ(Narrow(countShown), "2");
    EXPECT_EQ(jobAfter, jobBefore) << "the insert's paper type changed the job's";
    const std::string insert = ElementOf(file, "insert-sheet");
    EXPECT_NE(insert.find("cardstock"), std::string::npos) << file;
    EXPECT_NE(insert.find("<insert-count syntax=\"integer\">2</insert-count>"), std::string::npos) << file;
    const auto readBack = [&](int) {
        int answer = 19;
        std::thread([&] {
            try {
                kqguitest::RegisterPrivateFeatures();
                kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
                DataModelFeatureServices& model = queue.Queue().Model();
                ReadSettingsFile(model, file);
                if (model.GetListOfValues(inserts).GetNumItems() != 1) return void(answer = 10);
                if (FirstItemOption(model, u"insert-sheet", {u"media-col", u"media-type"}) != kChosen)
                    return void(answer = 11);
                const std::string again = ElementOf(SettingsFileOf(model), "insert-sheet");
                if (again.find("<insert-count syntax=\"integer\">2</insert-count>") == std::string::npos)
                    return void(answer = 12);
                if (insertLines(model) != kept) return void(answer = 13);
                int chosen = -1;
                std::u16string shown;
                kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
                const std::string faults = kqguitest::RunCommonSheetThenOk(
                    run, [&](HWND sheet) { addAnInsert(sheet, u"5", chosen, shown, "second-insert"); });
                if (!faults.empty() || chosen != kChosen) return void(answer = 14);
                // The same paper: one more position of the insert read back.
                if (model.GetListOfValues(inserts).GetNumItems() != 1) return void(answer = 15);
                FeatureIdWithContext positions;
                positions.PushFeature(FeatureId(CZString(u"insert-sheet")), ListOfValuesItemId(0));
                positions.PushFeature(FeatureId(CZString(u"zdrv-page-inserts-pages-col")));
                answer = model.GetListOfValues(positions).GetNumItems() == 2 ? 0 : 16;
            } catch (...) {
                answer = 19;
            }
        }).join();
        return answer;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

// On the Ostrel printer's shipped queue, the paper type chosen for a front
// cover on the Special Pages page is the cover's: the job's paper type
// stays as it was and the settings file carries the type in the cover, as
// a new process that reads the file has it and lists the cover.
TEST_F(PageTour, ACoversPaperTypeIsKeptInTheCoverAfterOkAndInANewProcess) {
    kqguitest::RegisterPrivateFeatures();
    const FeatureIdWithContext jobType = PathOf({u"zdrv-effective-col", u"media-col", u"media-type"});
    const FeatureIdWithContext coverType = PathOf({u"cover-front", u"media-col", u"media-type"});
    constexpr int kChosen = static_cast<int>(ValueIds::kMediaType_Cardstock);
    int jobBefore = -1, jobAfter = -1, chosenAfter = -1, coverAfter = -1;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        jobBefore = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = kqguitest::OpenFromTheSpecialPagesPage(sheet, u"Covers...", u"Covers");
            ASSERT_NE(popup, nullptr) << "no covers popup";
            kqguitest::CaptureState(popup, "covers-opened");
            HWND options = ComboBelow(popup, u"Cover options");
            ASSERT_NE(options, nullptr) << "no cover options list";
            const int front = kqguitest::EntryOfValue(options, ValueIds::kZdrvCoverOptions_CoverFrontOnly);
            ASSERT_GE(front, 0) << "a front cover is not listed";
            PlatformChooseItem(options, front);
            PlatformWaitForIdle(popup, kUserWait);
            HWND type = ComboBelow(popup, u"Paper type");
            ASSERT_NE(type, nullptr) << "no paper type list";
            const int entry = kqguitest::EntryOfValue(type, kChosen);
            ASSERT_GE(entry, 0) << "cardstock is not listed";
            PlatformChooseItem(type, entry);
            PlatformWaitForIdle(popup, kUserWait);
            chosenAfter = ChosenValue(type);
            kqguitest::CaptureState(popup, "cover-filled");
            PlatformClick(ControlCaptioned(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the covers popup";
            kqguitest::CaptureState(sheet, "special-pages-with-cover");
        });
        EXPECT_EQ(faults, "");
        jobAfter = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
        coverAfter = model.GetOptionFeature(coverType).GetValue().GetValueEnum();
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    EXPECT_EQ(chosenAfter, kChosen) << "the chosen type went back";
    EXPECT_EQ(coverAfter, kChosen);
    EXPECT_EQ(jobAfter, jobBefore) << "the cover's paper type changed the job's";
    EXPECT_NE(ElementOf(file, "cover-front").find("cardstock"), std::string::npos) << file;
    // A new process reading the file: the cover with its type, the option
    // naming it, the job's type as it was, and a line for it on the Special
    // Pages page.
    const auto readBack = [&](int) {
        int answer = 19;
        std::thread([&] {
            try {
                kqguitest::RegisterPrivateFeatures();
                kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
                DataModelFeatureServices& model = queue.Queue().Model();
                ReadSettingsFile(model, file);
                if (ElementOf(SettingsFileOf(model), "cover-front").empty()) {
                    answer = 10;
                    return;
                }
                ValueId value;
                if (!model.GetOptionFeature(coverType).GetValue(value, FeatureRef::UFAE_NO_ASSERT) ||
                    static_cast<int>(value.GetValueEnum()) != kChosen) {
                    answer = 11;
                    return;
                }
                if (static_cast<int>(model.GetOptionFeature(PathOf({u"zdrv-cover-options"})).GetValue().GetValueEnum()) !=
                    static_cast<int>(ValueIds::kZdrvCoverOptions_CoverFrontOnly)) {
                    answer = 12;
                    return;
                }
                if (model.GetOptionFeature(jobType).GetValue().GetValueEnum() != jobBefore) {
                    answer = 13;
                    return;
                }
                UIManager& manager = queue.Manager();
                int rows = -2;
                kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
                const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                    kqguitest::ShowTheSpecialPagesPage(sheet);
                    rows = SpecialPagesRows(manager, sheet);
                    kqguitest::CaptureState(sheet, "special-pages-cover-read-back");
                });
                answer = !faults.empty() ? 14 : rows == 1 ? 0 : 15;
            } catch (...) {
                answer = 19;
            }
        }).join();
        return answer;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << file;
}

// On the Ostrel printer's shipped queue, a front cover and its paper type
// chosen in the covers dialog of the job's paper menu, OK, and the sheet
// confirmed: the type is the cover's, the job's paper type stays as it
// was, the settings file carries the type in the cover, and a new process
// that reads the file back has both and shows them in the dialog.
TEST_F(PageTour, ACoverChosenFromThePaperMenuKeepsItsPaperTypeApartFromTheJobs) {
    const FeatureIdWithContext jobType = PathOf({u"zdrv-effective-col", u"media-col", u"media-type"});
    const std::vector<Answer> answers{
        {u"Cover options", ValueIds::kZdrvCoverOptions_CoverFrontOnly, {u"zdrv-cover-options"}},
        {u"Paper type", static_cast<int>(ValueIds::kMediaType_Cardstock), {u"cover-front", u"media-col", u"media-type"}}};
    const ControlOpener opener{u"Covers...", false, 145, u"Covers", {5}, {},
                               [&](HWND popup) { ChooseAndConfirm(popup, answers, "cover-type-chosen"); }, true};
    kqguitest::RegisterPrivateFeatures();
    int jobBefore = -1;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        jobBefore = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
        ASSERT_NE(jobBefore, static_cast<int>(ValueIds::kMediaType_Cardstock));
        ASSERT_TRUE(ConfirmedFromThePaperMenu(queue, {opener})) << "OK did not close the sheet";
        EXPECT_TRUE(ModelHolds(model, answers));
        EXPECT_EQ(model.GetOptionFeature(jobType).GetValue().GetValueEnum(), jobBefore)
            << "the cover's paper type changed the job's";
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    EXPECT_NE(ElementOf(file, "cover-front").find("cardstock"), std::string::npos) << file;
    const Kept kept{AttributeBytesRawList(), file};
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBackInANewProcess(kOstrel, kept, opener, answers); }),
              std::vector<int>{kReadBack})
        << file;
}

// The QuillSP printer's shipped data gives its page exceptions a paper
// colour by default. That default makes no exception: the queue starts
// with none and the Special Pages list is empty; an exception added there
// for page 5 is the only one, with its pages and the default colour.
TEST_F(PageTour, AQuillSPDefaultInsideThePageExceptionsMakesNoException) {
    kqguitest::RegisterPrivateFeatures();
    const FeatureIdWithContext exceptions = PathOf({u"page-overrides"});
    int rowsBefore = -2, rowsAfter = -2;
    std::string file;
    {
        kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, kTopAndBottomAreas, "XALU");
        DataModelFeatureServices& model = queue.Queue().Model();
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 0u) << SettingsFileOf(model);
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = kqguitest::OpenFromTheSpecialPagesPage(sheet, u"Exceptions...", u"Add Page Exception");
            rowsBefore = SpecialPagesRows(manager, sheet);
            ASSERT_NE(popup, nullptr) << "no page exception";
            HWND pages = kqguitest::ControlBelow(kqguitest::CurrentPage(popup), u"Pages:", u"Edit");
            ASSERT_NE(pages, nullptr) << "no pages box";
            PlatformClick(pages);
            PlatformType(pages, u"5");
            kqguitest::CaptureState(popup, "quillsp-exception-filled");
            PlatformClick(ControlCaptioned(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exception";
            rowsAfter = SpecialPagesRows(manager, sheet);
            kqguitest::CaptureState(sheet, "quillsp-special-pages-after");
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 1u);
        EXPECT_EQ(FirstItemOption(model, u"page-overrides", {u"media-col", u"media-color"}),
                  static_cast<int>(ValueIds::kMediaColor_White));
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    EXPECT_EQ(rowsBefore, 0) << "the list before";
    EXPECT_EQ(rowsAfter, 1) << "the exception added";
    const std::string exception = ElementOf(file, "page-overrides");
    EXPECT_NE(exception.find(">5</lower-bound>"), std::string::npos) << file;
}

// A settings file whose page exception has no pages, read into the shipped
// Ostrel and QuillSP queues (QuillSP's data gives the members of its
// exceptions defaults): the import does not fail, the Special Pages list
// leaves the exception out and the sheet opens and closes without a fault,
// while the exception stays in the settings.
TEST_F(PageTour, AnImportedPageExceptionWithoutPagesIsLeftOutOfTheList) {
    kqguitest::RegisterPrivateFeatures();
    const FeatureIdWithContext exceptions = PathOf({u"page-overrides"});
    const std::string pageless =
        "<page-overrides syntax=\"1setOf\"><value syntax=\"collection\">"
        "<sides syntax=\"keyword\">two-sided-short-edge</sides></value></page-overrides>";
    for (const char* family : {kOstrel, "XALU"}) {
        SCOPED_TRACE(family);
        int rows = -2;
        kqguitest::UIRuleQueue queue(family, nullptr, nullptr, kTopAndBottomAreas, family);
        DataModelFeatureServices& model = queue.Queue().Model();
        std::string file = SettingsFileOf(model);
        const std::size_t end = file.rfind("</");
        ASSERT_NE(end, std::string::npos);
        const std::size_t category = file.rfind("</", end - 1);
        ASSERT_NE(category, std::string::npos) << file;
        file.insert(category, pageless);
        ASSERT_NO_THROW(ReadSettingsFile(model, file)) << file;
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 1u) << "the exception is kept in the settings";
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            kqguitest::ShowTheSpecialPagesPage(sheet);
            rows = SpecialPagesRows(manager, sheet);
            kqguitest::CaptureState(sheet, std::string("special-pages-pageless-imported-") + family);
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(rows, 0) << "an exception without pages is not listed";
    }
}

namespace {

// The descriptions of the Special Pages list's rows on the sheet's current
// page, as a user reads them in the third column.
std::vector<std::string> SpecialPagesDescriptions(HWND sheet) {
    std::vector<std::string> described;
    for (HWND list : kqguitest::DescendantsOfClass(kqguitest::CurrentPage(sheet), u"SysListView32")) {
        const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            WCHAR text[256] = {};
            LVITEMW cell{};
            cell.iSubItem = 2;
            cell.pszText = text;
            cell.cchTextMax = 256;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
            described.push_back(Narrow(std::u16string(text)));
        }
    }
    return described;
}

// The entry reading text chosen from the popup's paper menu, as a user
// chooses it; false when the popup has no paper menu or the menu no such
// entry.
bool ChooseFromThePaperMenu(UIManager& manager, HWND popup, const std::u16string& text) {
    HWND paper = ControlCaptioned(popup, u"");
    UIMenuMolecule* menu = PopupMenuMolecule(manager, popup, kPaperMenuType);
    if (paper == nullptr || menu == nullptr) return false;
    PlatformClick(paper);
    PlatformWaitForIdle(popup, kUserWait);
    int command = 0;
    kqguitest::UIThreadCall::Run(popup, [&] {
        if (menu->getMenu() != nullptr) command = kqguitest::PaperMenuItemWhere(*menu->getMenu(), kqguitest::Reading(text));
    });
    if (command == 0) return false;
    PlatformQueueMenuPick(static_cast<UINT>(command));
    PlatformClick(paper);
    PlatformWaitForIdle(popup, kUserWait);
    return true;
}

// The entry of value chosen in the list below label; false when there is
// no such list or entry.
bool ChooseBelow(HWND popup, const std::u16string& label, int value) {
    HWND list = ComboBelow(popup, label);
    const int entry = list != nullptr ? kqguitest::EntryOfValue(list, value) : -1;
    if (entry < 0) return false;
    PlatformChooseItem(list, entry);
    PlatformWaitForIdle(popup, kUserWait);
    return true;
}

// The text typed into the box below label, as a user types them.
bool TypeBelow(HWND popup, const char16_t* label, const char16_t* text) {
    HWND box = kqguitest::ControlBelow(popup, label, u"Edit");
    if (box == nullptr) return false;
    PlatformClick(box);
    PlatformType(box, text);
    PlatformWaitForIdle(popup, kUserWait);
    return true;
}

// A special page a user adds on the Special Pages page of a family's
// shipped queue: the button and the popup it opens, what is worked there
// (false when a control is missing) and the description its row reads.
struct DescribedSpecialPage {
    const char* family;
    const char16_t* button;
    const char16_t* title;
    std::function<bool(UIManager&, HWND)> fill;
    const char* described;
};

}  // namespace

// The Special Pages list describes in words what each special page
// changes, from every member its descriptions may name: a QuillSP insert's
// paper colour chosen from its paper menu, a QuillSP exception's colour
// (its family's default) and paper type, an Ostrel cover's type and paper
// type. Each row reads so once the popup is confirmed, the job's paper type
// stays as it was, no piece of the row is a keyword or made from one, and
// a new process that reads the settings file the sheet leaves shows the
// same row.
TEST_F(PageTour, TheSpecialPagesListDescribesEachMemberInWordsAfterOkAndInANewProcess) {
    const std::vector<DescribedSpecialPage> cases = {
        {"XALU", u"Inserts...", u"Add Inserts",
         [](UIManager& manager, HWND popup) {
             if (!TypeBelow(popup, u"Insert after pages", u"3") || !ChooseFromThePaperMenu(manager, popup, u"Blue"))
                 return false;
             bool named = false;
             for (HWND box : kqguitest::VisibleDescendantsOfClass(popup, u"Edit"))
                 named = named || Narrow(kqguitest::WindowText(box)).find("Paper color: Blue") != std::string::npos;
             EXPECT_TRUE(named) << "the insert's paper summary names no colour";
             return true;
         },
         "Quantity [1];  Blue"},
        {"XALU", u"Exceptions...", u"Add Page Exception",
         [](UIManager&, HWND popup) { return TypeBelow(kqguitest::CurrentPage(popup), u"Pages:", u"5"); }, "White"},
        {"XALU", u"Exceptions...", u"Add Page Exception",
         [](UIManager&, HWND popup) {
             HWND page = kqguitest::CurrentPage(popup);
             return TypeBelow(page, u"Pages:", u"6") &&
                    ChooseBelow(page, u"Paper type:", ValueIds::kMediaType_Cardstock);
         },
         "White, Cardstock"},
        {kOstrel, u"Covers...", u"Covers",
         [](UIManager&, HWND popup) {
             return ChooseBelow(popup, u"Cover options", ValueIds::kZdrvCoverOptions_CoverFrontOnly) &&
                    ChooseBelow(popup, u"Front cover type", ValueIds::kCoverType_PrintFront) &&
                    ChooseBelow(popup, u"Paper type", ValueIds::kMediaType_Cardstock);
         },
         "Printed on the front;  Cardstock"},
    };
    const FeatureIdWithContext jobType = PathOf({u"zdrv-effective-col", u"media-col", u"media-type"});
    for (const DescribedSpecialPage& c : cases) {
        SCOPED_TRACE(Narrow(std::u16string(c.title)) + " on " + c.family);
        const std::string shot = std::string("described-") + c.family + "-" + Narrow(std::u16string(c.title));
        kqguitest::RegisterPrivateFeatures();
        std::vector<std::string> described;
        std::string faults, file;
        int jobBefore = -1, jobAfter = -2;
        {
            kqguitest::UIRuleQueue queue(c.family, nullptr, nullptr, kTopAndBottomAreas, c.family);
            DataModelFeatureServices& model = queue.Queue().Model();
            UIManager& manager = queue.Manager();
            jobBefore = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
            const std::string sheetFaults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                HWND popup = kqguitest::OpenFromTheSpecialPagesPage(sheet, c.button, c.title);
                ASSERT_NE(popup, nullptr) << "no popup";
                ASSERT_TRUE(c.fill(manager, popup)) << "a control is missing";
                kqguitest::CaptureState(popup, shot + "-filled");
                PlatformClick(ControlCaptioned(popup, u"OK"));
                PlatformWaitForIdle(sheet, kUserWait);
                EXPECT_FALSE(IsWindow(popup)) << "OK did not close the popup";
                described = SpecialPagesDescriptions(sheet);
                faults = kqguitest::TourFaults(kqguitest::CurrentPage(sheet));
                kqguitest::CaptureState(sheet, shot + "-listed");
            });
            EXPECT_EQ(sheetFaults, "");
            jobAfter = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
            ASSERT_NO_THROW(file = SettingsFileOf(model));
        }
        EXPECT_EQ(faults, "");
        EXPECT_EQ(jobAfter, jobBefore) << "the special page's paper type changed the job's";
        EXPECT_EQ(described, std::vector<std::string>{c.described});
        for (const std::string& row : described)
            for (const std::string& piece : kqguitest::ShownPieces(row))
                EXPECT_EQ(kqguitest::KeywordMadeInto(piece), "") << piece;
        const auto readBack = [&](int) {
            int answer = 19;
            std::thread([&] {
                try {
                    kqguitest::RegisterPrivateFeatures();
                    kqguitest::UIRuleQueue queue(c.family, nullptr, nullptr, kTopAndBottomAreas, c.family);
                    DataModelFeatureServices& model = queue.Queue().Model();
                    ReadSettingsFile(model, file);
                    std::vector<std::string> again;
                    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
                    const std::string sheetFaults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                        kqguitest::ShowTheSpecialPagesPage(sheet);
                        again = SpecialPagesDescriptions(sheet);
                        kqguitest::CaptureState(sheet, shot + "-read-back");
                    });
                    answer = !sheetFaults.empty() ? 10 : again == std::vector<std::string>{c.described} ? 0 : 11;
                } catch (...) {
                    answer = 19;
                }
            }).join();
            return answer;
        };
        EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << file;
    }
}

// Separators after each page from the second tray, chosen in the paper
// menu's dialog on the Quenta printer, and the sheet confirmed: the job
// has them, the job's settings the sheet leaves carry them (the settings
// file carries no driver separator: the printer takes none in a ticket),
// and a new process that reads those back shows them in the dialog.
TEST_F(PageTour, ASeparatorChosenFromThePaperMenuIsKeptAfterOkAndInANewProcess) {
    const std::vector<Answer> answers{
        {u"Separator pages", ValueIds::kZdrvVantraSeparator_SeparatorEndOfPage,
         {u"zdrv-separator-col", u"zdrv-vantra-separator"}},
        {u"Paper tray", ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_2, {}}};
    const ControlOpener opener{u"Separators...", false, 144, u"Separators", {5}, {},
                               [&](HWND popup) { ChooseAndConfirm(popup, answers, "separator-chosen"); }, true};
    kqguitest::RegisterPrivateFeatures();
    Kept kept;
    {
        kqguitest::UIRuleQueue queue(kQuenta, nullptr, nullptr, kTopAndBottomAreas, kQuenta);
        DataModelFeatureServices& model = queue.Queue().Model();
        ASSERT_TRUE(ConfirmedFromThePaperMenu(queue, {opener})) << "OK did not close the sheet";
        EXPECT_TRUE(ModelHolds(model, answers));
        EXPECT_EQ(model.GetOptionFeature(PathOf({u"zdrv-separator-col", u"media-col", u"input-tray"}))
                      .GetValue()
                      .GetValueName()
                      .Compare(u"tray-2"),
                  0)
            << "the separators' tray";
        ASSERT_NO_THROW(kept = KeptBy(model));
        EXPECT_FALSE(kept.job.IsEmpty());
    }
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBackInANewProcess(kQuenta, kept, opener, answers); }),
              std::vector<int>{kReadBack});
}

// The paper mismatch dialog of a printer without its connection, from the
// paper menu on the Quenta printer: once a tray is chosen (with the tray
// automatic the printer takes the paper where it is and no mismatch
// arises) it shows the two answers to a mismatch; both chosen and
// confirmed, the job has them and the settings file written after the
// sheet's OK carries them; a new process that reads back what the sheet
// left has them and shows them, with the tray, in the dialog.
TEST_F(PageTour, ThePaperMismatchAnswersChosenFromThePaperMenuAreInTheSettingsFileAfterOkAndInANewProcess) {
    const std::vector<Answer> answers{
        {u"Paper tray", ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_2, {}},
        {u"When the paper size does not match", ValueIds::kMediaMismatchPropertyPolicy_MismatchSizeFitToPage,
         {u"media-mismatch-size-policy"}},
        {u"When other paper properties do not match", ValueIds::kMediaMismatchPropertyPolicy_MismatchIgnore,
         {u"media-mismatch-property-policy"}}};
    bool hiddenWhileAutomatic = false;
    const ControlOpener opener{u"Paper Mismatch...", false, 42, u"Paper", {5}, {},
                               [&](HWND popup) {
                                   HWND tray = ComboBelow(popup, u"Paper tray");
                                   ASSERT_NE(tray, nullptr);
                                   EXPECT_EQ(ChosenValue(tray), ValueIds::kAny_Unspecified) << "not shown as automatic";
                                   hiddenWhileAutomatic = ComboBelow(popup, answers[1].label) == nullptr &&
                                                          ComboBelow(popup, answers[2].label) == nullptr;
                                   ChooseAndConfirm(popup, answers, "mismatch-answered");
                               },
                               true};
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(kQuenta, nullptr, nullptr, kTopAndBottomAreas, kQuenta);
    DataModelFeatureServices& model = queue.Queue().Model();
    ASSERT_TRUE(ConfirmedFromThePaperMenu(queue, {opener})) << "OK did not close the sheet";
    EXPECT_TRUE(hiddenWhileAutomatic) << "the answers are shown with the tray automatic";
    EXPECT_TRUE(ModelHolds(model, answers));
    std::string file;
    ASSERT_NO_THROW(file = SettingsFileOf(model));
    EXPECT_NE(ElementOf(file, "media-mismatch-size-policy").find(">mismatch-size-fit-to-page"), std::string::npos)
        << file;
    EXPECT_NE(ElementOf(file, "media-mismatch-property-policy").find(">mismatch-ignore"), std::string::npos) << file;
    EXPECT_NE(ElementOf(file, "media-col").find(">tray-2<"), std::string::npos) << file;
    Kept kept;
    ASSERT_NO_THROW(kept = KeptBy(model));
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBackInANewProcess(kQuenta, kept, opener, answers); }),
              std::vector<int>{kReadBack});
}

// "Other Size..." of the paper menu on each family: the dialog's paper
// size list names every size the printer takes, in words, one of them
// chosen. On the Quenta printer A4 chosen there and confirmed, then the
// sheet: the job's paper is A4, the settings file carries its dimensions,
// and a new process that reads back what the sheet left shows it in the
// dialog.
TEST_F(PageTour, TheOtherSizeDialogListsThePrintersSizesAndKeepsTheOneChosen) {
    const std::vector<Answer> answers{{u"Paper size", ValueIds::kZdrvMediaSizeOption_IsoA4,
                                       {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}}};
    kqguitest::RegisterPrivateFeatures();
    for (const char* name : {"OBYC", "DG48", "VSJG", "PUKL", "XALU"}) {
        SCOPED_TRACE(name);
        const bool confirm = std::string(name) == kQuenta;
        kqguitest::UIRuleQueue queue(name, nullptr, nullptr, kTopAndBottomAreas, name);
        DataModelFeatureServices& model = queue.Queue().Model();
        std::vector<ValueId> sizes;
        ASSERT_TRUE(
            model.GetCapabilitiesRef().GetSupportedValues(PathOf({u"media-col", u"zdrv-media-size-option"}), sizes));
        std::vector<std::string> faults;
        const ControlOpener opener{
            u"Other Size...", false, 40, u"Fit to Paper", kFitToPaperTypes, {},
            [&](HWND popup) {
                HWND combo = ComboBelow(popup, u"Paper size");
                if (combo == nullptr) {
                    faults.push_back("no paper size list");
                    return;
                }
                if (ChosenValue(combo) < 0) faults.push_back("no size chosen");
                for (const ValueId& size : sizes) {
                    if (size.GetValueEnum() == ValueIds::kZdrvMediaSizeOption_MixedSizes) continue;
                    const std::string keyword = kqguitest::SnapshotText(size.GetValueName());
                    const int entry = kqguitest::EntryOfValue(combo, static_cast<int>(size.GetValueEnum()));
                    if (entry < 0) {
                        faults.push_back(keyword + " is not listed");
                        continue;
                    }
                    const std::string text = Narrow(kqguitest::ComboItemText(combo, entry));
                    // In words: not empty, not the keyword, not starting in lower case.
                    if (text.empty() || text == keyword || std::islower(static_cast<unsigned char>(text[0])))
                        faults.push_back(keyword + " reads \"" + text + "\"");
                }
                if (confirm) ChooseAndConfirm(popup, answers, "other-size-chosen");
            },
            confirm};
        ASSERT_TRUE(ConfirmedFromThePaperMenu(queue, {opener})) << "OK did not close the sheet";
        EXPECT_EQ(faults, std::vector<std::string>{});
        if (!confirm) continue;
        EXPECT_TRUE(ModelHolds(model, answers));
        Kept kept;
        ASSERT_NO_THROW(kept = KeptBy(model));
        // The file gives the paper by its dimensions, A4's 210 by 297 mm.
        const std::string size = ElementOf(kept.file, "media-size");
        EXPECT_NE(size.find(">21000<"), std::string::npos) << kept.file;
        EXPECT_NE(size.find(">29700<"), std::string::npos) << kept.file;
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBackInANewProcess(kQuenta, kept, opener, answers); }),
                  std::vector<int>{kReadBack});
    }
}

// The custom paper size dialog on the Quenta printer (no control of the
// pages opens it at job level; it is opened as the popup launcher opens
// it): inches chosen, a width beyond those the printer takes typed, then
// OK, brings the question whose text names the widths and lengths the
// printer takes; Cancel there keeps the dialog open.
TEST_F(PageTour, AWidthBeyondThePrintersRangeIsNamedInTheQuestionBeforeItIsKept) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(kQuenta, nullptr, nullptr, kTopAndBottomAreas, kQuenta);
    FeatureServices& features = queue.Queue().Model();
    kqguitest::Frame frame(features, UI_MODE_DOCUMENT, 8430, 1, &queue.Queue().Strings());
    std::vector<std::string> question;
    bool keptOpen = false;
    frame.play(60, features.GetFeatures(), u"Custom Paper Size", [&](HWND popup) {
        HWND inches = ControlCaptioned(popup, u"Inches");
        ASSERT_NE(inches, nullptr) << "no units";
        PlatformClick(inches);
        PlatformWaitForIdle(popup, kUserWait);
        HWND width = kqguitest::ControlBelow(popup, u"Width", u"Edit");
        ASSERT_NE(width, nullptr) << "no width box";
        PlatformClick(width);
        PlatformWaitForIdle(popup, kUserWait);
        SendMessageW(width, EM_SETSEL, 0, -1);
        PlatformType(width, u"20");
        PlatformWaitForIdle(popup, kUserWait);
        PlatformClick(ControlCaptioned(popup, u"OK"));
        HWND warning = PlatformWaitForWindow(nullptr, u"#32770", u"Warning", -1, kUserWait);
        ASSERT_NE(warning, nullptr) << "no question";
        PlatformWaitForIdle(warning, kUserWait);
        for (HWND text : kqguitest::VisibleDescendantsOfClass(warning, u"Static"))
            question.push_back(Narrow(kqguitest::WindowText(text)));
        kqguitest::CaptureState(warning, "custom-size-too-wide");
        PlatformClick(ControlCaptioned(warning, u"Cancel"));
        PlatformWaitForIdle(popup, kUserWait);
        keptOpen = IsWindow(popup) && !IsWindow(warning);
    });
    EXPECT_EQ(question, std::vector<std::string>{"The printer does not take this size. It takes:\n"
                                                 "Width (3\" - 11.7 in), Length (5\" - 17 in)\n"
                                                 "OK keeps the size anyway; Cancel goes back to it."});
    EXPECT_TRUE(keptOpen) << "Cancel closed the custom size dialog";
}

// Image shift on a two-sided job of the QuillSP printer (no control of the
// pages opens it; it is opened as the popup launcher opens it): a shift
// typed into each side's boxes, then OK, is the job's, is in the settings
// file, and shows in the boxes of the popup a new process opens.
TEST_F(PageTour, AnImageShiftTypedForEachSideIsKeptAfterOkAndInANewProcess) {
    const struct {
        const char16_t* label;
        const char16_t* feature;
        const char16_t* typed;
        double millimetres;
        const char16_t* shown;  // in millimetres, with one decimal
    } shifts[] = {
        {u"Front side, horizontal", u"x-side1-image-shift", u"5", 5.0, u"5.0"},
        {u"Front side, vertical", u"y-side1-image-shift", u"-2", -2.0, u"-2.0"},
        {u"Back side, horizontal", u"x-side2-image-shift", u"3", 3.0, u"3.0"},
        {u"Back side, vertical", u"y-side2-image-shift", u"1", 1.0, u"1.0"},
    };
    const auto twoSided = [](DataModelFeatureServices& model) {
        model.GetOptionFeature(PathOf({u"sides"}))
            .SetValue(ValueId(FeatureId(CZString(u"sides")), CZString(u"two-sided-long-edge")), true, false);
    };
    kqguitest::RegisterPrivateFeatures();
    std::string file;
    {
        kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, kTopAndBottomAreas, "XALU");
        DataModelFeatureServices& model = queue.Queue().Model();
        twoSided(model);
        kqguitest::Frame frame(model, UI_MODE_DOCUMENT, 8432, 1, &queue.Queue().Strings());
        const bool confirmed = frame.play(88, model.GetFeatures(), u"Image Shift", [&](HWND popup) {
            for (const auto& s : shifts) {
                HWND box = kqguitest::ControlBelow(popup, s.label, u"Edit");
                ASSERT_NE(box, nullptr) << Narrow(std::u16string(s.label));
                EXPECT_TRUE(IsWindowEnabled(box)) << Narrow(std::u16string(s.label));
                PlatformClick(box);
                PlatformWaitForIdle(popup, kUserWait);
                SendMessageW(box, EM_SETSEL, 0, -1);
                PlatformType(box, s.typed);
                PlatformWaitForIdle(popup, kUserWait);
            }
            kqguitest::CaptureState(popup, "image-shift-typed");
            PlatformClick(ControlCaptioned(popup, u"OK"));
        });
        EXPECT_TRUE(confirmed) << "OK did not close the popup";
        for (const auto& s : shifts) {
            Dimension shift;
            EXPECT_TRUE(model.GetDimensionFeature(PathOf({s.feature})).GetValue(shift)) << Narrow(std::u16string(s.feature));
            EXPECT_NEAR(shift.GetDoubleValue(Dimension::MILLIMETERS), s.millimetres, 0.01) << Narrow(std::u16string(s.feature));
        }
        ASSERT_NO_THROW(file = SettingsFileOf(model));
    }
    for (const auto& s : shifts) EXPECT_NE(file.find(Narrow(std::u16string(s.feature))), std::string::npos) << file;
    const auto readBack = [&](int) {
        int answer = 19;
        std::thread([&] {
            try {
                kqguitest::RegisterPrivateFeatures();
                kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, kTopAndBottomAreas, "XALU");
                DataModelFeatureServices& model = queue.Queue().Model();
                ReadSettingsFile(model, file);
                kqguitest::Frame frame(model, UI_MODE_DOCUMENT, 8432, 1, &queue.Queue().Strings());
                std::vector<std::u16string> shown;
                frame.play(88, model.GetFeatures(), u"Image Shift", [&](HWND popup) {
                    for (const auto& s : shifts) {
                        HWND box = kqguitest::ControlBelow(popup, s.label, u"Edit");
                        shown.push_back(box != nullptr && IsWindowEnabled(box) ? kqguitest::WindowText(box) : u"");
                    }
                    kqguitest::CaptureState(popup, "image-shift-read-back");
                });
                answer = 0;
                for (size_t i = 0; i < shown.size(); ++i)
                    if (shown[i] != shifts[i].shown) answer = 11 + static_cast<int>(i);
            } catch (...) {
                answer = 19;
            }
        }).join();
        return answer;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << file;
}

}  // namespace menu_tour_test
