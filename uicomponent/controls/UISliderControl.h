#pragma once
// UISliderControl: a horizontal trackbar with tick marks below. Whatever
// the caller's style asks, it is never vertical, never ticked on top, of
// fixed thumb length or without a thumb.
#include "uicomponent/controls/UIControl.h"

class UISliderControl : public UIControl {
public:
    // Location and size in dialog units.
    UISliderControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible,
                    int minimum, int maximum, DWORD style);
    ~UISliderControl() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    int getPosition() const;
    void getRange(int& minimum, int& maximum) const;
    void setPosition(int position, bool redraw);
    void setTicFrequency(int frequency);
    void setPageSize(int size);
    // leftOrAbove: the buddy goes before the slider's minimum end, else
    // after its maximum end.
    void setBuddy(HWND buddy, bool leftOrAbove);
};
