/*
 * Paints a scaled picture of the cover sheet from the values its setters have stored. A setter
 * keeps its value and, when asked, invalidates; the work is done in draw, which composes the page
 * at full size on the off-screen bitmap and then scales it into the control. The order there is
 * fixed: shadow and blank page, the watermark by way of a message that processMessage hands to the
 * parent, the texts on top, and last the copy to the screen. Bitmap and context are kept between
 * paints until setMediaSize marks them stale.
 */
#include "uicomponent/lanfax/UIFaxCoverSheetImageControl.h"

#include <utility>

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

// Inches; the A4 pair is 210 x 297 mm divided by 25.4.
constexpr double kLetterWidth = 8.5, kLetterHeight = 11.0;
constexpr double kA4Width = 8.26771653543307, kA4Height = 11.692913385826772;
// Both wrap at the rectangle's width, so a height measured with kMeasure holds for drawing with
// kWrap in the same font and width. DT_NOCLIP lets a text run on below a rectangle one line high.
constexpr UINT kWrap = DT_NOCLIP | DT_WORDBREAK;
constexpr UINT kMeasure = DT_CALCRECT | DT_NOCLIP | DT_WORDBREAK;

CZString CoverSheetText(UINT id) { return TextResourceLoader::LoadStringW(id); }

void FillCoverArea(HDC dc, LONG left, LONG top, LONG right, LONG bottom, HBRUSH brush) {
    const RECT rect{left, top, right, bottom};
    FillRect(dc, &rect, brush);
}

void MoveCoverLine(RECT& rect, LONG by) {
    rect.top += by;
    rect.bottom += by;
}

}  // namespace

UIFaxCoverSheetImageControl::UIFaxCoverSheetImageControl(HWND parent, int id, UIServices& services, HFONT font,
                                                         POINT location, SIZE size)
    : UIDrawingSurfaceControl(parent, id, services, font, location, size, true, 7) {}

UIFaxCoverSheetImageControl::~UIFaxCoverSheetImageControl() { releaseOffscreen(); }

// Cut down to whole pixels: at 96 dpi letter is 816 x 1056 and A4 793 x 1122. A paper other than
// kA4 gets the letter size.
RECT UIFaxCoverSheetImageControl::PageRect(int dpi, int paper) {
    const bool a4 = paper == kA4;
    return RECT{0, 0, static_cast<LONG>(dpi * (a4 ? kA4Width : kLetterWidth)),
                static_cast<LONG>(dpi * (a4 ? kA4Height : kLetterHeight))};
}

// Takes the difference of the two width / height ratios off one side. A 300 x 300 area and a
// letter page at 96 dpi have 1.0 and 0.773, so the width becomes 231. Without a height on either
// side the area comes back unchanged, which also avoids a division by zero.
RECT UIFaxCoverSheetImageControl::FitToPage(const RECT& area, const RECT& page) {
    RECT target = area;
    const double width = area.right - area.left, height = area.bottom - area.top;
    if (height <= 0 || page.bottom <= 0) return target;
    const double a = width / height;
    const double p = static_cast<double>(page.right) / static_cast<double>(page.bottom);
    if (a > p)
        target.right = area.left + static_cast<LONG>(width * (1.0 - (a - p)));
    else
        target.bottom = area.top + static_cast<LONG>(height * (1.0 - (p - a)));
    return target;
}

// Erasing is for changes that can leave old picture uncovered: hiding the sheet or a new page
// shape. A changed text redraws the same area in full and goes without.
void UIFaxCoverSheetImageControl::repaint(bool asked, bool erase) {
    if (asked) invalidateOnParent(erase ? TRUE : FALSE);
}

void UIFaxCoverSheetImageControl::setShowCoverSheet(bool show, bool repaintNow) {
    m_showCoverSheet = show;
    repaint(repaintNow, true);
}

// The bitmap has the page's size, so a new paper needs a new one. It is built in the next draw,
// where there is a context to match.
void UIFaxCoverSheetImageControl::setMediaSize(int paper) {
    m_paperSize = paper == 5001 ? kLetter : paper;
    m_rebuild = true;
    repaint(true, true);
}

void UIFaxCoverSheetImageControl::refresh() { repaint(true, false); }

void UIFaxCoverSheetImageControl::setNotes(const CZString& notes, bool repaintNow) {
    m_notes = notes;
    repaint(repaintNow, false);
}

void UIFaxCoverSheetImageControl::setRecipientInfo(bool show, const CZString& text, bool repaintNow) {
    m_showRecipients = show;
    m_recipientText = text;
    repaint(repaintNow, false);
}

void UIFaxCoverSheetImageControl::setShowSenderInfo(bool show, bool repaintNow) {
    m_showSender = show;
    repaint(repaintNow, false);
}

void UIFaxCoverSheetImageControl::setSenderName(const CZString& text, bool repaintNow) {
    m_senderName = text;
    repaint(repaintNow, false);
}

void UIFaxCoverSheetImageControl::setSenderOrganization(const CZString& text, bool repaintNow) {
    m_senderOrganization = text;
    repaint(repaintNow, false);
}

void UIFaxCoverSheetImageControl::setSenderEmail(const CZString& text, bool repaintNow) {
    m_senderEmail = text;
    repaint(repaintNow, false);
}

void UIFaxCoverSheetImageControl::setSenderVoiceNumber(const CZString& text, bool repaintNow) {
    m_senderVoiceNumber = text;
    repaint(repaintNow, false);
}

void UIFaxCoverSheetImageControl::setSenderFaxNumber(const CZString& text, bool repaintNow) {
    m_senderFaxNumber = text;
    repaint(repaintNow, false);
}

// A bitmap can't be deleted while a context holds it, so the context's first bitmap goes back in
// before both are freed. Null members are skipped and all are reset, so a half-finished build can
// be released and a second call does nothing.
void UIFaxCoverSheetImageControl::releaseOffscreen() {
    if (m_offscreen != nullptr) {
        if (m_previousBitmap != nullptr) SelectObject(m_offscreen, m_previousBitmap);
        DeleteDC(m_offscreen);
    }
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_offscreen = nullptr;
    m_bitmap = nullptr;
    m_previousBitmap = nullptr;
    m_offscreenSize = SIZE{0, 0};
}

bool UIFaxCoverSheetImageControl::buildOffscreen(HDC dc, const RECT& page) {
    releaseOffscreen();
    const LONG width = page.right + kShadow, height = page.bottom + kShadow;
    m_offscreen = CreateCompatibleDC(dc);
    if (m_offscreen == nullptr) return false;
    // Made from dc, since a new memory context holds a monochrome bitmap and would yield another
    // monochrome one.
    m_bitmap = CreateCompatibleBitmap(dc, width, height);
    if (m_bitmap == nullptr) {
        releaseOffscreen();
        return false;
    }
    m_previousBitmap = SelectObject(m_offscreen, m_bitmap);
    m_offscreenSize = SIZE{width, height};
    FillCoverArea(m_offscreen, 0, 0, width, height, GetSysColorBrush(COLOR_BTNFACE));
    // The page drawn next covers most of this block, leaving a shadow along the right and bottom
    // edges only.
    FillCoverArea(m_offscreen, kShadow, kShadow, width, height, GetSysColorBrush(COLOR_BTNSHADOW));
    Rectangle(m_offscreen, 1, 1, page.right + 1, page.bottom + 1);
    return true;
}

void UIFaxCoverSheetImageControl::draw(HWND window, HDC dc) {
    if (!m_showCoverSheet) return;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    RECT area{};
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&area), 2);
    // A mirrored parent answers the rectangle with its sides swapped.
    if (area.left > area.right) std::swap(area.left, area.right);
    const RECT page = PageRect(dpi, m_paperSize);
    const RECT target = FitToPage(area, page);
    // The flag is set again when building fails, so this paint shows nothing and the next one
    // tries again.
    if (m_offscreen == nullptr || m_rebuild) {
        m_rebuild = false;
        if (!buildOffscreen(dc, page)) {
            m_rebuild = true;
            return;
        }
    }
    // Wipes the last paint's texts and watermark from the kept bitmap.
    FillCoverArea(m_offscreen, kShadow, kShadow, page.right + kShadow, page.bottom + kShadow, GetSysColorBrush(COLOR_BTNSHADOW));
    FillCoverArea(m_offscreen, 2, 2, page.right, page.bottom, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Rectangle(m_offscreen, 1, 1, page.right + 1, page.bottom + 1);
    // The record lives on this stack frame, so a receiver must draw before it returns. Sending it
    // ahead of drawTexts puts the watermark beneath the texts.
    DrawRecord record{m_offscreen, page.left, page.top, page.right, page.bottom};
    SendMessageW(window, kDrawWatermarkMessage, 0, reinterpret_cast<LPARAM>(&record));
    drawTexts(page, dpi);
    // A right-to-left page's context would turn the picture: the sheet is
    // shown as it is sent, its texts readable.
    const DWORD layout = GetLayout(dc);
    if ((layout & LAYOUT_RTL) != 0) SetLayout(dc, layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    StretchBlt(dc, 0, 0, target.right - target.left, target.bottom - target.top, m_offscreen, 0, 0,
               m_offscreenSize.cx, m_offscreenSize.cy, SRCCOPY);
    if ((layout & LAYOUT_RTL) != 0) SetLayout(dc, layout);
}

// DrawTextW takes a writable buffer, hence the copy. With DT_CALCRECT it draws nothing and fits
// rect to the text, so such calls stay out of the drawn list.
void UIFaxCoverSheetImageControl::drawText(const CZString& text, RECT& rect, UINT format) {
    std::u16string buffer(text.c_str());
    DrawTextW(m_offscreen, buffer.data(), -1, &rect, format);
    if ((format & DT_CALCRECT) == 0) m_drawnTexts.push_back(text);
}

void UIFaxCoverSheetImageControl::drawTexts(const RECT& page, int dpi) {
    m_drawnTexts.clear();
    // At 96 dpi the left margin is 48, the first line starts at 144 and the fonts are asked for at
    // a height of 19.
    const LONG m = dpi / 2, y0 = static_cast<LONG>(dpi * 1.5);
    LOGFONTW description{};
    description.lfHeight = dpi / 5;
    description.lfWeight = FW_NORMAL;
    std::char_traits<WCHAR>::copy(description.lfFaceName, u"Arial", 6);
    HFONT normal = CreateFontIndirectW(&description);
    description.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&description);
    TEXTMETRICW metrics{};
    HGDIOBJ previous = SelectObject(m_offscreen, normal);
    GetTextMetricsW(m_offscreen, &metrics);
    // ln and lb, the line steps of the normal and the bold font, are the units of the layout
    // below.
    const LONG ln = metrics.tmHeight + metrics.tmExternalLeading;
    SelectObject(m_offscreen, bold);
    GetTextMetricsW(m_offscreen, &metrics);
    const LONG lb = metrics.tmHeight + metrics.tmExternalLeading;
    SetBkMode(m_offscreen, TRANSPARENT);
    RECT r{m, y0, page.right - 2 * m - page.left, y0 + lb};
    if (m_showSender) {
        drawText(CoverSheetText(10284), r, kWrap);
        SelectObject(m_offscreen, normal);
        MoveCoverLine(r, lb);
        // An empty field takes no line, so the block closes up.
        for (const CZString* line : {&m_senderName, &m_senderOrganization, &m_senderEmail}) {
            if (line->IsEmpty()) continue;
            drawText(*line, r, kWrap);
            MoveCoverLine(r, ln);
        }
        if (!m_senderVoiceNumber.IsEmpty()) {
            drawText(CoverSheetText(10285) + u": " + m_senderVoiceNumber, r, kWrap);
            MoveCoverLine(r, ln);
        }
        if (!m_senderFaxNumber.IsEmpty()) {
            drawText(CoverSheetText(10094) + u": " + m_senderFaxNumber, r, kWrap);
            MoveCoverLine(r, ln);
        }
        MoveCoverLine(r, ln);
    }
    // Recipients and notes are measured before either is drawn, as the place of one depends on the
    // other. Measuring may change the right edge, so it is put back afterwards.
    RECT rr = r;
    if (m_showRecipients) {
        MoveCoverLine(rr, ln);
        drawText(m_recipientText, rr, kMeasure);
        rr.right = r.right;
    }
    RECT rn = r;
    if (!m_notes.IsEmpty()) {
        MoveCoverLine(rn, lb + (m_showRecipients ? 3 * ln : 0));
        drawText(m_notes, rn, kMeasure);
        // Notes that pass the bottom margin by themselves are drawn without a heading and the
        // recipients are left out.
        if (page.bottom - m < rn.bottom) {
            drawText(m_notes, rn, kWrap);
            SelectObject(m_offscreen, previous);
            DeleteObject(normal);
            DeleteObject(bold);
            return;
        }
        rn.right = r.right;
    }
    if (m_showRecipients) {
        SelectObject(m_offscreen, bold);
        drawText(CoverSheetText(10283), rr, kWrap);
        MoveCoverLine(rr, lb);
        SelectObject(m_offscreen, normal);
        // When both blocks and three lines exceed the page, the notes' place is counted back from
        // the bottom. With ln = lb = 19, m = 48, a page of 1056, recipients ending at 900 and
        // notes 200 high, 57 + 200 + 900 = 1157 is too much: u is 770, and rr.bottom and rn.top
        // become 713.
        if (page.bottom < 3 * ln + rn.bottom + rr.bottom - rn.top) {
            const LONG u = page.bottom + rn.top - rn.bottom - lb - ln - m;
            rn.bottom = u;
            rr.bottom = u - 3 * ln;
            rn.top = u - 3 * ln;
        } else {
            // The notes follow the recipients at their measured height: rn from 300 to 500 and
            // rr.bottom 400 give 400 to 600. The bottom is set first because it needs the old top.
            rn.bottom = rn.bottom + rr.bottom - rn.top;
            rn.top = rr.bottom;
        }
        // No DT_NOCLIP here: a long list is cut at rr.bottom and so stays out of the notes.
        drawText(m_recipientText, rr, DT_WORDBREAK);
    }
    if (!m_notes.IsEmpty()) {
        MoveCoverLine(rn, ln);
        SelectObject(m_offscreen, bold);
        drawText(CoverSheetText(10286), rn, kWrap);
        SelectObject(m_offscreen, normal);
        MoveCoverLine(rn, lb);
        drawText(m_notes, rn, kWrap);
    }
    // A font must be out of the context before it is deleted.
    SelectObject(m_offscreen, previous);
    DeleteObject(normal);
    DeleteObject(bold);
}

// Second leg of the trip begun in draw. The message is sent on, not posted, so the record still
// exists when the parent reads it.
LRESULT UIFaxCoverSheetImageControl::processMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The page record goes on to the dialog, whose molecules see it.
    handled = message == kDrawWatermarkMessage;
    return handled ? SendMessageW(m_parent, message, wParam, lParam) : 0;
}
