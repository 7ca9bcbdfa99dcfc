// The Job Information page of the common sheet of a seeded QuillSP queue:
// the job, sender and recipient boxes show their hints as cues over empty
// boxes, never as texts, and a plain OK leaves the three features without
// a value; the recent-names lists beside them offer what was recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/manager/DataModelManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ChildProcesses.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinGdi.h"

namespace job_information_sheet_test {

namespace {

using kqguitest::kUserWait;

struct Box {
    const char16_t* feature;
    const char16_t* hint;
};
const Box kBoxes[] = {{u"zdrv-priv-ui-job-name", u"The document's name"},
                      {u"zdrv-priv-ui-sender-name", u"Your name"},
                      {u"zdrv-priv-ui-recipient-name", u"The recipient's name"}};

std::vector<HWND> Edits(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::u16string(name) == u"Edit" && IsWindowVisible(child))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::u16string Cue(HWND edit) {
    WCHAR cue[128] = {};
    SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 128);
    return std::u16string(cue);
}

// The visible edit whose cue is hint, or null.
HWND BoxWithCue(HWND page, const char16_t* hint) {
    for (HWND edit : Edits(page))
        if (Cue(edit) == hint) return edit;
    return nullptr;
}

bool HasValue(DataModelFeatureServices& model, const char16_t* feature) {
    ValueId value;
    return model.GetOptionFeature(FeatureIdWithContext(FeatureId(CZString(feature))))
        .GetValue(value, FeatureRef::UFAE_NO_ASSERT);
}

}  // namespace

TEST(JobInformationSheet, HintsAreCuesOverEmptyBoxesAndAPlainOKLeavesTheFeaturesWithoutAValue) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, 0, "XALU");
    DataModelFeatureServices& model = queue.Queue().Model();
    kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = nullptr;
        for (int i = 0; i < 16 && page == nullptr; ++i) {
            if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0)) break;
            PlatformWaitForIdle(sheet, kUserWait);
            if (BoxWithCue(kqguitest::CurrentPage(sheet), kBoxes[0].hint) != nullptr) page = kqguitest::CurrentPage(sheet);
        }
        ASSERT_NE(page, nullptr) << "no page shows the job name's hint as a cue";
        for (const Box& box : kBoxes) {
            HWND edit = BoxWithCue(page, box.hint);
            ASSERT_NE(edit, nullptr) << kqtest::N(box.hint);
            EXPECT_EQ(kqguitest::WindowText(edit), u"") << kqtest::N(box.hint);
        }
        kqguitest::CaptureState(sheet, "job-information-cues");
        PlatformClickButton(GetDlgItem(sheet, IDOK));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    for (const Box& box : kBoxes) EXPECT_FALSE(HasValue(model, box.feature)) << kqtest::N(box.feature);
}

}  // namespace job_information_sheet_test

namespace job_information_sheet_test {

namespace {

// The "..." button beside box on page: the visible button whose left edge
// meets the box's right.
HWND ListButtonOf(HWND page, HWND box) {
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    HWND found = nullptr;
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[16] = {};
        GetClassNameW(child, name, 16);
        if (std::u16string(name) != u"Button" || !IsWindowVisible(child)) continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        if (rect.top < boxRect.bottom && rect.bottom > boxRect.top && rect.left >= boxRect.right - 2 &&
            rect.left <= boxRect.right + 4)
            found = child;
    }
    return found;
}

// The drawing of the last menu, kept in the test's screenshots as name.
void KeepTheMenu(const std::string& name) {
    const char* shots = std::getenv("KQ_SCREENSHOTS");
    if (shots == nullptr || *shots == '\0' || PlatformLastMenuDC() == nullptr) return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string(shots) + "/" + test->test_suite_name() + "." + test->name();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    PlatformGdiWritePng(PlatformLastMenuDC(), std::u16string(path.begin(), path.end()).c_str());
}

// What a list button's menu showed: the number of items, -1 when no menu
// was shown.
struct MenuShown {
    int items = -1;
    UINT first = 0;
};

// Opens the QuillSP sheet's Job Information page and clicks the "..." beside
// each box, noting the menu it shows. With pick, the menu's first item is
// chosen and the box's text noted; with typed, the text is typed into each
// box. OK closes the sheet.
struct ListButtonsRun {
    const char16_t* typed = nullptr;
    bool pick = false;
    std::vector<MenuShown> menus;
    std::vector<std::u16string> boxes;

    void Run() {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, 0, "XALU");
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND page = nullptr;
            for (int i = 0; i < 16 && page == nullptr; ++i) {
                if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0)) break;
                PlatformWaitForIdle(sheet, kUserWait);
                if (BoxWithCue(kqguitest::CurrentPage(sheet), kBoxes[0].hint) != nullptr)
                    page = kqguitest::CurrentPage(sheet);
            }
            ASSERT_NE(page, nullptr);
            for (const Box& box : kBoxes) {
                SCOPED_TRACE(kqtest::N(box.hint));
                HWND edit = BoxWithCue(page, box.hint);
                ASSERT_NE(edit, nullptr);
                HWND button = ListButtonOf(page, edit);
                ASSERT_NE(button, nullptr);
                const size_t before = PlatformMenuRecords().size();
                EXPECT_TRUE(PlatformClickButton(button));
                PlatformWaitForIdle(sheet, kUserWait);
                const std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
                MenuShown shown;
                if (records.size() > before) {
                    shown.items = static_cast<int>(records.back().commandIds.size());
                    shown.first = shown.items > 0 ? records.back().commandIds.front() : 0;
                    KeepTheMenu("recent-" + kqtest::N(box.feature) + ".png");
                }
                menus.push_back(shown);
                if (pick && shown.first != 0) {
                    PlatformQueueMenuPick(shown.first);
                    EXPECT_TRUE(PlatformClickButton(button));
                    PlatformWaitForIdle(sheet, kUserWait);
                }
                if (typed != nullptr) {
                    PlatformClick(edit);
                    PlatformType(edit, typed);
                    PlatformWaitForIdle(sheet, kUserWait);
                }
                boxes.push_back(kqguitest::WindowText(edit));
            }
            PlatformClickButton(GetDlgItem(sheet, IDOK));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
    }
};

}  // namespace

// The recent-names lists beside the three boxes: while nothing was recorded
// their buttons show no menu (no blank item); names typed and confirmed with
// OK are offered in a new process, each list its own name alone, and the
// name chosen fills its box.
TEST(JobInformationSheet, TheRecentNamesListsOfferTheNamesRecordedAndNoBlankItem) {
    PlatformResetMenus();
    const int first = kqtest::RunInChildren(1, [](int) {
        ListButtonsRun run;
        run.typed = u"Quarterly report";
        run.Run();
        for (const MenuShown& shown : run.menus) EXPECT_EQ(shown.items, -1) << "a menu with nothing recorded";
        return ::testing::Test::HasFailure() ? 1 : 0;
    }).front();
    ASSERT_EQ(first, 0);
    const int second = kqtest::RunInChildren(1, [](int) {
        ListButtonsRun run;
        run.pick = true;
        run.Run();
        EXPECT_EQ(run.menus.size(), 3u);
        for (const MenuShown& shown : run.menus) EXPECT_EQ(shown.items, 1) << "the recorded name alone";
        EXPECT_EQ(run.boxes, std::vector<std::u16string>(3, u"Quarterly report"));
        return ::testing::Test::HasFailure() ? 1 : 0;
    }).front();
    EXPECT_EQ(second, 0);
}

}  // namespace job_information_sheet_test
