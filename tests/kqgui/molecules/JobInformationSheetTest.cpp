// The Job Information page of the common sheet of a seeded QuillSP queue:
// the job, sender and recipient boxes show their hints as cues over empty
// boxes, never as texts, and a plain OK leaves the three features without
// a value; the recent-names lists beside them offer what was recorded; an
// untouched box left for the Preferences popup, cancelled, changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/manager/DataModelManager.h"
#include "tests/kqgui/CancelTestSupport.h"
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
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    const std::string user = kqguitest::RunCommonSheet(run, IDOK, [&](HWND sheet) {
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
    });
    EXPECT_EQ(user, "");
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
    UINT last = 0;
};

// Opens the QuillSP sheet's Job Information page and clicks the "..." beside
// each box, noting the menu it shows. With pick, the menu's first item is
// chosen (its last with pickLast) and the box's text noted; with typed, the
// text is typed into each box. OK closes the sheet.
struct ListButtonsRun {
    const char16_t* typed = nullptr;
    bool pick = false;
    bool pickLast = false;
    std::vector<MenuShown> menus;
    std::vector<std::u16string> boxes;

    void Run() {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, 0, "XALU");
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string user = kqguitest::RunCommonSheet(run, IDOK, [&](HWND sheet) {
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
                    shown.last = shown.items > 0 ? records.back().commandIds.back() : 0;
                    KeepTheMenu("recent-" + kqtest::N(box.feature) + ".png");
                }
                menus.push_back(shown);
                if (pick && shown.first != 0) {
                    PlatformQueueMenuPick(pickLast ? shown.last : shown.first);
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
        });
        EXPECT_EQ(user, "");
    }
};

}  // namespace

// The recent-names lists beside the three boxes: each ends with the entry
// for a name of the user's own (its words show in the menu's picture), also
// while nothing was recorded; choosing it leaves the box to be typed in. Names typed and confirmed with
// OK are offered in a new process, each list its own name before that
// entry, and the name chosen fills its box.
TEST(JobInformationSheet, TheRecentNamesListsOfferTheNamesRecordedAndNoBlankItem) {
    PlatformResetMenus();
    const int first = kqtest::RunInChildren(1, [](int) {
        ListButtonsRun run;
        run.pick = true;
        run.pickLast = true;
        run.typed = u"Quarterly report";
        run.Run();
        EXPECT_EQ(run.menus.size(), 3u);
        for (const MenuShown& shown : run.menus)
            EXPECT_EQ(shown.items, 1) << "the entry of the user's own alone while nothing was recorded";
        EXPECT_EQ(run.boxes, std::vector<std::u16string>(3, u"Quarterly report"));
        return ::testing::Test::HasFailure() ? 1 : 0;
    }).front();
    ASSERT_EQ(first, 0);
    const int second = kqtest::RunInChildren(1, [](int) {
        ListButtonsRun run;
        run.pick = true;
        run.Run();
        EXPECT_EQ(run.menus.size(), 3u);
        for (const MenuShown& shown : run.menus)
            EXPECT_EQ(shown.items, 2) << "the recorded name, then the entry of the user's own";
        EXPECT_EQ(run.boxes, std::vector<std::u16string>(3, u"Quarterly report"));
        return ::testing::Test::HasFailure() ? 1 : 0;
    }).front();
    EXPECT_EQ(second, 0);
}

}  // namespace job_information_sheet_test

namespace job_information_sheet_test {

// On the sheet of a user who has recorded a job name, the focus goes from
// the untouched job name box to Preferences..., whose popup is worked and
// cancelled: the job's settings stay as the sheet showed them (the job name,
// its use of the document's name, the recent names and the saved settings'
// name, not marked changed).
TEST(JobInformationSheet, LeavingTheUntouchedJobNameForPreferencesThenCancelKeepsNothing) {
    PlatformResetMenus();
    const int recorded = kqtest::RunInChildren(1, [](int) {
        ListButtonsRun run;
        run.typed = u"Quarterly report";
        run.Run();
        return ::testing::Test::HasFailure() ? 1 : 0;
    }).front();
    ASSERT_EQ(recorded, 0);
    const int cancelled = kqtest::RunInChildren(1, [](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UseTextTable("en-us", "");
        kqguitest::ShippedQueue queue("XALU", UI_MODE_DOCUMENT, 1, 3);
        DataModelFeatureServices& model = queue.Model();
        std::vector<std::string> before, after;
        bool closed = false;
        const std::string user = kqguitest::RunCommonSheetThenOk(
            {&queue.Manager(), &model, &queue.Strings()}, [&](HWND sheet) {
                HWND page = nullptr;
                for (int i = 0; i < kqguitest::TabCount(sheet) && page == nullptr; ++i)
                    if (kqguitest::TabTitle(sheet, i) == u"Job Information") {
                        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
                        PlatformWaitForIdle(sheet, kUserWait);
                        page = kqguitest::CurrentPage(sheet);
                    }
                ASSERT_NE(page, nullptr) << "no Job Information page";
                HWND box = BoxWithCue(page, kBoxes[0].hint);
                ASSERT_NE(box, nullptr) << "no job name box";
                PlatformClick(box);
                PlatformWaitForIdle(sheet, kUserWait);
                HWND opener = nullptr;
                for (HWND button : kqguitest::VisibleDescendantsOfClass(page, u"Button"))
                    if (kqguitest::WindowText(button) == u"Preferences...") opener = button;
                ASSERT_NE(opener, nullptr) << "no Preferences... button";
                kqguitest::UIThreadCall::Run(sheet, [&] { before = kqguitest::SettingsSnapshot(model); });
                PlatformClick(opener);
                HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Preferences", -1, kUserWait);
                ASSERT_NE(popup, nullptr) << "no Preferences popup";
                PlatformWaitForIdle(popup, kUserWait);
                // Each preference checked, as a user checks it.
                int checked = 0;
                for (HWND choice : kqguitest::VisibleDescendantsOfClass(popup, u"Button")) {
                    const LONG kind = GetWindowLongW(choice, GWL_STYLE) & BS_TYPEMASK;
                    if (kind != BS_CHECKBOX && kind != BS_AUTOCHECKBOX && kind != BS_3STATE && kind != BS_AUTO3STATE)
                        continue;
                    PlatformClickButton(choice);
                    PlatformWaitForIdle(popup, kUserWait);
                    checked += SendMessageW(choice, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
                }
                EXPECT_EQ(checked, 3);
                kqguitest::CaptureState(popup, "job-preferences");
                for (HWND button : kqguitest::VisibleDescendantsOfClass(popup, u"Button"))
                    if (kqguitest::WindowText(button) == u"Cancel") PlatformClick(button);
                PlatformWaitForIdle(sheet, kUserWait);
                closed = !IsWindow(popup);
                kqguitest::UIThreadCall::Run(sheet, [&] { after = kqguitest::SettingsSnapshot(model); });
            });
        EXPECT_EQ(user, "");
        EXPECT_TRUE(closed) << "Cancel did not close the popup";
        EXPECT_EQ(kqguitest::SnapshotDifference(before, after), "");
        return ::testing::Test::HasFailure() ? 1 : 0;
    }).front();
    EXPECT_EQ(cancelled, 0);
}

}  // namespace job_information_sheet_test
