// The tour of the library's roots: for a seeded printer of each family and
// for the second workflow, the scripted user opens through the UI manager
// every page, off-tab area, tree-view tab and tabbed popup of each root and
// every popup of both catalogues by its key through the event processor.
// Each leaves its picture; the layout, not the pixels, says that every shown
// control and every molecule lies inside its page, area or popup, and one
// check (TourFaults) that each shows words, not keywords, edits nothing the
// UI only counts with, fits the screen and has no blank caption or picture.
// The effect tour (EffectTour<Family>) works every control of each shipped
// queue's sheets and finds each change in the job's own feature and in what
// the job gets, each popup's work inside the collection its launcher hands
// it and its Cancel undoing everything, and a new process showing every
// control as the confirmed sheet showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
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
#include "datamodel/datamodeldll/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "utilities/attributebytes/AttributeBytes.h"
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
#include "tests/support/ChildProcesses.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/ProductLineSweep.h"
#include "tests/support/TestSupport.h"
#include "environment/User.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/controls/WinUpDown.h"
#include "platform/dialogs/WinChooseDialogs.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinMessageBox.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace page_tour_test {

namespace {

using kqguitest::ControlsOutsidePopup;
using kqguitest::Narrow;
using kqguitest::SeenPage;
using kqguitest::VisitEveryPage;
using kqguitest::kUserWait;

// Keys are below this.
constexpr DialogId kKeyEnd = 400;
// The off-tab areas a host shows: the top and the bottom strip.
constexpr unsigned long kTopAndBottomAreas = 3;

// The seeded queues' printers also offer the document pages' features and
// fax (the LAN-fax sheet).
void OfferThePagesAndFax(ICapabilitiesIntegrator& caps) {
    kqguitest::OfferThePagesFeatures(caps);
    kqguitest::OfferFax(caps);
    // The custom highlight colours of the per-object colour popups.
    caps.AddSupportedFeature(FeatureIdWithContext(), kqcoretest::JobFeaturesSource::Feature(211), true);
}

// The pages and areas the manager laid out whose molecules reach outside
// them, each with those molecules; empty when all lie inside.
std::string MoleculesOutsideTheirPages(const UIManager& manager) {
    std::string outside;
    const UITabManager* tabs = manager.getTabManager();
    if (tabs == nullptr) return outside;
    for (UITab* page : tabs->getPages()) {
        const std::pair<int, int> size = page->getSize();
        const std::string found = kqguitest::MoleculesOutside(*page, 0, 0, size.first, size.second);
        if (!found.empty()) outside += "page " + std::to_string(page->getId()) + ": " + found;
    }
    for (UIOffTab* area : tabs->getOffTabs()) {
        const std::pair<int, int> offset = area->getOffset();
        const std::pair<int, int> size = area->getSize();
        const std::string found =
            kqguitest::MoleculesOutside(*area, offset.first, offset.second, size.first, size.second);
        if (!found.empty()) {
            outside += "area " + std::to_string(area->getId()) + " (" + std::to_string(offset.first) + "," +
                       std::to_string(offset.second) + " size " + std::to_string(size.first) + "x" +
                       std::to_string(size.second) + "): " + found;
        }
    }
    return outside;
}

// A picture of the frame for each off-tab area it shows.
void CaptureAreas(const UIManager& manager, HWND sheet) {
    const UITabManager* tabs = manager.getTabManager();
    if (tabs == nullptr) return;
    for (UIOffTab* area : tabs->getOffTabs()) kqguitest::CaptureState(sheet, "area-" + std::to_string(area->getId()));
}

// The pictures of the off-tab areas (the printer picture above the pages,
// the green button's and the status row's below), which stand on the sheet
// itself, that draw nothing or a number.
std::string AreaPictureFaults(const UIManager& manager, HWND sheet) {
    const UITabManager* tabs = manager.getTabManager();
    if (tabs == nullptr || tabs->getOffTabs().empty()) return "no areas";
    std::string faults;
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        faults += kqguitest::PictureFault(child, sheet);
    return faults;
}

// What the strip above the pages fails to show of the printer: its
// picture (a shown picture there holding one that draws), and text in a
// box it shows (a printer box shown blank); empty when both are sound.
std::string TopStripFaults(HWND sheet) {
    RECT tabs{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)), &tabs);
    bool picture = false;
    std::string faults;
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT box{};
        GetWindowRect(child, &box);
        if (!IsWindowVisible(child) || box.bottom > tabs.top) continue;
        WCHAR name[32] = {};
        GetClassNameW(child, name, 32);
        const std::u16string kind(name);
        if (kind == u"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            picture = picture || (UIImageControl::IsValid(UIImageControl::PictureOf(child)) &&
                                  kqguitest::PictureFault(child, sheet).empty());
        if (kind == u"Edit" && kqguitest::WindowText(child).empty())
            faults += "a box above the pages at " + std::to_string(box.left) + "," + std::to_string(box.top) +
                      " is blank; ";
    }
    if (!picture) faults += "the printer picture above the pages draws nothing; ";
    return faults;
}

void ExpectEveryPageShown(const std::vector<SeenPage>& seen, size_t pages) {
    EXPECT_EQ(seen.size(), pages);
    for (const SeenPage& page : seen) {
        EXPECT_GT(page.controls, 0) << Narrow(page.title);
        EXPECT_EQ(page.outside, "") << Narrow(page.title);
    }
}

// The tree-view tab, the sheet's last page, is headed by the printer's name.
void ExpectTheTreeHeadedBy(const std::vector<SeenPage>& seen, const std::string& printerName) {
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(Narrow(seen.back().treeHeading), printerName);
}

// The keys of the tabbed popups of the model's root.
std::vector<DialogId> TabbedKeys(const UIData& model) {
    std::vector<DialogId> keys;
    for (DialogId key = 1; key < kKeyEnd; ++key) {
        std::vector<UIContainerData*> pages, areas;
        if (model.findTabbedPopup(key, pages, areas)) keys.push_back(key);
        for (UIContainerData* container : pages) delete container;
        for (UIContainerData* container : areas) delete container;
    }
    return keys;
}

// The keys of the popups the model's root finds.
std::vector<DialogId> PopupKeys(const UIData& model) {
    std::vector<DialogId> keys;
    for (DialogId key = 1; key < kKeyEnd; ++key) {
        if (std::unique_ptr<UIContainerData>(model.findPopupContainer(key))) keys.push_back(key);
    }
    return keys;
}

// The tab titles of the sheet's pages that offer the user nothing
// (IsEmptyPage) or buttons acting on a list that is not there
// (ButtonsWithoutTheirList), each page shown in turn; empty when every page
// offers a setting and every such button its list.
std::string EmptyPages(HWND sheet) {
    std::string empty;
    const int tabs = kqguitest::TabCount(sheet);
    for (int tab = 0; tab < tabs; ++tab) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        if (kqguitest::IsEmptyPage(page)) empty += "page " + std::to_string(tab + 1) + "; ";
        const std::string listless = kqguitest::ButtonsWithoutTheirList(page);
        if (!listless.empty()) empty += "page " + std::to_string(tab + 1) + " buttons with no list: " + listless;
    }
    return empty;
}

// The shown read-only boxes of each page of the sheet that hold no text: an
// empty frame where a summary says nothing; by tab title, empty when none.
std::string EmptyFramesOfEveryPage(HWND sheet) {
    std::string empty;
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        for (const kqguitest::ShownControl& control : kqguitest::ShownControls(kqguitest::CurrentPage(sheet))) {
            if (CZString(control.kind.c_str()).CompareNoCase(u"Edit") == 0 && (control.style & ES_READONLY) != 0 &&
                control.text.empty())
                empty += "page '" + Narrow(kqguitest::TabTitle(sheet, tab)) + "': " + kqguitest::Described(control) + "; ";
        }
    }
    return empty;
}

// The shown dialog a click on the sheet opened: a top-level dialog owned by
// the sheet or by one of its pages; null when none is.
HWND PopupOwnedBy(HWND sheet) {
    struct Search {
        HWND sheet;
        HWND found;
    } search{sheet, nullptr};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (window == s->sheet || !IsWindowVisible(window) || CZString(kind).CompareNoCase(u"#32770") != 0)
                return TRUE;
            HWND owner = GetWindow(window, GW_OWNER);
            if (owner == nullptr || (owner != s->sheet && GetAncestor(owner, GA_ROOT) != s->sheet)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The shown, enabled controls within window, at any depth (the pages of a
// sheet too), that show a setting a user can change.
int SettingsWithin(HWND window) {
    int count = 0;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            if (!IsWindowVisible(child) || !IsWindowEnabled(child)) return TRUE;
            kqguitest::ShownControl control;
            control.window = child;
            WCHAR kind[64] = {};
            GetClassNameW(child, kind, 64);
            control.kind = Narrow(kind);
            control.style = GetWindowLongW(child, GWL_STYLE);
            if (kqguitest::ShowsASetting(control)) ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// Each shown, enabled button of the sheet's colour page clicked as a user
// clicks it, the popup or sheet it opens met (its picture left) and
// cancelled: the buttons whose popup holds no setting a user can change
// (nothing but its own buttons) or a combo box on any of its pages that
// lists nothing or shows no choice (BlankCombosOfPopup), or that open
// nothing while their caption promises a dialog; empty when none. opened
// counts the popups met.
std::string EmptyPopupsOfTheColourPage(HWND sheet, const std::string& picture, size_t& opened) {
    opened = 0;
    const std::u16string colour = TextResourceLoader::LoadStringW(336).c_str();
    int tab = 0;
    for (; tab < kqguitest::TabCount(sheet) && kqguitest::TabTitle(sheet, tab) != colour; ++tab) {
    }
    if (tab == kqguitest::TabCount(sheet)) return std::string();
    PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    PlatformWaitForIdle(sheet, kUserWait);
    HWND page = kqguitest::CurrentPage(sheet);
    std::vector<HWND> buttons;
    for (const kqguitest::ShownControl& control : kqguitest::ShownControls(page)) {
        // Text buttons and bitmap buttons (owner-drawn).
        const bool push = kqguitest::IsButtonKind(control, BS_PUSHBUTTON) ||
                          kqguitest::IsButtonKind(control, BS_DEFPUSHBUTTON) ||
                          kqguitest::IsButtonKind(control, BS_OWNERDRAW);
        if (push && IsWindowEnabled(control.window)) buttons.push_back(control.window);
    }
    std::string faults;
    for (HWND button : buttons) {
        const std::string caption = Narrow(kqguitest::WindowText(button));
        PlatformClick(button);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND popup = PopupOwnedBy(sheet);
        if (popup == nullptr) {
            if (caption.size() > 3 && caption.compare(caption.size() - 3, 3, "...") == 0)
                faults += "'" + caption + "' opens nothing; ";
            continue;
        }
        PlatformWaitForIdle(popup, kUserWait);
        ++opened;
        kqguitest::CaptureState(popup, picture + "-" + std::to_string(opened));
        if (SettingsWithin(popup) == 0)
            faults += "'" + caption + "' opens '" + Narrow(kqguitest::WindowText(popup)) +
                      "', which holds nothing but its buttons; ";
        const std::string blank = kqguitest::BlankCombosOfPopup(popup);
        if (!blank.empty())
            faults += "'" + caption + "' opens '" + Narrow(kqguitest::WindowText(popup)) + "' with blank combo boxes: " +
                      blank;
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(sheet, kUserWait);
        if (IsWindow(popup) && IsWindowVisible(popup)) {
            faults += "'" + caption + "': its popup did not close; ";
            break;
        }
    }
    return faults;
}

// The popups whose combo boxes still list nothing or show no choice on the
// toured queues, each with those boxes as BlankCombos reports them and why;
// any other blank combo box of a popup the tours open fails them.
struct StillBlank {
    DialogId key;
    const char* combos;
    const char* why;
};
const std::vector<StillBlank> kStillBlank = {
};

// The blank combo boxes a report of BlankCombos names, one each ("combo box
// 1750 shows no choice").
std::set<std::string> BlankCombosIn(const std::string& report) {
    std::set<std::string> found;
    for (size_t at = report.find("combo box "); at != std::string::npos; at = report.find("combo box ", at + 1))
        found.insert(report.substr(at, report.find(';', at) - at));
    return found;
}

// The blank combo boxes of popup key's report that kStillBlank does not
// list for it; empty when none.
std::string UnlistedBlankCombos(DialogId key, const std::string& report) {
    std::set<std::string> listed;
    for (const StillBlank& row : kStillBlank)
        if (row.key == key) listed = BlankCombosIn(row.combos);
    std::string unlisted;
    for (const std::string& combo : BlankCombosIn(report))
        if (listed.count(combo) == 0) unlisted += combo + "; ";
    return unlisted;
}

// Each tabbed popup of the manager's root opened through its event
// processor, every page visited (a picture each, its controls inside it,
// none offering nothing) and cancelled; the number opened.
size_t TourTabbedPopups(UIManager& manager, FeatureServices& features) {
    size_t opened = 0;
    for (const DialogId key : TabbedKeys(*manager.getPageModel())) {
        SCOPED_TRACE("tabbed popup " + std::to_string(key));
        const std::u16string title = manager.getPageModel()->getTabbedPopupTitle(key).c_str();
        std::vector<SeenPage> seen;
        std::string keywords = "not shown";
        std::string empty = "not shown";
        std::string blank;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            seen = VisitEveryPage(sheet, "tabbed-" + std::to_string(key));
            keywords = kqguitest::TourFaultsOnEveryPage(sheet);
            empty = EmptyPages(sheet);
            blank = kqguitest::BlankCombosOfPopup(sheet);
            PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
        });
        manager.getEventProcessor()->displayPropertySheet(key, features.GetFeatures(), nullptr, nullptr);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_FALSE(seen.empty());
        for (const SeenPage& page : seen) EXPECT_EQ(page.outside, "") << Narrow(page.title);
        EXPECT_EQ(keywords, "");
        EXPECT_EQ(empty, "") << "pages that offer nothing";
        EXPECT_EQ(UnlistedBlankCombos(key, blank), "") << blank;
        ++opened;
    }
    return opened;
}

// Each popup of the frame's root catalogue laid out, then opened by its key
// through the frame's event processor and cancelled once settled (leaving
// its picture): the keys whose molecules or controls reached outside, with
// them.
std::string TourCatalogue(kqguitest::Frame& frame, FeatureServices& features, size_t expected) {
    const std::vector<DialogId> keys = PopupKeys(frame.model);
    EXPECT_EQ(keys.size(), expected);
    std::string outside;
    for (const DialogId key : keys) {
        const std::u16string caption = std::unique_ptr<UIContainerData>(frame.model.findPopupContainer(key))->getTitle().c_str();
        {
            // The popup laid out as it opens: its molecules within it.
            UIContainerData* definition = nullptr;
            const std::unique_ptr<UIPopupDialog> popup(
                frame.launcher.createPopupForDialogId(key, features.GetFeatures(), definition));
            const std::unique_ptr<UIContainerData> owned(definition);
            popup->layOut();
            const std::pair<int, int> size = popup->getSize();
            const std::string molecules = kqguitest::MoleculesOutside(*popup, 0, 0, size.first, size.second);
            if (!molecules.empty()) outside += std::to_string(key) + " laid out: " + molecules + "\n";
        }
        const std::string found =
            ControlsOutsidePopup(caption, [&] { frame.events.displayDialog(key, features.GetFeatures(), nullptr); });
        if (!found.empty()) outside += std::to_string(key) + ": " + found + "\n";
        std::string blank;
        const std::string faults = kqguitest::TourFaultsInPopup(
            caption, [&] { frame.events.displayDialog(key, features.GetFeatures(), nullptr); }, &blank);
        if (!faults.empty()) outside += std::to_string(key) + " shows: " + faults + "\n";
        const std::string unlisted = UnlistedBlankCombos(key, blank);
        if (!unlisted.empty()) outside += std::to_string(key) + " blank combo boxes: " + unlisted + "\n";
        const std::string pictures = kqguitest::PictureFaultsInPopup(
            caption, [&] { frame.events.displayDialog(key, features.GetFeatures(), nullptr); });
        if (!pictures.empty()) outside += std::to_string(key) + " pictures: " + pictures + "\n";
    }
    return outside;
}

// A seeded queue's document root, offering only what its family's product
// data offers, in the common sheet: every page and the tree-view tab, each
// area, the popups the colour page's buttons open (colourPopups of them),
// then every tabbed popup; no page shows a fault (PageFaults) or an empty
// read-only box, no area a picture that draws nothing or a number, and no
// popup of the colour page holds nothing but its buttons.
void TourDocumentRoot(const char* queueName, size_t pages, size_t tabbed, size_t colourPopups) {
    kqguitest::RegisterPrivateFeatures();
    // The texts in US English, as an installed queue has them: the pages
    // offered in some languages only (colour in words) show.
    kqguitest::UseTextTable("en-us", "");
    kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, kTopAndBottomAreas, queueName, kqrules::kFamilyProduct);
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
    std::vector<SeenPage> seen;
    std::string moleculesOutside = "not shown";
    std::string keywords = "not shown";
    std::string pageFaults = "not shown";
    std::string areaPictures = "not shown";
    std::string topStrip = "not shown";
    std::string emptyFrames = "not shown";
    std::string colourPage = "not shown";
    size_t colourOpened = 0;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        seen = VisitEveryPage(sheet, "page");
        keywords = kqguitest::TourFaultsOnEveryPage(sheet);
        pageFaults = kqguitest::FaultsOfEveryPage(sheet);
        areaPictures = AreaPictureFaults(manager, sheet);
        topStrip = TopStripFaults(sheet);
        emptyFrames = EmptyFramesOfEveryPage(sheet);
        colourPage = EmptyPopupsOfTheColourPage(sheet, "colour-opener", colourOpened);
        CaptureAreas(manager, sheet);
        moleculesOutside = MoleculesOutsideTheirPages(manager);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    ExpectEveryPageShown(seen, pages + 1);  // and the tree-view tab
    ExpectTheTreeHeadedBy(seen, queueName);
    EXPECT_EQ(manager.getTabManager()->getOffTabs().size(), 2u);
    EXPECT_EQ(moleculesOutside, "");
    EXPECT_EQ(keywords, "");
    EXPECT_EQ(pageFaults, "");
    EXPECT_EQ(areaPictures, "");
    EXPECT_EQ(topStrip, "");
    EXPECT_EQ(emptyFrames, "") << "boxes that say nothing";
    EXPECT_EQ(colourPage, "");
    EXPECT_EQ(colourOpened, colourPopups) << "the popups the colour page's buttons open";
    EXPECT_EQ(TourTabbedPopups(manager, queue.Queue().Model()), tabbed);
}

// A seeded queue's printer root, offering only what its family's product
// data offers, in the common sheet: page 36 and its tree, neither showing a
// fault (PageFaults, TourFaults).
void TourPrinterRoot(const char* queueName) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName, kqrules::kFamilyProduct, UI_MODE_PRINTER);
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
    std::vector<SeenPage> seen;
    std::string moleculesOutside = "not shown";
    std::string keywords = "not shown";
    std::string pageFaults = "not shown";
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        seen = VisitEveryPage(sheet, "page");
        moleculesOutside = MoleculesOutsideTheirPages(manager);
        keywords = kqguitest::TourFaultsOnEveryPage(sheet);
        pageFaults = kqguitest::FaultsOfEveryPage(sheet);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(pageFaults, "");
    ExpectEveryPageShown(seen, 2);
    ExpectTheTreeHeadedBy(seen, queueName);
    EXPECT_EQ(moleculesOutside, "");
    EXPECT_EQ(keywords, "");
    EXPECT_EQ(manager.getPageModel()->getTvTabData()->getControls().size(), 13u);
}

using kqguitest::ShippedQueue;

// The queue's common sheet played through every page; more runs on the
// user's thread before the user cancels.
std::vector<SeenPage> RunQueueSheet(ShippedQueue& queue, const std::string& picture,
                                    const std::function<void(HWND)>& more = nullptr) {
    kqguitest::CommonSheetRun run{&queue.Manager(), &queue.Model(), &queue.Strings()};
    std::vector<SeenPage> seen;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        seen = VisitEveryPage(sheet, picture);
        if (more) more(sheet);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    return seen;
}

class PageTour : public kqguitest::LibraryRootsFixture {
protected:
    // The queue's root as a sheet of its own: its pages, then its tabbed
    // popups.
    void TourOwnSheet(ShippedQueue& queue, const std::u16string& caption, size_t pages, size_t tabbed) {
        std::vector<SeenPage> seen;
        std::string moleculesOutside = "not shown";
        std::string faults = "not shown";
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            seen = VisitEveryPage(sheet, "page");
            moleculesOutside = MoleculesOutsideTheirPages(queue.Manager());
            faults = kqguitest::TourFaultsOnEveryPage(sheet);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
        EXPECT_EQ(user.Finish(), "");
        ExpectEveryPageShown(seen, pages);
        EXPECT_EQ(moleculesOutside, "");
        EXPECT_EQ(faults, "");
        EXPECT_EQ(TourTabbedPopups(queue.Manager(), queue.Model()), tabbed);
    }
};

}  // namespace

TEST_F(PageTour, DocumentQuenta) { TourDocumentRoot("OBYC", 4, 5, 4); }
TEST_F(PageTour, DocumentOstrel) { TourDocumentRoot("DG48", 5, 1, 2); }
// No colour page: its colour buttons stand on the quality page.
TEST_F(PageTour, DocumentQuillSP) { TourDocumentRoot("XALU", 5, 4, 0); }
TEST_F(PageTour, DocumentFennic) { TourDocumentRoot("PUKL", 4, 1, 1); }
// The PCL XL model offers no colour choice: neither the button nor its
// heading shows.
TEST_F(PageTour, DocumentCaldris) { TourDocumentRoot("VSJG", 4, 4, 3); }

TEST_F(PageTour, PrinterQuenta) { TourPrinterRoot("OBYC"); }
TEST_F(PageTour, PrinterOstrel) { TourPrinterRoot("DG48"); }
TEST_F(PageTour, PrinterQuillSP) { TourPrinterRoot("XALU"); }
TEST_F(PageTour, PrinterFennic) { TourPrinterRoot("PUKL"); }
TEST_F(PageTour, PrinterCaldris) { TourPrinterRoot("VSJG"); }

// The dialog root's page 104 as a sheet, then tabbed popup 35, on the
// shipped Quenta queue (its printer faxes).
TEST_F(PageTour, Dialog) {
    ShippedQueue queue("OBYC", UI_MODE_DIALOG);
    TourOwnSheet(queue, u"Fax Confirmation", 1, 1);
}

TEST_F(PageTour, LanFax) {
    ShippedQueue queue("DG48", UI_MODE_LANFAX);
    TourOwnSheet(queue, u"LAN fax", 3, 0);
}

// On the shipped Ostrel queue's LAN-fax options page, "Dial a prefix" and
// "Use a charge number" are the user's to tick, and each box below its
// check box takes text only while the check box is ticked.
TEST_F(PageTour, TheLanFaxPrefixAndChargeNumberBoxesFollowTheirCheckBoxes) {
    ShippedQueue queue("DG48", UI_MODE_LANFAX);
    std::vector<std::string> seen;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"LAN fax", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        int tab = 0;
        while (tab < kqguitest::TabCount(sheet) && kqguitest::TabTitle(sheet, tab) != u"Fax Options") ++tab;
        ASSERT_LT(tab, kqguitest::TabCount(sheet));
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        // The first shown edit box below the check box.
        const auto boxBelow = [&](HWND check) -> HWND {
            RECT above{};
            GetWindowRect(check, &above);
            HWND best = nullptr;
            LONG bestTop = 0;
            for (HWND edit : kqguitest::DescendantsOfClass(page, u"Edit")) {
                RECT r{};
                GetWindowRect(edit, &r);
                if (!IsWindowVisible(edit) || r.top < above.bottom) continue;
                if (best == nullptr || r.top < bestTop) best = edit, bestTop = r.top;
            }
            return best;
        };
        const auto state = [](HWND check, HWND box) {
            return std::string(IsWindowEnabled(check) ? "enabled " : "disabled ") +
                   (SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED ? "ticked" : "unticked") + ", box " +
                   (IsWindowEnabled(box) ? "enabled" : "disabled");
        };
        for (const char16_t* caption : {u"Dial a prefix", u"Use a charge number"}) {
            HWND check = nullptr;
            for (HWND button : kqguitest::DescendantsOfClass(page, u"Button"))
                if (IsWindowVisible(button) && kqguitest::WindowText(button) == caption) check = button;
            ASSERT_NE(check, nullptr) << Narrow(caption);
            HWND box = boxBelow(check);
            ASSERT_NE(box, nullptr) << Narrow(caption);
            std::string line = Narrow(caption) + ": " + state(check, box);
            for (int click = 0; click < 2; ++click) {
                PlatformClick(check);
                PlatformWaitForIdle(sheet, kUserWait);
                line += "; clicked: " + state(check, box);
            }
            seen.push_back(line);
        }
        kqguitest::CaptureState(sheet, "fax-options");
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Dial a prefix: enabled unticked, box disabled; clicked: enabled ticked, box enabled; "
                        "clicked: enabled unticked, box disabled",
                        "Use a charge number: enabled unticked, box disabled; clicked: enabled ticked, box enabled; "
                        "clicked: enabled unticked, box disabled"}));
}

// The second workflow's document root on the shipped QuillSP queue: page
// 257, its area and its tree of three rows, no page showing a fault.
TEST_F(PageTour, ReducedDocument) {
    ShippedQueue queue("XALU", UI_MODE_DOCUMENT, 2, kTopAndBottomAreas);
    std::string moleculesOutside = "not shown";
    std::string keywords = "not shown";
    std::string pageFaults = "not shown";
    const std::vector<SeenPage> seen = RunQueueSheet(queue, "page", [&](HWND sheet) {
        CaptureAreas(queue.Manager(), sheet);
        moleculesOutside = MoleculesOutsideTheirPages(queue.Manager());
        keywords = kqguitest::TourFaultsOnEveryPage(sheet);
        pageFaults = kqguitest::FaultsOfEveryPage(sheet);
    });
    ExpectEveryPageShown(seen, 2);
    ExpectTheTreeHeadedBy(seen, "XALU");
    EXPECT_EQ(moleculesOutside, "");
    EXPECT_EQ(keywords, "");
    EXPECT_EQ(pageFaults, "") << "the tree's page shows its tree above its button";
    EXPECT_EQ(queue.Manager().getTabManager()->getOffTabs().size(), 1u);
}

// The second workflow's printer root: the tree-view tab of four rows alone.
TEST_F(PageTour, ReducedPrinter) {
    ShippedQueue queue("OBYC", UI_MODE_PRINTER, 2);
    const std::vector<SeenPage> seen = RunQueueSheet(queue, "page");
    ExpectEveryPageShown(seen, 1);
    ExpectTheTreeHeadedBy(seen, "OBYC");
    EXPECT_EQ(queue.Manager().getPageModel()->getTvTabData()->getControls().size(), 4u);
}

// The main catalogue's popups, by key, from the document root of a Quenta
// queue made from the shipped product data alone.
TEST_F(PageTour, MainCatalogue) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("OBYC");
    kqguitest::Frame frame(queue.Queue().Model(), UI_MODE_DOCUMENT, 8430, 1, &queue.Queue().Strings());
    EXPECT_EQ(TourCatalogue(frame, queue.Queue().Model(), 169), "");
}

// The combo boxes of a popup show their values' words, not keywords: a paper
// size its page-size text, a unit the product's wording, a LAN-fax choice
// its definition's text.
TEST_F(PageTour, ListsShowTheWordsOfTheirValues) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("OBYC");
    FeatureServices& features = queue.Queue().Model();
    kqguitest::Frame frame(features, UI_MODE_DOCUMENT, 8430, 1, &queue.Queue().Strings());
    const struct {
        DialogId key;
        const char16_t* title;
        std::string word;
        std::string keyword;
    } cases[] = {
        {40, u"Fit to Paper", "8.5 x 11", "na-letter"},
        {60, u"Custom Paper Size", "Inches", "drv-units-inches"},
        {60, u"Custom Paper Size", "Millimeters", "drv-units-millimeters"},
        {100, u"LAN Fax Preferences", "Personal phonebook", "zdrv-priv-ui-lanfax-default-phonebook-personal"},
        {100, u"LAN Fax Preferences", "Do not convert", "zdrv-priv-ui-lanfax-phonebook-no-conversion"},
        {177, u"Custom Color", "sRGB", "zdrv-priv-ui-color-type-srgb"},
        {177, u"Custom Color", "HSV", "zdrv-priv-ui-color-type-hsv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<std::string> entries;
        frame.play(c.key, features.GetFeatures(), c.title, [&](HWND popup) {
            for (HWND child = GetWindow(popup, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                WCHAR name[16] = {};
                GetClassNameW(child, name, 16);
                // The custom size's units are radio buttons.
                if (CZString(name).CompareNoCase(u"Button") == 0) entries.push_back(Narrow(kqguitest::WindowText(child)));
                if (CZString(name).CompareNoCase(u"ComboBox") != 0) continue;
                for (const std::string& entry : kqguitest::EntriesOf(child)) entries.push_back(entry);
            }
        });
        EXPECT_NE(std::find(entries.begin(), entries.end(), c.word), entries.end());
        EXPECT_EQ(std::find(entries.begin(), entries.end(), c.keyword), entries.end());
    }
}

// The seeded queues' printers offering the lists of the paper page with
// many values: print quality, output bins, colour mode, offset, stapling and
// punching.
void OfferThePagesListsValues(ICapabilitiesIntegrator& caps) {
    OfferThePagesAndFax(caps);
    const struct {
        const char16_t* feature;
        std::vector<const char16_t*> values;
    } offered[] = {
        {u"print-quality-level", {u"enhanced", u"standard", u"photographic", u"fast-draft", u"fast-color",
                                  u"automatic", u"highest-quality", u"high-speed", u"toner-saver"}},
        {u"output-bin", {u"automatic", u"top", u"bottom", u"center", u"center-top", u"right-top", u"right-middle",
                         u"right-bottom", u"stacker", u"stacker-1", u"stacker-2", u"finisher-output", u"side",
                         u"mailbox-1"}},
        {u"color-effects-type", {u"color", u"monochrome-grayscale"}},
        {u"job-offset", {u"none", u"offset-job", u"offset-set"}},
        {u"zdrv-ui-finshing-simple-staple", {u"zdrv-20", u"zdrv-28", u"zdrv-2000"}},
        {u"zdrv-ui-finshing-hole-punch", {u"zdrv-90", u"zdrv-91", u"zdrv-holepunch-on"}},
    };
    const FeatureIdWithContext job;
    for (const auto& offer : offered) {
        const FeatureId feature{CZString(offer.feature)};
        caps.AddSupportedFeatures(job, {feature}, true);
        std::vector<ValueId> values;
        for (const char16_t* value : offer.values) values.emplace_back(feature, CZString(value));
        caps.SetSupportedValues(FeatureIdWithContext(feature), values, false);
    }
}

// With those lists offered, every family's pages show the values' words:
// no keyword on any page, and the words of print quality and output bins
// among the paper page's entries.
TEST_F(PageTour, TheFamiliesListsShowTheWordsOfTheirValues) {
    kqguitest::RegisterPrivateFeatures();
    const struct {
        const char* queue;
        std::vector<std::string> words;
    } families[] = {
        {"OBYC", {"Standard", "High Speed", "Right Middle Tray", "Grayscale"}},
        {"DG48", {"Standard", "High Speed", "Right Middle Tray"}},
        {"XALU", {"Standard", "High Speed", "Right Middle Tray"}},
        {"PUKL", {"Standard", "High Speed", "Right Middle Tray"}},
        {"VSJG", {"Right Middle Tray"}},  // its paper page lists no print quality
    };
    for (const auto& family : families) {
        const char* queueName = family.queue;
        SCOPED_TRACE(queueName);
        kqguitest::UIRuleQueue queue(queueName, OfferThePagesListsValues, nullptr, kTopAndBottomAreas, queueName);
        kqguitest::CommonSheetRun run{&queue.Manager(), &queue.Queue().Model(), &queue.Queue().Strings()};
        std::string keywords = "not shown";
        std::vector<std::string> entries;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND page = kqguitest::CurrentPage(sheet);
            for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                WCHAR name[16] = {};
                GetClassNameW(child, name, 16);
                if (CZString(name).CompareNoCase(u"ComboBox") != 0) continue;
                for (const std::string& entry : kqguitest::EntriesOf(child)) entries.push_back(entry);
            }
            kqguitest::CaptureState(sheet, std::string("lists-") + queueName);
            keywords = kqguitest::TourFaultsOnEveryPage(sheet);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(keywords, "");
        for (const std::string& word : family.words)
            EXPECT_NE(std::find(entries.begin(), entries.end(), word), entries.end()) << word;
    }
}

// The paper summary of page 6: the other families' unlabelled lines under
// the heading, QuillSP's labelled ones (its printer offers paper colours,
// so a colour line); an unset colour, type or weight reads as the family's
// default text, not a keyword; QuillSP's printer's own weight as a weight.
TEST_F(PageTour, PaperSummaryText) {
    const struct {
        const char* queue;
        bool weightUnset;
        std::u16string text;
    } cases[] = {
        {"OBYC", false, u"-8.5 x 11\r\n-Type: Use printer setting\r\n"},
        {"XALU", true, u"Size: 8.5 x 11\r\nColor: Printer default\r\nType: Printer default\r\nWeight: Printer default\r\n"},
        {"XALU", false, u"Size: 8.5 x 11\r\nColor: Printer default\r\nType: Printer default\r\nWeight: 75 g/m\u00b2\r\n"},
    };
    kqguitest::RegisterPrivateFeatures();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        kqguitest::UIRuleQueue queue(c.queue, nullptr, nullptr, kTopAndBottomAreas);
        if (c.weightUnset) {
            const FeatureIdWithContext weight = kqguitest::Path({u"media-col", u"media-weight-metric"});
            queue.Queue().Model().GetIntegerFeature(weight).SetIsSpecified(false);
        }
        kqguitest::CommonSheetRun run{&queue.Manager(), &queue.Queue().Model(), &queue.Queue().Strings()};
        std::u16string summary = u"not shown";
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND page = kqguitest::CurrentPage(sheet);
            // The summary is the page's text box; the paper size button below it
            // shows the size too.
            for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                char16_t className[16] = {};
                GetClassNameW(child, reinterpret_cast<LPWSTR>(className), 16);
                const std::u16string text = kqguitest::WindowText(child);
                if (std::u16string(className) == u"Edit" && text.find(u"8.5 x 11") != std::u16string::npos)
                    summary = text;
            }
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(Narrow(summary), Narrow(c.text));
    }
}

// Without fax (a queue without its family's product data) the LAN-fax
// features are not declared: the LAN-fax sheet cannot be made and says so,
// and the pages made for it are not left behind (the leak check of the
// sanitizer run sees them).
TEST_F(PageTour, ATabbedPopupWhosePagesRaiseLeavesNothingBehind) {
    kqguitest::BareUIRuleQueue queue("OBYC", kqguitest::OfferThePagesFeatures);
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
    EXPECT_EQ(kqguitest::ShowCommonSheetThenCancel(run), "");
    EXPECT_THROW(manager.getEventProcessor()->displayPropertySheet(35, queue.Queue().Model().GetFeatures(), nullptr,
                                                                   nullptr),
                 ZelorException);
}

// The printer catalogue's popups, by key, from the shipped Ostrel queue's
// printer root.
TEST_F(PageTour, PrinterCatalogue) {
    ShippedQueue queue("DG48", UI_MODE_PRINTER);
    kqguitest::Frame frame(queue.Model(), UI_MODE_PRINTER, 8431, 1, &queue.Strings());
    EXPECT_EQ(TourCatalogue(frame, queue.Model(), 23), "");
}

// ---- The specialised molecules of the popups ---------------------------------------------

namespace {

// The types of the molecules and of their children, at any depth.
void CollectMoleculeTypes(const std::vector<UIMolecule*>& molecules, std::set<int>& types) {
    for (const UIMolecule* molecule : molecules) {
        types.insert(molecule->getDefinition().getType());
        if (const auto* composite = dynamic_cast<const UICompositeMolecule*>(molecule)) {
            CollectMoleculeTypes(composite->getChildren(), types);
        }
    }
}

// A popup of the frame's root opened by its key: the molecule types its
// dialog created (empty when none was made), and its picture as the user
// saw it.
std::set<int> OpenedPopupTypes(kqguitest::Frame& frame, FeatureServices& features, DialogId key,
                               const std::function<void(HWND)>& check = nullptr) {
    std::set<int> types;
    const std::unique_ptr<UIContainerData> shown(frame.model.findPopupContainer(key));
    if (!shown) return types;
    {
        UIContainerData* definition = nullptr;
        const std::unique_ptr<UIPopupDialog> popup(
            frame.launcher.createPopupForDialogId(key, features.GetFeatures(), definition));
        const std::unique_ptr<UIContainerData> owned(definition);
        if (popup) CollectMoleculeTypes(popup->getMolecules(), types);
    }
    const std::u16string title = shown->getTitle().c_str();
    frame.play(key, features.GetFeatures(), title.c_str(),
               [&](HWND popup) {
                   kqguitest::CaptureState(popup, "popup-" + std::to_string(key));
                   if (check) check(popup);
               });
    return types;
}

// What the seeded queues do not offer of the features these popups show:
// the web links, image shift, copies selection, the saved job's context,
// a paper mismatch policy (which brings the answer to a type mismatch) and
// the named papers' columns.
void OfferThePopupsFeatures(ICapabilitiesIntegrator& caps) {
    OfferThePagesAndFax(caps);
    const FeatureIdWithContext job;
    for (const char16_t* keyword :
         {u"web-link-system", u"web-link-support", u"web-link-supplies", u"web-link-documentation",
          u"zdrv-image-shift-options", u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift",
          u"y-side2-image-shift", u"zdrv-image-shift-units", u"zdrv-copies-selection", u"job-password",
          u"media-mismatch-property-policy"}) {
        caps.AddSupportedFeatures(job, {FeatureId(CZString(keyword))}, true);
    }
    caps.AddSupportedFeatures(job, {FeatureId(FeatureIds::kWebLinkRegister)}, true);
    FeatureIdWithContext saveInfo;
    saveInfo.PushFeature(FeatureId(CZString(u"job-save-disposition")));
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"job-save-disposition"))}, true);
    caps.AddSupportedFeatures(saveInfo, {FeatureId(CZString(u"save-info"))}, true);
    saveInfo.PushFeature(FeatureId(CZString(u"save-info")));
    const FeatureId context{CZString(u"save-context")};
    caps.AddSupportedFeatures(saveInfo, {context}, true);
    FeatureIdWithContext saveContext = saveInfo;
    saveContext.PushFeature(context);
    caps.SetSupportedValues(saveContext, {ValueId(context, CZString(u"public")), ValueId(context, CZString(u"private"))},
                            false);
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"page-ranges"))}, true);
    // The background form the layout page's button edits.
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"forms-col"))}, true);
    caps.AddSupportedFeatures(FeatureIdWithContext(FeatureId(CZString(u"forms-col"))),
                              {FeatureId(CZString(u"form-name")), FeatureId(CZString(u"form-cycle-start"))}, true);
    // The PCL trays' scratch item, whose paper the tray popup's summary shows.
    const auto path = [](std::initializer_list<const char16_t*> keywords) {
        FeatureIdWithContext at;
        for (const char16_t* keyword : keywords) at.PushFeature(FeatureId(CZString(keyword)));
        return at;
    };
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"zdrv-ui-pcl-tray-temp-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col"}),
                              {FeatureId(CZString(u"zdrv-effective-col")), FeatureId(CZString(u"media-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col", u"zdrv-effective-col"}),
                              {FeatureId(CZString(u"media-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col", u"zdrv-effective-col", u"media-col"}),
                              {FeatureId(CZString(u"zdrv-media-size-option")), FeatureId(CZString(u"media-type"))},
                              true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col", u"media-col"}),
                              {FeatureId(CZString(u"media-color"))}, true);
    // The named papers' edit collection, whose members the named paper
    // list shows as columns: the name and the colour.
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"zdrv-new-edit-named-paper-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-new-edit-named-paper-col"}), {FeatureId(CZString(u"media-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-new-edit-named-paper-col", u"media-col"}),
                              {FeatureId(CZString(u"media-key")), FeatureId(CZString(u"media-color"))}, true);
    // The image shift's choices and its units.
    const FeatureId shift{CZString(u"zdrv-image-shift-options")};
    caps.SetSupportedValues(path({u"zdrv-image-shift-options"}),
                            {ValueId(shift, CZString(u"image-shift-independent")),
                             ValueId(shift, CZString(u"image-shift-mirror-x")),
                             ValueId(shift, CZString(u"image-shift-mirror-both"))},
                            false);
    const FeatureId shiftUnits{CZString(u"zdrv-image-shift-units")};
    caps.SetSupportedValues(path({u"zdrv-image-shift-units"}),
                            {ValueId(shiftUnits, CZString(u"drv-units-millimeters")),
                             ValueId(shiftUnits, CZString(u"drv-units-inches"))},
                            false);
    const FeatureId copies{CZString(u"zdrv-copies-selection")};
    caps.SetSupportedValues(path({u"zdrv-copies-selection"}),
                            {ValueId(copies, CZString(u"Use-Application-Copies")),
                             ValueId(copies, CZString(u"Override-Application-Copies")),
                             ValueId(copies, CZString(u"Printer-Default-Copies"))},
                            false);
}

// What a user has chosen before opening some of the popups: a custom size
// of 8.5 by 11 inches, and a secure print job (the passcodes' popup).
void ChooseBeforeThePopups(DataModelManager& features) {
    const auto at = [](std::initializer_list<const char16_t*> keywords) {
        FeatureIdWithContext feature;
        for (const char16_t* keyword : keywords) feature.PushFeature(FeatureId(CZString(keyword)));
        return feature;
    };
    features.GetDimensionFeature(at({u"zdrv-media-size-custom-width"})).SetValue(Dimension(8.5, Dimension::INCHES));
    features.GetDimensionFeature(at({u"zdrv-media-size-custom-length"})).SetValue(Dimension(11.0, Dimension::INCHES));
    const FeatureId jobType{CZString(u"zdrv-job-type")};
    features.GetOptionFeature(at({u"zdrv-job-type"})).SetValue(ValueId(jobType, CZString(u"secure-print")), true,
                                                               false);
}

struct PopupMolecules {
    DialogId key;
    std::set<int> types;  // each must be among those the popup made
    std::function<void(HWND)> check = nullptr;  // of the popup as shown
};

void ExpectPopupMolecules(kqguitest::Frame& frame, FeatureServices& features,
                          const std::vector<PopupMolecules>& cases) {
    for (const PopupMolecules& c : cases) {
        SCOPED_TRACE("popup " + std::to_string(c.key));
        const std::set<int> made = OpenedPopupTypes(frame, features, c.key, c.check);
        for (int type : c.types) EXPECT_EQ(made.count(type), 1u) << "type " << type;
    }
}

std::string TextOf(unsigned number) {
    return kqguitest::Narrow(std::u16string(TextResourceLoader::LoadStringW(number).c_str()));
}

// The shown windows of a class under popup, in z order.
std::vector<HWND> ShownOfClass(HWND popup, const char16_t* kind) {
    std::vector<HWND> found;
    for (HWND child = FindWindowExW(popup, nullptr, kind, nullptr); child != nullptr;
         child = FindWindowExW(popup, child, kind, nullptr))
        if (IsWindowVisible(child)) found.push_back(child);
    return found;
}

// The PCL trays popup as a user sees it on a printer that takes PCL paper
// source numbers: the 27 numbers listed, the source's paper and media-type
// pictures drawn, and every line of the summary labelled.
void ExpectPaperSourcePopup(HWND popup) {
    const std::vector<HWND> lists = ShownOfClass(popup, u"ListBox");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(SendMessageW(lists.front(), LB_GETCOUNT, 0, 0), 27) << "the paper source numbers";
    EXPECT_EQ(kqguitest::BlankPictures(popup), "");
    EXPECT_EQ(kqguitest::PictureFaults(popup), "");
    const std::vector<HWND> edits = ShownOfClass(popup, u"Edit");
    ASSERT_EQ(edits.size(), 1u) << "the source's paper";
    const std::string summary = kqguitest::Narrow(kqguitest::WindowText(edits.front()));
    EXPECT_FALSE(summary.empty());
    size_t start = 0;
    while (start < summary.size()) {
        size_t end = summary.find('\n', start);
        if (end == std::string::npos) end = summary.size();
        const std::string line = kqguitest::TrimmedText(summary.substr(start, end - start));
        if (!line.empty()) {
            EXPECT_NE(line.find(':'), 0u) << "a line without its label: " << line;
        }
        start = end + 1;
    }
    EXPECT_EQ(kqguitest::KeywordsShown(popup), "");
}

// The named paper list as a user sees it: the twelve columns' headings,
// the count line and the printer list's "Add to My List" button.
void ExpectNamedPaperListPopup(HWND popup) {
    const std::vector<HWND> lists = ShownOfClass(popup, u"SysListView32");
    ASSERT_EQ(lists.size(), 1u);
    std::vector<std::string> headings;
    for (int column = 0;; ++column) {
        WCHAR title[64] = {};
        LVCOLUMNW query{};
        query.mask = LVCF_TEXT;
        query.pszText = title;
        query.cchTextMax = 64;
        if (!SendMessageW(lists.front(), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&query))) break;
        headings.push_back(kqguitest::Narrow(title));
    }
    ASSERT_EQ(headings.size(), 12u) << "the named paper columns";
    for (const std::string& heading : headings) EXPECT_FALSE(heading.empty()) << "a column without its heading";
    EXPECT_EQ(headings.front(), TextOf(40919));
    std::set<std::string> shown;
    for (HWND control : ShownOfClass(popup, u"Button")) shown.insert(kqguitest::Narrow(kqguitest::WindowText(control)));
    for (HWND control : ShownOfClass(popup, u"Static")) shown.insert(kqguitest::Narrow(kqguitest::WindowText(control)));
    EXPECT_EQ(shown.count(TextOf(11030)), 1u) << "Add to My List";
    bool counted = false;
    for (const std::string& text : shown) counted = counted || text.find("papers shown") != std::string::npos;
    EXPECT_TRUE(counted) << "the count line";
    EXPECT_EQ(kqguitest::KeywordsShown(popup), "");
}

}  // namespace

// The popups whose own molecules the main catalogue places and that no
// page, area or tree row of these roots opens with a control of its own
// (a code path, a nested sheet or another popup's molecule opens them),
// each by its key on a queue, made from the shipped product data alone, of
// a family whose pages reach it. Those
// a control opens are opened by it below.
TEST_F(PageTour, MainCataloguePopupsShowTheirOwnMolecules) {
    const struct {
        const char* queue;
        int family;
        std::vector<PopupMolecules> popups;
    } cases[] = {
        {"OBYC", 8430,
         {{60, {38, 26, 23, 24, 8}}, {61, {38}}, {62, {38}}, {63, {38}}, {177, {61, 12, 16}},
          {94, {71, 20}}, {97, {54}}, {101, {58}}, {108, {56}}, {84, {59, 60}}, {112, {75}}, {241, {86}},
          {72, {72}}, {40, {64}}, {41, {41, 8, 5}}, {43, {42, 5}}, {45, {42, 5}}}},
        {"XALU", 8432,
         {{70, {48, 16}}, {88, {73, 24}}, {120, {52, 6, 15, 40}, ExpectPaperSourcePopup}, {50, {69, 19}, ExpectNamedPaperListPopup}}},
    };
    kqguitest::RegisterPrivateFeatures();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        kqguitest::UIRuleQueue queue(c.queue);
        FeatureServices& features = queue.Queue().Model();
        ChooseBeforeThePopups(queue.Queue().Model());
        kqguitest::Frame frame(features, UI_MODE_DOCUMENT, c.family, 1, &queue.Queue().Strings());
        ExpectPopupMolecules(frame, features, c.popups);
    }
}

// The accounting popups of the printer catalogue, each from the printer
// root of a shipped queue whose family's printer offers job accounting:
// each popup's job accounting group (type 39) with the children of its
// variant, the standard accounting's (Ostrel, Caldris) or the Fennic
// accounting's. No family's printer offers the network accounting alone,
// so popup 159 meets the standard accounting's variant.
TEST_F(PageTour, AccountingPopupsShowTheAccountingMolecules) {
    const struct {
        const char* queue;
        int family;
        std::vector<PopupMolecules> popups;
    } cases[] = {
        {"DG48", 8431, {{158, {39, 5, 11, 79, 80}}, {162, {83}}}},
        {"VSJG", 8434, {{159, {39, 5, 11, 80}}}},
        {"PUKL", 8433, {{160, {39, 5, 11, 81, 21, 13}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        ShippedQueue queue(c.queue, UI_MODE_PRINTER);
        kqguitest::Frame frame(queue.Model(), UI_MODE_PRINTER, c.family, 1, &queue.Strings());
        ExpectPopupMolecules(frame, queue.Model(), c.popups);
    }
}

}  // namespace page_tour_test

// ---- The popups opened as a user opens them -------------------------------------------------

namespace page_tour_test {

namespace {

// The molecule types of the popup the launcher runs, its children's too,
// read on the popup's own thread.
std::set<int> RunningPopupTypes(const UIPopupLauncher& launcher, HWND popup) {
    std::set<int> types;
    kqguitest::UIThreadCall::Run(popup, [&] {
        if (UIPopupDialog* running = launcher.getRunningPopup()) CollectMoleculeTypes(running->getMolecules(), types);
    });
    return types;
}

// A bitmap button: an owner-drawn button, which carries no caption.
bool IsBitmapButton(HWND window) {
    WCHAR kind[16] = {};
    GetClassNameW(window, kind, 16);
    return CZString(kind).CompareNoCase(u"Button") == 0 &&
           (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & 0xF) == BS_OWNERDRAW;
}

// The first visible, enabled window among window's descendants whose text
// is caption; for an empty caption the first bitmap button.
HWND ControlCaptioned(HWND window, const std::u16string& caption) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        const bool matches = caption.empty() ? IsBitmapButton(child) : kqguitest::WindowText(child) == caption;
        if (IsWindowEnabled(child) && matches) return child;
        if (HWND inner = ControlCaptioned(child, caption)) return inner;
    }
    return nullptr;
}

// Every branch of the tree opened, as the user opens each in turn.
void ExpandEveryBranch(HWND tree, HTREEITEM item) {
    for (; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        ExpandEveryBranch(tree, reinterpret_cast<HTREEITEM>(
                                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))));
    }
}

// The row of the tree-view tab whose text begins with label, counted as
// the user sees the rows once every branch is open; -1 when there is none.
int TreeRowLabelled(HWND tree, const std::u16string& label) {
    const std::vector<std::u16string> rows = kqguitest::TvAllRows(tree);
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t start = rows[i].find_first_not_of(u' ');
        if (start != std::u16string::npos && rows[i].compare(start, label.size(), label) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// What the user met on a popup a control opened.
struct MetPopup {
    bool shown = false;
    std::set<int> types;               // the molecules it made
    std::vector<std::string> entries;  // the texts of its visible edit boxes, in window order
    bool closedByEscape = false;       // Escape closed it
    std::string faults = "not read";   // what is wrong with it as shown (TourFaults)
    std::string blank;                 // its blank combo boxes (BlankCombosOfPopup)
};

// The first visible child of window of the class.
HWND FirstChildOfClass(HWND window, const char16_t* className) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR kind[32] = {};
        GetClassNameW(child, kind, 32);
        if (IsWindowVisible(child) && CZString(kind).CompareNoCase(className) == 0) return child;
    }
    return nullptr;
}

// The texts of the visible edit boxes among window's children.
std::vector<std::string> VisibleEntries(HWND window) {
    std::vector<std::string> entries;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (IsWindowVisible(child) && CZString(kind).CompareNoCase(u"Edit") == 0) {
            entries.push_back(Narrow(kqguitest::WindowText(child)));
        }
    }
    return entries;
}

// The popup titled title, once open: its molecule types, its picture, then
// Escape, which must close it; owner is the window the popup returns to;
// act runs on the popup before Escape.
MetPopup MeetPopup(const UIPopupLauncher& launcher, HWND owner, const std::u16string& title, DialogId key,
                   const std::function<void(HWND)>& act = nullptr) {
    MetPopup met;
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kUserWait);
    if (popup == nullptr) return met;
    PlatformWaitForIdle(popup, kUserWait);
    met.shown = true;
    met.types = RunningPopupTypes(launcher, popup);
    met.entries = VisibleEntries(popup);
    met.faults = kqguitest::TourFaults(popup);
    if (kqguitest::HoldsOnlyItsButtons(popup)) met.faults += "holds only its buttons\n";
    met.blank = kqguitest::BlankCombosOfPopup(popup);
    kqguitest::CaptureState(popup, "opened-" + std::to_string(key));
    if (act) {
        act(popup);
        PlatformWaitForIdle(owner, kUserWait);
        if (!IsWindow(popup)) return met;
        // What the work shows (a list filled only after a choice) is checked too.
        const std::string worked = kqguitest::TourFaults(popup);
        if (!worked.empty()) met.faults += "once worked: " + worked;
    }
    PlatformPressKey(popup, VK_ESCAPE);
    PlatformWaitForIdle(owner, kUserWait);
    met.closedByEscape = !IsWindow(popup);
    if (!met.closedByEscape) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    return met;
}

// A popup and the control of a page (its caption) or of the tree-view tab
// (its row's label) that opens it.
struct ControlOpener {
    std::u16string caption;
    bool treeRow;
    DialogId key;
    std::u16string title;
    std::set<int> types;  // each must be among those the popup made
    std::vector<std::string> entries = {};  // what its edit boxes show, when given
    // Then done on the popup before Escape, its result checked on the user's thread.
    std::function<void(HWND)> act = nullptr;
    bool actConfirms = false;  // act closes the popup with OK: no Escape then
};

// What a popup chosen from a menu did to the model: worked and cancelled,
// what it left changed (nothing, when right); worked and confirmed, what
// the work changed while it was open and what of that OK did not keep.
struct MenuRounds {
    bool ran = false;
    std::string leftByCancel = "not cancelled";
    std::string worked;
    std::string lostByOk = "not confirmed";
    bool closedByOk = false;
};

std::vector<std::string> Snapshot(HWND window, DataModelFeatureServices& model) {
    std::vector<std::string> lines;
    kqguitest::UIThreadCall::Run(window, [&] { lines = kqguitest::SettingsSnapshot(model); });
    return lines;
}

// The lines of from that to does not hold, each after mark.
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& to, const char* mark) {
    const std::set<std::string> held(to.begin(), to.end());
    std::string text;
    for (const std::string& line : from)
        if (held.count(line) == 0) text += std::string(mark) + line + "\n";
    return text;
}

// The opener's popup opened twice by open (told the round, "cancel" or
// "ok"; false when it opened nothing): each time its controls worked as a
// user works them, then Cancel the first time and OK the second.
MenuRounds WorkAndCloseOpened(HWND sheet, const std::function<bool(const char*)>& open, const ControlOpener& opener,
                              DataModelFeatureServices& model, bool clickIntoEdits) {
    MenuRounds rounds;
    const std::vector<std::string> first = Snapshot(sheet, model);
    if (!open("cancel")) return rounds;
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", opener.title.c_str(), -1, kUserWait);
    if (popup == nullptr) return rounds;
    PlatformWaitForIdle(popup, kUserWait);
    kqguitest::WorkTheControls(popup, clickIntoEdits);
    if (IsWindow(popup)) kqguitest::CaptureState(popup, "worked-" + std::to_string(opener.key));
    if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(sheet, kUserWait / 50);
    PlatformWaitForIdle(sheet, kUserWait);
    rounds.leftByCancel = kqguitest::SnapshotDifference(first, Snapshot(sheet, model));

    const std::vector<std::string> before = Snapshot(sheet, model);
    if (!open("ok")) return rounds;
    popup = PlatformWaitForWindow(nullptr, u"#32770", opener.title.c_str(), -1, kUserWait);
    if (popup == nullptr) return rounds;
    PlatformWaitForIdle(popup, kUserWait);
    kqguitest::WorkTheControls(popup, clickIntoEdits);
    if (!IsWindow(popup)) return rounds;
    const std::vector<std::string> during = Snapshot(popup, model);
    rounds.worked = kqguitest::SnapshotDifference(before, during);
    PlatformClick(ControlCaptioned(popup, u"OK"));
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(sheet, kUserWait / 50);
    rounds.closedByOk = !IsWindow(popup);
    if (!rounds.closedByOk) {
        kqguitest::CancelDialogsOver(popup);
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(sheet, kUserWait / 50);
    }
    PlatformWaitForIdle(sheet, kUserWait);
    const std::vector<std::string> after = Snapshot(sheet, model);
    // What the work added is still there, and what it took away stays away.
    std::vector<std::string> added, taken;
    const std::set<std::string> had(before.begin(), before.end()), has(during.begin(), during.end());
    for (const std::string& line : during)
        if (had.count(line) == 0) added.push_back(line);
    for (const std::string& line : before)
        if (has.count(line) == 0) taken.push_back(line);
    rounds.lostByOk = Missing(added, after, "- ");
    const std::set<std::string> now(after.begin(), after.end());
    for (const std::string& line : taken)
        if (now.count(line) != 0) rounds.lostByOk += "+ " + line + "\n";
    rounds.ran = true;
    return rounds;
}

// The lines of a snapshot difference but those of the watermark editor's
// mode, which the editor's opener sets and its OK clears.
std::string WithoutModes(const std::string& difference) {
    std::istringstream lines(difference);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.find("/zdrv-priv-ui-wm = ") == std::string::npos) kept += line + "\n";
    return kept;
}

// Each opener's rounds: Cancel left nothing, OK closed the popup and kept
// what was worked.
void ExpectRounds(const std::map<DialogId, MenuRounds>& rounds, const std::vector<ControlOpener>& openers,
                  const char* again) {
    for (const ControlOpener& opener : openers) {
        if (opener.act) continue;
        SCOPED_TRACE("popup " + std::to_string(opener.key) + " from '" + Narrow(opener.caption) + "'");
        const auto found = rounds.find(opener.key);
        ASSERT_NE(found, rounds.end()) << "not worked";
        EXPECT_TRUE(found->second.ran) << again;
        EXPECT_EQ(found->second.leftByCancel, "") << "Cancel left a change";
        EXPECT_TRUE(found->second.closedByOk) << "OK did not close it";
        EXPECT_EQ(WithoutModes(found->second.lostByOk), "") << "OK did not keep what was worked:\n"
                                                            << found->second.worked;
    }
}

// The opener's control found on a page of the sheet and clicked (a tree
// row chosen and its button pressed); false when no page shows it.
bool ClickTheOpener(HWND sheet, const ControlOpener& opener) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        if (opener.treeRow) {
            HWND tree = GetDlgItem(page, kTreeViewId);
            if (tree == nullptr) continue;
            ExpandEveryBranch(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
            PlatformWaitForIdle(sheet, kUserWait);
            const int row = TreeRowLabelled(tree, opener.caption);
            if (row < 0) continue;
            if (!PlatformChooseItem(tree, row)) continue;
            PlatformWaitForIdle(sheet, kUserWait);
            PlatformClick(GetDlgItem(tree, kTreeViewPushButtonId));
        } else {
            HWND control = ControlCaptioned(page, opener.caption);
            if (control == nullptr) continue;
            // A click as the mouse makes it: the popup it opens runs on
            // while this thread goes on.
            PlatformClick(control);
        }
        return true;
    }
    return false;
}

// On the sheet, each opener's control found on its page and clicked (a
// tree row chosen and its button pressed), the popup met; by key.
std::map<DialogId, MetPopup> OpenFromTheControls(const UIPopupLauncher& launcher, HWND sheet,
                                                 const std::vector<ControlOpener>& openers) {
    std::map<DialogId, MetPopup> met;
    for (const ControlOpener& opener : openers)
        if (ClickTheOpener(sheet, opener))
            met[opener.key] = MeetPopup(launcher, sheet, opener.title, opener.key, opener.act);
    return met;
}

void ExpectMet(const std::map<DialogId, MetPopup>& met, const std::vector<ControlOpener>& openers) {
    for (const ControlOpener& opener : openers) {
        SCOPED_TRACE("popup " + std::to_string(opener.key) + " from '" + Narrow(opener.caption) + "'");
        const auto found = met.find(opener.key);
        ASSERT_NE(found, met.end()) << "no control opens it";
        EXPECT_TRUE(found->second.shown);
        EXPECT_EQ(found->second.faults, "");
        EXPECT_EQ(UnlistedBlankCombos(opener.key, found->second.blank), "") << found->second.blank;
        if (!opener.actConfirms) {
            EXPECT_TRUE(found->second.closedByEscape);
        }
        for (int type : opener.types) EXPECT_EQ(found->second.types.count(type), 1u) << "type " << type;
        if (!opener.entries.empty()) {
            EXPECT_EQ(found->second.entries, opener.entries);
        }
    }
}

// The data model of the sheet being toured, for the openers' checks.
FeatureServices* g_tourFeatures = nullptr;

// The document sheet of a queue made from the shipped product data alone,
// the openers' popups opened from their controls.
void OpenOnTheDocumentSheet(const char* queueName, const std::vector<ControlOpener>& openers) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, kTopAndBottomAreas, queueName);
    g_tourFeatures = &queue.Queue().Model();
    ChooseBeforeThePopups(queue.Queue().Model());
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
    std::map<DialogId, MetPopup> met;
    std::map<DialogId, MenuRounds> rounds;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            met = OpenFromTheControls(*manager.getPopupLauncher(), sheet, openers);
            // Each popup met and without work of its own opened again from
            // its control, worked and cancelled, then worked and confirmed.
            for (const ControlOpener& opener : openers)
                if (!opener.act && met.count(opener.key) != 0)
                    rounds[opener.key] = WorkAndCloseOpened(
                        sheet, [&](const char*) { return ClickTheOpener(sheet, opener); }, opener,
                        queue.Queue().Model(), false);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        120000);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    ExpectMet(met, openers);
    ExpectRounds(rounds, openers, "not opened again from its control");
}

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
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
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
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
    const std::vector<ControlOpener> openers{
        {u"More adjustments...", false, 195, u"More Color Adjustments", {78}}};
    std::map<DialogId, MetPopup> met;
    bool nestedShown = false;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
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
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        60000);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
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
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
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
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            met = OpenFromTheControls(*shown.getPopupLauncher(), sheet, openers);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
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

}  // namespace page_tour_test

// ---- The popups the menus open ----------------------------------------------------------

namespace page_tour_test {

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
    std::vector<UIMolecule*> molecules;
    for (UITab* page : manager.getTabManager()->getPages())
        molecules.insert(molecules.end(), page->getMolecules().begin(), page->getMolecules().end());
    for (UIOffTab* area : manager.getTabManager()->getOffTabs())
        molecules.insert(molecules.end(), area->getMolecules().begin(), area->getMolecules().end());
    for (UIMolecule* molecule : molecules) {
        auto* menu = dynamic_cast<UIMenuMolecule*>(molecule);
        if (menu != nullptr && molecule->getDefinition().getType() == type) return menu;
    }
    return nullptr;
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
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
    std::map<DialogId, MetPopup> met;
    std::map<DialogId, MenuRounds> rounds;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            met = OpenFromTheMenu(manager, sheet, type, openers, &queue.Queue().Model(), &rounds, std::string(),
                                  clickIntoEdits);
            if (then) then(manager, sheet);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        120000);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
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
    kqguitest::CommonSheetRun run{&manager, &queue.Queue().Model(), &queue.Queue().Strings()};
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

// The settings file as the sheet's export writes it.
std::string SettingsFile(DataModelFeatureServices& model) {
    ByteBuffer out;
    model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    return std::string(out.begin(), out.end());
}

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

std::unique_ptr<AttributeBytesListTranslator> JobSettingsTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

Kept KeptBy(DataModelFeatureServices& model) { return {JobSettingsTranslator(model)->ExportSettings(), SettingsFile(model)}; }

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
            kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
            PlatformScriptedUser user(
                [&] {
                    HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
                    if (sheet == nullptr) return;
                    PlatformWaitForIdle(sheet, kUserWait);
                    OpenFromTheMenu(manager, sheet, kPaperMenuType, {opener}, nullptr, nullptr, "read-back-");
                    PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
                },
                60000);
            DWORD result = 0;
            CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
            const bool faultless = user.Finish().empty();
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
        EXPECT_EQ(SettingsFile(model).find("<cover-front"), std::string::npos) << "a cover before any was chosen";
        ASSERT_TRUE(ConfirmedFromThePaperMenu(queue, {opener})) << "OK did not close the sheet";
        EXPECT_TRUE(ModelHolds(model, answers));
        ASSERT_NO_THROW(file = SettingsFile(model));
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

// The bitmap button right above the visible label text in window (the
// special pages' buttons carry their words below them); null when none.
HWND BitmapButtonAbove(HWND window, const std::u16string& label) {
    for (HWND text : kqguitest::VisibleDescendantsOfClass(window, u"Static")) {
        if (kqguitest::WindowText(text) != label) continue;
        RECT below{};
        GetWindowRect(text, &below);
        for (HWND button : kqguitest::VisibleDescendantsOfClass(window, u"Button")) {
            RECT box{};
            GetWindowRect(button, &box);
            if (IsBitmapButton(button) && box.bottom <= below.top && below.top - box.bottom < 8 &&
                box.left < below.right && below.left < box.right)
                return button;
        }
    }
    return nullptr;
}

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

// The sheet's Special Pages page brought to the front, as a user clicks its tab.
void ShowTheSpecialPagesPage(HWND sheet) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab)
        if (kqguitest::TabTitle(sheet, tab) == u"Special Pages") PostMessageW(sheet, PSM_SETCURSEL, tab, 0);
    PlatformWaitForIdle(sheet, kUserWait);
}

// The popup a button of the Special Pages page opens, clicked as a user
// does; null when the page, the button or the popup is not there.
HWND OpenFromTheSpecialPagesPage(HWND sheet, const std::u16string& button, const char16_t* title) {
    ShowTheSpecialPagesPage(sheet);
    HWND opener = BitmapButtonAbove(kqguitest::CurrentPage(sheet), button);
    if (opener == nullptr) return nullptr;
    PlatformClick(opener);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kUserWait);
    if (popup != nullptr) PlatformWaitForIdle(popup, kUserWait);
    return popup;
}

// The settings file read into a new queue of the family.
void ImportSettingsFile(DataModelFeatureServices& model, const std::string& file) {
    model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(file.data()),
                                      static_cast<unsigned long>(file.size())),
                           AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
}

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
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            ShowTheSpecialPagesPage(sheet);
            HWND page = kqguitest::CurrentPage(sheet);
            rowsBefore = SpecialPagesRows(manager, sheet);
            kqguitest::CaptureState(sheet, "special-pages");
            HWND button = BitmapButtonAbove(page, u"Exceptions...");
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
        ASSERT_NO_THROW(file = SettingsFile(model));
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
        ImportSettingsFile(model, file);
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
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenFromTheSpecialPagesPage(sheet, u"Exceptions...", u"Add Page Exception");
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
        ASSERT_NO_THROW(file = SettingsFile(model));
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
        ImportSettingsFile(model, file);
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
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            ShowTheSpecialPagesPage(sheet);
            HWND button = BitmapButtonAbove(kqguitest::CurrentPage(sheet), u"Exceptions...");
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
        ASSERT_NO_THROW(file = SettingsFile(model));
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
        ImportSettingsFile(model, file);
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
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        PlatformScriptedUser user(
            [&] {
                HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
                if (sheet == nullptr) return;
                ShowTheSpecialPagesPage(sheet);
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
        kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenFromTheSpecialPagesPage(sheet, u"Exceptions...", u"Add Page Exception");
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
        ASSERT_NO_THROW(file = SettingsFile(model));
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
        ImportSettingsFile(model, file);
        if (model.GetListOfValues(exceptions).GetNumItems() != 1) return 10;
        if (FirstItemOption(model, u"page-overrides", {u"sides"}) != kChosen) return 11;
        return model.GetOptionFeature(jobSides).GetValue().GetValueEnum() == kChosen ? 12 : 0;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

// On the Ostrel printer's shipped queue, the paper type and the number of
// sheets chosen for an insert are the insert's: the job's paper type stays
// as it was, the settings file carries both in the insert, and a new
// process that reads the file has them there.
TEST_F(PageTour, AnInsertsPaperTypeAndCountAreKeptInTheInsertAfterOkAndInANewProcess) {
    kqguitest::RegisterPrivateFeatures();
    const FeatureIdWithContext inserts = PathOf({u"insert-sheet"});
    const FeatureIdWithContext jobType = PathOf({u"zdrv-effective-col", u"media-col", u"media-type"});
    constexpr int kChosen = static_cast<int>(ValueIds::kMediaType_Cardstock);
    int jobBefore = -1, jobAfter = -1, chosenAfter = -1;
    std::u16string countShown;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        jobBefore = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
        kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenFromTheSpecialPagesPage(sheet, u"Inserts...", u"Add Inserts");
            ASSERT_NE(popup, nullptr) << "no inserts popup";
            kqguitest::CaptureState(popup, "inserts-opened");
            HWND pages = kqguitest::ControlBelow(popup, u"Insert after pages", u"Edit");
            ASSERT_NE(pages, nullptr) << "no pages box";
            PlatformClick(pages);
            PlatformType(pages, u"3");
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
            chosenAfter = ChosenValue(type);
            countShown = kqguitest::WindowText(count);
            kqguitest::CaptureState(popup, "insert-filled");
            PlatformClick(ControlCaptioned(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the inserts popup";
            kqguitest::CaptureState(sheet, "special-pages-with-insert");
        });
        EXPECT_EQ(faults, "");
        jobAfter = model.GetOptionFeature(jobType).GetValue().GetValueEnum();
        EXPECT_EQ(model.GetListOfValues(inserts).GetNumItems(), 1u);
        EXPECT_EQ(FirstItemOption(model, u"insert-sheet", {u"media-col", u"media-type"}), kChosen);
        ASSERT_NO_THROW(file = SettingsFile(model));
    }
    EXPECT_EQ(chosenAfter, kChosen) << "the chosen type went back";
    EXPECT_EQ(Narrow(countShown), "2");
    EXPECT_EQ(jobAfter, jobBefore) << "the insert's paper type changed the job's";
    const std::string insert = ElementOf(file, "insert-sheet");
    EXPECT_NE(insert.find("cardstock"), std::string::npos) << file;
    EXPECT_NE(insert.find("<insert-count syntax=\"integer\">2</insert-count>"), std::string::npos) << file;
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kOstrel, nullptr, nullptr, kTopAndBottomAreas, kOstrel);
        DataModelFeatureServices& model = queue.Queue().Model();
        ImportSettingsFile(model, file);
        if (model.GetListOfValues(inserts).GetNumItems() != 1) return 10;
        if (FirstItemOption(model, u"insert-sheet", {u"media-col", u"media-type"}) != kChosen) return 11;
        const std::string again = ElementOf(SettingsFile(model), "insert-sheet");
        return again.find("<insert-count syntax=\"integer\">2</insert-count>") != std::string::npos ? 0 : 12;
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
        kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenFromTheSpecialPagesPage(sheet, u"Covers...", u"Covers");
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
        ASSERT_NO_THROW(file = SettingsFile(model));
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
                ImportSettingsFile(model, file);
                if (ElementOf(SettingsFile(model), "cover-front").empty()) {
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
                kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
                const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                    ShowTheSpecialPagesPage(sheet);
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
        ASSERT_NO_THROW(file = SettingsFile(model));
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
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 0u) << SettingsFile(model);
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenFromTheSpecialPagesPage(sheet, u"Exceptions...", u"Add Page Exception");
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
        ASSERT_NO_THROW(file = SettingsFile(model));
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
        std::string file = SettingsFile(model);
        const std::size_t end = file.rfind("</");
        ASSERT_NE(end, std::string::npos);
        const std::size_t category = file.rfind("</", end - 1);
        ASSERT_NE(category, std::string::npos) << file;
        file.insert(category, pageless);
        ASSERT_NO_THROW(ImportSettingsFile(model, file)) << file;
        EXPECT_EQ(model.GetListOfValues(exceptions).GetNumItems(), 1u) << "the exception is kept in the settings";
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            ShowTheSpecialPagesPage(sheet);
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

// The entry of the menu, at any depth, that reads text: its command; 0 when
// none does.
int ItemReading(const UIPopupMenu& menu, const std::u16string& text) {
    for (const auto& item : menu.getItems()) {
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() == nullptr) continue;
            if (const int found = ItemReading(*submenu->getChild(), text)) return found;
            continue;
        }
        if ((item->getFlags() & MF_GRAYED) == 0 && std::u16string(item->getText().c_str()) == text)
            return item->getCommandId();
    }
    return 0;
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
        if (menu->getMenu() != nullptr) command = ItemReading(*menu->getMenu(), text);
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
            kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
            const std::string sheetFaults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                HWND popup = OpenFromTheSpecialPagesPage(sheet, c.button, c.title);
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
            ASSERT_NO_THROW(file = SettingsFile(model));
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
                    ImportSettingsFile(model, file);
                    std::vector<std::string> again;
                    kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
                    const std::string sheetFaults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                        ShowTheSpecialPagesPage(sheet);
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
    ASSERT_NO_THROW(file = SettingsFile(model));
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
        ASSERT_NO_THROW(file = SettingsFile(model));
    }
    for (const auto& s : shifts) EXPECT_NE(file.find(Narrow(std::u16string(s.feature))), std::string::npos) << file;
    const auto readBack = [&](int) {
        int answer = 19;
        std::thread([&] {
            try {
                kqguitest::RegisterPrivateFeatures();
                kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, kTopAndBottomAreas, "XALU");
                DataModelFeatureServices& model = queue.Queue().Model();
                ImportSettingsFile(model, file);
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

}  // namespace page_tour_test


// ---- The effect tour: every control, worked, reaches what the job gets ----------------------

namespace page_tour_test {

namespace {

using kqguitest::AllDescendants;
using kqguitest::UsableControl;
using kqguitest::WindowClass;

// The family of each shipped queue.
std::string FamilyOf(const std::string& queue) {
    static const std::map<std::string, std::string> families = {
        {"OBYC", "Quenta"}, {"DG48", "Ostrel"}, {"XALU", "QuillSP"}, {"PUKL", "Fennic"}, {"VSJG", "Caldris"}};
    static const std::map<int, std::string> byNumber = {
        {8430, "Quenta"}, {8431, "Ostrel"}, {8432, "QuillSP"}, {8433, "Fennic"}, {8434, "Caldris"}};
    if (queue.rfind("line:", 0) == 0) {
        const auto family = byNumber.find(kqrules::ReadShippedLine(queue.substr(5)).family);
        return family != byNumber.end() ? family->second : queue;
    }
    const auto found = families.find(queue);
    return found != families.end() ? found->second : queue;
}

// The swept product lines (kqtest::SweptLineIds) of a family (8430 to 8434).
std::vector<std::string> SweptLinesOf(int family) {
    std::vector<std::string> lines;
    for (const std::string& id : kqtest::SweptLineIds(KQ_PRODUCT_TABLES))
        if (kqrules::ReadShippedLine(id).family == family) lines.push_back(id);
    return lines;
}

// A control the tour names apart: its family ("*": every family), a text
// the path to it holds (page and popup titles, " > " between; "": any), its
// label (a popup's opener stands for the popup and all it holds; a popup's
// title for what the tour finds of the popup as a whole), and why. A place
// written "=Title" is that page itself, not what opens from it.
struct NamedControl {
    const char* family;
    const char* where;
    const char* label;
    const char* reason;
};

// Popups a control opens that the tour does not reach on the family's
// shipped queue (no shown, enabled control opens them), with what was found.
const struct {
    const char* family;
    DialogId key;
    const char* reason;
} kUnreached[] = {
    {"Quenta", 42, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Quenta", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"Ostrel", 44, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Ostrel", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"Ostrel", 128, "Special Pages' Covers... opens 130; the opener of 128 stays hidden"},
    {"Ostrel", 134, "Special Pages' Inserts... opens 137; the opener of 134 stays hidden"},
    {"QuillSP", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"QuillSP", 128, "Special Pages' Covers... opens 132; the opener of 128 stays hidden"},
    {"QuillSP", 140, "the exceptions' Add... opens the tabbed popup 28 of the same title, \"Add Page Exception\""},
    {"Fennic", 46, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Fennic", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"Fennic", 128, "Special Pages' Covers... opens 130; the opener of 128 stays hidden"},
    {"Fennic", 134, "Special Pages' Inserts... opens 137; the opener of 134 stays hidden"},
    {"Fennic", 187, "the Color page's Color adjustments... stays hidden and disabled on the shipped queue"},
    {"Caldris", 44, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Caldris", 116, "the opener of 116 stays hidden"},
    {"Caldris", 128, "Special Pages' Covers... opens 249; the opener of 128 stays hidden"},
    {"Caldris", 134, "Special Pages' Inserts... opens 137; the opener of 134 stays hidden"},
    {"Caldris", 186, "the Color page's colour options button stays hidden (no colour choice on the PCL XL model)"},
    {"Caldris", 219, "the Layout page's Booklet options... stays disabled on the shipped queue"},
};

bool Unreached(const std::string& family, DialogId key) {
    for (const auto& row : kUnreached)
        if (family == row.family && key == row.key) return true;
    return false;
}

// Controls a user works whose choice is kept in the user interface
// alone (the job carries none of it), and why.
const NamedControl kWithoutEffect[] = {
    {"*", "", "Show the preview", "shows or hides the colour preview on the page; the job carries no such choice"},
    {"*", "Watermark", "Center", "puts the watermark in the middle of the page, where it stands until moved"},
    {"*", "", "...", "opens the recent-names menu, whose last entry stands for a name of the user's own and "
                     "leaves the box to be typed in"},
    {"Fennic", "> Covers", "Back cover tray", "with the back cover off, the box stays enabled on this model and its "
                                              "tray names no cover the job has"},
    {"QuillSP", "=Paper", "Paper weight (g/m\xB2):", "on a line without the productivity pack each weight group holds "
                                                     "one weight: a weight typed one more or less stays in its group"},
    {"*", "=Advanced", "Restore defaults", "on the settings as shipped, which are the defaults, it changes no job "
                                           "feature; the saved settings' name is marked changed, as after any change"},
};

// Popups that end Cancel, Escape and the close box as OK (the choice
// is kept) and keeps OK disabled until the popup holds a usable choice, by
// title.
const NamedControl kCancelKeeps[] = {
    {"QuillSP", "", "Named Paper List", "the named paper list: its OK waits for a usable paper chosen, its Cancel "
                                        "keeps the list chosen"},
};

// Controls that show something other than the value chosen once it
// is kept (the check of what they show after the work, and in a new process,
// does not apply; their effect on the job still does).
const NamedControl kShownApart[] = {
    {"*", "Custom Paper Type", "Paper type", "the box shows the effective paper type, which a typed name the printer "
                                             "does not list leaves unspecified; the job's own type keeps the name"},
    {"QuillSP", "New Named Paper", "", "the dialog edits a buffer emptied once the paper is saved in the user's "
                                       "list, where a new process finds it"},
};

// Controls that show a message box as what they do.
const NamedControl kShowsAMessage[] = {
    {"", "", "", ""},  // none yet
};

// What a popup changes besides the collection it edits, by that
// collection: the settings and why.
const struct {
    const char* collection;
    const char* setting;
    const char* reason;
} kBesidesItsCollection[] = {
    {"/cover-front", "/zdrv-cover-options", "the covers popups set which covers the job has, kept in step with both"},
    {"/cover-front", "/cover-back", "the covers popups edit the back cover beside the front cover they are handed"},
};

bool Names(const NamedControl& row, const std::string& family, const std::string& where, const std::string& label) {
    const bool exactly = row.where[0] == '=';
    return (std::string(row.family) == "*" || family == row.family) &&
           (row.where[0] == '\0' || (exactly ? where == row.where + 1 : where.find(row.where) != std::string::npos)) &&
           (row.label[0] == '\0' ? row.where[0] != '\0' : label == row.label);
}

const NamedControl* Named(const NamedControl* begin, const NamedControl* end, const std::string& family,
                          const std::string& where, const std::string& label) {
    for (const NamedControl* row = begin; row != end; ++row)
        if (row->reason[0] != '\0' && Names(*row, family, where, label)) return row;
    return nullptr;
}


// ---- What the job gets ----

// The user's watermark stores, print and LAN fax, which the watermark
// editor writes and printing reads; none when the user's folder is unknown.
std::vector<std::u16string> WatermarkStores() {
    try {
        const CZString folder = User(CZString(u"PrinterDriver")).GetUserApplicationDirectory() + u"\\Zelor";
        return {std::u16string((folder + u"\\ZlrWmV5.ini").c_str()), std::u16string((folder + u"\\ZlrFaxWmV5.ini").c_str())};
    } catch (const ExceptionUserFailure&) {
        return {};
    }
}

// Both stores' text, each after a "== print" or "== fax" line.
std::string WatermarkStoreText() {
    std::string text;
    const char* names[] = {"print", "fax"};
    const std::vector<std::u16string> stores = WatermarkStores();
    for (size_t i = 0; i < stores.size() && i < 2; ++i) text += std::string("== ") + names[i] + "\n" + kqtest::GetFile(stores[i]);
    return text;
}

// The stores removed, so that a queue made next starts with the store a
// new user has.
void ForgetWatermarkStores() {
    for (const std::u16string& path : WatermarkStores()) {
        SetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str()), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(reinterpret_cast<LPCWSTR>(path.c_str()));
    }
}

// The sections of the stores' text, "print [1]" and so on, with their lines.
std::map<std::string, std::string> StoreSections(const std::string& stores) {
    std::map<std::string, std::string> sections;
    std::istringstream lines(stores);
    std::string store, section;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 3, "== ") == 0) {
            store = line.substr(3);
            section.clear();
            continue;
        }
        if (!line.empty() && line[0] == '[') {
            section = line;
            std::transform(section.begin(), section.end(), section.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
            sections[store + " " + section];
            continue;
        }
        if (!line.empty()) sections[store + " " + section] += line + "\n";
    }
    return sections;
}

// The watermarks the stores' two texts hold differently ([General], which
// hands out the ids, aside), joined by ", "; empty when none.
std::string ChangedWatermarks(const std::string& before, const std::string& after, int* count = nullptr) {
    const std::map<std::string, std::string> a = StoreSections(before), b = StoreSections(after);
    std::set<std::string> names;
    for (const auto& section : a) names.insert(section.first);
    for (const auto& section : b) names.insert(section.first);
    std::string changed;
    int changes = 0;
    for (const std::string& name : names) {
        if (name.find("[general]") != std::string::npos) continue;
        const auto x = a.find(name), y = b.find(name);
        if (x != a.end() && y != b.end() && x->second == y->second) continue;
        changed += (changed.empty() ? "" : ", ") + name + (x == a.end() ? " added" : y == b.end() ? " removed" : "");
        ++changes;
    }
    if (count != nullptr) *count = changes;
    return changed;
}

// The device mode a host reads of the sheet's settings (its public part and
// the driver's private part), as bytes.
std::string DeviceModeOf(DataModelFeatureServices& model) {
    const std::vector<BYTE> bytes = kqguitest::HostDevMode(model);
    return std::string(bytes.begin(), bytes.end());
}

// A device mode a host hands a new process, taken into its model.
void ImportDeviceMode(DataModelFeatureServices& model, const std::string& deviceMode) {
    if (!deviceMode.empty()) kqguitest::LoadHostDevMode(model, std::vector<BYTE>(deviceMode.begin(), deviceMode.end()));
}

bool IsTheUIsOwn(const std::string& line);

// The keyword of the feature a record holds; empty for another record.
std::string RecordKeyword(const AttributeBytes& record) {
    const AttributeBytesId& id = record.GetAttributeBytesId();
    if (const auto* named = dynamic_cast<const AttributeBytesNewFeatureId*>(&id))
        return kqguitest::SnapshotText(named->GetNewFeatureId());
    if (const auto* numbered = dynamic_cast<const AttributeBytesFeatureId*>(&id)) {
        try {
            return kqguitest::SnapshotText(
                FeatureId(static_cast<DataModelIds::tagFeatureEnum>(numbered->GetFeatureId())).GetAsCpssString());
        } catch (...) {
            return std::string();
        }
    }
    return std::string();
}

// Whether a record of the user's preferences holds one of the user's
// preferences proper: the preferences a host keeps also carry the UI's own
// features (its working state and copies), of which only the recently used
// names are the user's. Known by feature, once.
bool UsersOwnPreference(const AttributeBytes& record) {
    static std::mutex lock;
    static std::map<std::string, bool> known;
    const AttributeBytesId& id = record.GetAttributeBytesId();
    std::string key;
    if (const auto* named = dynamic_cast<const AttributeBytesNewFeatureId*>(&id))
        key = kqguitest::SnapshotText(named->GetNewFeatureId());
    else if (const auto* numbered = dynamic_cast<const AttributeBytesFeatureId*>(&id))
        key = "#" + std::to_string(numbered->GetFeatureId());
    std::lock_guard<std::mutex> one(lock);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    const std::string keyword = RecordKeyword(record);
    return known[key] = keyword.compare(0, 14, "zdrv-priv-mru-") == 0 || !IsTheUIsOwn("/" + keyword + " ");
}

// The records of a list by their bytes (a list written again may hold
// them in another order); of the user's preferences only those
// UsersOwnPreference keeps.
std::multiset<std::string> RecordsOf(const AttributeBytesRawList& list, bool preferences) {
    std::multiset<std::string> records;
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it);) {
        const auto& record = list.GetNextAttributeBytes(*it);
        if (preferences && !UsersOwnPreference(record)) continue;
        const ByteBuffer bytes = record.GetAttributeBytesState();
        records.insert(std::string(bytes.begin(), bytes.end()));
    }
    return records;
}

// The records of the first list the second does not hold, as they read,
// each after sign; at most limit of them.
std::string RecordsOnlyIn(const AttributeBytesRawList& list, const std::multiset<std::string>& other, bool preferences,
                          const char* sign, int limit) {
    std::string text;
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it) && limit > 0;) {
        const auto& record = list.GetNextAttributeBytes(*it);
        if (preferences && !UsersOwnPreference(record)) continue;
        const ByteBuffer bytes = record.GetAttributeBytesState();
        if (other.count(std::string(bytes.begin(), bytes.end())) != 0) continue;
        text += std::string("    ") + sign + kqguitest::SnapshotText(record.GetDumpDisplayString(false)).substr(0, 160) + "\n";
        --limit;
    }
    return text;
}

// The records only one of two lists holds (their records by RecordsOf), as
// they read ("-" before, "+" after), a few of them; empty when they hold
// the same.
std::string RecordsDifference(const AttributeBytesRawList& before, const std::multiset<std::string>& a,
                              const AttributeBytesRawList& after, const std::multiset<std::string>& b,
                              bool preferences = false) {
    if (a == b) return std::string();
    return RecordsOnlyIn(before, b, preferences, "- ", 4) + RecordsOnlyIn(after, a, preferences, "+ ", 4);
}

// What the job gets at one moment: the model's settings as lines, the
// settings file, the job's ticket, the printer's settings, the user's
// preferences, the watermark stores and the device mode.
struct JobState {
    std::vector<std::string> settings;
    std::string file;
    AttributeBytesRawList ticket;
    AttributeBytesRawList device;       // the printer's settings the printer sheet keeps
    AttributeBytesRawList preferences;  // the user's preferences
    std::string watermarks;             // the user's watermark stores (WatermarkStoreText)
    std::string deviceMode;             // the device mode a host reads (DeviceModeOf)
    // The three lists' records (RecordsOf), to compare states by.
    std::multiset<std::string> ticketRecords, deviceRecords, preferenceRecords;
};

std::unique_ptr<AttributeBytesListTranslator> PreferencesTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_USER_PREFERENCE_FEATURES,
                                                 DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
}

std::unique_ptr<AttributeBytesListTranslator> DeviceSettingsTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVICE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

JobState WhatTheJobGets(DataModelFeatureServices& model) {
    JobState state;
    state.settings = kqguitest::SettingsSnapshot(model);
    state.file = SettingsFile(model);
    state.ticket = JobSettingsTranslator(model)->ExportSettings();
    state.device = DeviceSettingsTranslator(model)->ExportSettings();
    state.preferences = PreferencesTranslator(model)->ExportSettings();
    state.watermarks = WatermarkStoreText();
    state.deviceMode = DeviceModeOf(model);
    state.ticketRecords = RecordsOf(state.ticket, false);
    state.deviceRecords = RecordsOf(state.device, false);
    state.preferenceRecords = RecordsOf(state.preferences, true);
    return state;
}

JobState JobStateOf(HWND window, DataModelFeatureServices& model) {
    JobState state;
    kqguitest::UIThreadCall::Run(window, [&] { state = WhatTheJobGets(model); });
    return state;
}

// What differs between two states of what the job gets; empty when none.
std::string FileOrTicketDifference(const JobState& before, const JobState& after) {
    std::string difference;
    if (before.file != after.file) difference += "the settings file changed\n";
    const std::string ticket = RecordsDifference(before.ticket, before.ticketRecords, after.ticket, after.ticketRecords),
                      device = RecordsDifference(before.device, before.deviceRecords, after.device, after.deviceRecords),
                      preferences = RecordsDifference(before.preferences, before.preferenceRecords, after.preferences,
                                                      after.preferenceRecords, true);
    if (!ticket.empty()) difference += "the ticket changed:\n" + ticket;
    if (!device.empty()) difference += "the printer's settings changed:\n" + device;
    if (!preferences.empty()) difference += "the user's preferences changed:\n" + preferences;
    if (before.watermarks != after.watermarks)
        difference += "the watermark store changed (" + ChangedWatermarks(before.watermarks, after.watermarks) + ")\n";
    if (before.deviceMode != after.deviceMode) difference += "the device mode changed\n";
    return difference;
}

// Whether a snapshot line, or every line of a difference, is of a feature
// the user interface keeps for itself (its private features, its own
// "zdrv-ui-" features, its working copies of a collection), which a popup
// hands on to the job at its OK.
bool IsTheUIsOwn(const std::string& line) {
    const size_t path = line.find('/');
    const size_t step = line.find_first_of("/ ", path + 1);
    const std::string first = path == std::string::npos ? std::string() : line.substr(path + 1, step - path - 1);
    const std::string working = "-temp-col";
    return line.find("/zdrv-priv-") != std::string::npos || first.compare(0, 8, "zdrv-ui-") == 0 ||
           (first.size() > working.size() && first.compare(first.size() - working.size(), working.size(), working) == 0);
}

// Features that only change what the sheet shows.
bool OnlyShown(const std::string& line) {
    return line.find("/zdrv-priv-ui-color-mimic-show-preview ") != std::string::npos;
}

bool OnlyTheUIsOwn(const std::string& difference) {
    std::istringstream lines(difference);
    bool any = false;
    for (std::string line; std::getline(lines, line);) {
        if (!IsTheUIsOwn(line)) return false;
        any = true;
    }
    return any;
}

// What a Cancel left of what the job gets and of the job's own settings
// (the UI's own aside); empty when everything is as it was.
std::string LeftByCancel(const JobState& before, const JobState& after) {
    const std::string kept = FileOrTicketDifference(before, after);
    std::string left = kept;
    std::istringstream lines(kqguitest::SnapshotDifference(before.settings, after.settings));
    // Beside what the job gets, the UI's own features that changed tell what left it.
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.compare(0, 6, "the sa") != 0 && !OnlyShown(line) &&
            (!IsTheUIsOwn(line) || !kept.empty()))
            left += line + "\n";
    return left;
}

// ---- The message boxes ----

// Whether a box tells of a failure: the error icon, or the words of the
// product's error boxes.
bool IsErrorBox(const PlatformMessageBoxRecord& box) {
    return (box.type & 0xF0u) == MB_ICONERROR || box.text.find(u"could not complete the operation") != std::u16string::npos ||
           box.text.find(u"unexpected system error") != std::u16string::npos;
}

std::string BoxText(const PlatformMessageBoxRecord& box) {
    std::string text = Narrow(box.text);
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "'" + Narrow(box.caption) + "': \"" + text + "\"";
}

// ---- Where a control stands ----

// One step of the way to a control, as the scripted user takes it again: a
// page of the sheet (-1: the strip beside the pages), a button clicked (its
// id and label, with the menu entry it then chose), a tab of a tabbed popup.
struct Step {
    enum Kind { kPage, kButton, kTab } kind = kPage;
    int number = 0;  // the page or tab, or the button's id
    std::string label;
    std::string entry;  // the menu entry chosen; empty for none
    UINT entryId = 0;
    bool entryByText = false;
};
using Route = std::vector<Step>;

std::string StepText(const Step& step) {
    switch (step.kind) {
        case Step::kPage: return step.number < 0 ? "strip" : "page " + std::to_string(step.number + 1);
        case Step::kTab: return "tab " + std::to_string(step.number + 1);
        case Step::kButton: break;
    }
    return "button " + std::to_string(step.number) + " '" + step.label + "'" +
           (step.entry.empty() ? "" : " entry '" + step.entry + "'");
}

std::string RouteText(const Route& route) {
    std::string text;
    for (const Step& step : route) text += (text.empty() ? "" : " / ") + StepText(step);
    return text;
}

// ---- The controls ----

// The keyword of the feature a control's id stands for (a molecule's
// controls take ten ids from its feature's number times ten); empty for an
// id no feature gave.
std::string BoundKeyword(HWND control) {
    const int id = GetDlgCtrlID(control);
    if (id < 10 || id >= 23310) return std::string();
    try {
        return kqguitest::SnapshotText(
            FeatureId(static_cast<DataModelIds::tagFeatureEnum>(id / 10)).GetAsCpssString());
    } catch (...) {
        return std::string();
    }
}

// Whether the lines of a snapshot difference name the keyword as a step of
// a setting's path.
bool DifferenceNames(const std::string& difference, const std::string& keyword) {
    const std::string step = "/" + keyword;
    for (size_t at = difference.find(step); at != std::string::npos; at = difference.find(step, at + 1)) {
        const char next = at + step.size() < difference.size() ? difference[at + step.size()] : '\n';
        if (next == ' ' || next == '/' || next == '\n' || next == '[') return true;
    }
    return false;
}

// The text a control's user reads as its name: its own caption for a
// button, else the nearest shown text to its left on its row or right above
// it (below it for a bitmap button).
std::string LabelOf(HWND control) {
    const bool button = WindowClass(control) == u"Button";
    if (button && !kqguitest::WindowText(control).empty()) return Narrow(kqguitest::WindowText(control));
    HWND parent = GetParent(control);
    RECT box{};
    GetWindowRect(control, &box);
    std::string label;
    LONG best = 1 << 30;
    for (HWND text = GetWindow(parent, GW_CHILD); text != nullptr; text = GetWindow(text, GW_HWNDNEXT)) {
        if (!IsWindowVisible(text) || WindowClass(text) != u"Static" || kqguitest::WindowText(text).empty()) continue;
        RECT at{};
        GetWindowRect(text, &at);
        LONG distance = -1;
        if (at.right <= box.left + 2 && at.bottom > box.top && at.top < box.bottom) distance = box.left - at.right;
        else if (at.bottom <= box.top + 2 && box.top - at.bottom < 24 && at.left < box.right && box.left < at.right)
            distance = box.top - at.bottom;
        else if (button && at.top >= box.bottom - 2 && at.top - box.bottom < 12 && at.left < box.right &&
                 box.left < at.right)
            distance = at.top - box.bottom;  // a bitmap button's words stand below it
        if (distance >= 0 && distance < best) {
            best = distance;
            label = Narrow(kqguitest::WindowText(text));
        }
    }
    return label;
}

// A control that shows a setting a user changes, by kind; empty for any other.
std::string EditableKind(HWND control) {
    const std::u16string kind = WindowClass(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (kind == u"Button") {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE)
            return "check box";
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return "radio button";
        return std::string();
    }
    if (kind == u"ComboBox") return "combo box";
    if (kind == u"ListBox") return "list";
    if (kind == u"Edit") return (style & ES_READONLY) != 0 ? std::string() : "edit";
    if (kind == u"msctls_trackbar32") return "slider";
    if (kind == u"msctls_updown32") return "spin";
    return std::string();
}

// A push button that opens something or acts (OK, Cancel, Help and the info
// buttons aside).
bool IsOpener(HWND control) {
    if (WindowClass(control) != u"Button") return false;
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) return false;
    const int id = GetDlgCtrlID(control);
    if (id == IDOK || id == IDCANCEL || id == IDHELP || id >= 60000) return false;
    const std::u16string text = kqguitest::WindowText(control);
    return text != u"OK" && text != u"Cancel" && text != u"Help" && text != u"Close" && text != u"Apply";
}

// What a user types into the boxes that take a form of their own, by
// label; null for a box that takes any text.
const char* TypedInto(const std::string& label) {
    static const std::map<std::string, const char*> forms = {
        {"Exception pages", "2-3"}, {"Pages:", "2-3"}, {"Pages", "2-3"}};
    const auto found = forms.find(label);
    return found != forms.end() ? found->second : nullptr;
}

// The number a box shows, when it shows one.
bool NumberShown(const std::u16string& text, double& number) {
    const std::string narrow = Narrow(text);
    if (narrow.empty()) return false;
    char* end = nullptr;
    number = std::strtod(narrow.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// The text Narrow made, wide again.
std::u16string Wide(const std::string& text) {
    std::u16string wide;
    for (char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
}

// An entry of a combo box or list box; empty for none.
std::string EntryText(HWND control, bool combo, LRESULT index) {
    if (combo) return Narrow(kqguitest::ComboItemText(control, index));
    WCHAR text[512] = {};
    if (index < 0 || SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 511) return std::string();
    SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

// The control worked once, as a user does, to a value other than the one it
// shows: a check box clicked, a radio button not chosen clicked, another
// entry of a list chosen, a box's text chosen and typed over (a number one
// more, or one less on the second try) and left with Tab, a slider moved by
// its arrow key, a spin's arrow clicked. False when it offers no other
// value. chosen: what the user chose as the control then shows it (the
// entry's words, the text typed, the box's state); empty where the user
// chooses no value of their own (a slider, a spin).
bool WorkOnce(HWND control, const std::string& kind, HWND window, int attempt, std::string& chosen) {
    chosen.clear();
    if (kind == "check box") {
        const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
        const bool twoStates = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
        const bool on = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        PlatformClickButton(control);
        if (twoStates) chosen = on ? "off" : "on";
    } else if (kind == "radio button") {
        if (SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) return false;
        PlatformClickButton(control);
        chosen = "on";
    } else if (kind == "combo box" || kind == "list") {
        const bool combo = kind == "combo box";
        const LRESULT count = SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        if (count < 2) return false;
        const LRESULT current = SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
        const int index = static_cast<int>(current < 0 ? 0 : (current + 1 + attempt) % count);
        chosen = EntryText(control, combo, index);
        PlatformChooseItem(control, index);
    } else if (kind == "edit") {
        const std::u16string shown = kqguitest::WindowText(control);
        double number = 0;
        std::u16string typed;
        if (NumberShown(shown, number)) {
            const double next = attempt == 0 ? number + 1 : number - 1;
            std::ostringstream text;
            text << next;
            typed = Wide(text.str());
        } else if (const char* form = TypedInto(LabelOf(control))) {
            typed = Wide(form);
        } else {
            typed = (GetWindowLongW(control, GWL_STYLE) & ES_NUMBER) != 0 ? u"1234" : u"Tour7";
        }
        PlatformClick(control);
        PlatformWaitForIdle(window, kUserWait);
        SendMessageW(control, EM_SETSEL, 0, -1);
        PlatformType(control, reinterpret_cast<LPCWSTR>(typed.c_str()));
        PlatformWaitForIdle(window, kUserWait);
        PlatformPressKey(control, VK_TAB);
        chosen = Narrow(typed);
    } else if (kind == "slider") {
        const LRESULT position = SendMessageW(control, TBM_GETPOS, 0, 0);
        const LRESULT highest = SendMessageW(control, TBM_GETRANGEMAX, 0, 0);
        PlatformClick(control);
        PlatformWaitForIdle(window, kUserWait);
        if (SendMessageW(control, TBM_GETPOS, 0, 0) != position) return true;
        PlatformPressKey(control, (position < highest) == (attempt == 0) ? VK_RIGHT : VK_LEFT);
    } else if (kind == "spin") {
        RECT client{};
        GetClientRect(control, &client);
        const bool up = attempt == 0;
        POINT arrow{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4};
        if (client.right > client.bottom) arrow = {up ? client.right * 3 / 4 : client.right / 4, client.bottom / 2};
        PlatformClick(control, &arrow);
    } else {
        return false;
    }
    PlatformWaitForIdle(window, kUserWait);
    return true;
}

// The entries of a combo box or list box.
int Entries(HWND control, const std::string& kind) {
    return static_cast<int>(SendMessageW(control, kind == "combo box" ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

// What a control shows of its value.
std::string ShownValue(HWND control, const std::string& kind) {
    if (kind == "check box" || kind == "radio button")
        return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "on" : "off";
    if (kind == "slider") return std::to_string(SendMessageW(control, TBM_GETPOS, 0, 0));
    if (kind == "spin") {
        HWND buddy = reinterpret_cast<HWND>(SendMessageW(control, UDM_GETBUDDY, 0, 0));
        return buddy != nullptr ? Narrow(kqguitest::WindowText(buddy)) : std::string();
    }
    if (kind == "combo box") return Narrow(kqguitest::ComboShown(control));
    if (kind == "list") return EntryText(control, false, SendMessageW(control, LB_GETCURSEL, 0, 0));
    return Narrow(kqguitest::WindowText(control));
}

// Whether a control that shows shown shows the value chosen: the same
// words, or for a number typed the same number (a unit may follow it).
bool ShowsChosen(const std::string& kind, const std::string& chosen, const std::string& shown) {
    if (chosen == shown) return true;
    double typed = 0;
    if (kind != "edit" || !NumberShown(Wide(chosen), typed)) return false;
    char* end = nullptr;
    const double number = std::strtod(shown.c_str(), &end);
    return end != shown.c_str() && std::fabs(number - typed) < 1e-6;
}

// ---- The collection a popup edits ----

// The settings as SettingsSnapshot has them, but each item of a list of
// values named by its place ("value#2"), so that a line tells the item it
// is in.
void ItemLines(const ListValue& list, const std::string& path, std::vector<std::string>& lines) {
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* member = list.GetAttribute(*it);
        if (member == nullptr) continue;
        const AttributeId* id = member->GetAttributeIdPtr();
        std::string step = id != nullptr ? kqguitest::SnapshotText(id->GetAsCpssString()) : "?";
        if (const auto* item = dynamic_cast<const ListOfValuesItemId*>(id))
            step += "#" + std::to_string(item->GetItemIndex());
        const std::string here = path + "/" + step;
        const AttributeValue* value = member->GetAttributeValue();
        if (value == nullptr) {
            lines.push_back(here + " (no value)");
        } else if (value->IsList()) {
            std::vector<std::string> members;
            ItemLines(value->GetListValue(), here, members);
            if (members.empty()) continue;
            lines.push_back(here + " [list]");
            lines.insert(lines.end(), members.begin(), members.end());
        } else {
            lines.push_back(here + " = " + kqguitest::SnapshotText(value->GetAsCpssString()));
        }
    }
}

std::vector<std::string> ItemSnapshot(DataModelFeatureServices& model) {
    std::vector<std::string> lines;
    ItemLines(model.GetCurrentSettingsRef().GetRootListOfAttributes(), std::string(), lines);
    return lines;
}

// A path as ItemLines writes it; empty for the job level.
std::string PathText(const FeatureIdWithContext& path) {
    std::vector<FeatureIdWithContext> components;
    path.GetComponents(components);
    std::string text;
    for (const FeatureIdWithContext& component : components) {
        SettingIdWithContext::ItemIds items;
        const FeatureId& feature = component.GetFeatureId(items);
        text += "/" + kqguitest::SnapshotText(feature.GetAsCpssString());
        for (const ListOfValuesItemId& item : items) text += "/value#" + std::to_string(item.GetItemIndex());
    }
    return text;
}

// The list a popup was handed: its container's.
struct HandedList : UIMoleculeContainer {
    static const ListOfFeaturesRef& Of(const UIMoleculeContainer& popup) { return popup.*(&HandedList::m_features); }
};

// Whether a line of ItemLines (after "- " or "+ ") lies inside the path.
bool Inside(const std::string& line, const std::string& path) {
    const std::string setting = line.size() > 2 ? line.substr(2) : line;
    return setting.compare(0, path.size(), path) == 0 &&
           (setting.size() == path.size() || setting[path.size()] == '/' || setting[path.size()] == ' ');
}

// The collection the launcher's rows have a popup edit, from what its
// opener handed (given): the custom colour adjustments (33), the tray's
// working copy (120), the front cover (145), a per-object colour popup's
// item of "adjust-custom-color-col" inside the given list (188 to 193, 195
// to 204: the item the popup was handed, which must lie there), the back
// pad cover inside the given pad printing (242), the given list otherwise.
// Empty for the job level. fault: what is wrong with what was handed.
std::string CollectionByTheRows(DialogId key, const std::string& given, const std::string* handed,
                                std::string& fault) {
    std::string rows;
    switch (key) {
        case 33: rows = "/zdrv-custom-config-color-adjustments-col"; break;
        case 120: rows = "/zdrv-ui-pcl-tray-temp-col"; break;
        case 145: rows = "/cover-front"; break;
        case 242: rows = given + "/pad-printing/cover-back-pad"; break;
        default: rows = given; break;
    }
    if ((key >= 188 && key <= 193) || (key >= 195 && key <= 204)) {
        const std::string items = given + "/adjust-custom-color-col/value#";
        if (handed == nullptr || handed->compare(0, items.size(), items) != 0 ||
            handed->find('/', items.size()) != std::string::npos) {
            fault = "handed '" + (handed != nullptr ? *handed : std::string("?")) + "', not an item of " + given +
                    "/adjust-custom-color-col\n";
            return given + "/adjust-custom-color-col";
        }
        return *handed;
    }
    if (handed != nullptr && *handed != rows) fault = "handed '" + *handed + "' where its rows give '" + rows + "'\n";
    return rows;
}

// ---- The tour ----

// What working one control did.
struct Worked {
    std::string family;
    std::string where;
    std::string label;
    std::string kind;
    std::string keyword;     // of the feature its id stands for; empty when none
    Route route;             // to the window that shows it
    int id = 0;
    int depth = 0;           // 0 on the sheet, 1 in a popup, 2 in a popup's popup
    bool fresh = false;      // met on the fresh sheet, whose popups are cancelled
    std::string difference;  // in the model's settings
    std::string shownBefore, shownAfter;  // what the control showed
    std::string chosen;      // the value the user chose, as the control shows it; empty when none
    bool reachesTheJob = false;  // what the job gets changed
    bool uiOwnOnly = false;      // only the UI's own features changed
    std::string errors;          // the error boxes its work showed
};

// A popup met through its opener, and what its Cancel or OK left.
struct MetThroughOpener {
    std::string where;
    std::string title;
    DialogId key = 0;
    bool fresh = false;
    std::string leftByCancel;  // in what the job gets; empty when right
    bool closedByOk = true;
    std::string lostByOk;      // what OK did not keep of the work
    std::string outside;       // lines changed outside the popup's collection
    std::string handed;        // what is wrong with the list the popup was handed
    std::string collection;    // the collection it edits; empty for the job level
    std::string watermarks;    // what is wrong with the watermark its OK wrote
    std::string written;       // the watermarks its OK wrote
};

// A control a new process shows again: the way to it and what it is.
struct Readable {
    Route route;
    int id;
    std::string kind, label;
    std::string key() const { return RouteText(route) + " / " + kind + " " + std::to_string(id) + " '" + label + "'"; }
};

// A popup's opener on the sheet, met again on the fresh sheet.
struct Opener {
    Route route;  // the page, then the opener
    std::string where, label, kind;
};

struct Tour {
    std::string family;
    DataModelFeatureServices* model = nullptr;
    UIManager* manager = nullptr;
    const UIPopupLauncher* launcher = nullptr;
    bool fresh = false;  // the fresh sheet: every popup met is cancelled
    Route route;         // to the window being toured
    size_t boxesSeen = 0;
    std::vector<Worked> worked;
    std::vector<MetThroughOpener> popups;
    std::vector<std::string> actions;          // buttons that open no popup, with what they did
    std::vector<std::string> left;             // openers never usable
    std::vector<std::string> oneValue;         // controls that offer no other value
    std::vector<std::string> errors;           // error boxes, where they showed
    std::vector<Opener> openers;               // the popups' openers on the sheet
    std::set<DialogId> openedKeys;             // the popups opened through a control
    std::set<DialogId> withOpeners;            // the popups the sheet's controls open
    std::map<std::string, DialogId> tabbedTitles;  // the tabbed popups' keys by title
    std::map<DialogId, std::string> titles;        // the titles of the popups with openers
    std::map<DialogId, std::string> openedFrom;    // what holds each one's opener
};

// The message boxes shown since the tour last looked, noted at here: the
// error boxes among them go to the tour's errors. Their texts, empty when
// none showed.
std::string NoteBoxes(Tour& tour, const std::string& here, std::string* errors = nullptr) {
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    std::string texts;
    for (size_t i = tour.boxesSeen; i < boxes.size(); ++i) {
        texts += (texts.empty() ? "" : "; ") + BoxText(boxes[i]);
        if (!IsErrorBox(boxes[i])) continue;
        tour.errors.push_back(here + ": shows an error box " + BoxText(boxes[i]));
        if (errors != nullptr) *errors += BoxText(boxes[i]) + "\n";
    }
    tour.boxesSeen = boxes.size();
    return texts;
}

// Whether a popup shows an enabled control that changes a setting or opens
// something (a tabbed popup's pages count).
bool OffersAnything(HWND popup) {
    for (HWND control : AllDescendants(popup))
        if (UsableControl(control) && (!EditableKind(control).empty() || IsOpener(control))) return true;
    return false;
}

// The visible top-level dialogs.
std::set<HWND> ShownDialogs() {
    std::set<HWND> shown;
    EnumWindows(
        [](HWND candidate, LPARAM data) -> BOOL {
            if (WindowClass(candidate) == u"#32770" && IsWindowVisible(candidate))
                reinterpret_cast<std::set<HWND>*>(data)->insert(candidate);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// A visible dialog that was not among those shown before; null when none
// came within the wait.
HWND NewDialog(const std::set<HWND>& before, HWND window, int slices) {
    for (int slice = 0; slice < slices; ++slice) {
        for (HWND shown : ShownDialogs())
            if (before.count(shown) == 0) return shown;
        PlatformWaitForIdle(window, kUserWait / 50);
    }
    return nullptr;
}

// A popup closed with its Cancel, and what it opened over itself before.
void CancelPopup(HWND popup, HWND window) {
    kqguitest::CancelDialogsOver(popup);
    if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(window, kUserWait / 50);
    if (IsWindow(popup)) PostMessageW(popup, WM_CLOSE, 0, 0);
    PlatformWaitForIdle(window, kUserWait);
}

// What a font, colour or file dialog of the platform asks for; those answer
// from the platform's sink on their own once shown. Null for any other window.
const char* CommonDialogAsks(HWND dialog) {
    if (GetDlgItem(dialog, COLOR_MIX) != nullptr) return "asks for a colour";
    if (GetDlgItem(dialog, edt1) != nullptr && GetDlgItem(dialog, lst1) != nullptr) return "asks for a file";
    if (GetDlgItem(dialog, cmb1) != nullptr && GetDlgItem(dialog, cmb3) != nullptr) return "asks for a font";
    return nullptr;
}

void TourWindow(Tour& tour, HWND window, HWND owner, const std::string& where, int depth);
void TourOpener(Tour& tour, HWND opener, HWND window, const std::string& where, int depth);
HWND FindReadable(HWND window, const Readable& readable, bool strip);

// The keys of the watermark the editor wrote that its controls show, by
// label: the name, the density, the angle (in tenths of a degree), the
// orientation and the kind.
const struct {
    const char* label;
    const char* key;  // in lower case
    const char* form;
} kWatermarkKeys[] = {
    {"Name:", "name", "text"},
    {"Density (%):", "density", "number"},
    {"Angle (degrees):", "fontescapement", "tenths"},
    {"Orientation:", "portrait", "portrait"},
    {"Type:", "watermark type", "kind"},
};

// What the one watermark a popup's OK wrote (section, as ChangedWatermarks
// names it, in the stores' text) holds against what the popup's controls
// showed (atOk: by label and kind; an edit box's words before a slider's);
// empty when it holds what they showed.
std::string WatermarkNotAsShown(const std::string& stores, const std::string& section,
                                const std::map<std::string, std::string>& atOk) {
    const std::string name = section.substr(0, section.find(" added"));
    const std::map<std::string, std::string> sections = StoreSections(stores);
    const auto found = sections.find(name);
    if (found == sections.end()) return std::string();
    std::map<std::string, std::string> keys;
    std::istringstream lines(found->second);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        keys[key] = line.substr(equals + 1);
    }
    std::string wrong;
    for (const auto& row : kWatermarkKeys) {
        auto shown = atOk.find(std::string(row.label) + " edit");
        if (shown == atOk.end()) shown = atOk.find(std::string(row.label) + " combo box");
        if (shown == atOk.end()) continue;
        const std::string form = row.form;
        std::string expected = shown->second;
        if (form == "tenths") expected = std::to_string(std::atoi(shown->second.c_str()) * 10);
        else if (form == "number") expected = std::to_string(std::atoi(shown->second.c_str()));
        else if (form == "portrait") expected = shown->second == "Portrait" ? "1" : shown->second == "Landscape" ? "0" : "?";
        else if (form == "kind")
            expected = shown->second == "Text" ? "0" : shown->second == "Time stamp" ? "1" : shown->second == "Picture" ? "2" : "?";
        const auto held = keys.find(row.key);
        const std::string value = held == keys.end() ? "(none)" : held->second;
        if (value != expected)
            wrong += "the watermark it wrote (" + name + ") holds " + row.key + "=" + value + " where '" + row.label +
                     "' showed '" + shown->second + "'\n";
    }
    return wrong;
}

// What open opens (a click on an opener, or an entry of its menu), reached
// by step from the window toured. A popup is met once: each of its controls
// worked in turn (its tabs too), every change inside the collection its
// launcher's rows give it; then on the fresh sheet its Cancel, which leaves
// everything as it was before open, and otherwise its OK, which keeps the
// work and hands the UI's own part of it to what the job gets. Without a
// popup, what it did is its effect. Answers the menu's entries when open
// showed a menu.
std::vector<PlatformMenuRecord> TourOpened(Tour& tour, const std::function<void()>& open, const Step& step,
                                           HWND window, const std::string& where, const std::string& label,
                                           const std::string& kind, int depth) {
    const std::string here = where + " / " + kind + " '" + label + "'";
    const JobState before = JobStateOf(window, *tour.model);
    const size_t helps = PlatformHtmlHelpRecords().size(), links = PlatformShellOpenRecords().size(),
                 files = PlatformFileDialogRecords().size(), fonts = PlatformFontDialogRecords().size(),
                 colours = PlatformColorDialogRecords().size();
    NoteBoxes(tour, where);
    PlatformResetMenus();
    const std::set<HWND> shown = ShownDialogs();
    std::string givenPath;
    open();
    PlatformWaitForIdle(window, kUserWait);
    HWND popup = NewDialog(shown, window, 10);
    if (popup == nullptr) {
        // A menu, or an action whose effect is what it changed or showed.
        std::vector<PlatformMenuRecord> menus = PlatformMenuRecords();
        if (!menus.empty() && kind != "menu item") {
            tour.actions.push_back(here + ": opens a menu");
            NoteBoxes(tour, here);
            return {menus.back()};
        }
        PlatformWaitForIdle(window, kUserWait);
        const JobState after = JobStateOf(window, *tour.model);
        Worked worked;
        worked.family = tour.family;
        worked.where = where;
        worked.label = label;
        worked.kind = kind;
        worked.route = tour.route;
        worked.depth = depth;
        worked.fresh = tour.fresh;
        const std::string boxes = NoteBoxes(tour, here, &worked.errors);
        std::string effect;
        if (PlatformHtmlHelpRecords().size() != helps) effect = "opens the help";
        else if (PlatformShellOpenRecords().size() != links) effect = "opens a web page";
        else if (PlatformFileDialogRecords().size() != files) effect = "asks for a file";
        else if (PlatformFontDialogRecords().size() != fonts) effect = "asks for a font";
        else if (PlatformColorDialogRecords().size() != colours) effect = "asks for a colour";
        else if (!boxes.empty()) effect = "shows a message " + boxes;
        if (!effect.empty()) {
            tour.actions.push_back(here + ": " + effect);
            if (!boxes.empty() && worked.errors.empty() &&
                !Named(std::begin(kShowsAMessage), std::end(kShowsAMessage), tour.family, where, label))
                tour.errors.push_back(here + ": shows a message it is not meant to show: " + boxes);
            return {};
        }
        worked.difference = kqguitest::SnapshotDifference(before.settings, after.settings);
        worked.reachesTheJob = !FileOrTicketDifference(before, after).empty();
        worked.uiOwnOnly = OnlyTheUIsOwn(worked.difference);
        tour.worked.push_back(worked);
        return {};
    }
    if (const char* asks = CommonDialogAsks(popup)) {
        for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(window, kUserWait / 50);
        if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(window, kUserWait);
        tour.actions.push_back(here + ": " + asks);
        NoteBoxes(tour, here);
        return {};
    }
    PlatformWaitForIdle(popup, kUserWait);
    NoteBoxes(tour, here);
    MetThroughOpener met;
    const std::string title = Narrow(kqguitest::WindowText(popup));
    met.where = here + " > " + title;
    met.title = title;
    met.fresh = tour.fresh;
    // What the popup was launched with and handed, read on its thread.
    bool requested = false, isPopup = false;
    std::string handed;
    kqguitest::UIThreadCall::Run(popup, [&] {
        if (const UIPopupLauncher::Request* request = tour.launcher->getRunningRequest()) {
            requested = true;
            met.key = request->id;
            givenPath = PathText(request->features.GetFeatureIdWithContextRef());
        }
        UIPopupDialog* running = tour.launcher->getRunningPopup();
        if (running != nullptr && running->getId() == met.key) {
            isPopup = true;
            handed = PathText(HandedList::Of(*running).GetFeatureIdWithContextRef());
        }
    });
    if (!requested) {
        const auto found = tour.tabbedTitles.find(title);
        if (found != tour.tabbedTitles.end()) met.key = found->second;
        met.handed = "opened outside the popup launcher\n";
    }
    tour.openedKeys.insert(met.key);
    if (!OffersAnything(popup)) {
        // An informational popup: nothing in it to change.
        tour.actions.push_back(met.where + ": shows information only");
        kqguitest::CaptureState(popup, "effect-information-" + std::to_string(met.key));
        CancelPopup(popup, window);
        NoteBoxes(tour, met.where);
        return {};
    }
    if (depth == 0 && !tour.fresh) {
        Route route = tour.route;
        route.push_back(step);
        tour.openers.push_back({route, where, label, kind});
    }
    if (requested) met.collection = CollectionByTheRows(met.key, givenPath, isPopup ? &handed : nullptr, met.handed);
    const JobState opened = JobStateOf(popup, *tour.model);
    std::vector<std::string> openedItems;
    if (!met.collection.empty()) kqguitest::UIThreadCall::Run(popup, [&] { openedItems = ItemSnapshot(*tour.model); });
    tour.route.push_back(step);
    const Route popupRoute = tour.route;
    const size_t workedFrom = tour.worked.size();
    if (kqguitest::TabCount(popup) > 0) {
        // A tabbed popup: each of its pages in turn.
        for (int tab = 0; tab < kqguitest::TabCount(popup) && IsWindow(popup); ++tab) {
            PostMessageW(popup, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
            PlatformWaitForIdle(popup, kUserWait);
            Step page;
            page.kind = Step::kTab;
            page.number = tab;
            tour.route.push_back(page);
            TourWindow(tour, kqguitest::CurrentPage(popup), popup,
                       met.where + " > " + Narrow(kqguitest::TabTitle(popup, tab)), depth + 1);
            tour.route.pop_back();
        }
    } else {
        TourWindow(tour, popup, window, met.where, depth + 1);
    }
    tour.route.pop_back();
    if (!IsWindow(popup)) {
        met.lostByOk = "closed by its work\n";
        tour.popups.push_back(met);
        return {};
    }
    const JobState during = JobStateOf(popup, *tour.model);
    if (!met.collection.empty()) {
        std::vector<std::string> duringItems;
        kqguitest::UIThreadCall::Run(popup, [&] { duringItems = ItemSnapshot(*tour.model); });
        std::istringstream lines(kqguitest::SnapshotDifference(openedItems, duringItems));
        for (std::string line; std::getline(lines, line);) {
            if (line.size() < 3 || Inside(line, met.collection)) continue;
            // The UI's private features stand at the top level.
            bool besides = line.compare(2, 11, "/zdrv-priv-") == 0;
            for (const auto& row : kBesidesItsCollection)
                besides = besides || (met.collection == row.collection && Inside(line, row.setting));
            if (!besides) met.outside += line + "\n";
        }
    }
    kqguitest::CaptureState(popup, "effect-" + std::to_string(met.key) + (tour.fresh ? "-fresh" : ""));
    if (tour.fresh) {
        // Cancel leaves everything as it was before the popup opened.
        CancelPopup(popup, window);
        NoteBoxes(tour, met.where + " / Cancel");
        met.leftByCancel = LeftByCancel(before, JobStateOf(window, *tour.model));
        tour.popups.push_back(met);
        return {};
    }
    // What the popup's own controls show as it is confirmed, by label and kind.
    std::map<std::string, std::string> atOk;
    for (size_t i = workedFrom; i < tour.worked.size(); ++i) {
        const Worked& worked = tour.worked[i];
        if (worked.route.size() != popupRoute.size() || RouteText(worked.route) != RouteText(popupRoute)) continue;
        if (HWND control = FindReadable(popup, {worked.route, worked.id, worked.kind, worked.label}, false))
            atOk[worked.label + " " + worked.kind] = ShownValue(control, worked.kind);
    }
    PlatformClick(ControlCaptioned(popup, u"OK"));
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(window, kUserWait / 50);
    met.closedByOk = !IsWindow(popup);
    if (!met.closedByOk) CancelPopup(popup, window);
    PlatformWaitForIdle(window, kUserWait);
    NoteBoxes(tour, met.where + " / OK");
    const JobState after = JobStateOf(window, *tour.model);
    // What the work set of the job's own features is still set, and what it
    // took away stays away; work on the UI's own features reaches the job.
    const std::set<std::string> had(opened.settings.begin(), opened.settings.end()),
        has(during.settings.begin(), during.settings.end()), now(after.settings.begin(), after.settings.end());
    bool ownWork = false;
    for (const std::string& line : during.settings) {
        if (had.count(line) != 0 || OnlyShown(line)) continue;
        if (IsTheUIsOwn(line)) ownWork = true;
        else if (now.count(line) == 0) met.lostByOk += "- " + line + "\n";
    }
    for (const std::string& line : opened.settings) {
        if (has.count(line) != 0 || OnlyShown(line)) continue;
        if (IsTheUIsOwn(line)) ownWork = true;
        else if (now.count(line) != 0) met.lostByOk += "+ " + line + "\n";
    }
    if (!met.lostByOk.empty()) met.lostByOk = "OK did not keep the work:\n" + met.lostByOk;
    // A popup opened inside another hands its work to that popup's working
    // state: the job gets it at the enclosing popup's OK, judged there.
    if (ownWork && depth == 0 && FileOrTicketDifference(opened, after).empty())
        met.lostByOk += "OK handed nothing of the work to what the job gets\n";
    // A popup writes at most the one watermark it edits.
    int watermarks = 0;
    const std::string changed = ChangedWatermarks(opened.watermarks, after.watermarks, &watermarks);
    met.written = changed;
    if (watermarks > 1) met.watermarks = "OK changed more than the watermark it edits: " + changed + "\n";
    if (watermarks == 1) met.watermarks += WatermarkNotAsShown(after.watermarks, changed, atOk);
    tour.popups.push_back(met);
    return {};
}

// An entry of a menu: its command, its text, and whether it is checked.
struct MenuEntry {
    UINT id;
    std::string text;
    bool checked;
    bool inSubMenu;
};

void CollectMenuEntries(const UIPopupMenu& menu, std::vector<MenuEntry>& entries, bool inSubMenu = false) {
    for (const auto& item : menu.getItems()) {
        if ((item->getFlags() & MF_GRAYED) != 0) continue;
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() != nullptr) CollectMenuEntries(*submenu->getChild(), entries, true);
            continue;
        }
        if (item->getCommandId() <= 0) continue;
        entries.push_back({static_cast<UINT>(item->getCommandId()), kqguitest::SnapshotText(item->getText()),
                           (item->getFlags() & MF_CHECKED) != 0, inSubMenu});
    }
}

UIMenuMolecule* MenuMoleculeOf(const std::vector<UIMolecule*>& molecules, HWND button) {
    for (UIMolecule* molecule : molecules) {
        if (auto* menu = dynamic_cast<UIMenuMolecule*>(molecule))
            if (menu->getTextButton() != nullptr && menu->getTextButton()->getHwnd() == button) return menu;
        if (const auto* composite = dynamic_cast<const UICompositeMolecule*>(molecule))
            if (UIMenuMolecule* inner = MenuMoleculeOf(composite->getChildren(), button)) return inner;
    }
    return nullptr;
}

// The enabled entries, at any depth, of the menu the button of a page or
// area showed, read on window's thread; empty when no menu molecule owns it.
std::vector<MenuEntry> MenuEntries(UIManager& manager, HWND window, HWND button) {
    std::vector<MenuEntry> entries;
    kqguitest::UIThreadCall::Run(window, [&] {
        const UITabManager* tabs = manager.getTabManager();
        if (tabs == nullptr) return;
        UIMenuMolecule* molecule = nullptr;
        for (UITab* page : tabs->getPages())
            if (molecule == nullptr) molecule = MenuMoleculeOf(page->getMolecules(), button);
        for (UIOffTab* area : tabs->getOffTabs())
            if (molecule == nullptr) molecule = MenuMoleculeOf(area->getMolecules(), button);
        if (molecule != nullptr && molecule->getMenu() != nullptr) CollectMenuEntries(*molecule->getMenu(), entries);
    });
    return entries;
}

// The step that clicks the opener, choosing the entry of its menu when one is given.
Step OpenerStep(HWND opener, const std::string& label, const std::string& entry = std::string(), UINT entryId = 0,
                bool byText = false) {
    Step step;
    step.kind = Step::kButton;
    step.number = GetDlgCtrlID(opener);
    step.label = label;
    step.entry = entry;
    step.entryId = entryId;
    step.entryByText = byText;
    return step;
}

// What a user does to take a button step: the entry of its menu queued, then the click.
void TakeStep(const Step& step, HWND opener) {
    if (!step.entry.empty() || step.entryId != 0) {
        if (step.entryByText) PlatformQueueMenuPickText(reinterpret_cast<LPCWSTR>(Wide(step.entry).c_str()));
        else PlatformQueueMenuPick(step.entryId);
    }
    PlatformClick(opener);
}

// An opener clicked and what it opens met; for a menu, each entry but the
// checked one (what the opener shows) chosen in turn (on the fresh sheet
// only those that open something, "...").
void TourOpener(Tour& tour, HWND opener, HWND window, const std::string& where, int depth) {
    const std::string label = LabelOf(opener);
    const std::string here = where + " / button '" + label + "'";
    const Step click = OpenerStep(opener, label);
    const std::vector<PlatformMenuRecord> menu =
        TourOpened(tour, [&] { TakeStep(click, opener); }, click, window, where, label, "button", depth);
    if (menu.empty()) return;
    const std::vector<MenuEntry> entries = MenuEntries(*tour.manager, window, opener);
    std::map<UINT, int> shared;
    for (const MenuEntry& entry : entries) ++shared[entry.id];
    for (const MenuEntry& entry : entries) {
        const UINT id = entry.id;
        if (entry.checked || !IsWindow(opener)) continue;
        const std::string text = entry.text.empty() ? "command " + std::to_string(id) : entry.text;
        if (tour.fresh && (text.size() < 3 || text.compare(text.size() - 3, 3, "...") != 0)) continue;
        // The entries of one feature's values share their command: a user
        // picks them by what they say.
        const Step pick = OpenerStep(opener, label, entry.text, id, shared[id] >= 2 && !entry.text.empty());
        TourOpened(tour, [&] { TakeStep(pick, opener); }, pick, window, here, text, "menu item", depth);
    }
}

// Every enabled editable control of window worked in turn, what it changed
// recorded, and every opener clicked and what it opens toured (popups
// within popups too, two deep), in the window's order; a second round takes
// those the first left disabled. On the fresh sheet only the popups' own
// controls are worked.
void TourWindow(Tour& tour, HWND window, HWND owner, const std::string& where, int depth) {
    std::set<HWND> done;
    // On the sheet itself only its own controls: the strips beside the pages.
    const bool strip = depth == 0 && window == owner;
    for (int round = 0; round < 2; ++round) {
        std::vector<HWND> controls = AllDescendants(window);
        if (strip)
            controls.erase(std::remove_if(controls.begin(), controls.end(),
                                          [&](HWND control) {
                                              return GetParent(control) != window ||
                                                     WindowClass(control) == u"#32770" ||
                                                     WindowClass(control) == u"SysTabControl32";
                                          }),
                           controls.end());
        // What the job gets as the last control left it.
        JobState last = JobStateOf(window, *tour.model);
        for (HWND control : controls) {
            if (!IsWindow(window)) return;
            if (done.count(control) != 0 || !UsableControl(control)) continue;
            if (depth < 2 && IsOpener(control)) {
                done.insert(control);
                TourOpener(tour, control, window, where, depth);
                if (!IsWindow(window)) return;
                last = JobStateOf(window, *tour.model);
                continue;
            }
            const std::string kind = EditableKind(control);
            if (kind.empty()) continue;
            Worked worked;
            worked.family = tour.family;
            worked.where = where;
            worked.label = LabelOf(control);
            worked.kind = kind;
            worked.keyword = BoundKeyword(control);
            worked.route = tour.route;
            worked.id = GetDlgCtrlID(control);
            worked.depth = depth;
            worked.fresh = tour.fresh;
            const std::string here = where + " / " + kind + " '" + worked.label + "'";
            const JobState before = last;
            worked.shownBefore = ShownValue(control, kind);
            bool changed = false, workedOnce = false;
            const int attempts = kind == "combo box" || kind == "list" ? Entries(control, kind) - 1 : 2;
            for (int attempt = 0; attempt < attempts && !changed; ++attempt) {
                std::string chosen;
                if (!WorkOnce(control, kind, window, attempt, chosen)) break;
                workedOnce = true;
                worked.chosen = chosen;
                if (UsableControl(control)) worked.shownAfter = ShownValue(control, kind);
                kqguitest::CancelDialogsOver(window);
                NoteBoxes(tour, here, &worked.errors);
                if (!IsWindow(window)) return;
                last = JobStateOf(window, *tour.model);
                worked.difference = kqguitest::SnapshotDifference(before.settings, last.settings);
                worked.reachesTheJob = !FileOrTicketDifference(before, last).empty();
                worked.uiOwnOnly = OnlyTheUIsOwn(worked.difference);
                changed = !worked.difference.empty();
                if (!changed && (kind == "check box" || kind == "radio button")) break;
            }
            if (!workedOnce) {
                // The chosen radio button is worked once another is chosen;
                // a list of one entry offers no other value.
                if (kind != "radio button" && round == 1) tour.oneValue.push_back(here);
                continue;
            }
            done.insert(control);
            if (!UsableControl(control)) worked.shownAfter = "(not shown)";
            tour.worked.push_back(worked);
        }
    }
    (void)owner;
    for (HWND control : AllDescendants(window)) {
        if (done.count(control) != 0 || WindowClass(control) != u"Button" || !IsOpener(control)) continue;
        tour.left.push_back(where + " / button '" + LabelOf(control) + "'" +
                            (IsWindowVisible(control) ? "" : " hidden") + (IsWindowEnabled(control) ? "" : " disabled"));
    }
}

// ---- What a sheet shows again ----

// The controls to read, by the way to them: those of one window, and the
// windows its steps lead to.
struct ReadNode {
    std::vector<const Readable*> here;
    std::vector<std::pair<Step, ReadNode>> next;
    ReadNode& child(const Step& step) {
        for (auto& found : next)
            if (StepText(found.first) == StepText(step)) return found.second;
        next.emplace_back(step, ReadNode());
        return next.back().second;
    }
};

// The control a readable names in window: of its id, kind and label, or
// failing the id (one a counter gave may differ) of its kind and label;
// null when none is there.
HWND FindReadable(HWND window, const Readable& readable, bool strip) {
    HWND byLabel = nullptr;
    for (HWND control : AllDescendants(window)) {
        if (strip && GetParent(control) != window) continue;
        if (EditableKind(control) != readable.kind || LabelOf(control) != readable.label) continue;
        if (GetDlgCtrlID(control) == readable.id) return control;
        if (byLabel == nullptr) byLabel = control;
    }
    return byLabel;
}

// The opener a button step clicks in window: of its id and label, else of
// its id alone (a menu's button shows the value chosen), else of its label;
// null when it is not there to click.
HWND FindOpener(HWND window, const Step& step, bool strip) {
    HWND byId = nullptr, byLabel = nullptr;
    for (HWND control : AllDescendants(window)) {
        if ((strip && GetParent(control) != window) || !UsableControl(control) || !IsOpener(control)) continue;
        const bool id = GetDlgCtrlID(control) == step.number, label = LabelOf(control) == step.label;
        if (id && label) return control;
        if (id && byId == nullptr) byId = control;
        if (label && byLabel == nullptr) byLabel = control;
    }
    return byId != nullptr ? byId : byLabel;
}

void MarkAll(const ReadNode& node, const std::string& mark, std::map<std::string, std::string>& shown) {
    for (const Readable* readable : node.here) shown[readable->key()] = mark;
    for (const auto& next : node.next) MarkAll(next.second, mark, shown);
}

// The node's controls read in content (the window of dialog that shows
// them), then each step taken and what it leads to read, the popups it
// opens cancelled.
void ReadWindow(const ReadNode& node, HWND dialog, HWND content, bool strip, std::map<std::string, std::string>& shown) {
    for (const Readable* readable : node.here) {
        HWND control = FindReadable(content, *readable, strip);
        shown[readable->key()] = control == nullptr ? "(not there)"
                                 : !IsWindowVisible(control) ? "(hidden)"
                                                             : ShownValue(control, readable->kind);
    }
    for (const auto& next : node.next) {
        const Step& step = next.first;
        if (step.kind == Step::kTab) {
            PostMessageW(dialog, PSM_SETCURSEL, static_cast<WPARAM>(step.number), 0);
            PlatformWaitForIdle(dialog, kUserWait);
            HWND page = kqguitest::CurrentPage(dialog);
            if (page == nullptr) MarkAll(next.second, "(no such tab)", shown);
            else ReadWindow(next.second, dialog, page, false, shown);
            continue;
        }
        HWND opener = FindOpener(content, step, strip);
        if (opener == nullptr) {
            MarkAll(next.second, "(its opener is not there)", shown);
            continue;
        }
        PlatformResetMenus();
        const std::set<HWND> before = ShownDialogs();
        TakeStep(step, opener);
        PlatformWaitForIdle(content, kUserWait);
        HWND popup = NewDialog(before, content, 20);
        if (popup == nullptr) {
            MarkAll(next.second, "(not opened)", shown);
            continue;
        }
        PlatformWaitForIdle(popup, kUserWait);
        ReadWindow(next.second, popup, popup, false, shown);
        CancelPopup(popup, content);
    }
}

// What the sheet's controls show, by Readable::key, each reached by its
// route: its page chosen, then its openers clicked; the popups opened to
// read them are cancelled.
std::map<std::string, std::string> ReadTheSheet(HWND sheet, const std::vector<Readable>& readables) {
    ReadNode root;
    for (const Readable& readable : readables) {
        ReadNode* node = &root;
        for (const Step& step : readable.route) node = &node->child(step);
        node->here.push_back(&readable);
    }
    std::map<std::string, std::string> shown;
    for (const auto& page : root.next) {
        if (page.first.kind != Step::kPage) continue;
        if (page.first.number < 0) {
            ReadWindow(page.second, sheet, sheet, true, shown);
            continue;
        }
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page.first.number), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        ReadWindow(page.second, sheet, kqguitest::CurrentPage(sheet), false, shown);
    }
    return shown;
}

// The controls a new process shows again: those the tour worked to a value,
// but on the fresh sheet.
std::vector<Readable> ReadablesOf(const Tour& tour) {
    std::vector<Readable> readables;
    for (const Worked& worked : tour.worked)
        if (!worked.fresh && worked.id != 0 && !worked.kind.empty() && worked.kind != "button" &&
            worked.kind != "menu item")
            readables.push_back({worked.route, worked.id, worked.kind, worked.label});
    return readables;
}

// ---- What the tour found ----

// What the worked controls and met popups show wrong; empty when every
// control reached its feature and the job, or is named apart. confirmed:
// what the sheet showed when it was confirmed, again: what a new process
// showed, by Readable::key.
std::string EffectFaults(const Tour& tour, const std::map<std::string, std::string>& confirmed,
                         const std::map<std::string, std::string>& again) {
    std::string faults;
    for (const std::string& error : tour.errors) faults += error + "\n";
    for (const Worked& worked : tour.worked) {
        const std::string here =
            (worked.fresh ? "[fresh sheet] " : "") + worked.where + " / " + worked.kind + " '" + worked.label + "'";
        if (Named(std::begin(kWithoutEffect), std::end(kWithoutEffect), worked.family, worked.where, worked.label))
            continue;
        if (worked.difference.empty()) {
            faults += here + ": no effect (shows '" + worked.shownBefore + "', then '" + worked.shownAfter + "')\n";
            continue;
        }
        if (!worked.keyword.empty() && !DifferenceNames(worked.difference, worked.keyword))
            faults += here + ": changed, but not its feature " + worked.keyword + ":\n" + worked.difference;
        const bool shownApart =
            Named(std::begin(kShownApart), std::end(kShownApart), worked.family, worked.where, worked.label) != nullptr;
        if (!shownApart && !worked.chosen.empty() && worked.shownAfter != "(not shown)" &&
            !ShowsChosen(worked.kind, worked.chosen, worked.shownAfter))
            faults += here + ": shows '" + worked.shownAfter + "' once '" + worked.chosen + "' was chosen:\n" +
                      worked.difference;
        if (!worked.uiOwnOnly && !worked.reachesTheJob)
            faults += here + ": reaches neither the settings file, the ticket, the printer's settings, the "
                             "preferences nor the watermark store:\n" +
                      worked.difference;
        if (worked.fresh) continue;
        const Readable readable{worked.route, worked.id, worked.kind, worked.label};
        const auto before = confirmed.find(readable.key());
        const auto after = again.find(readable.key());
        const bool readBack = worked.id != 0 && before != confirmed.end() && after != again.end();
        if (worked.uiOwnOnly && !readBack)
            faults += here + ": sets only the UI's own features and no job feature, and a new process cannot show "
                             "it again:\n" +
                      worked.difference;
        if (readBack && !shownApart && before->second.compare(0, 1, "(") != 0 && before->second != after->second)
            faults += here + ": a new process shows '" + after->second + "', the confirmed sheet showed '" +
                      before->second + "'" + (worked.uiOwnOnly ? " (the UI's own features alone changed:\n" +
                                                                     worked.difference + ")"
                                                               : std::string()) +
                      "\n";
    }
    for (const MetThroughOpener& met : tour.popups) {
        const std::string here = (met.fresh ? "[fresh sheet] " : "") + met.where + " (" + std::to_string(met.key) + ")";
        if (!met.handed.empty()) faults += here + ": " + met.handed;
        const bool cancelKeeps =
            Named(std::begin(kCancelKeeps), std::end(kCancelKeeps), tour.family, "", met.title) != nullptr;
        if (!met.leftByCancel.empty() && !cancelKeeps) faults += here + ": Cancel left:\n" + met.leftByCancel;
        if (!met.closedByOk && !cancelKeeps) faults += here + ": OK did not close it\n";
        if (!met.lostByOk.empty()) faults += here + ": " + met.lostByOk;
        if (!met.outside.empty())
            faults += here + ": changed outside its collection " + met.collection + ":\n" + met.outside;
        if (!met.watermarks.empty()) faults += here + ": " + met.watermarks;
    }
    return faults;
}

// The popups and tabbed popups the sheet's pages and areas open from a
// control, and those their popups open in turn, read on the sheet's thread.
std::set<DialogId> PopupsWithOpeners(UIManager& manager, HWND sheet, FeatureServices& features,
                                     std::map<DialogId, std::string>& openedFrom) {
    std::set<DialogId> opened;
    kqguitest::UIThreadCall::Run(sheet, [&] {
        const UITabManager* tabs = manager.getTabManager();
        if (tabs == nullptr) return;
        SetOfSettingIds settings;
        std::set<DialogId> popups, tabbed;
        for (UITab* page : tabs->getPages()) {
            std::set<DialogId> found, foundTabbed;
            page->collectSettingIds(settings, found, foundTabbed);
            for (DialogId key : found) openedFrom.emplace(key, "page " + std::to_string(page->getId()));
            for (DialogId key : foundTabbed) openedFrom.emplace(key, "page " + std::to_string(page->getId()));
            popups.insert(found.begin(), found.end());
            tabbed.insert(foundTabbed.begin(), foundTabbed.end());
        }
        for (UIOffTab* area : tabs->getOffTabs()) {
            std::set<DialogId> found, foundTabbed;
            area->collectSettingIds(settings, found, foundTabbed);
            for (DialogId key : found) openedFrom.emplace(key, "area " + std::to_string(area->getId()));
            popups.insert(found.begin(), found.end());
            tabbed.insert(foundTabbed.begin(), foundTabbed.end());
        }
        std::set<DialogId> pending = popups;
        opened.insert(tabbed.begin(), tabbed.end());
        while (!pending.empty()) {
            const DialogId key = *pending.begin();
            pending.erase(pending.begin());
            if (!opened.insert(key).second) continue;
            UIContainerData* definition = nullptr;
            std::unique_ptr<UIPopupDialog> popup(
                manager.getPopupLauncher()->createPopupForDialogId(key, features.GetFeatures(), definition));
            const std::unique_ptr<UIContainerData> owned(definition);
            if (!popup) continue;
            std::set<DialogId> inner, innerTabbed;
            popup->collectSettingIds(settings, inner, innerTabbed);
            for (DialogId found : inner) {
                openedFrom.emplace(found, "popup " + std::to_string(key));
                if (opened.count(found) == 0) pending.insert(found);
            }
            for (DialogId found : innerTabbed) openedFrom.emplace(found, "popup " + std::to_string(key));
            opened.insert(innerTabbed.begin(), innerTabbed.end());
        }
    });
    return opened;
}

// The common sheet of run, on which the scripted user takes steps and then
// cancels it; what the user reported.
std::string RunCommonSheetThenCancel(kqguitest::CommonSheetRun run, const std::function<void(HWND sheet)>& steps) {
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        if (sheet == nullptr) return;
        PlatformWaitForIdle(sheet, kUserWait);
        steps(sheet);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    return user.Finish();
}

// The paths of the collections a snapshot holds as unspecified ("/media-col
// [list] (unspecified)"): no store carries a member of one.
std::vector<std::string> UnspecifiedCollections(const std::vector<std::string>& settings) {
    const std::string mark = " [list] (unspecified)";
    std::vector<std::string> paths;
    for (const std::string& line : settings)
        if (line.size() > mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
            paths.push_back(line.substr(0, line.size() - mark.size()) + "/");
    return paths;
}

// Whether a snapshot line is of a member inside one of the collections.
bool InsideOneOf(const std::string& line, const std::vector<std::string>& collections) {
    for (const std::string& collection : collections)
        if (line.compare(0, collection.size(), collection) == 0) return true;
    return false;
}

// A new process: a queue of the family made anew reads what the sheet's OK
// left (the settings file, the printer's settings, the user's preferences,
// the ticket, the device mode; the watermark stores are the user's files)
// and holds every setting the sheet changed from the shipped queue's
// (changed) but the UI's own and values left unspecified; the lines it lost
// are written to lost. Its sheet then shows the readables again, each
// written to shown as its key, a tab and what it shows. 0 when it holds
// all, 10 when it lost some, 19 when it raised.
int ReadBackTheJob(const char* queueName, UIMode mode, const JobState& kept, const std::vector<std::string>& changed,
                   const std::vector<Readable>& readables, const std::string& lost, const std::string& shown) {
    int answer = 19;
    std::thread([&] {
        try {
            kqguitest::RegisterPrivateFeatures();
            ShippedQueue queue(queueName, mode, 1, mode == UI_MODE_DOCUMENT ? kTopAndBottomAreas : 0);
            DataModelManager& model = queue.Model();
            ImportSettingsFile(model, kept.file);
            const auto import = [&](std::unique_ptr<AttributeBytesListTranslator> translator,
                                    const AttributeBytesRawList& list) {
                if (!list.IsEmpty())
                    translator->ImportSettings(list, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                               AttributeTranslator::E_ACTION_REPLACE);
            };
            import(DeviceSettingsTranslator(model), kept.device);
            import(PreferencesTranslator(model), kept.preferences);
            import(JobSettingsTranslator(model), kept.ticket);
            ImportDeviceMode(model, kept.deviceMode);
            const std::vector<std::string> read = kqguitest::SettingsSnapshot(model);
            const std::set<std::string> held(read.begin(), read.end());
            std::string missing;
            for (const std::string& line : changed)
                if (held.count(line) == 0 && !IsTheUIsOwn(line) && !OnlyShown(line) &&
                    line.find(" (unspecified)") == std::string::npos)
                    missing += line + "\n";
            std::ofstream(lost) << missing;
            std::map<std::string, std::string> again;
            if (!readables.empty()) {
                kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Strings()};
                const std::string user = RunCommonSheetThenCancel(run, [&](HWND sheet) {
                    again = ReadTheSheet(sheet, readables);
                });
                if (!user.empty()) again["(the scripted user)"] = user;
            }
            std::ofstream out(shown);
            for (const auto& value : again) out << value.first << '\t' << value.second << '\n';
            answer = missing.empty() ? 0 : 10;
        } catch (...) {
            answer = 19;
        }
    }).join();
    return answer;
}

// A file the new process wrote, whole.
std::string Written(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a new process showed, as ReadBackTheJob wrote it.
std::map<std::string, std::string> ShownInTheNewProcess(const std::string& path) {
    std::map<std::string, std::string> shown;
    std::istringstream lines(Written(path));
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) shown[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return shown;
}

// The fresh sheet: each popup's opener the tour met on the other sheets,
// found again and its popup met before anything else changed, cancelled.
void TourTheOpenersAgain(Tour& tour, HWND sheet, const std::vector<Opener>& openers) {
    for (const Opener& opener : openers) {
        if (opener.route.size() != 2) continue;
        const Step& page = opener.route[0];
        const Step& click = opener.route[1];
        HWND window = sheet;
        if (page.number >= 0) {
            PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page.number), 0);
            PlatformWaitForIdle(sheet, kUserWait);
            window = kqguitest::CurrentPage(sheet);
        }
        HWND button = FindOpener(window, click, page.number < 0);
        if (button == nullptr) {
            // An opener the earlier work showed (the covers' Edit... once there are covers).
            tour.left.push_back(opener.where + " / " + opener.kind + " '" + opener.label + "' not there on a fresh sheet");
            continue;
        }
        tour.route = {page};
        TourOpened(tour, [&] { TakeStep(click, button); }, click, window, opener.where, opener.label, opener.kind, 0);
    }
    tour.route.clear();
}

// The queue's sheet in the UI mode toured: every control worked, every
// popup met through its opener and confirmed, one sheet for the strip and
// one for each page, each on a queue made anew so that each page starts as
// shipped; the sheet's OK, and a new process reads back what was kept and
// shows every worked control again as the confirmed sheet showed it. Then
// one more sheet on which every popup met is opened again first thing,
// worked and cancelled.
void TourEffects(const char* queueName, UIMode mode) {
    const auto started = std::chrono::steady_clock::now();
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UseTextTable("en-us", "");
    Tour all;
    all.family = FamilyOf(queueName);
    int pages = 0;
    std::string listing, found;
    std::vector<Opener> openers;
    for (int page = -1; page <= pages; ++page) {
        const bool fresh = page == pages;
        const std::string sheetName = fresh ? std::string("the fresh sheet")
                                            : page < 0 ? std::string("the strip") : "page " + std::to_string(page + 1);
        SCOPED_TRACE(sheetName);
        ForgetWatermarkStores();
        ShippedQueue queue(queueName, mode, 1, mode == UI_MODE_DOCUMENT ? kTopAndBottomAreas : 0);
        Tour tour;
        tour.family = all.family;
        tour.model = &queue.Model();
        tour.manager = &queue.Manager();
        tour.fresh = fresh;
        PlatformResetMessageBoxes();
        const JobState shipped = WhatTheJobGets(queue.Model());
        JobState opened;  // as the fresh sheet showed itself
        std::map<std::string, std::string> confirmed;
        std::vector<Readable> readables;
        kqguitest::CommonSheetRun run{&queue.Manager(), &queue.Model(), &queue.Strings()};
        const std::string user = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            tour.launcher = queue.Manager().getPopupLauncher();
            kqguitest::UIThreadCall::Run(sheet, [&] {
                for (DialogId key : TabbedKeys(*queue.Manager().getPageModel()))
                    tour.tabbedTitles[Narrow(queue.Manager().getPageModel()->getTabbedPopupTitle(key).c_str())] = key;
            });
            NoteBoxes(tour, "opening the sheet");
            if (fresh) {
                opened = JobStateOf(sheet, queue.Model());
                TourTheOpenersAgain(tour, sheet, openers);
                return;
            }
            Step at;
            at.number = page;
            tour.route = {at};
            if (page < 0) {
                pages = kqguitest::TabCount(sheet);
                all.withOpeners = PopupsWithOpeners(queue.Manager(), sheet, queue.Model(), all.openedFrom);
                kqguitest::UIThreadCall::Run(sheet, [&] {
                    const UIData& model = *queue.Manager().getPageModel();
                    for (DialogId key : all.withOpeners) {
                        const std::unique_ptr<UIContainerData> popup(model.findPopupContainer(key));
                        all.titles[key] = popup ? kqguitest::SnapshotText(popup->getTitle())
                                                : kqguitest::SnapshotText(model.getTabbedPopupTitle(key));
                    }
                });
                TourWindow(tour, sheet, sheet, "Strip", 0);
            } else {
                PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
                PlatformWaitForIdle(sheet, kUserWait);
                TourWindow(tour, kqguitest::CurrentPage(sheet), sheet, Narrow(kqguitest::TabTitle(sheet, page)), 0);
            }
            // What the sheet shows as it is confirmed, read again as a new process reads it.
            readables = ReadablesOf(tour);
            confirmed = ReadTheSheet(sheet, readables);
            NoteBoxes(tour, "the sheet read again");
        });
        EXPECT_EQ(user, "");
        NoteBoxes(tour, "the sheet's OK");
        const JobState kept = WhatTheJobGets(queue.Model());
        std::map<std::string, std::string> again;
        std::string lostLines;
        if (fresh) {
            // Every popup was cancelled: the sheet's OK keeps what the sheet
            // showed when it opened (told here when no popup's Cancel told it).
            bool told = false;
            for (const MetThroughOpener& met : tour.popups)
                told = told || !met.leftByCancel.empty() ||
                       Named(std::begin(kCancelKeeps), std::end(kCancelKeeps), tour.family, "", met.title);
            const std::string left = LeftByCancel(opened, kept);
            if (!left.empty() && !told)
                tour.errors.push_back("[fresh sheet] the sheet's OK after only cancelled popups left:\n" + left);
        } else {
            std::vector<std::string> changed;
            const std::set<std::string> before(shipped.settings.begin(), shipped.settings.end());
            const std::vector<std::string> unspecified = UnspecifiedCollections(kept.settings);
            for (const std::string& line : kept.settings)
                if (before.count(line) == 0 && !InsideOneOf(line, unspecified)) changed.push_back(line);
            const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
            std::string file = std::string(test->test_suite_name()) + "." + test->name();
            std::replace(file.begin(), file.end(), '/', '-');
            const std::string name = (std::filesystem::temp_directory_path() / file).string();
            const std::vector<int> answers = kqtest::RunInChildren(1, [&](int) {
                return ReadBackTheJob(queueName, mode, kept, changed, readables, name + "-lost.txt", name + "-shown.txt");
            });
            lostLines = Written(name + "-lost.txt");
            again = ShownInTheNewProcess(name + "-shown.txt");
            if (answers != std::vector<int>{0})
                tour.errors.push_back(sheetName + ": a new process answers " +
                                      std::to_string(answers.empty() ? -1 : answers.front()) + "; lost:\n" + lostLines);
            const auto scripted = again.find("(the scripted user)");
            if (scripted != again.end()) tour.errors.push_back(sheetName + ": the new process's sheet: " + scripted->second);
            std::filesystem::remove(name + "-lost.txt");
            std::filesystem::remove(name + "-shown.txt");
        }
        const std::string faults = EffectFaults(tour, confirmed, again);
        if (!faults.empty()) found += "-- " + sheetName + ":\n" + faults;
        for (const Worked& worked : tour.worked) {
            if (worked.fresh) continue;
            const Readable readable{worked.route, worked.id, worked.kind, worked.label};
            const auto shownAgain = again.find(readable.key());
            listing += worked.where + " / " + worked.kind + " '" + worked.label + "' [" + worked.keyword + "]" +
                       (worked.difference.empty() ? " no change"
                                                  : " '" + worked.shownBefore + "' -> '" + worked.shownAfter + "'") +
                       (shownAgain != again.end() ? ", again '" + shownAgain->second + "'" : std::string()) + "\n";
        }
        for (const std::string& action : tour.actions) listing += "button: " + action + "\n";
        for (const std::string& left : tour.left) listing += "not clicked: " + left + "\n";
        for (const MetThroughOpener& met : tour.popups)
            listing += std::string(met.fresh ? "fresh " : "") + "popup " + std::to_string(met.key) + ": " + met.where +
                       (met.collection.empty() ? "" : " [" + met.collection + "]") +
                       (met.written.empty() ? "" : ", wrote the watermark " + met.written) + "\n";
        if (!fresh) openers.insert(openers.end(), tour.openers.begin(), tour.openers.end());
        all.worked.insert(all.worked.end(), tour.worked.begin(), tour.worked.end());
        all.openedKeys.insert(tour.openedKeys.begin(), tour.openedKeys.end());
    }
    std::cout << listing;
    std::cout << "the strict tour of " << all.family << " (" << queueName << ") finds:\n"
              << (found.empty() ? std::string("nothing\n") : found);
    EXPECT_EQ(found, "") << "the strict tour's faults of " << all.family;
    EXPECT_GT(all.worked.size(), 0u);
    std::string unopened;
    for (DialogId key : all.withOpeners)
        if (all.openedKeys.count(key) == 0 && !Unreached(all.family, key))
            unopened += std::to_string(key) + " '" + all.titles[key] + "' (from " + all.openedFrom[key] + "); ";
    EXPECT_EQ(unopened, "") << "popups a control opens that the tour did not open through it";
    std::cout << "effect tour of " << queueName << ": "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()
              << " s\n";
}

class EffectTour : public kqguitest::LibraryRootsFixture {};
class EffectTourQuenta : public EffectTour {};
class EffectTourOstrel : public EffectTour {};
class EffectTourQuillSP : public EffectTour {};
class EffectTourFennic : public EffectTour {};
class EffectTourCaldris : public EffectTour {};
class EffectTourQuentaPrinter : public EffectTour {};
class EffectTourOstrelPrinter : public EffectTour {};
class EffectTourQuillSPPrinter : public EffectTour {};
class EffectTourFennicPrinter : public EffectTour {};
class EffectTourCaldrisPrinter : public EffectTour {};
// The document sheet of a product line's queue, made from the line's own
// product cabinet: of each family the line whose own data adds most, every
// line with ./test.sh --all-lines.
class EffectTourLine : public EffectTour, public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST_F(EffectTourQuenta, DocumentSheet) { TourEffects("OBYC", UI_MODE_DOCUMENT); }
TEST_F(EffectTourOstrel, DocumentSheet) { TourEffects("DG48", UI_MODE_DOCUMENT); }
TEST_F(EffectTourQuillSP, DocumentSheet) { TourEffects("XALU", UI_MODE_DOCUMENT); }
TEST_F(EffectTourFennic, DocumentSheet) { TourEffects("PUKL", UI_MODE_DOCUMENT); }
TEST_F(EffectTourCaldris, DocumentSheet) { TourEffects("VSJG", UI_MODE_DOCUMENT); }

TEST_F(EffectTourQuentaPrinter, PrinterSheet) { TourEffects("OBYC", UI_MODE_PRINTER); }
TEST_F(EffectTourOstrelPrinter, PrinterSheet) { TourEffects("DG48", UI_MODE_PRINTER); }
TEST_F(EffectTourQuillSPPrinter, PrinterSheet) { TourEffects("XALU", UI_MODE_PRINTER); }
TEST_F(EffectTourFennicPrinter, PrinterSheet) { TourEffects("PUKL", UI_MODE_PRINTER); }
TEST_F(EffectTourCaldrisPrinter, PrinterSheet) { TourEffects("VSJG", UI_MODE_PRINTER); }

TEST_P(EffectTourLine, DocumentSheet) { TourEffects(("line:" + GetParam()).c_str(), UI_MODE_DOCUMENT); }
const auto kLineName = [](const ::testing::TestParamInfo<std::string>& info) { return "Line" + info.param; };
INSTANTIATE_TEST_SUITE_P(Quenta, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8430)), kLineName);
INSTANTIATE_TEST_SUITE_P(Ostrel, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8431)), kLineName);
INSTANTIATE_TEST_SUITE_P(QuillSP, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8432)), kLineName);
INSTANTIATE_TEST_SUITE_P(Fennic, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8433)), kLineName);
INSTANTIATE_TEST_SUITE_P(Caldris, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8434)), kLineName);

}  // namespace page_tour_test
