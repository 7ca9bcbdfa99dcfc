#pragma once
// What the painted standard controls share: the colours asked of the
// parent, the control's text in its font, bitmaps, owner-drawn items and
// drawing at once outside WM_PAINT.
#include <functional>
#include <string>
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// Asks the parent for the control's colours (WM_CTLCOLORBTN,
// WM_CTLCOLORSTATIC ...) with dc: the brush it answers, or the standard
// colours (DefWindowProcW) when it answers null or there is no parent. The
// text and background colours the answer set stay in dc.
HBRUSH ControlColours(HWND control, HDC dc, UINT message);

// The window text.
std::u16string ControlText(HWND control);

// Selects the control's WM_GETFONT font into dc for its lifetime (the
// system font when it has none).
class ControlFontScope {
public:
    ControlFontScope(HWND control, HDC dc);
    ~ControlFontScope();
    ControlFontScope(const ControlFontScope&) = delete;
    ControlFontScope& operator=(const ControlFontScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

// Measured in font (null: the system font) on the screen DC: the width of
// text, and the font's metrics.
int FontTextWidth(HFONT font, const std::u16string& text);
TEXTMETRICW FontMetricsOf(HFONT font);

// Where DrawControlText puts the text in rect (empty for an empty text).
RECT PlaceControlText(HDC dc, const std::u16string& text, const RECT& rect, UINT format);
// DrawTextW of the text in rect; with DT_VCENTER or DT_BOTTOM a text of
// several lines (no DT_SINGLELINE) is placed in rect's height too. Answers
// where it went (PlaceControlText).
RECT DrawControlText(HDC dc, const std::u16string& text, const RECT& rect, UINT format);

// The bitmap's size; (0, 0) when it is not a bitmap.
SIZE BitmapSizeOf(HBITMAP bitmap);
// Copies the whole bitmap into dest (stretched when dest differs in size).
void DrawBitmapInto(HDC dc, HBITMAP bitmap, const RECT& dest);

// Sends WM_DRAWITEM for control (item 0, its client rectangle) to its parent.
void SendDrawItem(HWND control, HDC dc, UINT type, UINT action, UINT state);

// Draws with a DC of the control now (GetDC), when it is visible.
void DrawControlNow(HWND control, const std::function<void(HDC)>& draw);

// The thumb of a scroll bar drawn in a control's client area: its offset
// into a track of track pixels and its length, with shown of total (> 0)
// rows in view from row top, maxTop the last top row. The length is the
// rows' share of the track, at least minimum and at most the track.
struct ScrollThumb {
    int offset;
    int length;
};
ScrollThumb ScrollThumbOf(int track, int shown, int total, int top, int maxTop, int minimum);

// Fills rect with the system colour.
void FillSysColour(HDC dc, const RECT& rect, int colour);
// A frame of width pixels inside rect in the system colour.
void FrameSysColour(HDC dc, const RECT& rect, int colour, int width = 1);

}  // namespace kqplatform::wm
