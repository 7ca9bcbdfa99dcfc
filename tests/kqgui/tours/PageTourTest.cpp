// The page tour of the library's roots: for a seeded printer of each family
// and for the second workflow, the scripted user opens through the UI
// manager every page, off-tab area, tree-view tab and tabbed popup of each
// root and every popup of both catalogues by its key through the event
// processor. Each leaves its picture; the layout, not the pixels, says that
// every shown control and every molecule lies inside its page, area or
// popup, and one check (TourFaults) that each shows words, not keywords,
// edits nothing the UI only counts with, fits the screen and has no blank
// caption or picture. The catalogues' popups show their own molecules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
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
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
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
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinInput.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include "tests/kqgui/tours/TourSupport.h"

namespace page_tour_test {

using namespace tour_support;

namespace {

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
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::vector<SeenPage> seen;
    std::string moleculesOutside = "not shown";
    std::string keywords = "not shown";
    std::string pageFaults = "not shown";
    std::string areaPictures = "not shown";
    std::string topStrip = "not shown";
    std::string emptyFrames = "not shown";
    std::string colourPage = "not shown";
    size_t colourOpened = 0;
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        seen = VisitEveryPage(sheet, "page");
        keywords = kqguitest::TourFaultsOnEveryPage(sheet);
        pageFaults = kqguitest::FaultsOfEveryPage(sheet);
        areaPictures = AreaPictureFaults(manager, sheet);
        topStrip = TopStripFaults(sheet);
        emptyFrames = EmptyFramesOfEveryPage(sheet);
        colourPage = EmptyPopupsOfTheColourPage(sheet, "colour-opener", colourOpened);
        CaptureAreas(manager, sheet);
        moleculesOutside = MoleculesOutsideTheirPages(manager);
    });
    EXPECT_EQ(user, "");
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
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::vector<SeenPage> seen;
    std::string moleculesOutside = "not shown";
    std::string keywords = "not shown";
    std::string pageFaults = "not shown";
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        seen = VisitEveryPage(sheet, "page");
        moleculesOutside = MoleculesOutsideTheirPages(manager);
        keywords = kqguitest::TourFaultsOnEveryPage(sheet);
        pageFaults = kqguitest::FaultsOfEveryPage(sheet);
    });
    EXPECT_EQ(user, "");
    EXPECT_EQ(pageFaults, "");
    ExpectEveryPageShown(seen, 2);
    ExpectTheTreeHeadedBy(seen, queueName);
    EXPECT_EQ(moleculesOutside, "");
    EXPECT_EQ(keywords, "");
    EXPECT_EQ(manager.getPageModel()->getTvTabData()->getControls().size(), 13u);
}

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
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        std::string keywords = "not shown";
        std::vector<std::string> entries;
        const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
            HWND page = kqguitest::CurrentPage(sheet);
            for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                WCHAR name[16] = {};
                GetClassNameW(child, name, 16);
                if (CZString(name).CompareNoCase(u"ComboBox") != 0) continue;
                for (const std::string& entry : kqguitest::EntriesOf(child)) entries.push_back(entry);
            }
            kqguitest::CaptureState(sheet, std::string("lists-") + queueName);
            keywords = kqguitest::TourFaultsOnEveryPage(sheet);
        });
        EXPECT_EQ(user, "");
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
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        std::u16string summary = u"not shown";
        const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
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
        });
        EXPECT_EQ(user, "");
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
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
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
