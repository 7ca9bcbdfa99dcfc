// QuillSP's paper page in the common sheet of a seeded queue made from the
// family's shipped product data: its paper name list holds the printer's
// named papers in words, and its paper weight is enabled, at the printer's
// default weight, within the weights the printer takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinUpDown.h"
#include "platform/windows/WinUser.h"

namespace named_paper_and_weight_sheet_test {

namespace {

using kqguitest::kUserWait;

constexpr char kQueue[] = "XALU";

// The up-down control beside box, or null.
HWND UpDownBeside(HWND page, HWND box) {
    RECT edit{};
    GetWindowRect(box, &edit);
    for (HWND arrows : kqguitest::DescendantsOfClass(page, UPDOWN_CLASSW)) {
        RECT r{};
        GetWindowRect(arrows, &r);
        if (IsWindowVisible(arrows) && r.top < edit.bottom && r.bottom > edit.top && r.left >= edit.right - 2 &&
            r.left - edit.right < 8)
            return arrows;
    }
    return nullptr;
}

}  // namespace

TEST(NamedPaperAndWeightSheet, TheNamedPapersAreListedAndTheWeightIsEnabledWithinThePrintersWeights) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
    kqguitest::CommonSheetRun run{&queue.Manager(), &queue.Queue().Model(), &queue.Queue().Strings()};
    std::vector<std::u16string> names;
    bool weightEnabled = false;
    std::u16string weight;
    int lowest = 0, highest = 0;
    bool arrowsFound = false;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        kqguitest::CaptureState(sheet, "paper-page");
        if (HWND list = kqguitest::ControlBelow(page, u"Paper name:", u"ComboBox")) {
            const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) names.push_back(kqguitest::ComboItemText(list, i));
        }
        if (HWND box = kqguitest::ControlBelow(page, u"Paper weight (g/m\u00b2):", u"Edit")) {
            weightEnabled = IsWindowEnabled(box) != FALSE;
            weight = kqguitest::WindowText(box);
            if (HWND arrows = UpDownBeside(page, box)) {
                arrowsFound = true;
                SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest), reinterpret_cast<LPARAM>(&highest));
            }
        }
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(names.size(), 9u);
    EXPECT_NE(std::find(names.begin(), names.end(), u"Letter, white"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"A4, white"), names.end());
    EXPECT_TRUE(weightEnabled);
    EXPECT_EQ(weight, u"75");
    EXPECT_TRUE(arrowsFound);
    EXPECT_EQ(lowest, 56);
    EXPECT_EQ(highest, 200);
}

}  // namespace named_paper_and_weight_sheet_test
