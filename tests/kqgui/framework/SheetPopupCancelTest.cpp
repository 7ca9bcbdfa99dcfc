// The popups a user opens from the pages of a seeded queue's document
// sheet: every button of every page that opens a dialog over the sheet is
// pressed, the dialog's check boxes, radio buttons, lists and edits worked,
// and the dialog cancelled. After each Cancel the model holds every value
// it held before the button was pressed, while the sheet's pages go on
// listening to the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"

namespace sheet_popup_cancel_test {

namespace {

using kqguitest::Narrow;
using kqguitest::kUserWait;

// A push button whose text ends in "...": it opens a dialog.
bool OpensADialog(HWND control) {
    if (kqguitest::WindowClass(control) != u"Button" || !kqguitest::UsableControl(control)) return false;
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return false;
    const std::u16string text = kqguitest::WindowText(control);
    return text.size() > 3 && text.compare(text.size() - 3, 3, u"...") == 0;
}

// The visible dialog the sheet owns, other than the sheet; null when none
// came within the wait.
HWND DialogOver(HWND sheet) {
    for (int slice = 0; slice < 50; ++slice) {
        struct Search {
            HWND sheet;
            HWND over = nullptr;
        } search{sheet};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto& search = *reinterpret_cast<Search*>(data);
                if (window != search.sheet && kqguitest::WindowClass(window) == u"#32770" && IsWindowVisible(window) &&
                    GetWindow(window, GW_OWNER) == search.sheet)
                    search.over = window;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.over != nullptr) return search.over;
        PlatformWaitForIdle(sheet, kUserWait / 50);
    }
    return nullptr;
}

std::vector<std::string> Snapshot(HWND sheet, DataModelFeatureServices& model) {
    std::vector<std::string> lines;
    kqguitest::UIThreadCall::Run(sheet, [&] { lines = kqguitest::SettingsSnapshot(model); });
    return lines;
}

struct Tour {
    int opened = 0;
    std::string kept;  // per popup whose Cancel left a change: where, then what
};

// On the shown sheet: every page, every button that opens a dialog.
void CancelEveryPagesPopup(HWND sheet, DataModelFeatureServices& model, Tour& tour) {
    for (int index = 0; index < kqguitest::TabCount(sheet); ++index) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        for (HWND button : kqguitest::AllDescendants(page)) {
            if (!IsWindow(button) || !OpensADialog(button)) continue;
            const std::string where = Narrow(kqguitest::TabTitle(sheet, index)) + " / " +
                                      Narrow(kqguitest::WindowText(button));
            const std::vector<std::string> before = Snapshot(sheet, model);
            // The dialog runs modally inside the click.
            PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
            HWND dialog = DialogOver(sheet);
            if (dialog == nullptr) continue;
            ++tour.opened;
            PlatformWaitForIdle(dialog, kUserWait);
            kqguitest::WorkTheControls(dialog);
            if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            for (int slice = 0; slice < 50 && IsWindow(dialog); ++slice) PlatformWaitForIdle(sheet, kUserWait / 50);
            EXPECT_FALSE(IsWindow(dialog)) << where;
            PlatformWaitForIdle(sheet, kUserWait);
            const std::string kept = kqguitest::SnapshotDifference(before, Snapshot(sheet, model));
            if (!kept.empty()) tour.kept += where + ":\n" + kept;
        }
    }
}

}  // namespace

TEST(SheetPopupCancelTest, EveryPopupOpenedFromAPageOfTheDocumentSheetKeepsNothing) {
    for (const char* name : {"OBYC", "DG48"}) {
        SCOPED_TRACE(name);
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(name, nullptr, nullptr, 0, name);
        DataModelFeatureServices& model = queue.Queue().Model();
        model.RecordTransactions();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        Tour tour;
        const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
            CancelEveryPagesPopup(sheet, model, tour);
        }, 240000);
        EXPECT_EQ(user, "");
        EXPECT_GT(tour.opened, 3) << "the pages' buttons opened no dialogs";
        EXPECT_EQ(tour.kept, "");
    }
}

}  // namespace sheet_popup_cancel_test
