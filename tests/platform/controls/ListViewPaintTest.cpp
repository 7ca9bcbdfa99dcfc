// The list view as it is painted: custom draw in Windows' stages and with
// the parent's answers, the looks of selection, focus, check boxes, grid
// lines, header and scroll bar, and clicks on what is painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "tests/platform/TestScreenshots.h"
#include "tests/platform/WindowPixels.h"
#include "tests/support/DialogTemplateWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListView.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace list_view_paint_test {

using kqtest::AsTemplate;
using kqtest::TemplateWriter;

namespace {

// Pixels are counted by exact match, so these colours must differ from the system colours the
// control paints with, or a count could not tell whose paint it found.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kPale = RGB(255, 255, 128);
// Row n carries 100 + n as its value, so a record holding the row index, or a zero, in place of
// the value fails the comparison.
constexpr LPARAM kFirstParam = 100;

// Turns a stage into a short string so that a whole paint compares as one list. Row 1, column 0
// gives "sub 1.0" before the cell and "subpost 1.0" after it. CDDS_SUBITEM is a flag added to the
// item stages, hence the combined case labels. A stage not listed becomes "?" and makes the
// comparison fail.
std::string StageName(const NMLVCUSTOMDRAW& draw) {
    const std::string cell = std::to_string(draw.nmcd.dwItemSpec) + "." + std::to_string(draw.iSubItem);
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return "pre";
    case CDDS_POSTPAINT: return "post";
    case CDDS_ITEMPREPAINT: return "item " + std::to_string(draw.nmcd.dwItemSpec);
    case CDDS_ITEMPOSTPAINT: return "itempost " + std::to_string(draw.nmcd.dwItemSpec);
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: return "sub " + cell;
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM: return "subpost " + cell;
    default: return "?";
    }
}

// What the parent saw of the custom draw, and how it answers.
struct Drawing {
    // Grows in step with records: entry i of both describes the same notification.
    std::vector<std::string> stages;
    std::vector<NMLVCUSTOMDRAW> records;
    bool rasterDc = true;  // every stage's DC drew on a window's raster
    // Gets the control's own record by reference, so it can change the colours in place as well as
    // return the CDRF flags. Left empty, it stands for CDRF_DODEFAULT.
    std::function<LRESULT(NMLVCUSTOMDRAW&)> answer;
};
// The way from the window procedure to the running test, since ParentProc gets no fixture pointer.
// Null outside SetUp to TearDown, and ParentProc then leaves custom draw to DefWindowProcW.
Drawing* g_drawing = nullptr;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY.
    if (message == WM_NOTIFY && g_drawing != nullptr &&
        reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
        auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        // Recorded before the answer runs: the copy keeps the colours and state as the control
        // sent them, and the stage is noted even if the answer destroys the list.
        g_drawing->stages.push_back(StageName(draw));
        g_drawing->records.push_back(draw);
        // Once false this stays false, and Paint does not reset it, so a single check at the end
        // of a test covers its paints so far.
        g_drawing->rasterDc = g_drawing->rasterDc && PlatformGdiHasRaster(draw.nmcd.hdc);
        return g_drawing->answer ? g_drawing->answer(draw) : CDRF_DODEFAULT;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// LVM_GETITEMRECT reads the wanted part (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL) from rect.left and
// then overwrites the rectangle with the answer, in client coordinates of the list.
RECT ItemRect(HWND list, int item, int code) {
    RECT rect{code, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

// Here the message takes two inputs through the rectangle: the part in left and the column in top.
// For column 0, LVIR_BOUNDS means the whole row, so callers that want the first cell must narrow
// the result themselves.
RECT SubItemRect(HWND list, int item, int subItem) {
    RECT rect{LVIR_BOUNDS, subItem, 0, 0};
    EXPECT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

// Bits outside mask keep their value; a bit in mask but not in state is cleared.
void SetItemState(HWND list, int item, UINT state, UINT mask) {
    LVITEMW change{};
    change.state = state;
    change.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change));
}

// Two columns ("Name" 100 pixels, "Value" 80) and rows "Row n" / "v n"
// with the values kFirstParam + n.
void Fill(HWND list, int rows) {
    // The two columns take 180 of the 200 pixels MakeList gives a list, which leaves a strip on
    // the right that belongs to no column. Several pixel checks sample there.
    LVCOLUMNW name{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<LPWSTR>(u"Name"), 0, 0, 0, 0};
    LVCOLUMNW value{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPWSTR>(u"Value"), 0, 0, 0, 0};
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&name));
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&value));
    for (int i = 0; i < rows; ++i) {
        // The digit is i % 10, so from row 10 on the labels repeat: row 12 reads "Row 2". The
        // value kFirstParam + i stays unique and is what tells such rows apart.
        std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        LVITEMW item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, text.data(), 0, 0, kFirstParam + i, 0};
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        std::u16string cell = u"v " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        // LVM_SETITEMTEXTW takes the row in wParam and the column from iSubItem, so the row must
        // exist before its second cell can be set.
        LVITEMW sub{};
        sub.iSubItem = 1;
        sub.pszText = cell.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
    }
}

// Gives a test a visible parent window that records custom draw, and helpers to make a list, paint
// it at once and read its pixels back. A test sets m_drawing.answer, calls Paint, then looks at
// m_drawing.stages or at the picture.
class ListViewPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.lpszClassName = u"ListViewPaintParent";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        // Runs again for each test with the same class name, so the result is not looked at; the
        // check on m_parent below catches a class that is really missing.
        RegisterClassW(&windowClass);
        m_parent = CreateWindowExW(0, u"ListViewPaintParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        g_drawing = &m_drawing;
    }
    void TearDown() override {
        // Must come before DestroyWindow. An answer may hold references to locals of the test
        // body, which are gone by now, and cutting the link keeps a late notification from calling
        // it.
        g_drawing = nullptr;
        DestroyWindow(m_parent);
    }
    // Lists are 200 pixels wide, 150 high by default, and have the id 7. Fixed coordinates in the
    // tests, such as the corner (199, 149), rest on these numbers, so a change here means changing
    // them too.
    HWND MakeList(DWORD style, DWORD exStyle, int rows, int height = 150) {
        HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 10, 10, 200,
                                    height, m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr,
                                    nullptr);
        EXPECT_NE(list, nullptr);
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // A mask of 0 in wParam makes the given extended style replace the whole current one.
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle));
        Fill(list, rows);
        return list;
    }
    // Clears the record first, so stages holds this one paint. RDW_UPDATENOW has the list painted
    // before RedrawWindow returns, which is why callers can compare right after the call.
    void Paint(HWND list) {
        m_drawing.stages.clear();
        m_drawing.records.clear();
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    static COLORREF At(HWND list, int x, int y) { return kqtest::PixelOf(list, x, y); }
    // Reads the window's pixels through its DC; right and bottom are exclusive. A point outside
    // the clipping region reads as CLR_INVALID and matches no colour used here.
    static int Count(HWND list, const RECT& area, COLORREF colour) {
        HDC dc = GetDC(list);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += GetPixel(dc, x, y) == colour;
        ReleaseDC(list, dc);
        return count;
    }
    // The rows covered by pixels of the colour inside area (0 when none).
    static int InkHeight(HWND list, const RECT& area, COLORREF colour) {
        // Starts with the bounds crossed, so an area without the colour gives a negative height
        // that the final max turns into 0. Ink from y = 12 to y = 20 gives top 12, bottom 21 and
        // height 9; blank lines in between count too.
        int top = area.bottom, bottom = area.top;
        for (int y = area.top; y < area.bottom; ++y)
            if (Count(list, RECT{area.left, y, area.right, y + 1}, colour) > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        return std::max(0, bottom - top);
    }

    HWND m_parent = nullptr;
    Drawing m_drawing;
};

// Plays the parent's answers to the three prepaint stages case by case and compares the full list
// of stages, so a missing, extra or misplaced notification fails.
TEST_F(ListViewPaintTest, CustomDrawStagesComeInWindowsOrderWithTheirRecords) {
    HWND list = MakeList(0, 0, 2);
    SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
    // One set of answers, for the control, a row and a cell, with the stages they must lead to.
    struct Case {
        const char* name;
        LRESULT prepaint, item, sub;
        std::vector<std::string> stages;
    };
    const LRESULT post = CDRF_NOTIFYPOSTPAINT;
    // CDRF_SKIPDEFAULT wins over a notify flag returned with it: a skipped row gets no cell
    // stages, though the next row still comes, and a skipped paint ends after "pre". Postpaint
    // stages nest: a cell's follows that cell, a row's follows its last cell, and the control's
    // closes the paint.
    const Case cases[] = {
        {"default", CDRF_DODEFAULT, CDRF_DODEFAULT, CDRF_DODEFAULT, {"pre"}},
        {"items", CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, CDRF_DODEFAULT, {"pre", "item 0", "item 1"}},
        {"cells",
         CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW,
         CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW,
         CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW,
         {"pre", "item 0", "sub 0.0", "sub 0.1", "item 1", "sub 1.0", "sub 1.1"}},
        {"postpaints",
         CDRF_NOTIFYITEMDRAW | post,
         CDRF_NOTIFYSUBITEMDRAW | post,
         post,
         {"pre", "item 0", "sub 0.0", "subpost 0.0", "sub 0.1", "subpost 0.1", "itempost 0", "item 1", "sub 1.0",
          "subpost 1.0", "sub 1.1", "subpost 1.1", "itempost 1", "post"}},
        {"skipped row",
         CDRF_NOTIFYITEMDRAW,
         CDRF_SKIPDEFAULT | CDRF_NOTIFYSUBITEMDRAW,
         CDRF_DODEFAULT,
         {"pre", "item 0", "item 1"}},
        {"skipped paint", CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, CDRF_DODEFAULT, {"pre"}},
    };
    for (const Case& c : cases) {
        // Captures the case by reference, which holds because cases outlives the loop. Postpaint
        // stages fall through to CDRF_DODEFAULT.
        m_drawing.answer = [&c](NMLVCUSTOMDRAW& draw) -> LRESULT {
            if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return c.prepaint;
            if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) return c.item;
            if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return c.sub;
            return CDRF_DODEFAULT;
        };
        Paint(list);
        EXPECT_EQ(m_drawing.stages, c.stages) << c.name;
    }
    // Covers the six paints above together, as the flag adds up over them.
    EXPECT_TRUE(m_drawing.rasterDc);
    const std::vector<NMLVCUSTOMDRAW> enabledRecords = m_drawing.records;

    EnableWindow(list, FALSE);
    Paint(list);
    ASSERT_EQ(m_drawing.records.size(), enabledRecords.size());
    for (const NMLVCUSTOMDRAW& draw : m_drawing.records) {
        if (!(draw.nmcd.dwDrawStage & CDDS_ITEM)) continue;
        EXPECT_EQ(draw.nmcd.uItemState, draw.nmcd.dwItemSpec == 1 ? CDIS_SELECTED | CDIS_DISABLED : CDIS_DISABLED)
            << "no focus once disabled: " << StageName(draw);
        EXPECT_EQ(draw.clrText, GetSysColor(COLOR_GRAYTEXT));
        EXPECT_EQ(draw.clrTextBk, GetSysColor(COLOR_BTNFACE));
    }

    // The records of the enabled "postpaints" paint: geometry as the rectangle messages answer it.
    for (const NMLVCUSTOMDRAW& draw : enabledRecords) {
        EXPECT_EQ(draw.nmcd.hdr.hwndFrom, list);
        EXPECT_EQ(draw.nmcd.hdr.idFrom, 7u);
        const DWORD stage = draw.nmcd.dwDrawStage;
        if (!(stage & CDDS_ITEM)) {
            EXPECT_EQ(draw.dwItemType, LVCDI_ITEMSLIST);
            continue;
        }
        const int item = static_cast<int>(draw.nmcd.dwItemSpec);
        EXPECT_EQ(draw.nmcd.lItemlParam, kFirstParam + item);
        EXPECT_EQ(draw.nmcd.uItemState, item == 1 ? CDIS_SELECTED | CDIS_FOCUS : 0u) << StageName(draw);
        EXPECT_EQ(draw.clrText, GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(draw.clrTextBk, GetSysColor(COLOR_WINDOW));
        RECT expected = ItemRect(list, item, LVIR_BOUNDS);
        if ((stage & CDDS_SUBITEM) && draw.iSubItem == 1) expected = SubItemRect(list, item, 1);
        if ((stage & CDDS_SUBITEM) && draw.iSubItem == 0) expected.right = expected.left + 100;  // the first cell
        EXPECT_EQ(draw.nmcd.rc.left, expected.left) << StageName(draw);
        EXPECT_EQ(draw.nmcd.rc.top, expected.top) << StageName(draw);
        EXPECT_EQ(draw.nmcd.rc.right, expected.right) << StageName(draw);
        EXPECT_EQ(draw.nmcd.rc.bottom, expected.bottom) << StageName(draw);
    }
}

// Gives the three rows different treatment in one paint: row 0 gets the parent's font, row 1 its
// colours, and in row 2 the parent draws the second cell itself. The picture then has to show each
// change in its own row and not in the others.
TEST_F(ListViewPaintTest, TheParentsColoursFontsAndSkippedCellsShowInThePicture) {
    HWND list = MakeList(0, 0, 3);
    LOGFONTW big{};
    // A negative lfHeight asks for a character height of 15 pixels, not a cell height.
    big.lfHeight = -15;
    HFONT bigFont = CreateFontIndirectW(&big);
    m_drawing.answer = [bigFont](NMLVCUSTOMDRAW& draw) -> LRESULT {
        const int item = static_cast<int>(draw.nmcd.dwItemSpec);
        switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            if (item == 0) {
                // The font is selected into the control's DC, and CDRF_NEWFONT tells the control
                // that it changed. Without CDRF_NOTIFYSUBITEMDRAW in the answer, row 0 gets no
                // cell stages.
                SelectObject(draw.nmcd.hdc, bigFont);
                return CDRF_NEWFONT;
            }
            // Written into the control's record at the row stage only. The cell stage leaves the
            // colours alone, so red in row 1's second cell shows that cells take over what the row
            // was given.
            if (item == 1) draw.clrText = kRed;
            if (item == 1) draw.clrTextBk = kPale;
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            if (item == 2 && draw.iSubItem == 1) {
                // Filled before the skip is returned; after that the control must not touch the
                // cell, neither its ground nor its text.
                FillWith(draw.nmcd.hdc, draw.nmcd.rc, kGreen);
                return CDRF_SKIPDEFAULT;
            }
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    };
    Paint(list);
    const COLORREF black = GetSysColor(COLOR_WINDOWTEXT);
    // Row 1 must have red and no black, the others black and no red. Row 2 still has black because
    // just its second cell is skipped, not its label.
    for (int item = 0; item < 3; ++item) {
        RECT row = ItemRect(list, item, LVIR_BOUNDS);
        EXPECT_EQ(Count(list, row, kRed) > 0, item == 1) << "row " << item;
        EXPECT_EQ(Count(list, row, black) > 0, item != 1) << "row " << item;
    }
    RECT skipped = SubItemRect(list, 2, 1);
    // Compared with the full area, so a single pixel painted over by the control fails the test.
    const int area = (skipped.right - skipped.left) * (skipped.bottom - skipped.top);
    EXPECT_EQ(Count(list, skipped, kGreen), area) << "the control left the skipped cell to the parent";
    EXPECT_GT(Count(list, SubItemRect(list, 1, 1), kRed), 0) << "a cell starts from its row's colours";
    RECT coloured = ItemRect(list, 1, LVIR_BOUNDS);
    // Three pixels in from the right edge, clear of the short text "v 1" in its 80 pixel column,
    // so this reads the ground.
    EXPECT_EQ(At(list, coloured.right - 3, (coloured.top + coloured.bottom) / 2), kPale);
    RECT plain = ItemRect(list, 0, LVIR_BOUNDS);
    EXPECT_EQ(At(list, plain.right - 3, (plain.top + plain.bottom) / 2), GetSysColor(COLOR_WINDOW));
    // The labels "Row 0" and "Row 2" differ in one digit, so a clear difference in height comes
    // from the font. It also shows that the big font did not stay selected for the later rows.
    EXPECT_GT(InkHeight(list, ItemRect(list, 0, LVIR_LABEL), black),
              InkHeight(list, ItemRect(list, 2, LVIR_LABEL), black))
        << "the row drawn in the parent's font";
    // Comes after the last paint, because the answer still holds this handle.
    DeleteObject(bigFont);
}

// The parent acts inside the prepaint stage of row 1, in the middle of the control's loop over its
// rows. The control must notice that its rows, or its window, are gone and send nothing more: no
// cells of row 1, no row 2 and no "post", although all of these were asked for.
TEST_F(ListViewPaintTest, AParentThatEmptiesOrDestroysTheListWhileToldEndsThePaint) {
    const std::function<void(HWND)> actions[] = {
        [](HWND list) { SendMessageW(list, LVM_DELETEALLITEMS, 0, 0); },
        [](HWND list) { DestroyWindow(list); },
    };
    for (const auto& action : actions) {
        HWND list = MakeList(0, 0, 3);
        m_drawing.answer = [&](NMLVCUSTOMDRAW& draw) -> LRESULT {
            if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
            // ParentProc has recorded "item 1" before this runs, so it is the last stage expected.
            if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw.nmcd.dwItemSpec == 1) action(list);
            return CDRF_NOTIFYSUBITEMDRAW;
        };
        Paint(list);
        const std::vector<std::string> expected = {"pre", "item 0", "sub 0.0", "sub 0.1", "item 1"};
        EXPECT_EQ(m_drawing.stages, expected);
        // The lambda refers to this round's list and action, so it is dropped before either goes
        // out of scope and before the next list is made.
        m_drawing.answer = nullptr;
        // Emptying leaves the window standing, the other action has already destroyed it.
        if (IsWindow(list)) DestroyWindow(list);
    }
}

// Row 1 is selected and focused in each case, and what varies is the style, the focus and whether
// the list is enabled. Single pixels away from the text show the ground, and pixel counts show the
// text and the focus frame.
TEST_F(ListViewPaintTest, SelectionAndFocusShowAsTheFocusStylesAndEnabledStateSay) {
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        bool focused;
        bool enabled;
        int labelBack;      // the selected row's label, away from its text
        int valueBack;      // the selected row's second cell
        int text;           // the selected row's label text
        bool focusFrame;
    };
    // Without LVS_SHOWSELALWAYS an unfocused list shows no selection; with it, the label turns to
    // the button face colour. Full row select carries the highlight into the second cell. In the
    // disabled list the whole ground is button face, so the selected row stands out no more than
    // the others.
    const Case cases[] = {
        {"focused", 0, 0, true, true, COLOR_HIGHLIGHT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT, true},
        {"full row", 0, LVS_EX_FULLROWSELECT, true, true, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, true},
        {"kept", LVS_SHOWSELALWAYS, 0, false, true, COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT, false},
        {"hidden", 0, 0, false, true, COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOWTEXT, false},
        {"disabled", LVS_SHOWSELALWAYS, 0, false, false, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_GRAYTEXT, false},
    };
    for (const Case& c : cases) {
        HWND list = MakeList(c.style, c.exStyle, 3);
        SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Giving the focus to the parent is what takes it off the list; the case's list must exist
        // and have its selection by then.
        SetFocus(c.focused ? list : m_parent);
        EnableWindow(list, c.enabled ? TRUE : FALSE);
        Paint(list);
        RECT label = ItemRect(list, 1, LVIR_LABEL);
        RECT value = SubItemRect(list, 1, 1);
        // The middle of row 1. Adding one row height, as the last check of the loop does, gives
        // the same spot in row 2, which is not selected.
        const int middle = (label.top + label.bottom) / 2;
        EXPECT_EQ(At(list, label.right - 4, middle), GetSysColor(c.labelBack)) << c.name;
        EXPECT_EQ(At(list, value.right - 4, middle), GetSysColor(c.valueBack)) << c.name;
        // The lower limit of 10 makes sure that real text was drawn, not a few stray pixels of the
        // same colour.
        EXPECT_GT(Count(list, label, GetSysColor(c.text)), 10) << c.name;
        // The focus frame inverts every second pixel of the selection's edge.
        const COLORREF inverted = 0xFFFFFF ^ GetSysColor(COLOR_HIGHLIGHT);
        EXPECT_EQ(Count(list, RECT{label.left, label.top, label.right, label.top + 1}, inverted) > 0, c.focusFrame)
            << c.name;
        // Rows not selected stay in the default colours.
        EXPECT_EQ(At(list, label.right - 4, middle + (label.bottom - label.top)),
                  GetSysColor(c.enabled ? COLOR_WINDOW : COLOR_BTNFACE))
            << c.name;
        // The lists of all cases sit at the same place in the parent, so one goes before the next
        // is made.
        DestroyWindow(list);
    }
}

// One list with frame, header, check boxes and grid lines is painted once, and each part is then
// looked for at the place its rectangle messages and column widths give.
TEST_F(ListViewPaintTest, HeaderCheckBoxesGridLinesAndFrameArePainted) {
    HWND list = MakeList(WS_BORDER, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES, 3);
    PlatformCheckListViewItem(list, 1, TRUE);
    LVITEMW longText{};
    longText.pszText = const_cast<LPWSTR>(u"A name far too long for its column");
    // Row 2 gets a label wider than its 100 pixels and an empty second cell, so text colour found
    // in that second cell can only have spilled over.
    SendMessageW(list, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&longText));
    longText.iSubItem = 1;
    longText.pszText = const_cast<LPWSTR>(u"");
    SendMessageW(list, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&longText));
    Paint(list);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    EXPECT_EQ(At(list, 0, 0), frame);
    // The last pixel of a list 200 wide and 150 high.
    EXPECT_EQ(At(list, 199, 149), frame);

    RECT first = ItemRect(list, 0, LVIR_BOUNDS);
    EXPECT_EQ(first.left, 1) << "inside the frame";
    // The header fills the space between the frame and the top of the first row, so its height
    // comes from the row layout instead of a fixed number.
    RECT header{1, 1, 199, first.top};
    EXPECT_GT(header.bottom - header.top, 10);
    EXPECT_GT(Count(list, header, GetSysColor(COLOR_BTNFACE)), 0);
    EXPECT_GT(Count(list, RECT{1, 1, 100, first.top}, GetSysColor(COLOR_BTNTEXT)), 10) << "the header's text";

    // The check boxes: a frame in every row, a tick only in the checked one.
    const COLORREF tick = GetSysColor(COLOR_WINDOWTEXT);
    for (int item = 0; item < 3; ++item) {
        RECT icon = ItemRect(list, item, LVIR_ICON);
        // The check box takes the 16 pixels to the left of the icon rectangle.
        RECT slot{icon.left - 16, icon.top, icon.left, icon.bottom};
        // A square frame one pixel thick passes from 12 pixels a side on, with 44 pixels. The
        // frame colour has to differ from the tick's, or unchecked rows would seem ticked in the
        // next check.
        EXPECT_GT(Count(list, slot, GetSysColor(COLOR_3DDKSHADOW)), 40) << item;
        EXPECT_EQ(Count(list, slot, tick) > 0, item == 1) << item;
    }

    // Grid lines: at each column's right and each row's bottom, down the empty rows too.
    const COLORREF grid = GetSysColor(COLOR_BTNFACE);
    RECT last = ItemRect(list, 2, LVIR_BOUNDS);
    // A column's line is its last pixel: widths of 100 and 180 in total put the lines at offsets
    // 99 and 179. The sample lies 20 pixels below the last row, where there are no items.
    EXPECT_EQ(At(list, first.left + 99, last.bottom + 20), grid);
    EXPECT_EQ(At(list, first.left + 179, last.bottom + 20), grid);
    // x = 190 is right of both columns, which end at 181, so the row lines are shown to run on
    // across the empty strip.
    EXPECT_EQ(At(list, 190, first.bottom - 1), grid);
    // The bottom line of the first empty row. With a last row from 50 to 67, the height is 17 and
    // the line is at 67 + 17 - 1 = 83.
    EXPECT_EQ(At(list, 190, last.bottom + (last.bottom - last.top) - 1), grid);
    // The pixel just below is plain ground again, so the line is one pixel thick.
    EXPECT_EQ(At(list, 190, first.bottom), GetSysColor(COLOR_WINDOW));

    // A text cut off at its cell's end stays in the cell.
    RECT cut = SubItemRect(list, 2, 0);
    // The answer for column 0 covers the whole row, so it is cut to the first column's 100 pixels.
    cut.right = cut.left + 100;
    // Ink in the last 20 pixels shows that the text runs up to the cell's end; the next check
    // shows that it stops there.
    EXPECT_GT(Count(list, RECT{cut.right - 20, cut.top, cut.right, cut.bottom}, tick), 0);
    EXPECT_EQ(Count(list, SubItemRect(list, 2, 1), tick), 0);

    // Made without WS_BORDER, so with no header either the first row starts at 0 and not at 1.
    HWND bare = MakeList(LVS_NOCOLUMNHEADER, 0, 1);
    EXPECT_EQ(ItemRect(bare, 0, LVIR_BOUNDS).top, 0) << "no header";
}

// Twenty rows in a list 120 pixels high need a scroll bar. The test finds its parts by pixel,
// clicks them one after another and follows the top row, then compares the thumb's place at both
// ends.
TEST_F(ListViewPaintTest, OverflowingRowsBringAScrollBarThatScrollsThem) {
    const int height = 120;
    HWND list = MakeList(WS_BORDER, 0, 20, height);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The number of rows that fit. The steps below are computed from it, so the test stops here if
    // it is out of range.
    const int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 1);
    ASSERT_LT(perPage, 20);
    // For the last column this width means the rest of the list's width, which must leave out the
    // scroll bar. With a bar of 17 pixels the row ends at 200 - 1 - 17 = 182.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    EXPECT_EQ(ItemRect(list, 0, LVIR_BOUNDS).right, 200 - 1 - bar) << "the last column ends at the scroll bar";
    Paint(list);

    const int barX = 200 - 1 - bar / 2;
    const COLORREF face = GetSysColor(COLOR_BTNFACE), track = GetSysColor(COLOR_SCROLLBAR);
    // One pixel of frame, an arrow as high as the bar is wide, and three pixels more: 21 for a bar
    // of 17. There the thumb begins while the list is at the top.
    const int belowArrow = 1 + bar + 3;
    EXPECT_EQ(At(list, barX, belowArrow), face) << "the thumb at the top";
    EXPECT_EQ(At(list, barX, height - 1 - bar - 3), track);
    LVHITTESTINFO hit{};
    // At the height of row 0 but over the bar, so the answer -1 comes from the x position alone.
    hit.pt = POINT{barX, (ItemRect(list, 0, LVIR_BOUNDS).top + ItemRect(list, 0, LVIR_BOUNDS).bottom) / 2};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1) << "the scroll bar is no row";

    // An action and the top row expected after it. The steps build on one another, so their order
    // matters.
    struct Step {
        const char* name;
        std::function<void()> act;
        int top;
    };
    // With 5 rows a page the top goes 1, 6, 5, 3, 15. The second click hits the track just above
    // the lower arrow. Its result needs 1 + perPage to be no more than the last possible top, 20 -
    // perPage, so a page may hold 9 rows at most.
    const Step steps[] = {
        {"down arrow", [&] { PlatformClickListView(list, POINT{barX, height - 1 - bar / 2}); }, 1},
        {"page down", [&] { PlatformClickListView(list, POINT{barX, height - 1 - bar - 2}); }, 1 + perPage},
        {"up arrow", [&] { PlatformClickListView(list, POINT{barX, 1 + bar / 2}); }, perPage},
        {"scroll", [&] {
             int row = ItemRect(list, 0, LVIR_BOUNDS).bottom - ItemRect(list, 0, LVIR_BOUNDS).top;
             // In report view LVM_SCROLL counts pixels, so two rows up are minus twice the row
             // height. That height still comes out right when row 0 is scrolled out of sight.
             SendMessageW(list, LVM_SCROLL, 0, -2 * row);
         }, perPage - 2},
        {"ensure last", [&] { SendMessageW(list, LVM_ENSUREVISIBLE, 19, FALSE); }, 20 - perPage},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), step.top) << step.name;
    }
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0) << "clicks on the scroll bar select nothing";
    // After the last step row 19 must be fully visible, ending above the bottom frame line at
    // height - 1, and a hit test must count from the scrolled top to find it.
    RECT lastRow = ItemRect(list, 19, LVIR_BOUNDS);
    EXPECT_LE(lastRow.bottom, height - 1);
    hit.pt = POINT{50, (lastRow.top + lastRow.bottom) / 2};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 19);
    Paint(list);
    // The two samples from the start have changed places: track below the upper arrow, thumb above
    // the lower one.
    EXPECT_EQ(At(list, barX, belowArrow), track) << "the thumb at the bottom";
    EXPECT_EQ(At(list, barX, height - 1 - bar - 3), face);

    HWND fitting = MakeList(0, 0, 2, height);
    Paint(fitting);
    // Where the middle of a scroll bar would be, in a list without a frame, there is plain ground.
    EXPECT_EQ(At(fitting, 200 - bar / 2, height / 2), GetSysColor(COLOR_WINDOW)) << "no scroll bar";
}

// ---- In a dialog, played by the user ------------------------------------------------
enum : WORD { kFocusedList = 201, kUnfocusedList, kDisabledList };
// The value of row 4. The dialog picks the row by value, so this also shows that the record
// carries it.
constexpr LPARAM kRedRow = kFirstParam + 4;
// Outlives a single run, so the test sets it to 0 before opening the dialog.
std::atomic<int> g_dialogItemStages{0};

// Fills the three lists and answers custom draw for the first one, as a dialog must: through
// DWLP_MSGRESULT. OK and Cancel end the dialog with their own id.
INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const DWORD ex = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
        // Indexed by id - kFocusedList, so the ids must stay consecutive and in this order. Twelve
        // rows give the first list the rows 4 and 5 that the user's part looks at.
        const int rows[] = {12, 3, 3};
        for (WORD id = kFocusedList; id <= kDisabledList; ++id) {
            HWND list = GetDlgItem(dialog, id);
            SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex);
            Fill(list, rows[id - kFocusedList]);
            // State image 2 is a checked box, 1 an unchecked one. In the first list rows 1 and 3
            // start checked, so rows 0 and 5, which the user clicks, start unchecked.
            SetItemState(list, 1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
            SetItemState(list, 3, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
            SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        SetFocus(GetDlgItem(dialog, kFocusedList));
        // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the
        // default control.
        return FALSE;
    }
    case WM_NOTIFY: {
        // Just the header is read until the code is known, since other notifications bring other
        // structures. Lists other than the first are left to default drawing.
        auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (draw.nmcd.hdr.code != NM_CUSTOMDRAW || draw.nmcd.hdr.idFrom != kFocusedList) return FALSE;
        LRESULT answer = CDRF_DODEFAULT;
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) answer = CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            ++g_dialogItemStages;
            if (draw.nmcd.lItemlParam == kRedRow) draw.clrText = kRed;
        }
        // The TRUE returned from a dialog procedure says merely that the message was handled. The
        // real answer, such as CDRF_NOTIFYITEMDRAW, has to be stored here first; without it the
        // control would send no row stages.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, answer);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

using kqtest::Picture;

// Takes the window's picture by way of a PNG file, which the next capture replaces. The path is
// widened byte by byte, so it must be ASCII. A failed step is reported, but the picture is still
// returned.
Picture Capture(HWND window) {
    const std::string path = kqtest::MachineRoot() + "/list.png";
    const std::u16string wide(path.begin(), path.end());
    Picture picture;
    EXPECT_TRUE(PlatformCaptureWindow(window, wide.c_str()));
    EXPECT_TRUE(PlatformGdiReadPng(wide.c_str(), &picture.width, &picture.height, &picture.pixels));
    return picture;
}

// Runs a modal dialog while a scripted user works on it. The user finds its targets in the
// captured picture, not by computed positions, so a click lands on what was really painted.
TEST(ListViewPaintDialogTest, ListsInADialogShowTheirStatesAndTakeTheUsersClicks) {
    g_dialogItemStages = 0;
    const DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
    const std::vector<kqtest::Item> controls = {
        {list, 5, 5, 120, 70, kFocusedList, 0, "SysListView32", ""},
        {list, 130, 5, 120, 70, kUnfocusedList, 0, "SysListView32", ""},
        {list | WS_DISABLED, 5, 80, 120, 50, kDisabledList, 0, "SysListView32", ""},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 150, 115, 45, 14, IDOK, 0x0080, nullptr, "OK"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 115, 50, 14, IDCANCEL, 0x0080, nullptr, "Cancel"},
    };
    std::vector<WORD> words = TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 255, 135,
                                                     "Trays", controls, 20, 20);
    // Set up before the modal call below, which returns only once the dialog has ended; the script
    // therefore begins by waiting for the dialog to appear.
    PlatformScriptedUser user([] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Trays", -1, 5000);
        ASSERT_NE(dialog, nullptr);
        // Waiting for idle lets the first paint finish, so the capture does not catch a half-drawn
        // list.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
        HWND list = GetDlgItem(dialog, kFocusedList);
        ASSERT_NE(list, nullptr);

        Picture picture = Capture(list);
        EXPECT_GT(picture.CentreOf(ItemRect(list, 4, LVIR_BOUNDS), kRed).x, 0) << "the dialog's colour, answered by DWLP_MSGRESULT";
        // A negative x means that the colour was not found. Row 3 is drawn just before row 4, and
        // its text must not be red.
        EXPECT_LT(picture.CentreOf(ItemRect(list, 3, LVIR_BOUNDS), kRed).x, 0);

        // The user clicks the box painted in row 0, then the text painted in row 5.
        RECT first = ItemRect(list, 0, LVIR_BOUNDS);
        RECT slot{first.left, first.top, ItemRect(list, 0, LVIR_ICON).left, first.bottom};
        // The centre of the frame's pixels is the middle of the box, wherever in the slot it was
        // drawn.
        POINT box = picture.CentreOf(slot, GetSysColor(COLOR_3DDKSHADOW));
        ASSERT_GE(box.x, 0) << "a check box is painted";
        ASSERT_TRUE(PlatformClick(list, &box));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
        // Row 2 was selected when the dialog opened and must still be.
        EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2)
            << "a click on the box leaves the selection";

        POINT text = picture.CentreOf(ItemRect(list, 5, LVIR_LABEL), GetSysColor(COLOR_WINDOWTEXT));
        ASSERT_GE(text.x, 0) << "row 5's text is painted";
        ASSERT_TRUE(PlatformClick(list, &text));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
        // The search starts at the top and returns the first selected row, so 5 also shows that
        // row 2 has lost its selection.
        EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 5);
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 5, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1))
            << "a click on the text leaves the check";

        Picture after = Capture(list);
        RECT selected = ItemRect(list, 5, LVIR_BOUNDS);
        // Near the right end of the row, so the highlight must span the full row; three pixels in
        // also keeps clear of the grid line.
        EXPECT_EQ(after.At(selected.right - 3, (selected.top + selected.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
        // Saves a picture of the dialog only if a screenshot folder is given.
        if (const std::filesystem::path folder = kqtest::TestScreenshotFolder(); !folder.empty()) {
            EXPECT_TRUE(PlatformCaptureWindow(dialog, kqtest::WidePath(folder / "900-after-clicks.png").c_str()));
        }
        // Escape reaches the dialog procedure as WM_COMMAND with IDCANCEL, which ends the dialog
        // and lets the modal call return.
        PlatformPressKey(dialog, VK_ESCAPE);
    });
    INT_PTR result = DialogBoxIndirectParamW(nullptr, AsTemplate(words), nullptr, ListDialogProc, 0);
    // An empty string means that the script ran to its end without an error to report.
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GT(g_dialogItemStages.load(), 0) << "the dialog's CDRF_NOTIFYITEMDRAW was read from DWLP_MSGRESULT";
}

}  // namespace

}  // namespace list_view_paint_test
