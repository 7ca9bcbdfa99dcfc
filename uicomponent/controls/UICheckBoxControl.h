#pragma once
// UICheckBoxControl: an automatic check box, or an automatic three-state box
// (unchecked, checked, indeterminate), whose label can be shown bold.
#include "uicomponent/controls/UIControl.h"

class UICheckBoxControl : public UIControl {
public:
    // Location and size in dialog units; boldFont is the label's font while
    // setBold(true) holds.
    UICheckBoxControl(HWND parent, int id, UIServices& services, HFONT font, HFONT boldFont, POINT location,
                      SIZE size, bool visible, bool threeState);
    ~UICheckBoxControl() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    UINT getCheck() const;
    void setCheck(UINT state);
    void setBold(bool bold);
    bool isThreeState() const { return m_threeState; }

private:
    bool m_threeState;
    HFONT m_boldFont;
};
