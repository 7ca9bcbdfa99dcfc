#include "uicomponent/controls/UIPageSizeImageControl.h"

#include <algorithm>

namespace {

const double kHalfAdjust = 0.499999;
const COLORREF kOutlineGrey = RGB(128, 128, 128);

// A length in whole hundredths of an inch.
LONG Hundredths(const Dimension& length) {
    return length.GetValue(Dimension::HUNDREDTHS_OF_INCHES).GetLongValue(kHalfAdjust);
}

LONG Scaled(LONG hundredths, float scale) { return static_cast<LONG>(static_cast<float>(hundredths) * scale); }

// The value held between low and high: high when above it, else low when below it.
LONG Held(LONG value, LONG low, LONG high) {
    if (value >= low && value <= high) return value;
    return value > high ? high : low;
}

}  // namespace

UIPageSizeImageControl::UIPageSizeImageControl(HWND parent, int id, UIServices& services, HFONT font,
                                               POINT location, SIZE size, bool visible,
                                               const Dimension& minimumWidth, const Dimension& minimumHeight,
                                               const Dimension& maximumWidth, const Dimension& maximumHeight)
    : UIDrawingSurfaceControl(parent, id, services, font, location, size, visible, 0),
      m_minimumWidth(minimumWidth),
      m_minimumHeight(minimumHeight),
      m_maximumWidth(maximumWidth),
      m_maximumHeight(maximumHeight),
      m_scale(0.0f) {
    const LONG width = Hundredths(maximumWidth), height = Hundredths(maximumHeight);
    // Without a largest page there is no scale (it would be infinite).
    if (width > 0 && height > 0) {
        const SIZE pixels = getDimensionInPixels();
        m_scale = std::min(static_cast<float>(pixels.cx) / static_cast<float>(width),
                           static_cast<float>(pixels.cy) / static_cast<float>(height));
    }
}

void UIPageSizeImageControl::setPageSize(const Dimension& width, const Dimension& height) {
    m_width = width;
    m_height = height;
    invalidateOnParent(TRUE);
}

void UIPageSizeImageControl::draw(HWND, HDC dc) {
    if (m_scale <= 0.0f) return;
    const LONG maxWidth = Hundredths(m_maximumWidth), maxHeight = Hundredths(m_maximumHeight);
    const LONG minWidth = Hundredths(m_minimumWidth), minHeight = Hundredths(m_minimumHeight);
    const LONG width = Held(Hundredths(m_width), minWidth, maxWidth);
    const LONG height = Held(Hundredths(m_height), minHeight, maxHeight);
    HPEN dotted = CreatePen(PS_DOT, 1, kOutlineGrey);
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ previousPen = SelectObject(dc, dotted);
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 0, 0, Scaled(maxWidth, m_scale), Scaled(maxHeight, m_scale));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, OPAQUE);
    Rectangle(dc, 0, 0, Scaled(width, m_scale), Scaled(height, m_scale));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, dotted);
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 0, 0, Scaled(minWidth, m_scale), Scaled(minHeight, m_scale));
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(dotted);
}

LRESULT UIPageSizeImageControl::processMessage(HWND, UINT, WPARAM, LPARAM, bool&) { return 0; }
