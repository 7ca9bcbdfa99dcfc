#pragma once
// UISpinControl: an up-down control beside an edit field, with a 32-bit
// range. Its standard style has no automatic buddy and does not write the
// position into the buddy: the owner writes the edit's text itself.
#include "uicomponent/controls/UIControl.h"

class UISpinControl : public UIControl {
public:
    // Location and size in dialog units. standardStyle: style less
    // UDS_SETBUDDYINT and UDS_AUTOBUDDY, with WS_BORDER, UDS_ARROWKEYS and
    // UDS_NOTHOUSANDS; otherwise exactly style.
    UISpinControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible,
                  int minimum, int maximum, DWORD style, bool standardStyle);
    ~UISpinControl() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    int getPosition() const;
    void setPosition(int position);
    void getRange(int& minimum, int& maximum) const;
    void setRange(int minimum, int maximum);
    void setBuddy(HWND buddy);
};
