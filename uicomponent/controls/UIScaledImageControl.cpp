#include "uicomponent/controls/UIScaledImageControl.h"

#include "uicomponent/ground/UIServices.h"

namespace {

// The offset of an alignment step (0 start, 1 middle, 2 end) in free space.
int Offset(int step, int free) { return step == 1 ? free / 2 : (step == 2 ? free : 0); }

}  // namespace

UIScaledImageControl::UIScaledImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location,
                                           SIZE size, SIZE imageArea, bool visible)
    : UIImageControl(parent, id, services, font, location, size, visible, true, false),
      m_services(services),
      m_scale(1.0f),
      m_alignment(0),
      m_area(services.getDialogConversion().dialogUnitsToPixels(imageArea)) {
    const SIZE one = services.getDialogConversion().dialogUnitsToPixels(SIZE{1, 1});
    m_origin = POINT{one.cx, one.cy};
    m_insets = one;
}

void UIScaledImageControl::setImageArea(SIZE area) { m_area = m_services.getDialogConversion().dialogUnitsToPixels(area); }

void UIScaledImageControl::setImageRect(RECT rect) {
    const RECT pixels = m_services.getDialogConversion().dialogUnitsToPixels(rect);
    m_origin = POINT{pixels.left, pixels.top};
    m_insets = SIZE{pixels.right, pixels.bottom};
}

void UIScaledImageControl::draw(HWND window, HDC dc) {
    IPicture* picture = PictureOf(window);
    if (!IsValid(picture)) return;
    const int horizontal = m_alignment % 3, vertical = m_alignment / 3;
    const int width = m_area.cx, height = m_area.cy;
    if (m_scale == 1.0f) {
        UIImageUtility::ZDrawPicture(dc, m_origin.x, m_origin.y, picture, 0);
    } else if (m_scale < 1.0f) {
        const int w = static_cast<int>(width * m_scale), h = static_cast<int>(height * m_scale);
        UIImageUtility::ZDrawPicture(dc, m_origin.x + Offset(horizontal, width - w),
                                     m_origin.y + Offset(vertical, height - h), w, h, picture, 0);
    } else {
        const int w = static_cast<int>(width * m_scale), h = static_cast<int>(height * m_scale);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP canvas = memory != nullptr ? CreateCompatibleBitmap(dc, w, h) : nullptr;
        if (canvas != nullptr) {
            HGDIOBJ previous = SelectObject(memory, canvas);
            UIImageUtility::ZDrawPicture(memory, 0, 0, w, h, picture, 0);
            BitBlt(dc, m_origin.x, m_origin.y, width, height, memory, Offset(horizontal, w - width),
                   Offset(vertical, h - height), SRCCOPY);
            SelectObject(memory, previous);
            DeleteObject(canvas);
        }
        if (memory != nullptr) DeleteDC(memory);
    }
}
