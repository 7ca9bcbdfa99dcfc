#pragma once
// UIScaledImageControl: a picture scaled within an image area of the
// control: smaller than the area it is placed by the alignment; larger, the
// area shows the part of it the alignment picks.
#include "uicomponent/controls/UIImageControl.h"

class UIScaledImageControl : public UIImageControl {
public:
    // imageArea in dialog units; the picture starts 1 dialog unit in.
    UIScaledImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                         SIZE imageArea, bool visible);

    void setScale(float scale) { m_scale = scale; }
    // 3 x vertical + horizontal: vertical 0 top, 1 middle, 2 bottom;
    // horizontal 0 left, 1 centre, 2 right.
    void setAlignment(int alignment) { m_alignment = alignment; }
    // In dialog units.
    void setImageArea(SIZE area);
    // In dialog units: left and top are the picture's origin, right and
    // bottom the insets.
    void setImageRect(RECT rect);

    void draw(HWND window, HDC dc) override;

    float getScale() const { return m_scale; }
    int getAlignment() const { return m_alignment; }
    // In pixels.
    SIZE getImageArea() const { return m_area; }
    POINT getImageOrigin() const { return m_origin; }

private:
    UIServices& m_services;
    float m_scale;
    int m_alignment;
    SIZE m_area;      // pixels
    POINT m_origin;   // pixels
    SIZE m_insets;    // right and bottom, pixels
};
