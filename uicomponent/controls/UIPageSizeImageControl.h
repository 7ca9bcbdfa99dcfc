#pragma once
// UIPageSizeImageControl: the custom-page-size preview: the largest and the
// smallest page as dotted outlines and the current page, held between them,
// as a white sheet, all scaled so that the largest page fits the control.
#include "uicomponent/controls/UIDrawingSurfaceControl.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class UIPageSizeImageControl : public UIDrawingSurfaceControl {
public:
    // A largest page of no width or height draws nothing.
    UIPageSizeImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                           bool visible, const Dimension& minimumWidth, const Dimension& minimumHeight,
                           const Dimension& maximumWidth, const Dimension& maximumHeight);

    // Stores the current page and repaints.
    void setPageSize(const Dimension& width, const Dimension& height);

    void draw(HWND window, HDC dc) override;
    // Handles nothing.
    LRESULT processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    Dimension m_minimumWidth;
    Dimension m_minimumHeight;
    Dimension m_maximumWidth;
    Dimension m_maximumHeight;
    Dimension m_width;
    Dimension m_height;
    float m_scale;  // pixels per hundredth of an inch; 0 draws nothing
};
