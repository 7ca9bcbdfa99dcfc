#pragma once
// WatermarkPreview: the geometry and drawing of the watermark editor's page
// preview: the surface fitted to the page's aspect ratio, a text or time
// stamp drawn on the page at its angle, colour and density, and dragging,
// which moves the offsets by the pointer's way over the page.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/watermark/WatermarkDefinition.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"

class WatermarkPreview {
public:
    // The surface's rectangle in the control's: 5 pixels off its right and
    // bottom, then narrowed or lowered symmetrically to the page's ratio.
    static RECT fitPreview(const RECT& control, int paperWidth, int paperLength);

    // Draws text on the page rectangle (0, 0, W, H) of dc: centred at the
    // offsets, turned by the escapement; blue while dragging, else in the
    // density's colour or grey.
    static void drawText(HDC dc, const RECT& page, const WatermarkDefinition& definition, const CZString& text,
                         bool dragging);

    // Where a picture of wImg x hImg tenths of a millimetre, at scale
    // percent, lands on a width x height preview of the page (left, top,
    // width, height); sizes kept within what a context can take.
    static RECT pictureRect(int width, int height, int paperWidth, int paperLength, int wImg, int hImg, int scale,
                            float offsetX, float offsetY);

    // Dragging over a surface of previewWidth x previewHeight pixels
    // showing a paperWidth x paperLength page (tenths of a millimetre);
    // page100: its width and length in hundredths of an inch, for the bounds.
    void setPage(int previewWidth, int previewHeight, int paperWidth, int paperLength, int width100, int length100);
    void beginDrag(WatermarkDefinition& definition, int x, int y);
    // Moves the offsets while dragging; true when they were moved.
    bool dragTo(WatermarkDefinition& definition, int x, int y);
    void endDrag() { m_dragging = false; }
    bool dragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    int m_anchorX = 0, m_anchorY = 0;
    int m_previewWidth = 1, m_previewHeight = 1;
    int m_paperWidth = 0, m_paperLength = 0;
    int m_width100 = 0, m_length100 = 0;
};
