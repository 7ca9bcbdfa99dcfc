#pragma once
// UIComboBoxControl: the owner-drawn drop-down list on a page. The owner
// fills it, draws its items (unavailable ones grey) and reacts to its
// notifications; the wrapper keeps the item records' rules, widens the
// dropped list to its widest text and remembers which way the user last
// moved with the arrow keys.
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/controls/UIControl.h"

class UIComboBoxControl : public UIControl, public IComboListControl {
public:
    // Location and size in dialog units.
    UIComboBoxControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible);
    ~UIComboBoxControl() override;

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
    // Also widens the dropped list to the widest text so far plus the width
    // of "O", plus a scroll bar's width once there are more items than it
    // shows without scrolling.
    int addString(const CZString& text) override;

    // True after Down or Right, false after Up or Left: the owner skips
    // unavailable items in this direction.
    bool getForward() const { return m_forward; }

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    int m_widthOfO;
    int m_widestDropWidth;
    int m_minVisible;
    WNDPROC m_previousProc;
    bool m_forward;
};
