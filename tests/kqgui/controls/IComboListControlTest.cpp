// The item rules that the combo box and the list box share, run against
// both wrappers through IComboListControl: selection without a selection,
// the 259-character text limit, the item records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "uicomponent/controls/UIComboBoxControl.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "tests/kqgui/controls/UIListTestSupport.h"

namespace i_combo_list_control_test {

namespace {

// The test parameter: which of the two wrappers the fixture builds behind the shared interface.
enum class Wrapper { kComboBox, kListBox };

// Each test works through list alone where it can, so the same expectations hold for both
// wrappers.
struct IComboListControlTest : ::testing::TestWithParam<Wrapper> {
    void SetUp() override {
        // Opening the popup runs the callback given to it below, which creates the wrapper; the
        // assertions after it stop the test if that did not happen.
        dialog = popup.Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->getHwnd(), nullptr);
    }
    // The wrapper is deleted here, while the popup still exists. Left to the members' destruction,
    // the popup would go first, as it is declared after control.
    void TearDown() override { control.reset(); }

    // Unsettled paint of the list: a repaint asked for and not yet done.
    bool RepaintPending() { return GetUpdateRect(list->getHwnd(), nullptr, FALSE) != FALSE; }
    // Paints what is pending, runs the remaining messages and throws away the count of items
    // drawn, so that a later TakeDrawn counts new drawing alone.
    void Settle() {
        UpdateWindow(list->getHwnd());
        PlatformPumpMessagesUntilIdle(1000);
        popup.TakeDrawn();
    }

    std::unique_ptr<UIControl> control;
    // The same object as control, seen through its other base class; control owns it.
    IComboListControl* list = nullptr;
    kqguitest::ListPopup popup{[this](HWND parent) {
        HFONT font = kqguitest::PopupFont(parent);
        if (GetParam() == Wrapper::kComboBox) {
            auto* combo = new UIComboBoxControl(parent, 1010, popup.services, font, {10, 10}, {120, 80}, true);
            control.reset(combo);
            list = combo;
        } else {
            auto* box = new UIListBoxControl(parent, 1020, popup.services, font, {10, 10}, {120, 80}, true, 0, true);
            control.reset(box);
            list = box;
        }
    }};
    HWND dialog = nullptr;
};

std::string NameOf(const ::testing::TestParamInfo<Wrapper>& info) {
    return info.param == Wrapper::kComboBox ? "ComboBox" : "ListBox";
}

// getCurSel(false) answers 0 even for an empty list, so a caller cannot tell "first item" from
// "nothing selected" or "no items" by it; getCurSel(true) gives -1 for these. Adding items selects
// none of them.
TEST_P(IComboListControlTest, NoSelectionReadsAsTheFirstItemUnlessNoneIsAllowed) {
    EXPECT_EQ(list->getCount(), 0);
    EXPECT_EQ(list->getCurSel(false), 0);
    EXPECT_EQ(list->getCurSel(true), -1);
    EXPECT_EQ(list->addString(CZString(u"First")), 0);
    EXPECT_EQ(list->addString(CZString(u"Second")), 1);
    EXPECT_EQ(list->addString(CZString(u"Third")), 2);
    EXPECT_EQ(list->getCount(), 3);
    EXPECT_EQ(list->getCurSel(false), 0);
    EXPECT_EQ(list->getCurSel(true), -1);
    list->setCurSel(2);
    EXPECT_EQ(list->getCurSel(false), 2);
    EXPECT_EQ(list->getCurSel(true), 2);
    list->setCurSel(-1);
    EXPECT_EQ(list->getCurSel(true), -1);
    list->resetContent();
    EXPECT_EQ(list->getCount(), 0);
}

TEST_P(IComboListControlTest, TextsOf259CharactersOrMoreReadBackEmpty) {
    // 258 and 259 are the two sides of the limit. A text over it comes back empty and not cut
    // short.
    const struct {
        size_t length;
        bool whole;
    } cases[] = {{0, true}, {1, true}, {258, true}, {259, false}, {600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::u16string text(c.length, u'w');
        // The index is used even for the long texts: the item is added and counted, and it is the
        // reading back that yields nothing.
        const int index = list->addString(CZString(text.c_str()));
        EXPECT_EQ(list->getItemText(index), CZString(c.whole ? text.c_str() : u""));
    }
    // No such item: empty, as is its record.
    EXPECT_TRUE(list->getItemText(list->getCount()).IsEmpty());
    EXPECT_EQ(list->getItemData(list->getCount()), nullptr);
    EXPECT_EQ(list->getItemData(-1), nullptr);
}

TEST_P(IComboListControlTest, ItemsWithoutRecordAreUnavailableAndSkipped) {
    // The list keeps the addresses of these records, as the comparisons with &records[0] show, so
    // they have to outlive its use. Two of them share the value 7.
    UIComboListItem records[] = {{7, false}, {9, true}, {7, false}};
    for (const char16_t* text : {u"No record", u"Seven", u"Nine (disabled)", u"No record either", u"Seven again"}) {
        list->addString(CZString(text));
    }
    list->setItemData(1, &records[0]);
    list->setItemData(2, &records[1]);
    list->setItemData(4, &records[2]);
    // Item 3 has a record once and loses it again.
    list->setItemData(3, &records[0]);
    list->setItemData(3, nullptr);

    EXPECT_EQ(list->getItemData(0), nullptr);
    EXPECT_EQ(list->getItemData(1), &records[0]);
    // Items 1 and 4 both have the value 7, and the lower index is returned. The next line shows
    // that a disabled item is found as well.
    EXPECT_EQ(list->findItemByValue(7), 1);
    EXPECT_EQ(list->findItemByValue(9), 2);
    EXPECT_EQ(list->findItemByValue(0), -1);  // the value a missing record would read as
    EXPECT_EQ(list->findItemByValue(8), -1);
    // Items 0 and 3 have no record, item 2 has one marked disabled, and 1 and 4 are available.
    // Index 5 is past the end and counts as not enabled.
    const bool enabled[] = {false, true, false, false, true};
    for (int index = 0; index < 5; ++index) EXPECT_EQ(list->isItemEnabled(index), enabled[index]) << index;
    EXPECT_FALSE(list->isItemEnabled(5));
}

TEST_P(IComboListControlTest, DisablingRepaintsOnlyWhenARecordChanges) {
    UIComboListItem record{12, false};
    list->addString(CZString(u"Without record"));
    list->addString(CZString(u"With record"));
    list->setItemData(1, &record);
    list->setCurSel(1);
    // Adding and selecting cause paint of their own, which must be gone before the checks for "no
    // repaint" mean anything.
    Settle();
    ASSERT_FALSE(RepaintPending());

    // No record, or the flag as it is: nothing changes, nothing is painted.
    list->setItemDisabled(true, 0);
    list->setItemDisabled(false, 1);
    // Index 5 does not exist in this list of two; the call has no effect.
    list->setItemDisabled(true, 5);
    // Asked before the messages are pumped, since pumping would carry out a pending paint and hide
    // it. The drawn count after the pump checks the same thing a second way.
    EXPECT_FALSE(RepaintPending());
    EXPECT_EQ(list->getItemData(0), nullptr);
    PlatformPumpMessagesUntilIdle(1000);
    EXPECT_EQ(popup.TakeDrawn(), 0);

    // The flag is written into the caller's record, and the list goes on pointing to that record.
    list->setItemDisabled(true, 1);
    EXPECT_TRUE(record.disabled);
    EXPECT_EQ(list->getItemData(1), &record);
    EXPECT_FALSE(list->isItemEnabled(1));
    EXPECT_TRUE(RepaintPending());
    PlatformPumpMessagesUntilIdle(1000);
    EXPECT_GT(popup.TakeDrawn(), 0);
    list->setItemDisabled(false, 1);
    EXPECT_FALSE(record.disabled);
    EXPECT_TRUE(list->isItemEnabled(1));
}

// Sets the flag through one base class and reads it through the other, which shows that both reach
// the same state.
TEST_P(IComboListControlTest, MixInForwardsTheControlsState) {
    EXPECT_EQ(list->getControlPtr(), control.get());
    EXPECT_EQ(list->getHwnd(), control->getHwnd());
    EXPECT_FALSE(list->getClearOnDisable());
    list->setClearOnDisable(true);
    EXPECT_TRUE(control->getClearOnDisable());
    EXPECT_TRUE(control->getIsVisable());
}

// Runs each TEST_P above once per wrapper; NameOf makes the test names end in ComboBox or ListBox
// instead of a number.
INSTANTIATE_TEST_SUITE_P(Wrappers, IComboListControlTest, ::testing::Values(Wrapper::kComboBox, Wrapper::kListBox),
                         NameOf);

}  // namespace

}  // namespace i_combo_list_control_test
