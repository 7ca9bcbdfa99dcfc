// The combo box wrapper on a popup: its window, item heights, the dropped
// list's width as items are added, and the direction of the user's last
// arrow key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "uicomponent/controls/UIComboBoxControl.h"
#include "tests/kqgui/controls/UIListTestSupport.h"

namespace ui_combo_box_control_test {

namespace {

// Puts one combo box on a popup and compares it with what Windows reports about its window, its
// item heights and the width of its dropped list. The popup's make callback creates the combo box
// when the popup opens, so combo is null until then and Window may be called only afterwards. Two
// tests open the popup and send messages directly; the third runs it modally while a scripted user
// presses keys. The text widths expected by the tests are measured separately, in the popup's own
// font.
struct UIComboBoxControlTest : ::testing::Test {
    // Members are destroyed in reverse order, which would take popup before combo. Dropping the
    // combo box here lets it go while the popup object still exists.
    void TearDown() override { combo.reset(); }
    HWND Window() const { return combo->UIControl::getHwnd(); }
    // A text's width in the popup's font on the combo box's context.
    int WidthOf(const std::u16string& text) {
        // Text is measured in whatever font the context holds, so the popup's font is selected
        // first, and the old one is put back before the context is released.
        HDC dc = GetDC(Window());
        HGDIOBJ previous = SelectObject(dc, kqguitest::PopupFont(popup.dialog));
        SIZE extent{0, 0};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(Window(), dc);
        return extent.cx;
    }
    int DroppedWidth() { return static_cast<int>(SendMessageW(Window(), CB_GETDROPPEDWIDTH, 0, 0)); }

    std::unique_ptr<UIComboBoxControl> combo;
    // The callback names popup inside popup's own initializer; that works because it runs only
    // when the popup opens, after construction.
    kqguitest::ListPopup popup{[this](HWND parent) {
        combo.reset(new UIComboBoxControl(parent, 1110, popup.services, kqguitest::PopupFont(parent), {10, 10},
                                          {80, 60}, true));
    }};
};

TEST_F(UIComboBoxControlTest, WindowIsAnOwnerDrawnDropDownListOfTheFontsHeight) {
    ASSERT_NE(popup.Open(), nullptr);
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    // The value holds WS_CHILD, WS_VSCROLL and WS_TABSTOP with CBS_HASSTRINGS (0x200),
    // CBS_OWNERDRAWFIXED (0x10) and CBS_DROPDOWNLIST (3).
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), 0x40210213u | WS_VISIBLE);
    EXPECT_EQ(GetDlgCtrlID(window), 1110);
    EXPECT_EQ(GetParent(window), popup.dialog.load());
    HDC dc = GetDC(popup.dialog);
    HGDIOBJ previous = SelectObject(dc, kqguitest::PopupFont(popup.dialog));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(popup.dialog, dc);
    // Index 0 asks for the height of the list items and -1 for that of the closed box; the two are
    // separate settings, and both must match the font.
    EXPECT_EQ(SendMessageW(window, CB_GETITEMHEIGHT, 0, 0), metrics.tmHeight);
    EXPECT_EQ(SendMessageW(window, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), metrics.tmHeight);
    EXPECT_TRUE(combo->getForward());
    // The window carries the address of its wrapper, so the wrapper must not move while the window
    // lives.
    EXPECT_EQ(reinterpret_cast<LRESULT>(combo.get()), GetWindowLongPtrW(window, GWLP_USERDATA));

    // Made hidden, it waits for its owner to show it.
    UIComboBoxControl hidden(popup.dialog, 1111, popup.services, kqguitest::PopupFont(popup.dialog), {10, 40},
                             {80, 60}, false);
    EXPECT_FALSE(IsWindowVisible(hidden.UIControl::getHwnd()));
    EXPECT_FALSE(hidden.getIsVisable());
    HWND hiddenWindow = hidden.UIControl::getHwnd();
    // Destroying a wrapper destroys its own window and leaves its sibling on the same popup alone.
    // The handles were copied before, as combo is null from here on.
    combo.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindow(hiddenWindow));
}

TEST_F(UIComboBoxControlTest, DroppedListTakesTheWidestTextAndTheScrollBarBeyondTheVisibleCount) {
    ASSERT_NE(popup.Open(), nullptr);
    const int boxWidth = combo->UIControl::getDimensionInPixels().cx;
    ASSERT_EQ(DroppedWidth(), boxWidth);
    // The list shows up to 30 items without scrolling, which is the limit the later steps cross.
    ASSERT_EQ(SendMessageW(Window(), CB_GETMINVISIBLE, 0, 0), 30);
    // One letter O is the room added beyond the widest text.
    const int widthOfO = WidthOf(u"O");
    ASSERT_GT(widthOfO, 0);

    // Narrower than the box: the box's width stays.
    combo->addString(CZString(u"A4"));
    EXPECT_EQ(DroppedWidth(), boxWidth);
    int widest = 0;
    // Nine items join "A4" to make ten. They have 21 to 29 letters m, except the fifth with 40, so
    // a list that followed the latest item would end up too narrow.
    for (int i = 1; i < 10; ++i) {
        // The widest comes in the middle.
        const std::u16string text = u"Paper size " + std::u16string(static_cast<size_t>(i == 5 ? 40 : 20 + i), u'm');
        combo->addString(CZString(text.c_str()));
        widest = std::max(widest, WidthOf(text));
    }
    // Makes sure the text, and not the box's own width, decides the expected value.
    ASSERT_GT(widest + widthOfO, boxWidth);
    EXPECT_EQ(combo->getCount(), 10);
    EXPECT_EQ(DroppedWidth(), widest + widthOfO);
    while (combo->getCount() < 30) combo->addString(CZString(u"Letter"));
    // Exactly 30 items still fit, so no room for a scroll bar is added yet.
    EXPECT_EQ(DroppedWidth(), widest + widthOfO);
    // The 31st item makes the list scroll.
    combo->addString(CZString(u"Legal"));
    EXPECT_EQ(DroppedWidth(), widest + widthOfO + GetSystemMetrics(SM_CXVSCROLL));
    RECT dropped{};
    SendMessageW(Window(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.right - dropped.left, widest + widthOfO + GetSystemMetrics(SM_CXVSCROLL));
    // Emptied, the list keeps the widest width it had.
    combo->resetContent();
    combo->addString(CZString(u"A5"));
    // The scroll bar's share is gone again, because one item does not scroll; only the widest text
    // is remembered.
    EXPECT_EQ(DroppedWidth(), widest + widthOfO);
}

TEST_F(UIComboBoxControlTest, ArrowKeysSetTheDirectionAndStillMoveTheSelection) {
    // The user is started before RunModal, which blocks until End is called, and finds the popup
    // by its title.
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"List controls", -1, kqguitest::kUserWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        HWND window = Window();
        ASSERT_TRUE(PlatformClick(window));  // drops the list and takes the focus
        // Escape closes the list but leaves the focus on the box, so the arrow keys then move the
        // selection of the closed box.
        ASSERT_TRUE(PlatformPressKey(window, VK_ESCAPE));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        // The steps run from item 2: down to 3, up to 2 and 1, right to 2, left to 1 and 0, down
        // to 1. Down and right count as forward, up and left as backward.
        const struct {
            UINT key;
            bool forward;
            int selected;
        } steps[] = {{VK_DOWN, true, 3}, {VK_UP, false, 2}, {VK_UP, false, 1}, {VK_RIGHT, true, 2},
                     {VK_LEFT, false, 1}, {VK_LEFT, false, 0}, {VK_DOWN, true, 1}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.key);
            ASSERT_TRUE(PlatformPressKey(window, step.key));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
            EXPECT_EQ(combo->getForward(), step.forward);
            EXPECT_EQ(combo->getCurSel(true), step.selected);
        }
        popup.End();
    });
    // The fixture's callback is copied into the capture before it is replaced; calling popup.make
    // from inside would call this lambda again without end.
    popup.make = [this, make = popup.make](HWND parent) {
        make(parent);
        for (const char16_t* text : {u"Plain", u"Recycled", u"Bond", u"Glossy", u"Labels"}) {
            combo->addString(CZString(text));
        }
        // Starting in the middle of five items leaves room to move both ways without reaching an
        // end.
        combo->setCurSel(2);
    };
    EXPECT_EQ(popup.RunModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace ui_combo_box_control_test
