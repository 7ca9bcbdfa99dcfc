#pragma once
// ITextControl: how molecules reach a text-bearing control (labels, edits)
// without knowing its class. The concrete wrapper derives from UIControl and
// from this interface and points the interface at itself.
#include "uicomponent/controls/UIControl.h"

class ITextControl {
public:
    virtual ~ITextControl();
    virtual void clearText() const = 0;
    virtual void boldText(bool bold) = 0;
    virtual void dump() const;
    virtual HWND getHwnd() const;
    virtual SIZE getDimensionInPixels() const;
    virtual int getId() const;

    // At most 259 characters: the text is read into a 260-character buffer.
    CZString getText() const;
    void setText(const CZString& text);
    void setEnable(bool enable);
    void setShow(bool show);
    // By an offset in dialog units.
    void move(POINT offset);

    UIControl* getControlPtr() const { return m_control; }

protected:
    ITextControl() = default;
    ITextControl(const ITextControl&) = default;
    ITextControl& operator=(const ITextControl&) = default;
    void setControl(UIControl* control) { m_control = control; }

private:
    UIControl* m_control = nullptr;
};
