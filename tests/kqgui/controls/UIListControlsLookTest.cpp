// The list wrappers together on a popup, as a page shows them: enabled and
// disabled, a focused list, a dropped combo box and a list view's row tip,
// each state left as a picture in the screenshots folder.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>
#include "uicomponent/controls/UIComboBoxControl.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "tests/kqgui/controls/UIListTestSupport.h"
#include "platform/controls/WinToolTip.h"

namespace ui_list_controls_look_test {

namespace {

// The fixture fills a popup with labels, two combo boxes, two list boxes and a list view when
// WM_INITDIALOG arrives. The test runs it modally while a scripted user clicks, drops and hovers,
// and captures a picture after each state is reached. Item data points into the records array,
// which the popup's drawing reads at paint time, so the array must outlive the controls. TearDown
// removes the list view before the tips it was given, and both before the popup goes.
struct UIListControlsLookTest : ::testing::Test {
    void TearDown() override {
        listView.reset();
        tips.reset();
        lists.clear();
        combos.clear();
    }
    void Label(HWND parent, const char16_t* text, RECT units) {
        // Turns the dialog units into pixels in place; units is a copy, so the caller's rectangle
        // is untouched. The label's handle is not kept, as a child window is destroyed with its
        // parent.
        MapDialogRect(parent, &units);
        HWND label = CreateWindowExW(0, u"Static", text, WS_CHILD | WS_VISIBLE | SS_LEFT, units.left, units.top,
                                     units.right - units.left, units.bottom - units.top, parent, nullptr, nullptr,
                                     nullptr);
        // A new static window starts with the system font, so the page font has to be set by hand.
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(kqguitest::PopupFont(parent)), FALSE);
    }
    // The reference stays good when the vector grows, because the vector moves the owning pointers
    // and not the controls. It ends when TearDown clears combos.
    UIComboBoxControl& Combo(HWND parent, POINT at, std::initializer_list<const char16_t*> texts) {
        combos.emplace_back(new UIComboBoxControl(parent, 1400 + static_cast<int>(combos.size()), popup.services,
                                                  kqguitest::PopupFont(parent), at, {130, 80}, true));
        for (const char16_t* text : texts) {
            const int index = combos.back()->addString(CZString(text));
            // The drawing treats an item without a record as unavailable and greys it, so each
            // item needs one. Six records are shared in turn: Legal at index 2 and the custom size
            // at index 5 get the unavailable ones.
            combos.back()->setItemData(index, &records[index % 6]);
        }
        return *combos.back();
    }
    UIListBoxControl& List(HWND parent, POINT at, std::initializer_list<const char16_t*> texts) {
        lists.emplace_back(new UIListBoxControl(parent, 1500 + static_cast<int>(lists.size()), popup.services,
                                                kqguitest::PopupFont(parent), at, {100, 64}, true, 0, true));
        for (const char16_t* text : texts) {
            const int index = lists.back()->addString(CZString(text));
            lists.back()->setItemData(index, &records[index % 6]);
        }
        return *lists.back();
    }
    // The test finds controls by position, so the order of creation matters: combos[0] is the
    // paper size, and lists[0] holds the stored jobs.
    void MakeControls(HWND parent) {
        Label(parent, u"Paper size:", {10, 10, 140, 20});
        Combo(parent, {10, 21}, {u"A4", u"Letter", u"Legal", u"A5", u"Executive", u"Custom paper size 210 x 297 mm"})
            .setCurSel(0);
        Label(parent, u"Paper source (locked by the administrator):", {10, 44, 170, 54});
        UIComboBoxControl& locked = Combo(parent, {10, 55}, {u"Automatic", u"Tray 1", u"Tray 2"});
        locked.setCurSel(1);
        locked.UIControl::setEnable(false);
        Label(parent, u"Stored jobs:", {150, 10, 250, 20});
        UIListBoxControl& stored = List(parent, {150, 21}, {u"Report", u"Invoices", u"Poster", u"Envelopes", u"Memo"});
        stored.setItemDisabled(true, 2);
        stored.setCurSel(1);
        Label(parent, u"Held jobs (locked):", {262, 10, 362, 20});
        UIListBoxControl& held = List(parent, {262, 21}, {u"Contract", u"Brochure"});
        held.UIControl::setEnable(false);

        Label(parent, u"Print queue:", {10, 96, 140, 106});
        // Made before the list view, which receives the plain pointer.
        tips.reset(new UIToolTips(parent));
        // A short delay, so that the tip comes up well within the time Eventually waits.
        tips->SetInitialTime(TTDT_INITIAL, 10);
        listView.reset(new UIListViewControl(parent, 1600, popup.services, kqguitest::PopupFont(parent), {10, 107},
                                             {352, 80}, true, tips.get(), 0, false));
        listView->insertColumn(0, 300, CZString(u"Document"), 0);
        listView->insertColumn(1, 190, CZString(u"Status"), 0);
        listView->insertColumn(2, 160, CZString(u"Size"), 0);
        const char16_t* const rows[][3] = {{u"Quarterly report.pdf", u"Printing", u"12 pages"},
                                           {u"Invoice 2291", u"Waiting", u"1 page"},
                                           {u"Poster A3", u"Held", u"2 pages"}};
        for (const auto& row : rows) {
            // The cells are filled through the index insertRow returns, so a row's three texts
            // stay together wherever it was put.
            const int at = listView->insertRow(0);
            for (int column = 0; column < 3; ++column) listView->changeRowData(at, column, CZString(row[column]));
        }
        listView->setEnableTooltips(true);
    }

    // Every third record unavailable; the owner draws those grey.
    UIComboListItem records[6] = {{1, false}, {2, false}, {3, true}, {4, false}, {5, false}, {6, true}};
    std::vector<std::unique_ptr<UIComboBoxControl>> combos;
    std::vector<std::unique_ptr<UIListBoxControl>> lists;
    std::unique_ptr<UIToolTips> tips;
    std::unique_ptr<UIListViewControl> listView;
    kqguitest::ListPopup popup{[this](HWND parent) { MakeControls(parent); }};
};

// Polls up to 200 times with 10 ms between, about two seconds in all. The condition is asked once
// more at the end, even after it has held, so it must bear repeated calls and a late success still
// counts.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST_F(UIListControlsLookTest, EnabledDisabledFocusedDroppedAndTipped) {
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"List controls", -1, kqguitest::kUserWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));  // the first picture: as it opens

        HWND stored = lists[0]->UIControl::getHwnd();
        // With items 16 pixels high, y is 1 + 48 + 3 = 52, inside the row with index 3, Envelopes.
        const POINT fourth{20, 1 + 3 * lists[0]->getItemHeight() + 3};
        ASSERT_TRUE(PlatformClick(stored, &fourth));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        EXPECT_EQ(lists[0]->getCurSel(true), 3);
        kqguitest::CaptureState(dialog, "focused-list");

        HWND paper = combos[0]->UIControl::getHwnd();
        ASSERT_TRUE(PlatformClick(paper));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        EXPECT_TRUE(SendMessageW(paper, CB_GETDROPPEDSTATE, 0, 0));
        kqguitest::CaptureState(dialog, "dropped-combo");
        // An open drop-down list captures the mouse, so it is closed before the pointer goes to
        // the list view.
        ASSERT_TRUE(PlatformPressKey(paper, VK_ESCAPE));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        EXPECT_FALSE(SendMessageW(paper, CB_GETDROPPEDSTATE, 0, 0));

        HWND queue = listView->UIControl::getHwnd();
        RECT row{};
        // The row's rectangle is asked for, not assumed, and the pointer is then put halfway down
        // it, 80 pixels from its left edge.
        ASSERT_TRUE(listView->getItemRect(1, row, false));
        const POINT over{row.left + 80, (row.top + row.bottom) / 2};
        ASSERT_TRUE(PlatformMoveMouse(queue, over));
        ASSERT_TRUE(PlatformMoveMouse(queue, POINT{over.x + 1, over.y}));
        HWND tip = tips->getToolTipWindow();
        // The tip appears on a timer, so an idle dialog does not yet mean a visible tip; hence the
        // polling. The idle wait that follows lets it paint before the picture is taken.
        ASSERT_TRUE(Eventually([tip] { return IsWindowVisible(tip) != FALSE; }));
        ASSERT_TRUE(PlatformWaitForIdle(tip, kqguitest::kUserWait));
        const kqguitest::Picture picture = kqguitest::CaptureState(dialog, "list-view-tip");
        // The tip is seen over the list, below the pointer (the picture
        // starts with the 20-pixel caption strip).
        RECT tipRect{}, dialogRect{};
        GetWindowRect(tip, &tipRect);
        GetWindowRect(dialog, &dialogRect);
        // Both rectangles are in screen coordinates, so the difference is a place in the dialog,
        // and 3 pixels more step past the tip's edge. A tip at (300, 400) over a dialog at (100,
        // 150) gives x = 203 and y = 253 + 20 = 273.
        const int x = tipRect.left + 3 - dialogRect.left;
        const int y = tipRect.top + 3 - dialogRect.top + 20;
        // The bounds are asserted first, because At is then asked for exactly this pixel.
        ASSERT_LT(x, picture.width);
        ASSERT_LT(y, picture.height);
        EXPECT_EQ(picture.At(x, y), GetSysColor(COLOR_INFOBK));
        popup.End();
    });
    // Blocks here while the user works; End posts the message on which the popup closes with IDOK.
    // Finish then hands back the user's failures, empty if there were none.
    EXPECT_EQ(popup.RunModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace ui_list_controls_look_test
