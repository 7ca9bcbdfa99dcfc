/*
 * Computes where a page, a text and a picture land on a preview surface, draws the text, and turns
 * pointer movement into offsets. Offsets are in inches from the page centre, positive to the right
 * and upwards, while paper sizes are in tenths of a millimetre, so the factor 254 converts between
 * them. The drawing and geometry functions keep no state. Dragging does: setPage supplies the
 * scale and bounds, beginDrag sets the anchor, and dragTo then changes the caller's definition at
 * each move.
 */
#include "uicomponent/watermark/WatermarkPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "uicomponent/watermark/WatermarkEditingRules.h"

// A 305 x 405 control leaves 300 x 400. For a 2100 x 2970 page the width should be about 282.8, so
// change is -17 / 2 = -8 and the sides move in to 8 and 292. An empty paper size skips the
// fitting.
RECT WatermarkPreview::fitPreview(const RECT& control, int paperWidth, int paperLength) {
    RECT r{control.left, control.top, control.right - 5, control.bottom - 5};
    if (paperWidth <= 0 || paperLength <= 0) return r;
    const float ratio = static_cast<float>(paperWidth) / static_cast<float>(paperLength);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (ratio < 1) {
        const int change = static_cast<int>(height * ratio - width) / 2;
        r.left -= change;
        r.right += change;
    } else {
        const int change = static_cast<int>(width / ratio - height) / 2;
        r.top -= change;
        r.bottom += change;
    }
    return r;
}

void WatermarkPreview::drawText(HDC dc, const RECT& page, const WatermarkDefinition& d, const CZString& text,
                                bool dragging) {
    LOGFONTW font{};
    font.lfHeight = d.font.cellHeight;
    font.lfEscapement = d.font.escapement;
    font.lfOrientation = d.font.escapement;
    font.lfWeight = d.font.weight;
    font.lfItalic = d.font.italic;
    font.lfUnderline = d.font.underline;
    font.lfStrikeOut = d.font.strikeOut;
    font.lfCharSet = d.font.charSet;
    // Leaves room for the terminating zero, which the zeroed structure already holds.
    const int faceLength = std::min(d.font.faceName.GetLength(), LF_FACESIZE - 1);
    std::copy(d.font.faceName.c_str(), d.font.faceName.c_str() + faceLength, font.lfFaceName);
    HFONT made = CreateFontIndirectW(&font);
    if (made == nullptr) return;
    HGDIOBJ oldFont = SelectObject(dc, made);
    const int degrees = d.font.escapement / 10;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), text.GetLength(), &extent);
    // The vector from the text's centre to its top left corner. Turning it by the angle gives the
    // start point that keeps the turned text centred.
    const double dx = -(extent.cx / 2), dy = -(extent.cy / 2);
    // Negated because y grows downwards on the device. A 200 x 40 text at 90 degrees starts about
    // 20 pixels left of and 100 below the centre and runs upwards.
    const double a = -(degrees * 3.1415926535 / 180);
    const int x1 = static_cast<int>(dx * std::cos(a) - dy * std::sin(a));
    const int y1 = static_cast<int>(dx * std::sin(a) + dy * std::cos(a));
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const int w = page.right - page.left, h = page.bottom - page.top;
    const int ox = static_cast<int>(d.offsetX * dpi), oy = static_cast<int>(d.offsetY * dpi);
    const int savedDc = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, w, h);
    // With an opaque background the character boxes would become part of the path and be filled
    // too.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const int oldMix = SetROP2(dc, R2_COPYPEN);
    COLORREF fill;
    if (dragging) {
        fill = RGB(0, 0, 255);
    } else if (d.colourEnabled) {
        // Density 100 keeps the channel and 0 gives white: 55 at density 60 becomes 255 - 200 *
        // 0.6 = 135.
        auto lighter = [&](int c) { return static_cast<int>(255 - (255 - c) * d.density / 100.0); };
        const int r = lighter(d.colour.red), g = lighter(d.colour.green), b = lighter(d.colour.blue);
        const int grey = (r + g + b) / 3;
        fill = d.colourPreview ? RGB(r, g, b) : RGB(grey, grey, grey);
    } else {
        const int grey = 255 - d.density * 255 / 100;
        fill = RGB(grey, grey, grey);
    }
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // The text output between BeginPath and EndPath records outlines, so the brush and not the
    // text colour decides what is seen.
    BeginPath(dc);
    TextOutW(dc, (w >> 1) + ox + x1, (h >> 1) - oy + y1, text.c_str(), text.GetLength());
    EndPath(dc);
    FillPath(dc);
    SelectObject(dc, oldBrush);
    SetROP2(dc, oldMix);
    SetBkMode(dc, oldMode);
    RestoreDC(dc, savedDc);
    // RestoreDC brings back the state at SaveDC, in which the made font was selected. The old font
    // therefore goes back after it, and before the made font is deleted.
    SelectObject(dc, oldFont);
    DeleteObject(brush);
    DeleteObject(made);
}

namespace {

// Whole pixels, kept within what a context can take.
int WmPixels(double value) { return static_cast<int>(std::max(-1.0e7, std::min(1.0e7, std::trunc(value)))); }

// a x b / c with rounding, in 64 bits.
long long WmMulDiv(long long a, long long b, long long c) {
    if (c == 0) return 0;
    const long long product = a * b;
    // For a positive divisor, half of it is added away from zero: 7 / 2 gives 4 and -7 / 2 gives
    // -4.
    return (product >= 0) == (c > 0) ? (product + std::llabs(c) / 2) / c : (product - std::llabs(c) / 2) / c;
}

}  // namespace

// The last two members of the result are a width and a height, not edges. With w at 500 and a 2540
// wide page, an offset of 1 inch moves the picture by 500 * 254 / 2540 = 50 pixels.
RECT WatermarkPreview::pictureRect(int width, int height, int paperWidth, int paperLength, int wImg, int hImg,
                                   int scale, float offsetX, float offsetY) {
    if (paperWidth <= 0 || paperLength <= 0) return RECT{0, 0, 0, 0};
    const int w = width - 4, h = height - 4;
    const long long wPix = WmMulDiv(wImg, width, paperWidth), hPix = WmMulDiv(hImg, height, paperLength);
    const int sw = WmPixels(static_cast<double>(scale) * wPix / 100), sh = WmPixels(static_cast<double>(scale) * hPix / 100);
    const int x = WmPixels(static_cast<double>(offsetX) * w * 254 / paperWidth + (w - static_cast<double>(sw)) / 2) + 3;
    const int y = WmPixels((h - static_cast<double>(sh)) / 2 - static_cast<double>(offsetY) * h * 254 / paperLength) + 3;
    return RECT{x, y, sw, sh};
}

void WatermarkPreview::setPage(int previewWidth, int previewHeight, int paperWidth, int paperLength, int width100,
                               int length100) {
    // dragTo divides by both preview sizes, so they are kept at 1 or more.
    m_previewWidth = std::max(1, previewWidth);
    m_previewHeight = std::max(1, previewHeight);
    m_paperWidth = paperWidth;
    m_paperLength = paperLength;
    m_width100 = width100;
    m_length100 = length100;
}

// The first dragTo has no distance to cover, but it already cuts the offsets to hundredths and
// bounds them.
void WatermarkPreview::beginDrag(WatermarkDefinition& definition, int x, int y) {
    m_dragging = true;
    m_anchorX = x;
    m_anchorY = y;
    dragTo(definition, x, y);
}

// 30 pixels to the right on a 300 pixel preview of a 2100 wide page are 210 tenths of a
// millimetre, or 0.826 inches; from offset 0 that is cut to 0.82 before bounding.
bool WatermarkPreview::dragTo(WatermarkDefinition& d, int x, int y) {
    if (!m_dragging) return false;
    d.offsetX += static_cast<float>((x - m_anchorX) * m_paperWidth / m_previewWidth) / 254;
    d.offsetY += static_cast<float>((m_anchorY - y) * m_paperLength / m_previewHeight) / 254;
    d.offsetX = std::trunc(d.offsetX * 100) / 100;
    d.offsetY = std::trunc(d.offsetY * 100) / 100;
    WatermarkEditingRules::clampOffset(d.offsetX, m_width100);
    WatermarkEditingRules::clampOffset(d.offsetY, m_length100);
    // The next move is measured from here, so each stretch of the pointer's way counts once.
    m_anchorX = x;
    m_anchorY = y;
    return true;
}
