#pragma once
// UIButtonControl: a push button ("BUTTON", centred label), or the page's
// default push button. The owning molecule reacts to its BN_CLICKED.
#include "uicomponent/controls/IButtonControl.h"

class UIServices;

class UIButtonControl : public UIControl, public IButtonControl {
public:
    // Location and size in dialog units.
    UIButtonControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible,
                    bool isDefault);
    ~UIButtonControl() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    // The window text, ampersands doubled as setButtonDisplayName left them.
    CZString getButtonDisplayName() override;
    // The pixel size less 4 dialog units of width.
    SIZE getTextAreaInPixels() const override;
    // Every "&" is doubled, so the label shows it and makes no mnemonic.
    void setButtonDisplayName(const CZString& name) override;
    HWND getHwnd() const override { return UIControl::getHwnd(); }
    SIZE getDimensionInPixels() const override { return UIControl::getDimensionInPixels(); }
    int getId() const override { return UIControl::getId(); }
    // Both bases do the same; the control's own are meant.
    using UIControl::setEnable;
    using UIControl::setShow;
};
