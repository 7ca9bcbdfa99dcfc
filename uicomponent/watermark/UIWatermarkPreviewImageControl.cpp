/*
 * Builds the page preview in an offscreen bitmap at the screen's resolution, lets the parent add
 * the watermark, then scales the result onto the control. The page size set beforehand fixes the
 * bitmap's dimensions, and a redraw flag can hold painting back. The context and bitmap stay as
 * members after a paint and are replaced by the next one or freed by the destructor. Mouse input
 * isn't interpreted here but passed on to the parent.
 */
#include "uicomponent/watermark/UIWatermarkPreviewImageControl.h"

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

const UINT kReadingDirectionText = 40586;
const int kShadow = 20;

}  // namespace

UIWatermarkPreviewImageControl::UIWatermarkPreviewImageControl(HWND parent, int id, UIServices& services, HFONT font,
                                                               POINT location, SIZE size, bool visible)
    : UIDrawingSurfaceControl(parent, id, services, font, location, size, visible, 0),
      m_redraw(true),
      m_pageWidth(0),
      m_pageLength(0),
      m_offscreen(nullptr),
      m_bitmap(nullptr),
      m_replaced(nullptr) {}

UIWatermarkPreviewImageControl::~UIWatermarkPreviewImageControl() { releaseOffscreen(); }

void UIWatermarkPreviewImageControl::releaseOffscreen() {
    if (m_offscreen != nullptr) {
        // GDI can't delete a bitmap that is still selected into a context, so the earlier object
        // goes back in before the context and then the bitmap are deleted. Clearing the handles
        // afterwards makes a repeated call harmless.
        if (m_replaced != nullptr) SelectObject(m_offscreen, m_replaced);
        DeleteDC(m_offscreen);
    }
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_offscreen = nullptr;
    m_bitmap = nullptr;
    m_replaced = nullptr;
}

void UIWatermarkPreviewImageControl::setRedraw(bool redraw, bool invalidate) {
    m_redraw = redraw;
    if (invalidate && m_hwnd != nullptr) invalidateOnParent(FALSE);
}

RECT UIWatermarkPreviewImageControl::pageRect(int dpi) const {
    // An inch is 254 tenths of a millimetre, and fractions of a pixel are cut off: 2100 by 2970 at
    // 96 dpi gives 793 by 1122.
    return RECT{0, 0, static_cast<int>(m_pageWidth / 254.0 * dpi), static_cast<int>(dpi * m_pageLength / 254.0)};
}

bool UIWatermarkPreviewImageControl::Mirrored() {
    return TextResourceLoader::LoadStringW(kReadingDirectionText).CompareNoCase(u"HEB") == 0;
}

void UIWatermarkPreviewImageControl::draw(HWND window, HDC dc) {
    if (!m_redraw) return;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // Only the surface's size counts (a right-to-left parent maps its
    // rectangle with left and right exchanged).
    RECT surface{};
    GetClientRect(window, &surface);
    const RECT page = pageRect(dpi);
    const int w = page.right - page.left, h = page.bottom - page.top;
    releaseOffscreen();
    m_offscreen = CreateCompatibleDC(dc);
    // The bitmap is made from dc because a new memory context holds a monochrome bitmap and would
    // yield a monochrome one.
    m_bitmap = m_offscreen != nullptr ? CreateCompatibleBitmap(dc, w + kShadow, h + kShadow) : nullptr;
    if (m_bitmap == nullptr) {
        releaseOffscreen();
        return;
    }
    m_replaced = SelectObject(m_offscreen, m_bitmap);
    const RECT all{0, 0, w + kShadow, h + kShadow};
    FillRect(m_offscreen, &all, GetSysColorBrush(COLOR_BTNFACE));
    const RECT shadow{kShadow, kShadow, w + kShadow, h + kShadow};
    FillRect(m_offscreen, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(m_offscreen, &page, white);
    DeleteObject(white);
    WatermarkDrawRecord record{m_offscreen, page};
    // SendMessageW returns only once the parent has drawn, so the record may live on the stack and
    // the watermark is in the bitmap before the stretch.
    SendMessageW(m_parent, kDrawRequest, 0, reinterpret_cast<LPARAM>(&record));
    const int width = surface.right - surface.left, height = surface.bottom - surface.top;
    // Mirrored: the right-to-left dialog mirrors the context, and the
    // picture drawn mirrored onto it shows the page as printed. The negative
    // width runs leftwards from the right edge (from 0 it would miss the
    // surface).
    const bool mirrored = Mirrored();
    StretchBlt(dc, mirrored ? width : 0, 0, mirrored ? -width : width, height, m_offscreen, 0, 0, w + kShadow,
               h + kShadow, SRCCOPY);
}

LRESULT UIWatermarkPreviewImageControl::processMessage(HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) {
    UINT forwarded = 0;
    switch (message) {
        case WM_LBUTTONDOWN: forwarded = kButtonDown; break;
        case WM_MOUSEMOVE: forwarded = kMouseMove; break;
        case WM_LBUTTONUP: forwarded = kButtonUp; break;
        default: handled = false; return 0;
    }
    // lParam goes on unchanged, so the parent receives positions in this control's client
    // coordinates; the key flags in wParam are dropped.
    SendMessageW(m_parent, forwarded, 0, lParam);
    handled = true;
    return 0;
}
