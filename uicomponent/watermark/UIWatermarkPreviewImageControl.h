#pragma once
// UIWatermarkPreviewImageControl: the watermark editor's page preview. It
// paints a white page of the chosen size with its shadow, asks its parent
// dialog to draw the watermark on it (WM_APP + 1003 with a
// WatermarkDrawRecord), and stretches the whole onto the surface, mirrored
// for right-to-left reading. Mouse buttons and moves over it go to the
// parent as WM_APP + 2000 (down), 2002 (move) and 2001 (up).
#include "uicomponent/controls/UIDrawingSurfaceControl.h"

// What the parent draws into: the context and the page's rectangle in it.
struct WatermarkDrawRecord {
    HDC dc;
    RECT page;
};

class UIWatermarkPreviewImageControl : public UIDrawingSurfaceControl {
public:
    static constexpr UINT kDrawRequest = WM_APP + 1003;
    static constexpr UINT kButtonDown = WM_APP + 2000;
    static constexpr UINT kButtonUp = WM_APP + 2001;
    static constexpr UINT kMouseMove = WM_APP + 2002;

    UIWatermarkPreviewImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                                   bool visible);
    ~UIWatermarkPreviewImageControl() override;

    // invalidate: the surface's rectangle on the parent, without erasing.
    void setRedraw(bool redraw, bool invalidate);
    bool redraw() const { return m_redraw; }
    // Tenths of a millimetre.
    void setPageSize(int width, int length) {
        m_pageWidth = width;
        m_pageLength = length;
    }
    int pageWidth() const { return m_pageWidth; }
    int pageLength() const { return m_pageLength; }
    // The page's rectangle at dpi pixels per inch.
    RECT pageRect(int dpi) const;
    // The parent's text 40586 says "HEB".
    static bool Mirrored();

    void draw(HWND window, HDC dc) override;
    LRESULT processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void releaseOffscreen();

    bool m_redraw;
    int m_pageWidth;
    int m_pageLength;
    HDC m_offscreen;
    HBITMAP m_bitmap;
    HGDIOBJ m_replaced;
};
