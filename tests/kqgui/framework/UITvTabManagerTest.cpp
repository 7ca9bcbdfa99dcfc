// The tree-view tab on the common property sheet's tree page, the sheet
// played as the print system plays it: the items the manager hands over,
// edits written through its value writer, the page's dialog subclass (no
// context menu, Apply kept disabled, OK and Apply announced once every
// visited page accepted) and the administrator hot key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "tests/kqgui/TvTabTestSupport.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "platform/controls/WinTreeView.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_tv_tab_manager_test {

using kqguitest::EventRecorder;
using kqguitest::Numbered;

namespace {

using kqguitest::TvAllRows;
using kqguitest::TvOnUi;
constexpr DWORD kWait = kqguitest::kTvWait;

class UITvTabManagerTest : public kqguitest::TvTabTest {
protected:
    void SetUp() override {
        TvTabTest::SetUp();
        host.features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).SetValue(3);
        host.features.GetStringFeature(Numbered(FeatureIds::kJobName)).SetValue(CZString(u"Report"));
        host.features.GetIntegerFeature(Numbered(FeatureIds::kZdrvBookletGutterDimensionX))
            .SetValue(UITvPointsSpinControl::ThousandthsOfMillimetreOf(9));
        for (int feature : {FeatureIds::kCopies, FeatureIds::kJobName, FeatureIds::kZdrvBookletGutterDimensionX})
            host.features.Support(feature);
    }
    void PlayPrinterMode(bool admin);
};

TEST_F(UITvTabManagerTest, HeadingsWithNothingBelowThemAreDroppedButTheLastStays) {
    Define("tree-headings");
    std::vector<std::u16string> rows;
    EXPECT_EQ(Run([&](HWND frame, HWND, HWND tree) {
                  rows = TvAllRows(tree);
                  kqguitest::CaptureState(frame, "items");
                  EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
              }),
              CPSUI_CANCEL);
    // The top row is the tab's title, which its records leave empty.
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"", u" Job", u"  Copies: 3", u"  Job name: Report",
                                                 u" Layout", u"  Gutter: 9", u" Last"}));
}

TEST_F(UITvTabManagerTest, EditsAreWrittenInTheirUnits) {
    Define("tree-edits");
    EventRecorder changes(host.features, {DataModelIds::EVENT_USER_CHANGED_DATA_MODEL});
    std::vector<std::u16string> rows;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        HWND edit = GetDlgItem(tree, 9030);
        ASSERT_TRUE(PlatformClick(edit));
        ASSERT_TRUE(PlatformPressKey(edit, VK_END));
        ASSERT_TRUE(PlatformType(edit, u"s"));
        settle();
        kqguitest::CaptureState(frame, "edit");
        // 9 points up to 10.
        ASSERT_TRUE(PlatformChooseItem(tree, 3));
        settle();
        HWND spin = GetDlgItem(tree, 9030);
        ASSERT_TRUE(PlatformClick(spin));
        ASSERT_TRUE(PlatformPressKey(spin, VK_UP));
        settle();
        kqguitest::CaptureState(frame, "points-spin");
        ASSERT_TRUE(PlatformChooseItem(tree, 4));
        settle();
        kqguitest::CaptureState(frame, "spin");
        rows = TvAllRows(tree);
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDOK)));
    });
    int gutter = 0;
    host.features.GetIntegerFeature(Numbered(FeatureIds::kZdrvBookletGutterDimensionX)).GetValue(gutter);
    EXPECT_EQ(gutter, 3528);
    CZString name;
    host.features.GetStringFeature(Numbered(FeatureIds::kJobName)).GetValue(name);
    EXPECT_EQ(std::u16string(name.c_str()), u"Reports");
    EXPECT_EQ(changes.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), 2);
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"", u" Job", u"  Job name: Reports", u"  Gutter: 10",
                                                 u"  Copies: 3"}));
}

// Counts what reaches the value writer.
class CountingWriter : public IDataUpdater {
public:
    using IDataUpdater::IDataUpdater;
    void setStringValue(FeatureIdWithContext, const CZString& text, bool) override { written.push_back(text); }
    std::vector<CZString> written;
};

TEST_F(UITvTabManagerTest, AnEditTextEqualToTheStoredValueWritesNothing) {
    Define("tree-edits");
    const UITvControlData& definition = *host.definition->getControls().at(1);
    ASSERT_EQ(definition.getKind(), UITvControlData::kEdit);
    CountingWriter writer(host.features);
    UITvEditControl control(&definition, &host.frame->events, &writer, &host.features, &host.frame->strings);
    OPTITEM item{};
    control.Initialize(&item);
    control.refresh();
    EXPECT_EQ(std::u16string(item.pSel), u"Report");
    CPSUICBPARAM param{};
    param.pCurItem = &item;
    control.onChange(&param, nullptr);  // the text as stored
    EXPECT_TRUE(writer.written.empty());
    item.pSel[0] = u'r';
    control.onChange(&param, nullptr);
    ASSERT_EQ(writer.written.size(), 1u);
    EXPECT_EQ(std::u16string(writer.written[0].c_str()), u"report");
    control.unregister();
}

// The page in printer mode played by an administrator or not (each test
// runs in a process of its own, so the identity holds for it).
void UITvTabManagerTest::PlayPrinterMode(bool admin) {
    setenv("KQ_IDENTITY", admin ? "tester,admin" : "tester", 1);
    host.mode = UI_MODE_PRINTER;
    host.plainPages = 1;
    Define("tree-copies");  // with the administrators' dialog
    PlatformResetMenus();
    bool hookOnPage = false, hookAfterLeaving = true, applyEnabled = true, adminDialog = false;
    Run([&](HWND frame, HWND page, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        hookOnPage = host.manager->hookInstalled();
        ASSERT_TRUE(PlatformRightClick(page));
        settle();
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        HWND spin = GetDlgItem(tree, 9030);
        ASSERT_TRUE(PlatformClick(spin));
        ASSERT_TRUE(PlatformPressKey(spin, VK_UP));
        settle();
        // The sheet enables Apply; the page's next message disables it again.
        SendMessageW(frame, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
        ASSERT_TRUE(PlatformMoveMouse(page, POINT{5, 5}));
        settle();
        applyEnabled = IsWindowEnabled(GetDlgItem(frame, 0x3021)) != FALSE;
        ASSERT_TRUE(PlatformPressKey(spin, 'X', MOD_SHIFT | MOD_CONTROL));
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Administration", -1, hookOnPage ? kWait : 500);
        adminDialog = popup != nullptr;
        if (popup != nullptr) {
            PlatformWaitForIdle(popup, kWait);
            kqguitest::CaptureState(popup, "administration");
            PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        }
        settle();
        ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 0, 0));
        settle();
        hookAfterLeaving = host.manager->hookInstalled();
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_TRUE(PlatformMenuRecords().empty());
    EXPECT_FALSE(applyEnabled);
    EXPECT_FALSE(hookAfterLeaving);
    int copies = 0;
    host.features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).GetValue(copies);
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(hookOnPage, admin);
    EXPECT_EQ(adminDialog, admin);
}

TEST_F(UITvTabManagerTest, InPrinterModeTheAdministratorsHotKeyOpensTheirDialog) { PlayPrinterMode(true); }

TEST_F(UITvTabManagerTest, InPrinterModeTheHotKeyDoesNothingForOtherUsers) { PlayPrinterMode(false); }

std::u16string TabText(HWND frame, int index) {
    WCHAR text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0)), TCM_GETITEMW,
                 static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

TEST_F(UITvTabManagerTest, ApplyIsAnnouncedOnceAfterEveryVisitedPageAcceptedAndAnUntitledTabKeepsItsName) {
    host.plainPages = 2;
    Define("tree-copies");
    EventRecorder announced(host.features, {DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY});
    announced.onEvent = [&](DataModelIds::EventEnum) { host.applied.push_back("announced"); };
    std::vector<std::string> firstApply;
    std::vector<std::u16string> titles;
    EventRecorder userChanges(host.features, {DataModelIds::EVENT_USER_CHANGED_DATA_MODEL});
    int changesForOtherPage = -1, changesForThisPage = -1;
    Run([&](HWND frame, HWND page, HWND) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 0, 0));
        settle();
        HWND paper = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        // Without a title the tab is not renamed: neither the sheet's name nor a later one.
        titles.push_back(TabText(frame, 2));
        TvOnUi(paper, [&] { host.frame->events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED, page); });
        titles.push_back(TabText(frame, 2));
        TvOnUi(paper, [&] {
            HANDLE pages[3] = {};
            host.sheetFunction(host.sheet, CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(pages), 3);
            host.sheetFunction(host.sheet, CPSFUNC_SET_PSUIPAGE_TITLEW, reinterpret_cast<LPARAM>(pages[2]),
                               reinterpret_cast<LPARAM>(u"Settings"));
            host.frame->events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED, page);
        });
        titles.push_back(TabText(frame, 2));
        // Another page's defaults leave this page alone; its own restore and announce.
        TvOnUi(paper, [&] {
            host.features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).SetValue(5);
            host.frame->events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_DEFAULT, paper);
            changesForOtherPage = userChanges.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
            host.frame->events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_DEFAULT, page);
            changesForThisPage = userChanges.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
        });
        SendMessageW(frame, PSM_CHANGED, reinterpret_cast<WPARAM>(paper), 0);
        ASSERT_TRUE(PlatformClick(GetDlgItem(frame, 0x3021)));
        settle();
        firstApply = host.applied;
        host.applied.clear();
        ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 1, 0));
        settle();
        SendMessageW(frame, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
        ASSERT_TRUE(PlatformClick(GetDlgItem(frame, 0x3021)));
        settle();
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    // The tab's records carry no title: never a blank tab.
    EXPECT_EQ(titles, (std::vector<std::u16string>{kTreeViewPageTitle, kTreeViewPageTitle, u"Settings"}));
    int copies = 0;
    host.features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).GetValue(copies);
    EXPECT_EQ(copies, 5);
    EXPECT_EQ(changesForOtherPage, 0);
    EXPECT_EQ(changesForThisPage, 1);
    // The tree page and the first paper page; then all three.
    EXPECT_EQ(firstApply, (std::vector<std::string>{"page", "announced"}));
    EXPECT_EQ(host.applied, (std::vector<std::string>{"page", "page", "announced"}));
}

TEST_F(UITvTabManagerTest, TheButtonLabelsThePushButtonAreaOnlyWhileChosenAndRunsItsAction) {
    Define("tree-button");  // its action 4 restores the defaults
    EventRecorder events(host.features, {DataModelIds::EVENT_DRIVER_UI_DEFAULT_ALL});
    std::u16string chosenText, afterRefusal;
    bool shownOnButton = false, shownElsewhere = true;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        HWND area = GetDlgItem(tree, kTreeViewPushButtonId);
        ASSERT_TRUE(PlatformChooseItem(tree, 3));
        settle();
        kqguitest::CaptureState(frame, "button");
        shownOnButton = IsWindowVisible(area) != FALSE;
        WCHAR text[64] = {};
        GetWindowTextW(area, text, 64);
        chosenText = text;
        SendMessageW(area, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Other"));
        GetWindowTextW(area, text, 64);
        afterRefusal = text;
        ASSERT_TRUE(PlatformClick(area));
        settle();
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        shownElsewhere = IsWindowVisible(area) != FALSE;
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_TRUE(shownOnButton);
    EXPECT_FALSE(shownElsewhere);
    EXPECT_EQ(chosenText, u"Restore Defaults");
    EXPECT_EQ(afterRefusal, u"Restore Defaults");
    EXPECT_EQ(events.Count(DataModelIds::EVENT_DRIVER_UI_DEFAULT_ALL), 1);
    ValueId saved;
    host.features.GetOptionFeature(kqguitest::Path({u"zdrv-saved-settings"})).GetValue(saved, FeatureRef::UFAE_NO_ASSERT);
    EXPECT_EQ(static_cast<int>(saved.GetValueEnum()), 7280);
}

TEST_F(UITvTabManagerTest, APointsComboWritesTheChosenValueAndFollowsAChangeMadeElsewhere) {
    host.plainPages = 1;
    host.features.GetIntegerFeature(Numbered(FeatureIds::kZdrvBookletGutterDimensionX)).SetValue(3528);
    Define("tree-points-combo");  // 8, 10 and 12 pt
    std::vector<std::u16string> rows;
    int written = 0;
    LONG selectionAfterElsewhere = -1;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        rows = TvAllRows(tree);
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, 9030), 2));
        settle();
        kqguitest::CaptureState(frame, "points-combo");
        ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 0, 0));
        settle();
        HWND paper = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        TvOnUi(paper, [&] {
            host.features.GetIntegerFeature(Numbered(FeatureIds::kZdrvBookletGutterDimensionX)).GetValue(written);
            ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 1, 0));
            host.features.GetIntegerFeature(Numbered(FeatureIds::kZdrvBookletGutterDimensionX)).SetValue(2822);
            selectionAfterElsewhere = host.manager->getItems()[1].Sel;
        });
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"", u" Layout", u"  Gutter: 10 pt"}));
    EXPECT_EQ(written, 4233);
    EXPECT_EQ(selectionAfterElsewhere, 0);
}

}  // namespace

}  // namespace ui_tv_tab_manager_test
