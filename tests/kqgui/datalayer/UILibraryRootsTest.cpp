// The library's printer roots, its LAN-fax and dialog roots and the reduced
// document root, each chosen by the UI manager from the model of a queue made
// from its family's shipped product data and opened by the scripted user: every page and the tree-view tab settle with
// their controls inside the page, and each leaves its picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "uicomponent/framework/UITvTabManager.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"

namespace ui_library_roots_test {

using kqguitest::Narrow;
using kqguitest::SeenPage;
using kqguitest::VisitEveryPage;
using kqguitest::CurrentPage;
using kqguitest::ControlsOutside;
using kqguitest::ControlsOutsidePopup;
using kqguitest::ShippedQueue;

constexpr DWORD kWait = 5000;

class UILibraryRootsTest : public kqguitest::LibraryRootsFixture {
protected:
    // The queue's common sheet played through every page.
    std::vector<SeenPage> RunCommonSheet(ShippedQueue& queue, const std::string& picture) {
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        std::vector<SeenPage> seen;
        const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
            seen = VisitEveryPage(sheet, picture);
        });
        EXPECT_EQ(user, "");
        return seen;
    }
};

// Printer settings of each family in the common sheet: page 36 and the
// administrators' tree-view tab, the tree's 13 rows.
TEST_F(UILibraryRootsTest, EachFamilysPrinterSettingsShowPage36AndTheTree) {
    const std::pair<const char*, const char*> families[] = {
        {"OBYC", "quenta"}, {"DG48", "ostrel"}, {"XALU", "quillsp"}, {"PUKL", "fennic"}, {"VSJG", "caldris"}};
    for (const auto& [queueName, name] : families) {
        ShippedQueue queue(queueName, UI_MODE_PRINTER);
        const std::vector<SeenPage> seen = RunCommonSheet(queue, std::string("printer-") + name);
        ASSERT_GE(seen.size(), 2u) << name;
        EXPECT_EQ(seen[0].title, u"Device") << name;
        for (const SeenPage& page : seen) {
            EXPECT_GT(page.controls, 0) << name << " " << Narrow(page.title);
            EXPECT_EQ(page.outside, "") << name << " " << Narrow(page.title);
        }
        ASSERT_NE(queue.Manager().getTreeViewTabManager(), nullptr) << name;
        ASSERT_NE(queue.Manager().getPageModel(), nullptr);
        EXPECT_EQ(queue.Manager().getPageModel()->getTvTabData()->getControls().size(), 13u) << name;
    }
}

// The second workflow's document settings: the configuration page 257 and
// its tree-view tab of three rows, whatever the family; its printer
// settings: the tree-view tab of four rows alone.
TEST_F(UILibraryRootsTest, TheSecondWorkflowsSettingsShowTheConfigurationAndTheReducedTree) {
    {
        ShippedQueue queue("XALU", UI_MODE_DOCUMENT, 2);
        const std::vector<SeenPage> seen = RunCommonSheet(queue, "reduced-document");
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[0].title, u"Configuration");
        for (const SeenPage& page : seen) {
            EXPECT_GT(page.controls, 0) << Narrow(page.title);
            EXPECT_EQ(page.outside, "") << Narrow(page.title);
        }
        EXPECT_EQ(queue.Manager().getPageModel()->getTvTabData()->getControls().size(), 3u);
    }
    ShippedQueue queue("OBYC", UI_MODE_PRINTER, 2);
    const std::vector<SeenPage> seen = RunCommonSheet(queue, "reduced-printer");
    ASSERT_EQ(seen.size(), 1u);  // the tree-view tab
    EXPECT_GT(seen[0].controls, 0);
    EXPECT_EQ(seen[0].outside, "");
    EXPECT_EQ(queue.Manager().getPageModel()->getTvTabData()->getControls().size(), 4u);
}

// Every popup of the printer catalogue, looked up by its key from a printer
// root and run by the popup launcher: each settles (leaving its picture)
// with its controls inside it.
TEST_F(UILibraryRootsTest, EveryPrinterCataloguePopupOpensByItsKeyFromAPrinterRoot) {
    ShippedQueue queue("DG48", UI_MODE_PRINTER);
    kqguitest::Frame frame(queue.Model(), UI_MODE_PRINTER, 8431, 1, &queue.Strings());
    ASSERT_TRUE(frame.model.hasRoot());
    const DialogId keys[] = {154, 155, 157, 149, 150, 151, 152, 153, 158, 159, 160, 161,
                             162, 163, 166, 167, 168, 172, 169, 170, 171, 164, 173};
    for (const DialogId key : keys) {
        const std::unique_ptr<UIContainerData> popup(frame.model.findPopupContainer(key));
        ASSERT_NE(popup, nullptr) << key;
        const std::u16string caption = popup->getTitle().c_str();
        const std::string outside =
            ControlsOutsidePopup(caption, [&] { frame.launcher.launchDialog(key, queue.Model().GetFeatures(), nullptr, false); });
        EXPECT_EQ(outside, "") << key;
    }
}

// The LAN-fax root as a sheet of its own: the recipients, the cover sheet
// and the options, each page 187 wide with its controls inside it.
TEST_F(UILibraryRootsTest, TheLanFaxSheetShowsItsThreePages) {
    ShippedQueue queue("DG48", UI_MODE_LANFAX);
    std::vector<SeenPage> seen;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"LAN fax", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        seen = VisitEveryPage(sheet, "lanfax");
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
    EXPECT_EQ(user.Finish(), "");
    ASSERT_EQ(seen.size(), 3u);
    const std::u16string titles[] = {u"Recipients", u"Fax Cover Sheet", u"Fax Options"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].title, titles[i]);
        EXPECT_GT(seen[i].controls, 0) << i;
        EXPECT_EQ(seen[i].outside, "") << i;
    }
}

// The single dialog: the fax confirmation of the main catalogue (popup 104)
// opens from the dialog root, for each family that has one.
TEST_F(UILibraryRootsTest, TheDialogRootShowsTheFaxConfirmation) {
    for (const char* family : {"OBYC", "VSJG"}) {
        ShippedQueue queue(family, UI_MODE_DIALOG);
        std::string outside = "not shown";
        PlatformScriptedUser user([&] {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Fax Confirmation", -1, kWait);
            ASSERT_NE(popup, nullptr);
            PlatformWaitForIdle(popup, kWait);
            outside = ControlsOutside(popup);
            kqguitest::CaptureState(popup, std::string("dialog-") + family);
            PostMessageW(popup, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(queue.Manager().runAsDialog(queue.Model(), queue.Strings(), nullptr)) << family;
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(outside, "") << family;
    }
}

// The dialog root's own page 104 as a sheet: its question's picture drawn,
// the recipients it goes to and the button that opens the LAN-fax sheet,
// tabbed popup 35, whose three pages the user visits before leaving both.
TEST_F(UILibraryRootsTest, TheConfirmationPageOpensTheLanFaxSheetAsTabbedPopup35) {
    ShippedQueue queue("PUKL", UI_MODE_DIALOG);
    SeenPage confirmation;
    std::string blankPictures = "not looked at";
    std::vector<SeenPage> tabbed;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Fax Confirmation", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        const std::vector<SeenPage> seen = VisitEveryPage(sheet, "confirmation");
        ASSERT_EQ(seen.size(), 1u);
        confirmation = seen[0];
        blankPictures = kqguitest::BlankPictures(CurrentPage(sheet));
        HWND change = nullptr;
        for (HWND child = GetWindow(CurrentPage(sheet), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (kqguitest::WindowText(child) == u"Recipients...") change = child;
        }
        ASSERT_NE(change, nullptr);
        ASSERT_TRUE(PlatformClick(change));  // input: the sheet it opens is modal
        HWND fax = PlatformWaitForWindow(nullptr, u"#32770", u"LAN fax", -1, kWait);
        ASSERT_NE(fax, nullptr);
        PlatformWaitForIdle(fax, kWait);
        tabbed = VisitEveryPage(fax, "tabbed-35");
        PostMessageW(fax, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(sheet, kWait);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(confirmation.title, u"Recipients");
    EXPECT_EQ(confirmation.outside, "");
    EXPECT_EQ(blankPictures, "");
    ASSERT_EQ(tabbed.size(), 3u);
    for (const SeenPage& page : tabbed) {
        EXPECT_GT(page.controls, 0) << Narrow(page.title);
        EXPECT_EQ(page.outside, "") << Narrow(page.title);
    }
}

}  // namespace ui_library_roots_test
