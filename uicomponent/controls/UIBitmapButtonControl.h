#pragma once
// UIBitmapButtonControl: an owner-drawn button showing a bitmap of the UI
// library's resources (another one while disabled), centred with 2 dialog
// units of margin and drawn transparently (key colour RGB(0, 128, 0)).
// With visual styles on when it is made, its face is the theme's push
// button and it turns hot while the pointer is over it in an active window.
// The owner calls Draw on the button's WM_DRAWITEM; the window is always
// created visible.
#include "uicomponent/controls/IButtonControl.h"
#include "platform/windows/WinMenu.h"

class UIServices;

class UIBitmapButtonControl : public UIControl, public IButtonControl {
public:
    // Bitmap resource ids, 0 for none; location and size in dialog units.
    // visible only sets the visible flag.
    UIBitmapButtonControl(HWND parent, int id, UIServices& services, HFONT font, long normalBitmap,
                          long disabledBitmap, POINT location, SIZE size, bool visible);
    ~UIBitmapButtonControl() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    // The button has no label: empty, nothing, and the whole pixel size.
    CZString getButtonDisplayName() override;
    SIZE getTextAreaInPixels() const override;
    void setButtonDisplayName(const CZString& name) override;
    HWND getHwnd() const override { return UIControl::getHwnd(); }
    SIZE getDimensionInPixels() const override { return UIControl::getDimensionInPixels(); }
    int getId() const override { return UIControl::getId(); }
    // Both bases do the same; the control's own are meant.
    using UIControl::setEnable;
    using UIControl::setShow;

    // Reloads the bitmaps whose ids changed and repaints the button.
    void setBitmaps(long normalBitmap, long disabledBitmap);
    void Draw(const DRAWITEMSTRUCT& item);

private:
    static LRESULT SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ButtonProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    void RepaintWithMargin();
    void CancelHover();
    void DrawThemedFace(HDC dc, const RECT& rect, UINT state);
    void DrawRaisedFrame(HDC dc, const RECT& rect, bool focused);
    void DrawPressedFrame(HDC dc, const RECT& rect);
    void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);

    WNDPROC m_previousProcedure;
    long m_normalId;
    long m_disabledId;
    HBITMAP m_normal;
    HBITMAP m_disabled;
    int m_bitmapWidth;
    int m_bitmapHeight;
    int m_offsetX;
    int m_offsetY;
    bool m_hot;
    bool m_themed;
    HMODULE m_themeModule;
};
