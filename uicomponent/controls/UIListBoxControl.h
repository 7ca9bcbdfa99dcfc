#pragma once
// UIListBoxControl: the owner-drawn list box on a page, single or multiple
// selection. The owner fills it, draws its items (unavailable ones grey)
// and reacts to its notifications; the wrapper keeps the item records'
// rules and tells the parent of every mouse move over it (WM_APP + 6,
// lParam the position), so that the page can follow the hovered item.
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/controls/UIControl.h"

class UIListBoxControl : public UIControl, public IComboListControl {
public:
    // Sent to the parent for every mouse move: wParam 0, lParam as the move's.
    static constexpr UINT kMouseMoveMessage = WM_APP + 6;

    // Location and size in dialog units. standardStyle adds the owner-drawn
    // list's styles to style (border, scroll bar, tab stop, strings, fixed
    // owner-drawn items, notifications); otherwise style is taken as it is.
    UIListBoxControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible,
                     DWORD style, bool standardStyle);
    ~UIListBoxControl() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    int getCurSel(bool allowNone) override;
    int getCount() override;
    CZString getItemText(int index) override;
    UIComboListItem* getItemData(int index) override;
    int findItemByValue(int value) override;
    bool isItemEnabled(int index) override;
    void setCurSel(int index) override;
    void setItemData(int index, UIComboListItem* item) override;
    void resetContent() override;
    void setItemDisabled(bool disabled, int index) override;
    int addString(const CZString& text) override;

    int getSelectedCount();
    int getTopIndex();
    int getItemHeight();
    // The selected indexes, ascending, as many as fit; true when capacity
    // held them all.
    bool getSelectedItems(int* buffer, int capacity);
    // Every item of a multiple-selection list, else the one selection.
    void clearSelection();
    void deleteString(int index);
    // Answers the new item's index, or LB_ERR.
    int insertString(int index, const CZString& text);

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    WNDPROC m_previousProc;
    bool m_multiSelect;
};
