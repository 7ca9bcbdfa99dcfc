#pragma once
// The tree-view tab's tests play the print system: its common property
// sheet with a plug-in that adds any plain pages a test asks for and then
// the manager's items, and a scripted user working the sheet. The tab and
// its popups are a fixture page file's root, read through the page model.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include "uicomponent/framework/UITvTabManager.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "platform/controls/WinTreeView.h"

namespace kqguitest {

constexpr DWORD kTvWait = 5000;

// The test data model; validating the current settings only counts.
class TvFeatureServices : public FrameFeatureServices {
public:
    void ExecuteCapabilitiesValidationOnSettings(Settings&, int, EnforceRequiredFeaturesEnum) override {
        ++validations;
    }
    int validations = 0;
};

// A fixture root whose popups are recorded as looked up; a damaged popup
// raises as a broken definition does.
class TvFixtureRoot : public RecordingFixtureRoot {
public:
    using RecordingFixtureRoot::RecordingFixtureRoot;
    std::unique_ptr<UIContainerData> makePopup(DialogId id) const override {
        if (damaged.count(id) != 0) {
            lookedUp.push_back(id);
            throw std::runtime_error("the dialog's definition is damaged");
        }
        return RecordingFixtureRoot::makePopup(id);
    }
    std::set<DialogId> damaged;
};

// The host: the print system's sheet with the manager's items as its one plug-in.
struct TvHost {
    ScopedFrameCreator creator;
    TvFeatureServices features;
    std::unique_ptr<TvFixtureRoot> root;
    std::unique_ptr<Frame> frame;             // its page model over the root
    const UITvTabData* definition = nullptr;  // the page model's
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
constexpr UINT kTvRunOnUi = WM_APP + 40;
inline TvHost* g_tvHost = nullptr;

inline INT_PTR TvPlainPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == kTvRunOnUi) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice->code == PSN_SETACTIVE && g_tvHost->visited.insert(page).second) {
            g_tvHost->frame->events.incrementVisitedTabCount();
        }
        if (notice->code == PSN_APPLY) {
            g_tvHost->applied.push_back("page");
            if (g_tvHost->frame->events.incrementNotificationCount()) {
                g_tvHost->frame->events.resetNotificationCount();
                g_tvHost->frame->events.notifyDataModel(DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY, nullptr);
            }
        }
    }
    return FALSE;
}

inline LONG TvPlugIn(PPROPSHEETUI_INFO info, LPARAM lParam) {
    TvHost& host = *g_tvHost;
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
        sheetPage.pfnDlgProc = TvPlainPageProc;
        if (info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                  reinterpret_cast<LPARAM>(&sheetPage), 0) == 0) {
            return -1;
        }
    }
    host.manager = std::make_unique<UITvTabManager>(host.definition, GetUIDllModuleHandle(),
                                                    info->hComPropSheet, info->pfnComPropSheet, &host.frame->events,
                                                    &host.frame->services, &host.features, host.mode,
                                                    &host.frame->strings, &host.frame->product);
    return host.manager->getSheetAnswer() != 0 ? 1 : -1;
}

// The tree's rows depth first, indented by depth.
inline void TvRows(HWND tree, HTREEITEM item, int depth, std::vector<std::u16string>& out) {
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
        TvRows(tree,
               reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
               depth + 1, out);
    }
}

inline std::vector<std::u16string> TvAllRows(HWND tree) {
    std::vector<std::u16string> rows;
    TvRows(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, rows);
    return rows;
}

// From the user thread: runs action on the UI thread through a plain page.
inline void TvOnUi(HWND plainPage, const std::function<void()>& action) {
    SendMessageW(plainPage, kTvRunOnUi, 0, reinterpret_cast<LPARAM>(&action));
}

class TvTabTest : public ::testing::Test {
protected:
    void SetUp() override { g_tvHost = &host; }
    void TearDown() override { g_tvHost = nullptr; }
    // The root of the fixture page file and the frame over it; the tab is
    // the frame's page model's.
    void Define(const char* file) {
        host.manager.reset();
        host.frame.reset();
        host.root.reset();
        host.root = std::make_unique<TvFixtureRoot>(file);
        host.frame = std::make_unique<Frame>(host.features);
        host.definition = host.frame->model.getTvTabData();
        ASSERT_NE(host.definition, nullptr);
    }
    // Runs the sheet with the tree page chosen; actions get the frame, the
    // tree page and its tree.
    LONG Run(const std::function<void(HWND, HWND, HWND)>& actions) {
        PlatformScriptedUser user([&] {
            HWND frame = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kTvWait);
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(frame, kTvWait));
            const int last = static_cast<int>(SendMessageW(
                                 reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETTABCONTROL, 0, 0)), TCM_GETITEMCOUNT, 0, 0)) -
                             1;
            ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, static_cast<WPARAM>(last), 0));
            ASSERT_TRUE(PlatformWaitForIdle(frame, kTvWait));
            HWND page = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
            actions(frame, page, GetDlgItem(page, kTreeViewId));
        });
        const LONG result = CommonPropertySheetUIW(nullptr, TvPlugIn, 0, nullptr);
        EXPECT_EQ(user.Finish(), "");
        return result;
    }
    TvHost host;
};

}  // namespace kqguitest
