// Watermark layout, date-and-time texts and drawing through GDI.
#include "watermark/WatermarkLayout.h"

#include <cmath>
#include <string>
#include "watermark/CGDIGeneric.h"
#include "platform/system/WinLocale.h"
#include "platform/gdi/WinPicture.h"
#include "platform/system/WinTime.h"

// 0x1 or 0x4000 switches off both this test and the booklet one. The two are not exclusive: with
// 0x40, 0x80 and 0x100 set, both hold.
bool WmIsNup(DWORD flags) { return (flags & 0x40) && (flags & 0x100) && !(flags & 0x1) && !(flags & 0x4000); }
bool WmIsBooklet(DWORD flags) { return (flags & 0x80) && (flags & 0x100) && !(flags & 0x1) && !(flags & 0x4000); }

// Turns a picture size in tenths of a millimetre into a rectangle in device pixels, centred on the
// page and then shifted by the offsets. left and top may come out negative when the picture is
// larger than the page; WmCutAtPageEdge handles that case.
WmPicturePlacement WmPlacePicture(LONG pictureWidth, LONG pictureHeight, int scale, short xOffset, short yOffset,
                                  const WmPageFrame& frame, DWORD flags, BYTE pdl, HDC device, bool printEntry,
                                  bool pclForm) {
    const int R = frame.dpi;
    WmPicturePlacement p;
    // Multiplying in 64 bits before dividing keeps precision and avoids overflow. A width of 1000
    // at 600 dpi gives 2362 pixels, and 1181 at scale 50.
    p.U = static_cast<int>(static_cast<long long>(pictureWidth) * R / 254 * scale / 100);
    p.V = static_cast<int>(static_cast<long long>(pictureHeight) * R / 254 * scale / 100);
    // Offsets are hundredths of an inch: 100 at 600 dpi is 600 pixels. A positive y offset moves
    // the picture up, hence the subtraction from top below.
    int OX = xOffset * R / 100, OY = yOffset * R / 100;
    p.PW = frame.PW();
    p.PH = frame.PH();
    if (printEntry && (flags & kWmPrintableArea)) {
        if (WmIsNup(flags) && !(flags & 0x1) && !(flags & 0x4000)) {
            // The page used for centring shrinks by 0.8 or 0.5 inch in each direction, which is
            // 480 or 300 pixels at 600 dpi.
            int loss = static_cast<int>(R * ((flags & kWmPrintableAreaWide) ? 0.8 : 0.5));
            p.PW -= loss;
            p.PH -= loss;
        } else if ((pdl & 0x80) && device != nullptr) {
            p.PW += GetDeviceCaps(device, DESKTOPHORZRES) - GetDeviceCaps(device, PHYSICALWIDTH);
            p.PH += GetDeviceCaps(device, DESKTOPVERTRES) - GetDeviceCaps(device, PHYSICALHEIGHT);
        }
    }
    if (WmIsBooklet(flags) && !pclForm) {
        // Only the free space is scaled by 0.6, not the picture. With PW 5000 and U 1000, left is
        // 1200 where plain centring gives 2000.
        p.left = static_cast<int>((p.PW - p.U) * 0.6 * 0.5 + OX);
        p.top = static_cast<int>((p.PH - p.V) * 0.6 * 0.5 - OY);
    } else {
        p.left = (p.PW - p.U) / 2 + OX;
        p.top = (p.PH - p.V) / 2 - OY;
    }
    return p;
}

// Trims p to the part on the page and sets keep to the matching part of the source, in the
// picture's own pixels. When the picture lies wholly inside, it returns false and leaves p and
// keep untouched. scale and dpi must not be 0, as both are divisors.
bool WmCutAtPageEdge(WmPicturePlacement& p, int scale, int dpi, LONG pictureWidth, LONG pictureHeight,
                     LONG pixelsWide, LONG pixelsHigh, RECT& keep) {
    if (p.left >= 0 && p.top >= 0 && p.left + p.U <= p.PW && p.top + p.V <= p.PH) return false;
    int cutLeft = 0, cutTop = 0;
    // The left and top cuts come first, because the right and bottom limits are measured from the
    // corrected corner. With left -300 and U 1181, U becomes 881 at left 0.
    if (p.left < 0) {
        cutLeft = -p.left;
        p.U -= cutLeft;
        p.left = 0;
    }
    if (p.top < 0) {
        cutTop = -p.top;
        p.V -= cutTop;
        p.top = 0;
    }
    if (p.left + p.U > p.PW) p.U = p.PW - p.left;
    if (p.top + p.V > p.PH) p.V = p.PH - p.top;
    // A picture entirely off the page ends with U or V at 0 and the result is still true, so the
    // caller has to check for an empty size before using keep.
    if (p.U < 0) p.U = 0;
    if (p.V < 0) p.V = 0;
    // Device pixels back to tenths of a millimetre of the picture.
    auto tenths = [&](int pixels) {
        // Reverses the scaling of WmPlacePicture: 300 pixels cut at scale 50 and 600 dpi are 254
        // tenths. In a picture 1000 tenths and 2000 pixels wide, keep then starts at pixel 508.
        long long v = static_cast<long long>(pixels) * 100 / scale * 254 / dpi;
        return v < 0 ? 0LL : v;
    };
    long long left = tenths(cutLeft), top = tenths(cutTop);
    long long right = std::min<long long>(left + tenths(p.U), pictureWidth);
    long long bottom = std::min<long long>(top + tenths(p.V), pictureHeight);
    // Tenths of a millimetre to the picture's own pixels.
    auto px = [](long long tenth, LONG pixels, LONG size) {
        return size > 0 ? static_cast<LONG>(tenth * pixels / size) : 0;
    };
    keep = RECT{px(left, pixelsWide, pictureWidth), px(top, pixelsHigh, pictureHeight),
                px(right, pixelsWide, pictureWidth), px(bottom, pixelsHigh, pictureHeight)};
    return true;
}

namespace {

CZString Part(int (*format)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int), DWORD flags,
              const SYSTEMTIME& t, LPCWSTR picture) {
    WCHAR text[128] = {};
    // Failure, including text too long for the buffer, gives an empty string, which WmDateTimeText
    // leaves out.
    if (format(LOCALE_USER_DEFAULT, flags, &t, picture, text, 128) == 0) return CZString(u"");
    return CZString(text);
}

}  // namespace

CZString WmDateTimeText(BYTE format, const FILETIME& stamp) {
    SYSTEMTIME utc{};
    // A stamp that cannot be converted is replaced by the current time.
    if (!FileTimeToSystemTime(&stamp, &utc)) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        FileTimeToSystemTime(&now, &utc);
    }
    TIME_ZONE_INFORMATION zone{};
    DWORD zoneId = GetTimeZoneInformation(&zone);
    SYSTEMTIME local{};
    // Without a usable time zone conversion the text shows UTC.
    if (!SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) local = utc;
    CZString date = Part(GetDateFormatW, DATE_SHORTDATE, local, nullptr);
    CZString time = Part(GetTimeFormatW, 0, local, nullptr);
    CZString weekday = Part(GetDateFormatW, 0, local, u"ddd");
    CZString zoneName(zoneId == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightName : zone.StandardName);
    std::vector<const CZString*> parts;
    switch (format) {
    case 1: parts = {&date}; break;
    case 2: parts = {&time}; break;
    case 3: parts = {&weekday, &date, &time}; break;
    case 4: parts = {&weekday, &date}; break;
    case 5: parts = {&date, &time, &zoneName}; break;
    case 6: parts = {&time, &zoneName}; break;
    case 7: parts = {&weekday, &date, &time, &zoneName}; break;
    // Format 0 and values above 7 give date and time.
    default: parts = {&date, &time}; break;
    }
    // Each part is followed by a space but the last; an empty part goes with its space.
    CZString text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i]->IsEmpty()) continue;
        text += *parts[i];
        if (i + 1 < parts.size()) text += CZString(u" ");
    }
    return text;
}

COLORREF WmTextColour(BYTE red, BYTE green, BYTE blue, int density) {
    // Blends the channel towards white: density 100 keeps it, 0 gives 255, and 55 at density 50
    // becomes 155. density must lie between 0 and 100 for the result to fit a byte.
    auto channel = [&](BYTE v) { return static_cast<BYTE>(255 - density * (255.0 - v) / 100.0); };
    return RGB(channel(red), channel(green), channel(blue));
}

namespace {

// Between BeginPath and EndPath, TextOutW records the glyph outlines instead of painting them. The
// caller must have selected font and alignment already.
bool MakePath(HDC dc, const CZString& text, POINT at) {
    if (!BeginPath(dc)) return false;
    TextOutW(dc, at.x, at.y, text.c_str(), text.GetLength());
    return EndPath(dc) != FALSE;
}

}  // namespace

bool WmDrawText(CTxtWaterMark& wm, HDC dc, DWORD flags, const WmPageFrame& frame, int scalePercent,
                bool screenEntry, const WmTextPathWriter& writer) {
    if (scalePercent <= 0) return false;
    CZString text = wm.GetDateTimeAutoUpdate() == 1 ? WmDateTimeText(wm.GetTimeStampFormat(), wm.GetTimeStamp())
                                                     : wm.GetText();
    LOGFONTW font = wm.GetLogFont();
    const int R = frame.dpi;
    // The saved state covers mapping mode, origins, font, raster operation and colours, so the
    // single RestoreDC at the end undoes them all.
    int saved = SaveDC(dc);
    if (saved == 0) return false;
    // Points become pixels and are then divided by the scale, so a smaller scale gives a larger
    // font: 48 points at 600 dpi are 400 pixels, and scale 50 makes that -800. The negative sign
    // asks for character height rather than cell height.
    font.lfHeight = -(MulDiv(font.lfHeight, GetDeviceCaps(dc, LOGPIXELSY), 72) * 100) / scalePercent;
    LONG escapement = font.lfEscapement;
    // The unrotated font serves only to measure the text height; the rotated one stays selected
    // for drawing.
    font.lfEscapement = font.lfOrientation = 0;
    HFONT upright = CreateFontIndirectW(&font);
    font.lfEscapement = font.lfOrientation = escapement;
    HFONT turned = CreateFontIndirectW(&font);
    bool ok = upright != nullptr && turned != nullptr;
    TEXTMETRICW tm{};
    if (ok) {
        SelectObject(dc, upright);
        ok = GetTextMetricsW(dc, &tm) != FALSE;
        SelectObject(dc, turned);
    }
    if (ok) {
        SetMapMode(dc, MM_TEXT);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        // 508 is twice 254, so this is half the page width in pixels: 2100 tenths at 600 dpi give
        // 2480. The page centre becomes the origin, and the text offsets count from it.
        int cx = static_cast<int>(static_cast<long long>(frame.width) * R / 508);
        int cy = static_cast<int>(static_cast<long long>(frame.length) * R / 508);
        // Offsetting keeps an origin the caller has already set on the device context; the other
        // branch replaces it.
        if (flags & kWmOffsetOrigin)
            OffsetViewportOrgEx(dc, cx, cy, nullptr);
        else
            SetViewportOrgEx(dc, cx, cy, nullptr);
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        POINT at;
        if (screenEntry) {
            // Escapement is in tenths of a degree. The baseline would sit on the page centre, so
            // the text moves by a quarter of its height at right angles to its direction: with
            // tmHeight 400, 100 pixels down at escapement 0 and 100 to the right at 900.
            double theta = escapement * 3.1415926535 / 1800;
            int dx = static_cast<int>(std::sin(theta) * tm.tmHeight * 0.5 * 0.5);
            int dy = static_cast<int>(std::cos(theta) * tm.tmHeight * 0.5 * 0.5);
            at = POINT{R * wm.GetXOffset() / 100 + dx, dy - R * wm.GetYOffset() / 100};
        } else {
            at = POINT{R * wm.GetXOffset() / 100, -R * wm.GetYOffset() / 100};
        }
        COLORREF colour = WmTextColour(wm.GetRed(), wm.GetGreen(), wm.GetBlue(), wm.GetDensity());
        if (screenEntry && !writer) text += CZString(u" ");
        bool transparent = (flags & kWmTransparent) != 0;
        // R2_MASKPEN combines the colour with what is already on the page by AND, so dark content
        // under the watermark stays visible.
        SetROP2(dc, transparent ? R2_MASKPEN : R2_COPYPEN);
        int extra = transparent ? kWmStylePattern : 0;
        HPEN pen = CreatePen(PS_SOLID, 2, colour);
        HBRUSH solid = CreateSolidBrush(colour);
        // CreateBitmap expects each row padded to 16 bits, hence one WORD for each row of eight
        // pixels.
        const WORD rows[8] = {0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA};
        HBITMAP patternBits = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH pattern = CreatePatternBrush(patternBits);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, solid);
        auto pass = [&](int style, bool fill, bool stroke) {
            // The path is built anew for each pass because filling or stroking uses it up. With a
            // writer, the finished path is left in dc for it, and fill and stroke are ignored.
            if (!MakePath(dc, text, at)) return false;
            if (writer) return writer(dc, style, text, at);
            if (fill && stroke) return StrokeAndFillPath(dc) != FALSE;
            return (fill ? FillPath(dc) : StrokePath(dc)) != FALSE;
        };
        if (wm.GetOutlined()) {
            // pass captures text by reference, so the added spaces also apply to the fill pass
            // below and both passes stay aligned.
            text = CZString(u" ") + text + CZString(u" ");
            SetBkMode(dc, OPAQUE);
            ok = pass(kWmStyleOutline + extra, false, true);
        }
        if (ok) {
            // Pattern fill takes precedence over filled-and-outlined, and plain fill is the
            // fallback. After a failed outline pass none of them runs.
            if (wm.GetPatternFilled()) {
                SetBkMode(dc, TRANSPARENT);
                SelectObject(dc, pattern);
                // A monochrome pattern brush takes its colours from the device context, so the
                // watermark colour has to be set as text colour.
                SetTextColor(dc, colour);
                SetBkMode(dc, OPAQUE);
                ok = pass(kWmStylePattern, true, false);
            } else if (wm.GetFilledOutlined()) {
                SetBkMode(dc, OPAQUE);
                ok = pass(kWmStyleFilledOutlined + extra, true, true);
            } else {
                SetBkMode(dc, TRANSPARENT);
                ok = pass(kWmStylePlain + extra, true, false);
            }
        }
        // Pen and brushes must be deselected before they are deleted; the fonts are released by
        // RestoreDC and therefore deleted after it.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(solid);
        DeleteObject(pattern);
        DeleteObject(patternBits);
    }
    RestoreDC(dc, saved);
    if (upright) DeleteObject(upright);
    if (turned) DeleteObject(turned);
    return ok;
}

bool WmDrawPicture(CBmpWaterMark& wm, HDC dc, DWORD flags, const WmPageFrame& frame) {
    CGDIGeneric& gdi = wm.GetGdi();
    HGLOBAL dib = gdi.LoadPicture(wm.GetBmpFile());
    // From here on this function owns the loaded picture and frees it whether or not drawing
    // succeeds.
    if (dib == nullptr) return false;
    LONG width = 0, height = 0;
    bool ok = CGDIGeneric::PictureSize(dib, width, height);
    if (ok) {
        bool colour = wm.GetColorFlag() != 0;
        HPALETTE palette = gdi.BuildPalette(dib, wm.GetDensity(), (flags & kWmGreyPalette) != 0 || !colour);
        // Density goes to BuildPalette first; when that yields no palette, the picture data itself
        // is lightened instead.
        if (palette == nullptr) CGDIGeneric::Lighten(dib, colour, wm.GetDensity());
        // With printEntry false the printable-area flags have no effect and the full frame is
        // used, while the booklet shift still applies.
        WmPicturePlacement place = WmPlacePicture(width, height, wm.GetScale(), wm.GetXOffset(), wm.GetYOffset(),
                                                  frame, flags, 0, nullptr, false, false);
        // SRCAND leaves the page unchanged wherever the picture is white; SRCCOPY overwrites it.
        ok = gdi.StretchDraw(dib, palette, place.Rect(), (flags & kWmTransparent) ? SRCAND : SRCCOPY, dc);
    }
    GlobalFree(dib);
    return ok;
}
