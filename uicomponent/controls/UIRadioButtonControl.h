#pragma once
// UIRadioButtonControl: a radio button that does not check itself; its
// owner checks it on BN_CLICKED. It keeps the option value it stands for.
#include "uicomponent/controls/UIControl.h"

class UIRadioButtonControl : public UIControl {
public:
    // Location and size in dialog units; owners pass WS_GROUP | WS_TABSTOP
    // as extraStyle for the first button of a group.
    UIRadioButtonControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                         bool visible, int value, DWORD extraStyle);
    ~UIRadioButtonControl() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    void setCheck(bool checked);
    // True only for BST_CHECKED.
    bool getCheck() const;
    // The number of the option value (ValueId) the button stands for.
    int getValue() const { return m_value; }

private:
    int m_value;
};
