// The scripted user choosing items: in a list box past its scroll bar, in a
// combo box's dropped list, in a list view, and the windows it cannot
// choose in.
#include <gtest/gtest.h>

#include "tests/platform/controls/ListControlTestSupport.h"
#include "platform/system/WinError.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinTabControl.h"
#include "platform/controls/WinTreeView.h"

namespace choose_item_test {

using listtest::kComboBoxAtom;
using listtest::kListBoxAtom;
using listtest::kWait;

namespace {

// The ids run from 300 to 304, well clear of IDOK and IDCANCEL, so codes recorded for a control
// cannot be mixed up with those of the dialog's own commands.
enum : WORD { kList = 300, kCombo, kView, kLabel, kPlain };
const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The message decides the kind of control: LB_ADDSTRING for a list box, CB_ADDSTRING for a combo
// box. Item 7 becomes "Row 07" and item 35 "Row 35"; the two digits hold for counts up to 100.
void AddTexts(HWND control, UINT message, int count) {
    for (int i = 0; i < count; ++i) {
        std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + i / 10)) +
                              std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// The dialog procedure reaches the record through a shared pointer rather than an argument.
// TearDown clears it so that it does not outlive m_record.
class ChooseItemTest : public ::testing::Test {
protected:
    void SetUp() override { listtest::TheRecord() = &m_record; }
    void TearDown() override { listtest::TheRecord() = nullptr; }
    listtest::Record m_record;
};

TEST_F(ChooseItemTest, ChoosesInListBoxesComboBoxesAndListViews) {
    std::vector<WORD> words = listtest::DialogTemplate(
        "Lists",
        {{kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 5, 5, 80, 50, kList, kListBoxAtom, nullptr, ""},
         {kChild | WS_VSCROLL | CBS_DROPDOWNLIST, 95, 5, 90, 100, kCombo, kComboBoxAtom, nullptr, ""},
         {kChild | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 5, 70, 80, 50, kView, 0, "SysListView32", ""}},
        200, 340);
    // DialogBoxIndirectParamW below does not return until the dialog ends, so the steps are handed
    // over beforehand and run alongside it. They must first wait for the window, which does not
    // exist yet.
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Lists", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND list = GetDlgItem(dialog, kList);
        HWND combo = GetDlgItem(dialog, kCombo);
        HWND view = GetDlgItem(dialog, kView);
        AddTexts(list, LB_ADDSTRING, 40);
        AddTexts(combo, CB_ADDSTRING, 45);
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<LPWSTR>(u"Name"), 0, 0, 0, 0};
        ASSERT_EQ(SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)), 0);
        for (int i = 0; i < 30; ++i) {
            LVITEMW item{LVIF_TEXT, i, 0, 0, 0, const_cast<LPWSTR>(u"row"), 0, 0, 0, 0};
            SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        // Input is handled by the dialog's own message loop, so the state is read only once that
        // loop is idle. The same wait follows each choice below.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // The result is dropped on purpose: the exact lists compared later must hold only what the
        // choices cause, not what filling the controls did.
        m_record.TakeCodes(0);

        ASSERT_TRUE(PlatformChooseItem(list, 35));  // below the view: scrolled to first
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 35);
        EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 20);
        // The focus code comes first because the list did not have the focus before it was
        // clicked.
        EXPECT_EQ(m_record.TakeCodes(kList), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
        ASSERT_TRUE(PlatformChooseItem(list, 2));  // above it
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);

        ASSERT_TRUE(PlatformChooseItem(combo, 40));  // past the 30 the list shows
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 40);
        EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
        // Choosing opens the list, accepts the item and closes the list again; the change of
        // selection is reported last, after the close.
        EXPECT_EQ(m_record.TakeCodes(kCombo),
                  (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

        ASSERT_TRUE(PlatformChooseItem(view, 25));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // Starting from -1 searches from the first row, and LVS_SINGLESEL leaves at most one
        // selected row to find.
        EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 25);
        // Escape ends the modal loop, which lets the call below return IDCANCEL.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, listtest::RecordingProc, 0),
              IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(ChooseItemTest, AnswersFalseWhereNoItemCanBeChosen) {
    std::vector<WORD> words = listtest::DialogTemplate(
        "Not", {{kChild | WS_BORDER | WS_VSCROLL, 5, 5, 80, 50, kList, kListBoxAtom, nullptr, ""},
                {kChild | WS_BORDER, 95, 5, 80, 20, kPlain, kListBoxAtom, nullptr, ""},
                {kChild, 5, 70, 80, 10, kLabel, 0x0082, nullptr, "Label"}});
    // A modeless dialog returns at once, so these checks run straight through without a scripted
    // user.
    HWND dialog = CreateDialogIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, listtest::RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, kList);
    HWND plain = GetDlgItem(dialog, kPlain);
    AddTexts(list, LB_ADDSTRING, 5);
    // Indexes 0 to 9 exist here. Item 9 is therefore a valid item that cannot be brought into
    // view, while 10 does not exist, and the two must give different errors.
    AddTexts(plain, LB_ADDSTRING, 10);  // no scroll bar to reach the last ones
    EnableWindow(list, FALSE);
    HWND tab = CreateWindowExW(0, WC_TABCONTROLW, u"", kChild, 5, 90, 80, 40, dialog, nullptr, nullptr, nullptr);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(u"One");
    // With one tab inserted, index 1 is the first that is out of range.
    SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", kChild, 95, 90, 80, 40, dialog, nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        HWND window;
        int index;
        DWORD error;
    };
    // The cases tell apart a bad handle, a kind of window without items, a disabled window, a
    // missing item and an item that cannot be reached.
    const Case cases[] = {
        {"no window", reinterpret_cast<HWND>(0x7654), 0, ERROR_INVALID_WINDOW_HANDLE},
        {"a label", GetDlgItem(dialog, kLabel), 0, ERROR_NOT_SUPPORTED},
        {"a disabled list", list, 0, ERROR_ACCESS_DENIED},
        {"no such item", plain, 10, ERROR_INVALID_INDEX},
        {"out of reach", plain, 9, ERROR_NOT_SUPPORTED},
        {"no such tab", tab, 1, ERROR_INVALID_INDEX},
        {"an empty tree", tree, 0, ERROR_INVALID_INDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared first so that an error left by the previous case cannot pass for this one.
        SetLastError(0);
        EXPECT_FALSE(PlatformChooseItem(c.window, c.index));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The tab control and the tree are children of the dialog and go with it.
    DestroyWindow(dialog);
}

}  // namespace

}  // namespace choose_item_test
