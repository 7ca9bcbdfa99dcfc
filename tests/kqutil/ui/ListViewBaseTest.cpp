#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include "utilities/utilitiesdll/ui/ListViewBase.h"
#include "platform/controls/WinListView.h"

namespace list_view_base_test {

namespace {

// The parent passes its notifications to the list under test and keeps the
// answers.
struct Notifications {
    ListViewBase* list = nullptr;
    std::vector<bool> answers;
    int trues() const { return static_cast<int>(std::count(answers.begin(), answers.end(), true)); }
};
Notifications* g_notifications = nullptr;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && g_notifications != nullptr && g_notifications->list != nullptr)
        g_notifications->answers.push_back(g_notifications->list->processWindowsMessage(window, message, wParam, lParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

class ListViewBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.lpszClassName = u"ListViewBaseTestParent";
        RegisterClassW(&windowClass);
        parent = CreateWindowExW(0, u"ListViewBaseTestParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        LOGFONTW logFont{};
        logFont.lfHeight = -12;
        std::u16string face = u"MS Shell Dlg";
        face.copy(logFont.lfFaceName, face.size());
        font = CreateFontIndirectW(&logFont);
        // 200 x 100 dialog units: 400 x 200 pixels with the default base units.
        list = std::make_unique<ListViewBase>(parent, 100, font, POINT{5, 5}, SIZE{200, 100}, true, 0, true);
        ASSERT_NE(list->getWindow(), nullptr);
        notifications.list = list.get();
        g_notifications = &notifications;
    }
    void TearDown() override {
        g_notifications = nullptr;
        list.reset();
        DestroyWindow(parent);
        DeleteObject(font);
    }

    // Rows with item values 1, 2, ... and these texts in column 0.
    void AddRows(std::initializer_list<const char16_t*> texts) {
        LONG value = 1;
        for (const char16_t* text : texts) {
            int row = list->insertRowLparam(value++, 0);
            list->changeRowData(row, 0, CZString(text));
        }
    }
    std::vector<CZString> Column(int column) {
        std::vector<CZString> texts(static_cast<size_t>(list->getItemCount()));
        for (int row = 0; row < list->getItemCount(); ++row) list->getRowData(row, column, texts[row], 50);
        return texts;
    }
    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

    HWND parent = nullptr;
    HFONT font = nullptr;
    std::unique_ptr<ListViewBase> list;
    Notifications notifications;
};

constexpr LONG kListFrame = 1;  // the WS_BORDER line inside the list's client area

TEST_F(ListViewBaseTest, ColumnWidthsComeFromPixelsPercentagesOrTheHeader) {
    RECT client{};
    GetClientRect(list->getWindow(), &client);
    // The list's WS_BORDER is drawn inside its client area here (there is no
    // non-client area): the rows are that much narrower.
    client.right -= 2 * kListFrame;
    ASSERT_GT(client.right, 100);
    EXPECT_EQ(list->getReferenceWidth(), 0) << "an empty list has no width yet";
    EXPECT_EQ(list->insertColumn(0, -1, CZString(u"Name"), 0), 0);
    // The first column, auto-sized to its header as the last one, fills the list.
    EXPECT_EQ(list->getReferenceWidth(), client.right);
    EXPECT_EQ(list->listViewGetColumnWidth(0), client.right);
    list->insertColumn(1, -1, CZString(u"Size"), 25);
    EXPECT_EQ(list->listViewGetColumnWidth(1), client.right / 4);
    list->insertColumn(2, 80, CZString(u"Kind"), 50);
    EXPECT_EQ(list->listViewGetColumnWidth(2), 80);
    EXPECT_EQ(list->getColumnCount(), 3);

    EXPECT_FALSE(list->listViewDeleteColumn(0));
    EXPECT_FALSE(list->listViewDeleteColumn(-1));
    EXPECT_EQ(list->getColumnCount(), 3);
    EXPECT_TRUE(list->listViewDeleteColumn(2));
    EXPECT_EQ(list->getColumnCount(), 2);
    LVCOLUMNW column{};
    WCHAR title[16] = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = 16;
    ASSERT_TRUE(list->listViewGetColumnInfo(1, column));
    EXPECT_EQ(CZString(title), CZString(u"Size"));
    EXPECT_EQ(list->listViewGetColumnWidth(-1), 0);
}

TEST_F(ListViewBaseTest, LongestTextWidthIsMeasuredInTheListsFont) {
    list->insertColumn(0, 50, CZString(u"Name"), 0);
    list->setColumnWidthToDisplayLongestText(0);
    EXPECT_EQ(list->listViewGetColumnWidth(0), 50) << "an empty list keeps its width";
    AddRows({u"a", u"a much longer text", u"mid"});
    list->setColumnWidthToDisplayLongestText(0);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE longest{};
    GetTextExtentPoint32W(dc, u"a much longer text", 18, &longest);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(list->listViewGetColumnWidth(0), longest.cx);
    EXPECT_GT(longest.cx, 50);
}

TEST_F(ListViewBaseTest, RowsKeepTextsImagesAndValues) {
    list->insertColumn(0, 100, CZString(u"Name"), 0);
    list->insertColumn(1, 100, CZString(u"Size"), 0);
    EXPECT_EQ(list->insertRowLparam(70, 3), 0);
    EXPECT_EQ(list->insertRow(4), 1);
    list->changeRowData(0, 0, CZString(u"abcdef"));
    list->changeRowData(0, 1, CZString(u"12 KB"));
    CZString text;
    EXPECT_EQ(list->getRowData(0, 0, text, 3), 3);
    EXPECT_EQ(text, CZString(u"abc"));
    list->getRowData(0, 1, text, 50);
    EXPECT_EQ(text, CZString(u"12 KB"));
    EXPECT_EQ(list->getRowData(7, 0, text, 50), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(list->getItemImageIndex(0), 3);
    EXPECT_EQ(list->getItemImageIndex(1), 4);
    EXPECT_EQ(list->getItemImageIndex(9), 0);
    EXPECT_EQ(list->FindItem(70), 0);
    EXPECT_EQ(list->FindItem(71), -1);
    list->deleteData(0);
    EXPECT_EQ(list->getItemCount(), 1);
    list->deleteAllData();
    EXPECT_EQ(list->getItemCount(), 0);
}

TEST_F(ListViewBaseTest, SortingIgnoresBracketsAndCase) {
    list->insertColumn(0, 100, CZString(u"Name"), 0);
    AddRows({u"[b]", u"a", u"C"});
    list->SortListView(0, false);
    EXPECT_EQ(Column(0), (std::vector<CZString>{u"a", u"[b]", u"C"}));
    EXPECT_EQ(list->FindItem(1), 1) << "the item values move with their rows";
    list->SortListView(0, true);
    EXPECT_EQ(Column(0), (std::vector<CZString>{u"C", u"[b]", u"a"}));
}

TEST_F(ListViewBaseTest, SelectionFlipsAnswerTrueOncePerRowAndFocusChangesFalse) {
    list->insertColumn(0, 100, CZString(u"Name"), 0);
    list->insertColumn(1, 100, CZString(u"Size"), 0);
    AddRows({u"one", u"two", u"three"});
    EXPECT_EQ(list->getItemParamSelection(0), 0) << "nothing selected";

    list->selectItem(0);
    EXPECT_EQ(notifications.trues(), 1);
    notifications.answers.clear();
    list->setFocusOnItem(1);
    EXPECT_FALSE(notifications.answers.empty());
    EXPECT_EQ(notifications.trues(), 0);
    EXPECT_TRUE(list->itemHasFocus(1));

    // A click on row 2 deselects row 0, takes the focus from row 1 and
    // selects and focuses row 2: two rows flip.
    notifications.answers.clear();
    RECT cell{};
    ASSERT_TRUE(list->getCellRect(2, 1, cell, false));
    ASSERT_TRUE(PlatformClickListView(list->getWindow(), Centre(cell)));
    EXPECT_EQ(notifications.trues(), 2);
    EXPECT_GE(notifications.answers.size(), 3u);
    EXPECT_EQ(list->getSelection(0), 2);
    EXPECT_EQ(list->getSelectedItemCount(), 1);
    EXPECT_TRUE(list->itemHasFocus(2));
    EXPECT_FALSE(list->itemHasFocus(1));
    EXPECT_EQ(list->getItemParamSelection(0), 3);
    EXPECT_EQ(list->getSelection(3), -1);
    EXPECT_FALSE(list->wasDoubleClicked());

    RECT row{};
    ASSERT_TRUE(list->getItemRect(1, row, false));
    ASSERT_TRUE(PlatformDoubleClickListView(list->getWindow(), Centre(row)));
    EXPECT_TRUE(list->wasDoubleClicked());
    EXPECT_EQ(list->getSelection(0), 1);

    notifications.answers.clear();
    list->clearSelection();
    EXPECT_FALSE(list->wasDoubleClicked()) << "every notification clears the flag";
    EXPECT_EQ(notifications.trues(), 1);
    EXPECT_EQ(list->getSelection(0), -1);
    list->listViewSetSelectionMark(0);
    EXPECT_EQ(list->getSelection(0), 0);
    EXPECT_TRUE(list->itemHasFocus(0));
    EXPECT_EQ(SendMessageW(list->getWindow(), LVM_GETSELECTIONMARK, 0, 0), 0);
}

TEST_F(ListViewBaseTest, CheckBoxesAndCellRectanglesAgreeWithTheControl) {
    list->setExtendedListViewStyle(true);
    list->insertColumn(0, 120, CZString(u"Name"), 0);
    list->insertColumn(1, 90, CZString(u"Size"), 0);
    AddRows({u"one", u"two", u"three"});
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(ListViewBase::getCheckState(list->getWindow(), row));

    ASSERT_TRUE(PlatformCheckListViewItem(list->getWindow(), 1, TRUE));
    EXPECT_TRUE(ListViewBase::getCheckState(list->getWindow(), 1));
    EXPECT_EQ(list->getSelection(0), -1) << "a click on the box does not select";
    // The box is left of the icon rectangle.
    RECT icon{};
    ASSERT_TRUE(list->getItemRect(2, icon, true));
    ASSERT_TRUE(PlatformClickListView(list->getWindow(), POINT{icon.left - 8, (icon.top + icon.bottom) / 2}));
    EXPECT_TRUE(ListViewBase::getCheckState(list->getWindow(), 2));
    ASSERT_TRUE(PlatformCheckListViewItem(list->getWindow(), 1, FALSE));
    EXPECT_FALSE(ListViewBase::getCheckState(list->getWindow(), 1));
    EXPECT_FALSE(ListViewBase::getCheckState(list->getWindow(), 0));

    RECT cell{};
    ASSERT_TRUE(list->getCellRect(2, 1, cell, false));
    EXPECT_EQ(cell.left, kListFrame + 120);
    EXPECT_EQ(cell.right, kListFrame + 210);
    RECT row{};
    ASSERT_TRUE(list->getItemRect(2, row, false));
    EXPECT_EQ(cell.top, row.top);
    EXPECT_EQ(cell.bottom, row.bottom);
    ASSERT_TRUE(PlatformClickListView(list->getWindow(), Centre(cell)));
    EXPECT_EQ(list->getSelection(0), list->FindItem(3));
}

TEST_F(ListViewBaseTest, EnsureVisibleAndScrollMoveTheRows) {
    list->insertColumn(0, 600, CZString(u"Name"), 0);
    for (LONG value = 0; value < 40; ++value) list->insertRowLparam(value, 0);
    RECT client{};
    GetClientRect(list->getWindow(), &client);
    RECT row{};
    list->getItemRect(35, row, false);
    EXPECT_GT(row.top, client.bottom);
    list->listViewEnsureVisible(35, false);
    list->getItemRect(35, row, false);
    EXPECT_GE(row.top, 0);
    EXPECT_LE(row.bottom, client.bottom);
    list->listViewScroll(50, 0);
    RECT scrolled{};
    list->getItemRect(35, scrolled, false);
    EXPECT_EQ(scrolled.left, row.left - 50);
}

TEST(ListViewBaseWithoutWindowTest, AnswersFalseZeroOrMinusOne) {
    ListViewBase list(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)), 1, nullptr, POINT{0, 0}, SIZE{10, 10},
                      true, 0, false);
    EXPECT_EQ(list.getWindow(), nullptr);
    EXPECT_EQ(list.getColumnCount(), -1);
    EXPECT_EQ(list.listViewGetColumnWidth(0), 0);
    EXPECT_EQ(list.insertColumn(0, 10, CZString(u"x"), 0), -1);
    EXPECT_EQ(list.FindItem(0), -1);
    EXPECT_EQ(list.getSelection(0), -1);
    EXPECT_FALSE(list.setImageList(nullptr, 0));
    EXPECT_FALSE(list.listViewDeleteColumn(1));
    LVITEMW item{};
    EXPECT_FALSE(list.getItem(item));
}

}  // namespace

}  // namespace list_view_base_test
