// The tab manager over pages of test molecules, in a sheet of its own and in
// the common property sheet: OK and Apply announced once every visited page
// accepted (and counted afresh after each announcement), a refused page, the
// data model's refusal of too much settings data, cancel, the first paint,
// the common sheet's one page size, and the list-view column widths.
#include <gtest/gtest.h>

#include <memory>
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/User.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/MoleculeTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"

namespace ui_tab_manager_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameFeatureServices;
using kqguitest::FrameMolecule;
using kqguitest::FrameMoleculeData;

constexpr DWORD kWait = 5000;

class UITabManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetMessageBoxes(); }
    // Pages 6, 7, 8, ... of tests/fixtures/pages/sheet.txt, of one molecule
    // each, counting validations.
    void MakePages(int count) {
        static const UIRecordRoot sheet(kqguitest::FixturePages("sheet"), 1);
        std::vector<std::unique_ptr<UIContainerData>> pages = sheet.makePages();
        for (int i = 0; i < count; ++i) {
            FrameMoleculeData& molecule =
                kqguitest::FrameBehaviourOf(*pages.at(i)->getColumns().at(0)->getMolecules().at(0));
            molecule.validations = &validations;
            molecules.push_back(&molecule);
            definitions.push_back(std::move(pages.at(i)));
        }
    }
    // Runs the sheet of the pages with the user's actions.
    INT_PTR RunSheet(const std::function<void(HWND)>& actions) {
        manager = std::make_unique<UITabManager>(&frame.services, &frame.messages, GetUIDllModuleHandle(), &features,
                                                 &frame.strings, &frame.product, &frame.events, UI_MODE_DOCUMENT, 0);
        frame.messages.registerPageHandler(manager.get());
        std::vector<UIContainerData*> pages;
        for (auto& definition : definitions) pages.push_back(definition.get());
        HPROPSHEETPAGE handles[16] = {};
        const int made = manager->createPropertySheetPages(handles, pages, features.GetFeatures(), nullptr);
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_NOCONTEXTHELP;
        header.pszCaption = u"Settings";
        header.nPages = static_cast<UINT>(made);
        header.phpage = handles;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Settings", -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            actions(sheet);
        });
        const INT_PTR result = PropertySheetW(&header);
        EXPECT_EQ(user.Finish(), "");
        return result;
    }
    static void Visit(HWND sheet, int index) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
        PlatformWaitForIdle(sheet, kWait);
    }
    static void Click(HWND sheet, int id) {
        PlatformClickButton(GetDlgItem(sheet, id));
        PlatformWaitForIdle(sheet, kWait);
    }
    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    kqguitest::ScopedFrameCreator creator;
    FrameFeatureServices features;
    kqguitest::Frame frame{features};
    std::vector<std::unique_ptr<UIContainerData>> definitions;
    std::vector<FrameMoleculeData*> molecules;
    std::unique_ptr<UITabManager> manager;
    int validations = 0;
    // How many validations had run when each OK or Apply was announced.
    std::vector<int> announcedAt;
    kqguitest::EventRecorder announcements{features,
                                           {EVENT_DRIVER_UI_MAIN_OK, EVENT_DRIVER_UI_MAIN_APPLY,
                                            EVENT_DRIVER_UI_MAIN_CANCEL, EVENT_DRIVER_UI_VISIBLE}};
};

TEST_F(UITabManagerTest, OkIsAnnouncedOnceWhenTheLastVisitedPageAccepts) {
    MakePages(4);
    announcements.onEvent = [&](EventEnum event) {
        if (event == EVENT_DRIVER_UI_MAIN_OK) announcedAt.push_back(validations);
    };
    const INT_PTR result = RunSheet([&](HWND sheet) {
        Visit(sheet, 1);
        Visit(sheet, 2);  // page 4 is never shown
        validations = 0;
        Click(sheet, IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(announcedAt, std::vector<int>({3}));
    EXPECT_EQ(*static_cast<UIMode*>(announcements.params[announcements.seen.size() - 1]), UI_MODE_DOCUMENT);
}

TEST_F(UITabManagerTest, ARefusingPageResetsTheCountAndTheRetriedOkWaitsForEveryPage) {
    MakePages(3);
    announcements.onEvent = [&](EventEnum event) {
        if (event == EVENT_DRIVER_UI_MAIN_OK) announcedAt.push_back(validations);
    };
    bool openAfterRefusal = false, okToClose = true;
    RunSheet([&](HWND sheet) {
        Visit(sheet, 1);
        Visit(sheet, 2);
        molecules[1]->valid = false;
        Click(sheet, IDOK);
        openAfterRefusal = IsWindowVisible(sheet) != FALSE;
        FrameMolecule::OnUIThread(CurrentPage(sheet), [&] {
            okToClose = features.Boolean(FeatureIds::kZdrvPrivUiOkToClose);
            molecules[1]->valid = true;
            validations = 0;
        });
        Click(sheet, IDOK);
    });
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(okToClose);
    EXPECT_EQ(announcedAt, std::vector<int>({3}));
}

TEST_F(UITabManagerTest, AfterAnAcceptedApplyANewlyVisitedPageIsWaitedForToo) {
    MakePages(3);
    announcements.onEvent = [&](EventEnum event) {
        if (event == EVENT_DRIVER_UI_MAIN_APPLY) announcedAt.push_back(validations);
    };
    RunSheet([&](HWND sheet) {
        Visit(sheet, 1);
        SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(CurrentPage(sheet)), 0);
        validations = 0;
        Click(sheet, kSheetApplyId);
        Visit(sheet, 2);
        SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(CurrentPage(sheet)), 0);
        validations = 0;
        Click(sheet, kSheetApplyId);
        Click(sheet, IDCANCEL);
    });
    // Two pages for the first Apply, all three for the second.
    EXPECT_EQ(announcedAt, std::vector<int>({2, 3}));
}

TEST_F(UITabManagerTest, TheDataValidatorRefusesASaveJobWithoutLocation) {
    MakePages(1);
    features.SetOption(u"zdrv-job-type", u"save");
    bool stayed = false;
    RunSheet([&](HWND sheet) {
        Click(sheet, IDOK);
        stayed = IsWindowVisible(sheet) != FALSE;
        Click(sheet, IDCANCEL);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(announcements.Count(EVENT_DRIVER_UI_MAIN_OK), 0);
    EXPECT_FALSE(features.Boolean(FeatureIds::kZdrvPrivUiOkToClose));
}

TEST_F(UITabManagerTest, TooMuchSettingsDataKeepsTheSheetOpenWithItsMessage) {
    MakePages(1);
    kqguitest::UseTextTable("ENU", "35000\tSettings\n35001\tToo much settings data\n");
    announcements.onEvent = [&](EventEnum event) {
        if (event == EVENT_DRIVER_UI_MAIN_OK) {
            features.SetOption(u"zdrv-ui-ok-or-apply-result", u"zdrv-ui-ok-or-apply-rejected-too-much-devmode-data");
        }
    };
    bool stayed = false;
    RunSheet([&](HWND sheet) {
        Click(sheet, IDOK);
        stayed = IsWindowVisible(sheet) != FALSE;
        Click(sheet, IDCANCEL);
    });
    EXPECT_TRUE(stayed);
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Too much settings data");
    EXPECT_EQ(boxes[0].caption, u"Settings");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(UITabManagerTest, CancelIsAnnouncedAndTheSheetIsVisibleOnceAfterTheFirstPaint) {
    MakePages(2);
    const INT_PTR result = RunSheet([&](HWND sheet) {
        Visit(sheet, 1);
        Visit(sheet, 0);
        Click(sheet, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(announcements.Count(EVENT_DRIVER_UI_MAIN_CANCEL), 1);
    EXPECT_EQ(announcements.Count(EVENT_DRIVER_UI_VISIBLE), 1);
    EXPECT_EQ(announcements.Count(EVENT_DRIVER_UI_MAIN_OK), 0);
}

TEST_F(UITabManagerTest, APagesHelpAndDefaultsEventsAnswerOnlyForItsOwnWindow) {
    MakePages(2);
    features.GetStringFeature(kqguitest::Path({u"zdrv-help-path"})).SetValue(CZString(u"C:\\Help\\driver.chm"));
    PlatformResetHelpAndShellRecords();
    bool applyBefore = true, applyAfter = false;
    RunSheet([&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        HWND apply = GetDlgItem(sheet, kSheetApplyId);
        FrameMolecule::OnUIThread(page, [&] {
            frame.events.notifyDataModel(EVENT_DRIVER_UI_HELP, reinterpret_cast<HWND>(0x4321));
            frame.events.notifyDataModel(EVENT_DRIVER_UI_HELP, page);
            frame.events.notifyDataModel(EVENT_DRIVER_UI_DEFAULT, reinterpret_cast<HWND>(0x4321));
            applyBefore = IsWindowEnabled(apply) != FALSE;
            frame.events.notifyDataModel(EVENT_DRIVER_UI_DEFAULT, page);
            applyAfter = IsWindowEnabled(apply) != FALSE;
        });
        Click(sheet, IDCANCEL);
    });
    const auto help = PlatformHtmlHelpRecords();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].data, 60u);  // the first page's help id
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyAfter);
}

TEST_F(UITabManagerTest, AChangeThroughAPagesUpdaterIsAnnouncedAndEnablesApply) {
    MakePages(1);
    IDataUpdater* page = nullptr;
    molecules[0]->onInitialize = [&](FrameMolecule& molecule) { page = molecule.container(); };
    kqguitest::EventRecorder changes{features, {EVENT_USER_CHANGED_DATA_MODEL}};
    bool applyBefore = true, applyAfter = false;
    int announcedAfter = 0;
    RunSheet([&](HWND sheet) {
        HWND apply = GetDlgItem(sheet, kSheetApplyId);
        FrameMolecule::OnUIThread(CurrentPage(sheet), [&] {
            applyBefore = IsWindowEnabled(apply) != FALSE;
            page->setIntegerValue(kqguitest::Path({u"copies"}), 5);
            applyAfter = IsWindowEnabled(apply) != FALSE;
            announcedAfter = changes.Count(EVENT_USER_CHANGED_DATA_MODEL);
        });
        Click(sheet, IDCANCEL);
    });
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyAfter);
    EXPECT_EQ(announcedAfter, 1);
}

// tests/fixtures/pages/open-sheet.txt: "Added", and "Empty", which shows nothing.
TEST_F(UITabManagerTest, PagesAddedToAnOpenSheetJoinIt) {
    MakePages(1);
    kqguitest::ScopedTestCreator molecules(17);
    kqguitest::ScopedFixtureRoot root("open-sheet");
    UIData model(UI_MODE_DOCUMENT, 8434, 1);
    UITabManager host(&frame.services, &frame.messages, GetUIDllModuleHandle(), &features, &frame.strings,
                      &frame.product, &frame.events, UI_MODE_DOCUMENT, 0);
    frame.messages.registerPageHandler(&host);
    LRESULT tabs = 0;
    RunSheet([&](HWND sheet) {
        FrameMolecule::OnUIThread(CurrentPage(sheet), [&] { host.addPagesToSheet(sheet, &model, nullptr); });
        tabs = SendDlgItemMessageW(sheet, kSheetTabControlId, TCM_GETITEMCOUNT, 0, 0);
        Visit(sheet, 1);
        Click(sheet, IDCANCEL);
    });
    EXPECT_EQ(tabs, 2);
    EXPECT_EQ(host.getPages().size(), 1u);
}

// ---- The common property sheet ----

struct CommonSheetRun {
    UITabManager* manager;
    UIData* model;
    int added;
};

LONG CommonSheetPlugIn(PPROPSHEETUI_INFO info, LPARAM) {
    auto* run = reinterpret_cast<CommonSheetRun*>(info->lParamInit);
    if (info->Reason == PROPSHEETUI_REASON_INIT) {
        run->added = run->manager->addPagesToCommonSheet(info->hComPropSheet, info->pfnComPropSheet, run->model,
                                                         nullptr);
    }
    return 1;
}

// Pages of 187 x 218 and 374 x 200 (tests/fixtures/pages/sheet-sizes.txt):
// once the first sheet of the root is built both are 374 x 218, for every
// later model of the root as well.
TEST_F(UITabManagerTest, InTheCommonSheetEveryPageHasTheLargestSize) {
    kqguitest::ScopedTestCreator molecules(17);
    kqguitest::ScopedFixtureRoot root("sheet-sizes");
    UIData model(UI_MODE_DOCUMENT, 8434, 1);
    UITabManager common(&frame.services, &frame.messages, GetUIDllModuleHandle(), &features, &frame.strings,
                        &frame.product, &frame.events, UI_MODE_DOCUMENT, 0);
    frame.messages.registerPageHandler(&common);
    CommonSheetRun run{&common, &model, 0};
    RECT first{}, second{};
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        GetClientRect(CurrentPage(sheet), &first);
        Visit(sheet, 1);
        GetClientRect(CurrentPage(sheet), &second);
        Click(sheet, IDCANCEL);
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(run.added, 2);
    for (UIContainerData* page : model.getContainers()) EXPECT_EQ(page->getSize(), std::make_pair(374, 218));
    for (UITab* tab : common.getPages()) EXPECT_EQ(tab->getSize(), std::make_pair(374, 218));
    const UIData later(UI_MODE_DOCUMENT, 8434, 1);
    for (UIContainerData* page : later.getContainers()) EXPECT_EQ(page->getSize(), std::make_pair(374, 218));
    EXPECT_EQ(first.right, second.right);
    EXPECT_EQ(first.bottom, second.bottom);
}

// ---- Column widths ----

TEST(ListViewColumnWidthsTest, WidthsAreStoredAsNumbersBetweenSingleBlanks) {
    kqguitest::ModalPopup popup(u"Columns");
    UIServices services;
    std::unique_ptr<UIListViewControl> list;
    popup.fill = [&](HWND dialog) {
        services.getDialogConversion().initDialogConversions(dialog);
        list = std::make_unique<UIListViewControl>(dialog, 100, services, nullptr, POINT{5, 5}, SIZE{200, 80}, true,
                                                   nullptr, 0, false);
        for (int width : {120, 80, 200}) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = width;
            SendMessageW(list->getHwnd(), LVM_INSERTCOLUMNW, 99, reinterpret_cast<LPARAM>(&column));
        }
        SaveListViewColumnWidths(CZString(u"Feature40"), list.get(), CZString(u"Office"));
        SaveListViewColumnWidths(CZString(u"Feature41"), nullptr, CZString(u"Office"));
        SaveListViewColumnWidths(CZString(u"Feature40"), list.get(), CZString());
    };
    PlatformScriptedUser user([&] { kqguitest::ModalPopup::Close(popup.Wait()); });
    popup.Run();
    EXPECT_EQ(user.Finish(), "");
    list.reset();
    User user5(CZString(u"PrinterDriver"));
    EXPECT_EQ(user5.GetUserDataStringFromRegistry(CZString(u"Office"), CZString(u"Feature40"), CZString(u"-"), true),
              CZString(u"120 80 200"));
    EXPECT_EQ(LoadListViewColumnWidths(CZString(u"Feature40"), CZString(u"Office")),
              std::vector<CZString>({CZString(u"120"), CZString(u"80"), CZString(u"200")}));
    EXPECT_TRUE(LoadListViewColumnWidths(CZString(u"Feature41"), CZString(u"Office")).empty());
    EXPECT_TRUE(LoadListViewColumnWidths(CZString(u"Feature42"), CZString(u"Office")).empty());
    // Without a printer's key nothing lands directly below the version key.
    EXPECT_FALSE(user5.DoesUserDataExistInRegistry(CZString(), CZString(u"Feature40"), true));
    EXPECT_TRUE(LoadListViewColumnWidths(CZString(u"Feature40"), CZString()).empty());
}

}  // namespace

}  // namespace ui_tab_manager_test
