#pragma once
// IButtonControl: how molecules reach a button of any kind without knowing
// its class; the concrete wrapper points the interface at itself.
#include "uicomponent/controls/UIControl.h"

class IButtonControl {
public:
    virtual ~IButtonControl();
    virtual CZString getButtonDisplayName() = 0;
    virtual SIZE getTextAreaInPixels() const = 0;
    virtual void setButtonDisplayName(const CZString& name) = 0;
    virtual void dump() const;
    virtual HWND getHwnd() const;
    virtual SIZE getDimensionInPixels() const;
    virtual int getId() const;

    void setEnable(bool enable);
    void setShow(bool show);
    // By an offset in dialog units.
    void move(POINT offset);

    UIControl* getControlPtr() const { return m_control; }

protected:
    IButtonControl() = default;
    IButtonControl(const IButtonControl&) = default;
    IButtonControl& operator=(const IButtonControl&) = default;
    void setControl(UIControl* control) { m_control = control; }

private:
    UIControl* m_control = nullptr;
};
