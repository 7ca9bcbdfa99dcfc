// The recently used job, sender and recipient names of a seeded QuillSP
// queue: the names the user's store holds for the printer are offered by
// the list button beside each name box of the document sheet's job-notes
// page, and the one picked there fills the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "platform/system/HostContext.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/security/WinSecurity.h"
#include "platform/controls/WinTabControl.h"
#include "platform/windows/WinUser.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "uicomponent/framework/UIManager.h"
#include "utilities/registry/MRUReaderWriter.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace quill_sp_recent_names_test {

namespace {

// Limit for each single wait of the script, kept well below the 60000 given to the scripted user
// for the whole run.
constexpr DWORD kWait = 10000;
constexpr int kSheetTabControlId = 0x3020;
// Text resource with the page's title. The tab is found by this text, so the test does not depend
// on the order of the pages.
constexpr UINT kJobNotesTitle = 334;
// The store and the queue must be given the same name, since the recent names are kept per
// printer.
const char16_t kPrinter[] = u"QuillSP Office";

struct RecentNames {
    int dataFeature;  // the box's feature: its controls' ids are ten times it and up
    std::vector<std::u16string> names;  // newest first
};

// The feature number gives the control ids: 2178 has its box at 21780 and its list button at
// 21783.
const std::vector<RecentNames> kRecentNames = {
    {2178, {u"Quarterly report", u"Minutes"}},                           // job name
    {2177, {u"Alice Example"}},                                    // sender name
    {2176, {u"Bob Example", u"Carol Example", u"Dan Example"}},  // recipient name
};

// Returns the index of the first tab with exactly this title, or -1 if there is none.
int TabTitled(HWND sheet, const std::u16string& title) {
    for (int i = 0; i < kqguitest::TabCount(sheet); ++i)
        if (kqguitest::TabTitle(sheet, i) == title) return i;
    return -1;
}

class QuillSPRecentNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The identity comes first because the names written below go into this user's store.
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, TRUE));
        PlatformSetHostContext(PlatformHostContext::Application);
        PlatformResetMenus();
        MRUReaderWriter store;
        store.Initialize(CZString(kPrinter));
        // Each update makes its name the newest, so the list is stored from its end: "Minutes"
        // first, then "Quarterly report", which leaves "Quarterly report" on top as the table
        // says.
        for (const RecentNames& list : kRecentNames)
            for (auto name = list.names.rbegin(); name != list.names.rend(); ++name)
                store.UpdateMostRecentlyUsedValues(list.dataFeature, CZString(name->c_str()));
    }
    void TearDown() override {
        PlatformResetMenus();
        PlatformResetHostContext();
    }
};

TEST_F(QuillSPRecentNamesTest, TheListButtonsOfferTheStoredJobSenderAndRecipientNames) {
    const std::u16string printer(kPrinter);
    // The name is narrowed one character at a time, which keeps it intact only while it is plain
    // ASCII.
    kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, 0, std::string(printer.begin(), printer.end()));
    const std::u16string title = TextResourceLoader::LoadStringW(kJobNotesTitle).c_str();
    // The script works on the sheet while runAsPropertySheet below is still running. A failing
    // ASSERT inside it leaves only the lambda, not the test body.
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(sheet, kWait));
            const int tab = TabTitled(sheet, title);
            ASSERT_GE(tab, 0) << "no job-notes page";
            SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
            ASSERT_TRUE(PlatformWaitForIdle(sheet, kWait));
            // Asked for only after the tab is selected, because a property sheet normally creates
            // a page's window when the page is first shown.
            HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            ASSERT_NE(page, nullptr);
            for (const RecentNames& list : kRecentNames) {
                SCOPED_TRACE(list.dataFeature);
                HWND box = GetDlgItem(page, list.dataFeature * 10);
                HWND button = GetDlgItem(page, list.dataFeature * 10 + 3);
                ASSERT_NE(box, nullptr);
                ASSERT_NE(button, nullptr) << "no list button beside the box";
                // The menu's items are drawn by the menu: each is picked in
                // turn, and the box shows the name it stands for.
                const size_t before = PlatformMenuRecords().size();
                // This first click has no pick queued. It only makes the menu record its command
                // ids.
                ASSERT_TRUE(PlatformClickButton(button));
                ASSERT_TRUE(PlatformWaitForIdle(sheet, kWait));
                std::vector<PlatformMenuRecord> menus = PlatformMenuRecords();
                ASSERT_EQ(menus.size(), before + 1) << "the list button opens no menu";
                std::vector<std::u16string> offered;
                for (UINT id : menus.back().commandIds) {
                    if (id == 0 || id == static_cast<UINT>(-1)) continue;
                    // The pick has to be queued before the click, so that it is waiting when the
                    // menu opens.
                    PlatformQueueMenuPick(id);
                    ASSERT_TRUE(PlatformClickButton(button));
                    ASSERT_TRUE(PlatformWaitForIdle(sheet, kWait));
                    const std::u16string shown = kqguitest::WindowText(box);
                    // Texts that are not seeded names are ignored and a repeated name counts once,
                    // so other menu entries do not disturb the result.
                    if (std::find(list.names.begin(), list.names.end(), shown) != list.names.end() &&
                        std::find(offered.begin(), offered.end(), shown) == offered.end())
                        offered.push_back(shown);
                }
                // Vector equality checks the order as well, so the menu has to offer the newest
                // name first.
                EXPECT_EQ(offered, list.names);
            }
            // Cancelling ends the sheet, and is why runAsPropertySheet is expected to return
            // false.
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        60000);
    EXPECT_FALSE(queue.Manager().runAsPropertySheet(queue.Queue().Model(), queue.Queue().Strings(), nullptr));
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace quill_sp_recent_names_test
