#pragma once
// UIGroupBoxControl: the frame of a group box ("BUTTON", BS_GROUPBOX); its
// label is set with setCaption. The group-box molecule owns it.
#include "uicomponent/controls/UIControl.h"

class UIGroupBoxControl : public UIControl {
public:
    UIGroupBoxControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                      bool visible);
    ~UIGroupBoxControl() override;
};
