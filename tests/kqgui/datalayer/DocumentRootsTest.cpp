// The library's document roots as a seeded queue of each family opens them
// through the UI manager: the root its controller family chooses, its pages
// in order, and a tabbed popup one of its buttons opens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"

namespace document_roots_test {

namespace {

constexpr DWORD kWait = 5000;

using kqguitest::CurrentPage;
using kqguitest::OfferThePagesFeatures;

// Shows every page of the sheet in turn (each leaves its picture).
void VisitAll(HWND sheet) {
    const int pages = static_cast<int>(SendMessageW(GetDlgItem(sheet, kSheetTabControlId), TCM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < pages; ++index) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
        PlatformWaitForIdle(sheet, kWait);
    }
}

// Opens the queue's document sheet through its UI manager as a user who
// notes its tab titles, visits every page, does more, then cancels; the
// tab titles.
std::u16string RunSheet(kqguitest::UIRuleQueue& queue, const std::function<void(HWND)>& more = nullptr) {
    std::u16string tabs;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        tabs = kqguitest::TabTitles(sheet);
        VisitAll(sheet);
        if (more) more(sheet);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    }, 20000);
    EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Queue().Model(), queue.Queue().Strings()));
    EXPECT_EQ(user.Finish(), "");
    return tabs;
}

// The ids of the containers of the root the family's document mode chooses.
std::vector<int> PageIds(int family) {
    const UIData data(UI_MODE_DOCUMENT, family, 1);
    std::vector<int> ids;
    for (UIContainerData* page : data.getContainers()) ids.push_back(page->getId());
    return ids;
}

// The visible windows on the page: class, then text.
std::vector<std::pair<std::u16string, std::u16string>> ShownControls(HWND page) {
    std::vector<std::pair<std::u16string, std::u16string>> shown;
    EnumChildWindows(
        page,
        [](HWND window, LPARAM data) -> BOOL {
            if (!IsWindowVisible(window)) return TRUE;
            WCHAR name[32] = {}, text[128] = {};
            GetClassNameW(window, name, 32);
            GetWindowTextW(window, text, 128);
            reinterpret_cast<std::vector<std::pair<std::u16string, std::u16string>>*>(data)->emplace_back(name, text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// The texts the page's combo box that lists TEXT lists; empty when none does.
std::vector<std::u16string> ComboListing(HWND page, const char16_t* text) {
    struct Search {
        const char16_t* text;
        std::vector<std::u16string> items;
    } search{text, {}};
    EnumChildWindows(
        page,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            WCHAR name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::u16string(name) != u"ComboBox") return TRUE;
            if (SendMessageW(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(search.text)) == CB_ERR)
                return TRUE;
            const int count = static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                WCHAR item[128] = {};
                SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
                search.items.emplace_back(item);
            }
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.items;
}

}  // namespace

// Each family's document root: page 6 first, the special-pages page in all
// but Quenta's, no image-quality page in Caldris's, every page 374 by 218;
// popup 104 found from each and the printer catalogue's 155 from none;
// tabbed popup 256 only in the Quenta and Caldris roots, 35 in all but the
// QuillSP root, whose own are 27 to 30.
TEST(DocumentRootsTest, EachFamilyChoosesItsRootWithItsPagesAndPopups) {
    const struct {
        int family;
        std::vector<int> pages;
        bool colourWords, lanFax;
    } cases[] = {
        {8430, {6, 11, 7, 8}, true, true},
        {8431, {6, 19, 11, 7, 8}, false, true},
        {8432, {6, 19, 7, 8, 9}, false, false},
        {8433, {6, 19, 11, 7, 8}, false, true},
        {8434, {6, 19, 11, 8}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(PageIds(c.family), c.pages);
        const UIData data(UI_MODE_DOCUMENT, c.family, 1);
        for (UIContainerData* page : data.getContainers()) {
            EXPECT_EQ(page->getSize(), std::make_pair(374, 218)) << page->getId();
        }
        EXPECT_EQ(data.getOffTabContainers().size(), 2u);
        ASSERT_NE(data.getTvTabData(), nullptr);
        EXPECT_NE(data.getTvTabData()->getContainer(), nullptr);
        EXPECT_NE(std::unique_ptr<UIContainerData>(data.findPopupContainer(104)), nullptr);
        EXPECT_EQ(std::unique_ptr<UIContainerData>(data.findPopupContainer(155)), nullptr);
        for (const std::pair<DialogId, bool>& tabbed : {std::make_pair(256, c.colourWords), std::make_pair(35, c.lanFax),
                                                     std::make_pair(27, c.family == 8432)}) {
            std::vector<UIContainerData*> pages, areas;
            EXPECT_EQ(data.findTabbedPopup(tabbed.first, pages, areas), tabbed.second) << tabbed.first;
            for (UIContainerData* container : pages) delete container;
            for (UIContainerData* container : areas) delete container;
        }
    }
}

// A Quenta queue chooses the Quenta document root: page 6 first, no
// special-pages page; the colour page's button opens tabbed popup 32 with
// its five colour-management pages, popup 35 carries the three LAN-fax pages
// at their own width, and the two tree-view buttons open catalogue popups.
TEST(DocumentRootsTest, AQuentaQueueShowsTheQuentaPagesAndTheColourManagementSheet) {
    EXPECT_EQ(PageIds(8430), (std::vector<int>{6, 11, 7, 8}));
    const UIData quenta(UI_MODE_DOCUMENT, 8430, 1);
    EXPECT_EQ(quenta.getOffTabContainers().size(), 2u);
    std::vector<UIContainerData*> pages, areas;
    ASSERT_TRUE(quenta.findTabbedPopup(35, pages, areas));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->getSize().first, 210);
    EXPECT_EQ(areas.size(), 1u);
    for (UIContainerData* container : pages) delete container;
    for (UIContainerData* container : areas) delete container;
    for (const DialogId key : {225, 186, 104}) {
        EXPECT_NE(std::unique_ptr<UIContainerData>(quenta.findPopupContainer(key)), nullptr) << key;
    }
    EXPECT_EQ(std::unique_ptr<UIContainerData>(quenta.findPopupContainer(155)), nullptr);

    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("OBYC", OfferThePagesFeatures);
    std::u16string colourTabs;
    const std::u16string tabs = RunSheet(queue, [&colourTabs](HWND sheet) {
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        PlatformWaitForIdle(sheet, kWait);
        HWND button = PlatformWaitForWindow(CurrentPage(sheet), u"Button", u"Color management...", -1, kWait);
        ASSERT_NE(button, nullptr);
        PlatformClick(button);
        HWND colour = PlatformWaitForWindow(nullptr, u"#32770", u"Color Management", -1, kWait);
        ASSERT_NE(colour, nullptr);
        PlatformWaitForIdle(colour, kWait);
        colourTabs = kqguitest::TabTitles(colour);
        VisitAll(colour);
        PlatformClickButton(GetDlgItem(colour, IDCANCEL));
        PlatformWaitForIdle(sheet, kWait);
    });
    EXPECT_EQ(tabs, u"Paper|Color|Image Quality|Layout");
    EXPECT_EQ(colourTabs, u"RGB|CMYK|Spot Color|Color Profiles|Gray");
}

// The Quenta paper page: the job-type combo box names the types in words,
// and the paper-size menu, its label with it, stands only where the printer
// offers sizes.
TEST(DocumentRootsTest, TheQuentaPaperPageNamesTheJobTypesAndShowsTheSizeMenuOnlyWithSizes) {
    kqguitest::RegisterPrivateFeatures();
    for (const bool sizes : {true, false}) {
        SCOPED_TRACE(sizes ? "sizes offered" : "no sizes");
        // Without sizes the queue has no product data (a family's printer offers sizes).
        kqguitest::UIRuleQueue queue(
            "OBYC",
            [sizes](ICapabilitiesIntegrator& caps) {
                OfferThePagesFeatures(caps);
                if (!sizes) return;
                const FeatureId size(CZString(u"zdrv-media-size-option"));
                caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(CZString(u"media-col"))}, true);
                caps.AddSupportedFeatures(kqguitest::Path({u"media-col"}), {size}, true);
                caps.SetSupportedValues(kqguitest::Path({u"media-col", u"zdrv-media-size-option"}),
                                        {ValueId(size, CZString(u"na-letter")), ValueId(size, CZString(u"iso-a4"))},
                                        false);
            },
            nullptr, 0, std::string(), sizes ? kqrules::kFamilyProduct : kqrules::kBareProduct);
        if (sizes)
            queue.Queue().Services().GetOptionFeature(kqguitest::Path({u"media-col", u"zdrv-media-size-option"}))
                .SetValue(ValueId(FeatureId(CZString(u"zdrv-media-size-option")), CZString(u"iso-a4")));
        std::vector<std::pair<std::u16string, std::u16string>> shown;
        std::vector<std::u16string> jobTypes;
        RunSheet(queue, [&](HWND sheet) {
            SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
            PlatformWaitForIdle(sheet, kWait);
            shown = ShownControls(CurrentPage(sheet));
            jobTypes = ComboListing(CurrentPage(sheet), u"Normal print");
        });
        // The family's printer faxes and saves jobs on its hard drive (its
        // product data offers the fax job and the saved job).
        EXPECT_EQ(jobTypes, sizes ? (std::vector<std::u16string>{u"Normal print", u"Fax", u"Private saved print"})
                                  : (std::vector<std::u16string>{u"Normal print"}));
        std::size_t label = shown.size();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].second == u"Paper size:") label = i;
        if (!sizes) {
            EXPECT_EQ(label, shown.size()) << "a label without its menu";
            continue;
        }
        ASSERT_LT(label + 1, shown.size());
        // The menu's button follows its label and shows the job's size.
        EXPECT_EQ(shown[label + 1].first, u"Button");
        EXPECT_EQ(shown[label + 1].second, u"210 x 297 mm") << "the size as the page-size table names it";
    }
}

// Queues of the Ostrel, QuillSP, Fennic and Caldris families open their own roots'
// pages, in order.
TEST(DocumentRootsTest, QueuesOfTheOtherFamiliesShowTheirPages) {
    kqguitest::RegisterPrivateFeatures();
    const struct {
        const char* queue;
        std::u16string tabs;
    } cases[] = {
        {"DG48", u"Paper|Special Pages|Color|Image Quality|Layout"},
        {"XALU", u"Paper|Special Pages|Image Quality|Layout|Job Information"},
        // The PUKL queue's rules hide the darkness: no image-quality page.
        {"PUKL", u"Paper|Special Pages|Color|Layout"},
        {"VSJG", u"Paper|Special Pages|Color|Layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        kqguitest::UIRuleQueue queue(c.queue, OfferThePagesFeatures);
        const std::u16string tabs = RunSheet(queue);
        EXPECT_EQ(tabs, c.tabs);
    }
}

}  // namespace document_roots_test
