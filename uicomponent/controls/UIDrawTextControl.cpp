/*
 * Draws a stored text across the control's whole rectangle and can measure the height it needs.
 * Measuring and drawing use the same font, width and format flags, so the measured height fits
 * what draw produces. The setters only store values, which take effect at the next draw.
 */
#include "uicomponent/controls/UIDrawTextControl.h"

#include <vector>
#include "uicomponent/ground/UIServices.h"
#include "platform/gdi/WinUserDraw.h"

UIDrawTextControl::UIDrawTextControl(HWND parent, int id, UIServices& services, const LOGFONTW* font, POINT location,
                                     SIZE size)
    : UIDrawingSurfaceControl(parent, id, services, nullptr, location, size, true, 0),
      m_services(services),
      m_font(font != nullptr ? CreateFontIndirectW(font) : nullptr),
      m_textColour(RGB(0, 0, 0)),
      m_backgroundColour(RGB(255, 255, 255)),
      m_backgroundMode(OPAQUE),
      m_singleLine(false) {}

UIDrawTextControl::~UIDrawTextControl() {
    if (m_font != nullptr) DeleteObject(m_font);
}

UINT UIDrawTextControl::Format() const { return m_singleLine ? DT_SINGLELINE : DT_WORDBREAK; }

namespace {

// DrawTextW takes a writable text.
int DrawWholeText(HDC dc, const CZString& text, RECT& rect, UINT format) {
    // The extra place copies the terminator, so the buffer is never empty even for an empty text.
    std::vector<WCHAR> copy(text.c_str(), text.c_str() + text.GetLength() + 1);
    return DrawTextW(dc, copy.data(), text.GetLength(), &rect, format);
}

}  // namespace

int UIDrawTextControl::getTextHeightInDialogUnits() {
    const SIZE pixels = getDimensionInPixels();
    RECT rect{0, 0, pixels.cx, pixels.cy};
    HDC dc = GetDC(m_hwnd);
    if (dc == nullptr) return 0;
    HGDIOBJ previous = SelectObject(dc, m_font);
    // DT_CALCRECT draws nothing and instead moves rect.bottom to the end of the text. Wrapped text
    // keeps the control's width as its limit, so the width must be set beforehand.
    DrawWholeText(dc, m_text, rect, Format() | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(m_hwnd, dc);
    return m_services.getDialogConversion().pixelsToDialogUnits(SIZE{0, rect.bottom - rect.top}).cy;
}

void UIDrawTextControl::draw(HWND, HDC dc) {
    const SIZE pixels = getDimensionInPixels();
    RECT rect{0, 0, pixels.cx, pixels.cy};
    HGDIOBJ previous = SelectObject(dc, m_font);
    SetTextColor(dc, m_textColour);
    SetBkColor(dc, m_backgroundColour);
    // In TRANSPARENT mode the background colour set above is not used.
    SetBkMode(dc, m_backgroundMode);
    DrawWholeText(dc, m_text, rect, Format());
    // Only the font is put back; the colours and the background mode stay set in the caller's
    // context.
    SelectObject(dc, previous);
}

// The handled flag is left as the caller set it.
LRESULT UIDrawTextControl::processMessage(HWND, UINT, WPARAM, LPARAM, bool&) { return 0; }
