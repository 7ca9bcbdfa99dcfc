#pragma once
// ListViewBase: a report-style list view ("SysListView32") placed in dialog
// units on a parent window: columns with titles and widths (a width may be
// a percentage of a reference width), rows of texts with an image and an
// item value, selection, focus and check boxes, notifications, and sorting
// by a column's text. All calls come from the parent window's thread.
// Without a window the operations answer false, 0 or -1.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinListView.h"

class KQUTIL_API ListViewBase {
public:
    // Position and size in dialog units of the parent.
    ListViewBase(HWND parent, int controlId, HFONT font, POINT position, SIZE size, bool visible, long extraStyle,
                 bool sortableHeader);
    virtual ~ListViewBase();
    ListViewBase(const ListViewBase&) = delete;
    ListViewBase& operator=(const ListViewBase&) = delete;

    HWND getWindow() const { return m_window; }
    // For the parent's WM_NOTIFY from this list: true for an item change
    // that flips an item's selected state, and for a double click on an
    // item (which sets the double-click flag). Every notification clears
    // the flag first.
    bool processWindowsMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool wasDoubleClicked() const { return m_doubleClicked; }
    // Full-row select and grid lines, plus check boxes when asked.
    void setExtendedListViewStyle(bool checkBoxes);
    bool setImageList(HIMAGELIST images, int unused);

    // Columns. width -1: none given, then percent of the reference width
    // when percent is not 0, else the header's width. Answers the index.
    int insertColumn(int index, int width, const CZString& title, unsigned percent);
    // False for column 0 (and below): the first column stays.
    bool listViewDeleteColumn(int index);
    bool listViewGetColumnInfo(int index, LVCOLUMNW& column);
    int listViewGetColumnWidth(int index);
    int getColumnCount();
    void setColumnWidthToDisplayLongestText(int column);
    int getReferenceWidth() const { return m_referenceWidth; }

    // Rows.
    int addListViewItemLparam(int index, LONG& value, int image);
    int insertRow(int image);
    int insertRowLparam(LONG value, int image);
    void changeRowData(int row, int column, const CZString& text);
    // At most maximum characters; empty text on failure. Answers the
    // control's result (the characters read).
    int getRowData(int row, int column, CZString& text, int maximum);
    bool setItem(LVITEMW& item);
    bool getItem(LVITEMW& item);
    int getItemImageIndex(int row);
    void deleteData(int row);
    void deleteAllData();
    int getItemCount();
    int getSelectedItemCount();
    // The row holding that item value, -1 when none.
    int FindItem(LONG value);
    bool getItemRect(int row, RECT& rect, bool iconOnly);
    // As the control gives it: column 0 stands for the whole row.
    bool getCellRect(int row, int column, RECT& rect, bool iconOnly);
    void listViewEnsureVisible(int row, bool partialOk);
    void listViewScroll(int dx, int dy);

    // Selection, focus and check boxes.
    int getSelection(int start);
    // 0 when nothing is selected (as for an item value of 0).
    LONG getItemParamSelection(int start);
    bool itemHasFocus(int row);
    void setFocusOnItem(int row);
    void selectItem(int row);
    void deselectItem(int row);
    void clearSelection();
    void listViewSetSelectionMark(int row);
    static bool getCheckState(HWND list, int row);
    // By the column's text without "[" and "]", ignoring case.
    void SortListView(int column, bool descending);

protected:
    int addListViewItem(int index, int image);

private:
    int addItem(int index, const LONG* value, int image);
    void setState(int row, UINT state, UINT mask);
    static int CALLBACK compareRows(LPARAM first, LPARAM second, LPARAM sort);

    HWND m_window;
    int m_columnCount;
    int m_referenceWidth;
    bool m_doubleClicked;
};
