// The page tour's popups opened as a user opens them: each from the page's
// button or tree-view row that opens it on a queue made from the shipped
// product data alone, shown without a fault, closed by Escape, worked and
// cancelled (nothing left), worked and confirmed (the work kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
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
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/ProductLineSweep.h"
#include "tests/support/TestSupport.h"
#include "environment/User.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinInput.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include "tests/kqgui/tours/TourSupport.h"

namespace popup_tour_test {

using namespace tour_support;

namespace {

}  // namespace

// The popups a page's button or a tree-view row opens, each opened by it on
// a queue, made from the shipped product data alone, of a family whose pages
// carry it; Escape closes each.
TEST_F(PageTour, PopupsOpenFromTheControlsThatOpenThem) {
    const struct {
        const char* queue;
        std::vector<ControlOpener> openers;
    } cases[] = {
        {"OBYC", {{u"Edit watermark...", false, 240, u"Watermark", {86}}}},
        {"XALU",
         {{u"Background form...", false, 87, u"Background Form", {47, 12}, {},
           [](HWND popup) {
               // The form pages' choice shows its words.
               std::vector<std::string> words;
               for (HWND child = GetWindow(popup, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                   WCHAR kind[16] = {};
                   GetClassNameW(child, kind, 16);
                   if (CZString(kind).CompareNoCase(u"ComboBox") != 0) continue;
                   for (const std::string& entry : kqguitest::EntriesOf(child)) words.push_back(entry);
               }
               EXPECT_NE(std::find(words.begin(), words.end(), "Throughout the job"), words.end());
               EXPECT_EQ(std::find(words.begin(), words.end(), "apply-througout-job"), words.end());
           }},
          {u"Copies", true, 117, u"Copies", {50, 12, 8}},
          // No page range is set: the boxes show the printer's bounds, pages
          // 1 to 9999. Pages 7 to 3, switched on and confirmed, are kept as
          // the range 3 to 7.
          {u"Page Range", true, 121, u"Page Range", {29}, {"1", "9999"},
           [](HWND popup) {
               HWND owner = GetWindow(popup, GW_OWNER);
               HWND check = FirstChildOfClass(popup, u"Button");
               PlatformClickButton(check);
               std::vector<HWND> boxes;
               for (HWND child = GetWindow(popup, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                   WCHAR kind[16] = {};
                   GetClassNameW(child, kind, 16);
                   if (IsWindowVisible(child) && CZString(kind).CompareNoCase(u"Edit") == 0) boxes.push_back(child);
               }
               ASSERT_EQ(boxes.size(), 2u);
               const LPCWSTR typed[] = {u"7", u"3"};
               for (size_t i = 0; i < 2; ++i) {
                   SendMessageW(boxes[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
                   PlatformClick(boxes[i]);
                   PlatformType(boxes[i], typed[i]);
                   PlatformWaitForIdle(popup, kUserWait);
               }
               PlatformClick(ControlCaptioned(popup, u"OK"));
               PlatformWaitForIdle(owner, kUserWait);
               EXPECT_FALSE(IsWindow(popup));
               int low = 0, high = 0;
               bool kept = false;
               kqguitest::UIThreadCall::Run(owner, [&] {
                   kept = g_tourFeatures->GetRangeFeature(kqguitest::Path({u"page-ranges"})).GetValue(low, high);
               });
               EXPECT_TRUE(kept);
               EXPECT_EQ(low, 3);
               EXPECT_EQ(high, 7);
           },
           true}}},
        {"DG48", {{u"Web links...", false, 125, u"Web Links", {87, 17, 16}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        OpenOnTheDocumentSheet(c.queue, c.openers);
    }
}

namespace {

// The enabled, visible controls of a popup that show a setting a user can
// change (its buttons aside).
int EnabledSettings(HWND popup) {
    int count = 0;
    for (const kqguitest::ShownControl& control : kqguitest::ShownControls(popup))
        if (IsWindowEnabled(control.window) && kqguitest::ShowsASetting(control)) ++count;
    return count;
}

}  // namespace

// On a queue of each family offering only what its product data offers,
// the colour page's buttons open popups that hold settings a user can
// change, not OK and Cancel alone.
TEST_F(PageTour, TheColourButtonsOpenPopupsWithSettingsFromTheProductData) {
    const auto holdsSettings = [](HWND popup) { EXPECT_GT(EnabledSettings(popup), 0); };
    const struct {
        const char* queue;
        std::vector<ControlOpener> openers;
    } cases[] = {
        {"DG48",
         {{u"Color options...", false, 186, u"Color Options", {5}, {}, holdsSettings},
          {u"Color adjustments...", false, 187, u"Color Adjustments", {12}, {}, holdsSettings}}},
        {"PUKL", {{u"Color options...", false, 186, u"Color Options", {5}, {}, holdsSettings}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        OpenOnTheDocumentSheet(c.queue, c.openers);
    }
}

// On a QuillSP queue offering only what its product data offers, the
// finishing, highlight-colour and job-information preference buttons open
// popups that hold settings a user can change.
TEST_F(PageTour, TheQuillSPButtonsOpenPopupsWithSettingsFromTheProductData) {
    const auto holdsSettings = [](HWND popup) { EXPECT_GT(EnabledSettings(popup), 0); };
    OpenOnTheDocumentSheet("XALU",
                           {{u"Finishing...", false, 216, u"Multiple Finishing", {51}, {}, holdsSettings},
                            {u"Highlight color...", false, 174, u"Highlight color", {5}, {}, holdsSettings},
                            {u"Preferences...", false, 115, u"Preferences", {11}, {}, holdsSettings}});
}

// On a QuillSP queue offering only what its product data offers, the
// colour options (tabbed popup 27, which no control of the sheet opens: the
// host opens it by its key once the sheet has been shown, as the tour does)
// show the printer's six colour adjustments beside their printer's-setting
// check box, three of them to change while that box is checked.
TEST_F(PageTour, TheQuillSPColourOptionsShowTheAdjustmentsFromTheProductData) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, kTopAndBottomAreas, "XALU");
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    EXPECT_EQ(kqguitest::ShowCommonSheetThenCancel(run), "");
    const std::u16string title = manager.getPageModel()->getTabbedPopupTitle(27).c_str();
    size_t sliders = 0, enabled = 0;
    std::u16string firstTab;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        firstTab = kqguitest::TabTitle(sheet, 0);
        for (HWND slider : ShownOfClass(kqguitest::CurrentPage(sheet), u"msctls_trackbar32")) {
            ++sliders;
            if (IsWindowEnabled(slider)) ++enabled;
        }
        kqguitest::CaptureState(sheet, "colour-options");
        PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    manager.getEventProcessor()->displayPropertySheet(27, queue.Queue().Model().GetFeatures(), nullptr, nullptr);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(Narrow(firstTab), "Color Adjustments");
    EXPECT_EQ(sliders, 6u) << "the colour adjustments";
    EXPECT_EQ(enabled, 3u) << "lightness, contrast and saturation; the colour balance follows the printer's setting";
}

// The colour page's colour-management button opens tabbed popup 32, whose
// profiles page's button opens the more-adjustments popup 195.
TEST_F(PageTour, TheColourManagementSheetsButtonOpensTheMoreAdjustmentsPopup) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("OBYC", nullptr, nullptr, kTopAndBottomAreas, "OBYC");
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    const std::vector<ControlOpener> openers{
        {u"More adjustments...", false, 195, u"More Color Adjustments", {78}}};
    std::map<DialogId, MetPopup> met;
    bool nestedShown = false;
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        const int tabs = kqguitest::TabCount(sheet);
        for (int tab = 0; tab < tabs && !nestedShown; ++tab) {
            PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND button = ControlCaptioned(kqguitest::CurrentPage(sheet), u"Color management...");
            if (button == nullptr) continue;
            PlatformClick(button);
            HWND nested = PlatformWaitForWindow(nullptr, u"#32770", u"Color Management", -1, kUserWait);
            nestedShown = nested != nullptr;
            if (nested == nullptr) break;
            PlatformWaitForIdle(nested, kUserWait);
            met = OpenFromTheControls(*manager.getPopupLauncher(), nested, openers);
            PlatformClick(GetDlgItem(nested, IDCANCEL));
            PlatformWaitForIdle(sheet, kUserWait);
        }
    }, 60000);
    EXPECT_EQ(user, "");
    EXPECT_TRUE(nestedShown);
    ExpectMet(met, openers);
}

// A secure print job without a passcode: OK on the sheet suggests one
// (popup 89); declining it opens the passcode entry, popup 66, and the
// sheet stays.
TEST_F(PageTour, DecliningTheSuggestedPasscodeOpensThePasscodeEntry) {
    kqguitest::RegisterPrivateFeatures();
    // The printer takes passcodes of four to eight digits.
    const auto offerAPasscode = [](ICapabilitiesIntegrator& caps) {
        OfferThePopupsFeatures(caps);
        const FeatureIdWithContext password(FeatureId(CZString(u"job-password")));
        caps.SetIntRange(password, 4, 8);
        caps.SetSupportedCharacters(password, CZString(u"0123456789"));
    };
    kqguitest::UIRuleQueue queue("OBYC", offerAPasscode, nullptr, kTopAndBottomAreas, "OBYC");
    ChooseBeforeThePopups(queue.Queue().Model());
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    bool suggested = false, sheetStays = false;
    MetPopup entry;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            PlatformClick(GetDlgItem(sheet, IDOK));
            HWND suggestion = PlatformWaitForWindow(nullptr, u"#32770", u"Passcode Required", -1, kUserWait);
            suggested = suggestion != nullptr;
            if (suggestion == nullptr) return;
            PlatformWaitForIdle(suggestion, kUserWait);
            PlatformClick(ControlCaptioned(suggestion, u"Cancel"));
            entry = MeetPopup(*manager.getPopupLauncher(), sheet, u"Secure Print", 66);
            sheetStays = IsWindow(sheet) != FALSE;
            if (sheetStays) PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        30000);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(suggested);
    EXPECT_TRUE(entry.shown);
    EXPECT_TRUE(entry.closedByEscape);
    EXPECT_EQ(entry.types.count(46), 1u);
    EXPECT_EQ(entry.entries.size(), 2u) << "the passcode and its confirmation";
    EXPECT_EQ(UnlistedBlankCombos(66, entry.blank), "") << entry.blank;
    EXPECT_TRUE(sheetStays);
}

// On the shipped Ostrel queue, the LAN-fax root's phonebook button (the
// recipients molecule's action) opens the phonebook; the dialog root's
// preferences button the LAN-fax preferences.
TEST_F(PageTour, TheLanFaxButtonsOpenTheirPopups) {
    const struct {
        UIMode mode;
        std::u16string caption;
        std::vector<ControlOpener> openers;
    } cases[] = {
        {UI_MODE_LANFAX, u"LAN fax",
         {{u"Phonebook...", false, 92, u"Add Recipients from a Phonebook", {57, 55}, {},
           [](HWND popup) {
               // The personal phonebook file offers the name filter, which
               // the directory does not.
               HWND source = FirstChildOfClass(popup, u"ComboBox");
               ASSERT_NE(source, nullptr);
               const std::vector<std::string> sources = kqguitest::EntriesOf(source);
               const auto personal = std::find(sources.begin(), sources.end(), "Personal phonebook");
               ASSERT_NE(personal, sources.end());
               PlatformChooseItem(source, static_cast<int>(personal - sources.begin()));
               PlatformWaitForIdle(popup, kUserWait);
               kqguitest::CaptureState(popup, "opened-92-personal");
               const std::vector<std::string> entries = VisibleEntries(popup);
               EXPECT_NE(std::find(entries.begin(), entries.end(), "<Type a name to filter>"), entries.end());
           }}}},
        {UI_MODE_DIALOG, u"Fax Confirmation",
         {{u"", false, 100, u"LAN Fax Preferences", {58}, {},
           [](HWND popup) {
               // No directory check has run yet: the status says so in words.
               HWND status = kqguitest::ControlBelow(popup, u"Directory status", u"Edit");
               ASSERT_NE(status, nullptr);
               EXPECT_EQ(Narrow(kqguitest::WindowText(status)), "Directory status: Not checked yet");
           }}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.caption));
        ShippedQueue queue("DG48", c.mode);
        std::map<DialogId, MetPopup> met;
        PlatformScriptedUser user(
            [&] {
                HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", c.caption.c_str(), -1, kUserWait);
                ASSERT_NE(sheet, nullptr);
                PlatformWaitForIdle(sheet, kUserWait);
                met = OpenFromTheControls(*queue.Manager().getPopupLauncher(), sheet, c.openers);
                PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
            },
            30000);
        EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
        EXPECT_EQ(user.Finish(), "");
        ExpectMet(met, c.openers);
    }
}

// The accounting button of the shipped Ostrel queue's printer page opens
// popup 158; choosing the printer's standard accounting there shows the
// boxes of the user and account ids, which "None" hides.
TEST_F(PageTour, ThePrinterPagesAccountingButtonOpensTheAccountingPopup) {
    size_t boxesWithNone = 1, boxesWithStandard = 0;
    std::vector<std::string> accountTypes;
    const std::vector<ControlOpener> openers{
        {u"Accounting...", false, 158, u"Accounting", {79, 80}, {}, [&](HWND popup) {
             HWND system = kqguitest::ControlBelow(popup, u"Accounting system:", u"ComboBox");
             ASSERT_NE(system, nullptr);
             ASSERT_TRUE(IsWindowEnabled(system));
             boxesWithNone = VisibleEntries(popup).size();
             const std::vector<std::string> systems = kqguitest::EntriesOf(system);
             const auto standard = std::find(systems.begin(), systems.end(), "Standard accounting");
             ASSERT_NE(standard, systems.end());
             PlatformChooseItem(system, static_cast<int>(standard - systems.begin()));
             PlatformWaitForIdle(popup, kUserWait);
             kqguitest::CaptureState(popup, "standard-158");
             boxesWithStandard = VisibleEntries(popup).size();
             if (HWND type = kqguitest::ControlBelow(popup, u"Account type:", u"ComboBox"))
                 accountTypes = kqguitest::EntriesOf(type);
         }}};
    ShippedQueue queue("DG48", UI_MODE_PRINTER);
    std::map<DialogId, MetPopup> met;
    RunQueueSheet(queue, "printer-accounting", [&](HWND sheet) {
        met = OpenFromTheControls(*queue.Manager().getPopupLauncher(), sheet, openers);
    });
    ExpectMet(met, openers);
    EXPECT_EQ(boxesWithNone, 0u) << "no accounting: no ids to type";
    EXPECT_EQ(boxesWithStandard, 2u) << "the user id and the account id";
    EXPECT_EQ(accountTypes, (std::vector<std::string>{"The group's default account", "General account", "Group account"}));
}

// The communication popup the shipped Ostrel queue's printer page opens
// names the SNMP community names with a button, which opens their popup;
// once that is closed, Escape closes the communication popup.
TEST_F(PageTour, TheCommunicationPopupsCommunityNameButtonOpensTheCommunityNames) {
    ShippedQueue queue("DG48", UI_MODE_PRINTER);
    MetPopup names;
    bool clicked = false;
    const std::vector<ControlOpener> openers{{u"Communication...", false, 155, u"Communication", {19}, {},
                                              [&](HWND popup) {
                                                  HWND button = ControlCaptioned(popup, u"SNMP community name");
                                                  if (button == nullptr) return;
                                                  clicked = true;
                                                  PlatformClick(button);
                                                  names = MeetPopup(*queue.Manager().getPopupLauncher(), popup,
                                                                    u"SNMP Community Names", 157);
                                              }}};
    std::map<DialogId, MetPopup> met;
    RunQueueSheet(queue, "printer-communication", [&](HWND sheet) {
        met = OpenFromTheControls(*queue.Manager().getPopupLauncher(), sheet, openers);
    });
    ExpectMet(met, openers);
    EXPECT_TRUE(clicked) << "no button 'SNMP community name'";
    EXPECT_TRUE(names.shown);
    EXPECT_EQ(names.faults, "");
    EXPECT_TRUE(names.closedByEscape);
}

// The Ostrel printer tree's special-features row opens its popup: Set,
// Set up... and Disable are buttons, Set enabled only once a code is typed,
// the other two only while a listed feature is chosen; Set with an unknown
// code names it in the warning.
TEST_F(PageTour, TheSpecialFeaturesRowOpensAPopupWhoseButtonsFollowTheCodeAndTheChoice) {
    std::map<std::string, bool> enabled;
    std::string warned;
    const std::vector<ControlOpener> openers{
        {u"Special features...", true, 163, u"Special Features", {19}, {}, [&](HWND popup) {
             const auto button = [&](const char16_t* caption) -> HWND {
                 for (HWND found : kqguitest::DescendantsOfClass(popup, u"Button"))
                     if (IsWindowVisible(found) && kqguitest::WindowText(found) == caption) return found;
                 return nullptr;
             };
             const auto look = [&](const std::string& when) {
                 for (const char16_t* caption : {u"Set", u"Set up...", u"Disable"})
                     if (HWND found = button(caption))
                         enabled[when + " " + Narrow(caption)] = IsWindowEnabled(found) != FALSE;
             };
             look("untyped");
             HWND code = kqguitest::ControlBelow(popup, u"Enter a feature code", u"Edit");
             if (code == nullptr) return;
             PlatformClick(code);
             PlatformType(code, u"Zz0Zz");
             PlatformWaitForIdle(popup, kUserWait);
             look("typed");
             kqguitest::CaptureState(popup, "typed-163");
             if (HWND set = button(u"Set")) PlatformClick(set);
             PlatformWaitForIdle(popup, kUserWait);
             kqguitest::UIThreadCall::Run(popup, [&] {
                 const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
                 if (!boxes.empty()) warned = Narrow(boxes.back().text);
             });
         }}};
    // A printer sheet's model is the device's: the switches are its settings.
    ShippedQueue queue("DG48", UI_MODE_PRINTER);
    PlatformResetMessageBoxes();
    std::map<DialogId, MetPopup> met;
    RunQueueSheet(queue, "printer-special-features", [&](HWND sheet) {
        met = OpenFromTheControls(*queue.Manager().getPopupLauncher(), sheet, openers);
    });
    ExpectMet(met, openers);
    EXPECT_EQ(enabled, (std::map<std::string, bool>{{"untyped Set", false},
                                                    {"untyped Set up...", false},
                                                    {"untyped Disable", false},
                                                    {"typed Set", true},
                                                    {"typed Set up...", false},
                                                    {"typed Disable", false}}));
    EXPECT_EQ(warned, "\"Zz0Zz\" is not available for this printer.");
}

// A switch with a setup popup, turned on by its code in the Ostrel printer
// tree's special-features popup and chosen in its list: Set up... opens the
// switch's own popup with the controls the printer offers for it, not OK and
// Cancel alone; Disable asks before it turns a switch off.
TEST_F(PageTour, ASpecialFeatureChosenInTheListIsSetUpInItsOwnControls) {
    const struct Switch {
        const char16_t* keyword;
        const char16_t* code;
        const char16_t* name;  // as listed
        const char16_t* title;  // of its setup popup
        DialogId key;
        std::set<int> types;
        const char16_t* kind;  // the class of its controls
        size_t controls;
    } switches[] = {
        {u"zdrv-device-suspend-accounting-prompt-enable", u"Sa6Pq", u"Skip the accounting prompt",
         u"Skip the accounting prompt", 171, {12}, u"Edit", 1},
        {u"zdrv-device-configure-job-type-list", u"Jt8Lw", u"Choose the listed job types",
         u"Choose the listed job types", 173, {11}, u"Button", 16},
        // Its printer asks for fax jobs only: the one prompt offered.
        {u"zdrv-device-suspend-accounting-custom-prompt", u"Cp4Rv", u"Custom accounting prompt",
         u"Custom Accounting Prompts", 162, {83}, u"Button", 3},
    };
    // The administrator's codes, a machine setting.
    User machine(u"PrinterDriver");
    for (const Switch& s : switches)
        machine.StoreDataStringInHklmRegistry(u"SpecialFeatures", s.keyword, false, CZString(s.code), true);
    ShippedQueue queue("DG48", UI_MODE_PRINTER);
    const auto launcher = [&queue]() -> const UIPopupLauncher& { return *queue.Manager().getPopupLauncher(); };
    std::map<DialogId, MetPopup> setUp;
    std::map<DialogId, size_t> controls;
    std::vector<std::string> listed, listedAfter;
    std::string question;
    const std::vector<ControlOpener> openers{
        {u"Special features...", true, 163, u"Special Features", {19}, {}, [&](HWND popup) {
             const auto button = [&](const char16_t* caption) -> HWND {
                 for (HWND found : kqguitest::DescendantsOfClass(popup, u"Button"))
                     if (IsWindowVisible(found) && kqguitest::WindowText(found) == caption) return found;
                 return nullptr;
             };
             HWND code = kqguitest::ControlBelow(popup, u"Enter a feature code", u"Edit");
             const std::vector<HWND> lists = kqguitest::VisibleDescendantsOfClass(popup, u"ListBox");
             if (code == nullptr || lists.size() != 1) return;
             for (const Switch& s : switches) {
                 PlatformClick(code);
                 PlatformType(code, s.code);
                 PlatformWaitForIdle(popup, kUserWait);
                 if (HWND set = button(u"Set")) PlatformClick(set);
                 PlatformWaitForIdle(popup, kUserWait);
                 listed = kqguitest::EntriesOf(lists.front());
                 const auto at = std::find(listed.begin(), listed.end(), Narrow(s.name));
                 if (at == listed.end()) continue;
                 PlatformChooseItem(lists.front(), static_cast<int>(at - listed.begin()));
                 PlatformWaitForIdle(popup, kUserWait);
                 HWND setUpButton = button(u"Set up...");
                 if (setUpButton == nullptr || !IsWindowEnabled(setUpButton)) continue;
                 PlatformClick(setUpButton);
                 setUp[s.key] = MeetPopup(launcher(), popup, s.title, s.key, [&](HWND shown) {
                     controls[s.key] = kqguitest::VisibleDescendantsOfClass(shown, s.kind).size();
                 });
                 PlatformWaitForIdle(popup, kUserWait);
             }
             kqguitest::CaptureState(popup, "listed-163");
             // Disable asks first; Escape declines, and the switch stays listed.
             PlatformChooseItem(lists.front(), 0);
             PlatformWaitForIdle(popup, kUserWait);
             if (HWND disable = button(u"Disable")) {
                 PlatformClick(disable);
                 setUp[164] = MeetPopup(launcher(), popup, u"Device Options", 164, [&](HWND shown) {
                     for (HWND text : kqguitest::VisibleDescendantsOfClass(shown, u"Static"))
                         question += Narrow(kqguitest::WindowText(text));
                 });
                 PlatformWaitForIdle(popup, kUserWait);
             }
             listedAfter = kqguitest::EntriesOf(lists.front());
         }}};
    std::map<DialogId, MetPopup> met;
    RunQueueSheet(queue, "printer-special-features-set-up", [&](HWND sheet) {
        met = OpenFromTheControls(launcher(), sheet, openers);
    });
    ExpectMet(met, openers);
    EXPECT_EQ(listed, (std::vector<std::string>{"Skip the accounting prompt", "Choose the listed job types",
                                                 "Custom accounting prompt"}));
    EXPECT_EQ(listedAfter, listed);
    ASSERT_EQ(setUp.count(164), 1u) << "Disable asked nothing";
    EXPECT_TRUE(setUp[164].closedByEscape);
    EXPECT_EQ(question, "Turn off the selected special feature?");
    for (const Switch& s : switches) {
        SCOPED_TRACE(Narrow(s.name));
        ASSERT_EQ(setUp.count(s.key), 1u) << "Set up... opened nothing";
        const MetPopup& shown = setUp[s.key];
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.faults, "");
        EXPECT_TRUE(shown.closedByEscape);
        for (int type : s.types) EXPECT_EQ(shown.types.count(type), 1u) << "type " << type;
        // Its own controls, OK and Cancel besides.
        EXPECT_EQ(controls[s.key], s.controls);
    }
}

// The community-names button of the printer page's communication group, on
// every family's queue made from the shipped product data, opens the names'
// popup with a box for each name, not a popup of OK and Cancel alone.
TEST_F(PageTour, ThePrinterPagesCommunityNamesButtonOpensBothNamesOnEveryFamily) {
    for (const char* family : {"OBYC", "DG48", "XALU", "PUKL", "VSJG"}) {
        SCOPED_TRACE(family);
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(family, nullptr, nullptr, 0, family, kqrules::kFamilyProduct, UI_MODE_PRINTER);
        UIManager& shown = queue.Manager();
        kqguitest::CommonSheetRun run{&shown, &queue.Queue().Model(), &queue.Queue().Strings()};
        // The group's bitmap button, the first of the page.
        const std::vector<ControlOpener> openers{{u"", false, 157, u"SNMP Community Names", {13}, {"", ""}}};
        std::map<DialogId, MetPopup> met;
        const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
            met = OpenFromTheControls(*shown.getPopupLauncher(), sheet, openers);
        });
        EXPECT_EQ(user, "");
        ExpectMet(met, openers);
    }
}

// Delay print (no control of these roots opens it): with no time stored nor
// given as default both boxes are empty, and OK stores no time.
TEST_F(PageTour, TheDelayPrintPopupShowsAndKeepsTheStoredTime) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("XALU");
    FeatureServices& features = queue.Queue().Model();
    kqguitest::Frame frame(features, UI_MODE_DOCUMENT, 8432, 1, &queue.Queue().Strings());
    std::vector<std::string> shown;
    const bool confirmed = frame.play(70, features.GetFeatures(), u"Delay Print", [&](HWND popup) {
        for (HWND child = GetWindow(popup, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            WCHAR kind[16] = {};
            GetClassNameW(child, kind, 16);
            // Frame, hour, separator and minute are edit controls.
            if (IsWindowVisible(child) && CZString(kind).CompareNoCase(u"Edit") == 0) {
                shown.push_back(Narrow(kqguitest::WindowText(child)));
            }
        }
        PlatformClick(ControlCaptioned(popup, u"OK"));
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "12", ":", ""})) << "nothing stored: 12 and an empty minute";
    CZString hour, minute;
    features.GetStringFeature(kqguitest::Numbered(2324)).GetValue(hour);
    features.GetStringFeature(kqguitest::Numbered(2325)).GetValue(minute);
    EXPECT_EQ(Narrow(hour.c_str()), "12") << "OK keeps what is shown";
    EXPECT_EQ(Narrow(minute.c_str()), "");
}

// Custom colour (no control of these roots opens it): the colour's type
// picks the spins shown, red, green and blue for sRGB, hue, saturation and
// value otherwise; a colour with no type stays without one.
TEST_F(PageTour, TheCustomColourPopupShowsTheSpinsOfTheColoursType) {
    const struct {
        const char* name;
        int type;  // 0: none stored
        std::vector<std::string> labels;
        const char* shown;  // the type list's text; null: not asked
    } cases[] = {
        {"no type", 0, {"H:", "S:", "V:"}, nullptr},
        {"sRGB", ValueIds::kZdrvPrivUiColorType_ZdrvPrivUiColorTypeSrgb, {"R:", "G:", "B:"}, "sRGB"},
        {"HSV", ValueIds::kZdrvPrivUiColorType_ZdrvPrivUiColorTypeHsv, {"H:", "S:", "V:"}, "HSV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue("OBYC");
        FeatureServices& features = queue.Queue().Model();
        const FeatureIdWithContext typeFeature{FeatureId(FeatureIds::kZdrvPrivUiColorType)};
        if (c.type != 0) {
            features.GetOptionFeature(typeFeature)
                .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(c.type)), true, false);
        }
        kqguitest::Frame frame(features, UI_MODE_DOCUMENT, 8430, 1, &queue.Queue().Strings());
        std::string type = "not shown";
        std::vector<std::string> labels;
        frame.play(177, features.GetFeatures(), u"Custom Color", [&](HWND popup) {
            if (HWND list = FirstChildOfClass(popup, u"ComboBox")) type = Narrow(kqguitest::WindowText(list));
            for (HWND child = GetWindow(popup, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                const std::string text = Narrow(kqguitest::WindowText(child));
                if (IsWindowVisible(child) && text.size() == 2 && text[1] == ':') labels.push_back(text);
            }
        });
        EXPECT_EQ(labels, c.labels);
        if (c.shown != nullptr) {
            EXPECT_EQ(type, c.shown);
        }
        ValueId stored;
        EXPECT_EQ(features.GetOptionFeature(typeFeature).GetValue(stored, FeatureRef::UFAE_NO_ASSERT), c.type != 0);
        if (c.type != 0) {
            EXPECT_EQ(static_cast<int>(stored.GetValueEnum()), c.type);
        }
    }
}


// The custom accounting prompts popup (no control of the tables opens it:
// by its key, from the printer root of a shipped queue of each family whose
// printer offers one of the prompts) shows the check boxes of the prompts
// the printer offers one under another, then OK and Cancel, with no empty
// band as tall as a row of them, whichever of the three are offered.
TEST_F(PageTour, TheCustomAccountingPromptsPopupsShownRowsCloseUp) {
    const struct {
        const char* queue;
        int family;
        size_t boxes;
    } cases[] = {{"DG48", 8431, 1}, {"VSJG", 8434, 3}, {"PUKL", 8433, 3}};
    const auto isBox = [](const kqguitest::ShownControl& c) { return kqguitest::ShowsASetting(c); };
    std::map<std::string, Band> bands;
    LONG pitch = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        ShippedQueue queue(c.queue, UI_MODE_PRINTER);
        kqguitest::Frame frame(queue.Model(), UI_MODE_PRINTER, c.family, 1, &queue.Strings());
        std::vector<kqguitest::ShownControl> shown;
        frame.play(162, queue.Model().GetFeatures(), u"Custom Accounting Prompts", [&](HWND popup) {
            kqguitest::CaptureState(popup, std::string("custom-prompts-") + c.queue);
            shown = kqguitest::ShownControls(popup);
        });
        EXPECT_EQ(static_cast<size_t>(std::count_if(shown.begin(), shown.end(), isBox)), c.boxes);
        const Band band = BandsOf(shown, isBox);
        if (band.pitch > 0) pitch = band.pitch;
        bands[c.queue] = band;
    }
    ASSERT_GT(pitch, 0) << "no popup showed two prompts";
    for (const auto& [queue, band] : bands) EXPECT_LT(band.widest, pitch) << queue << ": " << band.where;
}

}  // namespace popup_tour_test
