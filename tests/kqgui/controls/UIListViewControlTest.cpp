// The list view wrapper on a popup: the notifications it answers, the tip
// text of a row, and the tip that follows the row label under the user's
// pointer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "tests/kqgui/controls/UIListTestSupport.h"
#include "platform/controls/WinToolTip.h"

namespace ui_list_view_control_test {

namespace {

// Keeps the rows it built tips for, from the popup's thread.
class CountingListView : public UIListViewControl {
public:
    using UIListViewControl::UIListViewControl;
    // Runs on the popup's thread while the test reads the record from the user's thread, so the
    // push is guarded. The base class's text goes back unchanged: the list behaves as the plain
    // control does, and only the row number is kept.
    CZString createToolTipText(int item) const override {
        std::lock_guard<std::mutex> guard(lock);
        built.push_back(item);
        return UIListViewControl::createToolTipText(item);
    }
    // Swapping with an empty vector hands over the record and clears it under one lock. Each call
    // therefore returns only the rows built since the call before, in the order they were built.
    std::vector<int> TakeBuilt() const {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<int> taken;
        taken.swap(built);
        return taken;
    }

private:
    // Both members are mutable because createToolTipText is const and still has to record the row.
    mutable std::mutex lock;
    mutable std::vector<int> built;
};

// One line per row, in the order Document, Status, Size. The third row's empty status is there on
// purpose: the tip text test checks that an empty cell still takes its place.
const char16_t* const kCells[][3] = {
    {u"Quarterly report.pdf", u"Printing", u"12 pages"},
    {u"Invoice 2291", u"Waiting", u"1 page"},
    {u"Poster A3", u"", u"2 pages"},
    {u"Envelopes", u"Held", u"40 pages"},
};

// The popup calls MakeList with its window as parent, so list and tips are null until that has
// happened. They are filled on the popup's side and used from the user's thread only after the
// popup has become idle.
struct UIListViewControlTest : ::testing::Test {
    void TearDown() override {
        // The list was given a bare pointer to the tips, so it goes first; the image list follows
        // once the list that shows it is gone.
        list.reset();
        tips.reset();
        if (images != nullptr) ImageList_Destroy(images);
    }
    void MakeList(HWND parent, long extraStyle) {
        tips.reset(new UIToolTips(parent));
        // A delay of 10 milliseconds instead of the system's own keeps the wait for each tip
        // short.
        tips->SetInitialTime(TTDT_INITIAL, 10);
        list.reset(new CountingListView(parent, 1300, popup.services, kqguitest::PopupFont(parent), {10, 10},
                                        {260, 90}, true, tips.get(), extraStyle, false));
        // No picture is ever added. The 16 pixel size alone gives each row an icon area, which the
        // pointer test needs as a place beside the label.
        images = ImageList_Create(16, 16, 0, 1, 1);
        list->setImageList(images, 0);
        list->insertColumn(0, 140, CZString(u"Document"), 0);
        list->insertColumn(1, 90, CZString(u"Status"), 0);
        list->insertColumn(2, 80, CZString(u"Size"), 0);
        for (const auto& row : kCells) {
            // The cells are written at the index insertRow returns. The tests count on the rows
            // keeping the order of kCells, with the report as row 0, so the 0 passed here does not
            // mean a place at the top.
            const int at = list->insertRow(0);
            for (int column = 0; column < 3; ++column) list->changeRowData(at, column, CZString(row[column]));
        }
    }

    HIMAGELIST images = nullptr;
    std::unique_ptr<UIToolTips> tips;
    std::unique_ptr<CountingListView> list;
    std::function<void(const _UIWindowsMessage&)> onNotify;
    kqguitest::ListPopup popup{[this](HWND parent) { MakeList(parent, 0); }};
};

// Polls from the user's thread until done or two seconds have passed.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the final sleep, so a condition that came true during it still counts.
    return done();
}

// A point on the rectangle's middle line, a given number of pixels from its left edge. With a top
// of 20 and a bottom of 40, y is 30.
POINT Inside(const RECT& rect, int fromLeft) { return POINT{rect.left + fromLeft, (rect.top + rect.bottom) / 2}; }

// The popup's message handler is wrapped so that each notification of interest is also passed to
// the list, and the list's answer is kept. The user's thread then clicks through the steps and
// compares the answers of each.
TEST_F(UIListViewControlTest, ReportListAnswersSelectionChangesAndDoubleClicks) {
    std::mutex lock;
    std::vector<bool> answers;
    // The capture copies the old handler before the assignment replaces it. Calling
    // popup.handler.onMessage from inside the new one would call itself without end.
    popup.handler.onMessage = [this, &lock, &answers, handle = popup.handler.onMessage](const _UIWindowsMessage& m) {
        handle(m);
        // Messages can arrive while the popup is being built, before the list exists.
        if (m.message != WM_NOTIFY || list == nullptr) return;
        const UINT code = reinterpret_cast<const NMHDR*>(m.lParam)->code;
        if (code != LVN_ITEMCHANGED && code != NM_DBLCLK) return;
        // The answers are pushed on the popup's thread and taken on the user's.
        std::lock_guard<std::mutex> guard(lock);
        answers.push_back(list->handleMessage(m));
    };
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"List controls", -1, kqguitest::kUserWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        HWND window = list->UIControl::getHwnd();
        // The whole style is compared, so one bit more or less fails, not just a missing one.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                  0x40810009u | LVS_NOSORTHEADER | WS_VISIBLE);
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(list.get()));
        // The order matters: the second step gives two answers only because the first left row 1
        // selected.
        const struct {
            const char* what;
            int row;
            bool twice;
            std::vector<bool> answers;
        } steps[] = {
            {"choose row 1", 1, false, {true}},          // selected
            {"choose row 2", 2, false, {true, true}},    // row 1 deselected, row 2 selected
            {"double click row 2", 2, true, {true}},     // the double click; the selection stays
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            RECT rect{};
            ASSERT_TRUE(list->getItemRect(step.row, rect, false));
            // 60 pixels from the row's left is past the 16 pixel icon and still within the first
            // column, which is 140 wide.
            const POINT point = Inside(rect, 60);
            ASSERT_TRUE(step.twice ? PlatformDoubleClick(window, &point) : PlatformClick(window, &point));
            // The answers are complete only when the popup has worked off its messages; taking
            // them sooner could leave some for the next step.
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
            std::vector<bool> taken;
            {
                std::lock_guard<std::mutex> guard(lock);
                taken.swap(answers);
            }
            // Focus changes come as item changes too and are not answered.
            taken.erase(std::remove(taken.begin(), taken.end(), false), taken.end());
            // Only true values are left by now, so this compares how many notifications were
            // answered.
            EXPECT_EQ(taken, step.answers);
        }
        EXPECT_TRUE(list->wasDoubleClicked());
        // Ends the modal loop, which lets RunModal below return on the test's thread.
        popup.End();
    });
    EXPECT_EQ(popup.RunModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Needs no user and no modal loop: the popup is opened just to have a filled list, and the text is
// asked for directly.
TEST_F(UIListViewControlTest, TipTextIsTheFirstTitleThenEveryCellOfTheRow) {
    ASSERT_NE(popup.Open(), nullptr);
    // Longer than a tip takes from one cell: of these 3000 characters the expected text for row 3
    // holds 2047, and the cell after it still follows.
    const std::u16string tooLong(3000, u'z');
    list->changeRowData(3, 1, CZString(tooLong.c_str()));
    const struct {
        int row;
        std::u16string text;
    } cases[] = {
        {0, u"Document Quarterly report.pdf;  Printing;  12 pages"},
        {2, u"Document Poster A3;  ;  2 pages"},  // an empty cell keeps its place
        {3, u"Document Envelopes;  " + std::u16string(2047, u'z') + u";  40 pages"},
        {9, u"Document ;  ;  "},  // no such row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(std::u16string(list->createToolTipText(c.row).c_str()), c.text);
    }
    // Without columns only the missing title's space is left.
    for (int column = 2; column > 0; --column) list->listViewDeleteColumn(column);
    // The loop stops before column 0, so the first title and the first cell remain. The separators
    // went with the cells they stood before.
    EXPECT_EQ(std::u16string(list->createToolTipText(1).c_str()), u"Document Invoice 2291");
}

// The pointer is moved over labels, columns, icons and the empty area. Two things are checked at
// each stop: whether the list built a new tip text, and whether the tip window is showing.
TEST_F(UIListViewControlTest, TipFollowsTheRowLabelUnderThePointer) {
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"List controls", -1, kqguitest::kUserWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        HWND window = list->UIControl::getHwnd();
        HWND tip = tips->getToolTipWindow();
        ASSERT_NE(tip, nullptr);
        RECT rows[4], icons[4];
        for (int row = 0; row < 4; ++row) {
            ASSERT_TRUE(list->getItemRect(row, rows[row], false));
            ASSERT_TRUE(list->getItemRect(row, icons[row], true));
            // The icon points below lie 6 pixels in, so the icon area has to be wider than that
            // for them to miss the label.
            ASSERT_GT(icons[row].right - icons[row].left, 10);
        }
        const POINT iconOfRow1 = Inside(icons[1], 6);

        // Tips off: nothing is built.
        ASSERT_TRUE(PlatformMoveMouse(window, Inside(rows[0], 60)));
        ASSERT_TRUE(PlatformMoveMouse(window, Inside(rows[1], 60)));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        // Two rows were crossed, so this shows that the switch stops the building and not merely
        // the showing.
        EXPECT_TRUE(list->TakeBuilt().empty());
        list->setEnableTooltips(true);

        // Each step starts from where the last one left the pointer. Staying on a row builds
        // nothing new, even in another column: the columns end at 140, 230 and 310, so 200 and 280
        // are in the second and third. An icon takes the tip away, which is why going back to row
        // 1's label builds its text again.
        const struct {
            const char* what;
            POINT point;
            std::vector<int> built;
            bool shown;
        } steps[] = {
            {"row 0's label", Inside(rows[0], 60), {0}, true},
            {"further along row 0", Inside(rows[0], 200), {}, true},
            {"row 0's last column", Inside(rows[0], 280), {}, true},
            {"row 1's label", Inside(rows[1], 60), {1}, true},
            {"row 1's icon", iconOfRow1, {}, false},
            {"row 1's icon again", POINT{iconOfRow1.x + 2, iconOfRow1.y + 1}, {}, false},
            {"back on row 1's label", Inside(rows[1], 90), {1}, true},
            {"row 3's icon", Inside(icons[3], 6), {}, false},
            {"below the rows", POINT{60, rows[3].bottom + 12}, {}, false},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            // A pointer comes to rest with a few moves: the tooltip watches
            // the list's moves from before the list registers the row's tip.
            ASSERT_TRUE(PlatformMoveMouse(window, step.point));
            ASSERT_TRUE(PlatformMoveMouse(window, POINT{step.point.x + 1, step.point.y}));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
            // Covers both moves above: a single entry means that the second move on the same row
            // did not build the text again.
            EXPECT_EQ(list->TakeBuilt(), step.built);
            if (step.shown) {
                // The tip waits for the pointer to rest on the list.
                ASSERT_TRUE(Eventually([tip] { return IsWindowVisible(tip) != FALSE; }));
                TOOLINFOW current{};
                // The tooltip window goes by this size to know which form of the structure it was
                // given, so it is set before the message is sent.
                current.cbSize = sizeof current;
                ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)));
                // The tool is registered under the list's window handle, not under a row number,
                // so the same id is expected for every row.
                EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(window));
            } else {
                EXPECT_FALSE(IsWindowVisible(tip));
                // Without a structure to fill, the message just tells whether there is a current
                // tool. A tip that is merely hidden but still registered would fail here.
                EXPECT_FALSE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, 0));
            }
        }
        popup.End();
    });
    EXPECT_EQ(popup.RunModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace ui_list_view_control_test
