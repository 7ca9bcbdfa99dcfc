// The drop-down combo box with its edit field (CBS_DROPDOWN), played by the
// scripted user against a modal dialog: typing, the list keys, choosing
// from the dropped list, the focus and the text messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "tests/platform/controls/ListControlTestSupport.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"

namespace combo_box_edit_test {

using listtest::kComboBoxAtom;
using listtest::kListBoxAtom;
using listtest::kWait;

namespace {

// Drives a drop-down combo box in a modal dialog and checks, after each action, the notification
// codes its parent got, the selected item, the text and whether the list is open. The fixture
// lends its record to the dialog procedure for the length of the test, and the procedure fills it
// while the scripted user reads it. The user is made before the dialog runs, and its last key,
// Escape, ends the dialog so that the test can go on to Finish. The steps form one session, each
// starting from the text, selection and focus the last one left.
enum : WORD { kCombo = 200, kList = 202 };
const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

std::u16string TextOf(HWND window) {
    // Room for 63 characters and the closing zero; a longer text would be cut off.
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

class ComboBoxEditTest : public ::testing::Test {
protected:
    // The dialog procedure is a plain function and can't see the fixture, so it finds the record
    // through this pointer. TearDown clears it, as the record goes away with the fixture.
    void SetUp() override { listtest::TheRecord() = &m_record; }
    void TearDown() override { listtest::TheRecord() = nullptr; }
    listtest::Record m_record;
};

TEST_F(ComboBoxEditTest, TheUserTypesChoosesAndLeaves) {
    // The list box is there to be a second tab stop, so that Tab has somewhere to take the focus.
    const std::vector<WORD> words = listtest::DialogTemplate(
        "Countries", {{kChild | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 5, 5, 100, 100, kCombo, kComboBoxAtom,
                       nullptr, ""},
                      {kChild | WS_BORDER, 110, 5, 80, 40, kList, kListBoxAtom, nullptr, ""}});
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Countries", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND combo = GetDlgItem(dialog, kCombo);
        HWND edit = GetDlgItem(combo, 1001);
        ASSERT_NE(edit, nullptr) << "the edit field, id 1001";
        // Added in alphabetical order, which makes Canada item 0, France 1 and Germany 2 in all
        // the checks below.
        for (const char16_t* name : {u"Canada", u"France", u"Germany"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const int height = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        RECT client{};
        GetClientRect(combo, &client);
        const POINT arrow{client.right - 4, client.bottom / 2};
        // Each letter typed gives this pair, the update before the change, so three letters give
        // three pairs.
        const std::vector<int> typedOne{CBN_EDITUPDATE, CBN_EDITCHANGE};
        const std::vector<int> typedThree{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE,
                                          CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE};
        // The key and its modifiers are captured by value, because they are gone once this call
        // returns while the lambda runs later. The keys go to the edit field even while the list
        // is open.
        auto key = [&](UINT k, UINT modifiers = 0) {
            return [&, k, modifiers] { return PlatformPressKey(edit, k, modifiers); };
        };
        struct Step {
            const char* what;
            std::function<BOOL()> act;
            std::vector<int> codes;
            int selected;
            const char16_t* text;
            bool dropped;
        };
        // Typing the rest of "France" selects item 1 with no CBN_SELCHANGE, as only a choice from
        // the list sends that. The down arrow puts "Germany" in the field with its text selected,
        // so the next letter replaces it and leaves "x", which matches no item.
        const Step steps[] = {
            {"click the field", [&] { return PlatformClick(edit); }, {CBN_SETFOCUS}, -1, u"", false},
            {"type Fra", [&] { return PlatformType(edit, u"Fra"); }, typedThree, -1, u"Fra", false},
            {"type nce: an item's name", [&] { return PlatformType(edit, u"nce"); }, typedThree, 1, u"France", false},
            {"down", key(VK_DOWN), {CBN_SELCHANGE}, 2, u"Germany", false},
            {"a letter more: no item", [&] { return PlatformType(edit, u"x"); }, typedOne, -1, u"x", false},
            {"click the arrow", [&] { return PlatformClick(combo, &arrow); }, {CBN_DROPDOWN}, -1, u"x", true},
            {"click item 0",
             [&] {
                 RECT rect{};
                 SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
                 // The dropped list is a window of its own. The rectangle is in screen
                 // coordinates, so its middle can be used to find that window.
                 HWND list = WindowFromPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
                 // The middle of the first item, one pixel being added for the list's border: an
                 // item 16 high gives 9.
                 POINT point{20, 1 + height / 2};
                 return PlatformClick(list, &point);
             },
             {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}, 0, u"Canada", false},
            {"F4 drops", key(VK_F4), {CBN_DROPDOWN}, 0, u"Canada", true},
            {"down, dropped", key(VK_DOWN), {CBN_SELCHANGE}, 1, u"France", true},
            {"return chooses", key(VK_RETURN), {CBN_SELENDOK, CBN_CLOSEUP}, 1, u"France", false},
            {"the focus going", key(VK_TAB), {CBN_KILLFOCUS}, 1, u"France", false},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // An ASSERT, since the later steps would mean nothing after an action that wasn't
            // carried out.
            ASSERT_TRUE(step.act());
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(m_record.TakeCodes(kCombo), step.codes);
            EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), step.selected);
            EXPECT_EQ(TextOf(combo), step.text);
            EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, step.dropped);
        }
        {
            std::lock_guard<std::mutex> guard(m_record.lock);
            // Return chose the item and must not have pressed the dialog's default button as well.
            EXPECT_TRUE(m_record.ended.empty()) << "Return stayed with the dropped list";
        }
        // Text by message names an item, or none, and tells nothing.
        EXPECT_TRUE(SetWindowTextW(combo, u"germany"));
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
        EXPECT_TRUE(SetWindowTextW(combo, u"Atlantis"));
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(TextOf(edit), u"Atlantis");
        EXPECT_TRUE(m_record.TakeCodes(kCombo).empty());
        // The scripted user chooses through the arrow.
        ASSERT_TRUE(PlatformChooseItem(combo, 2));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(TextOf(combo), u"Germany");
        // The codes of this choice are dropped so that the next comparison sees only those of the
        // focus.
        m_record.TakeCodes(kCombo);
        // Tab leaves the field for the list; Shift+Tab comes back, the text selected.
        ASSERT_TRUE(PlatformPressKey(edit, VK_TAB));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(m_record.TakeCodes(kCombo), std::vector<int>{CBN_KILLFOCUS});
        ASSERT_TRUE(PlatformPressKey(GetDlgItem(dialog, kList), VK_TAB, MOD_SHIFT));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(m_record.TakeCodes(kCombo), std::vector<int>{CBN_SETFOCUS});
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        // The whole of "Germany", 7 letters, is selected when the focus comes back by the
        // keyboard.
        EXPECT_EQ(end, 7u);
        const std::filesystem::path folder = kqtest::TestScreenshotFolder();
        // The picture is taken only when a screenshot folder is set.
        if (!folder.empty()) {
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(PlatformCaptureWindow(dialog, kqtest::WidePath(folder / "focused-field.png").c_str()));
        }
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    // Returns once the dialog has ended. The template's words belong to this function and last for
    // the whole call.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, listtest::RecordingProc, 0),
              IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace combo_box_edit_test
