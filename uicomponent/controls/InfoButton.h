#pragma once
// InfoButton: the small owner-drawn button a molecule puts in front of a
// control whose feature carries an information (kind 1) or restriction
// (kind 2) message. It takes the control's place and moves the control 18
// pixels to the right, and puts it back when it goes. Hovering and pressing
// show the message as a tip of the molecule's tooltip object; the owning
// molecule draws it on WM_DRAWITEM (draw) and shows its message on
// WM_COMMAND (showMessage). UI thread only.
#include "uicomponent/controls/UIControl.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "platform/windows/WinMenu.h"  // DRAWITEMSTRUCT

class UIToolTips;

class InfoButton : public UIControl {
public:
    enum Kind { kInformation = 1, kRestriction = 2 };

    // toolTips and control are not owned; the bitmaps come from module.
    // Deleting the button puts the control back in its place, unless the
    // control was let go first.
    InfoButton(UIToolTips* toolTips, HINSTANCE module, HWND parent, UIControl* control, int id,
               UIServices* services, int kind);
    ~InfoButton() override;
    // The control goes before the button (its molecule's teardown): the
    // button no longer touches it.
    void releaseControl() { m_control = nullptr; }

    // The message shown so far no longer counts as shown.
    void update(int kind);
    void setFeature(const FeatureIdWithContext& feature) { m_feature = feature; }
    FeatureIdWithContext getFeature() const { return m_feature; }
    int getKind() const { return m_kind; }
    bool isMessageShown() const { return m_messageShown; }
    bool isMouseInside() const { return m_mouseInside; }

    // The bitmap of the kind and state, its transparent colour left out, at
    // the item's top left; the focus rectangle while focused. The pointer's
    // states count only with themes on.
    void draw(const DRAWITEMSTRUCT* item, bool themeEnabled);
    // As a hover tip while the pointer is over the button, else as a
    // tracking tip below it.
    void showMessage(const CZString& text);
    // Leaving removes the button's tool and restores the tooltip's delays.
    void setMouseInside(bool inside);
    // Repaints the button's area of the parent.
    void invalidateArea();
    void dump() const override {}

private:
    static LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleButtonMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void removeTip();

    static constexpr int kBitmapCount = 10;

    UIToolTips* m_toolTips;
    UIControl* m_control;
    WNDPROC m_previousProc;
    HBITMAP m_bitmaps[kBitmapCount];
    bool m_mouseInside;
    bool m_messageShown;
    FeatureIdWithContext m_feature;
    int m_kind;
};
