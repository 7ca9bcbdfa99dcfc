// The paper size button of the paper page in the common sheet of a seeded
// queue of each family: a size chosen from the menu it opens is then named
// on the button as the menu names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/manager/DataModelManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinUser.h"

namespace paper_size_button_sheet_test {

namespace {

using kqguitest::kUserWait;

const char* const kQueues[] = {"OBYC", "DG48", "XALU", "VSJG", "PUKL"};
constexpr char16_t kLabel[] = u"Paper size:";
const char16_t* const kSizes[] = {u"iso-a6", u"iso-a5", u"iso-a4", u"na-legal"};

// The visible button right below the visible "Paper size:" label, or null.
HWND SizeButton(HWND page) {
    for (HWND text : kqguitest::VisibleDescendantsOfClass(page, u"Static")) {
        if (kqguitest::WindowText(text) != kLabel) continue;
        RECT above{};
        GetWindowRect(text, &above);
        for (HWND button : kqguitest::VisibleDescendantsOfClass(page, u"Button")) {
            RECT box{};
            GetWindowRect(button, &box);
            if (box.top >= above.bottom && box.top - above.bottom < 8 && box.left <= above.left + 4) return button;
        }
    }
    return nullptr;
}

}  // namespace

class PaperSizeButtonSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(PaperSizeButtonSheet, AChosenSizeIsNamedOnTheButtonAsTheMenuNamesIt) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName);
    DataModelFeatureServices& model = queue.Queue().Model();
    kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
    PlatformResetMenus();
    // The sizes' names as the size menu gives them.
    std::map<std::u16string, std::u16string> names;
    for (const char16_t* keyword : kSizes) {
        const ValueId size(FeatureId(CZString(u"zdrv-media-size-option")), CZString(keyword));
        names[keyword] = model.GetMediaHandlerRef().GetPageSize(size).GetDisplayString().c_str();
    }
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        HWND button = SizeButton(page);
        ASSERT_NE(button, nullptr) << "no paper size button";
        // The menu as the button opens it, dismissed, for its texts.
        PlatformClickButton(button);
        PlatformWaitForIdle(sheet, kUserWait);
        std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
        ASSERT_FALSE(records.empty());
        const std::vector<UINT> ids = records.back().commandIds;
        const std::u16string before = kqguitest::WindowText(button);
        // A size other than the shown one the menu lists (its items are the
        // sizes' values, numbered from 2000), and its name in the menu.
        UINT pick = 0;
        std::u16string wanted;
        for (const char16_t* keyword : kSizes) {
            const ValueId size(FeatureId(CZString(u"zdrv-media-size-option")), CZString(keyword));
            const UINT id = static_cast<UINT>(size.GetValueEnum() % 3000 + 2000);
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
            const std::u16string& name = names.at(keyword);
            if (before == name) continue;
            pick = id;
            wanted = name;
            break;
        }
        ASSERT_NE(pick, 0u) << "the menu lists none of A6, A5, A4, Legal";
        PlatformQueueMenuPick(pick);
        PlatformClickButton(button);
        PlatformWaitForIdle(sheet, kUserWait);
        EXPECT_EQ(kqguitest::WindowText(button), wanted);
        kqguitest::CaptureState(sheet, std::string("paper-size-chosen-") + queueName);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, PaperSizeButtonSheet, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace paper_size_button_sheet_test
