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
#include "uicomponent/UITvTabManager.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/DialogTemplateWriter.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/WinComPropSheet.h"
#include "platform/WinInput.h"
#include "platform/WinMenu.h"
#include "platform/WinPropSheet.h"
#include "platform/WinTabControl.h"
#include "platform/WinTreeView.h"

using kqguitest::EventRecorder;
using kqguitest::Numbered;

namespace {

constexpr DWORD kWait = 5000;
constexpr int kCopies = 43;
constexpr int kJobName = 78;
constexpr int kGutter = 312;  // an integer length in thousandths of a millimetre

UITvControlData::Fields Entry(int kind, int level, const char16_t* label, int feature = 1) {
    UITvControlData::Fields fields;
    fields.kind = kind;
    fields.level = level;
    fields.label = CZString(label);
    fields.feature = Numbered(feature);
    fields.minimum = 1;
    fields.maximum = 999;
    fields.maximumLength = 20;
    return fields;
}

// The host: the print system's sheet with the manager's items as its one plug-in.
struct Host {
    kqguitest::ScopedFrameCreator creator;
    kqguitest::TestRoot root;
    kqguitest::ScopedRoot scopedRoot{&root};
    kqguitest::FrameFeatureServices features;
    kqguitest::Frame frame{features};
    std::unique_ptr<UITvTabData> definition;
    std::unique_ptr<UITvTabManager> manager;
    UIMode mode = UI_MODE_DOCUMENT;
    // Other pages of the sheet, each counted as a visited page when first shown.
    int plainPages = 0;
    std::set<HWND> visited;
    std::vector<std::string> applied;  // the pages' accepts and the announcements, in order
    HANDLE sheet = nullptr;
    PFNCOMPROPSHEET sheetFunction = nullptr;
};
// Sent to a plain page: runs the function in lParam on the UI thread.
constexpr UINT kRunOnUi = WM_APP + 40;
Host* g_host = nullptr;

INT_PTR PlainPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == kRunOnUi) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice->code == PSN_SETACTIVE && g_host->visited.insert(page).second) {
            g_host->frame.events.incrementVisitedTabCount();
        }
        if (notice->code == PSN_APPLY) {
            g_host->applied.push_back("page");
            if (g_host->frame.events.incrementNotificationCount()) {
                g_host->frame.events.resetNotificationCount();
                g_host->frame.events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY, nullptr);
            }
        }
    }
    return FALSE;
}

LONG PlugIn(PPROPSHEETUI_INFO info, LPARAM lParam) {
    Host& host = *g_host;
    if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
        reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)->pTitle = const_cast<LPWSTR>(u"Printer Properties");
        return 1;
    }
    if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
    host.sheet = info->hComPropSheet;
    host.sheetFunction = info->pfnComPropSheet;
    static const std::vector<WORD> page = kqtest::TemplateWriter().Build(
        false, WS_POPUP | WS_CAPTION, 180, 120, "Paper", {{WS_CHILD | WS_VISIBLE, 6, 6, 80, 10, 200, 0x0082, nullptr, "Paper"}});
    for (int i = 0; i < host.plainPages; ++i) {
        PROPSHEETPAGEW sheetPage{};
        sheetPage.dwSize = sizeof sheetPage;
        sheetPage.dwFlags = PSP_DLGINDIRECT;
        sheetPage.pResource = kqtest::AsTemplate(page);
        sheetPage.pfnDlgProc = PlainPageProc;
        if (info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                  reinterpret_cast<LPARAM>(&sheetPage), 0) == 0) {
            return -1;
        }
    }
    host.manager = std::make_unique<UITvTabManager>(host.definition.get(), GetUIDllModuleHandle(),
                                                    info->hComPropSheet, info->pfnComPropSheet, &host.frame.events,
                                                    &host.frame.services, &host.features, host.mode,
                                                    &host.frame.strings, &host.frame.product);
    return host.manager->getSheetAnswer() != 0 ? 1 : -1;
}

// The tree's rows depth first, indented by depth.
void Rows(HWND tree, HTREEITEM item, int depth, std::vector<std::u16string>& out) {
    for (; item != nullptr; item = reinterpret_cast<HTREEITEM>(
                                SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        WCHAR text[128] = {};
        TVITEMW row{};
        row.mask = TVIF_TEXT;
        row.hItem = item;
        row.pszText = text;
        row.cchTextMax = 128;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
        out.push_back(std::u16string(static_cast<size_t>(depth), u' ') + text);
        Rows(tree,
             reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
             depth + 1, out);
    }
}

std::vector<std::u16string> AllRows(HWND tree) {
    std::vector<std::u16string> rows;
    Rows(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, rows);
    return rows;
}

class UITvTabManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_host = &host;
        host.features.GetIntegerFeature(Numbered(kCopies)).SetValue(3);
        host.features.GetStringFeature(Numbered(kJobName)).SetValue(CZString(u"Report"));
        host.features.GetIntegerFeature(Numbered(kGutter)).SetValue(UITvPointsSpinControl::ThousandthsOfMillimetreOf(9));
        for (int feature : {kCopies, kJobName, kGutter}) host.features.Support(feature);
    }
    void TearDown() override { g_host = nullptr; }
    void Define(const std::vector<UITvControlData::Fields>& entries) {
        host.definition = std::make_unique<UITvTabData>(CZString(u"Advanced Options"), nullptr, entries);
    }
    // Runs the sheet; actions get the frame, the tree page and its tree.
    LONG Run(const std::function<void(HWND, HWND, HWND)>& actions) {
        PlatformScriptedUser user([&] {
            HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kWait);
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
            const int last = static_cast<int>(SendMessageW(
                                 reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0)), TCM_GETITEMCOUNT, 0, 0)) -
                             1;
            ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, static_cast<WPARAM>(last), 0));
            ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
            HWND page = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
            actions(frame, page, GetDlgItem(page, kTreeViewId));
        });
        const LONG result = CommonPropertySheetUIW(nullptr, PlugIn, 0, nullptr);
        EXPECT_EQ(user.Finish(), "");
        return result;
    }
    void PlayPrinterMode(bool admin);
    Host host;
};

TEST_F(UITvTabManagerTest, HeadingsWithNothingBelowThemAreDroppedButTheLastStays) {
    Define({Entry(UITvControlData::kNode, 0, u"Empty"), Entry(UITvControlData::kNode, 0, u"Job"),
            Entry(UITvControlData::kSpin, 1, u"Copies", kCopies), Entry(UITvControlData::kEdit, 1, u"Job name", kJobName),
            Entry(UITvControlData::kNode, 1, u"Empty below"), Entry(UITvControlData::kNode, 0, u"Layout"),
            Entry(UITvControlData::kPointsSpin, 1, u"Gutter", kGutter), Entry(UITvControlData::kSpin, 1, u"Unsupported", 44),
            Entry(UITvControlData::kNode, 0, u"Last")});
    std::vector<std::u16string> rows;
    EXPECT_EQ(Run([&](HWND frame, HWND, HWND tree) {
                  rows = AllRows(tree);
                  kqguitest::CaptureState(frame, "items");
                  EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
              }),
              CPSUI_CANCEL);
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Advanced Options", u" Job", u"  Copies: 3", u"  Job name: Report",
                                                 u" Layout", u"  Gutter: 9", u" Last"}));
}

TEST_F(UITvTabManagerTest, EditsAreWrittenInTheirUnits) {
    Define({Entry(UITvControlData::kNode, 0, u"Job"), Entry(UITvControlData::kEdit, 1, u"Job name", kJobName),
            Entry(UITvControlData::kPointsSpin, 1, u"Gutter", kGutter), Entry(UITvControlData::kSpin, 1, u"Copies", kCopies)});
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
        rows = AllRows(tree);
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDOK)));
    });
    int gutter = 0;
    host.features.GetIntegerFeature(Numbered(kGutter)).GetValue(gutter);
    EXPECT_EQ(gutter, 3528);
    CZString name;
    host.features.GetStringFeature(Numbered(kJobName)).GetValue(name);
    EXPECT_EQ(std::u16string(name.c_str()), u"Reports");
    EXPECT_EQ(changes.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), 2);
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Advanced Options", u" Job", u"  Job name: Reports", u"  Gutter: 10",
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
    const UITvControlData definition(Entry(UITvControlData::kEdit, 1, u"Job name", kJobName));
    CountingWriter writer(host.features);
    UITvEditControl control(&definition, &host.frame.events, &writer, &host.features, &host.frame.strings);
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
    host.root.popups[UITvTabManager::kAdminDialogKey] = [] {
        return kqguitest::MakeFrameContainer(UITvTabManager::kAdminDialogKey, u"Administration", 0, 150, 40, nullptr);
    };
    host.mode = UI_MODE_PRINTER;
    host.plainPages = 1;
    Define({Entry(UITvControlData::kNode, 0, u"Job"), Entry(UITvControlData::kSpin, 1, u"Copies", kCopies)});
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
    host.features.GetIntegerFeature(Numbered(kCopies)).GetValue(copies);
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(hookOnPage, admin);
    EXPECT_EQ(adminDialog, admin);
}

TEST_F(UITvTabManagerTest, InPrinterModeTheAdministratorsHotKeyOpensTheirDialog) { PlayPrinterMode(true); }

TEST_F(UITvTabManagerTest, InPrinterModeTheHotKeyDoesNothingForOtherUsers) { PlayPrinterMode(false); }

void OnUi(HWND plainPage, const std::function<void()>& action) {
    SendMessageW(plainPage, kRunOnUi, 0, reinterpret_cast<LPARAM>(&action));
}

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

TEST_F(UITvTabManagerTest, ApplyIsAnnouncedOnceAfterEveryVisitedPageAcceptedAndTheTabIsRenamedOnce) {
    host.plainPages = 2;
    Define({Entry(UITvControlData::kNode, 0, u"Job"), Entry(UITvControlData::kSpin, 1, u"Copies", kCopies)});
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
        // Renamed on the first activation event only.
        OnUi(paper, [&] { host.frame.events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED, page); });
        titles.push_back(TabText(frame, 2));
        OnUi(paper, [&] {
            HANDLE pages[3] = {};
            host.sheetFunction(host.sheet, CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(pages), 3);
            host.sheetFunction(host.sheet, CPSFUNC_SET_PSUIPAGE_TITLEW, reinterpret_cast<LPARAM>(pages[2]),
                               reinterpret_cast<LPARAM>(u"Advanced"));
            host.frame.events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED, page);
        });
        titles.push_back(TabText(frame, 2));
        // Another page's defaults leave this page alone; its own restore and announce.
        OnUi(paper, [&] {
            host.features.GetIntegerFeature(Numbered(kCopies)).SetValue(5);
            host.frame.events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_DEFAULT, paper);
            changesForOtherPage = userChanges.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
            host.frame.events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_DEFAULT, page);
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
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"Advanced Options", u"Advanced"}));
    int copies = 0;
    host.features.GetIntegerFeature(Numbered(kCopies)).GetValue(copies);
    EXPECT_EQ(copies, 5);
    EXPECT_EQ(changesForOtherPage, 0);
    EXPECT_EQ(changesForThisPage, 1);
    // The tree page and the first paper page; then all three.
    EXPECT_EQ(firstApply, (std::vector<std::string>{"page", "announced"}));
    EXPECT_EQ(host.applied, (std::vector<std::string>{"page", "page", "announced"}));
}

TEST_F(UITvTabManagerTest, TheButtonLabelsThePushButtonAreaOnlyWhileChosenAndRunsItsAction) {
    UITvControlData::Fields button = Entry(UITvControlData::kButton, 1, u"Defaults");
    button.actionKind = 4;
    button.buttonText = CZString(u"Restore Defaults");
    Define({Entry(UITvControlData::kNode, 0, u"Job"), Entry(UITvControlData::kSpin, 1, u"Copies", kCopies), button});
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
    host.features.GetIntegerFeature(Numbered(kGutter)).SetValue(3528);
    UITvControlData::Fields combo = Entry(UITvControlData::kPointsCombo, 1, u"Gutter", kGutter);
    for (const auto& option : {std::make_pair(u"8 pt", 2822), std::make_pair(u"10 pt", 3528), std::make_pair(u"12 pt", 4233)}) {
        UIOptionData::Fields fields;
        fields.text = CZString(option.first);
        fields.value = static_cast<DataModelIds::tagValueEnum>(option.second);
        combo.options.push_back(fields);
    }
    Define({Entry(UITvControlData::kNode, 0, u"Layout"), combo});
    std::vector<std::u16string> rows;
    int written = 0;
    LONG selectionAfterElsewhere = -1;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        rows = AllRows(tree);
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, 9030), 2));
        settle();
        kqguitest::CaptureState(frame, "points-combo");
        ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 0, 0));
        settle();
        HWND paper = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        OnUi(paper, [&] {
            host.features.GetIntegerFeature(Numbered(kGutter)).GetValue(written);
            ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 1, 0));
            host.features.GetIntegerFeature(Numbered(kGutter)).SetValue(2822);
            selectionAfterElsewhere = host.manager->getItems()[1].Sel;
        });
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Advanced Options", u" Layout", u"  Gutter: 10 pt"}));
    EXPECT_EQ(written, 4233);
    EXPECT_EQ(selectionAfterElsewhere, 0);
}

}  // namespace
