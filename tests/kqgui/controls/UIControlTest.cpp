// The control base on a real popup: placement in dialog units and pixels,
// the text operations, and the mix-in that reaches a text control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "uicomponent/controls/ITextControl.h"
#include "uicomponent/framework/UIColumn.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/ground/UIServices.h"
#include "tests/kqgui/GuiTestSupport.h"

namespace ui_control_test {

namespace {

// A label as the concrete wrappers make theirs.
class TestLabel : public UIControl, public ITextControl {
public:
    // Tests the control base through a minimal label that combines UIControl with the text mix-in,
    // placed on a real popup. The fixture sets base units that force rounding, initialises the
    // dialog conversion from the popup and only then creates the label, whose placement depends on
    // it. The tests change the label through one base and read it back through the other or from
    // the window itself, with MapDialogRect as the measure for pixels. Calls name their base where
    // both offer the same function. A last test covers the column, which needs no window.
    TestLabel(HWND parent, int id, UIServices& services, POINT location, SIZE size)
        : UIControl(parent, id, services, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), location, size,
                    false) {
        // Tells the mix-in which control it stands for; its calls are forwarded there, so this
        // comes before anything uses it.
        setControl(this);
        createControlWindow(u"Static", SS_LEFT);
    }
    // The label destroys its own window, so it has to be deleted while the popup still exists.
    ~TestLabel() override { DestroyWindow(m_hwnd); }
    // The mix-in declares this const although it changes the window's text, hence the cast. Naming
    // UIControl keeps the call from coming back to this override.
    void clearText() const override { const_cast<TestLabel*>(this)->UIControl::clearText(); }
    void boldText(bool) override {}
    void dump() const override {}
};

// Where the window is, in its parent's client coordinates.
RECT PlacedAt(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // A null source window means screen coordinates. The RECT is passed as two points, its top
    // left and bottom right corners.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT Units(LONG left, LONG top, LONG right, LONG bottom, HWND dialog) {
    RECT rect{left, top, right, bottom};
    MapDialogRect(dialog, &rect);
    return rect;
}

struct UIControlTest : ::testing::Test {
    void SetUp() override {
        // Units that round: 6 x 13 pixels a character.
        PlatformSetDialogBaseUnits(6, 13);
        dialog = kqguitest::OpenPopup(block, [this](HWND popup) {
            // Must come before the label is made: its constructor turns dialog units into pixels
            // with this conversion.
            services.getDialogConversion().initDialogConversions(popup);
            label.reset(new TestLabel(popup, 1200, services, {10, 20}, {120, 12}));
            label->UIControl::setText(CZString(u"A label placed in dialog units"));
            label->UIControl::setShow(true);
        });
        ASSERT_NE(dialog, nullptr);
    }
    // The label goes first, since destroying the popup would take the child window with it and
    // leave the label with a dead handle.
    void TearDown() override {
        label.reset();
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }
    UIMessageManager manager;
    UIRoutingBlock block{&manager, 1};
    // The label is given a reference to these services, so they are declared before it and outlive
    // it.
    UIServices services;
    std::unique_ptr<TestLabel> label;
    HWND dialog = nullptr;
};

TEST_F(UIControlTest, ConstructionPlacesTheWindowInPixelsOfTheDialogsUnits) {
    // The edges are converted, not the size: top 20 x 13 / 8 = 32.5 becomes 33 and bottom 32 x 13
    // / 8 is 52, so the label is 19 pixels high. Converting the height of 12 alone would give 19.5
    // and round to 20.
    const RECT expected = Units(10, 20, 130, 32, dialog);
    const RECT placed = PlacedAt(label->UIControl::getHwnd());
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.top, expected.top);
    EXPECT_EQ(placed.right, expected.right);
    EXPECT_EQ(placed.bottom, expected.bottom);
    EXPECT_EQ(label->getLocationInPixels().x, expected.left);
    EXPECT_EQ(label->UIControl::getDimensionInPixels().cy, expected.bottom - expected.top);
    EXPECT_EQ(GetDlgCtrlID(label->UIControl::getHwnd()), 1200);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label->UIControl::getHwnd(), WM_GETFONT, 0, 0)),
              label->getParentFont());
    EXPECT_FALSE(label->getClearOnDisable());
}

TEST_F(UIControlTest, MoveConvertsEachComponentByItsSizeAndKeepsItsSign) {
    const RECT before = PlacedAt(label->UIControl::getHwnd());
    const RECT step = Units(0, 0, 3, 4, dialog);  // 3 x 6 / 4 = 4.5 and 4 x 13 / 8 = 6.5 both round up
    // The offset of -3 units moves the label 5 pixels left, and 4 units move it 7 pixels down.
    label->UIControl::move({-3, 4}, false);
    const RECT after = PlacedAt(label->UIControl::getHwnd());
    EXPECT_EQ(after.left, before.left - step.right);
    EXPECT_EQ(after.top, before.top + step.bottom);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    // With true the offset is already in pixels and is not converted.
    label->UIControl::move({5, -2}, true);
    EXPECT_EQ(PlacedAt(label->UIControl::getHwnd()).left, after.left + 5);
    EXPECT_EQ(PlacedAt(label->UIControl::getHwnd()).top, after.top - 2);
    // The mix-in moves in dialog units.
    label->ITextControl::move({3, -4});
    // The three moves add up to -5 + 5 + 5 pixels, which leaves the label 5 to the right of where
    // it began.
    EXPECT_EQ(PlacedAt(label->UIControl::getHwnd()).left, before.left + 5);
}

TEST_F(UIControlTest, SizeAndLocationChangeThePixelsOnly) {
    label->setSize({60, 10}, false);
    // 60 units are 90 pixels wide, and 10 units high give 16.25, rounded to 16.
    const RECT sized = Units(0, 0, 60, 10, dialog);
    EXPECT_EQ(label->UIControl::getDimensionInPixels().cx, sized.right);
    EXPECT_EQ(label->UIControl::getDimensionInPixels().cy, sized.bottom);
    label->setLocation({7, 9}, false);
    const RECT placed = PlacedAt(label->UIControl::getHwnd());
    // 7 x 6 / 4 = 10.5 becomes 11 and 9 x 13 / 8 = 14.625 becomes 15. Moving must leave the size
    // just set as it is.
    const RECT at = Units(0, 0, 7, 9, dialog);
    EXPECT_EQ(placed.left, at.right);
    EXPECT_EQ(placed.top, at.bottom);
    EXPECT_EQ(placed.right - placed.left, sized.right);
    // What the control was made with stays.
    EXPECT_EQ(label->getDimensionInDialogUnits().cx, 120);
    EXPECT_EQ(label->getDimensionInDialogUnits().cy, 12);
    EXPECT_EQ(label->getLocationInDialogUnits().x, 10);
    EXPECT_EQ(label->getLocationInDialogUnits().y, 20);
    // The room beside a check mark: the width less 10 dialog units.
    EXPECT_EQ(label->getTextAreaSize().cx, sized.right - Units(0, 0, 10, 8, dialog).right);
    EXPECT_EQ(label->getTextAreaSize().cy, sized.bottom);
}

TEST_F(UIControlTest, TextThroughTheMixInIsCutTo259Characters) {
    const std::u16string text(300, u'x');
    label->UIControl::setText(CZString(text.c_str()));
    // The window holds all 300 characters; the cut happens when the mix-in reads them, not when
    // the text is set.
    EXPECT_EQ(label->UIControl::getText().GetLength(), 300);
    EXPECT_EQ(label->ITextControl::getText(), CZString(std::u16string(259, u'x').c_str()));
    // Both bases work on the same window text, so what one writes the other reads.
    label->ITextControl::setText(CZString(u"Shown label"));
    EXPECT_EQ(label->UIControl::getText(), CZString(u"Shown label"));
    label->clearText();
    EXPECT_TRUE(label->UIControl::getText().IsEmpty());
    EXPECT_TRUE(label->ITextControl::getText().IsEmpty());
    label->setCaption(CZString(u"Caption"));
    EXPECT_EQ(label->ITextControl::getText(), CZString(u"Caption"));
}

TEST_F(UIControlTest, ShowEnableAndTheMixInsForwardToTheControl) {
    HWND window = label->UIControl::getHwnd();
    label->ITextControl::setShow(false);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(label->getIsVisable());
    label->UIControl::setShow(true);
    // IsWindowVisible also asks for visible parents, so this relies on the popup being shown.
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(label->getIsVisable());
    label->ITextControl::setEnable(false);
    EXPECT_FALSE(IsWindowEnabled(window));
    label->UIControl::setEnable(true);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(label->ITextControl::getHwnd(), window);
    EXPECT_EQ(label->ITextControl::getId(), 1200);
    // The mix-in returns the base pointer it was given in the constructor, which is the same
    // object as the label.
    EXPECT_EQ(label->getControlPtr(), static_cast<UIControl*>(label.get()));
    label->setClearOnDisable(true);
    EXPECT_TRUE(label->getClearOnDisable());
    // The base handles no message.
    const _UIWindowsMessage record{0, dialog, WM_COMMAND, 1200, 0, 0};
    EXPECT_FALSE(label->handleMessage(record));
}

TEST(UIColumnTest, AnswersFromItsDefinitionAndKeepsItsMoleculesInOrder) {
    const UIColumnData definition(true, 180, 7, 5, 0);
    UIColumn column(definition);
    EXPECT_EQ(column.getWidth(), 180);
    EXPECT_EQ(column.getLeftMargin(), 7);
    EXPECT_EQ(column.getRightMargin(), 5);
    EXPECT_TRUE(column.getInfoLaneOnlyWhenNeeded());
    EXPECT_EQ(column.getInfoLaneWidth(), 0);
    // Made-up addresses are enough because the column only stores and returns the pointers. It
    // must neither follow nor delete them, or this test would crash.
    UIMolecule* first = reinterpret_cast<UIMolecule*>(0x10);
    UIMolecule* second = reinterpret_cast<UIMolecule*>(0x20);
    column.addMolecule(first);
    column.addMolecule(second);
    EXPECT_EQ(column.getMolecules(), (std::vector<UIMolecule*>{first, second}));
}

}  // namespace

}  // namespace ui_control_test
