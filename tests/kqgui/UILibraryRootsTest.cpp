// The library's printer roots, its LAN-fax and dialog roots and the reduced
// document root, each chosen by the UI manager from the populated model and
// opened by the scripted user: every page and the tree-view tab settle with
// their controls inside the page, and each leaves its picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "uicomponent/UIData.h"
#include "uicomponent/UIContainerData.h"
#include "uicomponent/UIManager.h"
#include "uicomponent/UIPopupLauncher.h"
#include "uicomponent/UITvTabData.h"
#include "uicomponent/UITvTabManager.h"
#include "datamodel/datamodeldll/DataModelManager.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/WinMessageBox.h"
#include "platform/WinPropSheet.h"

namespace ui_library_roots_test {

using namespace DataModelIds;

constexpr DWORD kWait = 5000;

// A printer of one family: the device settings page 36 and its tree show,
// the configuration of the second workflow and the fax features of the
// LAN-fax pages, each with its values.
class FamilyPrinter : public kqcoretest::JobFeaturesSource {
public:
    enum : int { kFaxOut = 332, kCoverSheet = 363, kRecipients = 377, kSender = 823 };
    int family = 8430;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        JobFeaturesSource::IntegrateSourceData(integrators);
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        const FeatureIdWithContext job;
        const std::vector<std::pair<int, std::vector<int>>> options = {
            {285, {8430, 8431, 8432, 8433, 8434}},
            {256, {7750, 7751}},
            {239, {7620, 7621}},
            {240, {7640, 7641}},
            {546, {8700, 8701}},
            {574, {8840, 8841}},
            {860, {9860, 9861}},
            {486, {8620, 8621}},
            {652, {9430, 9431}},
            {812, {9800, 9801}},
            {658, {9466, 9467}},
            {814, {9815, 9816}},
            {919, {10105, 10106}},
            {920, {10110, 10111}},
            {921, {10115, 10116}},
            {922, {10120, 10121}},
            {923, {10130, 10131}},
            {924, {10140, 10141}},
            {347, {8102, 8109}},
            {348, {8110, 8111}},
            {36, {7890, 7894}},  // the job type offers fax: the LAN-fax features are declared
        };
        for (const auto& [feature, values] : options) {
            caps.AddSupportedFeature(job, Feature(feature), true);
            std::vector<ValueId> ids;
            for (int value : values) ids.push_back(Value(value));
            caps.SetSupportedValues(Top(feature), ids, false);
        }
        caps.AddSupportedFeature(job, Feature(659), true);  // the colour access groups
        caps.AddSupportedFeature(job, Feature(345), true);  // the fax prefix
        // The fax job's collection: the cover sheet, the confirmation, the
        // sender's charge number and the recipients.
        caps.AddSupportedFeature(job, Feature(kFaxOut), true);
        caps.AddSupportedFeatures(Top(kFaxOut), {Feature(334), Feature(335), Feature(336), Feature(337),
                                                 Feature(kCoverSheet), Feature(kRecipients), Feature(kSender)},
                                  true);
        caps.AddSupportedFeatures(Path({kFaxOut, kSender}), {Feature(346)}, true);
        caps.AddSupportedFeatures(Path({kFaxOut, kCoverSheet}), {Feature(364), Feature(371)}, true);
        caps.AddSupportedFeatures(Path({kFaxOut, kRecipients}),
                                  {Feature(379), Feature(380), Feature(381), Feature(382), Feature(383)}, true);
        const std::vector<std::pair<int, std::vector<int>>> faxOptions = {
            {334, {8210, 8211}}, {335, {8360, 8361}}, {336, {8370, 8371}}, {337, {8220, 8221}}};
        for (const auto& [feature, values] : faxOptions) {
            std::vector<ValueId> ids;
            for (int value : values) ids.push_back(Value(value));
            caps.SetSupportedValues(Path({kFaxOut, feature}), ids, false);
        }
    }
    static FeatureIdWithContext Path(std::initializer_list<int> features) {
        FeatureIdWithContext path;
        for (int feature : features) path.PushFeature(Feature(feature));
        return path;
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        JobFeaturesSource::UpdateCurrentSettings(services);
        services.GetOptionFeature(Top(285)).SetValue(Value(family));
    }
};

using kqguitest::CommonSheetPlugIn;
using kqguitest::CommonSheetRun;

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::u16string TextOf(HWND window) {
    WCHAR text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

// The visible controls of a page that reach outside its client area, by
// class and text; empty when all lie inside.
std::string ControlsOutside(HWND page) {
    RECT client{};
    GetClientRect(page, &client);
    std::string outside;
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        MapWindowPoints(nullptr, page, corners, 2);
        if (corners[0].x < 0 || corners[0].y < 0 || corners[1].x > client.right || corners[1].y > client.bottom) {
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            outside += Narrow(name) + " '" + Narrow(TextOf(child)) + "'; ";
        }
    }
    return outside;
}

int VisibleControls(HWND page) {
    int count = 0;
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        count += IsWindowVisible(child) ? 1 : 0;
    }
    return count;
}

// What the user saw of each page of a sheet: its tab title, how many
// controls showed and those outside the page.
struct SeenPage {
    std::u16string title;
    int controls = 0;
    std::string outside;
};

// Visits every page of the sheet in order, leaving a picture of each.
std::vector<SeenPage> VisitEveryPage(HWND sheet, const std::string& picture) {
    std::vector<SeenPage> seen;
    std::vector<std::u16string> titles;
    const std::u16string joined = kqguitest::TabTitles(sheet);
    for (size_t start = 0, end = 0; !joined.empty() && end != std::u16string::npos; start = end + 1) {
        end = joined.find(u'|', start);
        titles.push_back(joined.substr(start, end - start));
    }
    for (size_t i = 0; i < titles.size(); ++i) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kWait);
        HWND page = CurrentPage(sheet);
        seen.push_back(SeenPage{titles[i], VisibleControls(page), ControlsOutside(page)});
        kqguitest::CaptureState(sheet, picture + "-" + std::to_string(i + 1));
    }
    return seen;
}

class UILibraryRootsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetMessageBoxes();
        kqguitest::RegisterPrivateFeatures();
    }
    void TearDown() override { Reset(); }
    void Populate(UIMode mode, int family, int workflow = 1) {
        manager = std::make_unique<UIManager>(product, &hostHandle, mode, 0, workflow);
        printer.family = family;
        model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                                   false);
        manager->addDataSources(sources);
        sources.push_back(&printer);
        model->PopulateFromSourceData(sources, true);
    }
    void Reset() {
        manager.reset();
        model.reset();
        sources.clear();
    }
    // The common sheet of the manager's pages and tree-view tab, played
    // through every page.
    std::vector<SeenPage> RunCommonSheet(const std::string& picture) {
        CommonSheetRun run{manager.get(), model.get(), &strings};
        std::vector<SeenPage> seen;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            seen = VisitEveryPage(sheet, picture);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
        return seen;
    }

    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    ProductData product;
    FamilyPrinter printer;
    int hostHandle = 0;
    std::vector<DataSource*> sources;
    std::unique_ptr<DataModelManager> model;
    std::unique_ptr<UIManager> manager;
};

// Printer settings of each family in the common sheet: page 36 and the
// administrators' tree-view tab, the tree's 13 rows.
TEST_F(UILibraryRootsTest, EachFamilysPrinterSettingsShowPage36AndTheTree) {
    const std::pair<int, const char*> families[] = {
        {8430, "quenta"}, {8431, "ostrel"}, {8432, "quillsp"}, {8433, "fennic"}, {8434, "caldris"}};
    for (const auto& [family, name] : families) {
        Populate(UI_MODE_PRINTER, family);
        const std::vector<SeenPage> seen = RunCommonSheet(std::string("printer-") + name);
        ASSERT_GE(seen.size(), 2u) << name;
        EXPECT_EQ(seen[0].title, u"Device") << name;
        for (const SeenPage& page : seen) {
            EXPECT_GT(page.controls, 0) << name << " " << Narrow(page.title);
            EXPECT_EQ(page.outside, "") << name << " " << Narrow(page.title);
        }
        ASSERT_NE(manager->getTreeViewTabManager(), nullptr) << name;
        ASSERT_NE(manager->getPageModel(), nullptr);
        EXPECT_EQ(manager->getPageModel()->getTvTabData()->getControls().size(), 13u) << name;
        Reset();
    }
}

// The second workflow's document settings: the configuration page 257 and
// its tree-view tab of three rows, whatever the family; its printer
// settings: the tree-view tab of four rows alone.
TEST_F(UILibraryRootsTest, TheSecondWorkflowsSettingsShowTheConfigurationAndTheReducedTree) {
    Populate(UI_MODE_DOCUMENT, 8432, 2);
    std::vector<SeenPage> seen = RunCommonSheet("reduced-document");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, u"Configuration");
    for (const SeenPage& page : seen) {
        EXPECT_GT(page.controls, 0) << Narrow(page.title);
        EXPECT_EQ(page.outside, "") << Narrow(page.title);
    }
    EXPECT_EQ(manager->getPageModel()->getTvTabData()->getControls().size(), 3u);
    Reset();
    Populate(UI_MODE_PRINTER, 8430, 2);
    seen = RunCommonSheet("reduced-printer");
    ASSERT_EQ(seen.size(), 1u);  // the tree-view tab
    EXPECT_GT(seen[0].controls, 0);
    EXPECT_EQ(seen[0].outside, "");
    EXPECT_EQ(manager->getPageModel()->getTvTabData()->getControls().size(), 4u);
}

// Every popup of the printer catalogue, looked up by its key from a printer
// root and run by the popup launcher: each settles (leaving its picture)
// with its controls inside it.
TEST_F(UILibraryRootsTest, EveryPrinterCataloguePopupOpensByItsKeyFromAPrinterRoot) {
    Populate(UI_MODE_PRINTER, 8431);
    kqguitest::Frame frame(*model, UI_MODE_PRINTER, 8431, 1);
    ASSERT_TRUE(frame.model.hasRoot());
    const DialogId keys[] = {154, 155, 157, 149, 150, 151, 152, 153, 158, 159, 160, 161,
                             162, 163, 166, 167, 168, 172, 169, 170, 171, 164, 173};
    for (const DialogId key : keys) {
        const std::unique_ptr<UIContainerData> popup(frame.model.findPopupContainer(key));
        ASSERT_NE(popup, nullptr) << key;
        const std::u16string caption = popup->getTitle().c_str();
        std::string outside = "not shown";
        PlatformScriptedUser user([&] {
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kWait);
            ASSERT_NE(window, nullptr) << key;
            PlatformWaitForIdle(window, kWait);
            outside = ControlsOutside(window);
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        frame.launcher.launchDialog(key, model->GetFeatures(), nullptr, false);
        EXPECT_EQ(user.Finish(), "") << key;
        EXPECT_EQ(outside, "") << key;
    }
}

// The LAN-fax root as a sheet of its own: the recipients, the cover sheet
// and the options, each page 187 wide with its controls inside it.
TEST_F(UILibraryRootsTest, TheLanFaxSheetShowsItsThreePages) {
    Populate(UI_MODE_LANFAX, 8431);
    std::vector<SeenPage> seen;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"LAN fax", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        seen = VisitEveryPage(sheet, "lanfax");
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_FALSE(manager->runAsPropertySheet(*model, strings, nullptr));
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
    for (const int family : {8430, 8434}) {
        Populate(UI_MODE_DIALOG, family);
        std::string outside = "not shown";
        PlatformScriptedUser user([&] {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Fax Confirmation", -1, kWait);
            ASSERT_NE(popup, nullptr);
            PlatformWaitForIdle(popup, kWait);
            outside = ControlsOutside(popup);
            kqguitest::CaptureState(popup, "dialog-" + std::to_string(family));
            PostMessageW(popup, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(manager->runAsDialog(*model, strings, nullptr)) << family;
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(outside, "") << family;
        Reset();
    }
}

// The dialog root's own page 104 as a sheet: the recipients it goes to and
// the button that opens the LAN-fax sheet, tabbed popup 35, whose three
// pages the user visits before leaving both.
TEST_F(UILibraryRootsTest, TheConfirmationPageOpensTheLanFaxSheetAsTabbedPopup35) {
    Populate(UI_MODE_DIALOG, 8433);
    SeenPage confirmation;
    std::vector<SeenPage> tabbed;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Fax Confirmation", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        const std::vector<SeenPage> seen = VisitEveryPage(sheet, "confirmation");
        ASSERT_EQ(seen.size(), 1u);
        confirmation = seen[0];
        HWND change = nullptr;
        for (HWND child = GetWindow(CurrentPage(sheet), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (TextOf(child) == u"Recipients...") change = child;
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
    EXPECT_FALSE(manager->runAsPropertySheet(*model, strings, nullptr));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(confirmation.title, u"Recipients");
    EXPECT_EQ(confirmation.outside, "");
    ASSERT_EQ(tabbed.size(), 3u);
    for (const SeenPage& page : tabbed) {
        EXPECT_GT(page.controls, 0) << Narrow(page.title);
        EXPECT_EQ(page.outside, "") << Narrow(page.title);
    }
}

}  // namespace ui_library_roots_test
