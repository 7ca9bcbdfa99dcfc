#pragma once
// UIListViewControl: the report-style list view on a page, made by
// ListViewBase, with a hover tip for the row under the pointer: the first
// column's title, then the row's texts of every column. The tip is built
// once per row the pointer comes to, and only over a row's label (not its
// icon or check box).
#include "uicomponent/controls/UIControl.h"
#include "utilities/utilitiesdll/ui/ListViewBase.h"

class UIToolTips;

class UIListViewControl : public UIControl, public ListViewBase {
public:
    // Location and size in dialog units. toolTips (not owned) may be null:
    // then no tips. clickableHeader leaves the header's buttons working.
    UIListViewControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible,
                      UIToolTips* toolTips, long extraStyle, bool clickableHeader);
    ~UIListViewControl() override;

    // The list's notifications (WM_NOTIFY from it): true for a change of an
    // item's selected state and for a double click on an item.
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    // The tip of item: the first column's title, a space, then the item's
    // text in every column, joined by ";  ".
    virtual CZString createToolTipText(int item) const;

    void setEnableTooltips(bool enable) { m_tooltipsEnabled = enable; }

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void followPointer(LPARAM position);

    WNDPROC m_previousProc;
    int m_lastHoveredItem;
    bool m_tooltipsEnabled;
    UIToolTips* m_toolTips;
};
