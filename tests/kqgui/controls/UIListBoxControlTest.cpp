// The list box wrapper on a popup: its styles, item height, the selection
// operations of single and multiple selection, and the mouse moves it
// reports to its parent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "uicomponent/controls/UIListBoxControl.h"
#include "tests/kqgui/controls/UIListTestSupport.h"

namespace ui_list_box_control_test {

namespace {

// The fixture's popup runs makeLists while it handles WM_INITDIALOG, so a test must set makeLists
// before Open or RunModal. Two tests call the wrappers directly on an open popup; the third runs
// the popup modally while a scripted user moves the mouse and reads the hover messages the popup
// has stored. The lists vector owns the wrappers, and a wrapper's place in it gives its control
// id. TearDown clears them while the popup still lives, because member destruction in reverse
// order would take the popup first.
struct UIListBoxControlTest : ::testing::Test {
    void TearDown() override { lists.clear(); }
    // The id is worked out before the new entry is added, so the first list gets 1200 and the
    // second 1201. The returned pointer is borrowed from lists and ends with its entry.
    UIListBoxControl* Make(HWND parent, POINT at, DWORD style, bool standard) {
        lists.emplace_back(new UIListBoxControl(parent, 1200 + static_cast<int>(lists.size()), popup.services,
                                                kqguitest::PopupFont(parent), at, {90, 70}, true, style, standard));
        return lists.back().get();
    }
    // The last letter counts up from A, so 24 items run from A to X; a count above 26 would leave
    // the alphabet.
    void Fill(UIListBoxControl& list, int count) {
        for (int i = 0; i < count; ++i) {
            const std::u16string text = u"Stored job " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            list.addString(CZString(text.c_str()));
        }
    }

    std::vector<std::unique_ptr<UIListBoxControl>> lists;
    std::function<void(HWND)> makeLists;
    // The lambda looks at makeLists when the dialog starts, not when the fixture is built, so a
    // test can still set it in its body.
    kqguitest::ListPopup popup{[this](HWND parent) {
        if (makeLists) makeLists(parent);
    }};
};

TEST_F(UIListBoxControlTest, StandardStyleJoinsTheCallersStyleOrTheCallersStyleStandsAlone) {
    makeLists = [this](HWND parent) {
        Make(parent, {10, 10}, LBS_MULTIPLESEL, true);
        Make(parent, {110, 10}, WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS, false);
    };
    ASSERT_NE(popup.Open(), nullptr);
    ASSERT_EQ(lists.size(), 2u);
    const struct {
        UIListBoxControl* list;
        DWORD style;
    } cases[] = {{lists[0].get(), 0x40A10051u | LBS_MULTIPLESEL | WS_VISIBLE},
                 {lists[1].get(), WS_CHILD | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | WS_VISIBLE}};
    HDC dc = GetDC(popup.dialog);
    // Without the page font selected, the metrics would be those of the context's default font.
    // The old font goes back before the context is released.
    HGDIOBJ previous = SelectObject(dc, kqguitest::PopupFont(popup.dialog));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(popup.dialog, dc);
    for (const auto& c : cases) {
        HWND window = c.list->UIControl::getHwnd();
        // The whole style word is compared, so one bit too many fails as surely as one missing.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), c.style);
        EXPECT_EQ(c.list->getItemHeight(), metrics.tmHeight);
        EXPECT_EQ(reinterpret_cast<LRESULT>(c.list), GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    // The handle is fetched first, since the wrapper is gone after the reset. The emptied entry
    // stays in the vector, so lists[1] keeps its place.
    HWND first = lists[0]->UIControl::getHwnd();
    lists[0].reset();
    EXPECT_FALSE(IsWindow(first));
}

TEST_F(UIListBoxControlTest, SelectionOperationsOfSingleAndMultipleSelection) {
    makeLists = [this](HWND parent) {
        Make(parent, {10, 10}, 0, true);
        Make(parent, {110, 10}, LBS_MULTIPLESEL, true);
    };
    ASSERT_NE(popup.Open(), nullptr);
    UIListBoxControl& single = *lists[0];
    UIListBoxControl& multiple = *lists[1];
    Fill(single, 24);
    Fill(multiple, 6);

    single.setCurSel(4);
    single.clearSelection();
    EXPECT_EQ(single.getCurSel(true), -1);
    EXPECT_EQ(single.insertString(1, CZString(u"Inserted")), 1);
    EXPECT_EQ(single.getItemText(1), CZString(u"Inserted"));
    // The insertion made 25 items: A, Inserted, B and so on. Removing the first moves Inserted to
    // index 0 and leaves 24.
    single.deleteString(0);
    EXPECT_EQ(single.getItemText(0), CZString(u"Inserted"));
    EXPECT_EQ(single.getCount(), 24);
    // A list scrolls just as far as its items overflow it, so this needs the 24 items; in a list
    // that shows them all the top index would stay 0.
    SendMessageW(single.UIControl::getHwnd(), LB_SETTOPINDEX, 3, 0);
    EXPECT_EQ(single.getTopIndex(), 3);

    for (int index : {1, 3, 4}) SendMessageW(multiple.UIControl::getHwnd(), LB_SETSEL, TRUE, index);
    EXPECT_EQ(multiple.getSelectedCount(), 3);
    int selected[3] = {-1, -1, -1};
    // The -1 left in the third slot proves that nothing is written past the size passed in.
    EXPECT_FALSE(multiple.getSelectedItems(selected, 2));  // too small: the first two only
    EXPECT_EQ(std::vector<int>(selected, selected + 3), (std::vector<int>{1, 3, -1}));
    EXPECT_TRUE(multiple.getSelectedItems(selected, 3));
    EXPECT_EQ(std::vector<int>(selected, selected + 3), (std::vector<int>{1, 3, 4}));
    multiple.clearSelection();
    EXPECT_EQ(multiple.getSelectedCount(), 0);
}

TEST_F(UIListBoxControlTest, EveryMouseMoveOverTheListIsToldToTheParent) {
    makeLists = [this](HWND parent) { Fill(*Make(parent, {10, 10}, 0, true), 5); };
    // Started before RunModal, which blocks this thread until the popup ends; the user waits for
    // the window to appear.
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"List controls", -1, kqguitest::kUserWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        HWND list = lists[0]->UIControl::getHwnd();
        const int height = lists[0]->getItemHeight();
        // With items 16 pixels high the third point has y = 1 + 48 + 2 = 51, inside the row with
        // index 3, which the click at the end must select.
        const POINT points[] = {{12, 1 + height / 2}, {30, 1 + height / 2}, {30, 1 + 3 * height + 2}};
        // Beside the list: nothing.
        ASSERT_TRUE(PlatformMoveMouse(dialog, {400, 300}));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        // Throws away whatever was recorded so far, so the count below covers the three moves
        // alone.
        popup.TakeHovers();
        for (const POINT& point : points) ASSERT_TRUE(PlatformMoveMouse(list, point));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        // Read after the dialog is idle, when the moves have been handled. One message per move is
        // expected, in order, with the list's client coordinates in lParam.
        const std::vector<std::pair<WPARAM, LPARAM>> hovers = popup.TakeHovers();
        ASSERT_EQ(hovers.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(hovers[i].first, 0u);
            EXPECT_EQ(hovers[i].second, MAKELPARAM(points[i].x, points[i].y)) << i;
        }
        ASSERT_TRUE(PlatformMoveMouse(dialog, {400, 300}));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        EXPECT_TRUE(popup.TakeHovers().empty());
        // The moves still reach the list: a click after them selects.
        const POINT third = points[2];
        ASSERT_TRUE(PlatformClick(list, &third));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        EXPECT_EQ(lists[0]->getCurSel(true), 3);
        popup.End();
    });
    EXPECT_EQ(popup.RunModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace ui_list_box_control_test
